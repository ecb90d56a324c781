import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Radar"

// The settings page of a radar behind an RPU unit: the unit's registers, set only while this
// station is the radar's master, and its four-line oscillogram.
RadarSettingsPage {
    id: rpuPage
    objectName: "radarRpuSettings"
    handlers: [RadarSettings.HandlerRPU1_3]
    visibleMasterRoleSwitch: false
    property bool visibleVideoStreamTuning: true
    oscillogramRpu: true
    readonly property bool editableMaster: radar ? radar.isEditableRadarMaster : false

    RadarRpuPrimarySection { page: rpuPage }
    RadarRpuFilteringSection { page: rpuPage; master: rpuPage.editableMaster }
    AccordionPage {
        objectName: "rpuAlignmentSection"
        title: qsTr("Alignments. Antenna position")
        pageMargins: 10 * sf
        delegate: RadarAlignmentRows { page: rpuPage; enabled: rpuPage.editableMaster }
    }
    RadarRpuNetworkSection { page: rpuPage; master: rpuPage.editableMaster }
    RadarRpuSignalSection { page: rpuPage; master: rpuPage.editableMaster }
    RadarRpuCompositeSection { page: rpuPage; master: rpuPage.editableMaster }
    RadarArpaTrackerSection { page: rpuPage }
    RadarMonitorSection { page: rpuPage }
}
