#pragma once
// The interaction state that acquires or cancels radar targets. Until its own behaviour is built it acts as the viewing
// state, with its own type and cursor.

#include "ViewingState.h"

namespace velmora::ecs::gui {

class ARPAState : public ViewingState {
    Q_OBJECT
public:
    explicit ARPAState(QObject* parent);
};

} // namespace velmora::ecs::gui
