#pragma once
// Own ship's AIS target as the simulated bridge's transponder reports it back to the chart
// engine: its static and voyage data are those of the last SSD and VSD sentences the transponder
// was given (a null field keeps the value before, as IEC 61162-1 asks), its motion is own
// ship's. Any thread may call it; the target's attributes are guarded by its own mutex.

#include "SimTraffic.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

namespace sim {

class SimTransponderTarget : public SimTarget {
public:
    enum class Outcome {
        Taken,   // a VSD or SSD sentence whose fields the target now carries
        Ignored, // a sound sentence of another kind
        Refused, // `reason` says what is wrong
    };
    // Own ship's motion; false while it is unknown.
    using Motion = std::function<bool(TrafficMotion::OwnShip&)>;

    SimTransponderTarget(unsigned mmsi, Motion motion);
    Outcome take(std::string const& sentence, QString& reason);

    bool getPosition(QGeoCoordinate& position) const override;
    bool getAttributeValue(int code, QVariant& value) const override;

private:
    void takeVoyageData(QStringList const& fields);
    void takeStaticData(QStringList const& fields);
    // A number field: an empty one keeps the attribute, one that reads `unknown` removes it.
    void setNumber(int code, QString const& field, int unknown);

    Motion const m_motion;
};

// Hands a sentence written to the AIS transponder to the AIS manager's own-ship target when that is
// a transponder's; false, with the reason, when the transponder refused it.
bool feedTransponder(IAisManager& ais, std::string const& sentence, QString& reason);

} // namespace sim
