#include "AlertModel.h"

namespace velmora::ecs::gui {

AlertModel::AlertModel(QObject* parent) : QObject(parent) {}

void AlertModel::onAlertsChanged(velmora::bam::AlertEventInfo const&)
{
}

} // namespace velmora::ecs::gui
