/*
 * Feeds the grounding-check strip with hazard bars and course data. After each finished grounding
 * check it reads the last parameters and results, builds a sector ahead of the ship from the
 * scan-zone angle and the check distance, and turns each found object into bars. A bar holds a
 * start bearing relative to the course, a width and an alarm flag, which is set when the object is
 * also among the check's manoeuvre-zone objects. Voyage parameter updates set the course to steer,
 * the turning state and the prepare-to-turn signal. initialize must run first: it picks the
 * overrides or the application's collaborators and wires every signal. Setters emit only on a real
 * change, and NaN never compares equal.
 */
#include "GroundCheckWidgetModel.h"

#include "GeoClipping.h"
#include "GroundingCheck.h"
#include "VoyageProcessor.h"
#include "WheelOver.h"
#include "core/App.h"
#include "core/Log.h"
#include "core/ecsUtils.h"
#include "settings/Settings.h"
#include "vessel/OwnShip.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::ecs::gui {

namespace {

using logger::ERROR;
using GS = settings::GroundingCheckSettings;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kDepthContourClass = 43;
// Voyage parameter codes.
constexpr int kWheelOverReached = 17;
constexpr int kNextCourse = 29;
// A turn is announced when the wheel-over line is less than a minute ahead.
constexpr qint64 kPrepareToTurnSeconds = 60;

// Equal when |a - b| x 10^12 <= min(|a|, |b|); NaN is never equal.
bool nearlyEqual(double a, double b)
{
    // Relative tolerance: 1 and 1+1e-13 give 0.1 <= 1, so they are equal. Zero equals only zero,
    // and a NaN on either side makes every setter emit again.
    return std::abs(a - b) * 1000000000000. <= std::min(std::abs(a), std::abs(b));
}

// Leaves out untouched when the code is missing or its value cannot convert to T.
template <typename T>
bool readParameter(IVoyageParameters const& parameters, int code, T& out)
{
    QVariant value;
    if (!parameters.getParameter(code, value) || !value.canConvert<T>())
        return false;
    out = value.value<T>();
    return true;
}

} // namespace

// Course to steer and current course start as NaN, so the view shows no course until one is known.
GroundCheckWidgetModel::GroundCheckWidgetModel(QObject* parent)
    : QObject(parent), m_cts(kNaN), m_currentCourse(kNaN)
{
}

GroundingCheckBase* GroundCheckWidgetModel::groundingCheck() const
{
    if (m_checkOverride)
        return m_checkOverride;
    return App::GetInstance()->groundingCheck();
}

voyage::VoyageProcessor* GroundCheckWidgetModel::voyageProcessor() const
{
    return m_voyageOverride ? m_voyageOverride : App::GetInstance()->GetVoyageProcessor();
}

// Any missing collaborator ends wiring at that point, so nothing after it is connected. A null
// check, for example, also leaves the voyage and own-ship signals unconnected.
void GroundCheckWidgetModel::initialize()
{
    App* app = App::GetInstance();
    GroundingCheckBase* check = groundingCheck();
    if (!check) {
        ECS_LOG_ERROR(ERROR) << "grounding check is nullptr";
        return;
    }
    connect(check, &GroundingCheckBase::groundingCheckFinished, this, &GroundCheckWidgetModel::onGroundingCheckFinished);
    settings::Settings* settings = m_settingsOverride ? m_settingsOverride : app->GetSettings();
    if (!settings) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return;
    }
    GS* gc = settings->groundingCheckSettings();
    if (!gc) {
        ECS_LOG_ERROR(ERROR) << "alerts settings is nullptr";
        return;
    }
    if (voyage::VoyageProcessor* voyage = voyageProcessor()) {
        connect(voyage, &voyage::VoyageProcessor::voyageParametersChanged, this,
                &GroundCheckWidgetModel::onVoyageParametersChanged);
        connect(voyage, &voyage::VoyageProcessor::isVoyageActivatedChanged, this,
                &GroundCheckWidgetModel::onVoyageActivatedChanged);
        // The stored version of the route in place of the one held so far.
        connect(voyage, &voyage::VoyageProcessor::voyageRouteChanged, this,
                [this, voyage] { onVoyageActivatedChanged(voyage->isVoyageActivated()); });
    }
    setScanZoneAngle(gc->getSetting(GS::GUARD_ZONE_ANGLE).toDouble());
    connect(gc, &GS::settingChanged, this, [this](GS::E_GroundingCheckSettings key, QVariant const& value) {
        if (key == GS::GUARD_ZONE_ANGLE)
            setScanZoneAngle(value.toDouble());
    });
    // cogChanged and hdgChanged are connected only when an own ship exists, so
    // onOwnShipCourseChanged can dereference m_ownShip without checking it.
    m_ownShip = m_ownShipOverride ? m_ownShipOverride : app->GetOwnShip();
    if (m_ownShip) {
        connect(m_ownShip, &vessel::OwnShip::cogChanged, this, &GroundCheckWidgetModel::onOwnShipCourseChanged);
        connect(m_ownShip, &vessel::OwnShip::hdgChanged, this, &GroundCheckWidgetModel::onOwnShipCourseChanged);
        connect(m_ownShip, &vessel::OwnShip::positionChanged, this, [this](double latitude, double longitude) {
            if (std::isnan(latitude) || std::isnan(longitude))
                clearHazards();
        });
    } else {
        ECS_LOG_ERROR(ERROR) << "ownship is nullptr";
    }
    // An override that was never set or has expired falls back to the application's SDK manager.
    m_sdk = m_sdkOverride.expired() ? std::weak_ptr<ISdkManager>(app->getSDKManager()) : m_sdkOverride;
    if (m_sdk.expired())
        ECS_LOG_ERROR(ERROR) << "sdk is nullptr";
}

void GroundCheckWidgetModel::calcWidgetAngle(double angle, double)
{
    // Widens the given angle by a quarter and clamps it to 120..180. For a 40° zone,
    // setScanZoneAngle passes 80, which gives 100 and then 120. For a 60° zone it gives 150, and
    // for 80° the 200 is capped at 180.
    double const span = 1.25 * angle;
    setWidgetScanAngle(span > 180.0 ? 180.0 : std::max(120.0, span));
}

void GroundCheckWidgetModel::setScanZoneAngle(double scanZoneAngle)
{
    if (nearlyEqual(m_scanZoneAngle, scanZoneAngle))
        return;
    m_scanZoneAngle = scanZoneAngle;
    emit scanZoneAngleChanged(m_scanZoneAngle);
    calcWidgetAngle(2.0 * m_scanZoneAngle, 0.0);
}

void GroundCheckWidgetModel::setCts(double cts)
{
    if (nearlyEqual(m_cts, cts))
        return;
    m_cts = cts;
    emit ctsChanged(m_cts);
}

void GroundCheckWidgetModel::setIsVoyaging(bool isVoyaging)
{
    if (m_isVoyaging == isVoyaging)
        return;
    m_isVoyaging = isVoyaging;
    emit isVoyagingChanged(m_isVoyaging);
}

void GroundCheckWidgetModel::setCtsRelativeHdg(double ctsRelativeHdg)
{
    if (nearlyEqual(m_ctsRelativeHdg, ctsRelativeHdg))
        return;
    m_ctsRelativeHdg = ctsRelativeHdg;
    emit ctsRelativeHdgChanged(m_ctsRelativeHdg);
    calcWidgetAngle(m_scanZoneAngle, 0.0);
}

void GroundCheckWidgetModel::setIsTurning(bool isTurning)
{
    if (m_isTurning == isTurning)
        return;
    m_isTurning = isTurning;
    emit isTurningChanged(m_isTurning);
}

void GroundCheckWidgetModel::setWidgetScanAngle(double widgetScanAngle)
{
    if (nearlyEqual(m_widgetScanAngle, widgetScanAngle))
        return;
    m_widgetScanAngle = widgetScanAngle;
    emit widgetScanAngleChanged(m_widgetScanAngle);
}

void GroundCheckWidgetModel::setCurrentCourse(double currentCourse)
{
    if (nearlyEqual(m_currentCourse, currentCourse))
        return;
    m_currentCourse = currentCourse;
    emit currentCourseChanged(m_currentCourse);
}

void GroundCheckWidgetModel::onVoyageActivatedChanged(bool activated)
{
    setIsVoyaging(activated);
    if (activated) {
        if (voyage::VoyageProcessor* voyage = voyageProcessor())
            m_route = voyage->getVoyage();
        return;
    }
    // Without a voyage the course to steer and its relative angle are cleared. Dropping the route
    // makes onVoyageParametersChanged ignore updates until the voyage is activated again.
    setCtsRelativeHdg(kNaN);
    setCts(kNaN);
    m_route.reset();
}

void GroundCheckWidgetModel::onVoyageParametersChanged(IVoyageParametersSP parameters)
{
    if (!parameters || !m_route)
        return;
    // The time to the line, as the turn warning and the Route page count it.
    std::optional<qint64> const toLine =
        voyage::secondsToWheelOver(*parameters, m_ownShip ? m_ownShip->sog() : kNaN);
    // This fires at every parameter update while the line is under a minute ahead, not just once.
    if (toLine && *toLine < kPrepareToTurnSeconds)
        emit prepareToTurn();
    bool reached = false;
    if (readParameter(*parameters, kWheelOverReached, reached))
        setIsTurning(reached);
    double course = 0.0;
    if (readParameter(*parameters, kNextCourse, course)) {
        // A negative course is taken as counted back from north: -30 becomes 330.
        if (course < 0)
            course = 360.0 - std::abs(course);
        setCts(course);
        // Course 330 with current course 10 gives a raw difference of 320 before folding. A NaN
        // current course makes the relative angle NaN.
        setCtsRelativeHdg(ecsUtils::normalizeAngle180(course - m_currentCourse));
    }
}

void GroundCheckWidgetModel::onOwnShipCourseChanged()
{
    // The check takes the course over ground, else the heading; it runs only with a fix, so a
    // course it took would stand unchanged once the COG is lost. The strip follows the same rule
    // at once; a COG that comes back is taken with the next check.
    if (!std::isnan(m_ownShip->cog()))
        return;
    // A heading outside 0..360, including NaN, leaves the current course NaN.
    double const heading = m_ownShip->hdg();
    setCurrentCourse(heading >= 0.0 && heading <= 360.0 ? heading : kNaN);
}

void GroundCheckWidgetModel::clearHazards()
{
    // Bars measured from a position that is lost point from a place the ship no longer knows.
    if (m_hazards.empty())
        return;
    m_hazards.clear();
    // Dropping the announced pair lets the next result be announced even if it matches the old
    // one.
    m_announced.reset();
    emit newHazards();
}

void GroundCheckWidgetModel::onGroundingCheckFinished()
{
    GroundingCheckBase* base = groundingCheck();
    std::shared_ptr<ISdkManager> sdk = m_sdk.lock();
    if (!base || !sdk || !m_ownShip)
        return;
    std::shared_ptr<GroundingCheckParameters> parameters;
    std::shared_ptr<IGroundingCheckResults> results;
    base->getLastGroundingCheckResults(parameters, results);
    auto* check = qobject_cast<GroundingCheck*>(base);
    if (!check) {
        ECS_LOG_ERROR(ERROR) << "grounding check is nullptr";
        return;
    }
    // A check that ran without parameters has no course, so the strip shows none. A missing result
    // set keeps the previous bars.
    if (!parameters) {
        setCurrentCourse(kNaN);
        return;
    }
    setCurrentCourse(parameters->course);
    std::list<std::shared_ptr<IChartObject>> objects;
    if (!results || !results->getObjects(objects))
        return;
    m_hazards.clear();
    m_hazards.reserve(objects.size());
    // On failure the announced pair is dropped, so the next successful result is always announced.
    if (!createHazardsFromObjects(m_ownShip->position(), parameters, objects, check->maneurZoneObjects(), m_hazards)) {
        m_announced.reset();
        return;
    }
    // The check runs at every fix; mostly it finds what it found before.
    if (m_announced && m_announced->first == m_hazards && m_announced->second == m_widgetScanAngle)
        return;
    m_announced.emplace(m_hazards, m_widgetScanAngle);
    emit newHazards();
}

bool GroundCheckWidgetModel::createSectorPaths(QGeoCoordinate const&, std::shared_ptr<GroundingCheckParameters> parameters,
                                               double angle, ClipperLib::Paths& paths) const
{
    std::shared_ptr<ISdkManager> sdk = m_sdk.lock();
    // A zero angle or check distance gives no sector, and the caller then produces no bars. The
    // position argument is not used; the apex is the ship's current position.
    if (!parameters || angle == 0.0 || parameters->checkDistance == 0.0 || !sdk || !m_ownShip)
        return false;
    QGeoCoordinate const apex = m_ownShip->position();
    double const course = parameters->course;
    double const start = ecsUtils::normalizeAngle(course - angle / 2);
    double const end = ecsUtils::normalizeAngle(course + angle / 2);
    // Arc points fall one degree apart from the start bearing, and the end bearing is added last.
    // With 30.5° the loop gives k = 0..30 and then the end at start+30.5. With exactly 30° it
    // gives k = 0..29 and then the end at start+30.
    int const n = static_cast<int>(angle * 10);
    std::vector<QGeoCoordinate> points{apex};
    auto addArcPoint = [&](double bearing) {
        QGeoCoordinate point;
        // A bearing whose geodesic fails is skipped, so the arc may have gaps but still closes
        // back at the apex.
        if (sdk->directGeodesic(apex, bearing, parameters->checkDistance, point))
            points.push_back(point);
    };
    for (int k = 0; 10 * k < n; ++k)
        addArcPoint(ecsUtils::normalizeAngle(start + k));
    addArcPoint(end);
    points.push_back(apex);
    // Exactly one path is added; callers use sector.front().
    paths.push_back(geoclip::toGridPath(points));
    return true;
}

bool GroundCheckWidgetModel::relativeBearing(ISdkManager const& sdk, QGeoCoordinate const& from,
                                             QGeoCoordinate const& to, double course, double& angle) const
{
    double distance = 0.0, azimuth = 0.0, backAzimuth = 0.0;
    if (!sdk.inverseGeodesic(from, to, distance, azimuth, backAzimuth))
        return false;
    // An azimuth of -90 becomes 270; with course 300 it folds to a relative bearing near -30.
    if (azimuth < 0)
        azimuth += 360.0;
    angle = ecsUtils::normalizeAngle180(azimuth - course);
    return true;
}

bool GroundCheckWidgetModel::createHazardsFromObjects(QGeoCoordinate const& position,
                                                      std::shared_ptr<GroundingCheckParameters> parameters,
                                                      std::list<std::shared_ptr<IChartObject>> const& objects,
                                                      std::vector<std::shared_ptr<IChartObject>> const& zoneObjects,
                                                      std::vector<Hazard>& hazards) const
{
    if (!parameters || !position.isValid()) {
        ECS_LOG_ERROR(ERROR) << "query parameters is nullptr";
        return false;
    }
    ClipperLib::Paths sector;
    std::shared_ptr<ISdkManager> sdk = m_sdk.lock();
    if (!sdk || !createSectorPaths(position, parameters, m_scanZoneAngle, sector))
        return false;
    double const course = parameters->course;
    for (auto const& object : objects) {
        if (!object)
            continue;
        bool const alarm = std::any_of(zoneObjects.begin(), zoneObjects.end(),
                                       [&](auto const& zone) { return zone && zone->isEqual(*object); });
        std::vector<QGeoCoordinate> coordinates;
        if (!object->getCoordinates(coordinates) || coordinates.empty())
            continue;
        // A point object inside the sector becomes a zero-width bar at its bearing. The
        // depth-contour filter below does not apply to point objects.
        if (coordinates.size() == 1) {
            double angle = 0.0;
            if (geoclip::inside(coordinates.front(), sector.front())
                && relativeBearing(*sdk, position, coordinates.front(), course, angle))
                hazards.push_back({angle, 0.0, alarm});
            continue;
        }
        ClipperLib::Paths const parts = geoclip::intersection(coordinates, sector.front());
        int classCode = 0;
        // Lines and areas of the depth-contour class are cut but give no bars.
        if (object->getClassCode(classCode) && classCode == kDepthContourClass)
            continue;
        for (ClipperLib::Path const& part : parts) {
            // A part without points would give an interval without a start or width.
            bool first = true;
            double min = 0.0, max = 0.0;
            for (ClipperLib::IntPoint const& gridPoint : part) {
                double a = 0.0;
                if (!relativeBearing(*sdk, position, geoclip::fromGrid(gridPoint), course, a))
                    continue;
                if (first) {
                    min = max = a;
                    first = false;
                    continue;
                }
                // Later bearings are clamped to ±scan-zone angle. With a 40° zone and bearings -5,
                // 12 and 50, the bar starts at -5 and is 45 wide.
                max = a > m_scanZoneAngle ? m_scanZoneAngle : std::max(a, max);
                min = a < -m_scanZoneAngle ? -m_scanZoneAngle : std::min(a, min);
            }
            // Points whose bearing could not be computed are skipped; a part with none of them
            // yields no bar.
            if (!first)
                hazards.push_back({min, max - min, alarm});
        }
    }
    return true;
}

int GroundCheckWidgetModel::catzoc()
{
    GroundingCheckBase* base = groundingCheck();
    // With no check, or one that is not a GroundingCheck, the fixed value 6 is returned in place
    // of the check's own.
    if (!base)
        return 6;
    auto* check = qobject_cast<GroundingCheck*>(base);
    if (!check) {
        ECS_LOG_ERROR(ERROR) << "grounding check is nullptr";
        return 6;
    }
    return check->catzoc();
}

} // namespace velmora::ecs::gui
