import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// The number of targets the current radar's ARPA tracker follows. Hiding it sets the radar's
// click mode back to plain acquisition.
RadarViewPanel {
    id: tracker
    property int count: 0
    height: 200

    function currentRadar() { return radar ? radar.currentRadarIndex : -1 }
    Component.onCompleted: {
        var v = radar && currentRadar() >= 0 ? Number(radar.getSetting(currentRadar(), RadarSettings.ARPA_TrackedTargetsNum)) : 0
        count = isFinite(v) ? Math.round(v) : 0
    }
    onReceived: {
        if (key === RadarSettings.ARPA_TrackedTargetsNum) {
            var v = Number(value)
            count = isFinite(v) ? Math.round(v) : 0
        }
    }
    onVisibleChanged: {
        if (!visible && radar && currentRadar() >= 0)
            radar.setSetting(currentRadar(), RadarSettings.ARPA_ClickedPosInfo_Mode_id, 0)
    }

    Flow {
        anchors.fill: parent
        spacing: 10 * sf
        LabelSelka {
            objectName: "arpaTrackedTargets"
            text: qsTr("Targets") + " " + tracker.count
        }
    }
}
