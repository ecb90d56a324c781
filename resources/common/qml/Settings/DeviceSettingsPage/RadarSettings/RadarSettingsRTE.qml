import QtQuick 2.15

// The settings page of the RTE radar.
RadarSettingsPage {
    id: rtePage
    objectName: "radarSettingsRTE"

    RadarPrimarySection { page: rtePage }
    RadarAlignmentSection { page: rtePage }
    RadarMonitorSection { page: rtePage }
    RadarArpaTrackerSection { page: rtePage }
}
