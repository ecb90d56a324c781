#include "UserMarkerState.h"

#include "StateMachine.h"

#include "alerts/MarkersModel.h"
#include "core/Log.h"
#include "core/GuiShell.h"
#include "core/ChartWindow.h"

#include <velmora/sdk/ISdk.h>

#include <QApplication>
#include <QMouseEvent>
#include <QQuickFramebufferObject>
#include <QQuickItem>

#include <cmath>
#include <cstdlib>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

constexpr int kMarkersLayer = 1;
constexpr int kMarkerKind = 1000;
constexpr int kMarkerClass = 100004;
constexpr int kMarkerNumber = 1000002;
constexpr double kOverviewMagnification = 1.5;

// The marker's number; false when the attribute cannot be read.
bool markerNumber(IChartObject const& marker, int& number)
{
    QVariant value;
    try {
        if (!marker.getAttributeValue(kMarkerNumber, value))
            return false;
    } catch (...) {
        return false;
    }
    number = value.toInt();   // a value that is no number gives 0
    return true;
}

QGeoCoordinate markerPosition(IChartObject const& marker)
{
    std::vector<QGeoCoordinate> points;
    return marker.getCoordinates(points) && !points.empty() ? points.front() : QGeoCoordinate();
}

} // namespace

UserMarkerState::UserMarkerState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::UserMarker;
    m_cursorFileName = QStringLiteral("cursor_marker.png");
    if (!gui()) {
        ECS_LOG_ERROR(ERROR) << "gui nullptr";
        return;
    }
    IScene* main = windowScene("main");
    ISDKScene* sdk = main ? main->sdkScene() : nullptr;
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "scene nullptr";
        return;
    }
    ILayer* layer = sdk->getLayer(kMarkersLayer);
    if (!layer) {
        ECS_LOG_ERROR(ERROR) << "layer nullptr";
        return;
    }
    m_markersLayer = dynamic_cast<IMarkersLayer*>(layer);
}

void UserMarkerState::deactivate()
{
    // A "Delete" offered here ends with the state, and leaves the chart with it.
    m_deleteOffer.close(m_window);
    m_deleteMarker.reset();
    ViewingState::deactivate();
}

std::shared_ptr<IChartObject> UserMarkerState::checkHoverMarker(IScene* scene, QPointF const& pos)
{
    if (!scene)
        return {};
    if (!scene->sdkScene()) {
        ECS_LOG_ERROR(ERROR) << "sdk scene nullptr";
        return {};
    }
    std::list<std::shared_ptr<IChartObject>> objects;
    if (!getObjectsFromScene(scene, pos, objects))
        return {};
    for (auto const& object : objects) {
        int kind = 0;
        int code = 0;
        if (object && object->getKind(kind) && object->getClassCode(code) && kind == kMarkerKind
            && code == kMarkerClass)
            return object;
    }
    return {};
}

void UserMarkerState::saveCoordsAndScale()
{
    if (ISDKScene* overview = overviewSdkScene("ovScene nullptr", "ovSdkScene nullptr")) {
        overview->scale(m_savedOverviewScale);
        overview->getCenter(m_savedOverviewCenter);
    }
}

void UserMarkerState::loadCoordsAndScale()
{
    ISDKScene* overview = overviewSdkScene("ovScene nullptr", "ovSdkScene nullptr");
    if (!overview)
        return;
    if (m_savedOverviewCenter.isValid())
        overview->setCenter(m_savedOverviewCenter);
    if (!std::isnan(m_savedOverviewScale))
        overview->setScale(m_savedOverviewScale);
}

void UserMarkerState::addMarker(IScene* scene, QPointF pos)
{
    if (!isMain(scene))
        return;
    GuiShell* shell = gui();
    if (!shell) {
        ECS_LOG_ERROR(ERROR) << "gui nullptr";
        return;
    }
    QGeoCoordinate position;
    if (!scenePosToGeoCoordinate(scene, pos, position) || !position.isValid()) {
        ECS_LOG_ERROR(ERROR) << "failed to get scene coordinate";
        return;
    }
    if (shell->markersModel)
        shell->markersModel->createMarker(position);
}

void UserMarkerState::updateDragMarkerPosition(IScene* scene, QGeoCoordinate const& position)
{
    if (!scene || !m_dragMarker || !m_markersLayer)
        return;
    if (!scene->sdkScene()) {
        ECS_LOG_ERROR(ERROR) << "sdk scene nullptr";
        return;
    }
    GuiShell* shell = gui();
    if (!shell) {
        ECS_LOG_ERROR(ERROR) << "gui nullptr";
        return;
    }
    int number = 0;
    if (!markerNumber(*m_dragMarker, number)) {
        ECS_LOG_ERROR(ERROR) << "failed to get index";
        return;
    }
    m_markersLayer->setHighlight(position);
    m_markersLayer->moveMarker(position, number);
    if (shell->markersModel)
        shell->markersModel->updateMarkerPosition(number, position);
    ISDKScene* overview = overviewSdkScene(nullptr, nullptr);
    if (!overview)
        return;
    double best = 0;
    if (overview->bestScale(best))
        overview->setScale(best / kOverviewMagnification);
    overview->setCenter(position);
}

void UserMarkerState::onMousePress(IScene* scene, QMouseEvent* event)
{
    if (!scene)
        return;
    hideDeleteMarkerButton(scene);
    if (!isMain(scene) || event->button() != Qt::LeftButton) {
        ViewingState::onMousePress(scene, event);
        return;
    }
    m_pressPos = event->pos();
    m_dragMarker = checkHoverMarker(scene, m_pressPos);
    if (m_dragMarker)
        saveCoordsAndScale();
}

void UserMarkerState::buttonDrag(IScene* scene, Qt::MouseButton button, QPointF const& pos)
{
    if (!scene)
        return;
    if (!isMain(scene) || !m_dragMarker) {
        ViewingState::buttonDrag(scene, button, pos);
        return;
    }
    QGeoCoordinate position;
    // A pointer position without a coordinate leaves the marker where it is.
    if (!scenePosToGeoCoordinate(scene, pos, position) || !position.isValid())
        return;
    if (m_window)
        m_window->setCursorGeoPosition(position);
    updateDragMarkerPosition(scene, position);
}

void UserMarkerState::onMouseRelease(IScene* scene, QMouseEvent* event)
{
    if (!scene)
        return;
    if (!isMain(scene) || event->button() != Qt::LeftButton) {
        ViewingState::onMouseRelease(scene, event);
        return;
    }
    m_dragMarker.reset();
    m_lastDragPos = QPointF(0, 0);
    QPoint const pos = event->pos();
    int const moved = std::abs(pos.x() - qRound(m_pressPos.x())) + std::abs(pos.y() - qRound(m_pressPos.y()));
    if (moved < QApplication::startDragDistance())
        buttonClicked(scene, event->button(), pos);
    else
        loadCoordsAndScale();
}

void UserMarkerState::buttonClicked(IScene* scene, Qt::MouseButton button, QPointF const& pos)
{
    if (!scene)
        return;
    if (!isMain(scene)) {
        ViewingState::buttonClicked(scene, button, pos);
        return;
    }
    if (button == Qt::LeftButton) {
        if (!checkHoverMarker(scene, pos))
            addMarker(scene, pos);
    } else if (button == Qt::RightButton) {
        m_deleteMarker = checkHoverMarker(scene, pos);
        if (m_deleteMarker)
            showDeleteMarkerButton(scene, pos);
    }
}

void UserMarkerState::onHoverEvent(IScene* scene, QHoverEvent* event)
{
    if (!m_markersLayer || !event)
        return;
    QGeoCoordinate position;
    if (std::shared_ptr<IChartObject> const marker = checkHoverMarker(scene, event->posF().toPoint()))
        position = markerPosition(*marker);
    m_markersLayer->setHighlight(position);
}

void UserMarkerState::onWheelEvent(IScene* scene, QWheelEvent* event)
{
    if (!scene)
        return;
    if (isMain(scene))
        hideDeleteMarkerButton(scene);
    ViewingState::onWheelEvent(scene, event);
}

void UserMarkerState::onTouchEvent(IScene* scene, QTouchEvent* event)
{
    ViewingState::onTouchEvent(scene, event);
    if (!scene || !event || event->touchPoints().size() != 1)
        return;
    QPointF const pos = event->touchPoints().first().pos();
    if (event->type() == QEvent::TouchBegin) {
        m_dragMarker = checkHoverMarker(scene, pos);
        if (!m_dragMarker)
            return;
        if (m_markersLayer)
            m_markersLayer->setHighlight(markerPosition(*m_dragMarker));
        saveCoordsAndScale();
    } else if (event->type() == QEvent::TouchEnd) {
        m_dragMarker.reset();
        if (m_markersLayer)
            m_markersLayer->setHighlight(QGeoCoordinate());
    }
}

void UserMarkerState::showDeleteMarkerButton(IScene* scene, QPointF const& pos)
{
    if (!scene)
        return;
    m_deleteOffer.offer(m_window, this, pos, tr("Delete"), [this] { onButtonDeleteClicked(); });
}

void UserMarkerState::hideDeleteMarkerButton(IScene* scene)
{
    if (!scene)
        return;
    m_deleteOffer.withdraw();
    if (m_window)
        emit m_window->hideCustomButton();
}

void UserMarkerState::onButtonDeleteClicked()
{
    if (!m_deleteMarker)
        return;
    int number = 0;
    if (markerNumber(*m_deleteMarker, number)) {
        GuiShell* shell = gui();
        if (!shell)
            ECS_LOG_ERROR(ERROR) << "gui nullptr";
        else if (!shell->markersModel)
            ECS_LOG_ERROR(ERROR) << "model nullptr";
        else
            shell->markersModel->deleteMarker(number);
    }
    m_deleteMarker.reset();
}

} // namespace velmora::ecs::gui
