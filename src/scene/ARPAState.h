#pragma once
// Radar target acquisition: a left click on the main scene asks the radar to acquire a tracker
// target there, or to cancel the ARPA target the pointer last hovered over; the cursor shows which
// one a click will do. Everything else is the viewing state's.
//
// Threads: GUI thread only.

#include "ViewingState.h"

#include <memory>

class IChartObject;

namespace velmora::ecs::gui {

class ARPAState : public ViewingState {
    Q_OBJECT
public:
    explicit ARPAState(QObject* parent);

    void onHoverEvent(IScene* scene, QHoverEvent* event) override;
    void buttonClicked(IScene* scene, Qt::MouseButton button, QPointF const& pos) override;

    void processClick(IScene* scene, QPointF const& pos);

private:
    // The ARPA target object under the pointer at the last hover over the main scene.
    std::shared_ptr<IChartObject> m_hoveredArpa;
};

} // namespace velmora::ecs::gui
