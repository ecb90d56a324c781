#pragma once
// Applies incoming sensor data to own ship and the views. Owned and called on the GUI thread.

#include <velmora/sensors/SensorRecords.h>

#include <QObject>

#include <set>

namespace velmora::ecs::sensorsProc {

class Sensors : public QObject {
    Q_OBJECT
public:
    explicit Sensors(QObject* parent);
    void initialize();

    // Entry of every sensor datum (event 14); may throw.
    virtual void setData(velmora::sensors::SensorDataEvent const& event);
    // The sensor that supplies a data type changed (event 13).
    virtual void setSensorSwitched(velmora::sensors::SwitchSensor const& info);
    // A sensor configuration changed (event 20).
    virtual void setSensorConfigChanged(velmora::sensors::SensorConfig const& config);
    // Whether the master workstation supplies data of that type (event 66).
    virtual void setDataFromMasterAvaliable(velmora::sensors::SensorDatatype type, bool available);
    bool getDataFromMasetrAvaliable(velmora::sensors::SensorDatatype type) const;

signals:
    void sensorSwitched(velmora::sensors::SwitchSensor const& info);
    void sensorConfigChanged(velmora::sensors::SensorConfig const& config);
    void dataFromMasterAvaliableChanged();

private:
    std::set<velmora::sensors::SensorDatatype> m_dataFromMaster;
};

} // namespace velmora::ecs::sensorsProc
