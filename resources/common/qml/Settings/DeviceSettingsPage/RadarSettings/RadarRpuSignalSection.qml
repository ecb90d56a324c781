import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Radar"

// "Radar signal settings" of an RPU unit: the inputs (video, bearing, trigger and heading pulses),
// the video buffer, the thinning of the pulses and the pulse lengths.
AccordionPage {
    id: section
    objectName: "rpuSignalSection"
    title: qsTr("Radar signal settings")
    pageMargins: 10 * sf

    property Item page: null
    property bool master: false
    readonly property var radars: typeof RadarSensorSettingsModel !== "undefined" ? RadarSensorSettingsModel : null

    component Heading: LabelSelka { font.bold: true; font.pixelSize: 14 * sf }
    component Polarity: Column {
        property alias panel: choice.panel
        property alias key: choice.key
        property alias model: choice.model
        spacing: 2 * sf
        LabelSelka { text: qsTr("Polarity") }
        RadarKeyChoice { id: choice; width: 80 * sf; model: ["+", "-"] }
    }
    component Prf: Row {
        property alias panel: prf.page
        property alias key: prf.key
        property alias pulseKey: pulse.key
        property alias text: label.text
        spacing: 8 * sf
        LabelSelka { id: label; width: 60 * sf; anchors.verticalCenter: parent.verticalCenter }
        RadarSpinBox { id: prf; from: 600; to: 3000; step: 10; controlStep: 100; decimals: 0 }
        LabelSelka { text: qsTr("Hz"); anchors.verticalCenter: parent.verticalCenter }
        RadarKeyList { id: pulse; width: 120 * sf; panel: prf.page; listKey: RadarSettings.RPU_REG14_pulse_average_list }
    }

    delegate: Column {
        spacing: 8 * sf
        enabled: section.master

        RadarLabelledList {
            text: qsTr("Signal source")
            panel: section.page; key: RadarSettings.RPU_REG04_signal_id; listKey: RadarSettings.RPU_REG04_signal_list
        }
        Heading { text: qsTr("Video") }
        Row {
            spacing: 16 * sf
            Polarity { panel: section.page; key: RadarSettings.RPU_REG04_video_polarity_negative }
            Column {
                spacing: 2 * sf
                LabelSelka { text: qsTr("Input resistance") }
                RadarKeyChoice {
                    width: 120 * sf
                    panel: section.page; key: RadarSettings.RPU_REG04_video_50_75_Om
                    model: [qsTr("510 Om"), qsTr("50/75 Om")]
                }
            }
            RadarLabelledList {
                text: qsTr("Attenuator")
                panel: section.page; key: RadarSettings.RPU_REG04_video_attenuator_id
                listKey: RadarSettings.RPU_REG04_video_attenuator_list
            }
        }
        Heading { text: qsTr("Bearing pulse") }
        Row {
            spacing: 16 * sf
            Polarity { panel: section.page; key: RadarSettings.RPU_REG14_bearing_polarity_neg }
            RadarLabelledList {
                text: qsTr("Filtering options")
                panel: section.page; key: RadarSettings.RPU_REG14_bearing_filter_id
                listKey: RadarSettings.RPU_REG14_bearing_filter_list
            }
            Column {
                spacing: 2 * sf
                LabelSelka { text: qsTr("Marks for the period") }
                RadarBearingPprBox { objectName: "rpuBearingMarks"; page: section.page }
            }
        }
        Heading { text: qsTr("Trigger") }
        Row {
            spacing: 16 * sf
            Polarity { panel: section.page; key: RadarSettings.RPU_REG14_trigger_polarity_neg }
            RadarLabelledList {
                text: qsTr("Filtering options")
                panel: section.page; key: RadarSettings.RPU_REG14_trigger_filter_id
                listKey: RadarSettings.RPU_REG14_trigger_filter_list
            }
        }
        Heading { text: qsTr("Heading pulse") }
        Row {
            spacing: 16 * sf
            Polarity { panel: section.page; key: RadarSettings.RPU_REG14_heading_polarity_neg }
            RadarLabelledList {
                text: qsTr("Filtering options")
                panel: section.page; key: RadarSettings.RPU_REG14_heading_filter_id
                listKey: RadarSettings.RPU_REG14_heading_filter_list
            }
        }
        Heading { text: qsTr("Settings video") }
        Flow {
            width: parent.width
            spacing: 16 * sf
            RadarLabelledList {
                text: qsTr("Video Buffer Size")
                enabled: false
                panel: section.page; key: RadarSettings.RPU_Video_SectorsNum_id; listKey: RadarSettings.RPU_Video_SectorsNum_list
            }
            RadarLabelledList {
                text: qsTr("Length constraints\nrulers")
                enabled: false
                panel: section.page; key: RadarSettings.RPU_Video_SectorLen_id; listKey: RadarSettings.RPU_Video_SectorLen_list
            }
            RadarLabelledList {
                text: qsTr("Frequency division coefficient\nimpulses")
                enabled: !thinning.checked
                panel: section.page; key: RadarSettings.RPU_REG04_bearings_divider_id
                listKey: RadarSettings.RPU_REG04_bearings_divider_list
            }
            RadarLabelledList {
                text: qsTr("Video bits")
                panel: section.page; key: RadarSettings.RPU_REG14_bits_mode_id; listKey: RadarSettings.RPU_REG14_bits_mode_list
            }
            RadarKeyBox {
                id: thinning
                objectName: "rpuAutoThinning"
                panel: section.page; key: RadarSettings.RPU_AutoTriggerDecimation
                text: qsTr("Auto thinning")
            }
            RadarLabelledList {
                text: qsTr("Decimation mode")
                enabled: !thinning.checked
                panel: section.page; key: RadarSettings.RPU_REG1C_trigger_decimation_id
                listKey: RadarSettings.RPU_REG1C_trigger_decimation_list
            }
            RadarLabelledList {
                text: qsTr("Thinning by Timer")
                enabled: !thinning.checked
                panel: section.page; key: RadarSettings.RPU_REG04_timer_decimation_id
                listKey: RadarSettings.RPU_REG04_timer_decimation_list
            }
            Column {
                spacing: 2 * sf
                enabled: !thinning.checked
                LabelSelka { text: qsTr("Pulse doubling RB") }
                RadarKeyChoice {
                    width: 160 * sf
                    panel: section.page; key: RadarSettings.RPU_REG04_dup_bearings_mode
                    model: [qsTr("without doubling"), qsTr("with doubling")]
                }
            }
        }
        Heading { text: qsTr("Accumulation. Pulse length indication") }
        Prf {
            text: qsTr("Short")
            panel: section.page; key: RadarSettings.RPU_PulseMap_SP_TriggerPRF; pulseKey: RadarSettings.RPU_PulseMap_SP_Pulse_id
        }
        Prf {
            text: qsTr("Middle")
            panel: section.page; key: RadarSettings.RPU_PulseMap_MP_TriggerPRF; pulseKey: RadarSettings.RPU_PulseMap_MP_Pulse_id
        }
        Prf {
            text: qsTr("Long")
            panel: section.page; key: RadarSettings.RPU_PulseMap_LP_TriggerPRF; pulseKey: RadarSettings.RPU_PulseMap_LP_Pulse_id
        }
        Row {
            spacing: 10 * sf
            LabelSelka { text: qsTr("\n\nDiagnostics") }
            RadarInfoText {
                objectName: "rpuDiagnostics"
                page: section.page
                infoKey: RadarSettings.VideoChannelDiagnosticReport
                read: function() { return section.radars ? section.radars.getRlsInfo() : "" }
            }
        }
    }
}
