#include "SensorsListModel.h"

namespace velmora::ecs::gui {

SensorsListModel::SensorsListModel(QObject* parent) : QObject(parent) {}

void SensorsListModel::setDiscrepansy(velmora::sensors::SensorDataDifferenceEvent const&)
{
}

void SensorsListModel::portConnectionStatusChanged(std::string const&)
{
}

} // namespace velmora::ecs::gui
