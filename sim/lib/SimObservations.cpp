/*
 * Computes manual position fixes from lines of position and draws them on a chart layer. The
 * calculator carries each line forward to the latest observation time along own ship's course and
 * speed, and shifts it from the device's place on board to the ship's reference point. It then
 * intersects bearings by least squares in a gnomonic projection, or distances by circle
 * intersection refined with Gauss-Newton in an azimuthal equidistant projection, or takes one
 * bearing and distance. The layer keeps its lines, fixes and observations under its mutex; each
 * setter journals, changes its list, then redraw rebuilds the polylines and label and hands them
 * to the scene.
 */
#include "SimObservations.h"
#include "SimGeometry.h"
#include "SimChartEngine.h"

#include <GeographicLib/AzimuthalEquidistant.hpp>
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Gnomonic.hpp>

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace sim {

namespace {

// Passes of each solver; every pass recentres the projection on (or steps from) the previous
// estimate.
constexpr int kRefinements = 4;

// Projected coordinates in metres, meaningful only together with the projection centre they were
// computed for.
struct Plane {
    double x = 0.0;
    double y = 0.0;
};

// Geodesic on the WGS84 ellipsoid; miles are nautical, converted with kMetresPerNm.
QGeoCoordinate direct(QGeoCoordinate const& from, double azimuth, double miles)
{
    double lat = 0.0;
    double lon = 0.0;
    GeographicLib::Geodesic::WGS84().Direct(from.latitude(), from.longitude(), azimuth, miles * kMetresPerNm,
                                             lat, lon);
    return {lat, lon};
}

double milesBetween(QGeoCoordinate const& a, QGeoCoordinate const& b)
{
    double metres = 0.0;
    GeographicLib::Geodesic::WGS84().Inverse(a.latitude(), a.longitude(), b.latitude(), b.longitude(), metres);
    return metres / kMetresPerNm;
}

// Plain average of latitudes and longitudes, used as a projection centre for points close
// together; callers pass at least two points.
QGeoCoordinate meanOf(std::vector<QGeoCoordinate> const& points)
{
    double lat = 0.0;
    double lon = 0.0;
    for (QGeoCoordinate const& point : points) {
        lat += point.latitude();
        lon += point.longitude();
    }
    return {lat / double(points.size()), lon / double(points.size())};
}

// A line moved to the fix time with own ship's run, and from its device to the CCRP.
struct CarriedLine {
    QGeoCoordinate reference;
    double bearing;  // from the reference point to the ship
    double distance; // nautical miles
};

// Solves the 2x2 system [a b; b c] p = (u, v); false when it is singular.
bool solve(double a, double b, double c, double u, double v, Plane& p)
{
    // The singularity test is relative: det is compared with 1e-9 of the larger product, floored
    // at 1e-12, so it scales with how many lines were summed.
    double const det = a * c - b * b;
    if (std::abs(det) < 1e-9 * std::max({std::abs(a * c), std::abs(b * b), 1e-12}))
        return false;
    // Cramer's rule; for example a = c = 1, b = 0 gives det 1 and p = (u, v).
    p = {(c * u - b * v) / det, (a * v - b * u) / det};
    return true;
}

// The point nearest (least squares) to every bearing line; each line is a geodesic from its
// reference point, straight in the gnomonic projection.
int intersectBearings(std::vector<CarriedLine> const& lines, QGeoCoordinate& fix)
{
    std::vector<QGeoCoordinate> references;
    for (CarriedLine const& line : lines)
        references.push_back(line.reference);
    // On the ellipsoid the gnomonic projection maps geodesics to straight lines most closely near
    // its centre, so each pass recentres on the previous solution to tighten the fix.
    QGeoCoordinate centre = meanOf(references);
    GeographicLib::Gnomonic const gnomonic(GeographicLib::Geodesic::WGS84());
    for (int pass = 0; pass < kRefinements; ++pass) {
        double a = 0, b = 0, c = 0, u = 0, v = 0;
        std::vector<std::pair<Plane, Plane>> rays;
        for (CarriedLine const& line : lines) {
            // A point 1 NM along the bearing gives the line's direction in the plane: m is the
            // reference point, d the unit direction.
            QGeoCoordinate const ahead = direct(line.reference, line.bearing, 1.0);
            Plane m;
            Plane n;
            gnomonic.Forward(centre.latitude(), centre.longitude(), line.reference.latitude(),
                             line.reference.longitude(), m.x, m.y);
            gnomonic.Forward(centre.latitude(), centre.longitude(), ahead.latitude(), ahead.longitude(), n.x, n.y);
            double const length = std::hypot(n.x - m.x, n.y - m.y);
            // The negated test also catches NaN, so a zero or undefined direction ends the
            // calculation.
            if (!(length > 0.0))
                return SimObservationCalculator::kInternalError;
            Plane const d{(n.x - m.x) / length, (n.y - m.y) / length};
            // (I - d d^T), summed, and applied to the reference point.
            double const pa = 1 - d.x * d.x, pb = -d.x * d.y, pc = 1 - d.y * d.y;
            // Minimising the summed squared perpendicular distances to all lines gives (sum of P)
            // p = sum of P m with P symmetric, so a, b and c suffice. Example: a line through (0,
            // 5) along (1, 0) adds c 1 and v 5, one through (3, 0) along (0, 1) adds a 1 and u 3;
            // the solution is p = (3, 5).
            a += pa;
            b += pb;
            c += pc;
            u += pa * m.x + pb * m.y;
            v += pb * m.x + pc * m.y;
            rays.push_back({m, d});
        }
        Plane p;
        // Parallel bearings make the summed matrix singular.
        if (!solve(a, b, c, u, v, p))
            return SimObservationCalculator::kNoIntersection;
        for (auto const& [m, d] : rays) {
            // The fix must lie ahead of every reference along its bearing; a dot product of zero
            // or less means it is level with or behind one, so the rays do not meet there.
            if ((p.x - m.x) * d.x + (p.y - m.y) * d.y <= 0.0)
                return SimObservationCalculator::kNoIntersection; // behind a reference point
        }
        double lat = 0.0;
        double lon = 0.0;
        gnomonic.Reverse(centre.latitude(), centre.longitude(), p.x, p.y, lat, lon);
        centre = QGeoCoordinate(lat, lon);
    }
    // After the last pass the centre is the solution itself.
    fix = centre;
    return SimObservationCalculator::kFixed;
}

// The point whose distances to the reference points fit the measured ones best: the two circles
// of the first two lines intersected in the plane (the candidate nearer own ship, or fitting a
// third circle better), then refined on all circles by Gauss-Newton.
int intersectDistances(std::vector<CarriedLine> const& lines, QGeoCoordinate const& ship, QGeoCoordinate& fix)
{
    GeographicLib::AzimuthalEquidistant const projection(GeographicLib::Geodesic::WGS84());
    auto const toPlane = [&projection](QGeoCoordinate const& centre, QGeoCoordinate const& point) {
        Plane p;
        projection.Forward(centre.latitude(), centre.longitude(), point.latitude(), point.longitude(), p.x, p.y);
        return p;
    };
    auto const fromPlane = [&projection](QGeoCoordinate const& centre, Plane const& p) {
        double lat = 0.0;
        double lon = 0.0;
        projection.Reverse(centre.latitude(), centre.longitude(), p.x, p.y, lat, lon);
        return QGeoCoordinate(lat, lon);
    };
    // Only the first two lines set up the plane; further lines take part only in choosing a
    // candidate and in refining.
    QGeoCoordinate const centre = meanOf({lines[0].reference, lines[1].reference});
    Plane const c1 = toPlane(centre, lines[0].reference);
    Plane const c2 = toPlane(centre, lines[1].reference);
    double const r1 = lines[0].distance * kMetresPerNm;
    double const r2 = lines[1].distance * kMetresPerNm;
    double const between = std::hypot(c2.x - c1.x, c2.y - c1.y);
    // No fix when the centres coincide, the circles lie apart (between greater than r1 + r2), or
    // one lies inside the other (between less than the difference of the radii).
    if (!(between > 0.0) || between > r1 + r2 || between < std::abs(r1 - r2))
        return SimObservationCalculator::kNoIntersection;
    // along is the distance from c1 to the chord's foot on the line of centres, off is half the
    // chord. Example: r1 = r2 = 5 and between = 8 give along 4 and off 3.
    double const along = (r1 * r1 - r2 * r2 + between * between) / (2 * between);
    // The max keeps rounding from making the root's argument slightly negative when the circles
    // touch.
    double const off = std::sqrt(std::max(0.0, r1 * r1 - along * along));
    Plane const e{(c2.x - c1.x) / between, (c2.y - c1.y) / between};
    Plane const mid{c1.x + along * e.x, c1.y + along * e.y};
    // The two intersections sit off to either side of the chord's foot, perpendicular to the line
    // of centres.
    std::vector<QGeoCoordinate> const candidates{fromPlane(centre, {mid.x - off * e.y, mid.y + off * e.x}),
                                                 fromPlane(centre, {mid.x + off * e.y, mid.y - off * e.x})};
    auto const misfit = [&lines](QGeoCoordinate const& point) {
        double sum = 0.0;
        for (CarriedLine const& line : lines)
            sum += std::abs(milesBetween(point, line.reference) - line.distance);
        return sum;
    };
    auto const score = [&](QGeoCoordinate const& point) {
        // With two lines both candidates fit equally, so the one nearer a known own ship wins;
        // with a third line, or no ship, the summed absolute misfit decides. A tie goes to the
        // first candidate.
        return lines.size() > 2 || !ship.isValid() ? misfit(point) : milesBetween(point, ship);
    };
    QGeoCoordinate estimate = score(candidates[0]) <= score(candidates[1]) ? candidates[0] : candidates[1];
    for (int pass = 0; pass < kRefinements; ++pass) {
        double a = 0, b = 0, c = 0, u = 0, v = 0;
        for (CarriedLine const& line : lines) {
            // The projection is centred on the estimate, so each plane position is the vector from
            // the estimate to the reference.
            Plane const ref = toPlane(estimate, line.reference);
            double const range = std::hypot(ref.x, ref.y);
            // An estimate exactly on a reference has no gradient direction; that line is left out
            // of this pass.
            if (!(range > 0.0))
                continue;
            Plane const g{-ref.x / range, -ref.y / range}; // gradient of the range at the estimate
            // Positive when the estimate lies farther from the reference than the measured
            // distance.
            double const residual = range - line.distance * kMetresPerNm;
            a += g.x * g.x;
            b += g.x * g.y;
            c += g.y * g.y;
            // Gauss-Newton normal equations: (G transposed G) step = minus G transposed r.
            u -= g.x * residual;
            v -= g.y * residual;
        }
        Plane step;
        if (!solve(a, b, c, u, v, step))
            break; // tangent circles: the estimate is the point of contact
        // The step is expressed in the plane centred on the estimate, so mapping it back from that
        // centre gives the new estimate.
        estimate = fromPlane(estimate, step);
    }
    fix = estimate;
    // Reported as fixed even when refinement stopped early on a singular system.
    return SimObservationCalculator::kFixed;
}

QList<QGeoCoordinate> geodesicPath(QGeoCoordinate const& from, double azimuth, double miles)
{
    // Nine points in eight equal geodesic steps, so the polyline follows the geodesic's curve on
    // the chart.
    constexpr int kSteps = 8;
    QList<QGeoCoordinate> path;
    for (int i = 0; i <= kSteps; ++i)
        path.append(direct(from, azimuth, miles * i / kSteps));
    return path;
}

QList<QGeoCoordinate> circle(QGeoCoordinate const& centre, double miles)
{
    // 73 points every 5 degrees; the first and last coincide, closing the ring.
    constexpr int kSteps = 72;
    QList<QGeoCoordinate> ring;
    for (int i = 0; i <= kSteps; ++i)
        ring.append(direct(centre, 360.0 * i / kSteps, miles));
    return ring;
}

// The drawing of one line: the bearing line up to the distance (3 NM without one), the circle.
void drawLine(LopPoint const& lop, std::vector<QList<QGeoCoordinate>>& lines)
{
    constexpr double kBearingLineMiles = 3.0;
    QGeoCoordinate const reference(lop.latitude, lop.longitude);
    // An invalid reference, such as NaN or an out-of-range latitude, skips the whole line.
    if (!reference.isValid())
        return;
    // A non-finite or non-positive distance counts as none: a bearing alone is drawn 3 NM long
    // with no circle, and a NaN bearing leaves only the circle.
    bool const hasDistance = std::isfinite(lop.distance) && lop.distance > 0;
    if (std::isfinite(lop.bearing))
        lines.push_back(geodesicPath(reference, lop.bearing, hasDistance ? lop.distance : kBearingLineMiles));
    if (hasDistance)
        lines.push_back(circle(reference, lop.distance));
}

void drawCross(QGeoCoordinate const& at, std::vector<QList<QGeoCoordinate>>& lines)
{
    // Arms reach 0.05 NM each way, north to south and east to west.
    constexpr double kArm = 0.05;
    if (!at.isValid())
        return;
    lines.push_back({direct(at, 0, kArm), direct(at, 180, kArm)});
    lines.push_back({direct(at, 90, kArm), direct(at, 270, kArm)});
}

} // namespace

int SimObservationCalculator::calculate(int type, std::vector<LopPoint> const& lines, QGeoCoordinate& fix,
                                        std::int64_t& fixTime)
{
    try {
        // Type 0 intersects bearings, 1 intersects distances, and 2 takes one line with both; type
        // 2 needs one line, the others two.
        if (type < 0 || type > 2)
            return kInternalError;
        std::size_t const needed = type == 2 ? 1 : 2;
        if (lines.size() < needed)
            return kTooFewLines;
        QGeoCoordinate ship;
        double course = std::numeric_limits<double>::quiet_NaN();
        double speed = std::numeric_limits<double>::quiet_NaN();
        // Without a motion function, ship stays invalid and course and speed stay NaN.
        if (m_motion)
            m_motion(ship, course, speed);
        // Every line is carried to the latest time, which becomes fixTime.
        std::int64_t latest = 0;
        for (LopPoint const& line : lines)
            latest = std::max(latest, line.time);
        std::vector<CarriedLine> carried;
        for (LopPoint const& line : lines) {
            // A bearing fix needs a finite bearing, a distance fix a finite distance, and type 2
            // both; lines lacking them are dropped, and only a shortage of lines is an error.
            bool const usable = (type == 1 || std::isfinite(line.bearing)) && (type == 0 || std::isfinite(line.distance));
            if (!usable)
                continue;
            QGeoCoordinate reference(line.latitude, line.longitude);
            if (line.time != latest) {
                // An earlier line cannot be carried without course and speed, so the whole fix
                // fails with kNoMotion even if enough lines share the latest time.
                if (!std::isfinite(course) || !std::isfinite(speed))
                    return kNoMotion;
                // Times are in seconds and speed in knots: 12 kn over 300 s carries the reference
                // 1 NM along the course.
                reference = direct(reference, course, speed * double(latest - line.time) / 3600.0);
            }
            // The device saw the object from its place on board: the CCRP lies that offset the
            // other way, the ship oriented along its course.
            double const x = std::isfinite(line.deviceX) ? line.deviceX : 0.0;
            double const y = std::isfinite(line.deviceY) ? line.deviceY : 0.0;
            if ((x != 0.0 || y != 0.0) && std::isfinite(course)) {
                // The shift needs a finite course; without one the offset is ignored. Example: x =
                // 0, y = 10 with course 90 gives towardsDevice 180, so the reference moves 10 m
                // towards azimuth 360.
                double const towardsDevice = course + std::atan2(y, x) * 180.0 / M_PI;
                reference = direct(reference, towardsDevice + 180.0, std::hypot(x, y) / kMetresPerNm);
            }
            // A bearing fix may carry a NaN distance and a distance fix a NaN bearing; each solver
            // reads only its own field.
            carried.push_back({reference, double(line.bearing), double(line.distance)});
        }
        if (carried.size() < needed)
            return kTooFewLines;
        QGeoCoordinate found;
        int result = kFixed;
        // For type 2 the last usable line gives the fix.
        if (type == 2)
            found = direct(carried.back().reference, carried.back().bearing, carried.back().distance);
        else if (type == 0)
            result = intersectBearings(carried, found);
        else
            result = intersectDistances(carried, ship, found);
        if (result != kFixed)
            return result;
        // A solver can map back to NaN or out-of-range coordinates; these are reported as an
        // internal error and not as a fix.
        if (!found.isValid())
            return kInternalError;
        fix = found;
        fixTime = latest;
        return kFixed;
    } catch (std::exception const&) {
        return kInternalError;
    }
}

bool SimObservationLayer::setVisible(bool visible)
{
    // Only the visibility flag changes; lines and label stay. Success is always reported.
    m_scene.changeLayerDrawing(m_id, [visible](LayerDrawing& drawing) { drawing.visible = visible; });
    return true;
}

void SimObservationLayer::setLops(std::vector<LopPoint> const& lops)
{
    // Journalled before the lock, with only the count.
    m_scene.m_journal.record("observationLayer.setLops", qulonglong(lops.size()));
    {
        std::lock_guard lock(m_mutex);
        m_lops = lops;
    }
    // Called after the lock block, because redraw takes the same non-recursive mutex.
    redraw();
}

void SimObservationLayer::addObservationPoint(ObservationPoint const& point)
{
    m_scene.m_journal.record("observationLayer.addPoint", QString::fromStdString(point.label), point.kind);
    {
        std::lock_guard lock(m_mutex);
        m_points.push_back(point);
    }
    redraw();
}

bool SimObservationLayer::removeObservationPoint(std::int64_t index)
{
    m_scene.m_journal.record("observationLayer.removePoint", qlonglong(index));
    {
        std::lock_guard lock(m_mutex);
        // An index out of range returns false and redraws nothing, though the request was already
        // journalled.
        if (index < 0 || index >= std::int64_t(m_points.size()))
            return false;
        m_points.erase(m_points.begin() + index);
    }
    redraw();
    return true;
}

bool SimObservationLayer::getObservationPoint(std::int64_t index, ObservationPoint& point) const
{
    std::lock_guard lock(m_mutex);
    if (index < 0 || index >= std::int64_t(m_points.size()))
        return false;
    point = m_points[std::size_t(index)];
    return true;
}

std::int64_t SimObservationLayer::observationPointCount() const
{
    std::lock_guard lock(m_mutex);
    return std::int64_t(m_points.size());
}

void SimObservationLayer::setObservations(std::vector<Observation> const& observations)
{
    m_scene.m_journal.record("observationLayer.setObservations", qulonglong(observations.size()));
    {
        std::lock_guard lock(m_mutex);
        m_observations = observations;
    }
    redraw();
}

// Copies taken under the lock, so the caller can read them while other threads change the layer.
std::vector<LopPoint> SimObservationLayer::lops() const
{
    std::lock_guard lock(m_mutex);
    return m_lops;
}

std::vector<ObservationPoint> SimObservationLayer::points() const
{
    std::lock_guard lock(m_mutex);
    return m_points;
}

std::vector<Observation> SimObservationLayer::observations() const
{
    std::lock_guard lock(m_mutex);
    return m_observations;
}

// A manual fix says so and how it was taken, at the local time of the fix; the position source
// names what the line from own ship starts at.
QString SimObservationLayer::fixLabel(ObservationPoint const& point)
{
    QString kind;
    switch (point.kind) {
    case 3: kind = QStringLiteral("Visual fix"); break;
    case 5: kind = QStringLiteral("Radar fix"); break;
    case 50: kind = QStringLiteral("Visual and radar fix"); break;
    // Any other kind value, including unknown ones, reads "Manual fix".
    default: kind = QStringLiteral("Manual fix"); break;
    }
    // Example: kind 5, a local time of 14:05 and label "DR" give "Radar fix 14:05 (ship by DR)".
    QString label = kind + QLatin1Char(' ')
        + QDateTime::fromSecsSinceEpoch(point.time).toLocalTime().toString(QStringLiteral("HH:mm"));
    if (!point.label.empty())
        label += QStringLiteral(" (ship by %1)").arg(QString::fromStdString(point.label));
    return label;
}

// Builds every polyline and the label under the layer lock, then hands them to the scene after
// releasing it, so this method never holds the layer lock while calling into the scene.
void SimObservationLayer::redraw()
{
    std::vector<QList<QGeoCoordinate>> lines;
    QString label;
    QGeoCoordinate labelAt;
    {
        std::lock_guard lock(m_mutex);
        for (LopPoint const& lop : m_lops)
            drawLine(lop, lines);
        for (ObservationPoint const& point : m_points) {
            drawCross(point.fix, lines);
            // A straight two-point segment from own ship to the fix, drawn only when both
            // positions are valid.
            if (point.ownShip.isValid() && point.fix.isValid())
                lines.push_back({point.ownShip, point.fix});
        }
        for (Observation const& observation : m_observations) {
            for (LopPoint const& lop : observation.lops)
                drawLine(lop, lines);
            drawCross(QGeoCoordinate(observation.observedLatitude, observation.observedLongitude), lines);
        }
        // Only the latest point is labelled, at its fix; with no points the label is empty and its
        // position invalid, which clears an earlier label.
        if (!m_points.empty()) {
            ObservationPoint const& last = m_points.back();
            label = fixLabel(last);
            labelAt = last.fix;
        }
    }
    m_scene.changeLayerDrawing(m_id, [&](LayerDrawing& drawing) {
        // Moving is fine here because lines is not used after this call.
        drawing.lines = std::move(lines);
        drawing.label = label;
        drawing.labelAt = labelAt;
    });
}

} // namespace sim
