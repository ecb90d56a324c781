#pragma once
// The route records shared with the routes database module and the chart engine's route manager.
// Plain value types: copying a route copies its waypoints, copying a waypoint its event marks.
//
// Units: texts are wide strings (one code point per character); times are seconds since the epoch
// (UTC), 0 meaning "not set"; cross-track limits, turn radii and event-mark distances are nautical
// miles; the check settings' distances are metres; speeds are knots.

#include <QGeoCoordinate>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class IChartObject;

// The hazard kinds of the route check and of the grounding check, as plain integer codes.
// 200 and 201 to 212 form a group, as do 400 and 401 to 404. Map keys hash through std::hash of
// the enumeration's integer value.
enum GroundCheckFilters : int {
    GcNavigationalHazards = 100,
    GcAreasWithSpecialConditions = 200,
    GcAnchorageArea = 201,
    GcCautionArea = 202,
    GcMilitaryPracticeArea = 203,
    GcMarineFarmCulture = 204,
    GcSeaPlaneLandingArea = 205,
    GcInshoreTrafficZone = 206,
    GcOffshoreProductionArea = 207,
    GcRestrictedArea = 208,
    GcAreasToBeAvoided = 209,
    GcParticularlySensitiveSeaArea = 210,
    GcSubmarineTransitLane = 211,
    GcTrafficSeparationZone = 212,
    GcSafetyContour = 300,
    GcUserDefinedAreas = 400,
    GcInformationAreas = 401,
    GcProtectedAreas = 402,
    GcShipRoutingSystemsAndFerryRoutes = 403,
    GcMiscellaneous = 404,
};

// Every filter code, in code order.
inline constexpr std::array<GroundCheckFilters, 20> kGroundCheckFilterCodes = {
    GcNavigationalHazards,        GcAreasWithSpecialConditions,
    GcAnchorageArea,              GcCautionArea,
    GcMilitaryPracticeArea,       GcMarineFarmCulture,
    GcSeaPlaneLandingArea,        GcInshoreTrafficZone,
    GcOffshoreProductionArea,     GcRestrictedArea,
    GcAreasToBeAvoided,           GcParticularlySensitiveSeaArea,
    GcSubmarineTransitLane,       GcTrafficSeparationZone,
    GcSafetyContour,              GcUserDefinedAreas,
    GcInformationAreas,           GcProtectedAreas,
    GcShipRoutingSystemsAndFerryRoutes, GcMiscellaneous,
};

// The name the routes component gives a filter code; nullptr for a value that is no filter code.
inline char const* groundCheckFilterName(GroundCheckFilters code)
{
    switch (code) {
    case GcNavigationalHazards: return "NAVIGATIONAL_HAZARDS";
    case GcAreasWithSpecialConditions: return "AREAS_SPECIAL_CONDITIONS";
    case GcAnchorageArea: return "ANCORAGE_AREA";
    case GcCautionArea: return "CAUTION_AREA";
    case GcMilitaryPracticeArea: return "MILITARY_PRACTICE_AREA";
    case GcMarineFarmCulture: return "MARINE_FARM_CULTURE";
    case GcSeaPlaneLandingArea: return "SEA_PLANE_LANDING_AREA";
    case GcInshoreTrafficZone: return "INSHORE_TRAFFIC_ZONE";
    case GcOffshoreProductionArea: return "OFFSHORE_PODUCTION_AREA";
    case GcRestrictedArea: return "RESTRICTED_AREA";
    case GcAreasToBeAvoided: return "AREA_STOBEAVIODED";
    case GcParticularlySensitiveSeaArea: return "PARTICULARY_SENSITIVE_SEA_AREA";
    case GcSubmarineTransitLane: return "SUBMARINE_TRANSIT_LINE";
    case GcTrafficSeparationZone: return "TRAFFIC_SEPARATION_ZONE";
    case GcSafetyContour: return "SAFETY_CONTOUR";
    case GcUserDefinedAreas: return "USER_DEFINED_AREAS_FOR_WHICH_SPECIAL_CONDITION_EXIST";
    case GcInformationAreas: return "INFORMATION_AREAS";
    case GcProtectedAreas: return "PROTECTED_AREAS";
    case GcShipRoutingSystemsAndFerryRoutes: return "SHIP_ROUTING_SYSTEMS_AND_FERRY_ROUTES";
    case GcMiscellaneous: return "MISCELLANEOUS";
    }
    return nullptr;
}

// The settings of the route check against the chart.
struct RouteCheckSettingsParams {
    std::int32_t catzoc = 0;      // accuracy of the charted relief, metres (0 to 999)
    std::int32_t minDistance = 0; // minimum distance to hazards, metres (0 to 9260)
    double skp = 0.0;             // expected positioning error (RMS), metres (0 to 99.9)
    bool isNeedBouyCheck = true;  // safe-water buoys count as hazards
    std::unordered_map<GroundCheckFilters, bool> filters; // true: the check looks for that kind

    RouteCheckSettingsParams()
    {
        for (GroundCheckFilters const code : kGroundCheckFilterCodes)
            filters.emplace(code, true);
    }
};

// A point near the route at which the voyage monitoring warns the operator.
struct RouteEventMark {
    QGeoCoordinate position;
    std::wstring description;
    double warningDistance = 0.0; // NM before the mark
    std::int32_t warningTime = 0; // minutes before the mark
    std::uint64_t id = 0;         // given by the chart engine's route builder

    RouteEventMark() = default;
    explicit RouteEventMark(QGeoCoordinate const& markPosition) : position(markPosition) {}
};

// One waypoint; the leg group (turnRadius to legGeometry) describes the leg that starts here, so
// the last waypoint's leg group describes no leg.
struct Waypoint {
    QGeoCoordinate position; // invalid until set
    std::int32_t id = 0;     // in a route under edit, the waypoint's index
    std::wstring name;
    double turnRadius = 0.0;   // NM
    double plannedSpeed = 0.0; // knots
    double legValue1 = 5.0;    // kept for the routes module and the chart engine
    double legValue2 = 2.0;    // kept for the routes module and the chart engine
    double xtdPort = 0.0;      // NM
    double xtdStarboard = 0.0; // NM
    double legValue3 = 0.0;    // kept for the routes module and the chart engine
    bool isStreamUp = false;
    std::int32_t legGeometry = 1; // 0 rhumb line, 1 great circle
    std::int32_t stayTime = 0;    // seconds at the waypoint before departing
    std::vector<RouteEventMark> eventMarks;
};

// Route check status: 0 not checked or reset, 1 clear, 2 a cross-track limit over the minimum
// distance or incorrect geometry, 3 a warning-priority hazard or beyond 85° latitude, 4 an alarm
// or emergency-alarm hazard.
enum RouteCheckStatus : std::int32_t {
    RouteNotChecked = 0,
    RouteClear = 1,
    RouteXtdOrGeometry = 2,
    RouteWarning = 3,
    RouteAlarm = 4,
};

// One route.
struct Route {
    std::wstring uid; // key in the routes database and the route list
    std::wstring name;
    std::wstring author;
    std::int64_t createdTime = 0;
    std::int64_t changedTime = 0; // last save from the route editor
    std::int64_t etd = 0;         // planned departure from the first waypoint
    std::int32_t version = 0;     // raised by one on every save from the route editor
    std::vector<Waypoint> waypoints;
    std::int32_t checkStatus = RouteNotChecked;
    RouteCheckSettingsParams checkSettings;
};

using RouteSP = std::shared_ptr<Route>;

// The schedule of one waypoint: arrival (0 for the first) and departure (arrival plus stay time,
// the route's ETD for the first).
struct WaypointSchedule {
    std::int64_t eta = 0;
    std::int64_t etd = 0;
};

// The chart engine's check of one waypoint of a route, as far as this module reads and writes it.
struct WaypointCheckResult {
    bool incorrectGeometry = false;
    bool beyond85Latitude = false;
    bool xtdOverMinDistance = false; // set by the route check's grading
    std::vector<std::shared_ptr<IChartObject>> hazards;
    std::int32_t status = 0; // grade 1 to 4, as RouteCheckStatus; set by the route check's grading
};
