#pragma once
// The traffic scenario of the simulated bridge: AIS targets read from a plain JSON file
// (sim/data/traffic.json) into the AIS manager's book. Given a clock, the targets with a speed
// sail on their courses from where the file puts them; given own ship, distance, bearing, CPA
// and TCPA are measured from it, CPA and TCPA by relative motion.

#include "SimTargets.h"

#include <QString>

#include <functional>
#include <limits>

namespace sim {

struct TrafficMotion {
    // Own ship as the traffic sees it: course in degrees and speed in knots, NaN when unknown
    // (own ship then counts as stopped).
    struct OwnShip {
        QGeoCoordinate position;
        double course = std::numeric_limits<double>::quiet_NaN();
        double speed = std::numeric_limits<double>::quiet_NaN();
    };
    std::function<double()> clock;        // seconds on a steady clock
    std::function<bool(OwnShip&)> ownShip; // false while own ship's position is unknown
};

// Adds the scenario's targets to the book; false with the reason when the file cannot be read.
bool loadTraffic(QString const& path, SimTargetBook& ais, QString& error, TrafficMotion const& motion = {});

} // namespace sim
