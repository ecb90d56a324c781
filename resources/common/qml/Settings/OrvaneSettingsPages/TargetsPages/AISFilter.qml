import QtQuick 2.15
import QtQuick.Controls 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "../../OrvaneSettingsControls"

// Automatic activation, the capacity limits of the target watch, and which AIS targets and ASM
// messages the chart shows.
Item {
    id: page
    anchors.fill: parent
    readonly property var targets: typeof Settings !== "undefined" && Settings !== null ? Settings.Targets : null
    readonly property var chart: typeof Settings !== "undefined" && Settings !== null ? Settings.Chart : null

    Flickable {
        id: flick
        objectName: "aisFilterFlick"
        anchors.fill: parent
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        contentHeight: content.height + 20 * sf
        // The page is taller than the panel at 1280 x 800: the bar shows there is more below.
        ScrollBar.vertical: ScrollBar {
            objectName: "aisFilterScrollBar"
            policy: flick.contentHeight > flick.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        Column {
            id: content
            x: 10 * sf
            y: 10 * sf
            spacing: 18 * sf

            Column {
                spacing: 10 * sf
                SettingCheckBox {
                    objectName: "autoActivation"; text: qsTr("Auto activation")
                    source: page.targets; setting: TargetsSettings.AIS_AUTOACTIVATION
                }
                SettingCheckBox {
                    objectName: "showActivationRange"; text: qsTr("Show auto activation range")
                    source: page.chart; setting: ChartSettings.AIS_SHOW_ACTIVATION_MARK
                }
                TargetDistanceField {
                    objectName: "activationRange"
                    vessel: page.targets; setting: TargetsSettings.AIS_AUTOACTIVATION_RADIUS
                    caption: qsTr("Auto activation range")
                }
            }
            Column {
                spacing: 10 * sf
                Repeater {
                    model: [
                        { name: "capacityAis", caption: qsTr("Max capacity AIS targets"), key: TargetsSettings.AIS_MAX_CAPACITY_AIS },
                        { name: "capacitySynthetic", caption: qsTr("Max capacity AIS synth targets"), key: TargetsSettings.AIS_MAX_CAPACITY_AIS_SYNTH },
                        { name: "capacityAsm", caption: qsTr("Max capacity ASM targets"), key: TargetsSettings.AIS_MAX_CAPACITY_ASM }
                    ]
                    delegate: VesselSettingField {
                        objectName: modelData.name
                        vessel: page.targets
                        setting: modelData.key
                        caption: modelData.caption
                        captionWidth: 260 * sf
                        from: 20
                        to: 10000
                        step: 1
                        decimals: 0
                    }
                }
            }
            Column {
                spacing: 10 * sf
                SettingCheckBox {
                    id: filtration
                    objectName: "filtration"; text: qsTr("Filtration")
                    source: page.chart; setting: ChartSettings.AIS_FILTER_ENABLED
                }
                Column {
                    objectName: "filtrationControls"
                    spacing: 10 * sf
                    enabled: filtration.checked
                    SettingCheckBox {
                        objectName: "visibilityByRange"; text: qsTr("Visibility by range")
                        source: page.chart; setting: ChartSettings.AIS_FILTER_VISIBILITY_BY_RANGE
                    }
                    TargetDistanceField {
                        objectName: "visibilityRange"
                        vessel: page.chart; setting: ChartSettings.AIS_FILTER_VISIBLE_RADIUS
                        caption: qsTr("Visibility range")
                    }
                    Repeater {
                        model: [
                            { text: qsTr("Show sleeping targets"), key: ChartSettings.AIS_SHOW_SLEEPING_TARGETS },
                            { text: qsTr("Show activated targets"), key: ChartSettings.AIS_SHOW_ACTIVATED_TARGETS },
                            { text: qsTr("Class A"), key: ChartSettings.AIS_SHOW_A_CLASS_TARGETS },
                            { text: qsTr("Class B"), key: ChartSettings.AIS_SHOW_B_CLASS_TARGETS },
                            { text: qsTr("AIS base station"), key: ChartSettings.AIS_SHOW_BASE_STATION },
                            { text: qsTr("Real AtoN"), key: ChartSettings.AIS_SHOW_REAL_ATONS },
                            { text: qsTr("Virtual AtoN"), key: ChartSettings.AIS_SHOW_VIRT_ATONS },
                            { text: qsTr("SART"), key: ChartSettings.AIS_SHOW_SART },
                            { text: qsTr("SAR Aircraft"), key: ChartSettings.AIS_SHOW_SAR_AIR },
                            { text: qsTr("Synthetic target"), key: ChartSettings.AIS_SHOW_SYNTHETIC_TARGETS }
                        ]
                        delegate: SettingCheckBox {
                            text: modelData.text
                            source: page.chart
                            setting: modelData.key
                        }
                    }
                }
            }
            Column {
                spacing: 10 * sf
                SettingCheckBox {
                    id: showAsm
                    objectName: "showAsm"; text: qsTr("Show ASM")
                    source: page.chart; setting: ChartSettings.AIS_SHOW_ASM
                }
                Column {
                    objectName: "asmControls"
                    spacing: 6 * sf
                    enabled: showAsm.checked
                    Repeater {
                        model: [
                            { group: qsTr("Hydrological Data:") },
                            { text: qsTr("Tidal Window"), key: ChartSettings.AIS_SHOW_ASM_TidalWindow },
                            { text: qsTr("Water Level"), key: ChartSettings.AIS_SHOW_ASM_WaterLevel },
                            { text: qsTr("Current"), key: ChartSettings.AIS_SHOW_ASM_Current },
                            { group: qsTr("Meteorological Data:") },
                            { text: qsTr("Wind"), key: ChartSettings.AIS_SHOW_ASM_Wind },
                            { text: qsTr("Weather"), key: ChartSettings.AIS_SHOW_ASM_Weather },
                            { group: qsTr("Environmental Data:") },
                            { text: qsTr("Sea State"), key: ChartSettings.AIS_SHOW_ASM_SeaState },
                            { group: qsTr("Navigational Services:") },
                            { text: qsTr("Air Gap"), key: ChartSettings.AIS_SHOW_ASM_AirGap },
                            { text: qsTr("Area Notice"), key: ChartSettings.AIS_SHOW_ASM_AreaNotice },
                            { text: qsTr("Berthing Data"), key: ChartSettings.AIS_SHOW_ASM_BerthingData },
                            { text: qsTr("Routing"), key: ChartSettings.AIS_SHOW_ASM_Routing },
                            { text: qsTr("Signal Station"), key: ChartSettings.AIS_SHOW_ASM_SignalStation }
                        ]
                        delegate: Loader {
                            sourceComponent: modelData.group !== undefined ? groupLabel : asmBox
                            property var entry: modelData
                        }
                    }
                    Component {
                        id: groupLabel
                        LabelSelka { text: entry.group; font.bold: true }
                    }
                    Component {
                        id: asmBox
                        SettingCheckBox { text: entry.text; source: page.chart; setting: entry.key }
                    }
                }
            }
        }
    }
}
