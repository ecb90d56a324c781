import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// A point on the hull relative to the CCRP: "X" from −B to A metres (forward) and "Y" from −C to
// D metres (to starboard), drawn on the hull plan. The point's values live in the vessel settings
// unless `points` names another store (getSetting, setSetting and settingChanged by key).
Row {
    id: root
    property var vessel: null
    property var points: vessel
    property string pointName: ""
    property int xKey: VesselSettings.ANCHOR_X
    property int yKey: VesselSettings.ANCHOR_Y

    spacing: 16 * sf

    // Counts the vessel settings' changes, so that the drawings follow them.
    property int revision: 0
    Connections {
        target: root.vessel
        ignoreUnknownSignals: true
        function onSettingChanged() { ++root.revision }
    }
    Connections {
        target: root.points !== root.vessel ? root.points : null
        ignoreUnknownSignals: true
        function onSettingChanged() { ++root.revision }
    }

    function number(store, key) {
        root.revision
        var number = store ? Number(store.getSetting(key)) : 0
        return isNaN(number) ? 0 : number
    }
    function value(key) { return number(vessel, key) }

    Column {
        spacing: 6 * sf
        LabelSelka { text: root.pointName; font.bold: true }
        VesselSettingField {
            objectName: "pointX"
            vessel: root.points
            setting: root.xKey
            caption: "X"
            captionWidth: 30 * sf
            unit: qsTr("m")
            from: -root.value(VesselSettings.VESSEL_CCRP_B)
            to: root.value(VesselSettings.VESSEL_CCRP_A)
        }
        VesselSettingField {
            objectName: "pointY"
            vessel: root.points
            setting: root.yKey
            caption: "Y"
            captionWidth: 30 * sf
            unit: qsTr("m")
            from: -root.value(VesselSettings.VESSEL_CCRP_C)
            to: root.value(VesselSettings.VESSEL_CCRP_D)
        }
    }
    VesselPlan {
        toBow: root.value(VesselSettings.VESSEL_CCRP_A)
        toStern: root.value(VesselSettings.VESSEL_CCRP_B)
        toPort: root.value(VesselSettings.VESSEL_CCRP_C)
        toStarboard: root.value(VesselSettings.VESSEL_CCRP_D)
        showPoint: true
        pointForward: root.number(root.points, root.xKey)
        pointStarboard: root.number(root.points, root.yKey)
    }
}
