#include "FixingPositionState.h"

namespace velmora::ecs::gui {

FixingPositionState::FixingPositionState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::FixingPosition;
    m_cursorFileName = QStringLiteral("cursor_fix_pos.png");
}

} // namespace velmora::ecs::gui
