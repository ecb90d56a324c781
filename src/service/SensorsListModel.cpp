#include "SensorsListModel.h"

#include "core/App.h"

#include <velmora/sensors/ISensorManager.h>

#include <algorithm>

namespace velmora::ecs::gui {

SensorsListModel::SensorsListModel(QObject* parent) : QObject(parent) {}

void SensorsListModel::initialize()
{
    readSensors();
}

void SensorsListModel::readSensors()
{
    std::shared_ptr<velmora::sensors::ISensorManager> const manager =
        App::GetInstance() ? App::GetInstance()->getSensorManager() : nullptr;
    if (!manager)
        return;
    std::vector<velmora::sensors::SensorConfig> sensors;
    manager->getSensorConfigs(sensors);
    setSensors(std::move(sensors));
}

void SensorsListModel::setDiscrepansy(velmora::sensors::SensorDataDifferenceEvent const&)
{
}

void SensorsListModel::portConnectionStatusChanged(std::string const&)
{
}

void SensorsListModel::setSensors(std::vector<velmora::sensors::SensorConfig> sensors)
{
    std::sort(sensors.begin(), sensors.end(), [](auto const& a, auto const& b) {
        return a.type != b.type ? a.type < b.type : a.priority < b.priority;
    });
    m_sensors = std::move(sensors);
    emit sensorsListChanged();
}

} // namespace velmora::ecs::gui
