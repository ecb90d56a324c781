import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Radar"

// "Network settings" of an RPU unit: its address and ports, the reconnection and the state of its
// channels.
AccordionPage {
    id: section
    objectName: "rpuNetworkSection"
    title: qsTr("Network settings")
    pageMargins: 10 * sf

    property Item page: null
    property bool master: false
    readonly property var radars: typeof RadarSensorSettingsModel !== "undefined" ? RadarSensorSettingsModel : null

    component Port: RadarSpinBox {
        from: 0; to: 65535; step: 1; controlStep: 10; decimals: 0
    }

    delegate: Row {
        spacing: 30 * sf
        Grid {
            columns: 2
            spacing: 10 * sf
            verticalItemAlignment: Grid.AlignVCenter
            enabled: section.master

            LabelSelka { text: qsTr("Unit address") }
            RadarKeyAddress { objectName: "rpuAddress"; width: 160 * sf; panel: section.page; key: RadarSettings.RPU_Connect_Control_IP }
            LabelSelka { text: qsTr("Control Port No") }
            Port { page: section.page; key: RadarSettings.RPU_Connect_Control_Port }
            LabelSelka { text: qsTr("Video Port No") }
            Port { page: section.page; key: RadarSettings.RPU_Connect_DataDest_Port }
            LabelSelka { text: qsTr("Oscillogram port") }
            Port { page: section.page; key: RadarSettings.RPU_Connect_OscilDest_Port }
            ButtonSelka {
                objectName: "rpuReconnect"
                text: qsTr("Reconnect")
                onClicked: if (section.page) section.page.write(RadarSettings.Device_Reconnect, undefined)
            }
        }
        Grid {
            columns: 2
            spacing: 10 * sf
            LabelSelka { text: qsTr("Video data"); font.bold: true }
            RadarInfoText {
                objectName: "rpuVideoData"
                page: section.page
                infoKey: RadarSettings.VideoChannelDiagnosticReport
                read: function() { return section.radars ? section.radars.getVideoInfo() : "" }
            }
            LabelSelka { text: qsTr("Oscillogram"); font.bold: true }
            RadarInfoText {
                objectName: "rpuOscillogramData"
                page: section.page
                infoKey: RadarSettings.VideoChannelDiagnosticReport
                read: function() { return section.radars ? section.radars.getOscInfo() : "" }
            }
            LabelSelka { text: qsTr("Control channel"); font.bold: true }
            RadarInfoText {
                objectName: "rpuControlChannel"
                page: section.page
                infoKey: RadarSettings.ControlChannelDiagnosticReport
                read: function() { return section.radars ? section.radars.getChannelInfo() : "" }
            }
        }
    }
}
