#include "NavigationWidgetModel.h"

namespace velmora::ecs::gui {

NavigationWidgetModel::NavigationWidgetModel(QObject* parent) : QObject(parent) {}

void NavigationWidgetModel::sensorStatusAdded(velmora::sensors::SensorTrouble const&)
{
}

void NavigationWidgetModel::sensorStatusRemoved(velmora::sensors::SensorTrouble const&)
{
}

} // namespace velmora::ecs::gui
