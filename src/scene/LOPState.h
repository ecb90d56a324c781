#pragma once
// The interaction state that picks objects for lines of position. Until its own behaviour is built it acts as the viewing
// state, with its own type and cursor.

#include "ViewingState.h"

namespace velmora::ecs::gui {

class LOPState : public ViewingState {
    Q_OBJECT
public:
    explicit LOPState(QObject* parent);
};

} // namespace velmora::ecs::gui
