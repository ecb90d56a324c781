#include "NavtexModel.h"

namespace velmora::ecs::gui {

NavtexModel::NavtexModel(QObject* parent) : QObject(parent) {}

void NavtexModel::refreshHeaders()
{
}

} // namespace velmora::ecs::gui
