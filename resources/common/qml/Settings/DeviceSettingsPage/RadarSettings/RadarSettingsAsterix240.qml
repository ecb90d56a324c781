import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// The settings page of the radar video received as ASTERIX category 240: the video port besides the
// common sections; the radar has no control channel.
RadarSettingsPage {
    id: asterixPage
    objectName: "radarSettingsAsterix240"

    RadarPrimarySection { page: asterixPage }
    RadarAlignmentSection { page: asterixPage }
    AccordionPage {
        objectName: "networkSection"
        title: qsTr("Network settings")
        pageMargins: 10 * sf
        delegate: Row {
            spacing: 10 * sf
            LabelSelka { text: qsTr("Video Port No"); anchors.verticalCenter: parent.verticalCenter }
            RadarSpinBox {
                objectName: "videoPort"
                page: asterixPage
                key: RadarSettings.Connect_Video_Port
                from: 0
                to: 65535
                step: 1
                controlStep: 10
                decimals: 0
            }
            ButtonSelka {
                objectName: "reconnectButton"
                text: qsTr("Reconnect")
                onClicked: asterixPage.write(RadarSettings.Device_Reconnect, null)
            }
        }
    }
    RadarMonitorSection { page: asterixPage; videoOnly: true }
    RadarArpaTrackerSection { page: asterixPage }
}
