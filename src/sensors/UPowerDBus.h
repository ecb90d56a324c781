#pragma once
// The power service "org.freedesktop.UPower" on the system D-Bus, read without ever waiting for it.
//
// The reads answer at once from a cache of the service's last known state. Every read starts a
// refresh of that cache unless one is still under way; the refresh asks the service with
// asynchronous calls and replaces the whole cache when the last answer (or its time-out) is in. A
// caller that polls therefore sees the service's state as of its previous poll (or older while the
// service is slow to answer), and nothing at all (not available) until the first refresh is done.
// Without a bus the service is not available, at once. Lives on and is called on the GUI thread.

#include <velmora/upower/IUPower.h>

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>
#include <map>

class QDBusMessage;
class QDBusPendingCallWatcher;

namespace velmora::ecs::devices {

class UPowerDBus : public QObject, public upower::IUPower {
public:
    // busAddress: a D-Bus address to reach the service on; empty for the system bus.
    explicit UPowerDBus(QString const& busAddress = {});
    ~UPowerDBus() override;

    bool available() override;
    bool onBattery() override;
    std::vector<std::string> devices() override;
    std::optional<upower::PowerDevice> device(std::string const& path) override;

private:
    struct State {
        bool available = false;
        bool onBattery = false;
        std::vector<std::string> paths;
        std::map<std::string, upower::PowerDevice> devices;
    };

    void refresh();
    void ask(QDBusMessage const& call, std::function<void(QDBusPendingCallWatcher&)> onAnswer);
    void askDevices(QDBusPendingCallWatcher& answer);
    void answered();

    QString m_connectionName;
    QDBusConnection m_bus;
    State m_state;      // what the reads return
    State m_next;       // gathered by the refresh under way
    int m_waiting = 0;  // answers the refresh under way still waits for; 0 when none is under way
};

} // namespace velmora::ecs::devices
