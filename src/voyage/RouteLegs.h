#pragma once
// The length and initial bearing of one route leg, measured along the leg's own geometry. Every
// view that shows or sums legs (editor table, schedule, route list, voyage summary, prints) asks
// here, so that a rhumb-line leg is never measured as a great circle.

#include <velmora/routes/RouteRecords.h>

#include <QGeoCoordinate>

#include <optional>
#include <vector>

class ISdkManager;

namespace velmora::ecs {

struct LegMeasure {
    double lengthMetres = 0.0;
    double initialBearing = 0.0; // degrees true, [0, 360); 0 for coincident ends
};

// The leg from `from` to `to` sailed as `legGeometry` says: 0 a rhumb line, measured by the chart
// engine's inverse rhumb-line task, anything else a great circle (1, the records' default), by
// QGeoCoordinate. Nothing when either end is not a valid position, or for a rhumb line when there
// is no engine or its task fails.
std::optional<LegMeasure> measureLeg(QGeoCoordinate const& from, QGeoCoordinate const& to,
                                     std::int32_t legGeometry, ISdkManager const* engine);

// The leg that starts at `start` (its leg group gives the geometry) and ends at `end`.
std::optional<LegMeasure> measureLeg(Waypoint const& start, Waypoint const& end, ISdkManager const* engine);

// The index of the waypoint that ends the leg nearest to `position` (the earlier leg of two as
// near), measured on a flat projection around the position: enough to tell legs apart, not to
// measure them. Nothing for fewer than two waypoints or an invalid position.
std::optional<unsigned> nearestLegEnd(std::vector<Waypoint> const& waypoints, QGeoCoordinate const& position);

} // namespace velmora::ecs
