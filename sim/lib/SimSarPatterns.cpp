#include "SimSarPatterns.h"
#include "SimGeometry.h"

#include <GeographicLib/AzimuthalEquidistant.hpp>
#include <GeographicLib/Geodesic.hpp>

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace sim {

namespace {

constexpr double kMetresPerMile = 1852.0;

QGeoCoordinate direct(QGeoCoordinate const& from, double bearing, double miles)
{
    double lat = 0;
    double lon = 0;
    GeographicLib::Geodesic::WGS84().Direct(from.latitude(), from.longitude(), bearing, miles * kMetresPerMile, lat,
                                            lon);
    return QGeoCoordinate(lat, std::remainder(lon, 360.0));
}

// Expanding square from the datum: legs of 1, 1, 2, 2, 3, 3 ... spacings, each turned 90° to the
// side, until a leg would reach beyond the search radius from the datum.
std::vector<QGeoCoordinate> expandingSquare(SARPatternParams const& p)
{
    double const turn = p.side == 0 ? 90.0 : -90.0;
    std::vector<QGeoCoordinate> points{p.commencePoint};
    double bearing = p.legBearing;
    for (int leg = 0;; ++leg) {
        double const length = (leg / 2 + 1) * p.searchWidth;
        // The square's half side after this leg.
        if (length / 2 > p.searchRadius && points.size() > 2)
            break;
        points.push_back(direct(points.back(), bearing, length));
        bearing += turn;
        if (points.size() > kMaxSarWaypoints)
            return {};
    }
    return points;
}

// Sector search: three triangles of side R about the datum, turns of 120° to the side; the
// track passes the datum between the triangles and ends there.
std::vector<QGeoCoordinate> sectorSearch(SARPatternParams const& p)
{
    double const s = p.side == 0 ? 1.0 : -1.0;
    QGeoCoordinate const& d = p.commencePoint;
    auto const at = [&](double angle) { return direct(d, p.legBearing + s * angle, p.searchRadius); };
    return {d, at(0), at(60), d, at(240), at(300), d, at(120), at(180), d};
}

// Parallel track over the area: tracks along its longest side, one spacing apart, the first half
// a spacing inside; each runs from edge to edge of the area and the next is joined at its end.
std::vector<QGeoCoordinate> parallelTrack(SARPatternParams const& p)
{
    std::vector<QGeoCoordinate> const& area = p.searchArea;
    double lat0 = 0;
    double lon0 = 0;
    for (QGeoCoordinate const& c : area) {
        lat0 += c.latitude() / area.size();
        lon0 += c.longitude() / area.size();
    }
    GeographicLib::AzimuthalEquidistant const plane(GeographicLib::Geodesic::WGS84());
    std::vector<std::pair<double, double>> xy;
    for (QGeoCoordinate const& c : area) {
        double x = 0;
        double y = 0;
        double azi = 0;
        double rk = 0;
        plane.Forward(lat0, lon0, c.latitude(), c.longitude(), x, y, azi, rk);
        xy.emplace_back(x / kMetresPerMile, y / kMetresPerMile);
    }
    // Turn the plane so that the longest side runs along x.
    std::size_t longest = 0;
    double longestLength = -1;
    for (std::size_t i = 0; i < xy.size(); ++i) {
        auto const& [ax, ay] = xy[i];
        auto const& [bx, by] = xy[(i + 1) % xy.size()];
        double const length = std::hypot(bx - ax, by - ay);
        if (length > longestLength) {
            longestLength = length;
            longest = i;
        }
    }
    auto const& [ax, ay] = xy[longest];
    auto const& [bx, by] = xy[(longest + 1) % xy.size()];
    double const angle = std::atan2(by - ay, bx - ax);
    double const c = std::cos(-angle);
    double const s = std::sin(-angle);
    for (auto& [x, y] : xy)
        std::tie(x, y) = std::pair(x * c - y * s, x * s + y * c);
    double yMin = std::numeric_limits<double>::max();
    double yMax = std::numeric_limits<double>::lowest();
    for (auto const& [x, y] : xy) {
        yMin = std::min(yMin, y);
        yMax = std::max(yMax, y);
    }
    if (!(yMax - yMin > 0) || (yMax - yMin) / p.searchWidth > kMaxSarWaypoints / 2.0)
        return {};
    // Sweeping towards +y turns left at the end of a track running towards +x.
    bool const upwards = p.side != 0;
    std::vector<QGeoCoordinate> points;
    bool forward = true;
    for (double offset = p.searchWidth / 2; offset < yMax - yMin; offset += p.searchWidth) {
        double const y = upwards ? yMin + offset : yMax - offset;
        double from = std::numeric_limits<double>::max();
        double to = std::numeric_limits<double>::lowest();
        for (std::size_t i = 0; i < xy.size(); ++i) {
            auto const& [x1, y1] = xy[i];
            auto const& [x2, y2] = xy[(i + 1) % xy.size()];
            if ((y1 - y) * (y2 - y) > 0 || y1 == y2)
                continue;
            double const x = x1 + (y - y1) / (y2 - y1) * (x2 - x1);
            from = std::min(from, x);
            to = std::max(to, x);
        }
        if (from > to)
            continue;
        if (!forward)
            std::swap(from, to);
        for (double x : {from, to}) {
            double const px = x * std::cos(angle) - y * std::sin(angle);
            double const py = x * std::sin(angle) + y * std::cos(angle);
            double lat = 0;
            double lon = 0;
            double azi = 0;
            double rk = 0;
            plane.Reverse(lat0, lon0, px * kMetresPerMile, py * kMetresPerMile, lat, lon, azi, rk);
            points.emplace_back(lat, std::remainder(lon, 360.0));
        }
        forward = !forward;
    }
    return points;
}

QString patternName(int type)
{
    switch (type) {
    case 0: return QStringLiteral("SAR Square");
    case 1: return QStringLiteral("SAR Sector");
    default: return QStringLiteral("SAR Parallel track");
    }
}

// A route key made from the clock reads as the local date and time it was made at; any other
// key as it is.
QString keyText(std::wstring const& uid)
{
    QString const key = QString::fromStdWString(uid);
    bool isNumber = false;
    qint64 const seconds = key.toLongLong(&isNumber);
    constexpr qint64 kClockKeysFrom = 1000000000; // September 2001
    if (!isNumber || seconds < kClockKeysFrom)
        return key;
    return QDateTime::fromSecsSinceEpoch(seconds).toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

} // namespace

bool layOutSarPattern(SARPatternParams const& params, Route& route)
{
    if (!(params.searchWidth > 0) || !std::isfinite(params.searchWidth) || !std::isfinite(params.legBearing))
        return false;
    std::vector<QGeoCoordinate> points;
    switch (params.patternType) {
    case 0:
    case 1:
        if (!params.commencePoint.isValid() || !(params.searchRadius > 0) || !std::isfinite(params.searchRadius))
            return false;
        points = params.patternType == 0 ? expandingSquare(params) : sectorSearch(params);
        break;
    case 2:
        if (params.searchArea.size() < 3)
            return false;
        points = parallelTrack(params);
        break;
    default:
        return false;
    }
    if (points.size() < 2 || points.size() > kMaxSarWaypoints)
        return false;
    route.name = (patternName(params.patternType) + QLatin1Char(' ') + keyText(route.uid)).toStdWString();
    route.waypoints.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
        Waypoint waypoint;
        waypoint.position = points[i];
        waypoint.id = static_cast<std::int32_t>(i);
        waypoint.name = QStringLiteral("WP%1").arg(i + 1).toStdWString();
        waypoint.plannedSpeed = params.speed > 0 && std::isfinite(params.speed) ? params.speed : 0.0;
        waypoint.xtdPort = params.searchWidth / 2;
        waypoint.xtdStarboard = params.searchWidth / 2;
        waypoint.legGeometry = 0;
        route.waypoints.push_back(waypoint);
    }
    return true;
}

} // namespace sim
