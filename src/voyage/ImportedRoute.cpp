/*
 * Checks a route read from a file before it is used. A waypoint or event mark without a usable
 * position, or a leg geometry other than 0 or 1, refuses the whole route with a message in
 * m_refusal. Other out-of-range values are set to zero and each is described in m_mended. check
 * walks the waypoints in order and stops at the first refusal, so earlier waypoints may already be
 * mended. Then it makes ids unique and mends the version, the times and the check settings.
 * m_changed tells whether the route now differs from the file.
 */
#include "ImportedRoute.h"

#include <QCoreApplication>

#include <cmath>
#include <set>
#include <type_traits>
#include <utility>

namespace velmora::ecs {

namespace {

QString text(char const* source)
{
    return QCoreApplication::translate("ImportedRoute", source);
}

bool isValidPosition(QGeoCoordinate const& position)
{
    double const latitude = position.latitude();
    double const longitude = position.longitude();
    // The position must be valid by Qt's test and also have finite latitude within ±90 and
    // longitude within ±180.
    return position.isValid() && std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90.0 &&
           std::abs(longitude) <= 180.0;
}

QString numberText(double value)
{
    // Up to ten significant digits, so 12345.678 prints as written and 1e300 prints as 1e+300.
    return QString::number(value, 'g', 10);
}

QString waypointText(int number)
{
    return text("Waypoint %1").arg(number);
}

} // namespace

bool ImportedRoute::check(Route& route)
{
    m_refusal.clear();
    m_mended.clear();
    // A status read from the file counts as a change, since it is reset to not checked just below.
    m_changed = route.checkStatus != RouteNotChecked;
    // The file's check result is no check made here.
    route.checkStatus = RouteNotChecked;
    for (std::size_t index = 0; index < route.waypoints.size(); ++index) {
        // Waypoints are numbered from 1 in messages; the first refusal ends the check with later
        // waypoints left unseen.
        if (!checkWaypoint(route.waypoints[index], int(index) + 1))
            return false;
    }
    makeIdsUnique(route);
    // Only a negative version is mended; there is no upper bound.
    if (route.version < 0) {
        m_mended << text("Route version %1 is out of range: not set").arg(route.version);
        route.version = 0;
        m_changed = true;
    }
    clearTime(route.createdTime, text("creation time"));
    clearTime(route.changedTime, text("time of last change"));
    clearTime(route.etd, text("ETD"));
    RouteCheckSettingsParams& settings = route.checkSettings;
    // A waypoint number of 0 leaves the waypoint prefix off the message.
    clearOutside(settings.catzoc, 0, kMaxCatzocMetres, text("Accuracy of mapping of relief forms"), 0);
    clearOutside(settings.minDistance, 0, kMaxMinDistanceMetres, text("Minimum distance to hazards"), 0);
    clearOutside(settings.skp, 0.0, kMaxPositioningErrorMetres, text("Expected positioning error"), 0);
    return true;
}

bool ImportedRoute::checkWaypoint(Waypoint& waypoint, int number)
{
    if (!isValidPosition(waypoint.position)) {
        m_refusal = text("%1: no valid position").arg(waypointText(number));
        return false;
    }
    // Going by the message, 0 is rhumb line and 1 is great circle; any other value refuses the
    // route.
    if (waypoint.legGeometry != 0 && waypoint.legGeometry != 1) {
        m_refusal = text("%1: LEG GEOMETRY %2 is neither rhumb line nor great circle")
                        .arg(waypointText(number))
                        .arg(waypoint.legGeometry);
        return false;
    }
    for (std::size_t index = 0; index < waypoint.eventMarks.size(); ++index) {
        if (!isValidPosition(waypoint.eventMarks[index].position)) {
            m_refusal = text("%1, event mark %2: no valid position").arg(waypointText(number)).arg(index + 1);
            return false;
        }
    }
    clearOutside(waypoint.turnRadius, 0.0, kMaxTurnRadiusNm, text("TURNING"), number);
    clearOutside(waypoint.xtdPort, 0.0, kMaxCrossTrackNm, text("XTD PORT"), number);
    clearOutside(waypoint.xtdStarboard, 0.0, kMaxCrossTrackNm, text("XTD STB"), number);
    clearOutside(waypoint.plannedSpeed, 0.0, kMaxPlannedSpeedKn, text("SPEED"), number);
    clearOutside(waypoint.stayTime, 0, kMaxStaySeconds, text("STAY TIME"), number);
    // The leg values belong to the routes module and the chart engine: only a value that is no
    // number at all is replaced, by the record's default.
    Waypoint const defaults;
    // Each pair holds a pointer, so the write reaches the waypoint. A NaN or infinite value takes
    // the default record's value and sets m_changed, but adds no line to m_mended.
    for (auto [value, fallback] : {std::pair{&waypoint.legValue1, defaults.legValue1},
                                   std::pair{&waypoint.legValue2, defaults.legValue2},
                                   std::pair{&waypoint.legValue3, defaults.legValue3}}) {
        if (!std::isfinite(*value)) {
            *value = fallback;
            m_changed = true;
        }
    }
    // Event-mark messages carry the waypoint's number, not the mark's index.
    for (RouteEventMark& mark : waypoint.eventMarks) {
        clearOutside(mark.warningDistance, 0.0, kMaxWarningDistanceNm, text("NOTIFICATION FOR (NM)"), number);
        clearOutside(mark.warningTime, 0, kMaxWarningMinutes, text("NOTIFICATION FOR (min)"), number);
    }
    return true;
}

void ImportedRoute::makeIdsUnique(Route& route)
{
    // Every id in the file is collected first, so a new id can never clash with one held by a
    // later waypoint.
    std::set<std::int32_t> taken;
    for (Waypoint const& waypoint : route.waypoints)
        taken.insert(waypoint.id);
    std::set<std::int32_t> seen;
    std::int32_t candidate = 0;
    for (std::size_t index = 0; index < route.waypoints.size(); ++index) {
        Waypoint& waypoint = route.waypoints[index];
        // Example: ids 5, 5, 0 give taken {0, 5}; the first 5 stays, the second skips the taken 0
        // and becomes 1, and 0 stays. candidate only grows, so each search resumes where the last
        // one stopped.
        if (seen.insert(waypoint.id).second)
            continue;
        // The first holder keeps the id; a later one takes the lowest number no waypoint holds.
        while (taken.count(candidate))
            ++candidate;
        std::int32_t const old = waypoint.id;
        waypoint.id = candidate;
        taken.insert(candidate);
        seen.insert(candidate);
        m_mended << text("%1: id %2 is taken by an earlier waypoint, now %3")
                        .arg(waypointText(int(index) + 1))
                        .arg(old)
                        .arg(waypoint.id);
        m_changed = true;
    }
}

template <typename T>
void ImportedRoute::clearOutside(T& value, T low, T high, QString const& field, int waypointNumber)
{
    // Bounds are inclusive; the finite test also rejects NaN and infinities for floating types.
    bool inside = value >= low && value <= high;
    if constexpr (std::is_floating_point_v<T>)
        inside = inside && std::isfinite(value);
    if (inside)
        return;
    QString const where = waypointNumber > 0 ? waypointText(waypointNumber) + QStringLiteral(": ") : QString();
    // Example: an XTD PORT of -0.5 on waypoint 3 logs "Waypoint 3: XTD PORT -0.5 is out of range:
    // not set" and becomes 0.
    m_mended << where + text("%1 %2 is out of range: not set").arg(field, numberText(double(value)));
    value = T(0);
    m_changed = true;
}

void ImportedRoute::clearTime(std::int64_t& time, QString const& field)
{
    // Times from 0 to kLatestTime inclusive are kept; anything else becomes 0 with a message.
    if (time >= 0 && time <= kLatestTime)
        return;
    m_mended << text("Route %1 %2 is out of range: not set").arg(field).arg(time);
    time = 0;
    m_changed = true;
}

} // namespace velmora::ecs
