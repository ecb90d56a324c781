#pragma once
// Turns the anemometer data into the wind the views show: keeps the latest datum per wind
// reference and which references arrived lately, derives true and theoretical wind from relative
// wind with own ship's heading and speed through the water, and feeds WindQmlModel.
// Everything runs on the GUI thread.

#include "WindQmlModel.h"

#include <velmora/sensors/SensorRecords.h>

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace velmora::ecs {
namespace vessel { class OwnShip; }
namespace sensorsProc { class Sensors; }
} // namespace velmora::ecs

namespace velmora::ecs::gui {

class WindModelController : public QObject {
    Q_OBJECT
public:
    using WindType = velmora::sensors::AnemometerData::WindType;
    // Milliseconds since the epoch.
    using Clock = std::function<std::int64_t()>;
    // The components the wind comes from; the application's by default.
    struct Access {
        std::function<vessel::OwnShip*()> ownShip;
        std::function<sensorsProc::Sensors*()> sensors;
    };
    static constexpr int kExpiryMs = 5000;
    static constexpr int kNoReference = 4;

    WindModelController(WindQmlModel* model, QObject* parent);
    void setAccess(Access access) { m_access = std::move(access); }
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // Connects the sensor data processor, own ship, the expiry timer and the model. Returns true.
    bool initialize();

    // The true wind (knots, degrees from north) of a relative datum with own ship's heading and
    // speed through the water; false without a datum.
    static bool calcTrueWind(velmora::sensors::AnemometerData const* datum, double heading, double stw,
                             double& speed, double& direction);
    // The datum's speed in knots.
    static double speedInKnots(velmora::sensors::AnemometerData const& datum);

private slots:
    void sensorDataReceived(velmora::sensors::SensorDataEvent event);
    void sensorSwitched(velmora::sensors::SwitchSensor sw);
    void timeout();
    void displayWindTypeChanged(int type);

private:
    void updateWindData(std::shared_ptr<velmora::sensors::AnemometerData> const& datum);
    void updateAvailableTypes();
    void updateData();
    void calcWind(velmora::sensors::AnemometerData const& datum);
    void calcRelativeWind(velmora::sensors::AnemometerData const& datum);

    WindQmlModel* m_model;
    Access m_access;
    Clock m_clock;
    double m_heading;
    double m_stw;
    QTimer m_expiryTimer;
    int m_selectedReference = kNoReference;
    std::map<WindType, std::uint64_t> m_lastSeen;
    std::map<WindType, std::shared_ptr<velmora::sensors::AnemometerData>> m_latest;
};

} // namespace velmora::ecs::gui
