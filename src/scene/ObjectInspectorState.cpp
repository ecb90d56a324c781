#include "ObjectInspectorState.h"

namespace velmora::ecs::gui {

ObjectInspectorState::ObjectInspectorState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::ObjectInspector;
    m_cursorFileName = QStringLiteral("cursor_frame.png");
}

} // namespace velmora::ecs::gui
