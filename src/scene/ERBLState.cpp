#include "ERBLState.h"

namespace velmora::ecs::gui {

ERBLState::ERBLState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::ERBL;
    m_cursorFileName = QStringLiteral("cursor_measure.png");
}

} // namespace velmora::ecs::gui
