#pragma once
// The interaction state that picks, with a left click on the main scene, the manual-update
// objects under the pick square and hands them to the manual-update history tree. Other clicks,
// and clicks on the overview, do nothing here (no radial menu, no object picking).
//
// Threads: GUI thread only.

#include "ViewingState.h"

namespace velmora::ecs::gui {

class ManualUpdateSelectState : public ViewingState {
    Q_OBJECT
public:
    explicit ManualUpdateSelectState(QObject* parent);

    void buttonClicked(IScene* scene, Qt::MouseButton button, QPointF const& pos) override;
    bool getObjects(IScene* scene, QPointF const& point);
};

} // namespace velmora::ecs::gui
