#pragma once
// The interaction state that edits, on the main scene, the vertices of the one geometry the
// engine's geometry edit layer holds (a point, a line, an area or a circle): a click adds a
// vertex, a drag moves one, a right click on one offers "Delete", hovering marks the vertex under
// the pointer. After every change the layer's points go to the search-and-rescue model and to
// the manual-update object editor; each takes them only while it is the one editing.
//
// Threads: GUI thread only.

#include "DeleteOffer.h"
#include "ViewingState.h"

#include <QGeoCoordinate>

#include <memory>
#include <utility>
#include <vector>

class IChartObject;
class IGeometryEditLayer;

namespace velmora::ecs::gui {

// Distance in the plane from p to the segment ab. A segment whose ends coincide is a point: the
// distance to it.
double minDistance(std::pair<double, double> a, std::pair<double, double> b, std::pair<double, double> p);

class EditGeometryState : public ViewingState {
    Q_OBJECT
public:
    explicit EditGeometryState(QObject* parent);

    bool activate() override;
    void deactivate() override;
    void onHoverEvent(IScene* scene, QHoverEvent* event) override;
    void onTouchEvent(IScene* scene, QTouchEvent* event) override;
    void onMousePress(IScene* scene, QMouseEvent* event) override;
    void onMouseRelease(IScene* scene, QMouseEvent* event) override;
    void onMouseMove(IScene* scene, QMouseEvent* event) override;
    void buttonDrag(IScene* scene, Qt::MouseButton button, QPointF const& pos) override;
    void buttonClicked(IScene* scene, Qt::MouseButton button, QPointF const& pos) override;

    std::shared_ptr<IChartObject> pointUnderCursor(IScene* scene, QPointF const& pos);
    void processSelector(IScene* scene, QPointF const& pos);
    void moveDragPoint(IScene* scene, QPointF const& pos);
    void sendPoints();
    void showDeleteButton(IScene* scene, QPointF const& pos);
    bool isWithinBorder(QGeoCoordinate const& point) const;
    void fitPointIntoBoundary(QGeoCoordinate& point) const;
    // The index at which a click at point goes into the polyline: after the start of the nearest
    // segment, the closing one (last to first point) included; the earlier of equally near ones.
    static int caclNearestPoint(std::vector<QGeoCoordinate> const& points, QGeoCoordinate const& point);

private:
    // The first vertex handle among the objects under the pick square; empty when none.
    std::shared_ptr<IChartObject> firstHandle(IScene* scene, QPointF const& pos, bool withGeometry);
    void addPoint(QGeoCoordinate const& point);
    void deleteSelectedVertex();
    // No boundary, or the point inside it.
    bool mayTake(QGeoCoordinate const& point) const;

    IGeometryEditLayer* m_editLayer = nullptr;
    std::shared_ptr<IChartObject> m_dragVertex;
    std::shared_ptr<IChartObject> m_selectedVertex;
    DeleteOffer m_deleteOffer;
};

} // namespace velmora::ecs::gui
