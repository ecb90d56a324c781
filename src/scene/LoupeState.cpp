/*
 * Turns the overview into a magnifier of the main scene. activate records the overview's centre
 * and scale, shows the main scene's contour layer if there is one and asks the window for page
 * kOverviewPage. Hover, left press, left drag and left release on the main scene each call
 * updateLoupe, which outlines the overview's area and then recentres and rescales the overview.
 * m_pressedButton, set on press and cleared on release, selects the magnified scale.
 */
#include "LoupeState.h"

#include "core/Log.h"
#include "core/ChartWindow.h"

#include <velmora/sdk/ISdk.h>

#include <QHoverEvent>
#include <QMouseEvent>
#include <QQuickItem>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {
constexpr int kContourLayer = 6;
constexpr double kMagnification = 1.5;
constexpr unsigned kOverviewPage = 0;
} // namespace

LoupeState::LoupeState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::Loupe;
    m_cursorFileName = QStringLiteral("cursor_lens.png");
}

bool LoupeState::isLeftOnMain(IScene* scene, Qt::MouseButton button)
{
    return button == Qt::LeftButton && isMain(scene);
}

bool LoupeState::activate()
{
    ViewingState::activate();
    if (!gui()) {
        ECS_LOG_ERROR(ERROR) << "gui nullptr";
        return false;
    }
    if (!m_window) {
        ECS_LOG_ERROR(ERROR) << "window nullptr";
        return false;
    }
    ISDKScene* overviewSdk = overviewSdkScene("ov scene nullptr", "ov sdkScene nullptr");
    if (!overviewSdk)
        return false;
    IScene* main = windowScene("main");
    if (!main) {
        ECS_LOG_ERROR(ERROR) << "main scene nullptr";
        return false;
    }
    QGeoCoordinate centre;
    m_savedOverviewCenter = overviewSdk->getCenter(centre) ? centre : QGeoCoordinate();
    double scale = 0;
    m_savedOverviewScale = overviewSdk->scale(scale) ? std::optional<double>(scale) : std::nullopt;
    ISDKScene* mainSdk = main->sdkScene();
    // Without a layer of this type on the main scene, the loupe still works, only without the
    // outline.
    m_contourLayer = mainSdk ? dynamic_cast<IMainSceneContourLayerForLoupe*>(mainSdk->getLayer(kContourLayer))
                             : nullptr;
    if (m_contourLayer)
        m_contourLayer->setVisible(true);
    emit m_window->showMFWIndex(kOverviewPage);
    return true;
}

void LoupeState::deactivate()
{
    ISDKScene* overviewSdk = overviewSdkScene("ov scene nullptr", "ov sdkScene nullptr");
    if (!overviewSdk)
        return;
    if (m_savedOverviewCenter.isValid())
        overviewSdk->setCenter(m_savedOverviewCenter);
    if (m_savedOverviewScale)
        overviewSdk->setScale(*m_savedOverviewScale);
    if (m_contourLayer)
        m_contourLayer->setVisible(false);
    ViewingState::deactivate();
}

void LoupeState::updateLoupe(IScene* scene, QPointF const& point)
{
    if (!gui()) {
        ECS_LOG_ERROR(ERROR) << "gui nullptr";
        return;
    }
    ISDKScene* mainSdk = scene ? scene->sdkScene() : nullptr;
    if (!mainSdk) {
        ECS_LOG_ERROR(ERROR) << "mainSdkScene nullptr";
        return;
    }
    ISDKScene* overviewSdk = overviewSdkScene("ov scene nullptr", "ov sdkScene nullptr");
    if (!overviewSdk)
        return;
    QGeoCoordinate position;
    if (!scenePosToGeoCoordinate(scene, point, position))
        return;
    double best = 0;
    // Without a best scale from the main scene nothing moves, not even the outline.
    if (!mainSdk->bestScale(best))
        return;
    IScene* overview = windowScene("overview");
    auto* overviewItem = dynamic_cast<QQuickItem*>(overview);
    if (m_contourLayer && overviewItem) {
        // The overview's corners before this update moves it: the outline lags one step.
        double const w = overviewItem->width();
        double const h = overviewItem->height();
        // The corners run clockwise from the top-left pixel; if any corner fails to convert, the
        // outline is left as it was.
        QGeoCoordinate corners[4];
        QPointF const pixels[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        bool converted = true;
        for (int i = 0; i < 4 && converted; ++i)
            converted = scenePosToGeoCoordinate(overview, pixels[i], corners[i]);
        if (converted) {
            m_contourLayer->setContour(corners[0], corners[1], corners[2], corners[3]);
            // The scene is redrawn so that the new outline shows.
            mainSdk->update();
        }
    }
    // While the left button is held, the scale is divided by kMagnification: a best scale of 30000
    // becomes 20000.
    overviewSdk->setScale(m_pressedButton == 1 ? best / kMagnification : best);
    overviewSdk->setCenter(position);
    if (overviewItem)
        overviewItem->update();
}

void LoupeState::onMousePress(IScene* scene, QMouseEvent* event)
{
    if (!scene)
        return;
    if (!isLeftOnMain(scene, event->button())) {
        ViewingState::onMousePress(scene, event);
        return;
    }
    m_pressedButton = 1;
    // A press switches to the magnified scale at once, without waiting for a move.
    updateLoupe(scene, event->pos());
}

void LoupeState::onMouseRelease(IScene* scene, QMouseEvent* event)
{
    if (!scene)
        return;
    if (!isLeftOnMain(scene, event->button())) {
        ViewingState::onMouseRelease(scene, event);
        return;
    }
    // A release drops back to the unmagnified scale at the release point.
    m_lastDragPos = QPointF(0, 0);
    m_pressedButton = 0;
    updateLoupe(scene, event->pos());
}

void LoupeState::buttonDrag(IScene* scene, Qt::MouseButton button, QPointF const& pos)
{
    if (!scene)
        return;
    if (!isLeftOnMain(scene, button)) {
        ViewingState::buttonDrag(scene, button, pos);
        return;
    }
    updateLoupe(scene, pos);
}

void LoupeState::onHoverEvent(IScene* scene, QHoverEvent* event)
{
    if (!scene)
        return;
    // Hover over the overview goes to ViewingState, so the loupe does not follow the pointer
    // there.
    if (!isMain(scene)) {
        ViewingState::onHoverEvent(scene, event);
        return;
    }
    // The position is rounded to whole pixels, and the same point drives both the loupe and the
    // window's cursor coordinate.
    QPoint const pos = event->posF().toPoint();
    updateLoupe(scene, pos);
    QGeoCoordinate position;
    if (m_window && scenePosToGeoCoordinate(scene, pos, position))
        m_window->setCursorGeoPosition(position);
}

} // namespace velmora::ecs::gui
