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

// The engine's distance to the wheel-over line (attribute 7, NM); nothing when it is missing or not
// a finite number.
inline std::optional<double> distanceToWheelOver(IVoyageParameters const& parameters)
{
    constexpr int kDistanceToWheelOver = 7;
    QVariant value;
    if (!parameters.getParameter(kDistanceToWheelOver, value) || !value.isValid())
        return std::nullopt;
    bool ok = false;
    double const miles = value.toDouble(&ok);
    if (!ok || !std::isfinite(miles))
        return std::nullopt;
    return miles;
}

// Whole seconds (truncated) to the wheel-over line `miles` ahead at `knots` over ground; 0 once the
// line is passed. Nothing without a distance, or when the speed is missing or not above 0 (a ship
// that does not move reaches no line). A reader with a rule of its own for the distance (none while
// own ship's position is lost) hands it in; the others read it from the parameters.
inline std::optional<qint64> secondsToWheelOver(std::optional<double> miles, double knots)
{
    if (!miles || !std::isfinite(*miles) || !std::isfinite(knots) || knots <= 0.0)
        return std::nullopt;
    double const seconds = std::max(*miles, 0.0) / knots * 3600.0;
    // A crawl far from the line: the largest count rather than an overflow.
    if (!(seconds < double(std::numeric_limits<qint64>::max())))
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(seconds);
}

inline std::optional<qint64> secondsToWheelOver(IVoyageParameters const& parameters, double knots)
{
    return secondsToWheelOver(distanceToWheelOver(parameters), knots);
}

} // namespace velmora::ecs::voyage
