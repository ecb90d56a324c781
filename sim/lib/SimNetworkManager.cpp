/*
 * Runs python-dbusmock's NetworkManager template, extended by a local template copied out of the
 * Qt resources, as a child process on the given bus, and drives it through the mock's control
 * interface. The constructor writes the template, launches the process and notes its pid and start
 * time. waitUntilStarted then polls the bus daemon for the manager's name until it appears, the
 * time runs out, the child ends or stop is set. Every setter goes through control(), which calls
 * one mock method on the manager's root object and keeps any failure text in m_lastError.
 */
#include "SimNetworkManager.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>

#include <signal.h>

// The resource of the local template, linked into a static library: registered by hand.
static void registerTemplate()
{
    // Q_INIT_RESOURCE may not be used inside a namespace, hence this file-scope wrapper;
    // writeTemplate calls it before reading the resource.
    Q_INIT_RESOURCE(simnetworkmanager);
}

namespace sim {

namespace {

QString const kManager = QStringLiteral("org.freedesktop.NetworkManager");
QString const kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
QString const kMock = QStringLiteral("org.freedesktop.DBus.Mock");
QString const kWirelessDevice = QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless");
// Milliseconds: waitUntilStarted gives up kStartMs after the launch, and the destructor allows
// kEndMs for the mock to end.
constexpr int kStartMs = 10000;
constexpr int kEndMs = 5000;
// Initial states handed to the mock's device and active-connection calls.
constexpr uint kDeviceActivated = 100;
constexpr uint kConnectionActivated = 2;

// Writes the local template into the bus's folder; its path, or an empty text when it cannot.
QString writeTemplate(QString const& folder)
{
    registerTemplate();
    QString const path = folder + QStringLiteral("/networkmanager_profiles.py");
    // QFile::copy does not overwrite an existing file, so an earlier copy is removed first; a
    // failed copy yields an empty path, which makes the constructor skip the launch.
    QFile::remove(path);
    return QFile::copy(QStringLiteral(":/sim/networkmanager/profiles.py"), path) ? path : QString();
}

} // namespace

SimNetworkManager::SimNetworkManager(SimSystemBus& bus, bool wait)
    : m_connection(bus.services())
{
    QString const localTemplate = writeTemplate(bus.folder());
    // With no bus address or no template nothing is launched: m_launched stays false, so
    // waitUntilStarted returns false at once and started() stays false.
    if (bus.address().isEmpty() || localTemplate.isEmpty())
        return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The mock joins the bus named here instead of the host's system bus; the rest of the
    // environment is inherited.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus.address());
    velmora::ecs::Launcher::Command command{
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"), QStringLiteral("--template"),
         localTemplate},
        environment};
    // The mock logs every call on its output, which nobody reads; its errors go where the host's go.
    command.error.kind = velmora::ecs::Launcher::Stream::Inherit;
    m_launched = m_mock.start(command);
    // Kept in a plain field so that waitUntilStarted and freeze can test the child through
    // childHasEnded without touching the launcher.
    m_pid = m_mock.processId();
    // The clock against which kStartMs is measured.
    m_startedAt.start();
    // never is never set, so the constructor's wait ends only on success, on timeout or when the
    // child ends.
    std::atomic<bool> const never{false};
    if (wait)
        waitUntilStarted(never);
}

bool SimNetworkManager::waitUntilStarted(std::atomic<bool> const& stop)
{
    // Each pass asks the bus daemon once and sleeps 20 ms between tries; a child that has already
    // ended stops the loop early. Once m_started is true, later calls return at once.
    while (m_launched && !m_started && !stop && !m_startedAt.hasExpired(kStartMs) && !childHasEnded(m_pid)) {
        if (managerOnBus())
            m_started = true;
        else
            QThread::msleep(20);
    }
    return m_started;
}

void SimNetworkManager::freeze(bool frozen)
{
    // The whole command: the mock runs below the launcher's tether, which leads its process group.
    if (m_pid > 0 && !childHasEnded(m_pid))
        ::kill(-m_pid, frozen ? SIGSTOP : SIGCONT);
}

SimNetworkManager::~SimNetworkManager()
{
    endAndWait(m_mock, kEndMs);
}

bool SimNetworkManager::managerOnBus() const
{
    // A plain call: the connection, unlike its interface object, may be called from any thread.
    QDBusMessage const question = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner")) << kManager;
    QDBusMessage const answer = m_connection.call(question);
    // An error reply, such as an unreachable bus, counts as absent, the same as a false answer.
    return answer.type() == QDBusMessage::ReplyMessage && answer.arguments().value(0).toBool();
}

QVariant SimNetworkManager::control(QString const& method, QVariantList const& arguments)
{
    // Every control method is a member of the mock interface on the manager's root object; method
    // serves both as the member name and as the prefix of the error text.
    QDBusMessage call = QDBusMessage::createMethodCall(kManager, kManagerPath, kMock, method);
    call.setArguments(arguments);
    QDBusMessage const answer = m_connection.call(call);
    // Overwritten on every call, so only the latest call's outcome is kept; a failing AddDevice
    // leaves "AddDevice: " followed by the bus's error message.
    m_lastError = answer.type() == QDBusMessage::ReplyMessage ? QString() : method + QStringLiteral(": ") + answer.errorMessage();
    // A reply with no arguments gives an invalid QVariant here, and callers that return text then
    // return an empty string.
    return answer.arguments().value(0);
}

QString SimNetworkManager::addWifiDevice(QString const& name, QString const& interfaceName)
{
    return control(QStringLiteral("AddWiFiDevice"), {name, interfaceName, kDeviceActivated}).toString();
}

QString SimNetworkManager::activate(QString const& device, QString const& name, QString const& ssid)
{
    // Strength 80 with security 0 gives an open access point; its path is needed by both the
    // active connection and the device's ActiveAccessPoint.
    QString const accessPoint = addAccessPoint(device, name, ssid, 80, 0);
    // Must come before AddActiveConnection, which takes the path returned here.
    QString const connection = control(QStringLiteral("AddWiFiConnection"), {device, name, ssid, QString()}).toString();
    QString const active = control(QStringLiteral("AddActiveConnection"),
                                   {QStringList{device}, connection, accessPoint, name, kConnectionActivated})
                               .toString();
    // Set separately after the active connection exists; setProperty also announces the change.
    setProperty(device, kWirelessDevice, QStringLiteral("ActiveAccessPoint"),
                QVariant::fromValue(QDBusObjectPath(accessPoint)));
    return active;
}

void SimNetworkManager::deactivate(QString const& device, QString const& activeConnection)
{
    control(QStringLiteral("RemoveActiveConnection"), {device, activeConnection});
    // "/" is the D-Bus path meaning no object, which undoes the access point set by activate.
    setProperty(device, kWirelessDevice, QStringLiteral("ActiveAccessPoint"), QVariant::fromValue(QDBusObjectPath("/")));
}

QString SimNetworkManager::addEthernetDevice(QString const& name, QString const& interfaceName)
{
    return control(QStringLiteral("AddEthernetDevice"), {name, interfaceName, kDeviceActivated}).toString();
}

QString SimNetworkManager::addDevice(QString const& name, QString const& interfaceName, QString const& kind)
{
    return control(QStringLiteral("AddDevice"), {name, interfaceName, kind}).toString();
}

void SimNetworkManager::removeDevice(QString const& device)
{
    control(QStringLiteral("RemoveDevice"), {device});
}

void SimNetworkManager::setDeviceActive(QString const& device, QString const& activeConnection)
{
    control(QStringLiteral("SetDeviceActive"), {device, activeConnection});
}

void SimNetworkManager::setDeviceDisconnected(QString const& device)
{
    control(QStringLiteral("SetDeviceDisconnected"), {device});
}

void SimNetworkManager::setDeviceState(QString const& device, uint state)
{
    control(QStringLiteral("SetDeviceState"), {device, state});
}

QString SimNetworkManager::setDeviceIp4(QString const& device, QStringList const& addresses, QString const& gateway,
                                        QStringList const& nameServers, QString const& primary)
{
    return control(QStringLiteral("SetDeviceIp4"), {device, addresses, gateway, nameServers, primary}).toString();
}

QString SimNetworkManager::addAccessPoint(QString const& device, QString const& name, QString const& ssid,
                                          int strength, uint security)
{
    // The hardware address and the three unsigned values are the same for every access point; only
    // strength and security vary. Strength is narrowed to a byte, so a value outside 0 to 255
    // wraps.
    return control(QStringLiteral("AddAccessPoint"),
                   {device, name, ssid, QStringLiteral("66:55:44:33:22:11"), 2u, 2412u, 5400u,
                    QVariant::fromValue<uchar>(static_cast<uchar>(strength)), security})
        .toString();
}

void SimNetworkManager::removeAccessPoint(QString const& device, QString const& accessPoint)
{
    control(QStringLiteral("RemoveAccessPoint"), {device, accessPoint});
}

void SimNetworkManager::setNetworkKey(QString const& ssid, QString const& key)
{
    control(QStringLiteral("SetNetworkKey"), {ssid, key});
}

void SimNetworkManager::setProperty(QString const& path, QString const& interface, QString const& name,
                                    QVariant const& value)
{
    // The QDBusVariant wrapper sends the value as a D-Bus variant, so one mock method takes any
    // property type.
    control(QStringLiteral("SetProperty"), {path, interface, name, QVariant::fromValue(QDBusVariant(value))});
}

QString SimNetworkManager::addProfile(Profile kind, QString const& name, QString const& argument,
                                      QString const& interfaceName, QString const& master)
{
    static char const* const kinds[] = {"ethernet", "wifi", "vpn", "bond"};
    // kinds follows the order of Profile and is indexed by its underlying value: Profile::Vpn (2)
    // sends "vpn".
    return control(QStringLiteral("AddProfile"), {QString::fromLatin1(kinds[static_cast<int>(kind)]), name, argument,
                                                  interfaceName, master})
        .toString();
}

void SimNetworkManager::removeProfile(QString const& path)
{
    // Wrapped so the path goes out with the D-Bus object-path type and not as a string.
    control(QStringLiteral("RemoveProfile"), {QVariant::fromValue(QDBusObjectPath(path))});
}

void SimNetworkManager::renameProfile(QString const& path, QString const& name)
{
    control(QStringLiteral("RenameProfile"), {QVariant::fromValue(QDBusObjectPath(path)), name});
}

QJsonObject SimNetworkManager::profiles()
{
    // A failed call or text that is not a JSON object parses to an empty object.
    return QJsonDocument::fromJson(control(QStringLiteral("ProfilesJson"), {}).toString().toUtf8()).object();
}

void SimNetworkManager::setSwitch(QString const& property, bool on)
{
    // The switches are properties of the manager's root object under its main interface.
    setProperty(kManagerPath, kManager, property, on);
}

} // namespace sim
