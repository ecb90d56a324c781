#include "SimPowerService.h"

#include <QDBusMessage>
#include <QDBusObjectPath>

namespace sim {

QString const SimPowerService::kService = QStringLiteral("org.freedesktop.UPower");
QString const SimPowerService::kPath = QStringLiteral("/org/freedesktop/UPower");

SimPowerService::SimPowerService(SimSystemBus& bus, bool registered)
    : m_connection(bus.services())
{
    m_connection.registerVirtualObject(kPath, this, QDBusConnection::SubPath);
    if (registered)
        registerService();
}

SimPowerService::~SimPowerService()
{
    // The object tree is dropped before the name is released, in the reverse order of the
    // constructor.
    m_connection.unregisterObject(kPath, QDBusConnection::UnregisterTree);
    m_connection.unregisterService(kService);
}

void SimPowerService::setDevice(QString const& path, uint type, uint state, double percentage, qlonglong timeToEmpty,
                                 qlonglong timeToFull)
{
    // A path keeps the place it was first given; later calls for the same path only replace its
    // properties.
    if (!m_paths.contains(path))
        m_paths << path;
    // The whole map is replaced, so a property missing here is not kept from an earlier call.
    m_properties[path] = {{QStringLiteral("Type"), type},
                          {QStringLiteral("State"), state},
                          {QStringLiteral("Percentage"), percentage},
                          {QStringLiteral("TimeToEmpty"), timeToEmpty},
                          {QStringLiteral("TimeToFull"), timeToFull}};
}

void SimPowerService::setUnreadableDevice(QString const& path)
{
    if (!m_paths.contains(path))
        m_paths << path;
    // With no entry left, GetAll on this path falls through to the error reply, while
    // EnumerateDevices still lists it.
    m_properties.erase(path);
}

void SimPowerService::removeDevice(QString const& path)
{
    m_paths.removeAll(path);
    m_properties.erase(path);
}

void SimPowerService::announceAdded(QString const& path)
{
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, QStringLiteral("DeviceAdded"));
    signal << QVariant::fromValue(QDBusObjectPath(path));
    m_connection.send(signal);
}

void SimPowerService::announceRemoved(QString const& path)
{
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, QStringLiteral("DeviceRemoved"));
    signal << QVariant::fromValue(QDBusObjectPath(path));
    m_connection.send(signal);
}

bool SimPowerService::registerService()
{
    return m_connection.registerService(kService);
}

bool SimPowerService::unregisterService()
{
    return m_connection.unregisterService(kService);
}

bool SimPowerService::handleMessage(QDBusMessage const& call, QDBusConnection const& connection)
{
    ++callsReceived;
    connection.send(answer(call));
    // Returning true marks every call as handled, even the ones answered with an error.
    return true;
}

QDBusMessage SimPowerService::answer(QDBusMessage const& call) const
{
    // Only the path and the member are matched; the interface of the call is not checked.
    if (call.path() == kPath && call.member() == QStringLiteral("EnumerateDevices")) {
        QList<QDBusObjectPath> list;
        for (QString const& path : m_paths)
            list << QDBusObjectPath(path);
        return call.createReply(QVariant::fromValue(list));
    }
    // GetAll carries the interface name as its first argument; a GetAll without arguments falls
    // through to the error.
    if (call.member() == QStringLiteral("GetAll") && !call.arguments().isEmpty()) {
        QString const interface = call.arguments().constFirst().toString();
        if (call.path() == kPath && interface == kService)
            return call.createReply(QVariantMap{{QStringLiteral("DaemonVersion"), daemonVersion},
                                                {QStringLiteral("LidIsPresent"), lidIsPresent},
                                                {QStringLiteral("LidIsClosed"), lidIsClosed},
                                                {QStringLiteral("OnBattery"), onBattery}});
        auto const found = m_properties.find(call.path());
        // Device properties are answered only under the ".Device" interface, and only for paths
        // that have a map; unreadable and removed devices have none.
        if (found != m_properties.end() && interface == kService + QStringLiteral(".Device"))
            return call.createReply(found->second);
    }
    // Anything else, including other members on a known path, gets this error.
    return call.createErrorReply(QDBusError::UnknownObject, QStringLiteral("no such object"));
}

} // namespace sim
