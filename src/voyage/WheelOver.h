#pragma once
// The time to the wheel-over line of the next turn, one figure for every reader: the Route page's
// "Time to WOL", the turn warning's minutes and whether it stands, and the heading tape's cue to
// turn. The chart engine's own time (voyage attribute 13) runs to the waypoint, which lies beyond
// the line by the turn's radius: on a route with turn radii it told the officer a turn later than
// the line he has to act on.

#include <velmora/sdk/ISdk.h>

#include <QVariant>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace velmora::ecs::voyage {

// Whole seconds (truncated) to the wheel-over line at `knots` over ground: the engine's distance
// to the line (attribute 7, NM) over the speed; 0 once the line is passed. Nothing when the
// distance is missing or not a number, or the speed is missing or not above 0 (a ship that does
// not move reaches no line).
inline std::optional<qint64> secondsToWheelOver(IVoyageParameters const& parameters, double knots)
{
    constexpr int kDistanceToWheelOver = 7;
    QVariant value;
    if (!parameters.getParameter(kDistanceToWheelOver, value) || !value.isValid())
        return std::nullopt;
    bool ok = false;
    double const miles = value.toDouble(&ok);
    if (!ok || !std::isfinite(miles) || !std::isfinite(knots) || knots <= 0.0)
        return std::nullopt;
    double const seconds = std::max(miles, 0.0) / knots * 3600.0;
    // A crawl far from the line: the largest count rather than an overflow.
    if (!(seconds < double(std::numeric_limits<qint64>::max())))
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(seconds);
}

} // namespace velmora::ecs::voyage
