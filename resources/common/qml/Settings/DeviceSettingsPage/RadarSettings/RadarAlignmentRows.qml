import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"
import "qrc:/common/qml/Settings/OrvaneSettingsControls"

// The alignment of a radar's picture shared by the radar settings pages: the range and bearing
// adjustments and the antenna's position on the hull.
Column {
    id: rows
    property Item page: null

    spacing: 8 * sf

    // The radar's antenna position as the hull plan's point store.
    QtObject {
        id: antenna
        signal settingChanged(int key, var value)
        function getSetting(key) { return rows.page ? rows.page.value(key) : undefined }
        function setSetting(key, value) {
            if (rows.page)
                rows.page.write(key, value)
        }
    }
    Connections {
        target: rows.page
        function onReceived(key, value) {
            if (key === RadarSettings.RadarAntennaPos_X || key === RadarSettings.RadarAntennaPos_Y)
                antenna.settingChanged(key, value)
        }
    }

    Grid {
        columns: 2
        columnSpacing: 10 * sf
        rowSpacing: 8 * sf
        LabelSelka { text: qsTr("Range adjustment"); height: 24 * sf }
        RadarSpinBox {
            objectName: "rangeAdjustment"
            page: rows.page
            key: RadarSettings.RadarAdjust_Distance
            presentationKey: RadarSettings.RadarAdjust_DistancePresentation
        }
        LabelSelka { text: qsTr("Bearing adjustment"); height: 24 * sf }
        RadarSpinBox {
            objectName: "bearingAdjustment"
            page: rows.page
            key: RadarSettings.RadarAdjust_Angle
            from: -179.9
            to: 180.0
            step: 1
            controlStep: 0.1
            decimals: 1
        }
    }
    OrvaneVesselGnssPos {
        objectName: "antennaPosition"
        vessel: typeof Settings !== "undefined" && Settings !== null ? Settings.Vessel : null
        points: antenna
        pointName: qsTr("Radar")
        xKey: RadarSettings.RadarAntennaPos_X
        yKey: RadarSettings.RadarAntennaPos_Y
    }
}
