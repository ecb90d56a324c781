#include "LogbookChart.h"
#include "core/Log.h"

using namespace velmora::logger;

namespace velmora::ecs::gui {

ISDKScene* logbookMainScene(LogbookSceneAccess const& access)
{
    if (!access.gui || !access.gui()) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return nullptr;
    }
    IScene* item = access.sceneItem ? access.sceneItem(QStringLiteral("main")) : nullptr;
    if (!item) {
        ECS_LOG_ERROR(ERROR) << "main scene is nullptr";
        return nullptr;
    }
    ISDKScene* scene = item->sdkScene();
    if (!scene)
        ECS_LOG_ERROR(ERROR) << "sdk scene is nullptr";
    return scene;
}

void logMissingLayer(char const* text)
{
    ECS_LOG_ERROR(ERROR) << text;
}

} // namespace velmora::ecs::gui
