import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/qml/Components"

// "Dimensions, CCRP position": the distances from the CCRP to bow (A), stern (B), port (C) and
// starboard (D) around a plan of the hull; A + B and C + D stay within 999 m.
Row {
    id: root
    property var vessel: null

    spacing: 16 * sf

    // Counts the vessel settings' changes, so that the drawings follow them.
    property int revision: 0
    Connections {
        target: root.vessel
        ignoreUnknownSignals: true
        function onSettingChanged() { ++root.revision }
    }

    function value(key) {
        root.revision
        var number = vessel ? Number(vessel.getSetting(key)) : 0
        return isNaN(number) ? 0 : number
    }

    Column {
        spacing: 6 * sf
        LabelSelka { text: qsTr("Dimensions, CCRP position"); font.bold: true }
        Repeater {
            model: [
                { caption: "A:", key: VesselSettings.VESSEL_CCRP_A, pair: VesselSettings.VESSEL_CCRP_B, name: "ccrpA" },
                { caption: "B:", key: VesselSettings.VESSEL_CCRP_B, pair: VesselSettings.VESSEL_CCRP_A, name: "ccrpB" },
                { caption: "C:", key: VesselSettings.VESSEL_CCRP_C, pair: VesselSettings.VESSEL_CCRP_D, name: "ccrpC" },
                { caption: "D:", key: VesselSettings.VESSEL_CCRP_D, pair: VesselSettings.VESSEL_CCRP_C, name: "ccrpD" }
            ]
            delegate: VesselSettingField {
                objectName: modelData.name
                vessel: root.vessel
                setting: modelData.key
                caption: modelData.caption
                captionWidth: 30 * sf
                unit: qsTr("m")
                to: Math.max(0, 999 - root.value(modelData.pair))
            }
        }
    }
    VesselPlan {
        toBow: root.value(VesselSettings.VESSEL_CCRP_A)
        toStern: root.value(VesselSettings.VESSEL_CCRP_B)
        toPort: root.value(VesselSettings.VESSEL_CCRP_C)
        toStarboard: root.value(VesselSettings.VESSEL_CCRP_D)
    }
}
