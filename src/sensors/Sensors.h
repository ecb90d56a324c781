#pragma once
// Applies incoming sensor data to own ship and the views.

#include <QObject>

namespace velmora::ecs::sensorsProc {

class Sensors : public QObject {
    Q_OBJECT
public:
    explicit Sensors(QObject* parent);
    void initialize();
};

} // namespace velmora::ecs::sensorsProc
