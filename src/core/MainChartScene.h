#pragma once
// The main chart scene's engine interface as the models reach it: through the GUI shell's
// scene "main" of the first window. A missing link is logged ("gui is nullptr", "main scene is
// nullptr", "sdk scene is nullptr") and gives null.

#include <QGeoCoordinate>

#include <vector>

class ISDKScene;
class IScene;

namespace velmora::ecs::gui {

class GuiShell;

ISDKScene* mainChartScene(GuiShell* gui);
// The engine interface of the main scene's item, however it was reached: "main scene is nullptr"
// for a missing item, "sdk scene is nullptr" for a missing interface.
ISDKScene* mainChartSceneOf(IScene* item);

// The main chart item's property that tells how many pixels of its bottom the window's bottom
// panel covers (0 or absent: none).
constexpr char kCoveredHeightProperty[] = "coveredHeight";

// Brings the points into the main chart's view, the part the bottom panel leaves uncovered:
// centred on the middle of their extent, at the scale at which the extent fills most of that part
// with a margin all round (one point: centred at the scale kept). False when the scene or a step
// of the engine fails, or without a point.
bool fitMainChartTo(GuiShell* gui, std::vector<QGeoCoordinate> const& points);

} // namespace velmora::ecs::gui
