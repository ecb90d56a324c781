#include "SensorsListModel.h"

#include <algorithm>

namespace velmora::ecs::gui {

SensorsListModel::SensorsListModel(QObject* parent) : QObject(parent) {}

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
