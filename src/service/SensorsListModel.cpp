#include "SensorsListModel.h"

#include "core/App.h"

#include <velmora/sensors/ISensorManager.h>

#include <algorithm>
#include <iterator>

namespace velmora::ecs::gui {

namespace {

std::shared_ptr<velmora::sensors::ISensorManager> sensorManager()
{
    return App::GetInstance() ? App::GetInstance()->getSensorManager() : nullptr;
}

} // namespace

SensorsListModel::SensorsListModel(QObject* parent) : QAbstractListModel(parent) {}

int SensorsListModel::rowCount(QModelIndex const& parent) const
{
    return parent.isValid() ? 0 : int(m_sensors.size());
}

QVariant SensorsListModel::data(QModelIndex const& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    if (role == EnabledRole)
        return m_sensors[std::size_t(index.row())].active;
    return {};
}

QHash<int, QByteArray> SensorsListModel::roleNames() const
{
    return {{EnabledRole, "enabledRole"}};
}

void SensorsListModel::initialize()
{
    readSensors();
}

void SensorsListModel::readSensors()
{
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = sensorManager();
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
    beginResetModel();
    m_sensors = std::move(sensors);
    endResetModel();
    emit sensorsListChanged();
}

void SensorsListModel::setSensorActive(int row, bool active)
{
    std::shared_ptr<velmora::sensors::ISensorManager> const manager = sensorManager();
    if (!manager || row < 0 || row >= rowCount())
        return;
    velmora::sensors::SensorConfig& sensor = m_sensors[std::size_t(row)];
    sensor.active = active;
    if (!manager->setSensorConfig(sensor))
        return;
    QModelIndex const changed = index(row);
    emit dataChanged(changed, changed);
    emit sensorSwithed();
}

std::vector<velmora::sensors::SensorConfig> SensorsListModel::getSpecificSensors(velmora::sensors::SensorType type) const
{
    std::vector<velmora::sensors::SensorConfig> found;
    std::copy_if(m_sensors.begin(), m_sensors.end(), std::back_inserter(found),
                 [type](auto const& sensor) { return sensor.type == type; });
    return found;
}

} // namespace velmora::ecs::gui
