import QtQuick 2.15
import vlm.settings 1.3

// The barge's clearance diagram: its current draught and under-keel allowance.
OrvaneVesselDimensions {
    title: qsTr("Barge clearance")
    draughtKey: VesselSettings.BARGE_DRAUGHT_CURRENT
    clearanceKey: VesselSettings.BARGE_CLEARENCE
    namePrefix: "barge"
}
