// The route check against the chart: the chart engine looks for hazards along the legs, and the
// grades per waypoint and for the route are given here; also the planning manoeuvre zone width
// and the texts of the hazard kinds.

#include "Routes.h"

#include "core/App.h"
#include "core/Log.h"
#include "core/GuiShell.h"
#include "settings/Settings.h"
#include "settings/VesselSettings.h"
#include "vessel/OwnShip.h"
#include "voyage/UKCManager.h"

#include <velmora/routes/IRoutes.h>
#include <velmora/sdk/ISdk.h>

#include <QMetaObject>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmora::ecs {

namespace {

// Meters per nautical mile; the minimum distance from the route's check settings is divided by
// this before it reaches the engine and before it is compared with a waypoint's cross-track
// limits.
constexpr double kMetresPerNm = 1852.0;
// The chart attribute that hazardPriority reads for an object's alert priority.
constexpr int kAttributePriority = 56004;
// Priorities 1 and 4 grade a waypoint as an alarm and 2 as a warning; any other number, such as 3,
// leaves the grade as it is.
constexpr int kPriorityAlarm = 1;
constexpr int kPriorityWarning = 2;
constexpr int kPriorityEmergencyAlarm = 4;
// The object class that is passed to the engine as excluded when the route's settings do not ask
// for a buoy check.
constexpr int kClassSafeWaterBuoy = 18;
constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kKnotsToMetresPerSecond = 0.514444;
// Seconds of run at the planned speed that are counted into the manoeuvre zone width.
constexpr double kZoneSeconds = 3.0;

// One entry of kHazardTexts: a ground check filter code and its untranslated text.
struct HazardText {
    GroundCheckFilters code;
    char const* text;
};
// QT_TRANSLATE_NOOP only marks each text for extraction under the Routes context, so the tr() call
// in getTrStringFromHazard can find the translation at run time; lookup is linear and a code not
// listed here yields "N/D".
constexpr HazardText kHazardTexts[] = {
    {GcNavigationalHazards, QT_TRANSLATE_NOOP("velmora::ecs::Routes", "Navigational hazards")},
    {GcAreasWithSpecialConditions, QT_TRANSLATE_NOOP("velmora::ecs::Routes", "Areas for which special conditions exist")},
    {GcAnchorageArea, QT_TRANSLATE_NOOP("velmora::ecs::Routes", "Anchorage area")},
    {GcCautionArea, QT_TRANSLATE_NOOP("velmora::ecs::Routes", "Caution area")},
    {GcMilitaryPracticeArea, QT_TRANSLATE_NOOP("velmora::ecs::Routes", "Military practice area")},
    {GcMarineFarmCulture, QT_TRANSLATE_NOOP("velmora::ecs::Routes", "Marine farm/aquaculture")},
    {GcSeaPlaneLandingArea, QT_TRANSLATE_NOOP("velmora::ecs::Routes", "Seaplane landing area")},
    {GcInshoreTrafficZone, QT_TRANSLATE_NOOP("velmora::ecs::Routes", "Inshore traffic zone")},
    {GcOffshoreProductionArea, QT_TRANSLATE_NOOP("velmora::ecs::Routes", "Offshore production area")},
    {GcRestrictedArea, QT_TRANSLATE_NOOP("velmora::ecs::Routes", "Restricted area")},
    {GcAreasToBeAvoided, QT_TRANSLATE_NOOP("velmora::ecs::Routes", "Areas to be avoided")},
    {GcParticularlySensitiveSeaArea,
     QT_TRANSLATE_NOOP("velmora::ecs::Routes", "PSSA (Particularly Sensitive Sea Area)")},
    {GcSubmarineTransitLane, QT_TRANSLATE_NOOP("velmora::ecs::Routes", "Submarine transit lane")},
    {GcTrafficSeparationZone, QT_TRANSLATE_NOOP("velmora::ecs::Routes", "Traffic separation zone")},
    {GcSafetyContour, QT_TRANSLATE_NOOP("velmora::ecs::Routes", "Safety contour")},
    {GcUserDefinedAreas, QT_TRANSLATE_NOOP("velmora::ecs::Routes", "User defined areas to be avoided")},
    {GcInformationAreas,
     QT_TRANSLATE_NOOP("velmora::ecs::Routes", "Anchorage area, cargo transhipment area, fishery zone")},
    {GcProtectedAreas,
     QT_TRANSLATE_NOOP("velmora::ecs::Routes", "Dumping ground, pipeline area, cable area, restricted area")},
    {GcShipRoutingSystemsAndFerryRoutes,
     QT_TRANSLATE_NOOP("velmora::ecs::Routes", "Ferry route, Deep water route centerline")},
    {GcMiscellaneous,
     QT_TRANSLATE_NOOP("velmora::ecs::Routes", "Deep contour, continental shelf, exclusive economic zone")},
};

// The alert priority of a hazard object; none when the object lacks it or it is no number.
bool hazardPriority(IChartObject const& object, int& priority)
{
    // Two cases give no priority: the object has no such attribute, or the attribute does not
    // convert to an int.
    QVariant value;
    if (!object.getAttributeValue(kAttributePriority, value))
        return false;
    bool converted = false;
    // On a failed conversion toInt stores 0 in priority, but the caller skips the object because
    // converted is false.
    priority = value.toInt(&converted);
    return converted;
}

// Calls an accessor when one is set; an empty std::function gives null instead of throwing
// bad_function_call.
template <typename T>
T* fetch(std::function<T*()> const& access)
{
    return access ? access() : nullptr;
}

} // namespace

// Each accessor asks App again every time it is called, so a check sees the collaborators in place
// at that moment and never ones cached earlier.
Routes::CheckServices Routes::CheckServices::fromApp()
{
    CheckServices services;
    services.ukcManager = [] { return App::GetInstance()->ukcManager(); };
    services.routes = [] { return App::GetInstance()->GetRoutes(); };
    // The chain runs from the GUI shell to its page named "main", to the IScene interface, to the
    // engine scene; a null at any step gives null.
    services.mainScene = []() -> ISDKScene* {
        gui::GuiShell* const gui = App::GetInstance()->GetGui();
        auto* const item = gui ? qobject_cast<IScene*>(gui->getScene(QStringLiteral("main"), 0)) : nullptr;
        return item ? item->sdkScene() : nullptr;
    };
    services.sdkManager = [] { return App::GetInstance()->getSDKManager(); };
    services.ownShip = [] { return App::GetInstance()->GetOwnShip(); };
    services.settings = [] { return App::GetInstance()->GetSettings(); };
    return services;
}

// The collaborators are checked in a fixed order, and the first one missing ends the call with a
// log line and no input.
std::optional<Routes::CheckInput> Routes::takeCheckInput(CheckServices const& services)
{
    // The UKC manager is needed only for the three safety values read at the end; it is not kept
    // in the input.
    UKCManager* const ukc = fetch(services.ukcManager);
    if (!ukc) {
        ECS_LOG_ERROR(logger::ERROR) << "ukc manager is nullptr";
        return std::nullopt;
    }
    CheckInput input;
    input.routes = fetch(services.routes);
    if (!input.routes) {
        ECS_LOG_ERROR(logger::ERROR) << "routes is nullptr";
        return std::nullopt;
    }
    input.scene = fetch(services.mainScene);
    if (!input.scene) {
        ECS_LOG_ERROR(logger::ERROR) << "main scene is nullptr";
        return std::nullopt;
    }
    // sdkManager returns a shared pointer, not a raw one, so it is called directly here rather
    // than through fetch.
    input.sdk = services.sdkManager ? services.sdkManager() : nullptr;
    if (!input.sdk) {
        ECS_LOG_ERROR(logger::ERROR) << "sdk manager is nullptr";
        return std::nullopt;
    }
    input.routesManager = input.sdk->routesManager();
    if (!input.routesManager) {
        ECS_LOG_ERROR(logger::ERROR) << "routes manager is nullptr";
        return std::nullopt;
    }
    input.safetyDepth = ukc->safetyDepth();
    input.safetyContour = ukc->safetyContour();
    input.safetyHeight = ukc->safetyHeight();
    return input;
}

// The input is taken once, at preparation, and captured by value as an optional; a task built
// without input returns false and leaves results untouched.
Routes::CheckTask Routes::prepareCheck(bool fromEditor, CheckServices const& services)
{
    std::optional<CheckInput> const input = takeCheckInput(services);
    return [input, fromEditor](std::shared_ptr<Route> route, std::vector<std::shared_ptr<WaypointCheckResult>>& results) {
        return input && checkRoute(*input, std::move(route), fromEditor, results);
    };
}

bool Routes::checkRoute(CheckServices const& services, std::shared_ptr<Route> route, bool fromEditor,
                        std::vector<std::shared_ptr<WaypointCheckResult>>& results)
{
    std::optional<CheckInput> const input = takeCheckInput(services);
    return input && checkRoute(*input, std::move(route), fromEditor, results);
}

// Needs a route, a scene, a routes manager and a store; if any is missing it returns false before
// the engine is asked.
bool Routes::checkRoute(CheckInput const& input, std::shared_ptr<Route> route, bool fromEditor,
                        std::vector<std::shared_ptr<WaypointCheckResult>>& results)
{
    if (!route || !input.scene || !input.routesManager || !input.routes)
        return false;
    Routes* const routes = input.routes;

    RouteCheckSettingsParams const& settings = route->checkSettings;
    // The setting is in meters and the engine takes nautical miles: 926 m becomes 0.5 NM.
    double const minDistanceMetres = settings.minDistance;
    std::vector<int> excluded;
    if (!settings.isNeedBouyCheck)
        excluded.push_back(kClassSafeWaterBuoy);
    // A false from the engine ends the check: no waypoint is graded and no status is queued.
    if (!input.routesManager->checkRoute(input.scene, route, settings.filters, excluded, fromEditor,
                                         input.safetyDepth, input.safetyContour, input.safetyHeight,
                                         minDistanceMetres / kMetresPerNm, results))
        return false;

    // Only pairs that have both a waypoint and a result are graded. If the engine returns fewer
    // results than there are waypoints, the later waypoints stay ungraded; any extra results go on
    // to setRouteStatus as the engine left them.
    std::size_t const graded = std::min(results.size(), route->waypoints.size());
    for (std::size_t i = 0; i < graded; ++i)
        processWaypointCheck(route->waypoints[i], minDistanceMetres, results[i]);

    // The grade of a listed route belongs to the GUI thread.
    QMetaObject::invokeMethod(
        routes, [routes, uid = QString::fromStdWString(route->uid), graded = results] {
            routes->setRouteStatus(uid, graded);
        },
        Qt::QueuedConnection);
    return true;
}

// The later steps override the earlier ones: the grade is the highest that applies.
bool Routes::processWaypointCheck(Waypoint const& waypoint, double minDistanceMetres,
                                  std::shared_ptr<WaypointCheckResult>& result)
{
    // A null result is not graded and the call returns false.
    if (!result)
        return false;
    // Each grade is worked out again from the start, so a status left from an earlier check never
    // carries over.
    result->status = RouteClear;
    bool warning = false;
    bool alarm = false;
    for (std::shared_ptr<IChartObject> const& hazard : result->hazards) {
        int priority = 0;
        // A null hazard, or one without a numeric priority, does not count toward warning or
        // alarm.
        if (!hazard || !hazardPriority(*hazard, priority))
            continue;
        warning = warning || priority == kPriorityWarning;
        alarm = alarm || priority == kPriorityAlarm || priority == kPriorityEmergencyAlarm;
    }
    // Example: with a minimum distance of 926 m (0.5 NM), xtdPort 0.6 NM and one priority-2
    // hazard, the waypoint ends as RouteWarning and xtdOverMinDistance is true.
    double const minDistanceNm = minDistanceMetres / kMetresPerNm;
    if (waypoint.xtdStarboard > minDistanceNm || waypoint.xtdPort > minDistanceNm) {
        result->status = RouteXtdOrGeometry;
        result->xtdOverMinDistance = true;
    }
    if (result->incorrectGeometry)
        result->status = RouteXtdOrGeometry;
    if (warning || result->beyond85Latitude)
        result->status = RouteWarning;
    if (alarm)
        result->status = RouteAlarm;
    return true;
}

// The grade is the largest status number among all results except the last. Zero or one result
// gives RouteClear. Example: statuses Clear, Alarm, Warning give Alarm, because the final Warning
// is ignored.
bool Routes::setRouteStatus(QString const& uid, std::vector<std::shared_ptr<WaypointCheckResult>> const& results)
{
    std::shared_ptr<Route> route;
    if (!getRoute(uid, route))
        return false;
    // The last result belongs to the last waypoint, where no leg starts.
    std::int32_t grade = RouteClear;
    for (std::size_t i = 0; i + 1 < results.size(); ++i) {
        // Null results are skipped.
        if (results[i])
            grade = std::max(grade, results[i]->status);
    }
    // The listed route takes the grade before the database is reached, so a failed write below
    // still leaves the grade in memory.
    route->checkStatus = grade;

    std::shared_ptr<IRoutesDatabaseManager> const manager = m_access.databaseManager ? m_access.databaseManager() : nullptr;
    if (!manager) {
        ECS_LOG_ERROR(logger::ERROR) << "routesDbManager is nullptr";
        return false;
    }
    std::shared_ptr<IRoutesDatabase> const database = manager->database().lock();
    if (!database) {
        ECS_LOG_ERROR(logger::ERROR) << "Failed to get routes database";
        return false;
    }
    if (!database->writeCheckStatus(route->uid, grade)) {
        ECS_LOG_ERROR(logger::ERROR) << "Failed write status to database";
        return false;
    }
    return true;
}

// Takes the ship data from the services, then computes the width with the overload below.
bool Routes::getManeurZoneWidth(CheckServices const& services, double skp, int accuracy, double speed,
                                double& width)
{
    std::optional<ZoneInput> const input = takeZoneInput(services);
    return input && getManeurZoneWidth(*input, skp, accuracy, speed, width);
}

std::optional<Routes::ZoneInput> Routes::takeZoneInput(CheckServices const& services)
{
    // The engine is called only to check that it is there; nothing from it enters the zone input.
    if (!services.sdkManager || !services.sdkManager()) {
        ECS_LOG_ERROR(logger::ERROR) << "sdk is nullptr";
        return std::nullopt;
    }
    vessel::OwnShip* const ownShip = fetch(services.ownShip);
    if (!ownShip) {
        ECS_LOG_ERROR(logger::ERROR) << "ownshhip is nullptr";
        return std::nullopt;
    }
    settings::Settings* const settings = fetch(services.settings);
    settings::VesselSettings* const vessel = settings ? settings->vesselSettings() : nullptr;
    if (!vessel) {
        ECS_LOG_ERROR(logger::ERROR) << "settings is nullptr";
        return std::nullopt;
    }
    ZoneInput input;
    // Length is the sum of the A and B offsets and beam the sum of the C and D offsets; NaN or
    // infinite offsets make the width non-finite below.
    input.length = ownShip->ccrpA() + ownShip->ccrpB();
    input.beam = ownShip->ccrpC() + ownShip->ccrpD();
    // The sign of the maximum drift angle is dropped and the angle is turned into radians, so a
    // drift set as −5° counts the same as 5°.
    input.driftRadians =
        std::fabs(vessel->getSetting(settings::VesselSettings::MAX_DRIFT_ANGLE).toDouble()) * kDegreesToRadians;
    return input;
}

bool Routes::getManeurZoneWidth(ZoneInput const& input, double skp, int accuracy, double speed, double& width)
{
    // Squared in 64 bits so a large accuracy cannot overflow int.
    std::int64_t const accuracySquared = std::int64_t(accuracy) * accuracy;
    // Example: speed 10 kn, length 100 m, beam 20 m, drift 0, accuracy 30 and skp 40 give 15.43 +
    // 0 + 20 + 50 = 85.43 m.
    double const zone = speed * kZoneSeconds * kKnotsToMetresPerSecond + input.length * std::sin(input.driftRadians)
                        + std::fabs(input.beam * std::cos(input.driftRadians))
                        + std::sqrt(double(accuracySquared) + skp * skp);
    // Without the ship's dimensions the width is no number, and limits derived from it would be.
    if (!std::isfinite(zone)) {
        // On this path width keeps the value it had before the call.
        ECS_LOG_ERROR(logger::ERROR) << "maneuvering zone width is not finite";
        return false;
    }
    width = zone;
    return true;
}

QString Routes::getTrStringFromHazard(GroundCheckFilters code)
{
    for (HazardText const& entry : kHazardTexts) {
        if (entry.code == code)
            return tr(entry.text);
    }
    // A code missing from kHazardTexts is logged with its number and shown as the translated
    // "N/D".
    ECS_LOG_ERROR(logger::ERROR) << "bad filter name: " << static_cast<int>(code);
    return tr("N/D");
}

} // namespace velmora::ecs
