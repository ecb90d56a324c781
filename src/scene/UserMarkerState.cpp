#include "UserMarkerState.h"

namespace velmora::ecs::gui {

UserMarkerState::UserMarkerState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::UserMarker;
    m_cursorFileName = QStringLiteral("cursor_marker.png");
}

} // namespace velmora::ecs::gui
