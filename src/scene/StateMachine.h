#pragma once
// The interaction state machine of a main window: owns one instance of each of the fourteen
// states, feeds the current one with the events of both chart scenes, switches states on request
// with a one-deep, symmetric memory of the state left, and announces every switch.
//
// Threads: GUI thread only (scene event delivery, views and models).

#include "IState.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class ISdkManager;
class QQuickFramebufferObject;

namespace velmora::ecs {
class AppModeManager;
namespace settings { class Settings; }
namespace vessel {
class OwnShip;
class Targets;
} // namespace vessel
} // namespace velmora::ecs

namespace velmora::ecs::gui {

class ChartWindow;
class GuiShell;

// What the states use of the logbook views: whether the logbook widget is open, and the
// selection of a row of its alarm table or of its track table by the record's index. Empty while
// the module has no logbook views.
struct LogbookAccess {
    std::function<bool()> widgetVisible;
    std::function<void(unsigned long)> highlightAlert;
    std::function<void(unsigned long)> highlightTrackPoint;
};

// The components the states work with. By default they come from the application object;
// tests hand in their own.
struct StateServices {
    std::function<settings::Settings*()> settings;
    std::function<GuiShell*()> gui;
    std::function<AppModeManager*()> appModes;
    std::function<vessel::Targets*()> targets;
    std::function<vessel::OwnShip*()> ownShip;
    LogbookAccess logbook;
    // The chart engine's manager, looked up anew for every use.
    std::function<std::shared_ptr<ISdkManager>()> sdk = &StateServices::appSdkManager;

    static StateServices fromApp();
    static std::shared_ptr<ISdkManager> appSdkManager();
};

class StateMachine : public QObject, public InteractionStates {
    Q_OBJECT
public:
    explicit StateMachine(QObject* parent, StateServices services = StateServices::fromApp());
    // Takes its handlers back from the scenes that outlive it.
    ~StateMachine() override;

    // Installs the input handlers on every chart scene of the window, creates the states and
    // enters the viewing state.
    bool initialize();
    IState* createState(StateType type);
    bool activateState(StateType type) override;
    bool deactivateState() override;
    StateType leaveCurrentState() override;
    StateType getCurrentStateType() const override;
    ChartWindow* getWindow() const;
    StateServices const& services() const { return m_services; }

    void onMouseEvent(IScene* scene, QMouseEvent* event);
    void onWheelEvent(IScene* scene, QWheelEvent* event);
    void onTouchEvent(IScene* scene, QTouchEvent* event);
    void onHoverEvent(IScene* scene, QHoverEvent* event);

signals:
    // The new current state's type (a StateType).
    void stateChanged(int type);

private:
    void installHandlers();

    StateServices m_services;
    std::vector<QPointer<QQuickFramebufferObject>> m_sceneItems;   // the items fed by this machine
    std::vector<IState*> m_states;   // Qt children of the machine, in creation order
    IState* m_currentState = nullptr;
    IState* m_previousState = nullptr;
};

} // namespace velmora::ecs::gui
