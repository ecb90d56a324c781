#include "RouteLegs.h"

#include <GeographicLib/Rhumb.hpp>

#include <cmath>

namespace velmora::ecs {

namespace {

constexpr std::int32_t kRhumbLine = 0;

// The mean earth radius, metres, that QGeoCoordinate::distanceTo measures great circles with.
constexpr double kQtEarthRadiusMetres = 6371007.2;

double normalizedBearing(double degrees)
{
    double const bearing = std::fmod(degrees, 360.0);
    return bearing < 0.0 ? bearing + 360.0 : bearing;
}

LegMeasure rhumbLine(QGeoCoordinate const& from, QGeoCoordinate const& to)
{
    static GeographicLib::Rhumb const sphere(kQtEarthRadiusMetres, 0.0, false);
    LegMeasure leg;
    double azimuth = 0.0;
    sphere.Inverse(from.latitude(), from.longitude(), to.latitude(), to.longitude(),
                   leg.lengthMetres, azimuth);
    leg.initialBearing = normalizedBearing(azimuth);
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
                                     std::int32_t legGeometry)
{
    if (!from.isValid() || !to.isValid())
        return std::nullopt;
    return legGeometry == kRhumbLine ? rhumbLine(from, to) : greatCircle(from, to);
}

std::optional<LegMeasure> measureLeg(Waypoint const& start, Waypoint const& end)
{
    return measureLeg(start.position, end.position, start.legGeometry);
}

} // namespace velmora::ecs
