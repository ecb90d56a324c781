#pragma once
// The simulated ship: sails a scripted loop in the sample chart's sound at a steady speed and
// lets the bridge's sensors talk about it. Every second the GNSS, the gyro compass, the speed log
// and the echo sounder of the sensor list each publish their data as events 14, every datum with
// the NMEA sentence it came from (checksum included); the DSC radio reports the vessels it hears
// every ten seconds and passes on a distress call only when asked to (the bridge's own scenario
// is quiet; the events file asks with event 1002). GUI thread.

#include "SimChartData.h"
#include "SimEventDispatcher.h"
#include "SimSensorManager.h"

#include <velmora/sensors/SensorRecords.h>

#include <QGeoCoordinate>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace sim {

class SimShip : public QObject {
    Q_OBJECT
public:
    struct State {
        QGeoCoordinate position;
        double course = 0.0; // degrees true; heading and course agree (no drift)
        double speed = 0.0;  // knots
        double rateOfTurn = 0.0; // degrees per minute
    };

    SimShip(std::shared_ptr<SimEventDispatcher> dispatcher, std::shared_ptr<SimSensorManager> sensors,
            std::shared_ptr<SimChartData const> chart);

    // Publishes once a second from now on, just after each whole second of the clock.
    void start();

    // The turning points of the closed track, in sailing order.
    static std::vector<QGeoCoordinate> track();
    // Where the ship is `seconds` after it set out; the track repeats.
    static State stateAt(double seconds);
    // The depth of water at a position: the seabed as the chart's soundings give it
    // (SimChartData::soundedDepth); NaN outside every depth area. The echo sounder reads it less
    // its transducer's depth. Along the track the water under the keel stays deeper than the
    // module's default keel clearance needs.
    double soundedDepth(QGeoCoordinate const& position) const;
    // Where the echo sounder's transducer sits in the hull (metres): below the design waterline
    // and above the keel, together the ship's design draught of 7 m. The bridge's installation
    // gives the sounder these offsets.
    static constexpr double kTransducerDepth = 6.2;
    static constexpr double kTransducerAboveKeel = 0.8;
    // What the sensors publish at that moment, each datum from its configured sensor.
    std::vector<velmora::sensors::SensorDataEvent> dataAt(double seconds) const;
    // The fixes of the switched-on position receivers after the first, which only the sensor
    // manager hears: each reads kStandbyReceiverError off the ship's position.
    std::vector<velmora::sensors::SensorDataEvent> standbyFixesAt(double seconds) const;
    struct ReceiverError {
        double metres;
        double bearing; // degrees true
    };
    static constexpr ReceiverError kStandbyReceiverError{120.0, 135.0};
    // The transducer offset the echo sounder reports in DPT (metres; positive up to the
    // waterline, negative down to the keel); kTransducerDepth at first, up to the waterline.
    void setTransducerOffset(double offset) { m_transducerOffset = offset; }
    // Sets the ship off its track: from now on it sails parallel to it, `metres` towards
    // `bearing` (degrees true) from where the track would have it; 0 metres puts it back.
    void setOffset(double bearing, double metres);
    // The GNSS receiver's mode letter and HDOP ('A' and 0.9 at first).
    void setGnssMode(velmora::sensors::GnssModeIndicator mode) { m_gnssMode = mode; }
    void setHdop(float hdop) { m_hdop = hdop; }
    // The unit the anemometer gives its relative wind in (AnemometerData::Unit; m/s at first).
    void setWindUnit(std::int32_t unit) { m_windUnit = unit; }
    // The DSC radio passes on a distress call of one of the vessels it hears at the next second
    // the ship publishes, completed by its additional information a second later. It passes on
    // none unless asked.
    void passDistressCall() { m_distressCallAt = m_seconds; }
    // "$" + body + "*" + the two hex digits of the XOR of the body's bytes.
    static std::string sentence(std::string const& body);

private:
    void publish();
    // The first switched-on sensor of that type; empty when there is none.
    std::string sensorOf(velmora::sensors::SensorType type) const;

    void appendWind(std::vector<velmora::sensors::SensorDataEvent>& data, std::string const& sensorId,
                    State const& state) const;

    std::shared_ptr<SimEventDispatcher> m_dispatcher;
    velmora::sensors::GnssModeIndicator m_gnssMode = velmora::sensors::Autonomous;
    float m_hdop = 0.9f;
    std::int32_t m_windUnit = velmora::sensors::AnemometerData::MetresPerSecond;
    std::shared_ptr<SimSensorManager> m_sensors;
    std::shared_ptr<SimChartData const> m_chart;
    void scheduleNext();

    QTimer m_timer;
    double m_seconds = 0.0;
    double m_transducerOffset = kTransducerDepth;
    double m_distressCallAt = std::numeric_limits<double>::quiet_NaN();
    double m_offsetBearing = 0.0;
    double m_offsetMetres = 0.0;
};

// A DSC distress call: the payload of the host's own event 1002 (events file payload type
// "distress-call"), which the module never receives.
struct DistressCall {
    static constexpr int kEventId = 1002;
    std::uint64_t mmsi = 0;
    int natureOfDistress = 0; // the DSC nature-of-distress code, 0 to 12
    QGeoCoordinate position;
};

// What the DSC radio reports of a distress call: the call (DSC, data type 23) and its additional
// information with the position's fractions of a minute (DSE, data type 24).
velmora::sensors::SensorDataEvent distressCallDatum(std::string const& radio, DistressCall const& call);
velmora::sensors::SensorDataEvent distressExpansionDatum(std::string const& radio, DistressCall const& call);

// Passes a distress call of event 1002 on as the switched-on DSC radio's call and its additional
// information, one after the other, through the dispatcher; nothing without a switched-on DSC
// radio. Whether the ship sails or a capture is replayed.
void passDistressCall(SimEventDispatcher& dispatcher, SimSensorManager& sensors, DistressCall const& call);

// Sets the simulated ship off its track: the payload of the host's own event 1000 (events file
// payload type "ship-offset"), which the module never receives.
struct ShipOffset {
    static constexpr int kEventId = 1000;
    double bearing = 0.0; // degrees true
    double metres = 0.0;
};

} // namespace sim
