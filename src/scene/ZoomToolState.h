#pragma once
// The interaction state that zooms to a drawn box. Until its own behaviour is built it acts as the viewing
// state, with its own type and cursor.

#include "ViewingState.h"

namespace velmora::ecs::gui {

class ZoomToolState : public ViewingState {
    Q_OBJECT
public:
    explicit ZoomToolState(QObject* parent);
};

} // namespace velmora::ecs::gui
