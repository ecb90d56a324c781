import QtQuick 2.15
import QtQuick.Layouts 1.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Radar"

// "Primary settings" of an ONWA radar: transmission, range, pulse and the picture filters. The
// radar's own controls act only under `hardware` (this station is master with control); the
// transmission, interference suppression, echo strength and the picture colours act always.
AccordionPage {
    id: section
    objectName: "onwaPrimarySection"
    title: qsTr("Primary settings")
    pageMargins: 10 * sf

    property Item page: null
    property bool hardware: false
    readonly property var radars: typeof RadarSensorSettingsModel !== "undefined" ? RadarSensorSettingsModel : null

    delegate: Column {
        spacing: 8 * sf
        RadarHeading { page: section.page }

        GridLayout {
            columns: 4
            columnSpacing: 16 * sf
            rowSpacing: 8 * sf

            RadarKeyBox {
                objectName: "onwaMaster"
                panel: section.page; key: RadarSettings.HW_Master
                enabled: section.hardware
                text: qsTr("Master")
            }
            RadarKeyBox {
                objectName: "onwaTransmit"
                panel: section.page; key: RadarSettings.ONWA_transmit
                text: qsTr("Transmit")
            }
            Rectangle {
                id: tune
                objectName: "onwaTune"
                property real level: 0
                Layout.columnSpan: 2
                width: 140 * sf
                height: 10 * sf
                color: "yellow"
                border.color: "black"
                border.width: 1
                function load() { if (section.page) level = section.page.number(RadarSettings.ONWA_Info_TuneIndicator) / 255 }
                Component.onCompleted: load()
                Connections {
                    target: section.page
                    function onReload() { tune.load() }
                    function onReceived(key, value) {
                        if (key === RadarSettings.ONWA_Info_TuneIndicator)
                            tune.level = (Number(value) || 0) / 255
                    }
                }
                Rectangle {
                    objectName: "onwaTuneFill"
                    x: 1; y: 1
                    width: Math.max(0, Math.min(1, tune.level)) * (parent.width - 2)
                    height: parent.height - 2
                    color: "green"
                }
            }

            RadarPanelRange {
                objectName: "onwaRange"
                Layout.rowSpan: 3
                panel: section.page
                enabled: section.hardware
            }
            Column {
                spacing: 2 * sf
                LabelSelka { text: qsTr("Pulse") }
                RadarKeyList {
                    objectName: "onwaPulse"
                    width: 120 * sf
                    panel: section.page; key: RadarSettings.ONWA_pulse_id; listKey: RadarSettings.ONWA_pulse_list
                    radarList: true
                    enabled: section.hardware
                }
            }
            RadarKeySlider {
                objectName: "onwaGain"
                panel: section.page; key: RadarSettings.FilterGain
                enabled: section.hardware
                text: qsTr("Gain")
            }
            RadarKeyBox {
                id: autoSea
                objectName: "onwaAutoSea"
                panel: section.page; key: RadarSettings.FilterAutoSea
                enabled: section.hardware
                text: qsTr("Auto")
            }
            RadarKeySlider {
                objectName: "onwaSea"
                panel: section.page; key: RadarSettings.FilterSea
                enabled: section.hardware && !autoSea.checked
                text: qsTr("Sea")
            }
            RadarKeySlider {
                objectName: "onwaRain"
                panel: section.page; key: RadarSettings.FilterRain
                enabled: section.hardware
                text: qsTr("Rain")
            }
            Column {
                spacing: 2 * sf
                LabelSelka { text: qsTr("Interference \nsuppression") }
                RadarKeyList {
                    objectName: "onwaInterference"
                    width: 160 * sf
                    panel: section.page
                    key: RadarSettings.ONWA_interference_rejection_id
                    listKey: RadarSettings.ONWA_interference_rejection_list
                }
            }
            RadarKeySlider {
                objectName: "onwaOpacity"
                panel: section.page; key: RadarSettings.ColorOpacity
                text: qsTr("Transparency")
            }
            RadarKeySlider {
                objectName: "onwaBrightness"
                panel: section.page; key: RadarSettings.ColorBrightness
                text: qsTr("Brightness")
            }
            RadarKeySlider {
                objectName: "onwaContrast"
                panel: section.page; key: RadarSettings.ColorContrast
                text: qsTr("Contrast")
            }
            RadarKeySlider {
                objectName: "onwaFrequency"
                panel: section.page; key: RadarSettings.OverlayUpdateFrequencyHz
                enabled: section.hardware
                text: qsTr("Frequency, Hz")
                from: 0.5; to: 30; dec: 1; stepSize: 0.5
            }
            RadarKeyBox {
                objectName: "onwaNoise"
                panel: section.page; key: RadarSettings.ONWA_noise_supression
                enabled: section.hardware
                text: qsTr("Noise \nsuppression")
            }
            RadarKeyBox {
                objectName: "onwaEcho"
                panel: section.page; key: RadarSettings.ONWA_echo_strength
                text: qsTr("Echo \nstrength")
            }
        }
    }
}
