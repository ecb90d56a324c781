#pragma once
// The interaction state that inspects chart objects: a left click on the main scene asks the chart
// engine what lies at the clicked place and shows the report in the object information panel.
// Every other input acts as in the viewing state.
//
// Threads: GUI thread only.

#include "ViewingState.h"

namespace velmora::ecs::gui {

class ObjectInspectorState : public ViewingState {
    Q_OBJECT
public:
    explicit ObjectInspectorState(QObject* parent);

    void buttonClicked(IScene* scene, Qt::MouseButton button, QPointF const& pos) override;
    // The pick at an item position of a scene; a failure is logged and leaves the shown report.
    void findInfo(IScene* scene, QPointF const& pos);
};

} // namespace velmora::ecs::gui
