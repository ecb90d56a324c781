/*
 * Edits the vertices held by the geometry edit layer at kEditLayer. Pointer positions become
 * geographic coordinates; firstHandle finds the vertex handle under the pointer, and the handle's
 * index attribute names the vertex to move or remove. addPoint chooses where a new vertex goes for
 * each geometry type, using caclNearestPoint and minDistance for lines and areas. A two-corner
 * boundary, when present, bounds new vertices and clamps dragged ones. Every change ends in
 * sendPoints.
 */
#include "EditGeometryState.h"

#include "StateMachine.h"

#include "alerts/SARModel.h"
#include "charts/ManualUpdates.h"
#include "charts/ManualUpdatesObjectEditorModel.h"
#include "core/Log.h"
#include "core/ecsUtils.h"
#include "core/GuiShell.h"
#include "core/ChartWindow.h"

#include <velmora/sdk/ISdk.h>

#include <QMouseEvent>
#include <QQuickFramebufferObject>
#include <QQuickItem>

#include <cmath>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

constexpr int kEditLayer = 11;
constexpr int kHandleKind = 224;
constexpr int kHandleClass = 61157;
constexpr int kIndexAttribute = 56001;

enum GeometryType { PointGeometry = 0, LineGeometry = 1, SarArea = 2, ObjectArea = 3, CircleGeometry = 4 };

bool isOverview(IScene* scene)
{
    auto* item = dynamic_cast<QQuickItem*>(scene);
    return item && item->objectName() == QLatin1String("overview");
}

// The vertex index a handle carries: the first element of its list attribute.
bool handleIndex(IChartObject const& handle, unsigned& index)
{
    QVariant value;
    // A handle without the attribute, or with an empty list, yields false, and the caller leaves
    // the vertex alone.
    if (!handle.getAttributeValue(kIndexAttribute, value))
        return false;
    QVariantList const list = value.toList();
    if (list.isEmpty())
        return false;
    index = list.first().toUInt();
    return true;
}

std::pair<double, double> planePoint(QGeoCoordinate const& point)
{
    // x is longitude and y latitude, each passed through ecsUtils::degreesToGeoInt, so distances
    // are measured flat in that unit, not along the sphere.
    return {ecsUtils::degreesToGeoInt(point.longitude()), ecsUtils::degreesToGeoInt(point.latitude())};
}

} // namespace

double minDistance(std::pair<double, double> a, std::pair<double, double> b, std::pair<double, double> p)
{
    double const abX = b.first - a.first;
    double const abY = b.second - a.second;
    double const bpX = p.first - b.first;
    double const bpY = p.second - b.second;
    double const apX = p.first - a.first;
    double const apY = p.second - a.second;
    // A positive dot of AB and BP puts p past b, and a negative dot of AB and AP puts it before a;
    // between them the answer is the cross product over |AB|. For a=(0,0), b=(4,0), p=(2,3) the
    // dots are -8 and 8, giving 12/4 = 3.
    if (abX * bpX + abY * bpY > 0)
        return std::hypot(bpX, bpY);
    if (abX * apX + abY * apY < 0)
        return std::hypot(apX, apY);
    double const length = std::hypot(abX, abY);
    // When a equals b both dots are zero, so neither check above fires, and this avoids a division
    // by zero.
    if (length == 0)
        return std::hypot(apX, apY);
    return std::abs(abX * apY - abY * apX) / length;
}

EditGeometryState::EditGeometryState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::EditGeometry;
    m_cursorFileName = QStringLiteral("cursor_cross.png");
    ILayer* layer = mainSceneLayer(kEditLayer);
    if (!layer)
        return;
    m_editLayer = dynamic_cast<IGeometryEditLayer*>(layer);
    if (!m_editLayer)
        ECS_LOG_ERROR(ERROR) << "edit layer nullptr";
}

bool EditGeometryState::activate()
{
    return ViewingState::activate();
}

void EditGeometryState::deactivate()
{
    ViewingState::deactivate();
    // The offer of "Delete" ends with the state: a later button of another state is not ours.
    m_deleteOffer.close(m_window);
    m_selectedVertex.reset();
    m_dragVertex.reset();
    if (m_editLayer)
        m_editLayer->clear();
}

std::shared_ptr<IChartObject> EditGeometryState::firstHandle(IScene* scene, QPointF const& pos, bool withGeometry)
{
    ISDKScene* sdk = scene ? scene->sdkScene() : nullptr;
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdk scene is nullptr";
        return {};
    }
    QGeoCoordinate cornerA;
    QGeoCoordinate cornerB;
    if (!createRectangleGeometry(scene, pos, cornerA, cornerB))
        return {};
    std::list<std::shared_ptr<IChartObject>> objects;
    if (!sdk->objectsInRect(cornerA, cornerB, objects))
        return {};
    for (auto const& object : objects) {
        int kind = 0;
        int code = 0;
        if (!object || !object->getKind(kind))
            continue;
        if (!object->getClassCode(code))
            return {};
        // Only objects of kind kHandleKind and class kHandleClass count as vertex handles; other
        // chart objects under the pointer are skipped.
        if (kind != kHandleKind || code != kHandleClass)
            continue;
        if (!withGeometry)
            return object;
        std::vector<QGeoCoordinate> coordinates;
        if (object->getCoordinates(coordinates) && !coordinates.empty())
            return object;
    }
    return {};
}

std::shared_ptr<IChartObject> EditGeometryState::pointUnderCursor(IScene* scene, QPointF const& pos)
{
    return firstHandle(scene, pos, false);
}

void EditGeometryState::processSelector(IScene* scene, QPointF const& pos)
{
    if (!m_editLayer)
        return;
    m_editLayer->hideSelector();
    std::shared_ptr<IChartObject> const handle = firstHandle(scene, pos, true);
    std::vector<QGeoCoordinate> coordinates;
    if (handle && handle->getCoordinates(coordinates) && !coordinates.empty())
        m_editLayer->showSelector(coordinates.front());
}

bool EditGeometryState::isWithinBorder(QGeoCoordinate const& point) const
{
    if (!m_editLayer)
        return false;
    std::vector<QGeoCoordinate> const& border = m_editLayer->boundary();
    if (border.size() != 2)
        return false;
    QGeoCoordinate const& sw = border[0];
    QGeoCoordinate const& ne = border[1];
    // The comparisons are strict, so a point exactly on the boundary counts as outside; longitudes
    // are compared as raw numbers, with no wrap across 180 degrees.
    return sw.latitude() < point.latitude() && point.latitude() < ne.latitude() && sw.longitude() < point.longitude()
           && point.longitude() < ne.longitude();
}

void EditGeometryState::fitPointIntoBoundary(QGeoCoordinate& point) const
{
    if (!m_editLayer)
        return;
    std::vector<QGeoCoordinate> const& border = m_editLayer->boundary();
    if (border.size() != 2)
        return;
    QGeoCoordinate const& sw = border[0];
    QGeoCoordinate const& ne = border[1];
    // Each axis is clamped separately to the closed box: with a north-east latitude of 60, a point
    // at 61 gets 60, and an inside longitude is left as it is.
    if (point.latitude() >= ne.latitude())
        point.setLatitude(ne.latitude());
    if (sw.latitude() >= point.latitude())
        point.setLatitude(sw.latitude());
    if (point.longitude() >= ne.longitude())
        point.setLongitude(ne.longitude());
    if (sw.longitude() >= point.longitude())
        point.setLongitude(sw.longitude());
}

int EditGeometryState::caclNearestPoint(std::vector<QGeoCoordinate> const& points, QGeoCoordinate const& point)
{
    if (points.size() < 2)
        return 0;
    auto const p = planePoint(point);
    std::size_t const n = points.size();
    int result = 0;
    double nearest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        // Segment i runs from points[i] to the next point, wrapping to points[0] for the last one,
        // and it yields i+1. For A, B, C and a click nearest B–C, i is 1, so the vertex goes in at
        // 2; for one nearest the closing C–A it goes in at 3, the end.
        double const d = minDistance(planePoint(points[i]), planePoint(points[(i + 1) % n]), p);
        if (i == 0 || d < nearest) {
            nearest = d;
            result = static_cast<int>(i + 1);
        }
    }
    return result;
}

void EditGeometryState::sendPoints()
{
    StateMachine* owner = machine();
    GuiShell* gui = owner && owner->services().gui ? owner->services().gui() : nullptr;
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "gui nullptr";
        return;
    }
    std::vector<QGeoCoordinate> points;
    // Without the layer the list stays empty, and the empty list is still sent to both receivers.
    if (m_editLayer)
        m_editLayer->points(points);
    if (gui->sarModel)
        gui->sarModel->setChangedGeometry(points);
    if (gui->manualUpdates) {
        if (ManualUpdatesObjectEditorModel* editor = gui->manualUpdates->getManualUpdatesObjectEditorModel())
            editor->setGeometryPoints(points);
    }
}

bool EditGeometryState::mayTake(QGeoCoordinate const& point) const
{
    // An empty boundary admits any point. A boundary with other than two corners rejects every
    // point, because isWithinBorder then returns false.
    return m_editLayer->boundary().empty() || isWithinBorder(point);
}

void EditGeometryState::addPoint(QGeoCoordinate const& point)
{
    std::vector<QGeoCoordinate> points;
    m_editLayer->points(points);
    auto const count = static_cast<unsigned>(points.size());
    switch (m_editLayer->geometryType()) {
    // A point geometry keeps one vertex: a new click replaces it, and a click outside the boundary
    // keeps the old one.
    case PointGeometry:
        if (mayTake(point)) {
            if (!points.empty())
                m_editLayer->clear();
            m_editLayer->insertPoint(0, point);
        }
        break;
    case LineGeometry:
    case SarArea:
    case ObjectArea:
        // The first two vertices are appended; each later one goes into its nearest segment, with
        // the closing segment considered even for a line.
        if (mayTake(point))
            m_editLayer->insertPoint(count >= 2 ? static_cast<unsigned>(caclNearestPoint(points, point)) : count, point);
        break;
    case CircleGeometry:
        // The first two clicks add vertices inside the boundary; every later click moves vertex 1
        // to the point, with no boundary check.
        if (count >= 2)
            m_editLayer->movePoint(1, point);
        else if (mayTake(point))
            m_editLayer->insertPoint(count, point);
        break;
    default:
        break;
    }
    sendPoints();
}

void EditGeometryState::buttonClicked(IScene* scene, Qt::MouseButton button, QPointF const& pos)
{
    if (!isMain(scene))
        return;
    if (button == Qt::LeftButton) {
        // A click on an existing handle adds nothing, so selecting or grabbing a vertex does not
        // also create one.
        if (!m_editLayer || pointUnderCursor(scene, pos))
            return;
        QGeoCoordinate point;
        if (!scenePosToGeoCoordinate(scene, pos, point))
            return;
        addPoint(point);
    } else if (button == Qt::RightButton) {
        // A right click replaces the selection and clears it when no handle is under the pointer;
        // the Delete offer appears only on a hit.
        m_selectedVertex = pointUnderCursor(scene, pos);
        if (m_selectedVertex)
            showDeleteButton(scene, pos);
    }
}

void EditGeometryState::onMousePress(IScene* scene, QMouseEvent* event)
{
    ViewingState::onMousePress(scene, event);
    if (isMain(scene))
        m_dragVertex = pointUnderCursor(scene, event->pos());
}

void EditGeometryState::onMouseMove(IScene* scene, QMouseEvent* event)
{
    if (!scene)
        return;
    // On any scene other than the overview, a move drags the pressed vertex instead of being
    // passed on.
    if (!isOverview(scene) && m_dragVertex) {
        moveDragPoint(scene, event->pos());
        return;
    }
    ViewingState::onMouseMove(scene, event);
}

void EditGeometryState::buttonDrag(IScene* scene, Qt::MouseButton button, QPointF const& pos)
{
    if (m_dragVertex && button == Qt::LeftButton) {
        moveDragPoint(scene, pos);
        return;
    }
    ViewingState::buttonDrag(scene, button, pos);
}

void EditGeometryState::moveDragPoint(IScene* scene, QPointF const& pos)
{
    if (!m_editLayer || !m_dragVertex)
        return;
    unsigned index = 0;
    if (!handleIndex(*m_dragVertex, index))
        return;
    QGeoCoordinate point;
    if (!scenePosToGeoCoordinate(scene, pos, point) || !point.isValid())
        return;
    // A dragged vertex is clamped to the boundary, while a clicked one outside it is refused.
    fitPointIntoBoundary(point);
    m_editLayer->movePoint(index, point);
    sendPoints();
    processSelector(scene, pos);
}

void EditGeometryState::onMouseRelease(IScene* scene, QMouseEvent* event)
{
    m_dragVertex.reset();
    ViewingState::onMouseRelease(scene, event);
}

void EditGeometryState::onHoverEvent(IScene* scene, QHoverEvent* event)
{
    if (!event)
        return;
    processSelector(scene, event->posF().toPoint());
    ViewingState::onHoverEvent(scene, event);
}

void EditGeometryState::onTouchEvent(IScene* scene, QTouchEvent* event)
{
    ViewingState::onTouchEvent(scene, event);
    // A multi-touch goes to ViewingState alone. A single touch updates the marker, takes the
    // handle under it on the first contact and drops it on release.
    if (!scene || !event || event->touchPoints().size() != 1)
        return;
    QPointF const pos = event->touchPoints().first().pos();
    processSelector(scene, pos);
    if (event->type() == QEvent::TouchBegin)
        m_dragVertex = pointUnderCursor(scene, pos);
    else if (event->type() == QEvent::TouchEnd)
        m_dragVertex.reset();
}

void EditGeometryState::showDeleteButton(IScene* scene, QPointF const& pos)
{
    if (!scene || !m_selectedVertex)
        return;
    // The callback runs only when Delete is chosen, and it reads m_selectedVertex at that moment.
    m_deleteOffer.offer(m_window, this, pos, tr("Delete"), [this] { deleteSelectedVertex(); });
}

void EditGeometryState::deleteSelectedVertex()
{
    unsigned index = 0;
    if (!m_selectedVertex || !handleIndex(*m_selectedVertex, index))
        return;
    if (m_editLayer) {
        m_editLayer->removePoint(index);
        sendPoints();
    }
    m_selectedVertex.reset();
}

} // namespace velmora::ecs::gui
