#pragma once
// What the motion-mode strategies of the two chart scenes work with. By default everything comes
// from the application object and the main window; tests hand in their own.

#include <QString>

#include <functional>

class QQuickItem;

namespace velmora::ecs {
namespace settings { class Settings; }
namespace vessel { class OwnShip; }
namespace voyage { class VoyageProcessor; }
} // namespace velmora::ecs

namespace velmora::ecs::gui {

class GuiShell;
class StateMachine;

struct MotionModeServices {
    std::function<settings::Settings*()> settings;
    std::function<GuiShell*()> gui;
    // The chart scene item of that name ("main", "overview") of the main window.
    std::function<QQuickItem*(QString const& name)> sceneItem;
    std::function<vessel::OwnShip*()> ownShip;
    std::function<voyage::VoyageProcessor*()> voyage;
    // The main window's interaction state machine.
    std::function<StateMachine*()> stateMachine;

    static MotionModeServices fromApp();
};

} // namespace velmora::ecs::gui
