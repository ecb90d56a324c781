/*
 * Follows the application's GUI to a named scene item of root window 0, and from it to the chart
 * engine's scene interface, logging the first link that is missing.
 */
#include "SdkScene.h"

#include "GuiBase.h"
#include "core/App.h"
#include "core/Log.h"

#include <velmora/sdk/ISdk.h>

using namespace velmora::logger;

namespace velmora::ecs {

ISDKScene* getSDKScene(QString const& sceneName)
{
    gui::GuiBase* gui = App::GetInstance()->GetGui();
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return nullptr;
    }
    // qobject_cast gives null both for a missing item and for one that is not an IScene.
    auto* scene = qobject_cast<IScene*>(gui->getScene(sceneName, 0));
    if (!scene) {
        ECS_LOG_ERROR(ERROR) << "scene is nullptr";
        return nullptr;
    }
    ISDKScene* sdkScene = scene->sdkScene();
    if (!sdkScene)
        ECS_LOG_ERROR(ERROR) << "sdkScene is nullptr";
    return sdkScene;
}

} // namespace velmora::ecs
