#pragma once
// The interaction state that edits the waypoints of a route. Until its own behaviour is built it acts as the viewing
// state, with its own type and cursor.

#include "ViewingState.h"

namespace velmora::ecs::gui {

class RouteState : public ViewingState {
    Q_OBJECT
public:
    explicit RouteState(QObject* parent);
};

} // namespace velmora::ecs::gui
