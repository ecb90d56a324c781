import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Radar"

// The settings page of the demonstration radar: its test scenes besides the common sections.
RadarSettingsPage {
    id: demoPage
    objectName: "radarSettingsDemo"
    visibleMasterRoleSwitch: true
    followsMasterRole: true

    RadarPrimarySection { page: demoPage }
    AccordionPage {
        objectName: "demoSection"
        title: qsTr("Demo")
        pageMargins: 10 * sf
        delegate: Row {
            spacing: 10 * sf
            LabelSelka { text: qsTr("Demo scene"); anchors.verticalCenter: parent.verticalCenter }
            RadarKeyList {
                objectName: "demoScene"
                width: 200 * sf
                panel: demoPage
                key: RadarSettings.RadarVideoTest_id
                listKey: RadarSettings.RadarVideoTest_list
            }
        }
    }
    RadarAlignmentSection { page: demoPage }
    RadarMonitorSection { page: demoPage }
    RadarArpaTrackerSection { page: demoPage }
}
