/*
 * Runs the grounding check off the GUI thread and applies its result there. Each own-ship position
 * fix takes a snapshot of the cached settings, own-ship data, safety values and manoeuvre-zone
 * widths; start hands it to a QtConcurrent task, and finish receives the outcome through a queued
 * call. While a task runs, later fixes overwrite a single waiting snapshot, and generation numbers
 * let finish drop outcomes no newer than the last one applied. The task builds the check area,
 * asks the check manager for objects, keeps those inside the manoeuvre zone, and sorts them into
 * safety-contour, special-area and navigational-hazard alerts.
 */
#include "GroundingCheck.h"

#include "GeoClipping.h"
#include "UKCManager.h"
#include "core/App.h"
#include "core/Log.h"
#include "core/ecsUtils.h"
#include "core/GuiShell.h"
#include "settings/ChartSettings.h"
#include "settings/Settings.h"
#include "vessel/OwnShip.h"

#include <QtConcurrent>

#include <algorithm>
#include <cmath>
#include <set>

namespace velmora::ecs {

namespace {

using logger::ERROR;
using GS = settings::GroundingCheckSettings;

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
// Index of the scene layer that draw casts to the grounding-check geometry layer.
constexpr int kGeometryLayer = 17;
constexpr int kDepthAreaClass = 42;

double norm(double angle) { return ecsUtils::normalizeAngle(angle); }

// Class code to the attribute conditions under which an object of it is a hazard (none: always).
std::map<int, std::map<int, std::set<unsigned>>> const& hazardClasses()
{
    // Built once on first use; a function-local static is initialised only once, even when
    // filterAlertObject first runs on a worker thread.
    static std::map<int, std::map<int, std::set<unsigned>>> const table = [] {
        std::map<int, std::map<int, std::set<unsigned>>> classes;
        // Classes listed here get an empty condition map, which filterAlertObject treats as a
        // hazard whatever their attributes.
        for (int code : {4, 5, 6, 7, 8, 9, 11, 14, 15, 16, 17, 18, 19, 21, 23, 27, 30, 34, 42, 43, 45, 46, 57, 61,
                         67, 68, 71, 76, 79, 82, 83, 87, 93, 98, 112, 120, 133, 150, 153, 159, 8195, 21384, 21385,
                         21386, 56000})
            classes[code] = {};
        // Conditioned classes map one attribute code to its accepted values: an object of class 38
        // counts only when attribute 20 reads 3.
        classes[38] = {{20, {3}}};
        classes[66] = {{32, {5}}};
        classes[84] = {{40, {6, 7}}};
        classes[86] = {{42, {4}}};
        classes[89] = {{44, {2}}};
        classes[8200] = {{8196, {2}}};
        return classes;
    }();
    return table;
}

// Any object of these classes left in the alert list sets the special-area alert in
// processSpecialConditionArea.
std::set<int> const kSpecialConditionClasses = {4, 27, 83, 82, 120, 68, 87, 133, 150, 112, 67};

std::optional<int> classOf(IChartObject const& object)
{
    int code = 0;
    if (!object.getClassCode(code))
        return std::nullopt;
    return code;
}

// A missing attribute gives nullopt; a present one that is not numeric becomes 0 through
// QVariant::toInt.
std::optional<int> intAttribute(IChartObject const& object, int attribute)
{
    QVariant value;
    if (!object.getAttributeValue(attribute, value))
        return std::nullopt;
    return value.toInt();
}

// Whether an object's coordinates meet the zone: a point inside or on its boundary, an area
// overlapping it, a line with any part in it.
bool hitsZone(std::vector<QGeoCoordinate> const& coordinates, ClipperLib::Path const& zone)
{
    // A single coordinate is tested as a point; any longer list goes through intersection, so
    // lines and areas count when any part overlaps.
    if (coordinates.size() == 1)
        return geoclip::inside(coordinates.front(), zone);
    return !geoclip::intersection(coordinates, zone).empty();
}

double speedOf(GroundingCheckSnapshot const& snapshot)
{
    // SOG is preferred; STW stands in when SOG is NaN, and the result is NaN when both are.
    return std::isnan(snapshot.sog) ? snapshot.stw : snapshot.sog;
}

} // namespace

GroundingCheck::GroundingCheck(QObject* parent) : GroundingCheckBase(parent) {}

GroundingCheck::~GroundingCheck()
{
    // The task captures this, so waiting here keeps the object alive until any running check
    // returns.
    m_task.waitForFinished();
}

bool GroundingCheck::initialize()
{
    // Pairs each filter setting with its filter code; m_filterKeys must be filled before the loops
    // below, since cacheSetting's default branch and the at() lookup read it.
    static std::pair<int, GroundCheckFilters> const keys[] = {
        {GS::FILTER_NAVIGATIONAL_HAZARDS, GcNavigationalHazards},
        {GS::FILTER_AREAS_WITH_SPECIAL_CONDITIONS, GcAreasWithSpecialConditions},
        {GS::FILTER_ANCHORAGE_AREA, GcAnchorageArea},
        {GS::FILTER_CAUTION_AREA, GcCautionArea},
        {GS::FILTER_MILLITARY_PRACTICE_AREA, GcMilitaryPracticeArea},
        {GS::FILTER_MARINE_FARM_CULTURE, GcMarineFarmCulture},
        {GS::FILTER_SEA_PLANE_LANDING_AREA, GcSeaPlaneLandingArea},
        {GS::FILTER_INSHORE_TRAFFIC_ZONE, GcInshoreTrafficZone},
        {GS::FILTER_OFFSHORE_PRODUCTION_AREA, GcOffshoreProductionArea},
        {GS::FILTER_RESTRICTED_AREA, GcRestrictedArea},
        {GS::FILTER_AREAS_TO_BE_AVIODED, GcAreasToBeAvoided},
        {GS::FILTER_PARTICULARLY_SENSITIVE_SEA_AREA, GcParticularlySensitiveSeaArea},
        {GS::FILTER_SUBMARINE_TRANSIT_LANE, GcSubmarineTransitLane},
        {GS::FILTER_TRAFFIC_SEPARATION_ZONE, GcTrafficSeparationZone},
        {GS::FILTER_SAFETY_CONTOUR, GcSafetyContour},
        {GS::FILTER_USER_DEFINED_AREAS_FOR_WHICH_SPECIAL_CONDITION_EXIST, GcUserDefinedAreas},
        {GS::FILTER_INFORMATION_AREAS, GcInformationAreas},
        {GS::FILTER_PROTECTED_AREAS, GcProtectedAreas},
        {GS::FILTER_SHIP_ROUTING_SYSTEMS_AND_FERRY_ROUTES, GcShipRoutingSystemsAndFerryRoutes},
        {GS::FILTER_MISCELLANEOUS, GcMiscellaneous},
    };
    for (auto const& [key, code] : keys)
        m_filterKeys[key] = code;
    GroundingCheckBase::initialize();

    settings::Settings* store = settingsStore();
    if (!store) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return false;
    }
    GS* gc = store->groundingCheckSettings();
    if (!gc) {
        ECS_LOG_ERROR(ERROR) << "gcSettings is nullptr";
        return false;
    }
    // Each key is cast to a settings enum value and its current value cached, so the first
    // snapshot carries settings before any change signal arrives.
    for (int key : {4, 5, 7, 6, 2, 3, 8, 9, 10, 0, 1}) {
        auto const setting = static_cast<GS::E_GroundingCheckSettings>(key);
        cacheSetting(setting, gc->getSetting(setting));
    }
    // The loop relies on the filter settings being contiguous from NAVIGATIONAL_HAZARDS to
    // MISCELLANEOUS; at() throws for any key in between missing from the table above.
    for (int key = GS::FILTER_NAVIGATIONAL_HAZARDS; key <= GS::FILTER_MISCELLANEOUS; ++key)
        m_filters[m_filterKeys.at(key)] = gc->getSetting(static_cast<GS::E_GroundingCheckSettings>(key)).toBool();
    connect(gc, &GS::settingChanged, this,
            [this](GS::E_GroundingCheckSettings key, QVariant value) { onGcSettingChanged(key, value); });
    m_alerts = App::GetInstance()->getAlertsManager();
    // Alert keys are made only when an alerts manager exists; otherwise applyAlerts returns early
    // after each check.
    if (!m_alerts.expired())
        createAlertKey();
    // vectorLengthSeconds sets the alert beams' length; without chart settings it keeps its cached
    // default.
    if (settings::ChartSettings* chart = store->chartSettings()) {
        using CS = settings::ChartSettings;
        m_settings.vectorLengthSeconds = chart->getSetting(CS::OWNSHIP_VELOCITY_VECTOR_LENGTH).toInt();
        connect(chart, &CS::settingChanged, this, [this](CS::E_ChartSettings key, QVariant value) {
            if (key == CS::OWNSHIP_VELOCITY_VECTOR_LENGTH)
                m_settings.vectorLengthSeconds = value.toInt();
        });
    }
    return true;
}

void GroundingCheck::onGcSettingChanged(GS::E_GroundingCheckSettings key, QVariant const& value)
{
    cacheSetting(key, value);
    // The hazard key's category is fixed when it is created, so a priority change has to recreate
    // it.
    if (key == GS::ALERT_PRIORITY)
        createAlertKey();
}

void GroundingCheck::cacheSetting(GS::E_GroundingCheckSettings key, QVariant const& value)
{
    switch (key) {
    // A stored 0 means warning priority; any other value turns it off.
    case GS::ALERT_PRIORITY: m_settings.warningPriority = value.toInt() == 0; break;
    case GS::DRAW_SECTOR: m_settings.drawSector = value.toBool(); break;
    case GS::DRAW_CHECK_ZONE: m_drawCheckZone = value.toBool(); break;
    case GS::DRAW_ALERT_BEAMS: m_settings.drawAlertBeams = value.toBool(); break;
    case GS::GUARD_ZONE_ANGLE: m_settings.sectorAngle = value.toDouble(); break;
    case GS::DISTANCE_TYPE: m_settings.fixedDistance = value.toInt() != 0; break;
    case GS::DISTANCE_TIME_VALUE: m_settings.timeMinutes = value.toDouble(); break;
    case GS::DISTANCE_LENGTH_VALUE: m_settings.distanceNm = value.toDouble(); break;
    case GS::ALERT_USE_CATZOC: m_settings.useCatzoc = value.toBool(); break;
    case GS::ALERT_USE_CATZOC_MANUAL_INPUT: m_settings.useCatzocManual = value.toBool(); break;
    case GS::ALERT_CATZOC_MANUAL_INPUT_VALUE: m_settings.catzocManual = value.toDouble(); break;
    default:
        // Keys without a case are looked up as filter settings; keys that are neither are ignored.
        if (auto const found = m_filterKeys.find(key); found != m_filterKeys.end())
            m_filters[found->second] = value.toBool();
        break;
    }
}

void GroundingCheck::createAlertKey()
{
    std::shared_ptr<bam::IAlertsManager> alerts = m_alerts.lock();
    if (!alerts) {
        ECS_LOG_ERROR(ERROR) << "bam is nullptr";
        return;
    }
    // The old hazard key is removed before a new one replaces it, and its tracker is reset with
    // forget.
    if (m_hazardKey)
        alerts->remove(m_hazardKey);
    m_hazardAlert.forget();
    // The category depends on warningPriority; the safety-contour and special-area keys are
    // created once and kept across priority changes.
    m_hazardKey = alerts->createAlertKey(L"", L"Navigational hazard", m_settings.warningPriority ? 3035 : 3036);
    if (!m_safetyContourKey)
        m_safetyContourKey = alerts->createAlertKey(L"", L"Cross fasety contour", 3031);
    if (!m_specialAreaKey)
        m_specialAreaKey = alerts->createAlertKey(L"", L"Special area", 3035);
}

void GroundingCheck::shutdown()
{
    // Order matters: clearing m_initialized stops finish from starting a waiting snapshot, the
    // waiting one is dropped, and then the running task is awaited.
    m_initialized = false; // no more checks start
    m_waiting.reset();
    m_task.waitForFinished();
    // The outcome of the last check may still be queued: the scene may be gone by then.
    m_appliedGeneration = m_generation;
    GroundingCheckBase::shutdown();
    // Cleared after the base shutdown, so the accessors return empty lists from then on.
    m_zoneObjects.clear();
    m_alertObjects.clear();
}

ChartObjects GroundingCheck::maneurZoneObjects() const { return m_zoneObjects; }
ChartObjects GroundingCheck::alertObjects() const { return m_alertObjects; }

void GroundingCheck::onOwnshipPositionChanged(double, double)
{
    // The arguments are ignored; position and motion come from own ship when the snapshot is
    // taken. Without UKC data no check runs.
    if (!m_initialized || !m_ukc)
        return;
    std::optional<GroundingCheckSnapshot> snapshot = takeSnapshot();
    if (!snapshot)
        return;
    // At most one task runs: with fixes 5, 6 and 7 arriving during check 4, each replaces the
    // waiting one and only 7 runs next.
    if (m_running)
        m_waiting = std::move(snapshot); // a newer fix replaces the waiting one
    else
        start(std::move(*snapshot));
}

std::optional<GroundingCheckSnapshot> GroundingCheck::takeSnapshot()
{
    // The main scene is looked up until it is found; meanwhile snapshots are still taken and draw
    // skips the scene.
    if (!m_mainScene) {
        gui::GuiShell* gui = m_sceneAccess.gui();
        if (!gui) {
            ECS_LOG_ERROR(ERROR) << "gui is nullptr";
            return std::nullopt;
        }
        if (IScene* item = m_sceneAccess.sceneItem(QStringLiteral("main")))
            m_mainScene = item->sdkScene();
    }
    GroundingCheckSnapshot snapshot;
    // Every snapshot gets a new generation, including ones later replaced while waiting, so the
    // generations finish applies only increase.
    snapshot.generation = ++m_generation;
    snapshot.sdk = m_sdk.lock();
    snapshot.gcManager = m_gcManager;
    snapshot.settings = m_settings;
    snapshot.filters = m_filters;
    snapshot.position = m_ownShip->position();
    snapshot.cog = m_ownShip->cog();
    snapshot.hdg = m_ownShip->hdg();
    snapshot.sog = m_ownShip->sog();
    snapshot.stw = m_ownShip->stw();
    snapshot.a = m_ownShip->ccrpA();
    snapshot.b = m_ownShip->ccrpB();
    snapshot.c = m_ownShip->ccrpC();
    snapshot.d = m_ownShip->ccrpD();
    snapshot.safetyDepth = m_ukc->safetyDepth();
    snapshot.safetyContour = m_ukc->safetyContour();
    snapshot.safetyHeight = m_ukc->safetyHeight();
    // Widths are fetched here, on the GUI thread, for every value catzocAccuracy can return (its
    // table, 1000 and the manual value), because the task reads only the snapshot; a width own
    // ship cannot give is left out and makes createAlertsGeometry fail.
    for (int accuracy : {0, 5, 20, 50, 500, 1000, static_cast<int>(m_settings.catzocManual)}) {
        double width = 0;
        if (m_ownShip->getManeurZoneWidth(accuracy, width))
            snapshot.zoneWidths[accuracy] = width;
    }
    return snapshot;
}

void GroundingCheck::start(GroundingCheckSnapshot snapshot)
{
    // The snapshot is moved into the task by value; the outcome goes back through a queued call on
    // this object, so finish runs on this object's thread.
    m_running = true;
    m_task = QtConcurrent::run([this, snapshot = std::move(snapshot)]() {
        GroundingCheckOutcome outcome = groundingCheckTask(snapshot);
        QMetaObject::invokeMethod(
            this, [this, outcome = std::move(outcome)]() mutable { finish(std::move(outcome)); }, Qt::QueuedConnection);
    });
}

void GroundingCheck::finish(GroundingCheckOutcome outcome)
{
    m_running = false;
    // Outcomes no newer than the last applied are dropped: after shutdown sets the applied
    // generation to 7, a queued outcome of check 7 is ignored.
    if (outcome.generation > m_appliedGeneration) {
        m_appliedGeneration = outcome.generation;
        applyAlerts(outcome);
        draw(outcome);
        storeLast(outcome.parameters, outcome.results);
        emit groundingCheckFinished();
    }
    // The waiting snapshot runs next whether or not this outcome was applied, but never after
    // shutdown.
    if (m_waiting && m_initialized) {
        GroundingCheckSnapshot next = std::move(*m_waiting);
        m_waiting.reset();
        start(std::move(next));
    }
}

void GroundingCheck::applyAlerts(GroundingCheckOutcome const& outcome)
{
    // The CATZOC is kept even without an alerts manager; a check that read none leaves the
    // previous value.
    if (outcome.catzoc)
        m_catzoc = *outcome.catzoc;
    std::shared_ptr<bam::IAlertsManager> alerts = m_alerts.lock();
    // Lists are replaced only when processAlertHazards reached its object pass; otherwise the
    // previous lists stay.
    if (!alerts || !outcome.listsRefilled)
        return;
    m_zoneObjects.clear();
    m_alertObjects.clear();
    // While the check is not active the lists stay empty, though the alerts below are still
    // evaluated from the outcome.
    if (m_active) {
        m_zoneObjects = outcome.zoneObjects;
        m_alertObjects = outcome.alertObjects;
    }
    // If the result objects could not be read, the lists are emptied but every alert keeps its
    // state.
    if (!outcome.evaluated)
        return;
    // Each alert is raised while its condition holds in this check and ended through its tracker
    // once it does not.
    if (outcome.crossesSafetyContour) {
        alerts->raise(m_safetyContourKey, 2, 0, L"Safety contour", L"Crossing safety contour",
                      QObject::tr("Crossing safety contour").toStdWString());
        m_safetyContourAlert.raised();
    } else {
        m_safetyContourAlert.end(*alerts, m_safetyContourKey);
    }
    if (outcome.specialArea) {
        alerts->raise(m_specialAreaKey, 1, 1, L"Special area", L"Approaching Area in special conditions",
                      QObject::tr("Approaching Area in special conditions").toStdWString());
        m_specialAreaAlert.raised();
    } else {
        m_specialAreaAlert.end(*alerts, m_specialAreaKey);
    }
    // By now the depth-area and special-condition objects are gone from alertObjects, so only the
    // remaining ones raise the navigational hazard.
    if (!outcome.alertObjects.empty()) {
        alerts->raise(m_hazardKey, m_settings.warningPriority ? 1 : 0, 0, L"Nav. hazard", L"Navigational hazard",
                      QObject::tr("Navigational hazard").toStdWString());
        m_hazardAlert.raised();
    } else {
        m_hazardAlert.end(*alerts, m_hazardKey);
    }
}

void GroundingCheck::draw(GroundingCheckOutcome const& outcome)
{
    if (!m_mainScene)
        return;
    m_mainScene->showGroundingCheckResults(outcome.results, m_drawCheckZone);
    // The geometry layer may be missing or of another type; then the results are shown without
    // beams or sector.
    auto* layer = dynamic_cast<IGroundingCheckGeometryLayer*>(m_mainScene->getLayer(kGeometryLayer));
    if (!layer)
        return;
    // Beams come as port start, port end, starboard start, starboard end; all four are default
    // coordinates when beams are off.
    layer->setAlertBeams(outcome.beams[0], outcome.beams[1], outcome.beams[2], outcome.beams[3]);
    layer->setSector(outcome.sector);
}

// Runs on the worker thread and reads only the snapshot. Without an SDK, or with neither heading
// nor COG, it returns with only the safety values set.
GroundingCheckOutcome GroundingCheck::groundingCheckTask(GroundingCheckSnapshot const& snapshot)
{
    GroundingCheckOutcome outcome;
    outcome.generation = snapshot.generation;
    outcome.parameters = std::make_shared<GroundingCheckParameters>();
    GroundingCheckParameters& parameters = *outcome.parameters;
    parameters.safetyDepth = snapshot.safetyDepth;
    parameters.safetyContour = snapshot.safetyContour;
    parameters.safetyHeight = snapshot.safetyHeight;
    if (!snapshot.sdk)
        return outcome;
    ISdkManager* sdk = snapshot.sdk.get();
    Direct const direct = [sdk](QGeoCoordinate const& from, double bearing, double distance, QGeoCoordinate& to) {
        return sdk->directGeodesic(from, bearing, distance, to);
    };
    if (std::isnan(snapshot.hdg) && std::isnan(snapshot.cog))
        return outcome;
    // COG is preferred; the heading stands in when COG is NaN.
    parameters.course = std::isnan(snapshot.cog) ? snapshot.hdg : snapshot.cog;
    QGeoCoordinate portStart;
    QGeoCoordinate starboardStart;
    if (createCheckGeometry(snapshot, direct, parameters)) {
        // A failed check drops the results; listsRefilled then stays false, so applyAlerts keeps
        // the previous lists.
        if (!snapshot.gcManager || !snapshot.gcManager->check(outcome.parameters, outcome.results)) {
            ECS_LOG_ERROR(ERROR) << "failed to process gc";
            outcome.results.reset();
        } else if (outcome.results) {
            outcome.results->filter(snapshot.filters);
            std::list<QGeoCoordinate> zone;
            // portStart and starboardStart are set only here; when this step is skipped they stay
            // invalid and alertBeams returns no beams.
            if (createAlertsGeometry(snapshot, direct, parameters, zone, portStart, starboardStart, outcome.catzoc))
                processAlertHazards(zone, *outcome.results, outcome);
            else
                ECS_LOG_ERROR(ERROR) << "failed to create gc alerts geometry";
        }
    }
    // Beams and sector are computed even when the check geometry could not be built.
    outcome.beams = alertBeams(snapshot, direct, parameters.course, portStart, starboardStart);
    outcome.sector = sectorPoints(snapshot, direct, parameters);
    return outcome;
}

// Builds the check area: a rectangle ahead of an apex derived from a, b, c and d, plus a half
// circle behind it, closed by repeating the first point. Distance is fixed or speed times time, so
// 12 kn over 6 minutes gives 1.2 nm; a zero angle, distance or speed, an invalid position or a NaN
// hull value yields no area.
bool GroundingCheck::createCheckGeometry(GroundingCheckSnapshot const& snapshot, Direct const& direct,
                                         GroundingCheckParameters& parameters)
{
    std::list<QGeoCoordinate>& area = parameters.checkArea;
    area.clear();
    GroundingCheckSettingsCache const& s = snapshot.settings;
    if (!snapshot.sdk || !snapshot.gcManager)
        return false;
    if (s.sectorAngle == 0)
        return false;
    if (s.fixedDistance ? s.distanceNm == 0 : s.timeMinutes == 0)
        return false;
    if (!snapshot.position.isValid())
        return false;
    double const a = snapshot.a, b = snapshot.b, c = snapshot.c, d = snapshot.d;
    if (std::isnan(a) || std::isnan(b) || std::isnan(c) || std::isnan(d))
        return false;
    double distance = s.distanceNm;
    if (!s.fixedDistance) {
        double const speed = speedOf(snapshot);
        if (std::isnan(speed) || speed == 0)
            return false;
        distance = speed * s.timeMinutes / 60.0;
    }
    parameters.checkDistance = distance;
    double const course = parameters.course;
    // lateral is half of d minus c: with c 10 and d 20 it is 5, and with b 50 r is about 50.25,
    // the apex lying that far behind the position and off to one side by atan(5/50), about 5.7
    // degrees.
    double const lateral = (c + d) * 0.5 - c;
    double const r = std::sqrt(lateral * lateral + b * b);
    // A zero b is replaced by 0.01 to keep the atan division defined.
    double const bPrime = b == 0 ? 0.01 : b;
    QGeoCoordinate apex = snapshot.position;
    if (r != 0) {
        double angle = std::atan(std::abs(lateral) / bPrime) * kRadToDeg;
        if (lateral < 0)
            angle = -angle;
        double const bearing = norm((course - 180) - norm(angle));
        // r is in metres; dividing by 1852 gives nautical miles, the unit direct is given
        // throughout.
        if (!direct(snapshot.position, bearing, r / 1852.0, apex))
            return false;
    }
    // With a 20 degree sector and 1.2 nm, halfWidth is tan(10 degrees) x 1.2, about 0.21 nm.
    double const halfWidth = std::tan(0.5 * s.sectorAngle * kDegToRad) * distance;
    parameters.halfWidth = halfWidth;
    QGeoCoordinate p1, p2, p3;
    // p1 lies halfWidth to port of the apex, p2 ahead of it by b plus the check distance, p3
    // across to starboard by the full width.
    direct(apex, norm(270 + course), halfWidth, p1);
    direct(p1, norm(course), (r == 0 ? b : bPrime) / 1852.0 + distance, p2);
    direct(p2, norm(90 + course), 2 * halfWidth, p3);
    area.push_back(p1);
    area.push_back(p2);
    area.push_back(p3);
    double const astern = norm(course - 180);
    // Whole degrees from astern - 90 to astern + 90 trace the half circle of radius halfWidth
    // behind the apex; with astern 90 that is bearings 0 to 180, 181 points.
    for (int i = static_cast<int>(std::ceil(astern - 90)); i <= static_cast<int>(std::floor(astern + 90)); ++i) {
        QGeoCoordinate point;
        direct(apex, norm(i), halfWidth, point);
        area.push_back(point);
    }
    area.push_back(area.front());
    return true;
}

// Builds the fan drawn for the sector: the position, arc points at the check distance, and the
// position again. Steps are angle / 5 clamped to 3..37, so 20 degrees gives 4 steps and 5 arc
// points; a zero angle or distance leaves just the position twice.
std::list<QGeoCoordinate> GroundingCheck::sectorPoints(GroundingCheckSnapshot const& snapshot, Direct const& direct,
                                                       GroundingCheckParameters const& parameters)
{
    std::list<QGeoCoordinate> points;
    if (!snapshot.sdk || !snapshot.settings.drawSector || !snapshot.position.isValid())
        return points;
    double const angle = snapshot.settings.sectorAngle;
    double const start = norm(parameters.course - angle / 2);
    double const end = norm(parameters.course + angle / 2);
    points.push_back(snapshot.position);
    if (angle > 0 && parameters.checkDistance > 0) {
        int const n = std::clamp(static_cast<int>(angle / 5), 3, 37);
        for (int i = 0; i <= n; ++i) {
            double const part = double(i) / n;
            // When the sector crosses north the arc runs past 360: with start 350 and end 10,
            // bearings run 350 to 370, and those at or over 360 drop by 360.
            double bearing = end >= start ? start + part * (end - start) : start + part * (360 - start + end);
            if (bearing >= 360)
                bearing -= 360;
            QGeoCoordinate point;
            if (direct(snapshot.position, bearing, parameters.checkDistance, point))
                points.push_back(point);
        }
    }
    points.push_back(snapshot.position);
    return points;
}

// Beams run from the manoeuvre zone's two start corners along the course for vectorLengthSeconds
// at the current speed: 360 s at 10 kn gives 1 nm. Any missing input returns four default
// coordinates.
std::array<QGeoCoordinate, 4> GroundingCheck::alertBeams(GroundingCheckSnapshot const& snapshot, Direct const& direct,
                                                         double course, QGeoCoordinate const& portStart,
                                                         QGeoCoordinate const& starboardStart)
{
    double const speed = speedOf(snapshot);
    if (snapshot.sdk && snapshot.settings.drawAlertBeams && snapshot.settings.vectorLengthSeconds != 0
        && portStart.isValid() && starboardStart.isValid() && !std::isnan(speed)) {
        double const length = snapshot.settings.vectorLengthSeconds * speed / 3600.0;
        QGeoCoordinate portEnd, starboardEnd;
        if (direct(portStart, course, length, portEnd) && direct(starboardStart, course, length, starboardEnd))
            return {portStart, portEnd, starboardStart, starboardEnd};
    }
    return {};
}

// Picks the key into zoneWidths: 0 with CATZOC off, the manual value for a CATZOC above 2 when
// manual input is on, otherwise the table entry, so CATZOC 3 gives 50; values outside 0..5, such
// as 6, give 1000.
int GroundingCheck::catzocAccuracy(GroundingCheckSettingsCache const& settings, int catzoc)
{
    if (!settings.useCatzoc)
        return 0;
    if (catzoc > 2 && settings.useCatzocManual)
        return static_cast<int>(settings.catzocManual);
    static int const table[] = {0, 5, 20, 50, 500, 500};
    return catzoc >= 0 && catzoc <= 5 ? table[catzoc] : 1000;
}

double GroundingCheck::calculateCCRPoffset(GroundingCheckSnapshot const& snapshot, double course, double heading)
{
    // Without a heading the hull is taken along the course.
    double const t = std::isnan(heading) ? 0.0 : (heading - course) * kDegToRad;
    // With the heading equal to the course, t is 0 and the offset is half of d minus c: 5 with c
    // 10 and d 20; a 90 degree difference gives half of a minus b instead.
    return (snapshot.a - snapshot.b) * 0.5 * std::sin(t) + (snapshot.d - snapshot.c) * 0.5 * std::cos(t);
}

// The manoeuvre zone is a rectangle checkDistance long and the zone width wide, its centre line
// moved by offset toward starboard (toward port when negative), starting and ending at the
// position. The width is read in metres from zoneWidths under the accuracy key.
bool GroundingCheck::createAlertsGeometry(GroundingCheckSnapshot const& snapshot, Direct const& direct,
                                          GroundingCheckParameters const& parameters, std::list<QGeoCoordinate>& zone,
                                          QGeoCoordinate& portStart, QGeoCoordinate& starboardStart,
                                          std::optional<int>& catzoc)
{
    zone.clear();
    if (!snapshot.sdk || !snapshot.position.isValid())
        return false;
    if (std::isnan(snapshot.hdg) && std::isnan(snapshot.cog))
        return false;
    double const length = parameters.checkDistance;
    // Without CATZOC use, the outcome's catzoc stays unset, so applyAlerts keeps the previous
    // value.
    int lastCatzoc = 6;
    if (snapshot.settings.useCatzoc && snapshot.gcManager) {
        std::shared_ptr<IChartObject> area;
        snapshot.gcManager->getCatzoc(snapshot.position, area, lastCatzoc);
        catzoc = lastCatzoc;
    }
    int const accuracy = catzocAccuracy(snapshot.settings, lastCatzoc);
    auto const width = snapshot.zoneWidths.find(accuracy);
    if (width == snapshot.zoneWidths.end())
        return false;
    double const widthNm = ecsUtils::convertMetersToNm(width->second);
    double const course = std::isnan(snapshot.cog) ? snapshot.hdg : snapshot.cog;
    double const offset = calculateCCRPoffset(snapshot, course, snapshot.hdg) / 1852.0;
    double const port = norm(course + 270);
    double const starboard = norm(course + 90);
    QGeoCoordinate portFar, starboardFar;
    direct(snapshot.position, port, 0.5 * widthNm - offset, portStart);
    direct(portStart, norm(course), length, portFar);
    direct(portFar, starboard, widthNm, starboardFar);
    direct(snapshot.position, starboard, 0.5 * widthNm + offset, starboardStart);
    zone = {snapshot.position, portStart, portFar, starboardFar, starboardStart, snapshot.position};
    return true;
}

void GroundingCheck::processAlertHazards(std::list<QGeoCoordinate> const& zone, IGroundingCheckResults const& results,
                                         GroundingCheckOutcome& outcome)
{
    // An empty zone leaves listsRefilled false, so applyAlerts keeps the previous lists.
    if (zone.empty())
        return;
    // Set before reading the objects, so a failed read still clears the lists in applyAlerts while
    // evaluated stays false.
    outcome.listsRefilled = true;
    std::list<std::shared_ptr<IChartObject>> objects;
    if (!results.getObjects(objects))
        return;
    // The zone is converted to the clipping grid once and reused for each object.
    ClipperLib::Path const path = geoclip::toGridPath(zone);
    for (auto const& object : objects) {
        std::vector<QGeoCoordinate> coordinates;
        if (!object || !object->getCoordinates(coordinates) || coordinates.empty())
            continue;
        if (!hitsZone(coordinates, path))
            continue;
        outcome.zoneObjects.push_back(object);
        if (filterAlertObject(*object))
            outcome.alertObjects.push_back(object);
    }
    // The two passes run in this order, and each removes its objects from alertObjects, leaving
    // the rest for the navigational-hazard alert.
    outcome.crossesSafetyContour = processCrosingSafetyContour(outcome.alertObjects);
    outcome.specialArea = processSpecialConditionArea(outcome.alertObjects);
    outcome.evaluated = true;
}

// An object is an alert object when its class is in the table and either has no conditions or its
// value for a listed attribute is accepted; the first missing attribute rejects it, and a value
// that is not an unsigned number is tested as 0.
bool GroundingCheck::filterAlertObject(IChartObject const& object)
{
    std::optional<int> const code = classOf(object);
    if (!code)
        return false;
    auto const found = hazardClasses().find(*code);
    if (found == hazardClasses().end())
        return false;
    if (found->second.empty())
        return true;
    for (auto const& [attribute, values] : found->second) {
        QVariant value;
        if (!object.getAttributeValue(attribute, value))
            return false;
        bool ok = false;
        unsigned const number = value.toUInt(&ok);
        if (values.count(ok ? number : 0u))
            return true;
    }
    return false;
}

// Depth-area objects in the alert list mean the safety contour is crossed; they are removed so
// they raise only that alert.
bool GroundingCheck::processCrosingSafetyContour(ChartObjects& objects)
{
    auto const removed = std::remove_if(objects.begin(), objects.end(), [](auto const& object) {
        return classOf(*object) == kDepthAreaClass;
    });
    bool const any = removed != objects.end();
    objects.erase(removed, objects.end());
    return any;
}

bool GroundingCheck::processSpecialConditionArea(ChartObjects& objects)
{
    auto const removed = std::remove_if(objects.begin(), objects.end(), [](auto const& object) {
        std::optional<int> const code = classOf(*object);
        if (!code)
            return false;
        // Objects without a class code stay; a missing attribute yields nullopt, which never
        // equals 28 or 4.
        return intAttribute(*object, 56) == 28 || intAttribute(*object, 131) == 4
               || kSpecialConditionClasses.count(*code) > 0;
    });
    bool const any = removed != objects.end();
    objects.erase(removed, objects.end());
    return any;
}

} // namespace velmora::ecs
