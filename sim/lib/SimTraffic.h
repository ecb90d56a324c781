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

// Ids of the scenario's synthetic targets carry this bit over the MMSI.
constexpr unsigned long kSyntheticTargetBit = 1UL << 61;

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

// A target that sails on its course at its speed from its last fix, and measures distance,
// bearing, CPA and TCPA from own ship.
class SailingTarget : public SimTarget {
public:
    SailingTarget(unsigned long id, TrafficMotion motion);
    // A new position, from which the target sails on from now.
    void fix(QGeoCoordinate const& position);
    // The target reads as lost (52060) once it has been silent that many seconds since its last
    // fix (or since it joined); never without a clock.
    void setLostAfter(double seconds);
    bool getPosition(QGeoCoordinate& position) const override;
    bool getAttributeValue(int code, QVariant& value) const override;

private:
    // An attribute as a number; 0 when it is missing or not a number.
    double number(int code) const;

    TrafficMotion const m_motion;
    mutable std::mutex m_startMutex;
    double m_start;
    double m_lostAfter = std::numeric_limits<double>::infinity();
};

// Adds the scenario's targets to the book; false with the reason when the file cannot be read.
bool loadTraffic(QString const& path, SimTargetBook& ais, QString& error, TrafficMotion const& motion = {});

} // namespace sim
