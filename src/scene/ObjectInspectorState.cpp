/*
 * Handles clicks in object inspector mode: a left click on the main scene becomes a pick, and any
 * other click keeps the viewing behaviour. findInfo turns the click point into a geographic
 * position and a rectangle, then asks the chart engine's SENC manager for the features and cells
 * in that rectangle. It stamps the click position on the report and hands it to the tree model,
 * which rebuilds the panel.
 */
#include "ObjectInspectorState.h"

#include "ObjInfoTreeModel.h"
#include "StateMachine.h"
#include "core/App.h"
#include "core/Log.h"
#include "core/GuiShell.h"

#include <velmora/sdk/ISdk.h>

#include <QQuickItem>

namespace velmora::ecs::gui {

using namespace velmora::logger;

ObjectInspectorState::ObjectInspectorState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::ObjectInspector;
    m_cursorFileName = QStringLiteral("cursor_frame.png");
}

void ObjectInspectorState::buttonClicked(IScene* scene, Qt::MouseButton button, QPointF const& pos)
{
    if (!scene)
        return;
    // Other buttons, and clicks on scenes other than the main one, keep the ordinary viewing
    // behaviour.
    if (button == Qt::LeftButton && isMain(scene))
        findInfo(scene, pos);
    else
        ViewingState::buttonClicked(scene, button, pos);
}

void ObjectInspectorState::findInfo(IScene* scene, QPointF const& pos)
{
    StateMachine* stateMachine = machine();
    // The gui accessor is tested before it is called, because the services may leave it empty.
    GuiShell* gui = stateMachine && stateMachine->services().gui ? stateMachine->services().gui() : nullptr;
    // Each failure below logs and returns before setObjectInfo, so the panel keeps showing the
    // previous report.
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "gui nullptr";
        return;
    }
    ObjInfoTreeModel* model = gui->objInfoTreeModel;
    if (!model) {
        ECS_LOG_ERROR(ERROR) << "model nullptr";
        return;
    }
    ISDKScene* sdkScene = scene ? scene->sdkScene() : nullptr;
    if (!sdkScene) {
        ECS_LOG_ERROR(ERROR) << "sdk scene nullptr";
        return;
    }
    std::shared_ptr<ISdkManager> const sdk = App::GetInstance()->getSDKManager();
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdk nullptr";
        return;
    }
    ISencManager* senc = sdk->sencManager();
    if (!senc) {
        ECS_LOG_ERROR(ERROR) << "senc manager nullptr";
        return;
    }
    QGeoCoordinate coordinate;
    if (!scenePosToGeoCoordinate(scene, pos, coordinate)) {
        ECS_LOG_ERROR(ERROR) << "failed to get coordinate";
        return;
    }
    QGeoCoordinate cornerA;
    QGeoCoordinate cornerB;
    if (!createRectangleGeometry(scene, pos, cornerA, cornerB)) {
        ECS_LOG_ERROR(ERROR) << "failed to get rectangle";
        return;
    }
    ObjectInspectorInfo info;
    if (!senc->getObjectInspectorInfo(sdkScene, cornerA, cornerB, info)) {
        ECS_LOG_ERROR(ERROR) << "failed to get object inspector info";
        return;
    }
    // The engine's report gets the click position, which the tree shows as its coordinates and
    // centres on when a feature is lit.
    info.coordinate = coordinate;
    model->setObjectInfo(info);
}

} // namespace velmora::ecs::gui
