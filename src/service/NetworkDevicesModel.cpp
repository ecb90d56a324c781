/*
 * Lists NetworkManager's network devices, sorted by type, as rows with type, interface, IPv4
 * address, gateway, DNS and state texts, and reports the activated ones to the sensor manager
 * after each change. initialize loads the devices, connects each device's signals and the
 * notifier's add, remove and status notices, and each of these handlers refreshes rows and then
 * calls interfaceChangesNotify. A device's IPv4 configuration is read over D-Bus without waiting,
 * in two steps (the device's Ip4Config path, then that object's properties), and cached per device
 * in ip4Configs under a generation counter, so only the newest read's answer is kept. devices and
 * ip4Configs share devicesMutex.
 */
#include "NetworkDevicesModel.h"

#include "AccessPointModel.h"
#include "NetworkManagerReplies.h"
#include "core/App.h"
#include "core/Log.h"

#include <velmora/sensors/ISensorManager.h>

#include <NetworkManagerQt/Connection>
#include <NetworkManagerQt/Device>
#include <NetworkManagerQt/Manager>
#include <NetworkManagerQt/Settings>
#include <NetworkManagerQt/WiredDevice>
#include <NetworkManagerQt/WirelessDevice>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QMetaEnum>
#include <QMutexLocker>
#include <QtEndian>

#include <algorithm>
#include <map>

namespace velmora::ecs::gui {

namespace {

using namespace velmora::logger;
using NetworkManager::Device;

// Looks up the key of the Device::Type value through Qt's meta-object, so Device::Ethernet gives
// "Ethernet"; a value with no key gives an empty string.
QString typeName(Device::Type type)
{
    QMetaEnum const types = Device::staticMetaObject.enumerator(Device::staticMetaObject.indexOfEnumerator("Type"));
    return QString::fromLatin1(types.valueToKey(type));
}

// Service and interface names for the raw D-Bus calls that read IPv4 configuration objects
// directly.
QString const kNetworkManagerService = QStringLiteral("org.freedesktop.NetworkManager");
QString const kDeviceInterface = QStringLiteral("org.freedesktop.NetworkManager.Device");
QString const kIp4ConfigInterface = QStringLiteral("org.freedesktop.NetworkManager.IP4Config");
QString const kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// The device's IPv4 address for the sensor manager: its primary one, or else the first usable
// configured one; null when it has none (0.0.0.0 and non-IPv4 addresses are not usable).
QHostAddress usableIp4Address(Device& device, QList<QHostAddress> const& configured)
{
    QHostAddress const primary = device.ipV4Address();
    if (!primary.isNull() && primary.toIPv4Address() != 0)
        return primary;
    for (QHostAddress const& address : configured) {
        if (!address.isNull() && address.toIPv4Address() != 0)
            return address;
    }
    return {};
}

// A D-Bus container value of a property, demarshalled; empty when it holds something else.
template <typename T>
T demarshalled(QVariant const& value)
{
    // Value-initialised, so a property that is missing or not a D-Bus argument yields an empty
    // container.
    T result{};
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> result;
    return result;
}

// An IPv4 address packed in network byte order, as NetworkManager's older properties carry them.
QHostAddress packedIp4(uint value)
{
    return QHostAddress(qFromBigEndian(value));
}

// Sends the call on the system bus without waiting; the pending call is handed to
// whenNetworkManagerAnswers.
QDBusPendingCall askNetworkManager(QString const& path, QString const& interface, QString const& member,
                                   QVariantList const& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kNetworkManagerService, path, interface, member);
    call.setArguments(arguments);
    return QDBusConnection::systemBus().asyncCall(call);
}

// The hardware address of a wired or Wi-Fi device; empty for other kinds.
QString hardwareAddress(NetworkManager::Device::Ptr const& device)
{
    // objectCast gives null when the object is not of the expected class, which then falls through
    // to the empty result.
    if (device->type() == Device::Ethernet) {
        if (auto const wired = device.objectCast<NetworkManager::WiredDevice>())
            return wired->hardwareAddress();
    } else if (device->type() == Device::Wifi) {
        if (auto const wireless = device.objectCast<NetworkManager::WirelessDevice>())
            return wireless->hardwareAddress();
    }
    return {};
}

// Names in the list's order; duplicate names are kept.
QStringList connectionNames(NetworkManager::Connection::List const& connections)
{
    QStringList names;
    for (NetworkManager::Connection::Ptr const& connection : connections)
        names << connection->name();
    return names;
}

} // namespace

NetworkDevicesModel::NetworkDevicesModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

NetworkDevicesModel::~NetworkDevicesModel() = default;

// Always returns true. Devices are loaded, sorted and given their signal connections and a first
// IPv4 read before the notifier is followed; the active interfaces are then reported once.
bool NetworkDevicesModel::initialize()
{
    devices = NetworkManager::networkInterfaces();
    sortDevices();
    for (DevicePtr const& device : devices) {
        connectDeviceSignals(device);
        readIp4Config(device->uni());
    }
    // The model is the context: the notifier outlives it, and its notices must end with the model.
    if (NetworkManager::Notifier* notifier = NetworkManager::notifier()) {
        // Qt::DirectConnection runs the handler in the thread that emits the notice.
        connect(notifier, &NetworkManager::Notifier::deviceAdded, this,
                [this](QString const& uni) { onDeviceAdded(uni); }, Qt::DirectConnection);
        connect(notifier, &NetworkManager::Notifier::deviceRemoved, this,
                [this](QString const& uni) { onDeviceRemoved(uni); }, Qt::DirectConnection);
        connect(notifier, &NetworkManager::Notifier::statusChanged, this,
                [this](NetworkManager::Status status) { onStatusChanged(status); }, Qt::DirectConnection);
    }
    interfaceChangesNotify();
    return true;
}

void NetworkDevicesModel::onDeviceAdded(QString const& uni)
{
    ECS_LOG(TRACE) << "deviceAdded " << uni;
    // An unknown path yields null and the notice is ignored.
    DevicePtr const device = NetworkManager::findNetworkInterface(uni);
    if (!device)
        return;
    int const row = rowCount();
    beginInsertRows({}, row, row);
    {
        QMutexLocker const lock(&devicesMutex);
        devices.append(device);
        connectDeviceSignals(device);
        sortDevices();
    }
    endInsertRows();
    // The read starts after the row exists, so keepIp4Config can find the row for its dataChanged.
    readIp4Config(uni);
    interfaceChangesNotify();
}

void NetworkDevicesModel::onDeviceRemoved(QString const& uni)
{
    ECS_LOG(TRACE) << "deviceRemoved " << uni;
    // The cached configuration is dropped only when a row was actually removed; without the entry,
    // a read still pending for this device finds nothing in keepIp4Config and is discarded.
    if (takeDeviceRow(devicesMutex, devices, uni, [this](int row) { beginRemoveRows({}, row, row); },
                      [this] { endRemoveRows(); })) {
        {
            QMutexLocker const lock(&devicesMutex);
            ip4Configs.remove(uni);
        }
        interfaceChangesNotify();
    }
}

void NetworkDevicesModel::onStatusChanged(int status)
{
    ECS_LOG(TRACE) << "statusChanged " << status;
    refreshAllRows();
    interfaceChangesNotify();
}

void NetworkDevicesModel::onDeviceChanged()
{
    refreshAllRows();
    interfaceChangesNotify();
}

// Every row may have changed; the empty role list in dataChanged means all roles.
void NetworkDevicesModel::refreshAllRows()
{
    int const count = rowCount();
    // Skipped on an empty model, where index(count - 1) would be index(-1).
    if (count > 0)
        emit dataChanged(index(0), index(count - 1), {});
}

void NetworkDevicesModel::connectDeviceSignals(DevicePtr const& device)
{
    // The model is the receiver, so these connections end with the model.
    connect(device.data(), &Device::ipInterfaceChanged, this, &NetworkDevicesModel::onDeviceChanged);
    // Captures the path rather than the pointer, so the read looks the entry up by path.
    connect(device.data(), &Device::ipV4ConfigChanged, this, [this, uni = device->uni()] {
        readIp4Config(uni);
        onDeviceChanged();
    });
    connect(device.data(), &Device::ipV4AddressChanged, this, &NetworkDevicesModel::onDeviceChanged);
    connect(device.data(), &Device::stateChanged, this, &NetworkDevicesModel::onDeviceChanged);
}

void NetworkDevicesModel::readIp4Config(QString const& uni)
{
    quint64 generation = 0;
    {
        QMutexLocker const lock(&devicesMutex);
        // operator[] creates the entry on first use, so keepIp4Config finds it. Each read carries
        // the number it started with: if reads 3 and 4 are pending and 3 answers last,
        // keepIp4Config sees 3 against 4 and drops it.
        generation = ++ip4Configs[uni].generation;
    }
    QDBusPendingCall const pathCall = askNetworkManager(uni, kPropertiesInterface, QStringLiteral("Get"),
                                                        {kDeviceInterface, QStringLiteral("Ip4Config")});
    whenNetworkManagerAnswers(this, pathCall, [this, uni, generation](QDBusPendingCall const& reply) {
        QString const path = QDBusPendingReply<QDBusVariant>(reply).value().variant().value<QDBusObjectPath>().path();
        // "/": the device has no IPv4 configuration.
        if (reply.isError() || path.isEmpty() || path == QLatin1String("/")) {
            keepIp4Config(uni, generation, {});
            return;
        }
        QDBusPendingCall const configCall =
            askNetworkManager(path, kPropertiesInterface, QStringLiteral("GetAll"), {kIp4ConfigInterface});
        // The same generation is carried into the second step, so both steps of a superseded read
        // are discarded.
        whenNetworkManagerAnswers(this, configCall, [this, uni, generation](QDBusPendingCall const& answer) {
            keepIp4Config(uni, generation,
                          answer.isError() ? Ip4Config() : ip4Config(QDBusPendingReply<QVariantMap>(answer).value()));
        });
    });
}

void NetworkDevicesModel::keepIp4Config(QString const& uni, quint64 generation, Ip4Config const& config)
{
    {
        QMutexLocker const lock(&devicesMutex);
        auto const kept = ip4Configs.find(uni);
        // A removed device or a newer read wins over this answer.
        if (kept == ip4Configs.end() || kept->generation != generation)
            return;
        kept->config = config;
    }
    // The lock is released first; rowOfDevice is given the mutex to take itself.
    int const row = rowOfDevice(devicesMutex, devices, uni);
    if (row >= 0)
        emit dataChanged(index(row), index(row), {Ip4Role, GateRole, DnsRole});
    interfaceChangesNotify();
}

NetworkDevicesModel::Ip4Config NetworkDevicesModel::keptIp4Config(QString const& uni) const
{
    QMutexLocker const lock(&devicesMutex);
    // An unknown path gives a default configuration, shown as empty texts.
    return ip4Configs.value(uni).config;
}

// Prefers AddressData and NameserverData, dictionaries with an "address" string; the older packed
// Addresses and Nameservers are read only when the newer list is empty.
NetworkDevicesModel::Ip4Config NetworkDevicesModel::ip4Config(QVariantMap const& properties)
{
    Ip4Config config;
    auto const addressData = demarshalled<QList<QVariantMap>>(properties.value(QStringLiteral("AddressData")));
    for (QVariantMap const& entry : addressData)
        config.addresses << QHostAddress(entry.value(QStringLiteral("address")).toString());
    if (addressData.isEmpty()) {
        // Address, prefix length and gateway of each address.
        for (QList<uint> const& packed :
             demarshalled<QList<QList<uint>>>(properties.value(QStringLiteral("Addresses")))) {
            // Each packed entry starts with the address; empty entries are skipped.
            if (!packed.isEmpty())
                config.addresses << packedIp4(packed.at(0));
        }
    }
    auto const serverData = demarshalled<QList<QVariantMap>>(properties.value(QStringLiteral("NameserverData")));
    for (QVariantMap const& entry : serverData)
        config.nameServers << QHostAddress(entry.value(QStringLiteral("address")).toString());
    if (serverData.isEmpty()) {
        for (uint const packed : demarshalled<QList<uint>>(properties.value(QStringLiteral("Nameservers"))))
            config.nameServers << packedIp4(packed);
    }
    config.gateway = properties.value(QStringLiteral("Gateway")).toString();
    return config;
}

void NetworkDevicesModel::sortDevices()
{
    // std::sort is not stable, so devices of the same type may change their relative order on each
    // sort.
    std::sort(devices.begin(), devices.end(),
              [](DevicePtr const& a, DevicePtr const& b) { return a->type() < b->type(); });
}

int NetworkDevicesModel::rowCount(QModelIndex const& parent) const
{
    if (parent.isValid())
        return 0;
    QMutexLocker const lock(&devicesMutex);
    return devices.size();
}

NetworkDevicesModel::DevicePtr NetworkDevicesModel::getDevice(int row) const
{
    QMutexLocker const lock(&devicesMutex);
    return row >= 0 && row < devices.size() ? devices.at(row) : DevicePtr();
}

NetworkDevicesModel::Ip4Texts NetworkDevicesModel::ip4Texts(Ip4Config const& config)
{
    if (config.addresses.isEmpty() && config.gateway.isEmpty() && config.nameServers.isEmpty())
        return {};
    QStringList addresses;
    for (QHostAddress const& address : config.addresses)
        addresses << address.toString();
    QStringList servers;
    for (QHostAddress const& server : config.nameServers)
        servers << server.toString();
    return {addresses.isEmpty() ? tr("ip address: not set") : addresses.join(' '), config.gateway, servers.join(';')};
}

QVariant NetworkDevicesModel::data(QModelIndex const& index, int role) const
{
    if (!index.isValid())
        return {};
    // getDevice gives null for a row outside the list, so a row removed meanwhile yields an empty
    // value.
    DevicePtr const device = getDevice(index.row());
    if (!device)
        return {};
    switch (role) {
    case TypeRole:
        return typeName(device->type());
    case InterfaceRole:
        return device->interfaceName();
    case Ip4Role:
        return ip4Texts(keptIp4Config(device->uni())).addresses;
    case GateRole:
        return ip4Texts(keptIp4Config(device->uni())).gateway;
    case DnsRole:
        return ip4Texts(keptIp4Config(device->uni())).nameServers;
    case StateRole:
        return AccessPointModel::stateText(device->state());
    default:
        return {};
    }
}

QHash<int, QByteArray> NetworkDevicesModel::roleNames() const
{
    return {{TypeRole, "TypeRole"}, {InterfaceRole, "InterfaceRole"}, {Ip4Role, "Ip4Role"},
            {GateRole, "GateRole"}, {DnsRole, "DnsRole"},           {StateRole, "StateRole"}};
}

// Only managed, active devices in the Activated state with a usable IPv4 address and a non-empty
// hardware address are reported, keyed by hardware address; std::map orders them by that key, and
// a repeated key keeps the later device's address. The mutex is held for the whole loop.
NetworkDevicesModel::ActiveInterfaces NetworkDevicesModel::getActiveInterfaces() const
{
    std::map<std::string, std::string> active;
    QMutexLocker const lock(&devicesMutex);
    for (DevicePtr const& device : devices) {
        if (!device->managed() || !device->isActive() || device->state() != Device::Activated)
            continue;
        QHostAddress const address = usableIp4Address(*device, ip4Configs.value(device->uni()).config.addresses);
        QString const key = hardwareAddress(device);
        if (address.isNull() || key.isEmpty())
            continue;
        active[key.toStdString()] = address.toString().toStdString();
    }
    return {active.begin(), active.end()};
}

void NetworkDevicesModel::interfaceChangesNotify()
{
    App* app = App::GetInstance();
    // Nothing is sent when there is no App instance or no sensor manager.
    if (std::shared_ptr<sensors::ISensorManager> const manager = app ? app->getSensorManager() : nullptr)
        manager->networkInterfacesChanged(getActiveInterfaces());
}

QStringList NetworkDevicesModel::getConnections(int index)
{
    ECS_LOG(TRACE) << index;
    DevicePtr const device = getDevice(index);
    // A row outside the list gives the names of every profile NetworkManager knows instead of the
    // device's own.
    return connectionNames(device ? device->availableConnections() : NetworkManager::listConnections());
}

void NetworkDevicesModel::offDevice(int index)
{
    ECS_LOG(TRACE) << index;
    // A row outside the list is ignored.
    if (DevicePtr const device = getDevice(index))
        device->disconnectInterface();
}

void NetworkDevicesModel::onEthernetDevice(int index, QString connName)
{
    ECS_LOG(TRACE) << index << " " << connName;
    DevicePtr const device = getDevice(index);
    if (!device)
        return;
    // Only the first available profile with that name is activated; when none matches, nothing is
    // sent. The outcome is only logged.
    for (NetworkManager::Connection::Ptr const& connection : device->availableConnections()) {
        if (connection->name() != connName)
            continue;
        // "/": no specific object, as NetworkManager spells it on the bus.
        whenNetworkManagerAnswers(
            this, NetworkManager::activateConnection(connection->path(), device->uni(), QStringLiteral("/")),
            [](QDBusPendingCall const& reply) { ECS_LOG(TRACE) << "result: " << replyOutcome(reply); });
        return;
    }
}

} // namespace velmora::ecs::gui
