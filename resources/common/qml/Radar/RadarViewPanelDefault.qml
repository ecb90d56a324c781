import QtQuick 2.15
import QtQuick.Layouts 1.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// The operating panel of the radars without controls of their own (demo, RTE, RIB-6, ASTERIX):
// range, gain, clutter, interference filter and picture colours. It follows the settings the
// radar confirms, not its reports.
RadarViewPanel {
    id: panel
    handlers: [RadarSettings.HandlerDemo, RadarSettings.HandlerRTE, RadarSettings.HandlerAsterix240,
               RadarSettings.HandlerRib6]
    followsInfo: false
    implicitWidth: grid.implicitWidth
    implicitHeight: grid.implicitHeight

    GridLayout {
        id: grid
        columnSpacing: 10 * sf
        rowSpacing: 5 * sf

        RadarKeyBox {
            Layout.column: 0; Layout.row: 0
            objectName: "panelMaster"
            panel: panel; key: RadarSettings.HW_Master
            visible: false
            text: qsTr("Master")
        }
        RadarPanelRange {
            objectName: "panelRange"
            Layout.column: 1; Layout.row: 1; Layout.rowSpan: 2
            Layout.preferredWidth: 100 * sf; Layout.preferredHeight: 100 * sf
            panel: panel
        }
        RadarKeySlider {
            Layout.column: 3; Layout.row: 0
            objectName: "panelGain"
            panel: panel; key: RadarSettings.FilterGain
            text: qsTr("Gain")
        }
        RadarKeyBox {
            Layout.column: 2; Layout.row: 1
            objectName: "panelAutoSea"
            panel: panel; key: RadarSettings.FilterAutoSea
            text: qsTr("Auto")
        }
        RadarKeySlider {
            Layout.column: 3; Layout.row: 1
            objectName: "panelSea"
            panel: panel; key: RadarSettings.FilterSea
            text: qsTr("Sea")
        }
        RadarKeySlider {
            Layout.column: 3; Layout.row: 2
            objectName: "panelRain"
            panel: panel; key: RadarSettings.FilterRain
            text: qsTr("Rain")
        }
        Row {
            Layout.column: 3; Layout.row: 3
            spacing: 5 * sf
            // Only a radar that offers interference rejection choices shows the list.
            visible: irList.count > 0
            LabelSelka { text: qsTr("IR") }
            RadarKeyList {
                id: irList
                objectName: "panelIR"
                width: Math.max(60 * sf, widestText() + 10 + 18 * sf)
                panel: panel; key: RadarSettings.SW_FilterIR_id; listKey: RadarSettings.SW_FilterIR_list
            }
        }
        RadarKeySlider {
            Layout.column: 4; Layout.row: 0
            objectName: "panelOpacity"
            panel: panel; key: RadarSettings.ColorOpacity
            text: qsTr("Transparency")
        }
        RadarKeySlider {
            Layout.column: 4; Layout.row: 1
            objectName: "panelBrightness"
            panel: panel; key: RadarSettings.ColorBrightness
            text: qsTr("Brightness")
        }
        RadarKeySlider {
            Layout.column: 4; Layout.row: 2
            objectName: "panelContrast"
            panel: panel; key: RadarSettings.ColorContrast
            text: qsTr("Contrast")
        }
        RadarKeySlider {
            Layout.column: 4; Layout.row: 3
            objectName: "panelFrequency"
            panel: panel; key: RadarSettings.OverlayUpdateFrequencyHz
            text: qsTr("Frequency, Hz")
            from: 0.5; to: 30; dec: 1
            followsRadar: false
        }
    }
}
