/*
 * Handles radar target acquisition on the main scene: a left click either acquires a tracker
 * target at that spot or cancels the ARPA target there. onHoverEvent keeps m_hoveredArpa and the
 * cursor image in step, and processClick reads that state, so a click's meaning is set by the last
 * hover over the main scene. Other buttons and other scenes fall through to ViewingState.
 */
#include "ARPAState.h"

#include "StateMachine.h"

#include "core/GuiShell.h"
#include "core/Log.h"
#include "vessel/Targets.h"

#include <velmora/sdk/ISdk.h>

#include <QHoverEvent>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

constexpr int kTargetClass = 52004;
constexpr int kArpaTarget = 1;

// True only for a target-class chart object whose target has the ARPA type; any failing getter
// short-circuits to false.
bool isArpaTarget(IChartObject const& object)
{
    int code = 0;
    std::shared_ptr<ITarget> target;
    return object.getClassCode(code) && code == kTargetClass && object.getTarget(target) && target
           && target->getType() == kArpaTarget;
}

} // namespace

ARPAState::ARPAState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::ARPA;
    m_cursorFileName = QStringLiteral("cursor_arpa_add.png");
}

void ARPAState::onHoverEvent(IScene* scene, QHoverEvent* event)
{
    ViewingState::onHoverEvent(scene, event);
    if (!event || !isMain(scene))
        return;
    // Rounded to whole pixels before picking objects.
    QPointF const pos(qRound(event->posF().x()), qRound(event->posF().y()));
    std::list<std::shared_ptr<IChartObject>> objects;
    // When the pick fails, the previous hover result and cursor are kept.
    if (!getObjectsFromScene(scene, pos, objects))
        return;
    // Cleared before the search so that hovering open water switches back to the acquire cursor;
    // the first ARPA object in the list wins.
    m_hoveredArpa.reset();
    for (auto const& object : objects) {
        if (object && isArpaTarget(*object)) {
            m_hoveredArpa = object;
            break;
        }
    }
    m_cursorFileName = m_hoveredArpa ? QStringLiteral("cursor_arpa_remove.png") : QStringLiteral("cursor_arpa_add.png");
    setCursor(scene);
}

void ARPAState::buttonClicked(IScene* scene, Qt::MouseButton button, QPointF const& pos)
{
    if (isMain(scene) && button == Qt::LeftButton)
        processClick(scene, pos);
    else
        ViewingState::buttonClicked(scene, button, pos);
}

void ARPAState::processClick(IScene* scene, QPointF const& pos)
{
    if (!scene) {
        ECS_LOG_ERROR(ERROR) << "scene nullptr";
        return;
    }
    ISDKScene* sdk = scene->sdkScene();
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdk scene nullptr";
        return;
    }
    StateMachine* owner = machine();
    vessel::Targets* targets = owner && owner->services().targets ? owner->services().targets() : nullptr;
    if (!targets) {
        ECS_LOG_ERROR(ERROR) << "targets nullptr";
        return;
    }
    QGeoCoordinate position;
    double pixelsPerMile = 0;
    // A non-positive scale would make the radius meaningless or divide by zero, so the click is
    // ignored.
    if (!scenePosToGeoCoordinate(scene, pos, position) || !sdk->pixelsPerNauticalMile(pixelsPerMile)
        || pixelsPerMile <= 0)
        return;
    // Half the pick half-size, in nautical miles at the current scale.
    double const radius = pickHalfSize() / pixelsPerMile * 0.5;
    if (m_hoveredArpa) {
        // Cancels by position and radius rather than by the hovered object.
        targets->cancelTrackerTarget(position, radius);
        return;
    }
    // The radar tracks only an echo: a click on open water acquires nothing, and says so.
    GuiShell* gui = owner->services().gui ? owner->services().gui() : nullptr;
    // The message needs a GUI shell; without one, a failed acquisition passes silently.
    if (!targets->aquireTrackerTarget(position, radius) && gui)
        gui->addMessage(tr("No target acquired: the radar has no echo there. Click on an echo to acquire it."));
}

} // namespace velmora::ecs::gui
