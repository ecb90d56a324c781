import QtQuick 2.15
import "../Components"
import "VoyageFormat.js" as VoyageFormat
import "qrc:/common/js/OutsideText.js" as OutsideText

// The strip of the active route along the bottom of the chart: the route as a bar with a mark per
// waypoint, the part sailed dashed up to own ship. A click on the bar opens or closes the table of
// the legs above it, a click on a mark the popup of that waypoint. The wheel (or two fingers)
// zooms the bar about the pointer, up to 20 times; zoomed, it scrolls sideways. The route runs
// between insets that keep the end marks inside the strip and, while the table is open, the
// first column clear of the row names and room on the right for the last waypoint's column (it
// starts no leg, so it has no length of its own on the bar).
Item {
    id: strip
    objectName: "voyageWidget"

    readonly property var voyageModel: typeof VoyageModel !== "undefined" ? VoyageModel : null
    readonly property var processor: typeof VoyageProcessor !== "undefined" ? VoyageProcessor : null
    readonly property bool help: typeof helpMethods !== "undefined" && helpMethods !== null

    property bool isVoyageActive: processor ? !!processor.isVoyageActivated : false
    property real scale: 1
    property real delta: 0.5
    property real voyageDistance: 0.0
    property real distanceToEnd: 0.0
    property bool isExpanded: false
    property int selectedPoint: -1
    // Where the popup's mark stands, in the strip's coordinates: it follows the mark when the
    // table closes or the bar scrolls.
    readonly property real popupAnchor: selectedPoint >= 0 ? placeOf(roleValue(selectedPoint, 257)) - bar.contentX : 0
    // Counts the model's data changes, so that the row values are read again.
    property int revision: 0
    // The full scales of the table's bars: the depths come from the chart engine after the voyage
    // starts, so they are read again with every change.
    readonly property real maxSpeed: { revision; return voyageModel ? voyageModel.maxSpeed() : 0 }
    readonly property real maxDepth: { revision; return voyageModel ? voyageModel.maxDepth() : 0 }

    readonly property real barHeight: 26 * sf
    readonly property real markSize: 22 * sf
    readonly property real headerWidth: 45 * sf
    // Wide enough for a schedule time ("dd.MM.yyyy hh:mm").
    readonly property real lastColumnWidth: 110 * sf
    readonly property real maxScale: 20
    readonly property real contentWidth: width * scale
    readonly property real leftInset: (isExpanded ? headerWidth : 0) + markSize / 2 + 2 * sf
    readonly property real rightInset: (isExpanded ? lastColumnWidth : 0) + markSize / 2 + 2 * sf
    readonly property real trackWidth: Math.max(0, contentWidth - leftInset - rightInset)
    readonly property real sailedX: isNaN(distanceToEnd) || !(voyageDistance > 0) ? leftInset
                                    : placeOf(voyageDistance - distanceToEnd)

    height: !isVoyageActive ? 0 : (isExpanded ? 180 * sf : barHeight)

    function roleValue(row, role) {
        revision // read again after every change of the model
        if (!voyageModel || row < 0)
            return undefined
        return voyageModel.data(voyageModel.index(row, 0), role)
    }
    // The length of so many miles on the bar, and the place that far from the start.
    function lengthOf(miles) {
        return voyageDistance > 0 && typeof miles === "number" ? miles * trackWidth / voyageDistance : 0
    }
    function placeOf(miles) {
        return leftInset + lengthOf(miles)
    }
    function fixed(value) {
        return typeof value === "number" && !isNaN(value) ? Number(value).toFixed(1) : qsTr("N/D")
    }
    // The value with its unit; a missing one (a leg the last waypoint does not start) alone.
    function withUnit(value, unit) {
        var text = fixed(value)
        return typeof value === "number" && !isNaN(value) ? text + unit : text
    }
    // The route's length is read again with every voyage state: the strip may learn of the voyage
    // before the model holds its route.
    function readDistanceToEnd() {
        var total = voyageModel ? voyageModel.voyageDistance() : 0.0
        voyageDistance = typeof total === "number" && !isNaN(total) ? total : 0.0
        var remaining = voyageModel ? voyageModel.distanceToEnd() : NaN
        distanceToEnd = typeof remaining === "number" && remaining <= voyageDistance ? remaining : NaN
    }
    // Zooms in or out by one step keeping the point x of the visible strip where it was.
    function zoom(zoomIn, x) {
        var next = zoomIn ? scale + delta : scale - delta
        if ((zoomIn && next > maxScale) || (!zoomIn && scale <= 1))
            return
        var share = (x + bar.contentX) / contentWidth
        scale = Math.max(1, next)
        scrollTo(contentWidth * share - x)
    }
    // Scrolls the bar, kept within its bounds at once.
    function scrollTo(contentX) {
        bar.contentX = Math.max(0, Math.min(contentWidth - width, contentX))
    }
    function selectPoint(row) {
        isExpanded = false
        selectedPoint = selectedPoint === row ? -1 : row
    }
    function closePopup() {
        selectedPoint = -1
    }

    onIsVoyageActiveChanged: {
        if (!isVoyageActive)
            return
        voyageDistance = voyageModel ? voyageModel.voyageDistance() : 0.0
        bar.contentX = 0
    }
    Component.onCompleted: {
        if (isVoyageActive) {
            voyageDistance = voyageModel ? voyageModel.voyageDistance() : 0.0
            readDistanceToEnd()
        }
    }

    Connections {
        target: strip.voyageModel
        ignoreUnknownSignals: true
        function onVoyageParametersChanged() { strip.readDistanceToEnd() }
        function onModelReset() {
            ++strip.revision
            if (strip.isVoyageActive)
                strip.readDistanceToEnd()
        }
        function onDataChanged() { ++strip.revision }
    }

    Rectangle {
        anchors.fill: parent
        color: styles.voyageWidget.colorBackground
    }

    Flickable {
        id: bar
        objectName: "voyageBar"
        anchors.fill: parent
        contentWidth: strip.contentWidth
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        interactive: strip.scale > 1

        // The leg table: one column per waypoint, spanning the leg from it on the bar's scale; the
        // last one, where the route ends, takes the room kept for it on the right.
        Repeater {
            id: legs
            objectName: "voyageLegColumns"
            model: strip.isExpanded ? strip.voyageModel : null
            ChartDelegate {
                objectName: "voyageLeg" + index
                row: index
                x: strip.placeOf(strip.roleValue(index, 257))
                y: 0
                width: index === legs.count - 1 ? strip.lastColumnWidth : strip.lengthOf(strip.roleValue(index, 258))
                height: strip.height - strip.barHeight
                rowHeight: height / 8
                name: String(strip.roleValue(index, 262) || "")
                depth: strip.roleValue(index, 260)
                speed: strip.roleValue(index, 259)
                course: strip.roleValue(index, 261)
                diffCourse: strip.roleValue(index, 266)
                eta: String(strip.roleValue(index, 264) || "")
                stay: strip.roleValue(index, 265)
                etd: String(strip.roleValue(index, 263) || "")
                distance: strip.roleValue(index, 258)
                maxSpeed: strip.maxSpeed
                maxDepth: strip.maxDepth
            }
        }

        Item {
            id: route
            objectName: "voyageRouteBar"
            y: strip.height - strip.barHeight
            width: strip.contentWidth
            height: strip.barHeight

            MouseArea {
                objectName: "voyageBarArea"
                anchors.fill: parent
                onClicked: {
                    strip.closePopup()
                    strip.isExpanded = !strip.isExpanded
                }
            }
            // Sailed: dashed; still to go: solid.
            Repeater {
                model: Math.max(0, Math.ceil((strip.sailedX - strip.leftInset) / 9))
                Rectangle {
                    x: strip.leftInset + index * 9
                    width: Math.min(3, strip.sailedX - x)
                    height: 3
                    anchors.verticalCenter: parent.verticalCenter
                    color: styles.voyageWidget.colorVoyageLine
                }
            }
            Rectangle {
                objectName: "voyageToGo"
                x: strip.sailedX
                width: Math.max(0, strip.placeOf(strip.voyageDistance) - strip.sailedX)
                height: 3
                anchors.verticalCenter: parent.verticalCenter
                color: styles.voyageWidget.colorVoyageLine
            }
            Repeater {
                objectName: "voyageMarks"
                model: strip.voyageModel
                Item {
                    id: mark
                    objectName: "voyageMark" + index
                    readonly property bool selected: strip.selectedPoint === index
                    x: strip.placeOf(strip.roleValue(index, 257)) - width / 2
                    anchors.verticalCenter: parent.verticalCenter
                    width: strip.markSize
                    height: strip.markSize
                    Rectangle {
                        anchors.centerIn: parent
                        width: (mark.selected ? 15 : 10) * sf
                        height: width
                        radius: width / 2
                        color: styles.voyageWidget.colorTrack
                        border.color: styles.voyageWidget.colorVoyageLine
                        border.width: 2
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: strip.selectPoint(index)
                    }
                }
            }
            // Own ship over the bar, bow ahead along the route, in the strip's text colour (the icon
            // itself is black, which the dark strip would swallow).
            ImageColored {
                objectName: "voyageShip"
                visible: !isNaN(strip.distanceToEnd)
                x: strip.sailedX - width / 2
                anchors.verticalCenter: parent.verticalCenter
                width: 8 * sf
                height: 24 * sf
                rotation: 90
                source: "qrc:/common/icons/Ship.png"
                color: styles.voyageWidget.colorText
            }
        }
    }

    // The names of the table's rows.
    Column {
        objectName: "voyageTableHeader"
        visible: strip.isExpanded
        width: strip.headerWidth
        Repeater {
            model: [qsTr("NAME"), "DPT", "SPD", "Course", qsTr("ETA"), qsTr("STAY"), qsTr("ETD"), qsTr("DIST")]
            Rectangle {
                width: strip.headerWidth
                height: (strip.height - strip.barHeight) / 8
                color: styles.voyageWidget.colorLeftBackground
                border.color: styles.voyageWidget.colorLines
                border.width: 1
                LabelSelka {
                    anchors.centerIn: parent
                    height: parent.height
                    font.pixelSize: 10 * sf
                    color: styles.voyageWidget.colorTitleText
                    text: modelData
                }
            }
        }
    }

    // Zoom by the wheel about the pointer; clicks go through to the bar.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: {
            if (wheel.angleDelta.y !== 0)
                strip.zoom(wheel.angleDelta.y > 0, wheel.x)
        }
    }
    // Two fingers: moved together sideways they scroll, spread or pinched they zoom.
    MultiPointTouchArea {
        anchors.fill: parent
        mouseEnabled: false
        minimumTouchPoints: 2
        maximumTouchPoints: 2
        touchPoints: [TouchPoint { id: first }, TouchPoint { id: second }]
        property real lastMiddle: 0
        property real lastSpread: 0
        onPressed: {
            lastMiddle = (first.x + second.x) / 2
            lastSpread = Math.abs(first.x - second.x)
        }
        onUpdated: {
            var middle = (first.x + second.x) / 2
            var spread = Math.abs(first.x - second.x)
            var firstMove = first.x - first.previousX
            var secondMove = second.x - second.previousX
            if ((firstMove < 0 && secondMove < 0) || (firstMove > 0 && secondMove > 0)) {
                strip.scrollTo(bar.contentX - (middle - lastMiddle) * strip.scale)
            } else if (spread !== lastSpread) {
                strip.zoom(spread > lastSpread, middle)
            }
            lastMiddle = middle
            lastSpread = spread
        }
    }

    component PopupText: LabelSelka {
        height: 16 * sf
        font.pixelSize: 11 * sf
        color: styles.voyageWidget.colorText
    }

    // The waypoint of the selected mark, above the strip.
    Rectangle {
        id: popup
        objectName: "voyagePopup"
        visible: strip.selectedPoint >= 0
        width: 200 * sf
        height: popupColumn.height + 8 * sf
        y: -height - 5
        x: {
            var left = strip.popupAnchor - width / 2
            if (left < 0)
                return 0
            if (strip.popupAnchor + width / 2 > strip.width)
                return strip.width - width
            return left
        }
        color: styles.voyageWidget.colorBackground
        border.color: styles.voyageWidget.colorLines
        border.width: 1

        readonly property int row: strip.selectedPoint
        function line(title, value) { return title + ": " + value }

        MouseArea {
            anchors.fill: parent
            onClicked: strip.closePopup()
        }
        Column {
            id: popupColumn
            x: 4 * sf
            y: 4 * sf
            width: parent.width - 8 * sf
            PopupText {
                objectName: "popupName"
                font.bold: true
                textFormat: Text.PlainText
                text: {
                    var name = strip.roleValue(popup.row, 262)
                    return name ? OutsideText.shown(name) : "WP " + (popup.row + 1)
                }
            }
            PopupText {
                objectName: "popupSpeed"
                text: popup.line("SPD", strip.withUnit(strip.help ? helpMethods.checkVesselSpeedRead(strip.roleValue(popup.row, 259))
                                                                  : strip.roleValue(popup.row, 259),
                                                       " " + (strip.help ? helpMethods.unitVesselSpeedLabel() : qsTr("kn"))))
            }
            PopupText {
                objectName: "popupDepth"
                text: popup.line("DPT", strip.fixed(strip.help ? helpMethods.checkDepthRead(strip.roleValue(popup.row, 260))
                                                               : strip.roleValue(popup.row, 260))
                                        + " " + (strip.help ? helpMethods.unitDepthLabel() : qsTr("m")))
            }
            PopupText {
                objectName: "popupDistance"
                text: popup.line("DIST", strip.withUnit(strip.help ? helpMethods.checkDistanceRead(strip.roleValue(popup.row, 258))
                                                                   : strip.roleValue(popup.row, 258),
                                                        " " + (strip.help ? helpMethods.unitDistanceLabel() : qsTr("NM"))))
            }
            PopupText {
                objectName: "popupCourse"
                text: popup.line("Course", strip.withUnit(strip.roleValue(popup.row, 261), "°"))
            }
            Rectangle { width: parent.width; height: 1; color: styles.voyageWidget.colorSeparator }
            Row {
                spacing: 6 * sf
                Column {
                    PopupText { objectName: "popupEta"; text: popup.line("ETA", String(strip.roleValue(popup.row, 264) || "")) }
                    PopupText { objectName: "popupEtd"; text: popup.line("ETD", String(strip.roleValue(popup.row, 263) || "")) }
                    PopupText {
                        objectName: "popupStay"
                        text: popup.line("ST", VoyageFormat.stayText(strip.roleValue(popup.row, 265), qsTr("m")))
                    }
                }
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24 * sf
                    height: 24 * sf
                    source: "qrc:/common/icons/course_arrow.png"
                    rotation: Number(strip.roleValue(popup.row, 261)) || 0
                }
            }
        }
    }
}
