#include "ZoomToolState.h"

namespace velmora::ecs::gui {

ZoomToolState::ZoomToolState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::ZoomTool;
    m_cursorFileName = QStringLiteral("cursor_zoom.png");
}

} // namespace velmora::ecs::gui
