#pragma once
// The interaction state that picks charted objects as references for lines of position: each
// left click on the main scene hands the position and the suitable objects under it to the
// observation model. Every other click acts as in the viewing state.

#include "ViewingState.h"

namespace velmora::ecs::gui {

class LOPState : public ViewingState {
    Q_OBJECT
public:
    explicit LOPState(QObject* parent);

    void buttonClicked(IScene* scene, Qt::MouseButton button, QPointF const& pos) override;
    void findInfo(IScene* scene, QPointF const& pos);
};

} // namespace velmora::ecs::gui
