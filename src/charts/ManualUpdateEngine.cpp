#include "ManualUpdateEngine.h"

#include "core/App.h"

#include <velmora/sdk/ISdk.h>

namespace velmora::ecs::gui {

std::shared_ptr<ISdkManager> sdkManager()
{
    App* app = App::GetInstance();
    return app ? app->getSDKManager() : nullptr;
}

IManualUpdateManager* manualUpdateManager()
{
    std::shared_ptr<ISdkManager> const sdk = sdkManager();
    return sdk ? sdk->manualUpdateManager() : nullptr;
}

GuiShell* appGuiShell()
{
    App* app = App::GetInstance();
    return app ? app->GetGui() : nullptr;
}

} // namespace velmora::ecs::gui
