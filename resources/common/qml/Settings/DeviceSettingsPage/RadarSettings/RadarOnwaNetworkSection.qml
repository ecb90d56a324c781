import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Radar"

// "Network settings" of an ONWA radar unit: its addresses, applying them in the radar, the
// reconnection and the state of its channels. Only the station in control changes the unit.
AccordionPage {
    id: section
    objectName: "onwaNetworkSection"
    title: qsTr("Network settings")
    pageMargins: 10 * sf

    property Item page: null
    property bool hardware: false
    readonly property var radars: typeof RadarSensorSettingsModel !== "undefined" ? RadarSensorSettingsModel : null

    delegate: Row {
        spacing: 30 * sf
        Grid {
            columns: 2
            spacing: 10 * sf
            verticalItemAlignment: Grid.AlignVCenter
            enabled: section.hardware

            LabelSelka { text: qsTr("MAC") }
            RadarKeyAddress {
                objectName: "onwaMac"
                width: 160 * sf
                panel: section.page; key: RadarSettings.ONWA_Connect_MAC
                placeholderText: "00:00:00:00:00:00"
                // Six pairs of hexadecimal digits apart by ":" or "-", or three groups of four by ".".
                validator: RegularExpressionValidator {
                    regularExpression: /^([0-9A-Fa-f]{2}[:-]){5}[0-9A-Fa-f]{2}$|^([0-9A-Fa-f]{4}\.){2}[0-9A-Fa-f]{4}$/
                }
            }
            LabelSelka { text: qsTr("IP") }
            RadarKeyAddress { objectName: "onwaIp"; width: 160 * sf; panel: section.page; key: RadarSettings.ONWA_Connect_Control_IP }
            LabelSelka { text: qsTr("Master") }
            RadarKeyAddress { objectName: "onwaMasterIp"; width: 160 * sf; panel: section.page; key: RadarSettings.ONWA_Connect_Master_IP }
            LabelSelka { text: qsTr("Gate") }
            RadarKeyAddress { objectName: "onwaGateway"; width: 160 * sf; panel: section.page; key: RadarSettings.ONWA_Connect_Gateway_IP }
            LabelSelka { text: qsTr("Mask") }
            RadarKeyAddress { objectName: "onwaMask"; width: 160 * sf; panel: section.page; key: RadarSettings.ONWA_Connect_Mask_IP }
            ButtonSelka {
                objectName: "onwaApplyConfig"
                width: 120 * sf
                height: 40 * sf
                text: qsTr("Apply\nSave in radar")
                onClicked: if (section.page) section.page.write(RadarSettings.ONWA_Connect_ApplyConfig, undefined)
            }
            ButtonSelka {
                objectName: "onwaReconnect"
                text: qsTr("Reconnect")
                onClicked: if (section.page) section.page.write(RadarSettings.Device_Reconnect, undefined)
            }
        }
        Grid {
            columns: 2
            spacing: 10 * sf
            LabelSelka { text: qsTr("Video data"); font.bold: true }
            RadarInfoText {
                objectName: "onwaVideoData"
                page: section.page
                infoKey: RadarSettings.VideoChannelDiagnosticReport
                read: function() { return section.radars ? section.radars.getChannelInfo_ONWA_Video() : "" }
            }
            LabelSelka { text: qsTr("Control channel"); font.bold: true }
            RadarInfoText {
                objectName: "onwaControlChannel"
                page: section.page
                infoKey: RadarSettings.ControlChannelDiagnosticReport
                read: function() { return section.radars ? section.radars.getChannelInfo_ONWA_Control() : "" }
            }
            LabelSelka { text: qsTr("Status"); font.bold: true }
            RadarInfoText {
                objectName: "onwaStatus"
                page: section.page
                infoKey: RadarSettings.ControlChannelDiagnosticReport
                read: function() { return section.radars ? section.radars.getChannelInfo_ONWA_Status() : "" }
            }
            LabelSelka { text: qsTr("Status 2"); font.bold: true }
            RadarInfoText {
                objectName: "onwaStatus2"
                page: section.page
                infoKey: RadarSettings.ControlChannelDiagnosticReport
                read: function() { return section.radars ? section.radars.getChannelInfo_ONWA_StatusBC() : "" }
            }
        }
    }
}
