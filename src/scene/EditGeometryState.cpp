#include "EditGeometryState.h"

namespace velmora::ecs::gui {

EditGeometryState::EditGeometryState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::EditGeometry;
    m_cursorFileName = QStringLiteral("cursor_cross.png");
}

} // namespace velmora::ecs::gui
