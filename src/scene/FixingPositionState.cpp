/*
 * Turns a left click on the main scene into the clicked point's offset from the scene centre. It
 * stores that offset as the two fixing-position settings and switches the machine to the viewing
 * state; all other clicks are ignored.
 */
#include "FixingPositionState.h"

#include "StateMachine.h"

#include "core/Log.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"

#include <QQuickItem>

using namespace velmora::logger;

namespace velmora::ecs::gui {

FixingPositionState::FixingPositionState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::FixingPosition;
    m_cursorFileName = QStringLiteral("cursor_fix_pos.png");
}

void FixingPositionState::buttonClicked(IScene* scene, Qt::MouseButton button, QPointF const& pos)
{
    auto* item = dynamic_cast<QQuickItem*>(scene);
    if (button != Qt::LeftButton || !item || item->objectName() != QLatin1String("main"))
        return;
    double const x = pos.x() - 0.5 * item->width();
    // y is negated so that it grows upward: on an 800 by 600 item, a click at (500, 200) stores x
    // = 100 and y = 100.
    double const y = -(pos.y() - 0.5 * item->height());
    StateMachine* owner = machine();
    settings::Settings* store = owner ? owner->services().settings() : nullptr;
    if (!store) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return;
    }
    settings::EcsSettings* ecs = store->ecsSettings();
    if (!ecs) {
        ECS_LOG_ERROR(ERROR) << "chart settings is nullptr";
        return;
    }
    ecs->setSetting(settings::EcsSettings::FIXING_POSITION_X, x, true);
    ecs->setSetting(settings::EcsSettings::FIXING_POSITION_Y, y, true);
    owner->activateState(StateTypes::Viewing);
}

} // namespace velmora::ecs::gui
