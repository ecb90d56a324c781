/*
 * Owns one instance of each interaction state type it creates and sends every mouse, hover, wheel
 * and touch event from the window's chart scenes to the current state. initialize must run first:
 * it needs a ChartWindow parent, installs the scene handlers, creates the states and then
 * activates viewing. Each switch remembers the state it left for a one-step return. stateChanged
 * reports every switch that activates a state.
 */
#include "StateMachine.h"

#include "ARPAState.h"
#include "EditGeometryState.h"
#include "ERBLState.h"
#include "FixingPositionState.h"
#include "LOPState.h"
#include "LensState.h"
#include "LoupeState.h"
#include "ManualUpdateSelectState.h"
#include "ObjectInspectorState.h"
#include "POIState.h"
#include "RouteState.h"
#include "UserMarkerState.h"
#include "ViewingState.h"
#include "ZoomToolState.h"

#include "core/App.h"
#include "core/Log.h"
#include "core/ChartWindow.h"

#include <velmora/sdk/ISdk.h>

#include <QQuickFramebufferObject>

using namespace velmora::logger;

namespace velmora::ecs::gui {

StateServices StateServices::fromApp()
{
    // Each getter looks up the application singleton when it is called, not when the services are
    // built.
    return {[] { return App::GetInstance()->GetSettings(); },
            [] { return App::GetInstance()->GetGui(); },
            [] { return App::GetInstance()->GetAppModeManager(); },
            [] { return App::GetInstance()->GetTargets(); },
            [] { return App::GetInstance()->GetOwnShip(); },
            {}};
}

std::shared_ptr<ISdkManager> StateServices::appSdkManager()
{
    return App::GetInstance()->getSDKManager();
}

StateMachine::StateMachine(QObject* parent, StateServices services)
    : QObject(parent), m_services(std::move(services))
{
}

// The installed handlers capture this, so they are cleared here; afterwards the scenes have no
// handler to call.
StateMachine::~StateMachine()
{
    for (QQuickFramebufferObject* item : m_sceneItems) {
        if (auto* scene = qobject_cast<IScene*>(item)) {
            scene->setMouseEventHandler({});
            scene->setHoverEventHandler({});
            scene->setWheelEventHandler({});
            scene->setTouchEventHandler({});
        }
    }
}

ChartWindow* StateMachine::getWindow() const
{
    return qobject_cast<ChartWindow*>(parent());
}

bool StateMachine::initialize()
{
    if (!getWindow()) {
        ECS_LOG_ERROR(ERROR) << "window is nullptr";
        return false;
    }
    installHandlers();
    // Every type from Viewing to ARPA is tried in enumeration order. A type that createState does
    // not know gives null and is skipped. The handlers installed just before drop events while no
    // state is current.
    for (StateType type = StateTypes::Viewing; type <= StateTypes::ARPA; ++type) {
        if (IState* state = createState(type)) {
            state->initialize();
            m_states.push_back(state);
        }
    }
    if (m_states.empty()) {
        ECS_LOG_ERROR(WARNING) << "states is empty";
        return false;
    }
    // Returns false if no viewing state was created.
    return activateState(StateTypes::Viewing);
}

void StateMachine::installHandlers()
{
    for (QQuickFramebufferObject* item : getWindow()->findChildren<QQuickFramebufferObject*>()) {
        auto* scene = qobject_cast<IScene*>(item);
        if (!scene)
            continue;
        m_sceneItems.emplace_back(item);
        scene->setMouseEventHandler([this](IScene* from, QMouseEvent* event) { onMouseEvent(from, event); });
        scene->setHoverEventHandler([this](IScene* from, QHoverEvent* event) { onHoverEvent(from, event); });
        scene->setWheelEventHandler([this](IScene* from, QWheelEvent* event) { onWheelEvent(from, event); });
        scene->setTouchEventHandler([this](IScene* from, QTouchEvent* event) { onTouchEvent(from, event); });
    }
}

IState* StateMachine::createState(StateType type)
{
    // Each state gets the machine as its QObject parent, so Qt deletes the states along with it.
    switch (type) {
    case StateTypes::Viewing: return new ViewingState(this);
    case StateTypes::Route: return new RouteState(this);
    case StateTypes::FixingPosition: return new FixingPositionState(this);
    case StateTypes::ERBL: return new ERBLState(this);
    case StateTypes::ZoomTool: return new ZoomToolState(this);
    case StateTypes::ObjectInspector: return new ObjectInspectorState(this);
    case StateTypes::Loupe: return new LoupeState(this);
    case StateTypes::UserMarker: return new UserMarkerState(this);
    case StateTypes::Lens: return new LensState(this);
    case StateTypes::POI: return new POIState(this);
    case StateTypes::EditGeometry: return new EditGeometryState(this);
    case StateTypes::LOP: return new LOPState(this);
    case StateTypes::ManualUpdateSelect: return new ManualUpdateSelectState(this);
    case StateTypes::ARPA: return new ARPAState(this);
    default:
        ECS_LOG_ERROR(WARNING) << "Unknown state";
        return nullptr;
    }
}

bool StateMachine::activateState(StateType type)
{
    // Reactivating the current type changes nothing and emits nothing. Otherwise the old state is
    // deactivated before the new one is activated, and the activation's result is not checked. For
    // example, Viewing → Route makes Viewing the previous state.
    if (m_currentState && m_currentState->getStateType() == type)
        return true;
    auto const found = std::find_if(m_states.rbegin(), m_states.rend(),
                                    [type](IState* state) { return state->getStateType() == type; });
    if (found == m_states.rend()) {
        ECS_LOG_ERROR(ERROR) << "State not found";
        return false;
    }
    if (m_currentState)
        m_currentState->deactivate();
    m_previousState = m_currentState;
    m_currentState = *found;
    m_currentState->activate();
    emit stateChanged(m_currentState->getStateType());
    return true;
}

bool StateMachine::deactivateState()
{
    // Without a previous state it falls back to viewing and returns true either way. With one, the
    // swap makes the state just left the previous one, so repeated calls toggle. For example,
    // after Viewing → Route, going back gives Viewing with Route as previous, and going back again
    // gives Route.
    if (!m_previousState) {
        activateState(StateTypes::Viewing);
        return true;
    }
    if (!m_currentState) {
        ECS_LOG_ERROR(WARNING) << "m_currentState is nullptr";
        return false;
    }
    m_currentState->deactivate();
    std::swap(m_currentState, m_previousState);
    m_currentState->activate();
    emit stateChanged(m_currentState->getStateType());
    return true;
}

StateType StateMachine::leaveCurrentState()
{
    // Clears both the current and the previous state without emitting stateChanged. Events are
    // then dropped, and a later deactivateState goes to viewing.
    StateType const left = getCurrentStateType();
    if (m_currentState)
        m_currentState->deactivate();
    m_currentState = nullptr;
    m_previousState = nullptr;
    return left;
}

StateType StateMachine::getCurrentStateType() const
{
    return m_currentState ? m_currentState->getStateType() : StateTypes::None;
}

// Events that arrive while there is no current state are dropped.
void StateMachine::onMouseEvent(IScene* scene, QMouseEvent* event)
{
    if (m_currentState)
        m_currentState->onMouseEvent(scene, event);
}

void StateMachine::onWheelEvent(IScene* scene, QWheelEvent* event)
{
    if (m_currentState)
        m_currentState->onWheelEvent(scene, event);
}

void StateMachine::onTouchEvent(IScene* scene, QTouchEvent* event)
{
    if (m_currentState)
        m_currentState->onTouchEvent(scene, event);
}

void StateMachine::onHoverEvent(IScene* scene, QHoverEvent* event)
{
    if (m_currentState)
        m_currentState->onHoverEvent(scene, event);
}

} // namespace velmora::ecs::gui
