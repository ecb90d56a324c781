/*
 * Draws a zoom box on the main scene while the left button drags, and on the left release or the
 * end of a one-finger touch zooms the chart engine scene by the box size and recentres it on the
 * box. The press position kept by the viewing state (m_pressPos) is the fixed corner: buttonDrag
 * redraws the box from it to the pointer, and the release paths hand the end point to processZoom,
 * which always clears the box first. Other buttons and the overview scene fall through to
 * ViewingState, and deactivation clears any box left behind.
 */
#include "ZoomToolState.h"

#include "core/Log.h"

#include <velmora/sdk/ISdk.h>

#include <QMouseEvent>
#include <QQuickItem>
#include <QTouchEvent>

#include <cmath>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {
constexpr int kZoomToolLayer = 3;
constexpr double kSmallestBox = 50.0;   // pixels, in either direction
} // namespace

ZoomToolState::ZoomToolState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::ZoomTool;
    m_cursorFileName = QStringLiteral("cursor_zoom.png");
    // The layer is looked up once, at construction; without it the box is never drawn, but
    // processZoom still zooms, since it does not need the layer.
    ILayer* layer = mainSceneLayer(kZoomToolLayer);
    if (!layer)
        return;
    // Only a layer that implements IZoomToolLayer is kept; otherwise m_zoomLayer stays null and
    // every box call does nothing.
    m_zoomLayer = dynamic_cast<IZoomToolLayer*>(layer);
    if (!m_zoomLayer)
        ECS_LOG_ERROR(ERROR) << "zoom layer nullptr";
}

void ZoomToolState::clearBox()
{
    if (m_zoomLayer)
        m_zoomLayer->clear();
}

void ZoomToolState::deactivate()
{
    // No box stays on the chart after the tool.
    clearBox();
    ViewingState::deactivate();
}

void ZoomToolState::buttonDrag(IScene* scene, Qt::MouseButton button, QPointF const& pos)
{
    if (!isMain(scene) || button != Qt::LeftButton) {
        ViewingState::buttonDrag(scene, button, pos);
        return;
    }
    updateZoomToolLayer(scene, m_pressPos, pos);
}

void ZoomToolState::onMouseRelease(IScene* scene, QMouseEvent* event)
{
    if (!scene)
        return;
    if (!isMain(scene) || event->button() != Qt::LeftButton) {
        ViewingState::onMouseRelease(scene, event);
        return;
    }
    processZoom(scene, event->pos());
    // The base release handler is skipped on this path, so the press and drag tracking is reset
    // here.
    m_pressedButton = 0;
    m_lastDragPos = QPointF(0, 0);
}

void ZoomToolState::onTouchEvent(IScene* scene, QTouchEvent* event)
{
    // The base handles the touch first (pan, pinch, long press); the zoom runs only afterwards and
    // only when one finger lifts on the main scene.
    ViewingState::onTouchEvent(scene, event);
    if (!scene || !event)
        return;
    auto const& points = event->touchPoints();
    if (points.size() == 1 && event->type() == QEvent::TouchEnd && isMain(scene))
        processZoom(scene, points.first().pos());
}

void ZoomToolState::updateZoomToolLayer(IScene* scene, QPointF const& start, QPointF const& end)
{
    if (!scene || !m_zoomLayer)
        return;
    // The corners run start, same row as start, end, same column as start, so the four points go
    // round the rectangle whatever the drag direction; if any corner is off the chart, the box is
    // left as it was.
    QPointF const pixels[4] = {start, {end.x(), start.y()}, end, {start.x(), end.y()}};
    QGeoCoordinate corners[4];
    for (int i = 0; i < 4; ++i) {
        if (!scenePosToGeoCoordinate(scene, pixels[i], corners[i]))
            return;
    }
    m_zoomLayer->setBox(corners[0], corners[1], corners[2], corners[3]);
}

void ZoomToolState::processZoom(IScene* scene, QPointF const& end)
{
    if (!scene)
        return;
    ISDKScene* sdk = scene->sdkScene();
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdk scene nullptr";
        return;
    }
    // Every release ends the box, whether it zooms or not.
    clearBox();
    auto* item = dynamic_cast<QQuickItem*>(scene);
    QPointF const start = m_pressPos;
    double const dx = std::abs(end.x() - start.x());
    double const dy = std::abs(end.y() - start.y());
    // An item without extent gives no ratio to zoom by.
    if (!item || item->width() <= 0 || item->height() <= 0)
        return;
    // Example: with a 1000x800 item and a drag from (100,100) to (400,250), dx=300 and dy=150, so
    // ratio=300/1000=0.3 and the downward drag sets scale*0.3; the same box dragged upwards sets
    // scale/0.3.
    double const ratio = dx > dy ? dx / item->width() : dy / item->height();
    // Both sides must reach 50 px, so a 300x40 drag only clears the box.
    if (dx < kSmallestBox || dy < kSmallestBox)
        return;
    // The box's centre is taken before the scale changes what its pixels show.
    QGeoCoordinate centre;
    bool const centreOnChart = scenePosToGeoCoordinate(scene, start + (end - start) * 0.5, centre);
    double scale = 0;
    // When the engine cannot report its scale, the scale is left alone, but the centre is still
    // moved.
    if (sdk->scale(scale)) {
        bool const upwards = start.y() > end.y();
        sdk->setScale(upwards ? scale / ratio : scale * ratio);
    }
    // If the box centre falls off the chart, only the scale changes.
    if (centreOnChart)
        sdk->setCenter(centre);
}

} // namespace velmora::ecs::gui
