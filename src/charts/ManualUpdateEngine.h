#pragma once
// How the manual-update models reach the chart engine and the GUI shell: through App, anew on
// every use. Each link may be missing.

#include <memory>

class IManualUpdateManager;
class ISdkManager;

namespace velmora::ecs::gui {

class GuiShell;

std::shared_ptr<ISdkManager> sdkManager();
IManualUpdateManager* manualUpdateManager();
GuiShell* appGuiShell();

} // namespace velmora::ecs::gui
