/*
 * Measures route legs and finds the leg nearest to a position. measureLeg sends a rhumb-line leg
 * to the chart engine's inverse rhumb task and any other leg to QGeoCoordinate's great-circle
 * distance and azimuth. Both paths turn the bearing into the range [0, 360) and give a bearing of
 * 0 for a leg of zero length. nearestLegEnd maps every waypoint onto a local flat plane in meters
 * with the position at the origin, and picks the segment closest to that origin. No state is kept
 * between calls.
 */
#include "RouteLegs.h"

#include <velmora/sdk/ISdk.h>

#include <QPointF>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::ecs {

namespace {

// The legGeometry value that means a rhumb line; every other value is measured as a great circle.
constexpr std::int32_t kRhumbLine = 0;
constexpr double kMetresPerMile = 1852.0;

double normalizedBearing(double degrees)
{
    // fmod keeps the sign of its argument, so −90 stays −90 and is moved to 270; 720 becomes 0.
    double const bearing = std::fmod(degrees, 360.0);
    return bearing < 0.0 ? bearing + 360.0 : bearing;
}

std::optional<LegMeasure> rhumbLine(QGeoCoordinate const& from, QGeoCoordinate const& to, ISdkManager const* engine)
{
    double miles = 0.0;
    double azimuth = 0.0;
    double azimuthAtEnd = 0.0; // the same all along a rhumb line
    // A missing engine, a failed task or a non-finite length or azimuth gives no measure, and
    // never a zero-length leg.
    if (!engine || !engine->inverseRhumb(from, to, miles, azimuth, azimuthAtEnd) || !std::isfinite(miles)
        || !std::isfinite(azimuth))
        return std::nullopt;
    LegMeasure leg;
    leg.lengthMetres = miles * kMetresPerMile;
    leg.initialBearing = leg.lengthMetres > 0.0 ? normalizedBearing(azimuth) : 0.0;
    return leg;
}

// Metres from the origin of a flat projection to the segment a-b of it.
double distanceToSegment(QPointF const& a, QPointF const& b)
{
    QPointF const d = b - a;
    double const length2 = QPointF::dotProduct(d, d);
    // The origin is projected onto the segment, with the parameter clamped to the segment.
    // Example: a(−3,4), b(3,4) give t = 18/36 = 0.5, nearest point (0,4), distance 4. When a
    // equals b the distance is to a.
    double const t = length2 > 0.0 ? std::clamp(QPointF::dotProduct(-a, d) / length2, 0.0, 1.0) : 0.0;
    QPointF const nearest = a + t * d;
    return std::hypot(nearest.x(), nearest.y());
}

LegMeasure greatCircle(QGeoCoordinate const& from, QGeoCoordinate const& to)
{
    LegMeasure leg;
    leg.lengthMetres = from.distanceTo(to);
    leg.initialBearing = leg.lengthMetres > 0.0 ? normalizedBearing(from.azimuthTo(to)) : 0.0;
    return leg;
}

} // namespace

std::optional<LegMeasure> measureLeg(QGeoCoordinate const& from, QGeoCoordinate const& to,
                                     std::int32_t legGeometry, ISdkManager const* engine)
{
    if (!from.isValid() || !to.isValid())
        return std::nullopt;
    return legGeometry == kRhumbLine ? rhumbLine(from, to, engine) : greatCircle(from, to);
}

std::optional<LegMeasure> measureLeg(Waypoint const& start, Waypoint const& end, ISdkManager const* engine)
{
    return measureLeg(start.position, end.position, start.legGeometry, engine);
}

std::optional<unsigned> nearestLegEnd(std::vector<Waypoint> const& waypoints, QGeoCoordinate const& position)
{
    if (waypoints.size() < 2 || !position.isValid())
        return std::nullopt;
    double const cosLat = std::cos(qDegreesToRadians(position.latitude()));
    auto const flat = [&](QGeoCoordinate const& point) {
        // remainder wraps the longitude difference into [−180, 180], so points on either side of
        // the antimeridian stay close: −179.5 against 179.5 gives 1°, not −359°.
        double const east = std::remainder(point.longitude() - position.longitude(), 360.0);
        return QPointF(east * cosLat * 60.0 * kMetresPerMile, (point.latitude() - position.latitude()) * 60.0 * kMetresPerMile);
    };
    std::optional<unsigned> end;
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < waypoints.size(); ++i) {
        double const distance = distanceToSegment(flat(waypoints[i].position), flat(waypoints[i + 1].position));
        // The strict comparison keeps the earlier leg when two are equally near.
        if (distance < nearest) {
            nearest = distance;
            end = static_cast<unsigned>(i + 1);
        }
    }
    return end;
}

} // namespace velmora::ecs
