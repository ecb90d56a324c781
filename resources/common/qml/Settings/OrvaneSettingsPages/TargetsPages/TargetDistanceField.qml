import QtQuick 2.15
import "../../OrvaneSettingsControls"

// A distance of the target settings: stored in nautical miles, shown and entered in the
// operator's distance unit (0 to 100 NM, that is 0 to 185.2 km).
VesselSettingField {
    readonly property bool nauticalMiles: typeof helpMethods === "undefined" || helpMethods.unitDistance
    to: nauticalMiles ? 100 : 185.2
    step: 0.1
    decimals: 1
    captionWidth: 260 * sf
    unit: typeof helpMethods !== "undefined" ? helpMethods.unitDistanceLabel() : qsTr("NM")
    read: function(value) { return typeof helpMethods !== "undefined" ? helpMethods.checkDistanceRead(value) : value }
    write: function(value) { return typeof helpMethods !== "undefined" ? helpMethods.checkDistanceWrite(value) : value }
}
