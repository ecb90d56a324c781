/*
 * Builds the default services as lambdas over one guarded pointer to the application object. Each
 * lookup therefore happens at call time and yields null once the application object is gone.
 */
#include "MotionModeServices.h"

#include "core/App.h"
#include "core/Log.h"
#include "core/GuiShell.h"
#include "core/ChartWindow.h"

#include <QPointer>
#include <QQuickItem>

using namespace velmora::logger;

namespace velmora::ecs::gui {

MotionModeServices MotionModeServices::fromApp()
{
    // Taken once: after the application object is released the strategies find nothing, and
    // never make a new one.
    QPointer<App> const app = App::GetInstance();
    auto const gui = [app]() -> GuiShell* { return app ? app->GetGui() : nullptr; };
    MotionModeServices services;
    services.settings = [app] { return app ? app->GetSettings() : nullptr; };
    services.gui = gui;
    // Looks up the scene in window 0 and yields null if that object is not a QQuickItem.
    services.sceneItem = [gui](QString const& name) -> QQuickItem* {
        GuiShell* shell = gui();
        return shell ? qobject_cast<QQuickItem*>(shell->getScene(name, 0)) : nullptr;
    };
    services.ownShip = [app] { return app ? app->GetOwnShip() : nullptr; };
    services.voyage = [app] { return app ? app->GetVoyageProcessor() : nullptr; };
    // Logs only when the window is missing; a null state machine from the window is returned
    // without a log.
    services.stateMachine = [gui]() -> StateMachine* {
        GuiShell* shell = gui();
        ChartWindow* window = shell ? shell->getWindow(0) : nullptr;
        if (!window) {
            ECS_LOG_ERROR(ERROR) << "window is nullptr";
            return nullptr;
        }
        return window->stateMachine();
    };
    return services;
}

} // namespace velmora::ecs::gui
