#pragma once
// The interaction state that picks the fixed point of relative motion. Until its own behaviour is built it acts as the viewing
// state, with its own type and cursor.

#include "ViewingState.h"

namespace velmora::ecs::gui {

class FixingPositionState : public ViewingState {
    Q_OBJECT
public:
    explicit FixingPositionState(QObject* parent);
};

} // namespace velmora::ecs::gui
