/*
 * Edits the open route on the main scene through mouse, hover and touch input; other scenes and
 * unhandled input go to the viewing state. A left press catches the route element under the
 * pointer, a drag moves it live through the edit model, and the release stores the move. A release
 * within the drag distance also counts as a click, which inserts or appends a waypoint or selects
 * the element. The route editor is fetched again on each activate and answers hit tests and draws
 * the hover mark. Until it exists, clicks and hovers do nothing.
 */
#include "RouteState.h"

#include "StateMachine.h"

#include "core/Log.h"
#include "core/GuiShell.h"
#include "core/ChartWindow.h"
#include "planning/RoutesEditModel.h"

#include <velmora/sdk/ISdk.h>

#include <QApplication>
#include <QMouseEvent>
#include <QQuickItem>

#include <cstdlib>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

// Only waypoints and event marks can be selected, have a drag stored or be offered for deletion.
// Legs and other kinds cannot.
bool isSelectable(RouteElement const& element)
{
    return element.kind == RouteElement::Waypoint || element.kind == RouteElement::EventMark;
}

} // namespace

RouteState::RouteState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::Route;
    m_cursorFileName = QStringLiteral("cursor_cross.png");
    StateMachine* owner = machine();
    GuiShell* gui = owner && owner->services().gui ? owner->services().gui() : nullptr;
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "gui nullptr";
        return;
    }
    m_routesEditModel = gui->routesEditModel;
    if (!m_routesEditModel)
        ECS_LOG_ERROR(ERROR) << "routesEditModel nullptr";
}

// On failure, the route editor keeps its earlier value and the caller gets false, even though the
// viewing state has already been activated.
bool RouteState::activate()
{
    ViewingState::activate();
    StateMachine* owner = machine();
    std::shared_ptr<ISdkManager> const sdk = owner && owner->services().sdk ? owner->services().sdk() : nullptr;
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdk nullptr";
        return false;
    }
    IRoutesManager* routes = sdk->routesManager();
    if (!routes) {
        ECS_LOG_ERROR(ERROR) << "routesManager nullptr";
        return false;
    }
    m_routeEditor = routes->routeEditor();
    return true;
}

void RouteState::deactivate()
{
    hideDeleteWPButton();
    ViewingState::deactivate();
}

bool RouteState::getGeoRect(IScene* scene, QPointF const& pos, QRectF& area)
{
    if (!scene || !scene->sdkScene())
        return false;
    // The search box spans tolerance pixels to each side of pos. Its first corner lies below and
    // to the left, its second above and to the right. For example, a resolution of 2000 gives a
    // tolerance of 5 × 2 = 10.
    unsigned const tolerance = 5 * (scene->sdkScene()->resolution() / 1000);
    double const t = tolerance;
    QGeoCoordinate a;
    QGeoCoordinate b;
    if (!scenePosToGeoCoordinate(scene, QPointF(pos.x() - t, pos.y() + t), a)
        || !scenePosToGeoCoordinate(scene, QPointF(pos.x() + t, pos.y() - t), b))
        return false;
    area = QRectF(a.longitude(), a.latitude(), b.longitude() - a.longitude(), b.latitude() - a.latitude());
    return true;
}

bool RouteState::checkHoverRouteObject(IScene* scene, QPointF const& pos, std::shared_ptr<RouteElement>& out)
{
    if (!m_routeEditor || !scene)
        return false;
    QRectF area;
    // Without an area there is nothing to ask for (not a box at 0° 0°).
    if (!getGeoRect(scene, pos, area))
        return false;
    // Waypoints are asked for first, so a waypoint wins over the leg it lies on. Only a non-null
    // first result counts as a hit.
    std::vector<std::shared_ptr<RouteElement>> found;
    if (m_routeEditor->elementsInRect(RouteElement::Waypoint, area, found) && !found.empty() && found.front()) {
        out = found.front();
        return true;
    }
    found.clear();
    if (m_routeEditor->elementsInRect(RouteElement::AnyKind, area, found) && !found.empty() && found.front()) {
        out = found.front();
        return true;
    }
    return false;
}

void RouteState::selectPoint(std::shared_ptr<RouteElement> element)
{
    if (m_routesEditModel && element && isSelectable(*element))
        m_routesEditModel->selectPoint(*element);
}

void RouteState::movePoint(std::shared_ptr<RouteElement> element, bool finished)
{
    if (m_routesEditModel && element)
        m_routesEditModel->movePoint(*element, finished);
}

void RouteState::insertPoint(unsigned int index, QGeoCoordinate const& position)
{
    if (m_routesEditModel)
        m_routesEditModel->insertWaypoint(index, position);
}

void RouteState::updatePointPosition(IScene* scene, QGeoCoordinate const& position)
{
    if (!scene || !m_currentElement)
        return;
    // The element's position is changed in place, and the model is told of an unfinished move.
    // m_moved makes finishDrag store the move at release.
    m_currentElement->position = position;
    if (m_routeEditor)
        m_routeEditor->showHoverMark(position);
    movePoint(m_currentElement, false);
    m_moved = true;
    if (ISDKScene* sdk = scene->sdkScene())
        sdk->update();
}

void RouteState::finishDrag()
{
    // A dragged waypoint or event mark is stored, which also resets the route's check.
    if (m_moved && m_currentElement && isSelectable(*m_currentElement))
        movePoint(m_currentElement, true);
    m_moved = false;
}

void RouteState::onMousePress(IScene* scene, QMouseEvent* event)
{
    if (!scene)
        return;
    // Any press withdraws the delete offer. When a left press on the main scene catches an
    // element, the method returns before the viewing state sees the press, and the element is
    // selected at once.
    hideDeleteWPButton();
    m_moved = false;
    if (isMain(scene) && event->button() == Qt::LeftButton) {
        QPointF const pos = event->pos();
        m_currentElement.reset();
        if (checkHoverRouteObject(scene, pos, m_currentElement)) {
            m_pressPos = pos;
            selectPoint(m_currentElement);
            return;
        }
    }
    ViewingState::onMousePress(scene, event);
}

void RouteState::buttonDrag(IScene* scene, Qt::MouseButton button, QPointF const& pos)
{
    if (!scene)
        return;
    if (button != Qt::LeftButton || !isMain(scene) || !m_currentElement) {
        ViewingState::buttonDrag(scene, button, pos);
        return;
    }
    QGeoCoordinate position;
    // A pointer position without a coordinate leaves the element where it is.
    if (!scenePosToGeoCoordinate(scene, pos, position) || !position.isValid())
        return;
    if (m_window)
        m_window->setCursorGeoPosition(position);
    // An element of kind 0 keeps its position, although the cursor's geographic position is still
    // shown.
    if (m_currentElement->kind != 0)
        updatePointPosition(scene, position);
}

void RouteState::onMouseRelease(IScene* scene, QMouseEvent* event)
{
    if (!scene)
        return;
    if (!isMain(scene) || event->button() != Qt::LeftButton || !m_currentElement) {
        ViewingState::onMouseRelease(scene, event);
        return;
    }
    QPoint const pos = event->pos();
    // Measures the Manhattan distance from the press. Pressing at (100, 100) and releasing at
    // (102, 101) gives 3, which counts as a click whenever the drag distance is above 3. The click
    // is handled before the drag is stored.
    int const moved = std::abs(pos.x() - qRound(m_pressPos.x())) + std::abs(pos.y() - qRound(m_pressPos.y()));
    if (moved < QApplication::startDragDistance())
        buttonClicked(scene, event->button(), pos);
    finishDrag();
    m_lastDragPos = QPointF(0, 0);
    m_currentElement.reset();
    if (m_routeEditor)
        m_routeEditor->clearHoverMark();
}

void RouteState::buttonClicked(IScene* scene, Qt::MouseButton button, QPointF const& pos)
{
    if (!scene || !m_routeEditor)
        return;
    if (!isMain(scene)) {
        ViewingState::buttonClicked(scene, button, pos);
        return;
    }
    if (button == Qt::LeftButton) {
        QGeoCoordinate position;
        if (!scenePosToGeoCoordinate(scene, pos, position) || !position.isValid())
            return;
        std::shared_ptr<RouteElement> hit;
        if (checkHoverRouteObject(scene, pos, hit)) {
            // A hit on a leg inserts a waypoint after that leg's waypoint: waypointId 2 gives
            // index 3. A miss appends at the waypoint count, and nothing is added if the count
            // cannot be read.
            if (hit->kind == RouteElement::Leg)
                insertPoint(hit->waypointId + 1, position);
            else
                selectPoint(hit);
        } else {
            unsigned int count = 0;
            if (m_routeEditor->waypointCount(count))
                insertPoint(count, position);
        }
        if (ISDKScene* sdk = scene->sdkScene())
            sdk->update();
    } else if (button == Qt::RightButton) {
        // The hit is kept in m_deleteElement for onDeleteButtonClicked. The offer appears only for
        // a waypoint or an event mark.
        if (checkHoverRouteObject(scene, pos, m_deleteElement) && isSelectable(*m_deleteElement))
            showDeleteButton(pos);
    }
}

void RouteState::onHoverEvent(IScene* scene, QHoverEvent* event)
{
    if (!scene || !m_routeEditor || !event)
        return;
    ViewingState::onHoverEvent(scene, event);
    if (isMain(scene)) {
        std::shared_ptr<RouteElement> hit;
        // Hits of any kind other than waypoint, leg or event mark leave the hover mark as it was.
        // The scene is redrawn on every hover, whether it is the main scene or not.
        if (!checkHoverRouteObject(scene, event->posF().toPoint(), hit))
            m_routeEditor->clearHoverMark();
        else if (hit->kind == RouteElement::Waypoint || hit->kind == RouteElement::Leg
                 || hit->kind == RouteElement::EventMark)
            m_routeEditor->showHoverMark(hit->position);
    }
    if (ISDKScene* sdk = scene->sdkScene())
        sdk->update();
}

void RouteState::onWheelEvent(IScene* scene, QWheelEvent* event)
{
    if (!scene)
        return;
    if (isMain(scene))
        hideDeleteWPButton();
    ViewingState::onWheelEvent(scene, event);
}

void RouteState::onTouchEvent(IScene* scene, QTouchEvent* event)
{
    if (!scene || !event)
        return;
    // Several fingers, other scenes and every TouchUpdate go to the viewing state, so a one-finger
    // move is never a drag here. Any other one-finger event on the main scene stays here and is
    // not passed on.
    bool const oneFingerOnMain = isMain(scene) && event->touchPoints().size() == 1;
    if (!oneFingerOnMain || event->type() == QEvent::TouchUpdate) {
        ViewingState::onTouchEvent(scene, event);
        return;
    }
    if (event->type() != QEvent::TouchEnd)
        hideDeleteWPButton();
    QPointF const pos = event->touchPoints().first().pos();
    if (event->type() == QEvent::TouchBegin) {
        m_moved = false;
        m_currentElement.reset();
        if (checkHoverRouteObject(scene, pos, m_currentElement))
            m_pressPos = pos;
    } else if (event->type() == QEvent::TouchEnd) {
        // The caught element is selected when the finger lifts, not when it touches down.
        if (m_currentElement) {
            selectPoint(m_currentElement);
            finishDrag();
        }
        m_currentElement.reset();
        m_lastDragPos = QPointF(0, 0);
    }
}

void RouteState::showDeleteButton(QPointF const& pos)
{
    m_deleteOffer.offer(m_window, this, pos, tr("Delete"), [this] { onDeleteButtonClicked(); },
                        DeleteOffer::Button::RoundDelete);
}

void RouteState::hideDeleteWPButton()
{
    m_deleteOffer.withdraw();
    if (m_window)
        emit m_window->hideCustomButton();
}

void RouteState::onDeleteButtonClicked()
{
    m_deleteOffer.withdraw();
    if (m_routesEditModel && m_deleteElement)
        m_routesEditModel->deletePoint(*m_deleteElement);
    m_deleteElement.reset();
}

} // namespace velmora::ecs::gui
