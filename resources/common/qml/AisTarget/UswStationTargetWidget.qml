import QtQuick 2.15
import QtQuick.Controls 2.15
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Components/Dialogs"
import "qrc:/common/qml/Blink"
import "qrc:/common/js/Methods.js" as Methods
import "qrc:/common/js/OutsideText.js" as OutsideText

// The selected radio-station target: MMSI, course, speed, bearing, distance and position, read
// once a second, and while the vessel is in distress the flashing nature of distress with the
// button that ends the distress. Without a radio-station target selected it says so.
Item {
    id: widget
    objectName: "uswStationTargetWidget"
    anchors.fill: parent

    readonly property var station: typeof UswStationModel !== "undefined" ? UswStationModel : null
    readonly property var targets: typeof Targets !== "undefined" ? Targets : null
    readonly property var units: typeof helpMethods !== "undefined" ? helpMethods : null
    property bool radioTargetSelected: targets ? targets.isTargetSelected() === 2 : false
    property var targetData: ({})

    readonly property var natureLabels: [qsTr("Fire, explosion"), qsTr("Flood"), qsTr("Collision"), qsTr("Stranding"),
        qsTr("Roll, danger of overturning"), qsTr("Sinking"), qsTr("The ship is disabled and drifting"),
        qsTr("An unspecified disaster"), qsTr("The crew leaves the ship"), qsTr("Pirate/Armed attack"),
        qsTr("Person overboard"), "", qsTr("EPIRB transmission (EPIRB)")]
    readonly property var natureTooltips: [qsTr("Fire, explosion"), qsTr("Flood"), qsTr("Collision"), qsTr("Stranding"),
        qsTr("Roll, danger of overturning"), qsTr("Sinking"), qsTr("The ship is disabled and drifting"),
        qsTr("An unspecified disaster"), qsTr("The crew leaves the ship"), qsTr("Pirate Attack/Armed robbery"),
        qsTr("Person overboard"), "", qsTr("Radiation of a distress beacon (EPIRB)")]

    function isNumber(value) { return typeof value === "number" && !isNaN(value) }
    function courseText(value) { return isNumber(value) ? Methods.toCourseFormat(value) : qsTr("N/D") }
    function speedText(value) {
        if (!isNumber(value))
            return qsTr("N/D")
        return units ? units.checkVesselSpeedRead(value).toFixed(1) + " " + units.unitVesselSpeedLabel()
                     : value.toFixed(1) + " " + qsTr("kn")
    }
    function distanceText(value) {
        if (!isNumber(value))
            return qsTr("N/D")
        return units ? units.checkDistanceRead(value).toFixed(2) + " " + units.unitDistanceLabel()
                     : value.toFixed(2) + " " + qsTr("NM")
    }
    function natureIndex() {
        var code = targetData.distCode
        return isNumber(code) && code !== -1 && code >= 0 && code < natureLabels.length ? code : -1
    }
    readonly property string natureText: natureIndex() >= 0 ? natureLabels[natureIndex()] : ""
    readonly property string natureTooltip: natureIndex() >= 0 ? natureTooltips[natureIndex()] : ""

    function refresh() { targetData = station ? station.getSelectedTargetData() : ({}) }

    Connections {
        target: widget.targets
        ignoreUnknownSignals: true
        function onTargetSelected(type, foid) {
            widget.radioTargetSelected = type === 2
            if (type === 2)
                widget.refresh()
            else
                widget.targetData = ({})
        }
    }
    Timer {
        interval: 1000
        repeat: true
        triggeredOnStart: true
        running: widget.radioTargetSelected
        onTriggered: widget.refresh()
    }

    ScrollColumn {
        id: content
        objectName: "uswTargetScroll"
        // Above the source and the table button, which stay at the bottom.
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: sourceRow.top }
        spacing: 6 * sf
        visible: widget.radioTargetSelected

        LabelSelka {
            objectName: "uswMmsi"
            text: qsTr("MMSI") + ": " + (widget.isNumber(widget.targetData.mmsi) ? Math.round(widget.targetData.mmsi).toString() : qsTr("N/D"))
            font.pixelSize: 16 * sf
        }
        Row {
            spacing: 10 * sf
            LabelSelka {
                id: natureLabel
                objectName: "uswNatureLabel"
                readonly property bool blinkOn: text !== "" && BlinkClock.on
                visible: widget.natureText !== ""
                text: widget.natureText
                color: blinkOn ? styles.alertMostDangerousWidget.colorAlarmBlink : styles.bottomWidget.colorText
                ToolTip {
                    objectName: "uswNatureTooltip"
                    text: widget.natureTooltip
                    visible: natureLabel.hovered && text !== ""
                }
            }
            ButtonSelka {
                objectName: "uswEndDistressButton"
                visible: natureLabel.visible
                width: 30 * sf
                height: 24 * sf
                text: "×"
                onClicked: endDistressDialog.open()
            }
        }
        Grid {
            // Two pairs a line where they fit, one in the narrow side column.
            columns: content.width >= 300 * sf ? 2 : 1
            columnSpacing: 20 * sf
            rowSpacing: 4 * sf
            Repeater {
                model: [
                    { name: "uswCog", caption: qsTr("COG"), value: widget.courseText(widget.targetData.cog) },
                    { name: "uswSog", caption: qsTr("SOG"), value: widget.speedText(widget.targetData.sog) },
                    { name: "uswBrg", caption: qsTr("BRG"), value: widget.courseText(widget.targetData.brg) },
                    { name: "uswDist", caption: qsTr("DIST"), value: widget.distanceText(widget.targetData.dist) },
                    { name: "uswLat", caption: qsTr("LAT"),
                      value: widget.isNumber(widget.targetData.lat) ? Methods.latString(widget.targetData.lat) : qsTr("N/D") },
                    { name: "uswLon", caption: qsTr("LON"),
                      value: widget.isNumber(widget.targetData.lon) ? Methods.lonString(widget.targetData.lon) : qsTr("N/D") }
                ]
                delegate: Row {
                    spacing: 6 * sf
                    LabelSelka { width: 50 * sf; text: modelData.caption }
                    LabelSelka { objectName: modelData.name; textFormat: Text.PlainText; text: OutsideText.shown(modelData.value) }
                }
            }
        }
    }

    // In the narrowest side column the button goes under the source.
    Flow {
        id: sourceRow
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 10 * sf }
        spacing: 10 * sf
        visible: widget.radioTargetSelected
        LabelSelka { text: qsTr("Source:") }
        LabelSelka { objectName: "uswSource"; text: qsTr("DSC") }
        ButtonSelka {
            objectName: "uswTargetsTableButton"
            width: 120 * sf
            height: 24 * sf
            text: qsTr("Targets")
            onClicked: {
                if (typeof TargetsTableModel !== "undefined" && TargetsTableModel)
                    TargetsTableModel.setMode(0)
                sdkView.basement.showBasementWidget("TargetsTableWidget", true)
            }
        }
    }

    LabelSelka {
        objectName: "uswNoTarget"
        anchors.centerIn: parent
        visible: !widget.radioTargetSelected
        text: qsTr("No target selected")
        font.pixelSize: 16 * sf
    }

    SimpleDialog {
        id: endDistressDialog
        objectName: "uswEndDistressDialog"
        title: qsTr("End the distress?")
        applyText: qsTr("End")
        onApply: {
            if (widget.station)
                widget.station.stopSelectedTargetDistress()
            close()
            widget.refresh()
        }
        onCancel: close()
    }
}
