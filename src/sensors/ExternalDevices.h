#pragma once
// Sensor availability, battery, power and brightness buttons, Wi-Fi.

#include <QObject>
#include <QString>

namespace velmora::ecs::devices {

class ExternalDevices : public QObject {
    Q_OBJECT
public:
    explicit ExternalDevices(QObject* parent);
    void initialize();

    // The text of a hardware button signal (event 60).
    virtual void onReceivedSignalFromExternalButton(QString const& text);
};

} // namespace velmora::ecs::devices
