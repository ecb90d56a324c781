/*
 * A left click on the main scene builds a geographic rectangle around the click point. The SDK's
 * manual-update manager is asked for the objects inside it, and they are passed to the history
 * tree model. getObjects walks a chain of services, and each missing link or failed step logs an
 * error and returns false.
 */
#include "ManualUpdateSelectState.h"

#include "StateMachine.h"

#include "charts/ManualUpdates.h"
#include "charts/ManualUpdatesHistoryTreeModel.h"
#include "core/Log.h"
#include "core/GuiShell.h"

#include <velmora/sdk/ISdk.h>

#include <QQuickItem>

using namespace velmora::logger;

namespace velmora::ecs::gui {

// Sets the state type and the cursor image shown while this state is active.
ManualUpdateSelectState::ManualUpdateSelectState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::ManualUpdateSelect;
    m_cursorFileName = QStringLiteral("cursor_frame.png");
}

void ManualUpdateSelectState::buttonClicked(IScene* scene, Qt::MouseButton button, QPointF const& pos)
{
    if (button == Qt::LeftButton && isMain(scene))
        getObjects(scene, pos);
}

bool ManualUpdateSelectState::getObjects(IScene* scene, QPointF const& point)
{
    StateMachine* owner = machine();
    std::shared_ptr<ISdkManager> const sdk = owner && owner->services().sdk ? owner->services().sdk() : nullptr;
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdk nullptr";
        return false;
    }
    IManualUpdateManager* manager = sdk->manualUpdateManager();
    if (!manager) {
        ECS_LOG_ERROR(ERROR) << "user objects manager nullptr";
        return false;
    }
    QGeoCoordinate cornerA;
    QGeoCoordinate cornerB;
    if (!createRectangleGeometry(scene, point, cornerA, cornerB)) {
        ECS_LOG_ERROR(ERROR) << "failed to get rectangle";
        return false;
    }
    std::vector<MU::MasterObject> objects;
    if (!manager->objectsInRect(scene, cornerA, cornerB, objects)) {
        ECS_LOG_ERROR(ERROR) << "failed to pick objects to update";
        return false;
    }
    // owner cannot be null here, because a null owner would already have made sdk null.
    GuiShell* gui = owner->services().gui ? owner->services().gui() : nullptr;
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "gui nullptr";
        return false;
    }
    if (!gui->manualUpdates) {
        ECS_LOG_ERROR(ERROR) << "mu nullptr";
        return false;
    }
    ManualUpdatesHistoryTreeModel* tree = gui->manualUpdates->getManualUpdatesHistoryTreeModel();
    if (!tree) {
        ECS_LOG_ERROR(ERROR) << "model nullptr";
        return false;
    }
    // Once every lookup has succeeded, only the model's own result is returned.
    return tree->setObjects(objects);
}

} // namespace velmora::ecs::gui
