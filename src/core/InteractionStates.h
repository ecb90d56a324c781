#pragma once
// The interaction states of the chart scenes as components below the scene layer switch them:
// the state identifiers and the switch of a window's state machine (scene/StateMachine).
//
// Threads: GUI thread only.

namespace velmora::ecs::gui {

// The integer identifier of a state, shared with the views (which pass the bare numbers).
using StateType = int;

namespace StateTypes {
constexpr StateType None = 0;
constexpr StateType Viewing = 1;
constexpr StateType Route = 2;
constexpr StateType FixingPosition = 3;
constexpr StateType ERBL = 4;
constexpr StateType ZoomTool = 5;
constexpr StateType ObjectInspector = 6;
constexpr StateType Loupe = 7;
constexpr StateType UserMarker = 8;
constexpr StateType Lens = 9;
constexpr StateType POI = 10;
constexpr StateType EditGeometry = 11;
constexpr StateType LOP = 12;
constexpr StateType ManualUpdateSelect = 13;
constexpr StateType ARPA = 14;
} // namespace StateTypes

class InteractionStates {
public:
    // Leaves the current state and enters that one; false when it cannot.
    virtual bool activateState(StateType type) = 0;
    // Returns to the previous state; false when there is none to return to.
    virtual bool deactivateState() = 0;
    // Leaves the current state for good (at shutdown), so that what it changed only for its own
    // time (the overview under the loupe) is put back before the scenes' views are kept. Returns
    // the type of the state left (None when there was none).
    virtual StateType leaveCurrentState() = 0;
    // The type of the current state (None before the first).
    virtual StateType getCurrentStateType() const = 0;

protected:
    ~InteractionStates() = default;
};

} // namespace velmora::ecs::gui
