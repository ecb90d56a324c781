#include "LoupeState.h"

namespace velmora::ecs::gui {

LoupeState::LoupeState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::Loupe;
    m_cursorFileName = QStringLiteral("cursor_lens.png");
}

} // namespace velmora::ecs::gui
