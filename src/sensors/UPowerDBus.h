#pragma once
// The power service "org.freedesktop.UPower" on the system D-Bus. Every read is a blocking call with a
// short time-out on the caller's thread; without a system bus the service is simply not available.

#include <velmora/upower/IUPower.h>

#include <QString>
#include <QVariant>

namespace velmora::ecs::devices {

class UPowerDBus : public upower::IUPower {
public:
    bool available() override;
    bool onBattery() override;
    std::vector<std::string> devices() override;
    std::optional<upower::PowerDevice> device(std::string const& path) override;

private:
    static QVariant property(QString const& path, QString const& interface, QString const& name);
};

} // namespace velmora::ecs::devices
