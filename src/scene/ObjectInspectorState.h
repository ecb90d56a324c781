#pragma once
// The interaction state that inspects chart objects. Until its own behaviour is built it acts as the viewing
// state, with its own type and cursor.

#include "ViewingState.h"

namespace velmora::ecs::gui {

class ObjectInspectorState : public ViewingState {
    Q_OBJECT
public:
    explicit ObjectInspectorState(QObject* parent);
};

} // namespace velmora::ecs::gui
