import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Radar"

// The settings page of the ONWA radars. The radar's hardware is set only from the station that is
// its master while the control connection is up; the page follows both flags as the radar
// announces them and is closed to input while the radar refuses this station's channel.
RadarSettingsPage {
    id: onwaPage
    objectName: "radarOnwaSettings"
    handlers: [RadarSettings.HandlerONWA_KRA_1006, RadarSettings.HandlerONWA_KRA_1007,
               RadarSettings.HandlerONWA_KRA_1009, RadarSettings.HandlerONWA_KRA_4001,
               RadarSettings.HandlerONWA_KRA_3002, RadarSettings.HandlerONWA_KRA_5002]
    visibleMasterRoleSwitch: true
    followsMasterRole: true
    property bool rejected: flag(RadarSettings.CHANNEL_REJECTED)
    enabled: !rejected

    function hw_control_enabled() { return isMaster && isMasterConnected }

    onReceived: if (key === RadarSettings.CHANNEL_REJECTED) rejected = truth(value)

    RadarOnwaPrimarySection { page: onwaPage; hardware: onwaPage.hw_control_enabled() }
    RadarOnwaAdditionalSection { page: onwaPage; hardware: onwaPage.hw_control_enabled() }
    AccordionPage {
        objectName: "onwaAlignmentSection"
        title: qsTr("Alignments. Antenna position")
        pageMargins: 10 * sf
        delegate: Column {
            spacing: 12 * sf
            enabled: onwaPage.hw_control_enabled()
            RadarAlignmentRows { page: onwaPage }
            Row {
                spacing: 10 * sf
                RadarKeyBox {
                    objectName: "onwaBlankSector"
                    anchors.verticalCenter: parent.verticalCenter
                    panel: onwaPage; key: RadarSettings.BlankSectorEnable
                    text: qsTr("Blank sector")
                }
                LabelSelka { text: qsTr("Start"); anchors.verticalCenter: parent.verticalCenter }
                RadarSpinBox {
                    width: 100 * sf
                    page: onwaPage; key: RadarSettings.BlankSectorStart
                    from: 0.0; to: 360.0; step: 1; controlStep: 0.1; decimals: 1
                }
                LabelSelka { text: qsTr("Width"); anchors.verticalCenter: parent.verticalCenter }
                RadarSpinBox {
                    width: 100 * sf
                    page: onwaPage; key: RadarSettings.BlankSectorWidth
                    from: 0.0; to: 360.0; step: 1; controlStep: 0.1; decimals: 1
                }
            }
        }
    }
    RadarOnwaNetworkSection { page: onwaPage; hardware: onwaPage.hw_control_enabled() }
    RadarMonitorSection { page: onwaPage }
    RadarArpaTrackerSection { page: onwaPage }
}
