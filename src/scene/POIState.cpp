/*
 * Turns a left click on the main scene into a new point of interest at the click's geographic
 * position. Other buttons and other scenes go to the viewing state, and the cursor image is
 * cursor_geo.png.
 */
#include "POIState.h"

#include "core/Log.h"
#include "core/GuiShell.h"
#include "scene/PointsOfInterestsModel.h"

using namespace velmora::logger;

namespace velmora::ecs::gui {

POIState::POIState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::POI;
    m_cursorFileName = QStringLiteral("cursor_geo.png");
}

void POIState::buttonClicked(IScene* scene, Qt::MouseButton button, QPointF const& pos)
{
    if (!scene)
        return;
    if (isMain(scene) && button == Qt::LeftButton)
        addPOI(scene, pos);
    else
        ViewingState::buttonClicked(scene, button, pos);
}

// Rechecks the scene, so a direct call for any scene other than the main one does nothing. Each
// missing link or failed position conversion is logged and adds no point.
void POIState::addPOI(IScene* scene, QPointF point)
{
    if (!scene) {
        ECS_LOG_ERROR(ERROR) << "scene nullptr";
        return;
    }
    if (!isMain(scene))
        return;
    GuiShell* shell = gui();
    if (!shell) {
        ECS_LOG_ERROR(ERROR) << "gui nullptr";
        return;
    }
    if (!shell->pointsOfInterestsModel) {
        ECS_LOG_ERROR(ERROR) << "model nullptr";
        return;
    }
    QGeoCoordinate position;
    if (!scenePosToGeoCoordinate(scene, point, position)) {
        ECS_LOG_ERROR(ERROR) << "scenePosToGeoCoordinate nullptr";
        return;
    }
    shell->pointsOfInterestsModel->addPOI(position);
}

} // namespace velmora::ecs::gui
