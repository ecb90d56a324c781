#pragma once
// A D-Bus message bus of the simulated bridge's own (a dbus-daemon listening in a folder of the
// bridge or of a test), standing in for the system bus, and the connection on which the stand-in
// services are offered.

#include <QDBusConnection>
#include <QProcess>
#include <QString>

namespace sim {

class SimSystemBus {
public:
    // folder: where the bus's configuration and socket live. Starts the daemon without waiting for it.
    explicit SimSystemBus(QString const& folder);
    ~SimSystemBus();
    SimSystemBus(SimSystemBus const&) = delete;
    SimSystemBus& operator=(SimSystemBus const&) = delete;

    // Empty when the bus did not start. The first call waits for the daemon to listen, so that what
    // the caller does meanwhile overlaps the daemon's start.
    QString address();
    // The folder of the bus's configuration and socket.
    QString folder() const { return m_folder; }
    // The connection of the stand-in services, opened at the first use.
    QDBusConnection services();
    // Stops the bus daemon (it answers nothing, calls on the bus time out) or lets it go on.
    void setPaused(bool paused);

private:
    QString const m_folder;
    QProcess m_daemon;
    bool m_addressRead = false;
    QString m_address;
    QString m_servicesName;
};

} // namespace sim
