import QtQuick 2.15
import "../Components"
import "VoyageFormat.js" as VoyageFormat
import "qrc:/common/js/OutsideText.js" as OutsideText

// One column of the voyage strip's leg table: the leg from waypoint `row` to the next, as wide as
// the leg on the route bar. Depth and planned speed have bars against the route's largest values,
// which the strip hands in (the depths arrive after the column may be made); each bar names the
// value a full bar stands for. The last waypoint starts no leg, so it has no speed and no bar.
Item {
    id: column
    property int row: 0
    property real rowHeight: 20 * sf
    property string name: ""
    property var depth
    property var speed
    property var course
    property var diffCourse
    property string eta: ""
    property var stay
    property string etd: ""
    property var distance

    readonly property bool help: typeof helpMethods !== "undefined" && helpMethods !== null
    property real maxSpeed: 0
    property real maxDepth: 0

    function number(value) {
        return typeof value === "number" ? value : NaN
    }
    function fixed(value) {
        value = number(value)
        return isNaN(value) ? qsTr("N/D") : Number(value).toFixed(1)
    }
    // The value with its unit; a missing one (the course, distance and speed of the last waypoint) alone.
    function withUnit(value, unit) {
        var text = fixed(value)
        return isNaN(number(value)) ? text : text + unit
    }
    function share(value, full) {
        value = number(value)
        return isNaN(value) || !(full > 0) ? 0 : Math.max(0, Math.min(1, value / full))
    }
    component Cell: Item {
        width: column.width
        height: column.rowHeight
        clip: true
    }
    component CellText: LabelSelka {
        height: column.rowHeight
        leftPadding: 3 * sf
        font.pixelSize: 11 * sf
        color: styles.voyageWidget.colorText
    }
    component Gauge: Rectangle {
        id: gauge
        property real share: 0
        // What a full bar stands for.
        property alias label: scaleText.text
        property alias labelName: scaleText.objectName
        width: Math.max(50 * sf, scaleText.implicitWidth + 6 * sf)
        height: column.rowHeight * 0.7
        anchors.verticalCenter: parent.verticalCenter
        color: "transparent"
        border.color: styles.voyageWidget.colorLines
        border.width: 1
        Rectangle {
            width: parent.width * parent.share
            height: parent.height
            color: styles.voyageWidget.colorVoyageLine
            opacity: 0.6
        }
        LabelSelka {
            id: scaleText
            anchors.centerIn: parent
            height: parent.height
            font.pixelSize: 9 * sf
            color: styles.voyageWidget.colorText
        }
    }

    Rectangle {
        anchors.fill: parent
        color: styles.voyageWidget.colorBackgroundInner
        border.color: styles.voyageWidget.colorLines
        border.width: 1
    }
    Column {
        Cell {
            CellText {
                objectName: "legName"
                width: parent.width
                textFormat: Text.PlainText
                elide: Text.ElideRight
                text: column.name !== "" ? OutsideText.shown(column.name) : qsTr("WP") + " " + (column.row + 1)
            }
        }
        Cell {
            Row {
                spacing: 3 * sf
                CellText {
                    objectName: "legDepth"
                    text: column.fixed(column.help ? helpMethods.checkDepthRead(column.number(column.depth)) : column.depth)
                          + " " + (column.help ? helpMethods.unitDepthLabel() : qsTr("m"))
                }
                Gauge {
                    share: column.share(column.depth, column.maxDepth)
                    labelName: "legDepthScale"
                    label: qsTr("max") + " "
                           + column.fixed(column.help ? helpMethods.checkDepthRead(column.maxDepth) : column.maxDepth)
                           + " " + (column.help ? helpMethods.unitDepthLabel() : qsTr("m"))
                }
            }
        }
        Cell {
            Row {
                spacing: 3 * sf
                CellText {
                    objectName: "legSpeed"
                    text: column.withUnit(column.help ? helpMethods.checkVesselSpeedRead(column.number(column.speed)) : column.speed,
                                          " " + (column.help ? helpMethods.unitVesselSpeedLabel() : qsTr("kn")))
                }
                Gauge {
                    visible: !isNaN(column.number(column.speed))
                    share: column.share(column.speed, column.maxSpeed)
                    labelName: "legSpeedScale"
                    label: qsTr("max") + " "
                           + column.fixed(column.help ? helpMethods.checkVesselSpeedRead(column.maxSpeed) : column.maxSpeed)
                           + " " + (column.help ? helpMethods.unitVesselSpeedLabel() : qsTr("kn"))
                }
            }
        }
        Cell {
            Row {
                spacing: 3 * sf
                CellText { objectName: "legCourse"; text: column.withUnit(column.course, "°") }
                // Points along the leg's course, north up, as the course reads beside it.
                Image {
                    objectName: "legCourseArrow"
                    anchors.verticalCenter: parent.verticalCenter
                    width: column.rowHeight * 0.8
                    height: width
                    visible: !isNaN(column.number(column.course))
                    source: "qrc:/common/icons/course_arrow.png"
                    rotation: column.number(column.course) || 0
                }
            }
        }
        Cell { CellText { objectName: "legEta"; text: column.eta } }
        Cell { CellText { objectName: "legStay"; text: VoyageFormat.stayText(column.stay, qsTr("min")) } }
        Cell { CellText { objectName: "legEtd"; text: column.etd } }
        Cell {
            CellText {
                objectName: "legDistance"
                text: column.withUnit(column.help ? helpMethods.checkDistanceRead(column.number(column.distance)) : column.distance,
                                      " " + (column.help ? helpMethods.unitDistanceLabel() : qsTr("NM")))
            }
        }
    }
}
