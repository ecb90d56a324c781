#include "RouteState.h"

namespace velmora::ecs::gui {

RouteState::RouteState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::Route;
    m_cursorFileName = QStringLiteral("cursor_cross.png");
}

} // namespace velmora::ecs::gui
