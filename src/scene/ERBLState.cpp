/*
 * Drives a measuring line through the layer found at kErblLayer. Its origin sits on own ship and
 * follows it while m_followOwnShip is set, or is pinned where a left drag began; its end is the
 * cursor point. activate wires own ship's position signal and shows the layer, and deactivate
 * hides it and unwires both signals. Left clicks and left drags on the main scene set the origin
 * and the end; any other button or scene goes to ViewingState.
 */
#include "ERBLState.h"

#include "StateMachine.h"

#include "core/Log.h"
#include "core/ChartWindow.h"
#include "vessel/OwnShip.h"

#include <velmora/sdk/ISdk.h>

#include <limits>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {
constexpr int kErblLayer = 2;
} // namespace

// If the layer is absent or of another type, m_erblLayer stays null and activate later refuses to
// start.
ERBLState::ERBLState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::ERBL;
    m_cursorFileName = QStringLiteral("cursor_measure.png");
    ILayer* layer = mainSceneLayer(kErblLayer);
    if (!layer)
        return;
    m_erblLayer = dynamic_cast<IErblLayer*>(layer);
    if (!m_erblLayer)
        ECS_LOG_ERROR(ERROR) << "erbl layer nullptr";
}

vessel::OwnShip* ERBLState::ownShip() const
{
    StateMachine* owner = machine();
    // services().ownShip is a getter that may be unset, so it is tested before it is called;
    // either gap yields null.
    return owner && owner->services().ownShip ? owner->services().ownShip() : nullptr;
}

void ERBLState::originAtOwnShip(vessel::OwnShip const& ship)
{
    m_erblLayer->setOrigin(ship.position(), ship.hdg());
}

bool ERBLState::activate()
{
    ViewingState::activate();
    if (!m_erblLayer) {
        ECS_LOG_ERROR(ERROR) << "erbl layer nullptr";
        return false;
    }
    vessel::OwnShip* ship = ownShip();
    if (!ship) {
        ECS_LOG_ERROR(ERROR) << "ownship nullptr";
        return false;
    }
    // UniqueConnection keeps repeated activations from stacking duplicate calls to the slot.
    connect(ship, &vessel::OwnShip::positionChanged, this, &ERBLState::onOwnshipParametersChanged,
            Qt::UniqueConnection);
    // A heading change alone does not move the line; the next position change reads it again.
    disconnect(ship, &vessel::OwnShip::hdgChanged, this, &ERBLState::onOwnshipParametersChanged);
    originAtOwnShip(*ship);
    m_erblLayer->setVisible(true);
    return true;
}

void ERBLState::deactivate()
{
    if (m_erblLayer)
        m_erblLayer->setVisible(false);
    if (vessel::OwnShip* ship = ownShip()) {
        disconnect(ship, &vessel::OwnShip::positionChanged, this, &ERBLState::onOwnshipParametersChanged);
        disconnect(ship, &vessel::OwnShip::hdgChanged, this, &ERBLState::onOwnshipParametersChanged);
    } else {
        ECS_LOG_ERROR(ERROR) << "ownship nullptr";
    }
    ViewingState::deactivate();
}

void ERBLState::onOwnshipParametersChanged()
{
    if (!m_erblLayer)
        return;
    vessel::OwnShip* ship = ownShip();
    if (!ship) {
        ECS_LOG_ERROR(ERROR) << "ownship nullptr";
        return;
    }
    // After a drag has pinned the origin, position changes leave it where the drag put it until a
    // left click sets following again.
    if (m_followOwnShip)
        originAtOwnShip(*ship);
}

void ERBLState::updateErbl(QGeoCoordinate const& point)
{
    if (m_erblLayer && point.isValid())
        m_erblLayer->setEndPoint(point);
}

void ERBLState::buttonClicked(IScene* scene, Qt::MouseButton button, QPointF const& pos)
{
    if (!isMain(scene) || button != Qt::LeftButton) {
        ViewingState::buttonClicked(scene, button, pos);
        return;
    }
    if (!m_erblLayer)
        return;
    vessel::OwnShip* ship = ownShip();
    if (!ship) {
        ECS_LOG_ERROR(ERROR) << "ownship nullptr";
        return;
    }
    // A click undoes a drag's pin: following resumes and the origin jumps back to own ship at
    // once.
    m_followOwnShip = true;
    originAtOwnShip(*ship);
    QGeoCoordinate end;
    if (scenePosToGeoCoordinate(scene, pos, end))
        updateErbl(end);
}

void ERBLState::buttonDrag(IScene* scene, Qt::MouseButton button, QPointF const& pos)
{
    if (!isMain(scene) || button != Qt::LeftButton) {
        ViewingState::buttonDrag(scene, button, pos);
        return;
    }
    // Following stops even if the conversions below fail, so a failed drag still keeps own ship
    // from moving the origin.
    m_followOwnShip = false;
    QGeoCoordinate origin;
    if (!m_erblLayer || !scenePosToGeoCoordinate(scene, m_pressPos, origin))
        return;
    // m_pressPos is where the press began, so the origin stays fixed through the whole drag; a
    // quiet NaN is passed in place of a heading.
    m_erblLayer->setOrigin(origin, std::numeric_limits<double>::quiet_NaN());
    QGeoCoordinate end;
    if (!scenePosToGeoCoordinate(scene, pos, end))
        return;
    if (m_window)
        m_window->setCursorGeoPosition(end);
    updateErbl(end);
}

} // namespace velmora::ecs::gui
