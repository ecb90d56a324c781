#pragma once
// The stand-in engine's voyage tracking.
//
// SimActiveVoyage is the voyage of a route started through the routes manager: for own ship's
// motion it gives the waypoint steered to, the courses and times of the legs, the wheel-over point
// of the next turn (from the turn radius), whether own ship and its predicted run stay within the
// cross-track limits, and the event marks within their warning distance or time. Distances and
// azimuths are the WGS-84 geodesic or rhumb line of each leg's geometry (GeographicLib).
//
// SimVoyage is the scripted voyage of the simulated bridge, tracked while no route was started:
// the loop the simulated ship sails west of Velmholm (SimShip's track).

#include <velmora/sdk/ISdk.h>

#include <QGeoCoordinate>

#include <map>
#include <optional>
#include <vector>

namespace sim {

// Voyage parameters by code, with the times to the waypoints and the active event marks;
// immutable once made.
class SimVoyageParameters : public IVoyageParameters {
public:
    explicit SimVoyageParameters(std::map<int, QVariant> values, std::map<unsigned, std::int64_t> timesToWaypoints = {},
                                 std::vector<std::uint64_t> activeEventMarks = {})
        : m_values(std::move(values)), m_timesToWaypoints(std::move(timesToWaypoints)),
          m_activeEventMarks(std::move(activeEventMarks))
    {
    }
    bool getParameter(int code, QVariant& value) const override;
    bool getTimeToWaypoint(unsigned int index, std::int64_t& milliseconds) const override;
    void getActiveEventMarks(std::vector<std::uint64_t>& indexes) const override;

private:
    std::map<int, QVariant> const m_values;
    std::map<unsigned, std::int64_t> const m_timesToWaypoints;
    std::vector<std::uint64_t> const m_activeEventMarks;
};

// Own ship as the engine knows it: position, speed over ground (knots), course over ground.
struct SimVoyageShip {
    QGeoCoordinate position;
    double speed = std::numeric_limits<double>::quiet_NaN();
    double course = std::numeric_limits<double>::quiet_NaN();
};

class SimActiveVoyage {
public:
    // Why the engine refuses to start the route from that waypoint with own ship as it is
    // (VoyageStarted when it starts).
    static StartVoyageResult check(Route const& route, unsigned waypointIndex, SimVoyageShip const& ship);

    SimActiveVoyage(Route route, unsigned waypointIndex);
    // Codes 0 (waypoint steered to), 2 (cross-track distance, NM, starboard positive), 3 (distance
    // to the end of the route, NM), 6 (arrival there, milliseconds since the epoch), 7 (distance to
    // the wheel-over line, NM), 11 (course of the leg), 13 (milliseconds to the next waypoint), 17
    // (in a turn: from the wheel-over line, or from the waypoint's bisector when it has no turn
    // radius, until the arc joins the new leg; the new leg is the leg of the voyage from the start
    // of the turn on), 21 (the last waypoint), 25 (milliseconds to the end), 29 (course
    // of the next leg), 30 (its length, NM), 36 and 37 (within the cross-track limits now and
    // over the predicted run), the times to the waypoints ahead and the active event marks. Times
    // need a speed and take in the stays at the waypoints passed on the way (the end's time too);
    // nothing without a valid position.
    IVoyageParametersSP compute(VoyagePredictParameters const& prediction, double speedKnots) const;
    Route const& route() const { return m_route; }

private:
    // Metres before that waypoint at which the turn onto the leg leaving it begins; 0 at either
    // end of the route.
    double turnWheelOver(std::size_t waypoint) const;

    struct Leg {
        double metres = 0.0;
        double azimuth = 0.0;
    };
    Route const m_route;
    unsigned const m_startLeg;
    // Each leg from waypoint i to i + 1 along its geometry, and the metres from the end of leg i
    // to the last waypoint: fixed for the voyage.
    std::vector<Leg> m_legs;
    std::vector<double> m_afterLeg;
};

class SimVoyage {
public:
    // The wheel-over point lies this far before a waypoint.
    static constexpr double kWheelOverMetres = 463.0;

    explicit SimVoyage(std::vector<QGeoCoordinate> waypoints);

    // Codes 0 (waypoint steered to), 11 (course of the leg), 13 (milliseconds to the wheel-over
    // point; only with a speed), 17 (in a turn: within the wheel-over distance of its waypoint,
    // once the ship was seen reaching its wheel-over point from the leg before) and 29 (course of
    // the next leg), for the leg nearest to the position, or the leg after the turn once it began;
    // empty for an invalid position or a route of fewer than three waypoints. A ship first seen
    // (or set) within a turn's reach has turned nowhere. Called with own ship's successive
    // positions; not thread-safe.
    std::map<int, QVariant> state(QGeoCoordinate const& position, double speedKnots);

private:
    std::vector<QGeoCoordinate> m_waypoints;
    std::optional<std::size_t> m_legSailed;  // at the last position given
    std::optional<std::size_t> m_turningOnto; // the leg of the turn under way
};

} // namespace sim
