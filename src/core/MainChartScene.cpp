#include "MainChartScene.h"

#include "Log.h"
#include "GuiShell.h"

#include <velmora/sdk/ISdk.h>

using namespace velmora::logger;

namespace velmora::ecs::gui {

ISDKScene* mainChartScene(GuiShell* gui)
{
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return nullptr;
    }
    return mainChartSceneOf(qobject_cast<IScene*>(gui->getScene(QStringLiteral("main"), 0)));
}

ISDKScene* mainChartSceneOf(IScene* item)
{
    if (!item) {
        ECS_LOG_ERROR(ERROR) << "main scene is nullptr";
        return nullptr;
    }
    ISDKScene* scene = item->sdkScene();
    if (!scene)
        ECS_LOG_ERROR(ERROR) << "sdk scene is nullptr";
    return scene;
}

} // namespace velmora::ecs::gui
