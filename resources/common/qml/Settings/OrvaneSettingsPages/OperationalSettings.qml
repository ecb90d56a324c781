import QtQuick 2.15
import QtQuick.Controls 2.15 as QQC2
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// Quick settings of the bottom panel: where own ship is held in relative motion and when the
// chart is reset, the palette and its brightness, the layer switches, the chart display preset,
// the application name and the presentation library edition. It shows no own-ship value.
Item {
    id: page
    anchors.fill: parent

    readonly property var settingsOwner: typeof Settings !== "undefined" && Settings !== null ? Settings : null
    readonly property var ecs: settingsOwner ? settingsOwner.ECS : null
    readonly property var chart: settingsOwner ? settingsOwner.Chart : null
    readonly property var targetSettings: settingsOwner ? settingsOwner.Targets : null
    readonly property var radar: typeof RadarSensorSettingsModel !== "undefined" ? RadarSensorSettingsModel : null
    readonly property var window: typeof sdkView !== "undefined" ? sdkView : null
    readonly property var systemInfo: typeof SystemInfoModel !== "undefined" ? SystemInfoModel : null
    property var presets: chart ? chart.getChartObjectsPresetsList() : []
    property string currentPreset: chart ? String(chart.getSetting(ChartSettings.CHART_OBJECTS_CURRENT_PRESET)) : ""
    property int motionMode: ecs ? Number(ecs.getSetting(EcsSettings.MOTION_MODE)) : 0
    property int palette: ecs ? Number(ecs.getSetting(EcsSettings.SYSTEM_DISPLAY_PALETTE)) : 0
    readonly property var brightnessKeys: [EcsSettings.SYSTEM_DISPLAY_BRIGHT_DAY, EcsSettings.SYSTEM_DISPLAY_BRIGHT_DUSK,
                                           EcsSettings.SYSTEM_DISPLAY_BRIGHT_NIGHT]

    // Closes the page and lets the officer click where own ship is to be held.
    function setFix() {
        if (!window)
            return
        window.closeBasementWidget()
        window.activateState(3)
    }
    function resetFix() {
        if (!ecs)
            return
        ecs.setSetting(EcsSettings.FIXING_POSITION_X, 0)
        ecs.setSetting(EcsSettings.FIXING_POSITION_Y, 0)
    }
    // Night also switches the shallow-water pattern on.
    function choosePalette(index) {
        if (!ecs)
            return
        ecs.setSetting(EcsSettings.SYSTEM_DISPLAY_PALETTE, index)
        if (index === 2 && chart)
            chart.setSetting(ChartSettings.SHALLOW_PATTERN, true)
    }

    Connections {
        target: page.ecs
        ignoreUnknownSignals: true
        function onSettingChanged(key, value) {
            if (key === EcsSettings.MOTION_MODE)
                page.motionMode = Number(value)
            else if (key === EcsSettings.SYSTEM_DISPLAY_PALETTE)
                page.palette = Number(value)
        }
    }

    Connections {
        target: page.chart
        ignoreUnknownSignals: true
        function onPresetsListChanged() {
            page.presets = page.chart.getChartObjectsPresetsList()
        }
        function onSettingChanged(key, value) {
            if (key === ChartSettings.CHART_OBJECTS_CURRENT_PRESET)
                page.currentPreset = String(value)
        }
    }

    Flickable {
        // A panel at its lowest shows a part of the page: the bar shows there is more.
        QQC2.ScrollBar.vertical: QQC2.ScrollBar { policy: size < 1 ? QQC2.ScrollBar.AlwaysOn : QQC2.ScrollBar.AsNeeded }
        anchors.fill: parent
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        contentWidth: width
        contentHeight: flow.height + 20 * sf

        Flow {
            id: flow
            x: 10 * sf
            y: 10 * sf
            width: parent.width - 20 * sf
            spacing: 30 * sf

            Column {
                spacing: 10 * sf
                LabelSelka { text: qsTr("Vessel position"); font.bold: true }
                Row {
                    objectName: "fixRow"
                    spacing: 10 * sf
                    visible: page.motionMode === 1
                    ButtonSelka {
                        objectName: "buttonSetFix"
                        text: qsTr("Set fix")
                        width: 100 * sf
                        onClicked: page.setFix()
                    }
                    ButtonSelka {
                        objectName: "buttonResetFix"
                        text: qsTr("Reset fix")
                        width: 100 * sf
                        onClicked: page.resetFix()
                    }
                }
                Row {
                    spacing: 10 * sf
                    LabelSelka { width: 200 * sf; text: qsTr("Reset display at edge, %") }
                    SettingSpinBox {
                        objectName: "resetEdgePercent"
                        width: 100 * sf
                        source: page.ecs
                        setting: EcsSettings.RESET_DISPLAY_EDGE_PERCENT
                        from: 10
                        to: 75
                        decimals: 0
                    }
                }
                Row {
                    spacing: 10 * sf
                    LabelSelka { width: 200 * sf; text: qsTr("Heading stabilisation, °") }
                    SettingSpinBox {
                        objectName: "headingDeviation"
                        width: 100 * sf
                        source: page.ecs
                        setting: EcsSettings.RESET_DISPLAY_HDG_STAB_DEVIATION
                        from: 0
                        to: 45
                        decimals: 0
                    }
                }
            }

            Column {
                spacing: 10 * sf
                LabelSelka { text: qsTr("Palette"); font.bold: true }
                ComboBoxSelka {
                    objectName: "comboBoxPalette"
                    autoWidth: false
                    width: 120 * sf
                    model: [qsTr("Day"), qsTr("Dusk"), qsTr("Night")]
                    currentIndex: page.palette
                    onActivated: page.choosePalette(index)
                }
                Row {
                    spacing: 10 * sf
                    LabelSelka { width: 100 * sf; text: qsTr("Brightness") }
                    SettingSpinBox {
                        objectName: "brightness"
                        width: 100 * sf
                        source: page.ecs
                        setting: page.brightnessKeys[Math.max(0, Math.min(2, page.palette))]
                        from: 0.2
                        to: 2.0
                        step: 0.1
                        decimals: 1
                    }
                }
            }

            Column {
                spacing: 10 * sf
                LabelSelka { text: qsTr("Layers"); font.bold: true }
                SettingCheckBox {
                    objectName: "aisLayer"
                    text: qsTr("AIS layer")
                    source: page.targetSettings
                    setting: TargetsSettings.AIS_SHOW
                }
                SettingCheckBox {
                    objectName: "arpaLayer"
                    text: qsTr("ARPA Layer")
                    source: page.targetSettings
                    setting: TargetsSettings.ARPA_Show
                }
                SettingCheckBox {
                    objectName: "manualUpdatesLayer"
                    text: qsTr("Manual updates layer")
                    source: page.ecs
                    setting: EcsSettings.USER_CHART_OBJECTS_VISIBLE
                }
                SettingCheckBox {
                    objectName: "dscLayer"
                    text: qsTr("DSC Layer")
                    source: page.ecs
                    setting: EcsSettings.NAVMARINE_TARGETS_SHOW
                }
                CheckBoxSelka {
                    objectName: "radarLayer"
                    text: qsTr("Radar layer")
                    enabled: page.radar !== null
                    ignoreClick: true
                    checked: page.radar ? page.radar.isRadarLayerOn : false
                    onClicked: if (page.radar) page.radar.isRadarLayerOn = !page.radar.isRadarLayerOn
                }
            }

            Column {
                spacing: 10 * sf
                LabelSelka { text: qsTr("Chart display"); font.bold: true }
                ComboBoxSelka {
                    objectName: "comboBoxPresets"
                    autoWidth: false
                    width: 200 * sf
                    enabled: page.chart !== null
                    model: page.presets
                    currentIndex: page.presets.indexOf(page.currentPreset)
                    onActivated: page.chart.loadPreset(page.presets[index])
                }
            }

            Column {
                spacing: 10 * sf
                LabelSelka { text: qsTr("Application"); font.bold: true }
                LabelSelka {
                    objectName: "applicationName"
                    text: qsTr("Application name: ")
                          + (Qt.application.displayName !== "" ? Qt.application.displayName : Qt.application.name)
                }
                LabelSelka {
                    objectName: "presentationLibrary"
                    text: qsTr("Presentation library Ed.: ") + (page.systemInfo ? page.systemInfo.getPresLib() : "")
                }
            }
        }
    }
}
