#pragma once
// The interaction state that places points of interest. Until its own behaviour is built it acts as the viewing
// state, with its own type and cursor.

#include "ViewingState.h"

namespace velmora::ecs::gui {

class POIState : public ViewingState {
    Q_OBJECT
public:
    explicit POIState(QObject* parent);
};

} // namespace velmora::ecs::gui
