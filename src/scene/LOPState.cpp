/*
 * For a left click on the main scene, collects the chart objects there whose class code is in a
 * fixed set. It hands them, with the clicked coordinate, to the observation model; other clicks go
 * to ViewingState.
 */
#include "LOPState.h"

#include "StateMachine.h"

#include "core/Log.h"
#include "core/GuiShell.h"
#include "logbook/ObservationModel.h"

#include <velmora/sdk/ISdk.h>

#include <QQuickItem>

#include <unordered_set>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

// The feature classes that can serve as the reference of a line of position.
std::unordered_set<int> const& referenceClasses()
{
    // The set is built once, on first use, and shared by every later call.
    static std::unordered_set<int> const classes{12, 33, 39, 74, 75, 101, 103, 113, 144};
    return classes;
}

} // namespace

LOPState::LOPState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::LOP;
    m_cursorFileName = QStringLiteral("cursor_frame.png");
}

void LOPState::buttonClicked(IScene* scene, Qt::MouseButton button, QPointF const& pos)
{
    if (!scene)
        return;
    if (button == Qt::LeftButton && isMain(scene))
        findInfo(scene, pos);
    else
        ViewingState::buttonClicked(scene, button, pos);
}

void LOPState::findInfo(IScene* scene, QPointF const& pos)
{
    StateMachine* owner = machine();
    GuiShell* gui = owner ? owner->services().gui() : nullptr;
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "gui nullptr";
        return;
    }
    if (!gui->observationModel) {
        ECS_LOG_ERROR(ERROR) << "model nullptr";
        return;
    }
    QGeoCoordinate position;
    if (!scenePosToGeoCoordinate(scene, pos, position)) {
        ECS_LOG_ERROR(ERROR) << "failed to convert coordinates";
        return;
    }
    std::list<std::shared_ptr<IChartObject>> objects;
    // If no objects can be read, the model is not told at all; a point with objects but none of
    // the listed classes still reaches it, with an empty list.
    if (!getObjectsFromScene(scene, pos, objects))
        return;
    std::vector<std::shared_ptr<IChartObject>> references;
    for (auto const& object : objects) {
        int code = 0;
        // Objects whose class code cannot be read are dropped.
        if (object && object->getClassCode(code) && referenceClasses().count(code))
            references.push_back(object);
    }
    gui->observationModel->setObjectInfo(position, references);
}

} // namespace velmora::ecs::gui
