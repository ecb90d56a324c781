#include "LOPState.h"

namespace velmora::ecs::gui {

LOPState::LOPState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::LOP;
    m_cursorFileName = QStringLiteral("cursor_frame.png");
}

} // namespace velmora::ecs::gui
