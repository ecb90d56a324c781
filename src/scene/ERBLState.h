#pragma once
// The interaction state that electronic bearing line and range ring. Until its own behaviour is built it acts as the viewing
// state, with its own type and cursor.

#include "ViewingState.h"

namespace velmora::ecs::gui {

class ERBLState : public ViewingState {
    Q_OBJECT
public:
    explicit ERBLState(QObject* parent);
};

} // namespace velmora::ecs::gui
