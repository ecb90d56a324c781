// The stand-in routes manager's route check and route coverage over the sample chart.
//
// Each leg is walked along its geometry (rhumb line or great circle) and measured in a flat
// frame about its first waypoint, in nautical miles: good enough for legs of a coastal area.
// Threads: any; the chart and the hazard list are immutable, the record of calls is guarded.

#include "SimGroundCheck.h"
#include "SimGeometry.h"
#include "SimRouteEditor.h"
#include "SimShip.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>
#include <GeographicLib/Rhumb.hpp>

#include <QLineF>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace sim {

namespace {

// Written into the attributes of every hazard object from the entry for its class in the table
// below.
constexpr int kAttributePriority = 56004; // 1 alarm, 2 warning, 3 caution, 4 emergency alarm
constexpr int kAttributeContourDepth = 174;
constexpr int kClassDepthContour = 43;
constexpr int kAlarm = 1;
constexpr int kWarning = 2;
constexpr int kCaution = 3;
// For example, a 1 nm leg is cut into 4 pieces and gives 5 samples; a 100 nm leg would need 400
// and is held to kMaxSamples.
constexpr double kSampleNm = 0.25;       // leg samples at most this far apart
constexpr int kMaxSamples = 64;
// One metre expressed in nautical miles: waypoints closer together than this count as coinciding.
constexpr double kCoincidentNm = 1.0 / kMetresPerNm;
// A point, or a line running due north or east, has a bounding box of zero width, and without this
// margin a box of zero width would never be found to intersect another box.
constexpr double kBoxMargin = 1e-7; // degrees: keeps the boxes of points and straight lines from being empty

// The chart classes the check regards as hazards, with their kind and alert priority.
struct HazardClass {
    int classCode;
    GroundCheckFilters kind;
    int priority;
};
// Lookup is by class code alone; a chart object whose class is not listed here is never a hazard.
constexpr HazardClass kHazardClasses[] = {
    {kClassWreck, GcNavigationalHazards, kAlarm},
    {kClassObstruction, GcNavigationalHazards, kWarning},
    {kClassRock, GcNavigationalHazards, kWarning},
    {kClassBuoySafeWater, GcNavigationalHazards, kWarning},
    {kClassDepthArea, GcSafetyContour, kAlarm},
    {kClassDepthContour, GcSafetyContour, kAlarm},
    {4, GcAnchorageArea, kCaution},
    {27, GcCautionArea, kCaution},
    {83, GcMilitaryPracticeArea, kWarning},
    {82, GcMarineFarmCulture, kCaution},
    {120, GcSeaPlaneLandingArea, kCaution},
    {68, GcInshoreTrafficZone, kCaution},
    {97, GcOffshoreProductionArea, kCaution},
    {kClassRestrictedArea, GcRestrictedArea, kWarning},
    {133, GcSubmarineTransitLane, kCaution},
    {150, GcTrafficSeparationZone, kWarning},
    {25, GcInformationAreas, kCaution},
    {54, GcInformationAreas, kCaution},
    {48, GcProtectedAreas, kCaution},
    {92, GcProtectedAreas, kCaution},
    {20, GcProtectedAreas, kCaution},
    {53, GcShipRoutingSystemsAndFerryRoutes, kCaution},
    {40, GcShipRoutingSystemsAndFerryRoutes, kCaution},
    {32, GcMiscellaneous, kCaution},
    {50, GcMiscellaneous, kCaution},
};

// Returns a pointer into the static table, or null for an unlisted class, and add skips the object
// when it gets null.
HazardClass const* hazardClass(int classCode)
{
    for (HazardClass const& entry : kHazardClasses) {
        if (entry.classCode == classCode)
            return &entry;
    }
    return nullptr;
}

// Longitude becomes x and latitude becomes y, the order that the polygons and boxes below use.
QPointF lonLat(QGeoCoordinate const& point) { return {point.longitude(), point.latitude()}; }

// A flat frame about an origin, in nautical miles.
struct Frame {
    QPointF origin;
    // The cosine of the origin's latitude: at 60° it is 0.5, so one degree of longitude there is
    // 30 nm, while one degree of latitude is always 60 nm.
    double lonScale;
    explicit Frame(QPointF o) : origin(o), lonScale(std::cos(o.y() * kPi / 180.0)) {}
    QPointF operator()(QPointF p) const
    {
        // The wrap keeps legs across the antimeridian short: from an origin at longitude 179 to a
        // point at -179, dLon is -358, becomes 2 and is converted as 2°.
        double dLon = p.x() - origin.x();
        if (dLon > 180)
            dLon -= 360;
        else if (dLon < -180)
            dLon += 360;
        return {dLon * 60.0 * lonScale, (p.y() - origin.y()) * 60.0};
    }
};

// Projects p onto the line through a and b and clamps the result to the segment's ends; for a
// zero-length segment t is 0, which gives the distance to a.
double pointToSegment(QPointF p, QPointF a, QPointF b)
{
    QPointF const ab = b - a;
    double const length2 = QPointF::dotProduct(ab, ab);
    double t = length2 > 0 ? QPointF::dotProduct(p - a, ab) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    QPointF const d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

// With a single point it measures to that point; with an empty line it returns infinity.
double pointToPolyline(QPointF p, std::vector<QPointF> const& line)
{
    if (line.size() == 1)
        return std::hypot(p.x() - line[0].x(), p.y() - line[0].y());
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
        best = std::min(best, pointToSegment(p, line[i], line[i + 1]));
    return best;
}

// Only proper crossings of bounded segments count, so two polylines that do not touch are never
// reported as crossing.
bool crosses(std::vector<QPointF> const& a, std::vector<QPointF> const& b)
{
    for (std::size_t i = 0; i + 1 < a.size(); ++i) {
        QLineF const first(a[i], a[i + 1]);
        for (std::size_t j = 0; j + 1 < b.size(); ++j) {
            if (first.intersects(QLineF(b[j], b[j + 1]), nullptr) == QLineF::BoundedIntersection)
                return true;
        }
    }
    return false;
}

// Least distance between two polylines (a single point is a polyline of one point).
double polylineDistance(std::vector<QPointF> const& a, std::vector<QPointF> const& b)
{
    // Once the lines cross, the distance is zero. Otherwise the closest approach between
    // non-crossing segments lies at a vertex of one of them, so measuring every vertex against the
    // other polyline, in both directions, finds the minimum.
    if (crosses(a, b))
        return 0.0;
    double best = std::numeric_limits<double>::infinity();
    for (QPointF const& p : a)
        best = std::min(best, pointToPolyline(p, b));
    for (QPointF const& p : b)
        best = std::min(best, pointToPolyline(p, a));
    return best;
}

// The leg from one waypoint to the next, sampled along its geometry; the last waypoint alone.
std::vector<QGeoCoordinate> legSamples(Waypoint const& from, Waypoint const* to)
{
    // The last waypoint has no leg of its own: it is checked as a single point.
    if (!to)
        return {from.position};
    double const lat1 = from.position.latitude(), lon1 = from.position.longitude();
    double const lat2 = to->position.latitude(), lon2 = to->position.longitude();
    std::vector<QGeoCoordinate> samples;
    auto const sample = [&](auto&& line, double lengthMetres) {
        // A leg of zero length gives a count of 0, which is raised to 1, so every leg gives at
        // least its two end samples.
        int const count = std::clamp(int(std::ceil(lengthMetres / (kSampleNm * kMetresPerNm))), 1, kMaxSamples);
        for (int i = 0; i <= count; ++i) {
            double lat = 0, lon = 0;
            line(lengthMetres * i / count, lat, lon);
            samples.emplace_back(lat, lon);
        }
    };
    // legGeometry 0 means a rhumb line, which is sampled along its constant azimuth; any other
    // value means a great circle, which is sampled along the geodesic.
    if (from.legGeometry == 0) {
        static GeographicLib::Rhumb const rhumb(GeographicLib::Constants::WGS84_a(),
                                                GeographicLib::Constants::WGS84_f());
        double length = 0, azimuth = 0;
        rhumb.Inverse(lat1, lon1, lat2, lon2, length, azimuth);
        sample([&](double s, double& lat, double& lon) { rhumb.Direct(lat1, lon1, azimuth, s, lat, lon); }, length);
    } else {
        GeographicLib::Geodesic const& geodesic = GeographicLib::Geodesic::WGS84();
        GeographicLib::GeodesicLine const line = geodesic.InverseLine(lat1, lon1, lat2, lon2);
        sample([&](double s, double& lat, double& lon) { line.Position(s, lat, lon); }, line.Distance());
    }
    return samples;
}

double legDistanceNm(QGeoCoordinate const& a, QGeoCoordinate const& b)
{
    return geodesicDistance(a, b) / kMetresPerNm;
}

double azimuth(QGeoCoordinate const& a, QGeoCoordinate const& b)
{
    double s12 = 0, azi1 = 0, azi2 = 0;
    GeographicLib::Geodesic::WGS84().Inverse(a.latitude(), a.longitude(), b.latitude(), b.longitude(), s12, azi1, azi2);
    return azi1;
}

// Coinciding neighbours, or a turn whose wheel-over distance is longer than a leg beside it.
bool incorrectGeometry(std::vector<Waypoint> const& waypoints, std::size_t i)
{
    // A waypoint without a valid position, or one with a neighbour that has no valid position, is
    // always counted as incorrect geometry.
    Waypoint const& here = waypoints[i];
    if (!here.position.isValid())
        return true;
    Waypoint const* previous = i > 0 ? &waypoints[i - 1] : nullptr;
    Waypoint const* next = i + 1 < waypoints.size() ? &waypoints[i + 1] : nullptr;
    for (Waypoint const* neighbour : {previous, next}) {
        if (neighbour && (!neighbour->position.isValid() || legDistanceNm(here.position, neighbour->position) < kCoincidentNm))
            return true;
    }
    // Only an inner waypoint with a positive turn radius can have a turn that does not fit.
    if (!previous || !next || here.turnRadius <= 0)
        return false;
    // The difference between the outgoing and incoming azimuths, folded into 0..180: azimuths 350
    // and 10 give 340, which becomes a 20° turn.
    double turn = std::fabs(azimuth(here.position, next->position) - azimuth(previous->position, here.position));
    if (turn > 180)
        turn = 360 - turn;
    // Half-angle tangent times radius: a 90° turn with radius 0.5 gives 0.5·tan 45° = 0.5 nm,
    // which is too long if either neighbouring leg is shorter than 0.5 nm.
    double const wheelOver = here.turnRadius * std::tan(turn * kPi / 360.0);
    return wheelOver > legDistanceNm(previous->position, here.position) || wheelOver > legDistanceNm(here.position, next->position);
}

} // namespace

// One hazard object of the chart with what the check needs to measure it quickly.
struct SimHazard {
    std::shared_ptr<SimChartObject> object;
    GroundCheckFilters kind;
    int classCode;
    // True only for a closed ring of more than three points; only such a hazard can have a route
    // sample found inside it.
    bool area;
    double depth; // depth areas and contours: the shallowest depth; else unused
    std::vector<QPointF> points; // longitude, latitude
    // Lon/lat bounding box widened by kBoxMargin, used to skip far hazards before any distance is
    // measured.
    QRectF box;
};

class SimRoutesManager::Hazards {
public:
    // Builds the hazard list once per chart, so each route check only filters and measures it.
    explicit Hazards(SimChartData const& chart)
    {
        auto const add = [this](int classCode, std::map<int, QVariant> attributes, std::vector<QGeoCoordinate> points,
                                double depth = 0.0) {
            HazardClass const* entry = hazardClass(classCode);
            if (!entry || points.empty())
                return;
            attributes[kAttributePriority] = entry->priority;
            SimHazard hazard{nullptr, entry->kind, classCode, false, depth, {}, {}};
            for (QGeoCoordinate const& point : points)
                hazard.points.push_back(lonLat(point));
            // A closed triangle has four points and so counts as an area; a single danger point or
            // an open contour does not.
            hazard.area = points.size() > 3 && points.front() == points.back();
            hazard.box = QPolygonF(QVector<QPointF>(hazard.points.begin(), hazard.points.end()))
                             .boundingRect()
                             .adjusted(-kBoxMargin, -kBoxMargin, kBoxMargin, kBoxMargin);
            hazard.object = std::make_shared<SimChartObject>(classCode, std::move(attributes), std::move(points));
            m_list.push_back(std::move(hazard));
        };
        // Turns an x/y polygon into latitude/longitude and closes it if its first and last points
        // differ, so that depth areas pass the area test above.
        auto const ring = [](QPolygonF const& polygon) {
            std::vector<QGeoCoordinate> points;
            for (QPointF const& p : polygon)
                points.emplace_back(p.y(), p.x());
            if (!points.empty() && !(points.front() == points.back()))
                points.push_back(points.front());
            return points;
        };
        // A danger typed "wreck" becomes a wreck; every other danger becomes an obstruction.
        for (PointFeature const& danger : chart.dangers())
            add(danger.type == "wreck" ? kClassWreck : kClassObstruction, {{kAttributeDepth, danger.depth}},
                {danger.position});
        for (DepthArea const& area : chart.depthAreas())
            add(kClassDepthArea, {{kAttributeDepthMin, area.minDepth}, {kAttributeDepthMax, area.maxDepth}},
                ring(area.polygon), area.minDepth);
        for (DepthContour const& contour : chart.contours()) {
            std::vector<QGeoCoordinate> line;
            for (QPointF const& p : contour.line)
                line.emplace_back(p.y(), p.x());
            add(kClassDepthContour, {{kAttributeContourDepth, contour.depth}}, std::move(line), contour.depth);
        }
        for (ChartObjectData const& data : chart.objects()) {
            std::map<int, QVariant> attributes;
            for (auto const& [code, value] : data.attributes)
                attributes[code] = value;
            add(data.classCode, std::move(attributes), data.points);
        }
    }
    std::vector<SimHazard> const& list() const { return m_list; }

private:
    std::vector<SimHazard> m_list;
};

SimRoutesManager::SimRoutesManager(std::shared_ptr<SimChartData const> chart) : m_scriptedVoyage(SimShip::track())
{
    setChart(std::move(chart));
}

void SimRoutesManager::setChart(std::shared_ptr<SimChartData const> chart)
{
    // A null chart is ignored, and the current chart and hazards stay in use.
    if (!chart)
        return;
    // The hazards are built outside the lock and then swapped in with their chart in one
    // assignment, so a check never pairs one chart with another chart's hazards.
    auto hazards = std::make_shared<Hazards const>(*chart);
    std::lock_guard lock(m_chartMutex);
    m_checked = {std::move(chart), std::move(hazards)};
}

SimRoutesManager::CheckedChart SimRoutesManager::checkedChart() const
{
    // Returns a copy, so a running check keeps its chart and hazards alive even if setChart
    // replaces them meanwhile.
    std::lock_guard lock(m_chartMutex);
    return m_checked;
}

SimRoutesManager::~SimRoutesManager() = default;

bool SimRoutesManager::checkRoute(ISDKScene*, RouteSP route, std::unordered_map<GroundCheckFilters, bool> const& filters,
                                  std::vector<int> const& excludedClasses, bool fromEditor, double safetyDepth,
                                  double safetyContour, double safetyHeight, double minDistance,
                                  std::vector<std::shared_ptr<WaypointCheckResult>>& results)
{
    {
        // Recorded before any early return, so refused and failing checks appear in routeChecks
        // too.
        std::lock_guard lock(m_checksMutex);
        m_checks.push_back({filters, excludedClasses, fromEditor, safetyDepth, safetyContour, safetyHeight,
                            minDistance, route ? route->waypoints.size() : 0});
    }
    // A route of fewer than two waypoints has no leg: there is nothing to check, and nothing to
    // call clear.
    if (m_routeCheckFailing || !route || route->waypoints.size() < 2 || !std::isfinite(minDistance))
        return false;
    // A hazard is wanted only if its kind's filter is present and true and its class is not
    // excluded; a safety-contour hazard is also kept only when shallower than the safety contour,
    // so with a contour of 10 an area of minimum depth 5 is kept and one of 15 is not.
    auto const wanted = [&](SimHazard const& hazard) {
        auto const on = filters.find(hazard.kind);
        if (on == filters.end() || !on->second)
            return false;
        if (std::find(excludedClasses.begin(), excludedClasses.end(), hazard.classCode) != excludedClasses.end())
            return false;
        return hazard.kind != GcSafetyContour || hazard.depth < safetyContour;
    };
    CheckedChart const checked = checkedChart();
    std::vector<SimHazard const*> candidates;
    for (SimHazard const& hazard : checked.hazards->list()) {
        if (wanted(hazard))
            candidates.push_back(&hazard);
    }

    std::vector<Waypoint> const& waypoints = route->waypoints;
    results.clear();
    // One result per waypoint, the last included, pushed before the leg is skipped, so results
    // always line up with waypoints.
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        auto result = std::make_shared<WaypointCheckResult>();
        result->incorrectGeometry = incorrectGeometry(waypoints, i);
        results.push_back(result);
        if (!waypoints[i].position.isValid() || (i + 1 < waypoints.size() && !waypoints[i + 1].position.isValid()))
            continue;
        std::vector<QGeoCoordinate> const samples =
            legSamples(waypoints[i], i + 1 < waypoints.size() ? &waypoints[i + 1] : nullptr);
        QPolygonF legLonLat;
        for (QGeoCoordinate const& sample : samples) {
            legLonLat << lonLat(sample);
            if (std::fabs(sample.latitude()) > 85.0)
                result->beyond85Latitude = true;
        }
        // The corridor's half-width is the wider cross-track limit plus the minimum distance:
        // limits of 0.1 and 0.2 with 0.05 give 0.25 nm.
        double const halfWidth = std::max(waypoints[i].xtdPort, waypoints[i].xtdStarboard) + minDistance;
        Frame const frame(legLonLat.first());
        double const marginLat = halfWidth / 60.0 + kBoxMargin;
        // The degree margins come from the half-width: at 60° latitude, 0.25 nm is about 0.0042°
        // of latitude and 0.0083° of longitude; the floor of 0.01 keeps the longitude margin
        // finite near the poles.
        double const marginLon = halfWidth / (60.0 * std::max(frame.lonScale, 0.01)) + kBoxMargin;
        QRectF const box = legLonLat.boundingRect().adjusted(-marginLon, -marginLat, marginLon, marginLat);
        std::vector<QPointF> leg;
        for (QPointF const& p : legLonLat)
            leg.push_back(frame(p));
        for (SimHazard const* hazard : candidates) {
            if (!box.intersects(hazard->box))
                continue;
            bool inside = false;
            if (hazard->area) {
                QPolygonF const polygon(QVector<QPointF>(hazard->points.begin(), hazard->points.end()));
                // If any sample lies inside an area, the hazard is counted at once, with no
                // distance to measure.
                inside = std::any_of(legLonLat.begin(), legLonLat.end(),
                                     [&](QPointF const& p) { return polygon.containsPoint(p, Qt::OddEvenFill); });
            }
            std::vector<QPointF> shape;
            if (!inside) {
                for (QPointF const& p : hazard->points)
                    shape.push_back(frame(p));
            }
            // Otherwise the distance is measured in the leg's flat frame, whose origin is the
            // leg's first sample.
            if (inside || polylineDistance(leg, shape) <= halfWidth)
                result->hazards.push_back(hazard->object);
        }
    }
    return true;
}

bool SimRoutesManager::calculateRouteDepths(RouteSP route, std::vector<double>& depths)
{
    m_journal.record("calculateRouteDepths", route ? QString::fromStdWString(route->uid) : QVariant());
    // The call is journaled before the failure check, so failed calls are recorded too; on failure
    // `depths` is left as it was.
    if (m_depthsFailing || !route)
        return false;
    std::shared_ptr<SimChartData const> const chart = checkedChart().chart;
    std::vector<double> found;
    found.reserve(route->waypoints.size());
    for (Waypoint const& waypoint : route->waypoints) {
        // A waypoint on land, off the chart or without a position has no charted depth: 0.0.
        double const depth = waypoint.position.isValid() ? chart->chartedDepth(waypoint.position) : std::nan("");
        found.push_back(std::isfinite(depth) ? depth : 0.0);
    }
    depths = std::move(found);
    return true;
}

bool SimRoutesManager::getRouteCoverageDatasets(RouteSP route, std::uint64_t, std::vector<ChartCells>& datasets)
{
    if (m_coverageFailing || !route)
        return false;
    std::shared_ptr<SimChartData const> const chart = checkedChart().chart;
    std::vector<Waypoint> const& waypoints = route->waypoints;
    // Keyed by usage band; the map's ascending order gives one list of cells per band in
    // `datasets`, in band order.
    std::map<int, ChartCells> bands;
    // A leg crosses a cell if any of its samples lies inside the cell's coverage or if it crosses
    // the closed outline of that coverage.
    auto const crossed = [](SimChartCell const& cell, std::vector<QPointF> const& leg) {
        QPolygonF const& coverage = cell.data().coverage;
        if (std::any_of(leg.begin(), leg.end(), [&](QPointF const& p) { return coverage.containsPoint(p, Qt::OddEvenFill); }))
            return true;
        std::vector<QPointF> ring(coverage.begin(), coverage.end());
        if (!ring.empty())
            ring.push_back(ring.front());
        return crosses(leg, ring);
    };
    for (std::size_t i = 0; i < waypoints.size(); ++i) {
        if (!waypoints[i].position.isValid() || (i + 1 < waypoints.size() && !waypoints[i + 1].position.isValid()))
            continue;
        std::vector<QPointF> leg;
        for (QGeoCoordinate const& sample : legSamples(waypoints[i], i + 1 < waypoints.size() ? &waypoints[i + 1] : nullptr))
            leg.push_back(lonLat(sample));
        for (auto const& cell : chart->cells()) {
            // Every cell's band gets an entry here, even if no leg touches it; bands left empty
            // are dropped below. The search also keeps each cell from being listed twice in a band
            // when several legs cross it.
            ChartCells& band = bands[cell->usageBand()];
            if (std::find(band.begin(), band.end(), cell) == band.end() && crossed(*cell, leg))
                band.push_back(cell);
        }
    }
    datasets.clear();
    for (auto& [band, cells] : bands) {
        if (!cells.empty())
            datasets.push_back(std::move(cells));
    }
    return true;
}

std::vector<SimRouteCheckCall> SimRoutesManager::routeChecks() const
{
    std::lock_guard lock(m_checksMutex);
    return m_checks;
}

} // namespace sim
