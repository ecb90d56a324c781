#pragma once
// The interaction state that places, moves and deletes the operator's user markers on the main
// scene: a left click on open chart creates a marker, a drag moves one (the overview zooms in on
// it and follows, and goes back to its centre and scale at the release), a right click or long
// press on a marker offers "Delete". The markers themselves belong to the markers model.
//
// Threads: GUI thread only.

#include "DeleteOffer.h"
#include "ViewingState.h"

#include <QGeoCoordinate>

#include <limits>
#include <memory>

class IChartObject;
class IMarkersLayer;
class ISDKScene;

namespace velmora::ecs::gui {

class GuiShell;

class UserMarkerState : public ViewingState {
    Q_OBJECT
public:
    explicit UserMarkerState(QObject* parent);

    void deactivate() override;
    void onWheelEvent(IScene* scene, QWheelEvent* event) override;
    void onHoverEvent(IScene* scene, QHoverEvent* event) override;
    void onTouchEvent(IScene* scene, QTouchEvent* event) override;
    void onMousePress(IScene* scene, QMouseEvent* event) override;
    void onMouseRelease(IScene* scene, QMouseEvent* event) override;
    void buttonDrag(IScene* scene, Qt::MouseButton button, QPointF const& pos) override;
    void buttonClicked(IScene* scene, Qt::MouseButton button, QPointF const& pos) override;

    std::shared_ptr<IChartObject> checkHoverMarker(IScene* scene, QPointF const& pos);
    void addMarker(IScene* scene, QPointF pos);
    void updateDragMarkerPosition(IScene* scene, QGeoCoordinate const& position);
    void saveCoordsAndScale();
    void loadCoordsAndScale();
    void showDeleteMarkerButton(IScene* scene, QPointF const& pos);
    void hideDeleteMarkerButton(IScene* scene);

private slots:
    void onButtonDeleteClicked();

private:

    IMarkersLayer* m_markersLayer = nullptr;
    std::shared_ptr<IChartObject> m_dragMarker;
    std::shared_ptr<IChartObject> m_deleteMarker;
    QGeoCoordinate m_savedOverviewCenter;
    double m_savedOverviewScale = std::numeric_limits<double>::quiet_NaN();
    DeleteOffer m_deleteOffer;
};

} // namespace velmora::ecs::gui
