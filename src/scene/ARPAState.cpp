#include "ARPAState.h"

namespace velmora::ecs::gui {

ARPAState::ARPAState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::ARPA;
    m_cursorFileName = QStringLiteral("cursor_arpa_add.png");
}

} // namespace velmora::ecs::gui
