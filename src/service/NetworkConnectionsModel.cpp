/*
 * Lists NetworkManager connection profiles for a QML list and edits them. initialize fills the
 * list, drops slave profiles, sorts it and follows additions, removals, updates and activations
 * through NetworkManager's notifiers; rows are read through getConnection under connectionsMutex.
 * Editing works on a set of m_ fields: prepareConnectionParams or fillEditConnectionParams fills
 * them, the QML side changes them through setters that signal only real changes, and an
 * edit*Connection call turns them into ConnectionSettings and sends them as an add or an update.
 * Each D-Bus request is answered later through whenAnswered, which reports a refusal through
 * requestFailed before any follow-up runs.
 */
#include "NetworkConnectionsModel.h"
#include "NetworkManagerReplies.h"

#include "core/ComponentConstants.h"
#include "core/Log.h"

#include <NetworkManagerQt/ActiveConnection>
#include <NetworkManagerQt/BondSetting>
#include <NetworkManagerQt/Connection>
#include <NetworkManagerQt/ConnectionSettings>
#include <NetworkManagerQt/Device>
#include <NetworkManagerQt/Ipv4Setting>
#include <NetworkManagerQt/Ipv6Setting>
#include <NetworkManagerQt/Manager>
#include <NetworkManagerQt/Settings>
#include <NetworkManagerQt/WiredSetting>
#include <NetworkManagerQt/WirelessSecuritySetting>
#include <NetworkManagerQt/WirelessSetting>

#include <QDBusPendingCallWatcher>
#include <QHostAddress>
#include <QMutexLocker>
#include <QRegularExpression>

#include <algorithm>

namespace velmora::ecs::gui {

namespace {

using namespace velmora::logger;
using NetworkManager::ConnectionSettings;
using NetworkManager::Setting;

// The kind names getCreatedConnectionTypes offers; prepareConnectionParams compares the chosen
// entry with these same strings, so both sides must use them unchanged.
QString const kWifiKind = QStringLiteral("Wi-Fi");
QString const kEthernetKind = QStringLiteral("Ethernet");
QString const kBondKind = QStringLiteral("Bond");
// Used both as the value of the Wi-Fi setting's security field and as the group name asked for
// when reading secrets.
QString const kWirelessSecurity = QStringLiteral("802-11-wireless-security");

// Fetches one setting group of a profile cast to its class; null settings give a null result.
// staticCast checks nothing, so type and SettingType must match.
template <typename SettingType>
QSharedPointer<SettingType> settingOf(NetworkConnectionsModel::SettingsPtr const& settings, Setting::SettingType type)
{
    return settings ? settings->setting(type).template staticCast<SettingType>() : QSharedPointer<SettingType>();
}

// Strict "less than": by type, then by name (code unit by code unit); by UUID without settings.
bool connectionLessThan(NetworkConnectionsModel::ConnectionPtr const& a, NetworkConnectionsModel::ConnectionPtr const& b)
{
    auto const aSettings = a->settings();
    auto const bSettings = b->settings();
    if (aSettings && bSettings) {
        if (aSettings->connectionType() != bSettings->connectionType())
            return aSettings->connectionType() < bSettings->connectionType();
        return a->name() < b->name();
    }
    return a->uuid() < b->uuid();
}

// Asks NetworkManager for the active connections on each call instead of keeping them, matching by
// UUID, so ActiveStateRole reflects the state at the moment data is called.
bool isActive(QString const& uuid)
{
    NetworkManager::ActiveConnection::List const active = NetworkManager::activeConnections();
    return std::any_of(active.cbegin(), active.cend(), [&](auto const& entry) { return entry->uuid() == uuid; });
}

// A numeric, dotted IPv4 address: four numbers 0-255 of one to three digits.
QRegularExpression const& ip4Pattern()
{
    static QRegularExpression const pattern(
        QStringLiteral("^((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9]|0[0-9]{1,2})\\.){3}"
                       "(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9]|0[0-9]{1,2})$"));
    return pattern;
}

} // namespace

NetworkConnectionsModel::NetworkConnectionsModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

NetworkConnectionsModel::~NetworkConnectionsModel() = default;

bool NetworkConnectionsModel::initialize()
{
    connections = NetworkManager::listConnections();
    // The updated signal is connected before the slave test; erase returns the next iterator, so
    // the iterator is advanced by hand only when nothing was removed.
    for (auto it = connections.begin(); it != connections.end();) {
        connect(it->data(), &NetworkManager::Connection::updated, this, &NetworkConnectionsModel::onConnectionUpdated);
        ConnectionSettings::Ptr const settings = (*it)->settings();
        it = settings && settings->isSlave() ? connections.erase(it) : it + 1;
    }
    // From here the list is kept in connectionLessThan order; onConnectionAdded and
    // onConnectionUpdated sort again after each change.
    sort();
    // settingsNotifier may be null; without it, profiles added or removed later do not reach the
    // list.
    if (NetworkManager::SettingsNotifier* notifier = NetworkManager::settingsNotifier()) {
        connect(notifier, &NetworkManager::SettingsNotifier::connectionAdded, this,
                &NetworkConnectionsModel::onConnectionAdded);
        connect(notifier, &NetworkManager::SettingsNotifier::connectionRemoved, this,
                &NetworkConnectionsModel::onConnectionRemoved);
    }
    // The Connect and Disconnect buttons follow activations made here or by any other tool.
    connect(NetworkManager::notifier(), &NetworkManager::Notifier::activeConnectionsChanged, this,
            [this] { refreshRows({ActiveStateRole}); });
    // Returns true in every case: nothing here reports a failure.
    return true;
}

int NetworkConnectionsModel::rowCount(QModelIndex const& parent) const
{
    // A flat list: a valid parent has no children.
    if (parent.isValid())
        return 0;
    // Takes the mutex itself; onConnectionAdded and refreshRows call it outside their own locked
    // blocks.
    QMutexLocker const lock(&connectionsMutex);
    return connections.size();
}

// Maps NetworkManager connection types to translated titles; any type not listed here shows as
// Other.
QString NetworkConnectionsModel::typeTitle(int type)
{
    switch (type) {
    case ConnectionSettings::Wired: return tr("Ethernet");
    case ConnectionSettings::Wireless: return tr("Wi-Fi");
    case ConnectionSettings::Bond: return tr("Bond");
    case ConnectionSettings::Bridge: return tr("Bridge");
    case ConnectionSettings::Vlan: return tr("VLAN");
    case ConnectionSettings::Vpn: return tr("VPN");
    case ConnectionSettings::WireGuard: return tr("WireGuard");
    case ConnectionSettings::Gsm: return tr("Mobile broadband");
    case ConnectionSettings::Bluetooth: return tr("Bluetooth");
    default: return tr("Other");
    }
}

QVariant NetworkConnectionsModel::data(QModelIndex const& index, int role) const
{
    // Only column 0 carries data; a row out of range yields an empty QVariant.
    if (!index.isValid() || index.column() != 0)
        return {};
    ConnectionPtr const connection = getConnection(index.row());
    if (!connection)
        return {};
    ConnectionSettings::Ptr const settings = connection->settings();
    switch (role) {
    case TypeRole:
        return settings ? QVariant(typeTitle(settings->connectionType())) : QVariant();
    case NameRole:
        return connection->name();
    case ActiveStateRole:
        // Queries NetworkManager on every read, see isActive.
        return isActive(connection->uuid());
    // Bond and VPN profiles are marked as needing activation by hand; every other type answers
    // false, and so does a profile without settings.
    case NeedForActivationRole:
        return settings
            && (settings->connectionType() == ConnectionSettings::Bond
                || settings->connectionType() == ConnectionSettings::Vpn);
    default:
        return {};
    }
}

QHash<int, QByteArray> NetworkConnectionsModel::roleNames() const
{
    // The names the QML delegates use to read the roles.
    return {{TypeRole, "TypeRole"},
            {NameRole, "NameRole"},
            {ActiveStateRole, "ActiveStateRole"},
            {NeedForActivationRole, "NeedForActivationRole"}};
}

// Copies the shared pointer under the lock, so the caller keeps the profile object alive even if
// its row goes meanwhile; a row out of range gives a null pointer, which each caller checks.
NetworkConnectionsModel::ConnectionPtr NetworkConnectionsModel::getConnection(int row) const
{
    QMutexLocker const lock(&connectionsMutex);
    return row >= 0 && row < connections.size() ? connections.at(row) : ConnectionPtr();
}

// Takes no lock and emits no reset: onConnectionAdded and onConnectionUpdated lock around it and
// follow with refreshRows so views reread every row; initialize calls it before the notifiers are
// connected.
void NetworkConnectionsModel::sort()
{
    std::sort(connections.begin(), connections.end(), connectionLessThan);
}

// Announces a change over every row at once; an empty roles list means all roles. Nothing is
// emitted when the list is empty.
void NetworkConnectionsModel::refreshRows(QVector<int> const& roles)
{
    int const count = rowCount();
    if (count > 0)
        emit dataChanged(index(0), index(count - 1), roles);
}

// Waits for the D-Bus answer through whenNetworkManagerAnswers with this model as context, reports
// an error to the GUI through requestFailed with NetworkManager's message, then runs done with the
// reply whether it failed or not.
void NetworkConnectionsModel::whenAnswered(QDBusPendingCall const& call, Answer done)
{
    whenNetworkManagerAnswers(this, call, [this, done = std::move(done)](QDBusPendingCall const& reply) {
        if (reply.isError())
            emit requestFailed(tr("NetworkManager refused the request: %1").arg(reply.error().message()));
        if (done)
            done(reply);
    });
}

void NetworkConnectionsModel::onConnectionAdded(QString const& path)
{
    ECS_LOG(TRACE) << "connectionAdded " << path;
    // The path "/" names no profile, so there is nothing to look up.
    if (path == QLatin1String("/")) {
        ECS_LOG(INFO) << "Attempt add empty connection, skip it";
        return;
    }
    // A path NetworkManager cannot resolve is dropped without a row.
    ConnectionPtr const connection = NetworkManager::findConnection(path);
    if (!connection)
        return;
    ConnectionSettings::Ptr const settings = connection->settings();
    // Slave profiles are kept out of the rows, as in initialize.
    if (settings && settings->isSlave()) {
        ECS_LOG(TRACE) << "is slave";
        return;
    }
    // The row is announced at the end, but sort may move the new profile elsewhere; the
    // refreshRows below makes the views read every row again.
    int const row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    {
        QMutexLocker const lock(&connectionsMutex);
        connections.append(connection);
        connect(connection.data(), &NetworkManager::Connection::updated, this,
                &NetworkConnectionsModel::onConnectionUpdated);
        sort();
    }
    endInsertRows();
    refreshRows({});
}

void NetworkConnectionsModel::onConnectionRemoved(QString const& path)
{
    ECS_LOG(TRACE) << "connectionRemoved " << path;
    // The row is found under the lock; a path not in the list, a slave's for example, changes
    // nothing.
    int row = -1;
    {
        QMutexLocker const lock(&connectionsMutex);
        auto const found = std::find_if(connections.cbegin(), connections.cend(),
                                        [&](ConnectionPtr const& connection) { return connection->path() == path; });
        if (found != connections.cend())
            row = static_cast<int>(found - connections.cbegin());
    }
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    connections.removeAt(row);
    endRemoveRows();
}

// Any profile's change may alter its name and so its place: the list is sorted again and names and
// states of every row are reread. The sender is not looked up.
void NetworkConnectionsModel::onConnectionUpdated()
{
    ECS_LOG(TRACE) << "connection updated";
    {
        QMutexLocker const lock(&connectionsMutex);
        sort();
    }
    refreshRows({NameRole, ActiveStateRole});
}

// The index is a row of this model, as in getConnection; a row out of range gives an empty string.
QString NetworkConnectionsModel::getConnectionUUID(int index) const
{
    ECS_LOG(TRACE) << index;
    ConnectionPtr const connection = getConnection(index);
    return connection ? connection->uuid() : QString();
}

QString NetworkConnectionsModel::getConnectionName(int index) const
{
    ECS_LOG(TRACE) << index;
    ConnectionPtr const connection = getConnection(index);
    return connection ? connection->name() : QString();
}

void NetworkConnectionsModel::deleteConnection(int index)
{
    ECS_LOG(TRACE) << index;
    ConnectionPtr const connection = getConnection(index);
    if (!connection)
        return;
    // The slaves go first, each after the previous one's answer, and the profile itself after the
    // last: the answers come in that order, and nothing waits on the GUI thread.
    deleteSlaveConnections(connection->uuid(), [this, connection] {
        // connection is captured by value, so the profile object lives until the last slave's
        // answer arrives.
        whenAnswered(connection->remove(),
                     [](QDBusPendingCall const& reply) { ECS_LOG(TRACE) << " result: " << replyOutcome(reply); });
    });
}

// Collects, from a fresh list of all profiles, the slaves whose master is uuid, then removes them
// one after another; then runs after the last answer, or at once when there are none. The vector
// is shared with each pending answer so it outlives this call.
void NetworkConnectionsModel::deleteSlaveConnections(QString const& uuid, std::function<void()> then)
{
    auto slaves = std::make_shared<std::vector<ConnectionPtr>>();
    for (ConnectionPtr const& connection : NetworkManager::listConnections()) {
        ConnectionSettings::Ptr const settings = connection->settings();
        if (settings && settings->isSlave() && settings->master() == uuid)
            slaves->push_back(connection);
    }
    removeSlavesInTurn(slaves, 0, std::move(then));
}

// Removes slaves[next] and on its answer, failed or not, moves on to next + 1; past the end it
// runs then. With two slaves: remove 0, answer, remove 1, answer, then.
void NetworkConnectionsModel::removeSlavesInTurn(std::shared_ptr<std::vector<ConnectionPtr>> const& slaves,
                                                 std::size_t next, std::function<void()> then)
{
    if (next >= slaves->size()) {
        if (then)
            then();
        return;
    }
    // A reference into the shared vector, valid while slaves holds it; the name is copied into the
    // lambda for the log line.
    ConnectionPtr const& slave = (*slaves)[next];
    // The answer comes through this model: it is dropped, and the chain ends, if the model goes first.
    whenAnswered(slave->remove(), [this, slaves, next, then = std::move(then),
                                   name = slave->name()](QDBusPendingCall const& reply) {
        ECS_LOG(TRACE) << "result remove slave connection '" << name << "': " << replyOutcome(reply);
        removeSlavesInTurn(slaves, next + 1, then);
    });
}

// Deactivates the profile when an active connection has its UUID, otherwise activates it; only the
// first matching active connection is deactivated.
void NetworkConnectionsModel::toggleConnection(int index)
{
    ECS_LOG(TRACE) << index;
    ConnectionPtr const connection = getConnection(index);
    if (!connection)
        return;
    for (NetworkManager::ActiveConnection::Ptr const& active : NetworkManager::activeConnections()) {
        if (active->uuid() != connection->uuid())
            continue;
        // Deactivation goes by the active connection's path, not the profile's.
        whenAnswered(NetworkManager::deactivateConnection(active->path()), [](QDBusPendingCall const& reply) {
            ECS_LOG(TRACE) << "deactivate result: " << replyOutcome(reply);
        });
        return;
    }
    // "/" for device and specific object leaves the choice of both to NetworkManager.
    whenAnswered(NetworkManager::activateConnection(connection->path(), QStringLiteral("/"), QStringLiteral("/")),
                 [](QDBusPendingCall const& reply) { ECS_LOG(TRACE) << "activate result: " << replyOutcome(reply); });
}

// Builds, without sending, a complete Wi-Fi profile: automatic IPv4, IPv6 ignored, infrastructure
// mode, power saving off, autoconnect with retries 0. An empty ssid gives the placeholder name and
// the SSID "SSID"; the security group is filled with WPA-PSK only when secured.
NetworkConnectionsModel::SettingsPtr NetworkConnectionsModel::makeWifiConnectionSettings(QString& ssid, QString password,
                                                                                         bool secured, bool hidden)
{
    SettingsPtr const settings(new ConnectionSettings(ConnectionSettings::Wireless));
    settings->setId(ssid.isEmpty() ? tr("New Wi-Fi connection") : ssid);
    settings->setUuid(ConnectionSettings::createNewUuid());
    settings->setAutoconnect(true);
    settings->setAutoconnectRetries(0);
    auto const ipv4 = settingOf<NetworkManager::Ipv4Setting>(settings, Setting::Ipv4);
    ipv4->setMethod(NetworkManager::Ipv4Setting::Automatic);
    ipv4->setInitialized(true);
    auto const ipv6 = settingOf<NetworkManager::Ipv6Setting>(settings, Setting::Ipv6);
    ipv6->setMethod(NetworkManager::Ipv6Setting::Ignored);
    ipv6->setInitialized(true);
    auto const wireless = settingOf<NetworkManager::WirelessSetting>(settings, Setting::Wireless);
    wireless->setSsid(ssid.isEmpty() ? QByteArrayLiteral("SSID") : ssid.toUtf8());
    wireless->setHidden(hidden);
    wireless->setPowerSave(NetworkManager::WirelessSetting::PowerSaveDisable);
    wireless->setMode(NetworkManager::WirelessSetting::Infrastructure);
    wireless->setInitialized(true);
    if (secured) {
        wireless->setSecurity(kWirelessSecurity);
        auto const security = settingOf<NetworkManager::WirelessSecuritySetting>(settings, Setting::WirelessSecurity);
        security->setKeyMgmt(NetworkManager::WirelessSecuritySetting::WpaPsk);
        security->setAuthAlg(NetworkManager::WirelessSecuritySetting::Open);
        security->setPsk(password);
        security->setInitialized(true);
    }
    return settings;
}

bool NetworkConnectionsModel::isIp4Address(QString const& text)
{
    return ip4Pattern().match(text).hasMatch();
}

bool NetworkConnectionsModel::isNetmask(QString const& text)
{
    if (!isIp4Address(text))
        return false;
    // Contiguous ones from the left: inverting leaves contiguous ones from the right, x + 1 a power of two.
    quint32 const inverted = ~QHostAddress(text).toIPv4Address();
    return (inverted & (inverted + 1)) == 0;
}

bool NetworkConnectionsModel::isDnsList(QString const& text)
{
    QStringList const servers = text.split(QLatin1Char(','));
    return servers.size() <= 2 && std::all_of(servers.cbegin(), servers.cend(), isIp4Address);
}

// The editing state.

namespace {

// Stores value and emits the property's change signal only when it differs, so writing the value
// already held emits nothing.
template <typename Value, typename Signal>
void assign(NetworkConnectionsModel* model, Value& field, Value value, Signal changed)
{
    if (field == value)
        return;
    field = std::move(value);
    emit(model->*changed)(field);
}

} // namespace

// Each setter below pairs one editing field with its change signal through assign.
void NetworkConnectionsModel::setEditConnectionPath(QString value)
{
    assign(this, m_path, std::move(value), &NetworkConnectionsModel::editConnectionPathChanged);
}
void NetworkConnectionsModel::setEditConnectionName(QString value)
{
    assign(this, m_name, std::move(value), &NetworkConnectionsModel::editConnectionNameChanged);
}
void NetworkConnectionsModel::setEditConnectionAutoConnect(bool value)
{
    assign(this, m_autoConnect, value, &NetworkConnectionsModel::editConnectionAutoConnectChanged);
}
void NetworkConnectionsModel::setEditConnectionAutoConnectPriority(int value)
{
    assign(this, m_priority, value, &NetworkConnectionsModel::editConnectionAutoConnectPriorityChanged);
}
void NetworkConnectionsModel::setEditConnectionInterface(QString value)
{
    assign(this, m_interface, std::move(value), &NetworkConnectionsModel::editConnectionInterfaceChanged);
}
void NetworkConnectionsModel::setEditConnectionHidden(bool value)
{
    assign(this, m_hidden, value, &NetworkConnectionsModel::editConnectionHiddenChanged);
}
void NetworkConnectionsModel::setEditConnectionSsid(QString value)
{
    assign(this, m_ssid, std::move(value), &NetworkConnectionsModel::editConnectionSsidChanged);
}
void NetworkConnectionsModel::setEditConnectionSecurityIndex(int value)
{
    assign(this, m_securityIndex, value, &NetworkConnectionsModel::editConnectionSecurityIndexChanged);
}
void NetworkConnectionsModel::setEditConnectionPassword(QString value)
{
    assign(this, m_password, std::move(value), &NetworkConnectionsModel::editConnectionPasswordChanged);
}
void NetworkConnectionsModel::setEditConnectionIp4MethodIndex(int value)
{
    assign(this, m_ip4MethodIndex, value, &NetworkConnectionsModel::editConnectionIp4MethodIndexChanged);
}
void NetworkConnectionsModel::setEditConnectionIp4List(QStringList value)
{
    assign(this, m_ip4List, std::move(value), &NetworkConnectionsModel::editConnectionIp4ListChanged);
}
void NetworkConnectionsModel::setEditConnectionDns(QString value)
{
    assign(this, m_dns, std::move(value), &NetworkConnectionsModel::editConnectionDnsChanged);
}
void NetworkConnectionsModel::setEditConnectionGate(QString value)
{
    assign(this, m_gate, std::move(value), &NetworkConnectionsModel::editConnectionGateChanged);
}
void NetworkConnectionsModel::setEditConnectionBondMode(int value)
{
    assign(this, m_bondMode, value, &NetworkConnectionsModel::editConnectionBondModeChanged);
}
void NetworkConnectionsModel::setEditConnectionBondMonitor(int value)
{
    assign(this, m_bondMonitor, value, &NetworkConnectionsModel::editConnectionBondMonitorChanged);
}
void NetworkConnectionsModel::setEditConnectionBondSlaveDevList(QStringList value)
{
    assign(this, m_bondSlaves, std::move(value), &NetworkConnectionsModel::editConnectionBondSlaveDevListChanged);
}

void NetworkConnectionsModel::clearEditState()
{
    // Nothing of the profile opened before may show in, or be saved into, the next one.
    ++m_editGeneration;
    // Going through the setters emits a change for each field not already at its default, so an
    // open form shows the blank state.
    setEditConnectionPath({});
    setEditConnectionName({});
    setEditConnectionAutoConnect(false);
    setEditConnectionAutoConnectPriority(0);
    setEditConnectionInterface({});
    setEditConnectionHidden(false);
    setEditConnectionSsid({});
    setEditConnectionSecurityIndex(0);
    setEditConnectionPassword({});
    setEditConnectionIp4MethodIndex(0);
    setEditConnectionIp4List({});
    setEditConnectionDns({});
    setEditConnectionGate({});
    setEditConnectionBondMode(0);
    setEditConnectionBondMonitor(0);
    setEditConnectionBondSlaveDevList({});
}

// Built once and cached: whether Wi-Fi is offered depends on the wireless switch at the first call
// only. Its order is the order of the indexes prepareConnectionParams receives.
QStringList NetworkConnectionsModel::getCreatedConnectionTypes()
{
    if (createdConnectionTypes.isEmpty()) {
        if (NetworkManager::isWirelessEnabled())
            createdConnectionTypes << kWifiKind;
        createdConnectionTypes << kEthernetKind << kBondKind;
    }
    return createdConnectionTypes;
}

// Starts a new profile: marks the edit as new, clears the fields, then sets defaults by kind.
// Returns NetworkManager's type name, or an empty string for an index outside the list, with the
// state left cleared.
QString NetworkConnectionsModel::prepareConnectionParams(int index)
{
    editConnectionIsNew = true;
    clearEditState();
    QString const kind = getCreatedConnectionTypes().value(index);
    if (kind == kWifiKind) {
        setEditConnectionName(tr("New Wi-Fi connection"));
        setEditConnectionAutoConnect(true);
        setEditConnectionSsid(QStringLiteral("SSID"));
        return ConnectionSettings::typeAsString(ConnectionSettings::Wireless);
    }
    if (kind == kEthernetKind) {
        setEditConnectionName(tr("New wired connection"));
        setEditConnectionAutoConnect(true);
        return ConnectionSettings::typeAsString(ConnectionSettings::Wired);
    }
    if (kind == kBondKind) {
        setEditConnectionName(tr("New bond connection"));
        setEditConnectionInterface(QStringLiteral("bond0"));
        // Saved as the bond's miimon option by updateBondSettings.
        setEditConnectionBondMonitor(100);
        return ConnectionSettings::typeAsString(ConnectionSettings::Bond);
    }
    return {};
}

// Returns an empty string for a row out of range, with the fields left as they were, and for a
// profile without settings, with only path and name filled.
QString NetworkConnectionsModel::fillEditConnectionParams(int index)
{
    editConnectionIsNew = false;
    ConnectionPtr const connection = getConnection(index);
    if (!connection)
        return {};
    clearEditState();
    setEditConnectionPath(connection->path());
    setEditConnectionName(connection->name());
    ConnectionSettings::Ptr const settings = connection->settings();
    if (!settings)
        return {};
    setEditConnectionInterface(settings->interfaceName());
    setEditConnectionAutoConnect(settings->autoconnect());
    setEditConnectionAutoConnectPriority(settings->autoconnectPriority());

    if (auto const ipv4 = settingOf<NetworkManager::Ipv4Setting>(settings, Setting::Ipv4)) {
        // Only two methods are told apart: Automatic is index 0, any other method index 1.
        setEditConnectionIp4MethodIndex(ipv4->method() == NetworkManager::Ipv4Setting::Automatic ? 0 : 1);
        QStringList dns;
        for (QHostAddress const& server : ipv4->dns())
            dns << server.toString();
        setEditConnectionDns(dns.join(QLatin1Char(',')));
        setEditConnectionGate(ipv4->gateway());
        QStringList addresses;
        for (NetworkManager::IpAddress const& address : ipv4->addresses())
            addresses << address.ip().toString() + QLatin1Char('/') + address.netmask().toString();
        setEditConnectionIp4List(addresses);
    }

    if (settings->connectionType() == ConnectionSettings::Wireless) {
        if (auto const wireless = settingOf<NetworkManager::WirelessSetting>(settings, Setting::Wireless)) {
            setEditConnectionHidden(wireless->hidden());
            QByteArray const ssid = wireless->ssid();
            // The stored SSID is cut at its first zero byte, if any, before it is decoded as
            // UTF-8.
            setEditConnectionSsid(QString::fromUtf8(ssid.left(ssid.indexOf('\0') < 0 ? ssid.size() : ssid.indexOf('\0'))));
            // Index 1 when the profile names the WPA security group; any other value, or none,
            // shows as open (0).
            setEditConnectionSecurityIndex(wireless->security() == kWirelessSecurity ? 1 : 0);
        }
        // The key is fetched only for a secured profile, and arrives later through readPassword.
        if (m_securityIndex == 1)
            readPassword(connection);
    }

    if (settings->connectionType() == ConnectionSettings::Bond) {
        if (auto const bond = settingOf<NetworkManager::BondSetting>(settings, Setting::Bond)) {
            NMStringMap const options = bond->options();
            // A mode absent from the options reads as the first of bond_modes; a mode bond_modes
            // lacks gives index -1, which updateBondSettings treats as keeping the stored mode. A
            // missing miimon reads as 100, a non-numeric one as 0.
            setEditConnectionBondMode(bond_modes.indexOf(options.value(QStringLiteral("mode"), bond_modes.first())));
            setEditConnectionBondMonitor(options.value(QStringLiteral("miimon"), QStringLiteral("100")).toInt());
        }
        QStringList ports;
        // The ports are not stored in the bond: they are the interface names of the slave profiles
        // whose master is this bond's UUID.
        for (ConnectionPtr const& other : NetworkManager::listConnections()) {
            ConnectionSettings::Ptr const otherSettings = other->settings();
            if (otherSettings && otherSettings->isSlave() && otherSettings->master() == connection->uuid())
                ports << otherSettings->interfaceName();
        }
        setEditConnectionBondSlaveDevList(ports);
    }
    return ConnectionSettings::typeAsString(settings->connectionType());
}

void NetworkConnectionsModel::readPassword(ConnectionPtr const& connection)
{
    // The key reaches only the editing state: never a log line.
    whenAnswered(connection->secrets(kWirelessSecurity),
                 [this, generation = m_editGeneration](QDBusPendingCall const& call) {
                     ECS_LOG(TRACE) << "get secrets result: " << replyOutcome(call);
                     QDBusPendingReply<NMVariantMapMap> const reply(call);
                     // generation differs once clearEditState has run again, so a key answering
                     // for a profile no longer open is dropped instead of shown in the current
                     // form.
                     if (reply.isError() || generation != m_editGeneration)
                         return;
                     NMVariantMapMap const secrets = reply.value();
                     QVariantMap const group = secrets.value(kWirelessSecurity);
                     // Only a psk entry in the wireless security group is used; otherwise the
                     // password field keeps its cleared value.
                     if (group.contains(QStringLiteral("psk")))
                         setEditConnectionPassword(group.value(QStringLiteral("psk")).toString());
                 });
}

QStringList NetworkConnectionsModel::getInterfaces(bool wired) const
{
    // The list starts with an empty name for no fixed interface, then the names of Ethernet or
    // Wi-Fi devices, as wired asks.
    QStringList names{QString()};
    NetworkManager::Device::Type const wanted = wired ? NetworkManager::Device::Ethernet : NetworkManager::Device::Wifi;
    for (NetworkManager::Device::Ptr const& device : NetworkManager::networkInterfaces()) {
        if (device->type() == wanted)
            names << device->interfaceName();
    }
    return names;
}

QStringList NetworkConnectionsModel::getAllInterfaces() const
{
    // The same, with devices of every type.
    QStringList names{QString()};
    for (NetworkManager::Device::Ptr const& device : NetworkManager::networkInterfaces())
        names << device->interfaceName();
    return names;
}

QStringList NetworkConnectionsModel::getBondModes() const
{
    return QStringList(bond_modes.cbegin(), bond_modes.cend());
}

void NetworkConnectionsModel::addIp4Address()
{
    // Adds an empty row as "/", so the split in editIp4Address finds two empty parts. The list
    // changes in place, so the signal is emitted here instead of through assign.
    m_ip4List << QStringLiteral("/");
    emit editConnectionIp4ListChanged(m_ip4List);
}

void NetworkConnectionsModel::removeIp4Address(int index)
{
    // Emits even for an index out of range, with the list unchanged.
    if (index >= 0 && index < m_ip4List.size())
        m_ip4List.removeAt(index);
    emit editConnectionIp4ListChanged(m_ip4List);
}

void NetworkConnectionsModel::editIp4Address(int row, int column, QString value)
{
    if (row >= 0 && row < m_ip4List.size()) {
        QStringList parts = m_ip4List.at(row).split(QLatin1Char('/'));
        while (parts.size() < 2)
            parts << QString();
        parts[column == 0 ? 0 : 1] = std::move(value);
        m_ip4List[row] = parts.at(0) + QLatin1Char('/') + parts.at(1);
    }
    emit editConnectionIp4ListChanged(m_ip4List);
}

// Writing the editing state.

NetworkConnectionsModel::SettingsPtr NetworkConnectionsModel::getEditConnectionSettings() const
{
    // Looks the profile up again by m_path, so one removed since the form was filled gives null
    // settings and the save stops.
    ConnectionPtr const connection = NetworkManager::findConnection(m_path);
    return connection ? connection->settings() : SettingsPtr();
}

// For an update, edits the settings object the profile returns, which already carries its other
// values; a new profile starts from empty settings of type with a fresh UUID.
NetworkConnectionsModel::SettingsPtr NetworkConnectionsModel::settingsToSave(int type) const
{
    if (!editConnectionIsNew)
        return getEditConnectionSettings();
    SettingsPtr const settings(new ConnectionSettings(static_cast<ConnectionSettings::ConnectionType>(type)));
    settings->setUuid(ConnectionSettings::createNewUuid());
    return settings;
}

void NetworkConnectionsModel::editWiredConnection()
{
    ECS_LOG(TRACE) << "wired";
    saveDeviceConnection(ConnectionSettings::Wired, &NetworkConnectionsModel::updateWiredSettings);
}

void NetworkConnectionsModel::editWirelessConnection()
{
    ECS_LOG(TRACE) << "wireless";
    saveDeviceConnection(ConnectionSettings::Wireless, &NetworkConnectionsModel::updateWifiSettings);
}

// When updateIp4Settings refuses the text, the call ends before send and nothing reaches
// NetworkManager.
void NetworkConnectionsModel::saveDeviceConnection(int type, void (NetworkConnectionsModel::*updateKindSettings)(SettingsPtr const&))
{
    SettingsPtr const settings = settingsToSave(type);
    if (!settings)
        return;
    updateMainSettings(settings);
    (this->*updateKindSettings)(settings);
    if (!updateIp4Settings(settings))
        return;
    updateIp6Settings(settings);
    send(settings, {});
}

// The same path as saveDeviceConnection with bond fields; ConnectAllSlaves asks NetworkManager to
// bring the port profiles up with the bond.
void NetworkConnectionsModel::editBondConnection()
{
    ECS_LOG(TRACE) << "bond";
    SettingsPtr const settings = settingsToSave(ConnectionSettings::Bond);
    if (!settings)
        return;
    settings->setId(m_name);
    settings->setInterfaceName(m_interface);
    settings->setAutoconnect(m_autoConnect);
    settings->setAutoconnectPriority(m_priority);
    settings->setAutoconnectSlaves(ConnectionSettings::ConnectAllSlaves);
    updateBondSettings(settings);
    if (!updateIp4Settings(settings))
        return;
    updateIp6Settings(settings);
    // The ports are set up again only once NetworkManager holds the bond they belong to.
    send(settings, [this, uuid = settings->uuid(), bondInterface = m_interface,
                    ports = m_bondSlaves](QDBusPendingCall const& reply) {
        // Copies taken at send time are used, not the fields, which may change before the answer;
        // a refused save creates no ports.
        if (!reply.isError())
            addBondSlaves(uuid, bondInterface, ports);
    });
}

// Removes the bond's existing slaves and, without waiting for those removals, adds one wired slave
// per port, not autoconnecting, with this bond as master: bond0 and eth1 give
// "bond-bond0-slave-eth1". The slaves to remove are listed before any add is sent, so the new ones
// are not among them.
void NetworkConnectionsModel::addBondSlaves(QString const& uuid, QString const& bondInterface, QStringList const& ports)
{
    deleteSlaveConnections(uuid);
    for (QString const& port : ports) {
        SettingsPtr const slave(new ConnectionSettings(ConnectionSettings::Wired));
        slave->setId(QStringLiteral("bond-") + bondInterface + QStringLiteral("-slave-") + port);
        slave->setUuid(ConnectionSettings::createNewUuid());
        slave->setInterfaceName(port);
        slave->setAutoconnect(false);
        slave->setMaster(uuid);
        slave->setSlaveType(QStringLiteral("bond"));
        updateWiredSettings(slave);
        whenAnswered(NetworkManager::addConnection(slave->toMap()), [port](QDBusPendingCall const& reply) {
            ECS_LOG(TRACE) << "add slave bond dev '" << port << "' result: " << replyOutcome(reply);
        });
    }
}

void NetworkConnectionsModel::send(SettingsPtr const& settings, Answer done)
{
    // editConnectionIsNew, set by prepareConnectionParams or fillEditConnectionParams, chooses
    // between adding and updating.
    if (editConnectionIsNew)
        createAndSaveConnectionSettings(settings, std::move(done));
    else
        saveConnectionSettings(settings, std::move(done));
}

// Fields shared by wired and Wi-Fi profiles; autoconnect retries is set to 0 on every save, as in
// makeWifiConnectionSettings.
void NetworkConnectionsModel::updateMainSettings(SettingsPtr const& settings)
{
    ECS_LOG(TRACE) << "main settings";
    settings->setId(m_name);
    settings->setAutoconnect(m_autoConnect);
    settings->setAutoconnectPriority(m_priority);
    settings->setAutoconnectRetries(0);
    settings->setInterfaceName(m_interface);
}

// Sets full duplex; used for wired profiles and for each bond port. A missing wired group is
// logged and left.
void NetworkConnectionsModel::updateWiredSettings(SettingsPtr const& settings)
{
    auto const wired = settingOf<NetworkManager::WiredSetting>(settings, Setting::Wired);
    if (!wired) {
        ECS_LOG_ERROR(ERROR) << "wired setting null pointer";
        return;
    }
    wired->setDuplexType(NetworkManager::WiredSetting::Full);
    wired->setInitialized(true);
}

// The SSID comes from the field as UTF-8 with no placeholder. Security index 0 clears the named
// security and marks the group uninitialized; 1 writes WPA-PSK with the field's key; any other
// index leaves security as it was.
void NetworkConnectionsModel::updateWifiSettings(SettingsPtr const& settings)
{
    ECS_LOG(TRACE) << "wifi settings";
    auto const wireless = settingOf<NetworkManager::WirelessSetting>(settings, Setting::Wireless);
    if (wireless) {
        wireless->setHidden(m_hidden);
        wireless->setSsid(m_ssid.toUtf8());
        wireless->setPowerSave(NetworkManager::WirelessSetting::PowerSaveDisable);
        wireless->setMode(NetworkManager::WirelessSetting::Infrastructure);
        wireless->setInitialized(true);
    } else {
        ECS_LOG_ERROR(ERROR) << "wireless setting null pointer";
    }
    auto const security = settingOf<NetworkManager::WirelessSecuritySetting>(settings, Setting::WirelessSecurity);
    if (!security) {
        ECS_LOG_ERROR(ERROR) << "wireless security setting null pointer";
        return;
    }
    if (m_securityIndex == 0) {
        if (wireless)
            wireless->setSecurity(QString());
        security->setInitialized(false);
    } else if (m_securityIndex == 1) {
        if (wireless)
            wireless->setSecurity(kWirelessSecurity);
        security->setKeyMgmt(NetworkManager::WirelessSecuritySetting::WpaPsk);
        security->setAuthAlg(NetworkManager::WirelessSecuritySetting::Open);
        security->setPsk(m_password);
        security->setInitialized(true);
    }
}

// Returns false only for a manual configuration whose text does not parse; a missing IPv4 group is
// logged and counts as success. Automatic leaves stored addresses, gateway and DNS untouched.
bool NetworkConnectionsModel::updateIp4Settings(SettingsPtr const& settings)
{
    ECS_LOG(TRACE) << "ipv4 settings";
    auto const ipv4 = settingOf<NetworkManager::Ipv4Setting>(settings, Setting::Ipv4);
    if (!ipv4) {
        ECS_LOG_ERROR(ERROR) << "ipv4 setting null pointer";
        return true;
    }
    if (m_ip4MethodIndex == 0) {
        ipv4->setMethod(NetworkManager::Ipv4Setting::Automatic);
        return true;
    }
    // Nothing goes out with a text that does not parse.
    bool valid = (m_gate.isEmpty() || isIp4Address(m_gate)) && (m_dns.isEmpty() || isDnsList(m_dns));
    QList<NetworkManager::IpAddress> addresses;
    for (QString const& entry : m_ip4List) {
        QStringList const parts = entry.split(QLatin1Char('/'));
        // An entry without a slash is skipped: it neither fails the check nor becomes an address.
        if (parts.size() < 2)
            continue;
        valid = valid && isIp4Address(parts.at(0)) && isNetmask(parts.at(1));
        NetworkManager::IpAddress address;
        address.setIp(QHostAddress(parts.at(0)));
        address.setNetmask(QHostAddress(parts.at(1)));
        address.setGateway(QHostAddress(m_gate));
        addresses << address;
    }
    if (!valid) {
        ECS_LOG_ERROR(ERROR) << "IPv4 settings do not parse, not sent";
        emit requestFailed(tr("Incorrect IPv4 settings"));
        return false;
    }
    QList<QHostAddress> dns;
    // An empty text gives an empty DNS list, replacing the stored servers.
    if (!m_dns.isEmpty()) {
        for (QString const& server : m_dns.split(QLatin1Char(',')))
            dns << QHostAddress(server);
    }
    ipv4->setMethod(NetworkManager::Ipv4Setting::Manual);
    ipv4->setAddresses(addresses);
    ipv4->setGateway(m_gate);
    ipv4->setDns(dns);
    ipv4->setInitialized(true);
    return true;
}

void NetworkConnectionsModel::updateIp6Settings(SettingsPtr const& settings)
{
    auto const ipv6 = settingOf<NetworkManager::Ipv6Setting>(settings, Setting::Ipv6);
    if (!ipv6) {
        ECS_LOG_ERROR(ERROR) << "ipv6 setting null pointer";
        return;
    }
    // IPv6 is set to ignored on every save, whatever it was before.
    ipv6->setMethod(NetworkManager::Ipv6Setting::Ignored);
    ipv6->setInitialized(true);
}

void NetworkConnectionsModel::updateBondSettings(SettingsPtr const& settings)
{
    ECS_LOG(TRACE) << "bond settings";
    auto const bond = settingOf<NetworkManager::BondSetting>(settings, Setting::Bond);
    if (!bond) {
        ECS_LOG_ERROR(ERROR) << "bond setting null pointer";
        return;
    }
    // A mode the list does not offer stays as stored until the officer chooses another, and the
    // options set by other tools stay too.
    NMStringMap options = bond->options();
    QString const mode = m_bondMode >= 0 && m_bondMode < bond_modes.size()
        ? bond_modes.at(m_bondMode)
        : options.value(QStringLiteral("mode"), bond_modes.first());
    // Only mode and miimon are overwritten; every other key of the stored options goes back
    // unchanged.
    options.insert(QStringLiteral("mode"), mode);
    options.insert(QStringLiteral("miimon"), QString::number(m_bondMonitor));
    bond->setOptions(options);
    bond->setInitialized(true);
}

// Adds a new profile from the settings' map; done, when given, runs on the answer after
// whenAnswered has reported any error.
void NetworkConnectionsModel::createAndSaveConnectionSettings(SettingsPtr const& settings, Answer done)
{
    ECS_LOG(TRACE) << "add " << settings->id();
    whenAnswered(NetworkManager::addConnection(settings->toMap()), [done](QDBusPendingCall const& reply) {
        ECS_LOG(TRACE) << "result: " << replyOutcome(reply);
        if (done)
            done(reply);
    });
}

// Writes the settings to the profile at m_path; when that profile is gone nothing is sent and done
// never runs.
void NetworkConnectionsModel::saveConnectionSettings(SettingsPtr const& settings, Answer done)
{
    ECS_LOG(TRACE) << "update " << m_path;
    ConnectionPtr const connection = NetworkManager::findConnection(m_path);
    if (!connection)
        return;
    whenAnswered(connection->update(settings->toMap()), [done](QDBusPendingCall const& reply) {
        ECS_LOG(TRACE) << "result: " << replyOutcome(reply);
        if (done)
            done(reply);
    });
}

} // namespace velmora::ecs::gui
