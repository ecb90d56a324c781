#include "LensState.h"

namespace velmora::ecs::gui {

LensState::LensState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::Lens;
    m_cursorFileName = QStringLiteral("cursor_zoom.png");
}

} // namespace velmora::ecs::gui
