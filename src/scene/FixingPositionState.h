#pragma once
// The interaction state that places the fixed point of relative motion: a left click on the main
// scene stores where on the screen own ship is to be held (pixels from the scene centre, x to the
// right, y upward) and returns to the viewing state. Until then it acts as the viewing state,
// except that a right click opens no menu.

#include "ViewingState.h"

namespace velmora::ecs::gui {

class FixingPositionState : public ViewingState {
    Q_OBJECT
public:
    explicit FixingPositionState(QObject* parent);

    void buttonClicked(IScene* scene, Qt::MouseButton button, QPointF const& pos) override;
};

} // namespace velmora::ecs::gui
