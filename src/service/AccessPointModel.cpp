/*
 * Presents each Wi-Fi adapter NetworkManager knows as one list row and joins or disconnects it on
 * request. The adapter list is the only state kept, guarded by devicesMutex; networks, strengths
 * and states are read live from the adapter in data(). initialize() takes the present adapters,
 * and the notifier's add and remove notices keep the rows in step afterwards. onNewDevice and
 * onNewAP subscribe to each adapter's and network's change signals, and every handler turns a
 * signal into a dataChanged for the sender's row, or for every row when the sender is not found.
 * Joins and disconnections go out as asynchronous D-Bus calls whose replies report failures
 * through requestFailed.
 */
#include "AccessPointModel.h"

#include "NetworkConnectionsModel.h"
#include "NetworkManagerReplies.h"
#include "core/Log.h"

#include <NetworkManagerQt/AccessPoint>
#include <NetworkManagerQt/Connection>
#include <NetworkManagerQt/ConnectionSettings>
#include <NetworkManagerQt/Manager>
#include <NetworkManagerQt/Settings>
#include <NetworkManagerQt/WirelessDevice>
#include <NetworkManagerQt/WirelessSetting>

#include <QDBusObjectPath>
#include <QDBusPendingReply>
#include <QMutexLocker>

namespace velmora::ecs::gui {

namespace {

using namespace velmora::logger;
using NetworkManager::AccessPoint;
using NetworkManager::WirelessDevice;

// Passphrase length bounds, counted in QString characters (UTF-16 units), not bytes, and checked
// only when the join needs a key.
constexpr int kMinKeyLength = 8;
constexpr int kMaxKeyLength = 63;
// Passed as the specific object of a join for a hidden network, meaning NetworkManager picks the
// access point itself.
QString const kNoSpecificObject = QStringLiteral("/");

// The SSID a stored profile joins; empty for a profile that is not a Wi-Fi one.
QString wifiProfileSsid(NetworkManager::Connection& connection)
{
    // A null settings object or any non-Wi-Fi type yields an empty SSID. connectAp refuses an
    // empty SSID, so removeOlderProfiles never matches such a profile.
    NetworkManager::ConnectionSettings::Ptr const settings = connection.settings();
    if (!settings || settings->connectionType() != NetworkManager::ConnectionSettings::Wireless)
        return {};
    auto const wireless =
        settings->setting(NetworkManager::Setting::Wireless).dynamicCast<NetworkManager::WirelessSetting>();
    return wireless ? QString::fromUtf8(wireless->ssid()) : QString();
}

} // namespace

AccessPointModel::AccessPointModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

AccessPointModel::~AccessPointModel() = default;

bool AccessPointModel::initialize()
{
    // Rows are appended here without begin/end insert notices.
    for (NetworkManager::Device::Ptr const& device : NetworkManager::networkInterfaces()) {
        if (device->type() != NetworkManager::Device::Wifi)
            continue;
        DevicePtr const wireless = device.objectCast<WirelessDevice>();
        if (!wireless)
            continue;
        devices.append(wireless);
        // Subscribes to the adapter's signals and starts a scan, so its network list fills in
        // through later notices.
        onNewDevice(wireless);
    }
    // The model is the context: the notifier outlives it, and its notices must end with the model.
    if (NetworkManager::Notifier* notifier = NetworkManager::notifier()) {
        // With a direct connection the lambdas run in whichever thread emits. Using this as the
        // context drops both connections when the model is destroyed.
        connect(notifier, &NetworkManager::Notifier::deviceAdded, this,
                [this](QString const& uni) { onDeviceAdded(uni); }, Qt::DirectConnection);
        connect(notifier, &NetworkManager::Notifier::deviceRemoved, this,
                [this](QString const& uni) { onDeviceRemoved(uni); }, Qt::DirectConnection);
    }
    return true;
}

void AccessPointModel::onDeviceAdded(QString const& uni)
{
    ECS_LOG(TRACE) << "deviceAdded " << uni;
    NetworkManager::Device::Ptr const device = NetworkManager::findNetworkInterface(uni);
    // Adapters of other kinds never become rows, so they are never removed either.
    if (!device || device->type() != NetworkManager::Device::Wifi)
        return;
    DevicePtr const wireless = device.objectCast<WirelessDevice>();
    if (!wireless)
        return;
    // The new row goes at the end: with two adapters listed, rowCount() is 2 and row 2 is
    // announced before the append and closed after it, as the model contract requires.
    int const row = rowCount();
    beginInsertRows({}, row, row);
    {
        QMutexLocker const lock(&devicesMutex);
        devices.append(wireless);
    }
    endInsertRows();
    // Subscribes only after the row exists, so a signal from the adapter can find its row.
    onNewDevice(wireless);
}

void AccessPointModel::onDeviceRemoved(QString const& uni)
{
    ECS_LOG(TRACE) << "deviceRemoved " << uni;
    // The row-removal notices are handed over as callbacks together with the lock and the list.
    takeDeviceRow(devicesMutex, devices, uni, [this](int row) { beginRemoveRows({}, row, row); },
                  [this] { endRemoveRows(); });
}

void AccessPointModel::onNewDevice(DevicePtr const& device)
{
    ECS_LOG(TRACE) << device->uni();
    // Only the networks heard now are subscribed here; later ones are picked up by
    // onAccessPointAppeared.
    for (QString const& path : device->accessPoints()) {
        if (AccessPointPtr const accessPoint = device->findAccessPoint(path))
            onNewAP(accessPoint);
    }
    connect(device.data(), &WirelessDevice::accessPointAppeared, this, &AccessPointModel::onAccessPointAppeared);
    connect(device.data(), &WirelessDevice::accessPointDisappeared, this,
            &AccessPointModel::onAccessPointDisappeared);
    connect(device.data(), &WirelessDevice::activeAccessPointChanged, this,
            &AccessPointModel::onActiveAccessPointChanged);
    // The header shows the state as the join proceeds.
    connect(device.data(), &NetworkManager::Device::stateChanged, this, [this] { refreshDeviceRow({StateRole}); });
    // The scan is requested without waiting; its results come back as accessPointAppeared notices.
    device->requestScan();
}

void AccessPointModel::onNewAP(AccessPointPtr const& accessPoint)
{
    ECS_LOG(TRACE) << accessPoint->uni();
    // Only strength and name changes are followed, because those are the two values an
    // ApPointsRole entry shows besides protection.
    connect(accessPoint.data(), &AccessPoint::signalStrengthChanged, this, &AccessPointModel::onSignalStrengthChanged);
    connect(accessPoint.data(), &AccessPoint::ssidChanged, this, &AccessPointModel::onSsidChanged);
}

int AccessPointModel::rowCount(QModelIndex const& parent) const
{
    // Flat list: any valid parent has no children.
    return parent.isValid() ? 0 : devices.size();
}

QVariant AccessPointModel::data(QModelIndex const& index, int role) const
{
    if (!index.isValid())
        return {};
    // The adapter is looked up under the lock, so a row that has vanished yields a null pointer
    // and an empty value.
    DevicePtr const device = getDevice(index.row());
    if (!device)
        return {};
    switch (role) {
    case NameRole:
        return device->interfaceName();
    case StateRole:
        return stateText(device->state());
    case ConnectedRole:
        // True whenever NetworkManager reports an active access point, whatever the device state.
        return !device->activeAccessPoint().isNull();
    case ActiveApRole: {
        AccessPointPtr const active = device->activeAccessPoint();
        // A fragment beginning with " to " followed by the SSID, empty when the adapter has no
        // active network.
        return active ? tr(" to ") + active->ssid() : QString();
    }
    case ApPointsRole: {
        // Each network's name, strength and protection apart: a name is any bytes a station in
        // range broadcasts, so it is never joined with other fields into one text.
        QVariantList entries;
        for (QString const& path : device->accessPoints()) {
            AccessPointPtr const accessPoint = device->findAccessPoint(path);
            // Entries with an empty SSID are skipped, so hidden networks never appear in the list.
            if (!accessPoint || accessPoint->ssid().isEmpty())
                continue;
            entries << QVariantMap{{QStringLiteral("ssid"), accessPoint->ssid()},
                                   {QStringLiteral("strength"), accessPoint->signalStrength()},
                                   {QStringLiteral("security"), isProtected(*accessPoint) ? QStringLiteral("protected")
                                                                                           : QStringLiteral("not protected")}};
        }
        return entries;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> AccessPointModel::roleNames() const
{
    // These are the names under which views reach each role.
    return {{NameRole, "NameRole"},
            {StateRole, "StateRole"},
            {ConnectedRole, "ConnectedRole"},
            {ActiveApRole, "ActiveApRole"},
            {ApPointsRole, "ApPointsRole"}};
}

AccessPointModel::DevicePtr AccessPointModel::getDevice(int row) const
{
    QMutexLocker const lock(&devicesMutex);
    // A negative or too large row yields a null pointer rather than an assertion.
    return row >= 0 && row < devices.size() ? devices.at(row) : DevicePtr();
}

AccessPointModel::DevicePtr AccessPointModel::getDevice(QString const& interfaceName) const
{
    QMutexLocker const lock(&devicesMutex);
    for (DevicePtr const& device : devices) {
        // The first adapter whose interface name matches wins.
        if (device->interfaceName() == interfaceName)
            return device;
    }
    return {};
}

int AccessPointModel::getDeviceIndex(WirelessDevice const* device) const
{
    QMutexLocker const lock(&devicesMutex);
    for (int row = 0; row < devices.size(); ++row) {
        // Compared by object identity, so a null or unlisted sender gives -1.
        if (devices.at(row).data() == device)
            return row;
    }
    return -1;
}

int AccessPointModel::getDeviceIndex(AccessPoint const* accessPoint) const
{
    QMutexLocker const lock(&devicesMutex);
    for (int row = 0; row < devices.size(); ++row) {
        // Each adapter's networks are looked up afresh, so the cost grows with adapters times
        // networks heard.
        for (QString const& path : devices.at(row)->accessPoints()) {
            if (devices.at(row)->findAccessPoint(path).data() == accessPoint)
                return row;
        }
    }
    return -1;
}

QString AccessPointModel::stateText(int state)
{
    switch (state) {
    // For example, state 100 reads "Connected", while a state outside the table such as 15 gives
    // an empty string.
    case 0:
        return tr("Condition unknown");
    case 10:
        return tr("The device is not under control");
    case 20:
        return tr("Unavailable");
    case 30:
        return tr("Disconnected");
    case 40:
        return tr("Prepared for connection");
    case 50:
        return tr("Configure");
    case 60:
        return tr("Need authentication");
    case 70:
        return tr("Set Address");
    case 80:
        return tr("Address verification");
    case 90:
    case 100:
        return tr("Connected");
    case 110:
        return tr("Switch-off");
    case 120:
        return tr("Failed to connect");
    default:
        return {};
    }
}

bool AccessPointModel::isProtected(AccessPoint const& accessPoint)
{
    // Any one of the three marks the network as keyed. An open network has no privacy flag and
    // zero WPA and RSN flags, so it gives false.
    return accessPoint.capabilities().testFlag(AccessPoint::Privacy) || accessPoint.wpaFlags() != 0
        || accessPoint.rsnFlags() != 0;
}

void AccessPointModel::scanNetwork()
{
    ECS_LOG(TRACE);
    // The lock is held across all the requests; each scan only starts without waiting for its
    // result.
    QMutexLocker const lock(&devicesMutex);
    for (DevicePtr const& device : devices)
        device->requestScan();
}

void AccessPointModel::connectAp(QString interface, QString ssid, QString password, bool security, bool hidden)
{
    ECS_LOG(TRACE) << interface << " " << ssid;
    // An unknown interface name ends the call silently, without requestFailed.
    DevicePtr const device = getDevice(interface);
    if (!device)
        return;
    QString accessPointPath = kNoSpecificObject;
    if (!hidden) {
        AccessPointPtr heard;
        // The first heard network with this exact SSID is taken; with two stations sharing a name,
        // the earlier in the adapter's list wins.
        for (QString const& path : device->accessPoints()) {
            AccessPointPtr const accessPoint = device->findAccessPoint(path);
            if (accessPoint && accessPoint->ssid() == ssid) {
                heard = accessPoint;
                break;
            }
        }
        if (!heard) {
            ECS_LOG(ERROR) << "The specified connection point ap object was not found";
            return;
        }
        accessPointPath = heard->uni();
        // The page offers no choice for a visible network: the network says whether it has a key.
        security = isProtected(*heard);
    }
    // Counted in UTF-8 bytes: a 32-character name with accented letters can exceed 32 bytes and is
    // refused.
    int const ssidBytes = ssid.toUtf8().size();
    if (ssidBytes == 0 || ssidBytes > kMaxSsidBytes)
        return refuse(tr("The network name must have 1 to %1 bytes").arg(kMaxSsidBytes));
    // An open network skips the length check, so any password, even an empty one, passes.
    if (security && (password.size() < kMinKeyLength || password.size() > kMaxKeyLength))
        return refuse(tr("The password must have %1 to %2 characters").arg(kMinKeyLength).arg(kMaxKeyLength));

    NetworkConnectionsModel::SettingsPtr const settings =
        NetworkConnectionsModel::makeWifiConnectionSettings(ssid, password, security, hidden);
    // The profile is added and activated in one call. The reply arrives later, and the checks
    // above are the only refusals made before sending.
    whenNetworkManagerAnswers(
        this, NetworkManager::addAndActivateConnection(settings->toMap(), device->uni(), accessPointPath),
        [this, ssid](QDBusPendingCall const& call) {
            ECS_LOG(TRACE) << "connect to Wifi result: " << replyOutcome(call);
            QDBusPendingReply<QDBusObjectPath, QDBusObjectPath> const reply(call);
            if (reply.isError())
                return refuse(tr("NetworkManager refused the connection: %1").arg(reply.error().message()));
            // The reply's first value is the path of the newly stored profile. It is kept, and
            // every other profile for the same SSID is deleted only after this success.
            removeOlderProfiles(ssid, reply.argumentAt<0>().path());
        });
}

void AccessPointModel::removeOlderProfiles(QString const& ssid, QString const& keptPath)
{
    for (NetworkManager::Connection::Ptr const& connection : NetworkManager::listConnections()) {
        // An empty ssid can never be passed here from connectAp, so non-Wi-Fi profiles, whose SSID
        // reads empty, are never removed.
        if (connection->path() != keptPath && wifiProfileSsid(*connection) == ssid)
            connection->remove();
    }
}

void AccessPointModel::refuse(QString const& text)
{
    // Logged and emitted in the caller's thread. The void return lets callers write "return
    // refuse(...)".
    ECS_LOG(WARNING) << text;
    emit requestFailed(text);
}

void AccessPointModel::disconnectDevice(int index)
{
    ECS_LOG(TRACE) << index;
    DevicePtr const device = getDevice(index);
    if (!device)
        return;
    // The reply is handled when it arrives; only an error reaches the page.
    whenNetworkManagerAnswers(this, device->disconnectInterface(), [this](QDBusPendingCall const& reply) {
        ECS_LOG(TRACE) << "disconnect device result: " << replyOutcome(reply);
        if (reply.isError())
            refuse(tr("NetworkManager refused the disconnection: %1").arg(reply.error().message()));
    });
}

void AccessPointModel::onAccessPointAppeared(QString const& uni)
{
    ECS_LOG(TRACE) << uni;
    // Only a signal from an adapter gets its new network subscribed. The refresh still runs for
    // any sender.
    if (auto* device = qobject_cast<WirelessDevice*>(sender())) {
        if (AccessPointPtr const accessPoint = device->findAccessPoint(uni))
            onNewAP(accessPoint);
    }
    // The list is rebuilt from the adapter in data(), so one role change is enough.
    refreshDeviceRow({ApPointsRole});
}

void AccessPointModel::onAccessPointDisappeared(QString const& uni)
{
    ECS_LOG(TRACE) << uni;
    refreshDeviceRow({ApPointsRole});
}

void AccessPointModel::onActiveAccessPointChanged(QString const& uni)
{
    ECS_LOG(TRACE) << uni;
    // A switch of network changes the header, the connected flag and the state text together.
    refreshDeviceRow({ActiveApRole, ConnectedRole, StateRole});
}

void AccessPointModel::onSignalStrengthChanged(int strength)
{
    ECS_LOG(TRACE) << strength;
    refreshAccessPointRow();
}

void AccessPointModel::onSsidChanged(QString const& ssid)
{
    ECS_LOG(TRACE) << ssid;
    refreshAccessPointRow();
}

void AccessPointModel::refreshDeviceRow(QVector<int> const& roles)
{
    // A cast of a sender that is not an adapter gives null, which matches no row and refreshes all
    // rows.
    int const row = getDeviceIndex(qobject_cast<WirelessDevice const*>(sender()));
    if (row >= 0)
        refreshRows(row, row, roles);
    else
        refreshRows(0, rowCount() - 1, roles);
}

void AccessPointModel::refreshAccessPointRow()
{
    int const row = getDeviceIndex(qobject_cast<AccessPoint const*>(sender()));
    // The list entry shows the strength and the name too, so its row is refreshed with the header.
    if (row >= 0)
        refreshRows(row, row, {ActiveApRole, ApPointsRole});
    else
        refreshRows(0, rowCount() - 1, {ApPointsRole});
}

void AccessPointModel::refreshRows(int first, int last, QVector<int> const& roles)
{
    // With no rows, rowCount()-1 is -1, so refreshRows(0, -1) emits nothing instead of an invalid
    // range.
    if (first <= last && first >= 0)
        emit dataChanged(index(first), index(last), roles);
}

} // namespace velmora::ecs::gui
