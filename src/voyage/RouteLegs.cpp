#include "RouteLegs.h"

#include <velmora/sdk/ISdk.h>

#include <cmath>

namespace velmora::ecs {

namespace {

constexpr std::int32_t kRhumbLine = 0;
constexpr double kMetresPerMile = 1852.0;

double normalizedBearing(double degrees)
{
    double const bearing = std::fmod(degrees, 360.0);
    return bearing < 0.0 ? bearing + 360.0 : bearing;
}

std::optional<LegMeasure> rhumbLine(QGeoCoordinate const& from, QGeoCoordinate const& to, ISdkManager const* engine)
{
    double miles = 0.0;
    double azimuth = 0.0;
    double azimuthAtEnd = 0.0; // the same all along a rhumb line
    if (!engine || !engine->inverseRhumb(from, to, miles, azimuth, azimuthAtEnd) || !std::isfinite(miles)
        || !std::isfinite(azimuth))
        return std::nullopt;
    LegMeasure leg;
    leg.lengthMetres = miles * kMetresPerMile;
    leg.initialBearing = leg.lengthMetres > 0.0 ? normalizedBearing(azimuth) : 0.0;
    return leg;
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

} // namespace velmora::ecs
