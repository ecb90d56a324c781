#include "SystemStatusModel.h"

namespace velmora::ecs::gui {

SystemStatusModel::SystemStatusModel(QObject* parent) : QObject(parent) {}

void SystemStatusModel::alertsChanged()
{
}

} // namespace velmora::ecs::gui
