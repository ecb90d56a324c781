import QtQuick 2.15
import Tooltips 1.0
import "qrc:/common/qml/Components"
import "qrc:/common/js/Methods.js" as Methods
import "qrc:/common/js/OutsideText.js" as OutsideText

// The ARPA page of the side panel: the selected radar-tracked target, read once a second while
// one is selected. Without an ARPA target selected it says so.
Item {
    id: card
    objectName: "radarTargetWidget"
    anchors.fill: parent

    readonly property var model: typeof RadarTargetModel !== "undefined" ? RadarTargetModel : null
    readonly property var targets: typeof Targets !== "undefined" ? Targets : null
    property bool active: targets ? targets.isTargetSelected() === 1 : false
    property var targetData: ({})

    function number(key) {
        var v = targetData[key]
        return v === undefined || v === null || v === "" ? NaN : Number(v)
    }
    function textOf(key) {
        var v = targetData[key]
        return v === undefined || v === null || String(v) === "" ? qsTr("N/D") : String(v)
    }
    function distanceText(key) {
        var v = number(key)
        return isNaN(v) ? qsTr("N/D") : helpMethods.checkDistanceRead(v).toFixed(2) + " " + helpMethods.unitDistanceLabel()
    }
    function courseText(key) {
        var v = number(key)
        return isNaN(v) ? qsTr("N/D") : Methods.toCourseFormat(v)
    }
    // A passed closest approach comes as the text "---", a distance as a number.
    function cpaText() {
        return typeof targetData.cpa === "string" ? textOf("cpa") : distanceText("cpa")
    }
    function speedText(key) {
        var v = number(key)
        return isNaN(v) ? qsTr("N/D") : helpMethods.checkVesselSpeedRead(v).toFixed(1) + " " + helpMethods.unitVesselSpeedLabel()
    }
    function positionText(key) {
        var v = number(key)
        if (isNaN(v))
            return qsTr("N/D")
        return key === "lat" ? helpMethods.latToString(v) : helpMethods.lonToString(v)
    }
    function statusText() {
        switch (number("Status")) {
        case 1: return qsTr("Lost")
        case 2: return qsTr("Query")
        case 3: return qsTr("Tracking")
        default: return qsTr("N/D")
        }
    }
    function numberCaption() {
        var caption = qsTr("Number") + ":"
        return targetData.isRef ? caption + "; (R):" + targetData.refValue : caption
    }
    function refresh() { targetData = model ? model.getSelectedTargetData() : ({}) }

    Connections {
        target: card.targets
        ignoreUnknownSignals: true
        function onTargetSelected(type, foid) { card.active = type === 1 }
    }
    Timer {
        objectName: "radarTargetPolling"
        interval: 1000
        repeat: true
        triggeredOnStart: true
        running: card.active
        onTriggered: card.refresh()
    }

    Rectangle {
        anchors.fill: parent
        color: styles.aisTargetWidget.colorBackground
    }

    ScrollColumn {
        objectName: "radarTargetScroll"
        anchors.fill: parent
        margins: 8 * sf
        spacing: 4 * sf
        Row {
            spacing: 8 * sf
            ImageButton {
                objectName: "radarTargetTable"
                width: 24 * sf
                height: 24 * sf
                source: "qrc:/common/icons/Menu/Target.png"
                color: styles.aisTargetWidget.colorHeadText
                onClicked: {
                    sdkView.showBasementWidget("TargetsTableWidget", true)
                    if (typeof TargetsTableModel !== "undefined" && TargetsTableModel)
                        TargetsTableModel.setMode(0)
                }
                TooltipSelka { tooltipId: TooltipController.TARGETS_TABLE; hovered: parent.hovered }
            }
            ImageButton {
                objectName: "radarTargetDetails"
                width: 24 * sf
                height: 24 * sf
                source: "qrc:/common/icons/more.svg"
                color: styles.aisTargetWidget.colorHeadText
                onClicked: {
                    sdkView.showBasementWidget("TargetsTableWidget", true)
                    if (card.model)
                        card.model.openTargetDetailedInfoPage()
                }
                TooltipSelka { tooltipId: TooltipController.ADD_INFO; hovered: parent.hovered }
            }
        }
        Repeater {
            model: [
                { name: "radarTargetNumber", caption: card.numberCaption(), value: card.textOf("number"), tip: -1 },
                { name: "radarTargetName", caption: qsTr("Name") + ":", value: card.textOf("name"), tip: -1 },
                { name: "radarTargetCpa", caption: qsTr("CPA"), value: card.cpaText(), tip: TooltipController.CPA },
                { name: "radarTargetTcpa", caption: qsTr("TCPA"), value: card.targetData.tcpa !== undefined ? String(card.targetData.tcpa) : qsTr("N/D"), tip: TooltipController.TCPA },
                { name: "radarTargetCog", caption: qsTr("COG"), value: card.courseText("cog"), tip: TooltipController.COG },
                { name: "radarTargetSog", caption: qsTr("SOG"), value: card.speedText("sog"), tip: TooltipController.SOG },
                { name: "radarTargetBrgTrue", caption: qsTr("BRG(T)"), value: card.courseText("brgTrue"), tip: TooltipController.BRG },
                { name: "radarTargetBrgRel", caption: qsTr("BRG(R)"), value: card.courseText("brgRel"), tip: TooltipController.BRG },
                { name: "radarTargetDist", caption: qsTr("DIST"), value: card.distanceText("dist"), tip: TooltipController.DIST },
                { name: "radarTargetLat", caption: qsTr("LAT"), value: card.positionText("lat"), tip: -1 },
                { name: "radarTargetLon", caption: qsTr("LON"), value: card.positionText("lon"), tip: -1 },
                { name: "radarTargetSource", caption: qsTr("Source:"), value: qsTr("RADAR"), tip: -1 },
                { name: "radarTargetStatus", caption: qsTr("Status:"), value: card.statusText(), tip: -1 }
            ]
            Row {
                width: parent.width
                LabelSelka {
                    objectName: modelData.name + "Caption"
                    width: parent.width * 0.45
                    text: modelData.caption
                    tooltipId: modelData.tip
                    color: styles.aisTargetWidget.colorHeadText
                }
                LabelSelka {
                    objectName: modelData.name
                    width: parent.width * 0.55
                    // A long value ("-13 min 46 sec") shrinks to its column rather than run past it.
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 7 * sf
                    text: OutsideText.shown(modelData.value)
                    // The track's name comes from the radar: shown as it stands.
                    textFormat: Text.PlainText
                    color: styles.aisTargetWidget.colorMainText
                }
            }
        }
    }

    Rectangle {
        objectName: "radarNoTarget"
        anchors.fill: parent
        visible: !card.active
        color: styles.aisTargetWidget.colorBackground
        LabelSelka {
            objectName: "radarNoTargetText"
            // Wrapped inside the card: the narrowest side panel is narrower than the text.
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: 5 * sf
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            height: implicitHeight
            text: qsTr("No target selected")
            font.bold: true
            font.pixelSize: 20 * sf
            color: styles.aisTargetWidget.colorHeadText
        }
    }
}
