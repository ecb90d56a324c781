#pragma once
// A D-Bus message bus of the simulated bridge's own (a dbus-daemon listening in a folder of the
// bridge or of a test), standing in for the system bus, and the connection on which the stand-in
// services are offered.
//
// The daemon and NetworkManager's stand-in are started with the module's launcher (posix_spawn:
// other threads and libraries with fork handlers are already in the process), which ties them to
// the process, so that they end with it even when it is killed outright. The tie ends them when
// the thread that started them ends: make the bus and its stand-ins on a thread that outlives them
// (the main thread).

#include "core/Launcher.h"

#include <QDBusConnection>
#include <QString>

#include <sys/types.h>

namespace sim {

// True when the child has ended (or is no child of this process); it is not reaped by this.
bool childHasEnded(pid_t pid);
// Ends a stand-in's process (SIGTERM, SIGKILL after graceMs) and waits for its end, so that its
// folder can go after it. Only as a stand-in is released: the event loop is not run meanwhile.
void endAndWait(velmora::ecs::Launcher& process, int graceMs);

class SimSystemBus {
public:
    // folder: where the bus's configuration and socket live. Starts the daemon without waiting for it.
    explicit SimSystemBus(QString const& folder);
    // Ends the daemon (SIGTERM, and SIGKILL after a few seconds) and waits for its end.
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
    velmora::ecs::Launcher m_daemon;
    bool m_addressRead = false;
    QString m_address;
    QString m_servicesName;
};

} // namespace sim
