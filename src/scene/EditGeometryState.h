#pragma once
// The interaction state that edits a geometry. Until its own behaviour is built it acts as the viewing
// state, with its own type and cursor.

#include "ViewingState.h"

namespace velmora::ecs::gui {

class EditGeometryState : public ViewingState {
    Q_OBJECT
public:
    explicit EditGeometryState(QObject* parent);
};

} // namespace velmora::ecs::gui
