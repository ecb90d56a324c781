#pragma once
// Points of interest: a left click on the main scene hands its position to the points-of-interest
// model. Everything else is the viewing state's.
//
// Threads: GUI thread only.

#include "ViewingState.h"

namespace velmora::ecs::gui {

class POIState : public ViewingState {
    Q_OBJECT
public:
    explicit POIState(QObject* parent);

    void buttonClicked(IScene* scene, Qt::MouseButton button, QPointF const& pos) override;
    void addPOI(IScene* scene, QPointF point);
};

} // namespace velmora::ecs::gui
