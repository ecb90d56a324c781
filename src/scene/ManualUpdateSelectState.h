#pragma once
// The interaction state that picks chart objects for manual updates. Until its own behaviour is built it acts as the viewing
// state, with its own type and cursor.

#include "ViewingState.h"

namespace velmora::ecs::gui {

class ManualUpdateSelectState : public ViewingState {
    Q_OBJECT
public:
    explicit ManualUpdateSelectState(QObject* parent);
};

} // namespace velmora::ecs::gui
