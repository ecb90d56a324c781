#pragma once
// Own ship: a front for the chart engine's own-ship object.

#include <QObject>

namespace velmora::ecs::vessel {

class OwnShip : public QObject {
    Q_OBJECT
public:
    explicit OwnShip(QObject* parent);
    void initialize();
};

} // namespace velmora::ecs::vessel
