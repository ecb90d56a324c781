#pragma once
// The scripted voyage of the simulated bridge: the route the simulated ship sails round Velmholm
// (SimShip's track, a closed loop). For a position and speed it gives what the chart engine's
// voyage tracking gives: the waypoint steered to, the time to the wheel-over point of the next
// turn, whether that point is reached, and the courses of this and the next leg.

#include <velmora/sdk/ISdk.h>

#include <QGeoCoordinate>

#include <map>
#include <vector>

namespace sim {

// Voyage parameters by code; immutable once made.
class SimVoyageParameters : public IVoyageParameters {
public:
    explicit SimVoyageParameters(std::map<int, QVariant> values) : m_values(std::move(values)) {}
    bool getParameter(int code, QVariant& value) const override;

private:
    std::map<int, QVariant> const m_values;
};

class SimVoyage {
public:
    // The wheel-over point lies this far before a waypoint.
    static constexpr double kWheelOverMetres = 463.0;
    // The tracking step's predicted run covers this many minutes of sailing.
    static constexpr double kPredictionMinutes = 10.0;

    explicit SimVoyage(std::vector<QGeoCoordinate> waypoints);

    // Codes 0 (waypoint steered to), 11 (course of the leg), 13 (milliseconds to the wheel-over
    // point; only with a speed), 17 (wheel-over point reached) and 29 (course of the next leg),
    // for the leg nearest to the position; empty for an invalid position or a route of fewer
    // than three waypoints.
    std::map<int, QVariant> state(QGeoCoordinate const& position, double speedKnots) const;

private:
    std::vector<QGeoCoordinate> m_waypoints;
};

} // namespace sim
