#pragma once
// The system services of the simulated bridge on a D-Bus of its own, which the module takes for the
// system bus (DBUS_SYSTEM_BUS_ADDRESS): the power service with a discharging battery, the remote
// assistance tunnel service and, where python3-dbusmock is installed, NetworkManager with a Wi-Fi
// device connected to the harbour network. Made before the module is loaded, ended after it.
//
// Beside it a private session bus with no services (DBUS_SESSION_BUS_ADDRESS): without one, the
// first session-bus connection of the process (Qt's, while the module starts its window) has
// libdbus fork dbus-launch, whose daemon outlives the process on a display that stays.
//
// Threads: the power and remote-assistance stand-ins answer on a thread of their own, as the
// daemons they stand for answer whatever the module's GUI thread is doing (a first frame or a
// page being built keeps that thread busy longer than the module's calls wait). Their settings are
// made before that thread starts and not changed afterwards. NetworkManager's stand-in is waited
// for and set up on a thread of its own, so that the module's load does not wait for it.

#include "SimNetworkManager.h"
#include "SimPowerService.h"
#include "SimRemoteAssistance.h"
#include "SimSystemBus.h"

#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

namespace sim {

class SimSystemServices {
public:
    // Starts the bus's daemon; the services are offered at the first call of address(), so that
    // the host builds its other stand-ins while the daemon starts.
    SimSystemServices();
    ~SimSystemServices();

    // Empty when the bus could not be started (no dbus-daemon): the module then finds no services.
    // The first call waits for the bus and offers the services on it.
    QString address();
    bool hasNetworkManager() const { return m_networkManager && m_networkManager->started(); }
    // The private session bus's address, empty when it could not be started; the first call waits
    // for its daemon.
    QString sessionAddress();

private:
    void offerServices();

    bool m_offered = false;
    QTemporaryDir m_folder; // short, for the bus's socket path
    QThread m_thread;       // answers the calls to the power and remote-assistance stand-ins
    std::unique_ptr<SimSystemBus> m_bus;
    std::unique_ptr<SimSystemBus> m_sessionBus;
    std::unique_ptr<SimPowerService> m_power;
    std::unique_ptr<SimRemoteAssistance> m_assistance;
    std::unique_ptr<SimNetworkManager> m_networkManager;
    std::atomic<bool> m_stopping{false};
    std::thread m_networkSetUp;   // waits for NetworkManager's stand-in and sets its Wi-Fi up
};

} // namespace sim
