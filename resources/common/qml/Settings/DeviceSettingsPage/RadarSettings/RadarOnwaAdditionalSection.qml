import QtQuick 2.15
import QtQuick.Layouts 1.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Radar"

// "Additional settings" of an ONWA radar: the reset, zoom, main bang, converter and STC choices,
// the tuning and the radar station's diagnostic lines.
AccordionPage {
    id: section
    objectName: "onwaAdditionalSection"
    title: qsTr("Additional settings")
    pageMargins: 10 * sf

    property Item page: null
    property bool hardware: false
    readonly property var radars: typeof RadarSensorSettingsModel !== "undefined" ? RadarSensorSettingsModel : null

    delegate: GridLayout {
        columns: 4
        columnSpacing: 16 * sf
        rowSpacing: 8 * sf

        ButtonSelka {
            objectName: "onwaReset"
            text: qsTr("Reset settings")
            onClicked: {
                if (!section.page)
                    return
                section.page.write(RadarSettings.ONWA_reset, true)
                section.page.write(RadarSettings.SettingsReset, true)
            }
        }
        RadarKeyBox {
            objectName: "onwaZoom"
            panel: section.page; key: RadarSettings.ONWA_zoom_mode
            enabled: section.hardware
            text: qsTr("Zoom")
        }
        RadarKeySlider {
            objectName: "onwaMainBang"
            Layout.columnSpan: 2
            panel: section.page; key: RadarSettings.ONWA_mainbang_supression
            enabled: section.hardware
            text: qsTr("MainBang")
            from: 0; to: 255; stepSize: 1
        }

        LabelSelka { text: qsTr("ADC") }
        RadarKeyList {
            objectName: "onwaAdc"
            width: 120 * sf
            panel: section.page; key: RadarSettings.ONWA_adc_voltage_id; listKey: RadarSettings.ONWA_adc_voltage_list
            enabled: section.hardware
        }
        LabelSelka { text: qsTr("STC") }
        RadarKeyList {
            objectName: "onwaStc"
            width: 120 * sf
            panel: section.page; key: RadarSettings.ONWA_stc_level_id; listKey: RadarSettings.ONWA_stc_level_list
            enabled: section.hardware
        }

        RadarKeyBox {
            id: autoTune
            objectName: "onwaAutoTune"
            panel: section.page; key: RadarSettings.ONWA_autotune_on
            enabled: section.hardware
            text: qsTr("Auto tune")
        }
        ComboBoxSelka {
            id: tuneMode
            objectName: "onwaAutoTuneMode"
            width: 120 * sf
            autoWidth: false
            model: [qsTr("fast"), qsTr("full")]
            enabled: section.hardware && autoTune.checked
            function load() { if (section.page) currentIndex = Math.round(section.page.number(RadarSettings.ONWA_autotune_mode_id)) }
            Component.onCompleted: load()
            onActivated: if (section.page) section.page.write(RadarSettings.ONWA_autotune_mode_id, index)
            Connections {
                target: section.page
                function onReload() { tuneMode.load() }
                function onReceived(key, value) {
                    if (key === RadarSettings.ONWA_autotune_mode_id)
                        tuneMode.currentIndex = Math.round(Number(value)) || 0
                }
            }
        }
        LabelSelka { text: qsTr("Manual\ntune") }
        RadarSpinBox {
            objectName: "onwaManualTune"
            page: section.page; key: RadarSettings.ONWA_manual_tune
            enabled: section.hardware && !autoTune.checked
            from: 5; to: 30; step: 0.01; controlStep: 0.1; decimals: 2
        }

        LabelSelka { text: qsTr("Scale factor \n(off-centring)") }
        RadarSpinBox {
            objectName: "onwaOffCentring"
            page: section.page; key: RadarSettings.ONWA_Range_OffCenterFactor
            from: 1.5; to: 1.75; step: 0.001; controlStep: 0.01; decimals: 3
        }
        LabelSelka { text: qsTr("\n\nDiagnostic") }
        RadarInfoText {
            objectName: "onwaDiagnostic"
            page: section.page
            infoKey: RadarSettings.VideoChannelDiagnosticReport
            read: function() { return section.radars ? section.radars.getRlsInfo() : "" }
        }
    }
}
