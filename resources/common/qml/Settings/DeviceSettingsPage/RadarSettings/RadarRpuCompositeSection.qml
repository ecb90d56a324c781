import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Radar"

// "Composite signal" of an RPU unit: the decoder of a radar that sends video, trigger and
// bearings on one line.
AccordionPage {
    id: section
    objectName: "rpuCompositeSection"
    title: qsTr("Composite signal")
    pageMargins: 10 * sf

    property Item page: null
    property bool master: false

    component Threshold: RadarSpinBox { from: 0; to: 255; step: 1; controlStep: 10; decimals: 0 }

    delegate: Column {
        spacing: 8 * sf
        enabled: section.master

        RadarKeyBox {
            panel: section.page; key: RadarSettings.RPU_REG00_Composite_osc_full_composite_signal
            text: qsTr("Viewing the input composite signal")
        }
        RadarLabelledList {
            text: qsTr("Encoding type")
            panel: section.page; key: RadarSettings.RPU_REG00_Composite_decoder_mode_id
            listKey: RadarSettings.RPU_REG00_Composite_decoder_mode_list
        }
        Grid {
            columns: 2
            spacing: 10 * sf
            verticalItemAlignment: Grid.AlignVCenter
            LabelSelka { text: qsTr("Trigger threshold") }
            Threshold { objectName: "rpuCompositeThreshold"; page: section.page; key: RadarSettings.RPU_REG00_Composite_trigger_decode_threshold }
            LabelSelka { text: qsTr("Bearing threshold") }
            Threshold { page: section.page; key: RadarSettings.RPU_REG00_Composite_bearing_decode_threshold }
            LabelSelka { text: qsTr("Atlas header threshold") }
            Threshold { page: section.page; key: RadarSettings.RPU_REG00_Composite_atlas_dataheader_threshold }
        }
    }
}
