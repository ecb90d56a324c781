#pragma once
// Stand-in for NetworkManager on the bridge's bus: python3-dbusmock's NetworkManager template,
// extended by a local one (networkmanager/profiles.py) to keep connection profiles as NetworkManager
// does, run as a process of its own, and its control calls for the devices, networks and profiles
// the bridge or a test sets up. Without python3-dbusmock there is no NetworkManager (started() is false).
// The control calls may be made on any one thread besides the one that made the stand-in.

#include "SimSystemBus.h"

#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <atomic>

namespace sim {

class SimNetworkManager {
public:
    // Starts the stand-in and, with wait, waits (at most a few seconds) until it is on the bus.
    explicit SimNetworkManager(SimSystemBus& bus, bool wait = true);
    ~SimNetworkManager();
    SimNetworkManager(SimNetworkManager const&) = delete;
    SimNetworkManager& operator=(SimNetworkManager const&) = delete;

    bool started() const { return m_started; }
    // Waits until the stand-in is on the bus, at most a few seconds after it was started or until
    // stop is set; true when it is there.
    bool waitUntilStarted(std::atomic<bool> const& stop);
    // The last control call's error; empty when it succeeded.
    QString lastError() const { return m_lastError; }

    // A Wi-Fi device ("wlan0") in the activated state; its object path.
    QString addWifiDevice(QString const& name, QString const& interfaceName);
    // An access point with the network name (empty: hidden), a saved connection to it and that
    // connection active on the device; the active connection's path.
    QString activate(QString const& device, QString const& name, QString const& ssid);
    void deactivate(QString const& device, QString const& activeConnection);
    // An Ethernet device ("eth0") in the activated state; its object path.
    QString addEthernetDevice(QString const& name, QString const& interfaceName);
    // An activated device of the kind "bond", "bridge" or "loopback"; its object path.
    QString addDevice(QString const& name, QString const& interfaceName, QString const& kind);
    void removeDevice(QString const& device);
    // The device's state becomes activated with that active connection, or disconnected.
    void setDeviceActive(QString const& device, QString const& activeConnection);
    void setDeviceDisconnected(QString const& device);
    // Any numeric device state (90: waiting for secondary connections, …).
    void setDeviceState(QString const& device, uint state);
    // A new IPv4 configuration of the device: addresses as "a.b.c.d/prefix", the gateway, the name
    // servers, and the primary address (empty: none); the configuration's object path.
    QString setDeviceIp4(QString const& device, QStringList const& addresses, QString const& gateway,
                         QStringList const& nameServers, QString const& primary);

    // An access point heard by a Wi-Fi device, with the network name (empty: hidden), the signal
    // strength in percent and the security flags (0: open; otherwise RSN, WPA and privacy flags set).
    QString addAccessPoint(QString const& device, QString const& name, QString const& ssid, int strength,
                           uint security);
    void removeAccessPoint(QString const& device, QString const& accessPoint);
    // The key that the network of this SSID accepts: an activation with another is refused, as a
    // failed association would be. An empty key forgets it.
    void setNetworkKey(QString const& ssid, QString const& key);
    // Sets a property of any object of the stand-in and announces the change.
    void setProperty(QString const& path, QString const& interface, QString const& name, QVariant const& value);

    // Profiles (saved connections) of these kinds.
    enum class Profile { Ethernet, Wifi, Vpn, Bond };
    // A profile named name; argument: the SSID of a Wi-Fi profile, the remote host of a VPN, the
    // mode of a bond. Bound to interfaceName when not empty; with master (a bond's UUID or
    // interface name), a slave port of that bond. Its object path.
    QString addProfile(Profile kind, QString const& name, QString const& argument = {},
                       QString const& interfaceName = {}, QString const& master = {});
    void removeProfile(QString const& path);
    // Renames a profile as another tool would, with an update of the whole profile.
    void renameProfile(QString const& path, QString const& name);
    // Every stored profile with its secrets: {path: {setting: {key: value}}}, byte arrays and
    // addresses as arrays of numbers.
    QJsonObject profiles();

    // The manager's "WirelessEnabled" or "WirelessHardwareEnabled" switch.
    void setSwitch(QString const& property, bool on);

    // Stops the stand-in where it stands, so that it answers nothing, as a hanging NetworkManager
    // would; or lets it go on. No control call may be made while it is frozen.
    void freeze(bool frozen);

private:
    bool managerOnBus() const;
    QVariant control(QString const& method, QVariantList const& arguments);

    QDBusConnection m_connection;
    velmora::ecs::Launcher m_mock;
    bool m_launched = false;
    pid_t m_pid = 0; // for the control calls' threads
    QElapsedTimer m_startedAt;
    std::atomic<bool> m_started{false};
    QString m_lastError;
};

} // namespace sim
