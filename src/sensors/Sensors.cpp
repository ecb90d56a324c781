#include "Sensors.h"

namespace velmora::ecs::sensorsProc {

Sensors::Sensors(QObject* parent) : QObject(parent) {}

void Sensors::initialize()
{
}

void Sensors::setData(velmora::sensors::SensorDataEvent const&)
{
}

void Sensors::setSensorSwitched(velmora::sensors::SwitchSensor const& info)
{
    emit sensorSwitched(info);
}

void Sensors::setSensorConfigChanged(velmora::sensors::SensorConfig const& config)
{
    emit sensorConfigChanged(config);
}

void Sensors::setDataFromMasterAvaliable(velmora::sensors::SensorDatatype type, bool available)
{
    bool const changed = available ? m_dataFromMaster.insert(type).second
                                   : m_dataFromMaster.erase(type) > 0;
    if (changed)
        emit dataFromMasterAvaliableChanged();
}

bool Sensors::getDataFromMasetrAvaliable(velmora::sensors::SensorDatatype type) const
{
    return m_dataFromMaster.count(type) > 0;
}

} // namespace velmora::ecs::sensorsProc
