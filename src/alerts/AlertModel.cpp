#include "AlertModel.h"

#include "core/App.h"
#include "core/Log.h"

using namespace velmora::logger;

namespace velmora::ecs::gui {

AlertModel::AlertModel(QObject* parent) : QObject(parent) {}

void AlertModel::onAlertsChanged(velmora::bam::AlertEventInfo const&)
{
}

void AlertModel::muteAll()
{
    std::shared_ptr<velmora::bam::IAlertsManager> const manager = App::GetInstance()->getAlertsManager();
    if (!manager) {
        ECS_LOG_ERROR(ERROR) << "alerts manager is nullptr";
        return;
    }
    manager->silenceAll();
}

} // namespace velmora::ecs::gui
