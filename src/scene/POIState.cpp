#include "POIState.h"

namespace velmora::ecs::gui {

POIState::POIState(QObject* parent) : ViewingState(parent)
{
    m_type = StateTypes::POI;
    m_cursorFileName = QStringLiteral("cursor_geo.png");
}

} // namespace velmora::ecs::gui
