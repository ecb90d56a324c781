#pragma once
// The main chart scene's engine interface as the models reach it: through the GUI shell's
// scene "main" of the first window. A missing link is logged ("gui is nullptr", "main scene is
// nullptr", "sdk scene is nullptr") and gives null.

class ISDKScene;

namespace velmora::ecs::gui {

class GuiShell;

ISDKScene* mainChartScene(GuiShell* gui);

} // namespace velmora::ecs::gui
