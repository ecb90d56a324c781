#include "SimVoyage.h"

#include "SimChartEngine.h"
#include "SimRouteEditor.h"
#include "SimShip.h"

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

SimVoyage::SimVoyage(std::vector<QGeoCoordinate> waypoints) : m_waypoints(std::move(waypoints)) {}

std::map<int, QVariant> SimVoyage::state(QGeoCoordinate const& position, double speedKnots) const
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
    std::size_t const next = (leg + 1) % n;
    double const toWheelOver = position.distanceTo(at(next)) - kWheelOverMetres;
    std::map<int, QVariant> values{
        {0, int(next)},
        {11, at(leg).azimuthTo(at(next))},
        {17, toWheelOver <= 0.0},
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
    static SimVoyage const voyage(SimShip::track());
    double const speedKnots = prediction->predictedRun * 60.0 / SimVoyage::kPredictionMinutes;
    std::map<int, QVariant> values = voyage.state(prediction->position, speedKnots);
    if (values.empty())
        return false;
    parameters = std::make_shared<SimVoyageParameters>(std::move(values));
    return true;
}

} // namespace sim
