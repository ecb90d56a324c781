#include "NetworkDevicesModel.h"

#include "AccessPointModel.h"
#include "NetworkManagerReplies.h"
#include "core/App.h"
#include "core/Log.h"

#include <velmora/sensors/ISensorManager.h>

#include <NetworkManagerQt/Connection>
#include <NetworkManagerQt/Device>
#include <NetworkManagerQt/IpConfig>
#include <NetworkManagerQt/Manager>
#include <NetworkManagerQt/Settings>
#include <NetworkManagerQt/WiredDevice>
#include <NetworkManagerQt/WirelessDevice>

#include <QMetaEnum>
#include <QMutexLocker>

#include <algorithm>
#include <map>

namespace velmora::ecs::gui {

namespace {

using namespace velmora::logger;
using NetworkManager::Device;

QString typeName(Device::Type type)
{
    QMetaEnum const types = Device::staticMetaObject.enumerator(Device::staticMetaObject.indexOfEnumerator("Type"));
    return QString::fromLatin1(types.valueToKey(type));
}

// The device's IPv4 address for the sensor manager: its primary one, or else the first usable
// configured one; null when it has none (0.0.0.0 and non-IPv4 addresses are not usable).
QHostAddress usableIp4Address(Device& device)
{
    QHostAddress const primary = device.ipV4Address();
    if (!primary.isNull() && primary.toIPv4Address() != 0)
        return primary;
    for (NetworkManager::IpAddress const& entry : device.ipV4Config().addresses()) {
        if (!entry.ip().isNull() && entry.ip().toIPv4Address() != 0)
            return entry.ip();
    }
    return {};
}

// The hardware address of a wired or Wi-Fi device; empty for other kinds.
QString hardwareAddress(NetworkManager::Device::Ptr const& device)
{
    if (device->type() == Device::Ethernet) {
        if (auto const wired = device.objectCast<NetworkManager::WiredDevice>())
            return wired->hardwareAddress();
    } else if (device->type() == Device::Wifi) {
        if (auto const wireless = device.objectCast<NetworkManager::WirelessDevice>())
            return wireless->hardwareAddress();
    }
    return {};
}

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

bool NetworkDevicesModel::initialize()
{
    devices = NetworkManager::networkInterfaces();
    sortDevices();
    for (DevicePtr const& device : devices)
        connectDeviceSignals(device);
    // The model is the context: the notifier outlives it, and its notices must end with the model.
    if (NetworkManager::Notifier* notifier = NetworkManager::notifier()) {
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
    interfaceChangesNotify();
}

void NetworkDevicesModel::onDeviceRemoved(QString const& uni)
{
    ECS_LOG(TRACE) << "deviceRemoved " << uni;
    if (takeDeviceRow(devicesMutex, devices, uni, [this](int row) { beginRemoveRows({}, row, row); },
                      [this] { endRemoveRows(); }))
        interfaceChangesNotify();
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

void NetworkDevicesModel::refreshAllRows()
{
    int const count = rowCount();
    if (count > 0)
        emit dataChanged(index(0), index(count - 1), {});
}

void NetworkDevicesModel::connectDeviceSignals(DevicePtr const& device)
{
    connect(device.data(), &Device::ipInterfaceChanged, this, &NetworkDevicesModel::onDeviceChanged);
    connect(device.data(), &Device::ipV4ConfigChanged, this, &NetworkDevicesModel::onDeviceChanged);
    connect(device.data(), &Device::ipV4AddressChanged, this, &NetworkDevicesModel::onDeviceChanged);
    connect(device.data(), &Device::stateChanged, this, &NetworkDevicesModel::onDeviceChanged);
}

void NetworkDevicesModel::sortDevices()
{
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

NetworkDevicesModel::Ip4Texts NetworkDevicesModel::ip4Texts(NetworkManager::IpConfig const& config)
{
    if (config.addresses().isEmpty() && config.gateway().isEmpty() && config.nameservers().isEmpty())
        return {};
    QStringList addresses;
    for (NetworkManager::IpAddress const& entry : config.addresses())
        addresses << entry.ip().toString();
    QStringList servers;
    for (QHostAddress const& server : config.nameservers())
        servers << server.toString();
    return {addresses.isEmpty() ? tr("ip address: not set") : addresses.join(' '), config.gateway(),
            servers.join(';')};
}

QVariant NetworkDevicesModel::data(QModelIndex const& index, int role) const
{
    if (!index.isValid())
        return {};
    DevicePtr const device = getDevice(index.row());
    if (!device)
        return {};
    switch (role) {
    case TypeRole:
        return typeName(device->type());
    case InterfaceRole:
        return device->interfaceName();
    case Ip4Role:
        return ip4Texts(device->ipV4Config()).addresses;
    case GateRole:
        return ip4Texts(device->ipV4Config()).gateway;
    case DnsRole:
        return ip4Texts(device->ipV4Config()).nameServers;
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

NetworkDevicesModel::ActiveInterfaces NetworkDevicesModel::getActiveInterfaces() const
{
    std::map<std::string, std::string> active;
    QMutexLocker const lock(&devicesMutex);
    for (DevicePtr const& device : devices) {
        if (!device->managed() || !device->isActive() || device->state() != Device::Activated)
            continue;
        QHostAddress const address = usableIp4Address(*device);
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
    if (std::shared_ptr<sensors::ISensorManager> const manager = app ? app->getSensorManager() : nullptr)
        manager->networkInterfacesChanged(getActiveInterfaces());
}

QStringList NetworkDevicesModel::getConnections(int index)
{
    ECS_LOG(TRACE) << index;
    DevicePtr const device = getDevice(index);
    return connectionNames(device ? device->availableConnections() : NetworkManager::listConnections());
}

void NetworkDevicesModel::offDevice(int index)
{
    ECS_LOG(TRACE) << index;
    if (DevicePtr const device = getDevice(index))
        device->disconnectInterface();
}

void NetworkDevicesModel::onEthernetDevice(int index, QString connName)
{
    ECS_LOG(TRACE) << index << " " << connName;
    DevicePtr const device = getDevice(index);
    if (!device)
        return;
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
