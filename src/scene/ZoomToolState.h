#pragma once
// The zoom box: a left drag (or one finger) on the main scene draws a box on the engine's layer 3;
// at the release the scene zooms by the box's size against the scene's (in for a drag downwards,
// out for one upwards) and centres on the box. Wheel, pinch, right click and the overview are the
// viewing state's.
//
// Threads: GUI thread only.

#include "ViewingState.h"

class IZoomToolLayer;

namespace velmora::ecs::gui {

class ZoomToolState : public ViewingState {
    Q_OBJECT
public:
    explicit ZoomToolState(QObject* parent);

    void deactivate() override;
    void onTouchEvent(IScene* scene, QTouchEvent* event) override;
    void onMouseRelease(IScene* scene, QMouseEvent* event) override;
    void buttonDrag(IScene* scene, Qt::MouseButton button, QPointF const& pos) override;

    void updateZoomToolLayer(IScene* scene, QPointF const& start, QPointF const& end);
    void processZoom(IScene* scene, QPointF const& end);

private:
    void clearBox();

    IZoomToolLayer* m_zoomLayer = nullptr;
};

} // namespace velmora::ecs::gui
