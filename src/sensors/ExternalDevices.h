#pragma once
// Sensor availability, battery, power and brightness buttons, Wi-Fi.

#include <QObject>

namespace velmora::ecs::devices {

class ExternalDevices : public QObject {
    Q_OBJECT
public:
    explicit ExternalDevices(QObject* parent);
    void initialize();
};

} // namespace velmora::ecs::devices
