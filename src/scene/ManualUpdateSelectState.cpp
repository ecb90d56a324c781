#include "ManualUpdateSelectState.h"

namespace velmora::ecs::gui {

ManualUpdateSelectState::ManualUpdateSelectState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::ManualUpdateSelect;
    m_cursorFileName = QStringLiteral("cursor_frame.png");
}

} // namespace velmora::ecs::gui
