#pragma once
// The loupe: while it is the current state the overview shows the chart under the cursor on the
// main scene at the main scene's best scale (1.5 times larger while the left button is held), and
// the main scene outlines, on its layer 6, the area the overview showed. Leaving it puts the
// overview back where it was. Everything on the overview, and the other buttons, are the viewing
// state's.
//
// Threads: GUI thread only.

#include "ViewingState.h"

#include <QGeoCoordinate>

#include <optional>

class IMainSceneContourLayerForLoupe;

namespace velmora::ecs::gui {

class LoupeState : public ViewingState {
    Q_OBJECT
public:
    explicit LoupeState(QObject* parent);

    bool activate() override;
    void deactivate() override;
    void onHoverEvent(IScene* scene, QHoverEvent* event) override;
    void onMousePress(IScene* scene, QMouseEvent* event) override;
    void onMouseRelease(IScene* scene, QMouseEvent* event) override;
    void buttonDrag(IScene* scene, Qt::MouseButton button, QPointF const& pos) override;

    // Moves the loupe to an item point of the main scene.
    void updateLoupe(IScene* scene, QPointF const& point);

private:
    static bool isLeftOnMain(IScene* scene, Qt::MouseButton button);

    IMainSceneContourLayerForLoupe* m_contourLayer = nullptr;
    // What the overview showed at activation; only values that could be read are put back.
    QGeoCoordinate m_savedOverviewCenter;
    std::optional<double> m_savedOverviewScale;
};

} // namespace velmora::ecs::gui
