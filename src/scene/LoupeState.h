#pragma once
// The interaction state that the loupe. Until its own behaviour is built it acts as the viewing
// state, with its own type and cursor.

#include "ViewingState.h"

namespace velmora::ecs::gui {

class LoupeState : public ViewingState {
    Q_OBJECT
public:
    explicit LoupeState(QObject* parent);
};

} // namespace velmora::ecs::gui
