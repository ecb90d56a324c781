#pragma once
// The chart engine's search-pattern generator: lays out an expanding square, a sector search or a
// parallel-track search on the WGS-84 ellipsoid as the waypoints of a route, and names it.

#include <velmora/sdk/ISdk.h>

namespace sim {

// At most this many waypoints: a spacing too fine for the radius or area gives no pattern.
constexpr std::size_t kMaxSarWaypoints = 400;

// False (the route untouched) for a pattern type it does not know, a spacing or radius that is
// not above 0, an invalid commence point (square and sector), an area of fewer than 3 points
// (parallel track), or more than kMaxSarWaypoints waypoints.
bool layOutSarPattern(SARPatternParams const& params, Route& route);

} // namespace sim
