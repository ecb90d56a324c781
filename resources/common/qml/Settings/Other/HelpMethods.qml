import QtQuick 2.15
import vlm.settings 1.3
import "qrc:/common/js/Methods.js" as Methods

// Display units: converts stored values (nautical miles, metres, knots, degrees) into the units the
// operator chose and back, gives the unit labels and formats courses and coordinates. Follows the
// unit settings at once.
QtObject {
    id: help

    property bool unitDistance: true
    property bool unitVerticalMeasure: true
    property bool unitDepth: true
    property bool unitSmallDistance: true
    property bool unitSpeedVessel: true
    property int unitWindSpeed: 0

    Component.onCompleted: {
        var ecs = Settings.ECS
        unitDistance = ecs.getSetting(EcsSettings.UNITS_DISTANCE) == 0
        unitVerticalMeasure = ecs.getSetting(EcsSettings.UNITS_VERTICAL_MEASUREMENTS) == 0
        unitDepth = ecs.getSetting(EcsSettings.UNITS_DEPTH) == 0
        unitSmallDistance = ecs.getSetting(EcsSettings.UNITS_SMALL_DISTANCE) == 0
        unitSpeedVessel = ecs.getSetting(EcsSettings.UNITS_VESSEL_SPEED) == 0
        unitWindSpeed = ecs.getSetting(EcsSettings.UNITS_WIND_SPEED)
    }

    property Connections settingsConnection: Connections {
        target: Settings.ECS
        function onSettingChanged(setting, value) {
            switch (setting) {
            case EcsSettings.UNITS_DISTANCE: help.unitDistance = value == 0; break
            case EcsSettings.UNITS_VERTICAL_MEASUREMENTS: help.unitVerticalMeasure = value == 0; break
            case EcsSettings.UNITS_DEPTH: help.unitDepth = value == 0; break
            case EcsSettings.UNITS_SMALL_DISTANCE: help.unitSmallDistance = value == 0; break
            case EcsSettings.UNITS_VESSEL_SPEED: help.unitSpeedVessel = value == 0; break
            case EcsSettings.UNITS_WIND_SPEED: help.unitWindSpeed = value; break
            }
        }
    }

    function checkDistanceRead(dist) { return unitDistance ? dist : Methods.convertNMToKm(dist) }
    function checkDistanceWrite(dist) { return unitDistance ? dist : Methods.convertKmToNM(dist) }
    function checkSmallDistanceRead(dist) { return unitSmallDistance ? dist * 10 : dist * 1852 }
    function checkSmallDistanceWrite(dist) { return unitSmallDistance ? dist / 10 : dist / 1852 }
    function checkMetersDistanceRead(dist) { return unitSmallDistance ? dist / 185.2 : dist }
    function checkDepthRead(depth) { return unitDepth ? depth : Methods.convertMeterToFoot(depth) }
    function checkDepthWrite(depth) { return unitDepth ? depth : Methods.convertFootToMeter(depth) }
    function checkVerticalMeasureRead(vert) { return unitVerticalMeasure ? vert : Methods.convertMeterToFoot(vert) }
    function checkVerticalMeasureWrite(vert) { return unitVerticalMeasure ? vert : Methods.convertFootToMeter(vert) }
    function checkVesselSpeedRead(speed) { return unitSpeedVessel ? Methods.convertKnToKmH(speed) : speed }
    function checkVesselSpeedWrite(speed) { return unitSpeedVessel ? Methods.convertKmHToKn(speed) : speed }
    function checkWindSpeedRead(speed) {
        switch (unitWindSpeed) {
        case 1: return Methods.convertKnToMetersSec(speed)
        case 2: return Methods.convertKnToKmH(speed)
        default: return speed
        }
    }
    function checkWindSpeedWrite(speed) {
        switch (unitWindSpeed) {
        case 1: return Methods.convertMetersSecToKn(speed)
        case 2: return Methods.convertKmHToKn(speed)
        default: return speed
        }
    }
    function isCourseValid(course) { return course >= 0 && course <= 360 }

    function unitDistanceLabel() { return unitDistance ? qsTr("NM") : qsTr("km") }
    function unitSmallDistanceLabel() { return unitSmallDistance ? qsTr("cbl") : qsTr("m") }
    function unitDepthLabel() { return unitDepth ? qsTr("m") : qsTr("ft") }
    function unitVerticalMeasureLabel() { return unitVerticalMeasure ? qsTr("m") : qsTr("ft") }
    function unitVesselSpeedLabel() { return unitSpeedVessel ? qsTr("km/h") : qsTr("kn") }
    function unitWindSpeedLabel() {
        switch (unitWindSpeed) {
        case 1: return qsTr("m/sec")
        case 2: return qsTr("km/h")
        default: return qsTr("kn")
        }
    }
    function unitVesselCourse() { return "°" }
    function unitVesselRotation() { return qsTr("°/min") }

    // A distance kept in nautical miles, in the operator's unit: the number with `decimals`
    // decimals, a blank and the unit ("8.0 NM"); "N/D" for no number.
    function distanceText(miles, decimals) {
        if (typeof miles !== "number" || !isFinite(miles))
            return qsTr("N/D")
        return Number(checkDistanceRead(miles)).toFixed(decimals) + " " + unitDistanceLabel()
    }

    function toCourseFormat(data) {
        if (typeof data !== "number" || isNaN(data))
            return qsTr("N/D")
        return Methods.toCourseFormat(data)
    }
    function latToString(lat) { return Methods.latString(lat) }
    function lonToString(lon) { return Methods.lonString(lon) }
}
