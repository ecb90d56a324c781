#pragma once
// The main chart scene's engine interface as the models reach it: through the GUI shell's
// scene "main" of the first window. A missing link is logged ("gui is nullptr", "main scene is
// nullptr", "sdk scene is nullptr") and gives null.

class ISDKScene;
class IScene;

namespace velmora::ecs::gui {

class GuiShell;

ISDKScene* mainChartScene(GuiShell* gui);
// The engine interface of the main scene's item, however it was reached: "main scene is nullptr"
// for a missing item, "sdk scene is nullptr" for a missing interface.
ISDKScene* mainChartSceneOf(IScene* item);

} // namespace velmora::ecs::gui
