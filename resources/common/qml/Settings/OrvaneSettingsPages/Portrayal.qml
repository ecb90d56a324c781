import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "../OrvaneSettingsControls"

// The chart portrayal page: the under-keel clearance block (management mode, the entered safety
// values while it is off, the water level above chart datum, its duration and what is left of it,
// and the safety depth in force), then the portrayal style, boundaries and symbols, the colour
// mode with its contours and the chart's display switches.
Flickable {
    id: page
    anchors.fill: parent
    // A panel at its lowest shows a part of the page: it scrolls, and the bar shows there is more.
    QQC2.ScrollBar.vertical: QQC2.ScrollBar { policy: size < 1 ? QQC2.ScrollBar.AlwaysOn : QQC2.ScrollBar.AsNeeded }
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    contentWidth: width
    contentHeight: Math.max(ukcBlock.height, portrayalBlock.height) + 20 * sf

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
        // Until a water level or a duration is entered no countdown runs: its 0 would read as a
        // correction run out beside a duration of an hour.
        var counting = ecs !== null && Boolean(ecs.getSetting(EcsSettings.WATER_LEVEL_IS_INITIALIZED))
        remainingText = counting ? ukc.getWlControlTimeRemainigMin() + " " + qsTr("min")
                                 : qsTr("not started: no water level entered")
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

    // A combo box over a chart setting: the index, or for a flag 1 when it is set.
    component ChartSettingCombo: ComboBoxSelka {
        id: combo
        property int setting
        property bool flag: false
        autoWidth: false
        width: 150 * sf
        currentIndex: page.chart ? Number(page.chart.getSetting(setting)) : 0
        onActivated: if (page.chart) page.chart.setSetting(setting, flag ? index === 1 : index)
        Connections {
            target: page.chart
            ignoreUnknownSignals: true
            function onSettingChanged(key, value) {
                if (key === combo.setting)
                    combo.currentIndex = Number(value)
            }
        }
    }
    readonly property bool s52Style: portrayalStyle.currentIndex === 0
    readonly property bool fourShades: colorMode.currentIndex === 0

    Column {
        id: ukcBlock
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
    Column {
        id: portrayalBlock
        objectName: "portrayalBlock"
        x: 470 * sf
        y: 10 * sf
        spacing: 14 * sf

        Row {
            spacing: 8 * sf
            LabelSelka { width: 190 * sf; anchors.verticalCenter: parent.verticalCenter; text: qsTr("Portrayal style") }
            ChartSettingCombo {
                id: portrayalStyle
                objectName: "comboBoxPortrayalStyle"
                setting: ChartSettings.PORTRAYAL_STYLE
                model: [qsTr("S52"), qsTr("INT1")]
            }
        }
        Row {
            spacing: 8 * sf
            LabelSelka { width: 190 * sf; anchors.verticalCenter: parent.verticalCenter; text: qsTr("Boundaries") }
            ChartSettingCombo {
                objectName: "comboBoxBoundaries"
                enabled: page.s52Style
                setting: ChartSettings.SYMBOLIZED_BOUNDARIES
                flag: true
                model: [qsTr("Simple"), qsTr("Symbolized")]
            }
        }
        Row {
            spacing: 8 * sf
            LabelSelka { width: 190 * sf; anchors.verticalCenter: parent.verticalCenter; text: qsTr("Paper chart symbols") }
            ChartSettingCombo {
                objectName: "comboBoxPaperChartSymbols"
                enabled: page.s52Style
                setting: ChartSettings.PAPER_CHART_SYMBOLS
                flag: true
                model: [qsTr("Simple"), qsTr("Symbolized")]
            }
        }
        Row {
            spacing: 8 * sf
            LabelSelka { width: 190 * sf; anchors.verticalCenter: parent.verticalCenter; text: qsTr("Color mode") }
            ChartSettingCombo {
                id: colorMode
                objectName: "comboBoxColorMode"
                setting: ChartSettings.COLOR_MODE
                model: [qsTr("Four shades"), qsTr("Two shades")]
            }
        }
        VesselSettingField {
            objectName: "fieldShallowContour"
            visible: page.fourShades
            vessel: page.chart
            setting: ChartSettings.SHALLOW_CONTOUR
            caption: qsTr("Shallow contour")
            unit: page.depthUnit
            from: 0
            to: 50
            read: page.depthRead
            write: page.depthWrite
        }
        VesselSettingField {
            objectName: "fieldDeepContour"
            visible: page.fourShades
            vessel: page.chart
            setting: ChartSettings.DEEP_CONTOUR
            caption: qsTr("Deep contour")
            unit: page.depthUnit
            from: 0
            to: 50
            read: page.depthRead
            write: page.depthWrite
        }
        Grid {
            columns: 2
            columnSpacing: 20 * sf
            rowSpacing: 10 * sf
            SettingCheckBox { source: page.chart; setting: ChartSettings.DANGER_SYMBOL; text: qsTr("Danger symbol") }
            SettingCheckBox { source: page.chart; setting: ChartSettings.NATIONAL_LANGUAGE; text: qsTr("National language") }
            SettingCheckBox { source: page.chart; setting: ChartSettings.SCAMIN; text: qsTr("Scale min") }
            SettingCheckBox { source: page.chart; setting: ChartSettings.FULL_LIGHT_LINES; text: qsTr("Full light lines") }
            SettingCheckBox { source: page.chart; setting: ChartSettings.SHALLOW_PATTERN; text: qsTr("Shallow pattern") }
            SettingCheckBox { source: page.chart; setting: ChartSettings.LAT_LON_GRID; text: qsTr("LAT/LON grid") }
            SettingCheckBox { source: page.chart; setting: ChartSettings.EVENTS; text: qsTr("Events") }
            SettingCheckBox { source: page.chart; setting: ChartSettings.DONT_USE_AIO_HATCHES; text: qsTr("Hide AIO hatches") }
        }
    }
}
