#pragma once
// The interaction state that edits, on the main scene, the route the route planning page has
// open: waypoints and event marks are selected and dragged, a click on a leg inserts a waypoint
// into it, a click on open chart appends one, a right click on a waypoint or event mark offers
// its deletion on the window's round delete button. The engine's route editor tells what lies under the pointer; every change goes to the
// routes editing model.
//
// Threads: GUI thread only.

#include "DeleteOffer.h"
#include "ViewingState.h"

#include <QRectF>

#include <memory>

class IRouteEditor;
struct RouteElement;

namespace velmora::ecs::gui {

class RoutesEditModel;

class RouteState : public ViewingState {
    Q_OBJECT
public:
    explicit RouteState(QObject* parent);

    bool activate() override;
    void deactivate() override;
    void onWheelEvent(IScene* scene, QWheelEvent* event) override;
    void onHoverEvent(IScene* scene, QHoverEvent* event) override;
    void onTouchEvent(IScene* scene, QTouchEvent* event) override;
    void onMousePress(IScene* scene, QMouseEvent* event) override;
    void onMouseRelease(IScene* scene, QMouseEvent* event) override;
    void buttonDrag(IScene* scene, Qt::MouseButton button, QPointF const& pos) override;
    void buttonClicked(IScene* scene, Qt::MouseButton button, QPointF const& pos) override;

    bool getGeoRect(IScene* scene, QPointF const& pos, QRectF& area);
    bool checkHoverRouteObject(IScene* scene, QPointF const& pos, std::shared_ptr<RouteElement>& out);
    void selectPoint(std::shared_ptr<RouteElement> element);
    void movePoint(std::shared_ptr<RouteElement> element, bool finished);
    void insertPoint(unsigned int index, QGeoCoordinate const& position);
    void updatePointPosition(IScene* scene, QGeoCoordinate const& position);
    void showDeleteButton(QPointF const& pos);
    void hideDeleteWPButton();

public slots:
    void onDeleteButtonClicked();

private:
    // Ends a drag of the caught element: a moved waypoint or event mark is stored.
    void finishDrag();

    std::shared_ptr<IRouteEditor> m_routeEditor;
    RoutesEditModel* m_routesEditModel = nullptr;
    std::shared_ptr<RouteElement> m_currentElement;
    std::shared_ptr<RouteElement> m_deleteElement;
    bool m_moved = false;   // the caught element was dragged
    DeleteOffer m_deleteOffer;
};

} // namespace velmora::ecs::gui
