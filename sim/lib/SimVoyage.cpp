#include "SimVoyage.h"

#include "SimChartEngine.h"
#include "SimRouteEditor.h"
#include "SimShip.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Rhumb.hpp>

#include <QDateTime>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace sim {

namespace {

// Metres from a point to the segment a-b, on a local flat projection (short legs).
double distanceToLeg(QGeoCoordinate const& point, QGeoCoordinate const& a, QGeoCoordinate const& b)
{
    double const cosLat = std::cos(qDegreesToRadians(point.latitude()));
    auto flat = [&](QGeoCoordinate const& c) {
        return QPointF((c.longitude() - point.longitude()) * cosLat * 60.0 * 1852.0,
                       (c.latitude() - point.latitude()) * 60.0 * 1852.0);
    };
    QPointF const p0 = flat(a), p1 = flat(b), d = p1 - p0;
    double const length2 = QPointF::dotProduct(d, d);
    double const t = length2 > 0 ? std::clamp(QPointF::dotProduct(-p0, d) / length2, 0.0, 1.0) : 0.0;
    QPointF const nearest = p0 + t * d;
    return std::hypot(nearest.x(), nearest.y());
}

} // namespace

bool SimVoyageParameters::getParameter(int code, QVariant& value) const
{
    auto const found = m_values.find(code);
    if (found == m_values.end())
        return false;
    value = found->second;
    return true;
}

bool SimVoyageParameters::getTimeToWaypoint(unsigned int index, std::int64_t& milliseconds) const
{
    auto const found = m_timesToWaypoints.find(index);
    if (found == m_timesToWaypoints.end())
        return false;
    milliseconds = found->second;
    return true;
}

void SimVoyageParameters::getActiveEventMarks(std::vector<std::uint64_t>& indexes) const
{
    indexes = m_activeEventMarks;
}

namespace {

constexpr double kMetresPerMile = 1852.0;

struct Measure {
    double metres = 0.0;
    double azimuth = 0.0;
};

// Along a leg of that geometry (0 rhumb line, else great circle).
Measure measure(QGeoCoordinate const& from, QGeoCoordinate const& to, std::int32_t geometry)
{
    Measure m;
    if (geometry == 0) {
        GeographicLib::Rhumb::WGS84().Inverse(from.latitude(), from.longitude(), to.latitude(), to.longitude(),
                                              m.metres, m.azimuth);
    } else {
        double backAzimuth = 0.0;
        GeographicLib::Geodesic::WGS84().Inverse(from.latitude(), from.longitude(), to.latitude(),
                                                 to.longitude(), m.metres, m.azimuth, backAzimuth);
    }
    m.azimuth = std::fmod(m.azimuth + 360.0, 360.0);
    return m;
}

double angleBetween(double a, double b)
{
    return std::remainder(b - a, 360.0);
}

// Distances of a point from the leg: across it (starboard positive) and along it from its start.
struct LegOffset {
    double across = 0.0;
    double along = 0.0;
};

LegOffset offsetFrom(QGeoCoordinate const& start, Measure const& leg, QGeoCoordinate const& point,
                     std::int32_t geometry)
{
    Measure const toPoint = measure(start, point, geometry);
    double const angle = qDegreesToRadians(angleBetween(leg.azimuth, toPoint.azimuth));
    return {toPoint.metres * std::sin(angle), toPoint.metres * std::cos(angle)};
}

bool withinLimits(Waypoint const& legStart, double across)
{
    double const limit = (across >= 0.0 ? legStart.xtdStarboard : legStart.xtdPort) * kMetresPerMile;
    return std::fabs(across) <= limit;
}

// Metres before a waypoint at which the turn onto the next leg begins.
double wheelOverMetres(double turnRadiusMiles, double courseChange)
{
    double const half = qDegreesToRadians(std::min(std::fabs(courseChange), 179.0) / 2.0);
    return std::max(turnRadiusMiles, 0.0) * kMetresPerMile * std::tan(half);
}

// Whether a point lies beyond the bisector of the turn at a waypoint: on the side of the leg
// that leaves it, as a ship is once she passed the waypoint.
bool beyondBisector(QGeoCoordinate const& waypoint, double courseIn, double courseOut, QGeoCoordinate const& point,
                    std::int32_t geometry)
{
    Measure const toPoint = measure(waypoint, point, geometry);
    double const bearing = qDegreesToRadians(toPoint.azimuth);
    return std::cos(bearing - qDegreesToRadians(courseIn)) + std::cos(bearing - qDegreesToRadians(courseOut)) >= 0.0;
}

// Past a waypoint the turn's arc runs as far along the new leg as its wheel-over point lay
// before it; a turn without a radius still lasts this far, so that the module sees it.
constexpr double kShortestTurnMetres = 0.1 * kMetresPerMile;

} // namespace

StartVoyageResult SimActiveVoyage::check(Route const& route, unsigned waypointIndex, SimVoyageShip const& ship)
{
    std::vector<Waypoint> const& points = route.waypoints;
    if (points.empty())
        return VoyageEmptyRoute;
    if (waypointIndex >= points.size() || points.size() < 2)
        return VoyageInvalidArguments;
    for (Waypoint const& point : points) {
        if (!point.position.isValid())
            return VoyageIncorrectGeometry;
    }
    if (!ship.position.isValid())
        return VoyageNoShipPosition;
    if (!std::isfinite(ship.speed))
        return VoyageNoOwnshipSpeed;
    if (!std::isfinite(ship.course))
        return VoyageNoOwnshipCourse;
    // A turn's wheel-over points must fit on the legs on both sides of its waypoint.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        Measure const in = measure(points[i - 1].position, points[i].position, points[i - 1].legGeometry);
        Measure const out = measure(points[i].position, points[i + 1].position, points[i].legGeometry);
        double const wheelOver = wheelOverMetres(points[i].turnRadius, angleBetween(in.azimuth, out.azimuth));
        if (wheelOver > in.metres || wheelOver > out.metres)
            return VoyageTurningRadiusOutOfLimit;
    }
    return VoyageStarted;
}

SimActiveVoyage::SimActiveVoyage(Route route, unsigned waypointIndex)
    : m_route(std::move(route)), m_startLeg(waypointIndex == 0 ? 0 : waypointIndex - 1)
{
    std::vector<Waypoint> const& points = m_route.waypoints;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        Measure const m = measure(points[i].position, points[i + 1].position, points[i].legGeometry);
        m_legs.push_back({m.metres, m.azimuth});
    }
    m_afterLeg.assign(m_legs.size(), 0.0);
    for (std::size_t i = m_legs.size(); i-- > 1;)
        m_afterLeg[i - 1] = m_afterLeg[i] + m_legs[i].metres;
}

double SimActiveVoyage::turnWheelOver(std::size_t waypoint) const
{
    if (waypoint == 0 || waypoint >= m_legs.size())
        return 0.0;
    return wheelOverMetres(m_route.waypoints[waypoint].turnRadius,
                           angleBetween(m_legs[waypoint - 1].azimuth, m_legs[waypoint].azimuth));
}

IVoyageParametersSP SimActiveVoyage::compute(VoyagePredictParameters const& prediction, double speedKnots) const
{
    std::vector<Waypoint> const& points = m_route.waypoints;
    QGeoCoordinate const& position = prediction.position;
    std::size_t const n = points.size();
    if (!position.isValid() || n < 2 || m_startLeg + 1 >= n)
        return {};
    auto const legOf = [this](std::size_t i) { return Measure{m_legs[i].metres, m_legs[i].azimuth}; };
    // The leg sailed: the nearest one from the start leg on, the earlier of two as near.
    std::size_t leg = m_startLeg;
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t i = m_startLeg; i + 1 < n; ++i) {
        LegOffset const offset = offsetFrom(points[i].position, legOf(i), position, points[i].legGeometry);
        double const beyond = std::max({-offset.along, offset.along - m_legs[i].metres, 0.0});
        double const distance = std::hypot(offset.across, beyond);
        if (distance < nearest - 1.0) {
            nearest = distance;
            leg = i;
        }
    }
    // From the wheel-over line of the turn ahead, or once past the waypoint's bisector when it
    // has no turn radius, the new leg is the leg sailed.
    if (leg + 2 < n) {
        LegOffset const onLeg = offsetFrom(points[leg].position, legOf(leg), position, points[leg].legGeometry);
        if (m_legs[leg].metres - onLeg.along <= turnWheelOver(leg + 1)
            || beyondBisector(points[leg + 1].position, m_legs[leg].azimuth, m_legs[leg + 1].azimuth, position,
                              points[leg + 1].legGeometry))
            ++leg;
    }
    std::size_t const next = leg + 1;
    Waypoint const& start = points[leg];
    Measure const legMeasure = legOf(leg);
    LegOffset const offset = offsetFrom(start.position, legMeasure, position, start.legGeometry);
    Measure const toNext = measure(position, points[next].position, start.legGeometry);
    bool const turnAhead = next + 1 < n;
    Measure const nextLeg = turnAhead ? legOf(next) : legMeasure;
    double const wheelOver = turnAhead ? turnWheelOver(next) : 0.0;
    double const toEnd = toNext.metres + m_afterLeg[leg];
    // The turn onto this leg goes on until the ship leaves its arc.
    bool const turning = leg > m_startLeg && offset.along < std::max(turnWheelOver(leg), kShortestTurnMetres);

    bool const within = withinLimits(start, offset.across);
    bool predictedWithin = within;
    double const course = std::isfinite(prediction.cog) ? prediction.cog : prediction.heading;
    if (std::isfinite(course) && prediction.predictedRun > 0.0) {
        double lat = 0, lon = 0;
        GeographicLib::Geodesic::WGS84().Direct(position.latitude(), position.longitude(), course,
                                                prediction.predictedRun * kMetresPerMile, lat, lon);
        QGeoCoordinate const predicted(lat, std::remainder(lon, 360.0));
        predictedWithin = withinLimits(start, offsetFrom(start.position, legMeasure, predicted, start.legGeometry).across);
    }

    std::map<int, QVariant> values{
        {0, int(next)},
        {2, offset.across / kMetresPerMile},
        {3, toEnd / kMetresPerMile},
        {7, (toNext.metres - wheelOver) / kMetresPerMile},
        {11, legMeasure.azimuth},
        {17, turning},
        {21, int(n - 1)},
        {29, nextLeg.azimuth},
        {30, turnAhead ? nextLeg.metres / kMetresPerMile : 0.0},
        {36, within},
        {37, predictedWithin},
    };
    std::map<unsigned, std::int64_t> times;
    double const metresPerSecond = speedKnots * kMetresPerMile / 3600.0;
    bool const moving = std::isfinite(metresPerSecond) && metresPerSecond > 0.0;
    if (moving) {
        auto const millisecondsFor = [&](double metres) { return std::int64_t(std::llround(metres / metresPerSecond * 1000.0)); };
        // The ship leaves a waypoint on the way only after its stay: a waypoint is reached the
        // sailing time plus the stays at the waypoints before it, so that each arrival follows
        // the departure before it by the leg's time. The last waypoint's stay delays nothing.
        double ahead = toNext.metres;
        std::int64_t staying = 0;
        for (std::size_t i = next; i < n; ++i) {
            times[unsigned(i)] = millisecondsFor(ahead) + staying;
            if (i < m_legs.size()) {
                ahead += m_legs[i].metres;
                staying += std::int64_t(std::max(points[i].stayTime, 0)) * 1000;
            }
        }
        std::int64_t const toLast = times[unsigned(n - 1)];
        values[13] = qint64(times[unsigned(next)]);
        values[25] = qint64(toLast);
        values[6] = quint64(QDateTime::currentMSecsSinceEpoch() + toLast);
    }

    // Event marks of the legs not yet passed, active within their warning distance or time.
    std::vector<std::uint64_t> active;
    std::uint64_t flat = 0;
    for (std::size_t w = 0; w < n; ++w) {
        for (RouteEventMark const& mark : points[w].eventMarks) {
            if (w >= leg && mark.position.isValid()) {
                double const metres = measure(position, mark.position, 1).metres;
                bool const near = metres <= mark.warningDistance * kMetresPerMile;
                bool const soon = moving && mark.warningTime > 0 && metres / metresPerSecond <= mark.warningTime * 60.0;
                if (near || soon)
                    active.push_back(flat);
            }
            ++flat;
        }
    }
    return std::make_shared<SimVoyageParameters>(std::move(values), std::move(times), std::move(active));
}

SimVoyage::SimVoyage(std::vector<QGeoCoordinate> waypoints) : m_waypoints(std::move(waypoints)) {}

std::map<int, QVariant> SimVoyage::state(QGeoCoordinate const& position, double speedKnots)
{
    std::size_t const n = m_waypoints.size();
    if (!position.isValid() || n < 3)
        return {};
    auto at = [&](std::size_t i) { return m_waypoints[i % n]; };
    std::size_t leg = 0;
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < n; ++i) {
        double const distance = distanceToLeg(position, at(i), at(i + 1));
        if (distance < best) {
            best = distance;
            leg = i;
        }
    }
    // A turn runs from its wheel-over point to as far past the waypoint; from its start the leg
    // after the waypoint is the leg sailed.
    if (position.distanceTo(at(leg + 1)) <= kWheelOverMetres)
        leg = (leg + 1) % n;
    // A turn is under way only where the ship came to it along the leg before: one placed on a
    // leg near its start did not turn onto it.
    bool const withinTurn = position.distanceTo(at(leg)) <= kWheelOverMetres;
    if (!withinTurn)
        m_turningOnto.reset();
    else if (m_legSailed == (leg + n - 1) % n)
        m_turningOnto = leg;
    m_legSailed = leg;
    std::size_t const next = (leg + 1) % n;
    double const toWheelOver = position.distanceTo(at(next)) - kWheelOverMetres;
    std::map<int, QVariant> values{
        {0, int(next)},
        {11, at(leg).azimuthTo(at(next))},
        {17, withinTurn && m_turningOnto == leg},
        {29, at(next).azimuthTo(at(next + 1))},
    };
    double const metresPerSecond = speedKnots * 1852.0 / 3600.0;
    if (std::isfinite(metresPerSecond) && metresPerSecond > 0.0)
        values[13] = qint64(std::llround(toWheelOver / metresPerSecond * 1000.0));
    return values;
}

bool SimRoutesManager::calculateVoyageParameters(std::shared_ptr<VoyagePredictParameters> prediction,
                                                 IVoyageParametersSP& parameters)
{
    m_journal.record("calculateVoyageParameters", prediction ? prediction->position.latitude() : QVariant(),
                     prediction ? prediction->position.longitude() : QVariant());
    if (!prediction)
        return false;
    // The speed over ground as the module gave it to the engine's own ship.
    SimVoyageShip ship;
    {
        std::lock_guard lock(m_voyageMutex);
        if (!m_shipSource || !m_shipSource(ship))
            ship.speed = std::numeric_limits<double>::quiet_NaN();
        if (m_voyage) {
            IVoyageParametersSP computed = m_voyage->compute(*prediction, ship.speed);
            if (!computed)
                return false;
            parameters = std::move(computed);
            return true;
        }
    }
    std::map<int, QVariant> values;
    {
        std::lock_guard lock(m_voyageMutex);
        values = m_scriptedVoyage.state(prediction->position, ship.speed);
    }
    if (values.empty())
        return false;
    parameters = std::make_shared<SimVoyageParameters>(std::move(values));
    return true;
}

void SimRoutesManager::startVoyage(RouteSP route, unsigned int waypointIndex)
{
    m_journal.record("startVoyage", route ? QString::fromStdWString(route->uid) : QVariant(), waypointIndex);
    StartVoyageResult result = VoyageEmptyRoute;
    {
        std::lock_guard lock(m_voyageMutex);
        SimVoyageShip ship;
        if (m_voyage)
            result = VoyageAnotherRouteActivated;
        else if (route && (!m_shipSource || !m_shipSource(ship)))
            result = VoyageNoShipPosition;
        else if (route)
            result = SimActiveVoyage::check(*route, waypointIndex, ship);
        if (result == VoyageStarted)
            m_voyage = std::make_unique<SimActiveVoyage>(*route, waypointIndex);
    }
    if (result == VoyageStarted)
        drawShown(scenes());
    notify(36, result);
}

bool SimRoutesManager::stopVoyage()
{
    m_journal.record("stopVoyage");
    if (m_refuseVoyageStop)
        return false;
    {
        std::lock_guard lock(m_voyageMutex);
        m_voyage.reset();
    }
    drawShown(scenes());
    notify(37, std::any());
    return true;
}

std::shared_ptr<Route const> SimRoutesManager::activeRoute() const
{
    std::lock_guard lock(m_voyageMutex);
    return m_voyage ? std::make_shared<Route const>(m_voyage->route()) : nullptr;
}

void SimRoutesManager::setNotify(Notify notify)
{
    std::lock_guard lock(m_voyageMutex);
    m_notify = std::move(notify);
}

void SimRoutesManager::setShipSource(ShipSource source)
{
    std::lock_guard lock(m_voyageMutex);
    m_shipSource = std::move(source);
}

void SimRoutesManager::notify(int eventId, std::any const& payload) const
{
    Notify send;
    {
        std::lock_guard lock(m_voyageMutex);
        send = m_notify;
    }
    if (send)
        send(eventId, payload);
}

} // namespace sim
