import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "../OrvaneSettingsControls"

// The chart portrayal page: the under-keel clearance block (management mode, the entered safety
// values while it is off, the water level above chart datum, its duration and what is left of it,
// and the safety depth in force).
Item {
    id: page
    anchors.fill: parent

    readonly property var ecs: typeof Settings !== "undefined" && Settings !== null ? Settings.ECS : null
    readonly property var chart: typeof Settings !== "undefined" && Settings !== null ? Settings.Chart : null
    readonly property var ukc: typeof UKCManager !== "undefined" ? UKCManager : null
    readonly property bool ukcOn: ukc !== null && Boolean(ukc.ukcEnabled)

    function convert(name, value) {
        return typeof helpMethods !== "undefined" ? helpMethods[name](value) : value
    }
    function label(name, fallback) {
        return typeof helpMethods !== "undefined" ? helpMethods[name]() : fallback
    }
    readonly property var depthRead: function(value) { return page.convert("checkDepthRead", value) }
    readonly property var depthWrite: function(value) { return page.convert("checkDepthWrite", value) }
    readonly property string depthUnit: label("unitDepthLabel", qsTr("m"))

    // The countdown and the safety depth in force, read once a second.
    property string remainingText: ""
    property string calculatedDepthText: ""
    function refresh() {
        if (!ukc)
            return
        remainingText = ukc.getWlControlTimeRemainigMin() + " " + qsTr("min")
        var depth = ukcOn ? ukc.safetyDepth : ukc.getUKCSafetyDepth()
        calculatedDepthText = isNaN(depth) ? "" : Number(depthRead(depth)).toFixed(1)
    }
    Timer {
        interval: 1000
        running: true
        repeat: true
        triggeredOnStart: true
        onTriggered: page.refresh()
    }

    Column {
        objectName: "ukcBlock"
        x: 10 * sf
        y: 10 * sf
        spacing: 14 * sf

        Row {
            spacing: 8 * sf
            LabelSelka {
                width: 190 * sf
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("UKC Management")
            }
            ComboBoxSelka {
                objectName: "comboBoxUkcManagement"
                enabled: page.ukc !== null && page.ukc.canSwitchUKCEnabled()
                model: [qsTr("Disabled"), qsTr("Enabled")]
                currentIndex: page.ukcOn ? 1 : 0
                onActivated: if (page.ecs) page.ecs.setSetting(EcsSettings.UKC_MANAGEMENT_ENABLED, index === 1)
            }
        }
        VesselSettingField {
            objectName: "fieldSafetyContour"
            visible: !page.ukcOn
            vessel: page.chart
            setting: ChartSettings.SAFETY_CONTOUR
            caption: qsTr("Safety contour")
            unit: page.depthUnit
            from: 0
            to: 99
            read: page.depthRead
            write: page.depthWrite
        }
        VesselSettingField {
            objectName: "fieldSafetyDepth"
            visible: !page.ukcOn
            vessel: page.chart
            setting: ChartSettings.SAFETY_DEPTH
            caption: qsTr("Safety depth")
            unit: page.depthUnit
            from: 0
            to: 99
            read: page.depthRead
            write: page.depthWrite
        }
        VesselSettingField {
            objectName: "fieldWaterLevel"
            vessel: page.ecs
            setting: EcsSettings.EXCEEDING_WATER_LEVEL
            caption: qsTr("Water level elevation\n above chart datum").replace("\n", "<br>")
            unit: page.depthUnit
            from: -999.9
            to: 999.9
            read: page.depthRead
            write: page.depthWrite
        }
        VesselSettingField {
            objectName: "fieldWaterLevelDuration"
            vessel: page.ecs
            setting: EcsSettings.WATER_LEVEL_DURATION
            caption: qsTr("Duration")
            unit: qsTr("min")
            from: 1
            to: 120
            step: 1
            decimals: 0
        }
        Row {
            spacing: 8 * sf
            LabelSelka { width: 190 * sf; text: qsTr("Time remaining") }
            LabelSelka { objectName: "labelTimeRemaining"; text: page.remainingText }
        }
        Row {
            spacing: 8 * sf
            LabelSelka { width: 190 * sf; text: qsTr("Calculated safety depth") }
            LabelSelka { objectName: "labelCalculatedSafetyDepth"; text: page.calculatedDepthText }
            LabelSelka { text: page.depthUnit }
        }
    }
}
