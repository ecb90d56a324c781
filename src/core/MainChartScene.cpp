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
    auto* scene = qobject_cast<IScene*>(gui->getScene(QStringLiteral("main"), 0));
    if (!scene) {
        ECS_LOG_ERROR(ERROR) << "main scene is nullptr";
        return nullptr;
    }
    ISDKScene* sdkScene = scene->sdkScene();
    if (!sdkScene)
        ECS_LOG_ERROR(ERROR) << "sdk scene is nullptr";
    return sdkScene;
}

} // namespace velmora::ecs::gui
