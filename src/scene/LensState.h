#pragma once
// The interaction state that the lens. Until its own behaviour is built it acts as the viewing
// state, with its own type and cursor.

#include "ViewingState.h"

namespace velmora::ecs::gui {

class LensState : public ViewingState {
    Q_OBJECT
public:
    explicit LensState(QObject* parent);
};

} // namespace velmora::ecs::gui
