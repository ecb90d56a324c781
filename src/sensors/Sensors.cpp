#include "Sensors.h"

namespace velmora::ecs::sensorsProc {

using namespace velmora::sensors;

Sensors::Sensors(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<SensorDataEvent>();
    qRegisterMetaType<SwitchSensor>();
    qRegisterMetaType<SensorConfig>();
}

bool Sensors::initialize()
{
    return true;
}

void Sensors::setData(SensorDataEvent const& event)
{
    emit sensorDataReceived(event);
}

void Sensors::setSensorSwitched(SwitchSensor const& info)
{
    emit sensorSwitched(info);
}

void Sensors::setSensorConfigChanged(SensorConfig const& config)
{
    emit sensorConfigChanged(config);
}

void Sensors::setDataFromMasterAvaliable(SensorDatatype type, bool available)
{
    auto const found = m_fromMaster.find(type);
    if (found != m_fromMaster.end() && found->second == available)
        return;
    m_fromMaster[type] = available;
    emit dataFromMasterAvaliableChanged();
}

void Sensors::setNoDataFromMaster()
{
}

} // namespace velmora::ecs::sensorsProc
