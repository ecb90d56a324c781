#pragma once
// The interaction state that places and moves user markers. Until its own behaviour is built it acts as the viewing
// state, with its own type and cursor.

#include "ViewingState.h"

namespace velmora::ecs::gui {

class UserMarkerState : public ViewingState {
    Q_OBJECT
public:
    explicit UserMarkerState(QObject* parent);
};

} // namespace velmora::ecs::gui
