/*
 * Mirrors the remote-assistance tunnel service's state for the operator and forwards the
 * operator's requests to it over D-Bus. The constructor watches the service's registration and
 * subscribes to its changed and message signals. Registration triggers refresh, which reads all
 * properties asynchronously into the cached fields, reports open connections and emits changed.
 * Toggles and setters must pass the privilege check in allowed, then call a service method or set
 * a property without waiting. m_generation, bumped on each unregistration, is captured by every
 * pending property read so that an answer from a departed service is discarded.
 */
#include "VncModel.h"

#include "core/JsonFile.h"
#include "core/Log.h"
#include "sensors/ExternalDevices.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QJsonObject>
#include <QRegularExpression>
#include <QVariantMap>

#include <utility>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

QString const kVncService = QStringLiteral("com.velmora.RASVC");
QString const kVncPath = QStringLiteral("/");
QString const kInterface = QStringLiteral("com.velmora.RASVC.Manager");
QString const kInstallationFileName = QStringLiteral("remote_assistance.json");
constexpr int kLongestLogin = 64;

// A missing or non-numeric property reads as 0, so an absent vnc_tunnel_status shows as closed and
// an absent fw_status as enabled.
int number(QVariant const& value)
{
    bool ok = false;
    int const read = value.toInt(&ok);
    return ok ? read : 0;
}

} // namespace

VncModel::Installation VncModel::Installation::read(QString const& sharedDataFolder)
{
    Installation installation;
    QString const path = sharedDataFolder + QLatin1Char('/') + kInstallationFileName;
    // With no shared folder the file is not read and the defaults stand.
    if (sharedDataFolder.isEmpty())
        return installation;
    QJsonObject const values = readJsonObjectFile(path);
    QString const host = values.value(QStringLiteral("host")).toString();
    QString const login = values.value(QStringLiteral("login")).toString();
    // A file value replaces a default only when it passes the same check the setters use. A key
    // that is present but rejected is logged and the default kept; an absent key, read as an empty
    // string, is passed over silently.
    if (isAcceptableHost(host))
        installation.host = host;
    else if (values.contains(QStringLiteral("host")))
        ECS_LOG_ERROR(WARNING) << "remote assistance: the host in " << path << " is not an IPv4 address";
    if (isAcceptableLogin(login))
        installation.login = login;
    else if (values.contains(QStringLiteral("login")))
        ECS_LOG_ERROR(WARNING) << "remote assistance: the login in " << path << " is not acceptable";
    return installation;
}

VncModel::VncModel(QObject* parent)
    : VncModel(parent, Installation(), Links())
{
}

// A non-empty busAddress opens a private connection whose name includes this object's address, so
// two models never share one connection name. m_ownBus then makes the destructor disconnect it.
VncModel::VncModel(QObject* parent, Installation installation, Links links, QString const& busAddress)
    : QObject(parent)
    , m_installation(std::move(installation))
    , m_links(std::move(links))
    , m_bus(busAddress.isEmpty() ? QDBusConnection::systemBus()
                                 : QDBusConnection::connectToBus(
                                       busAddress, QStringLiteral("velmora-rasvc-%1").arg(reinterpret_cast<quintptr>(this))))
    , m_ownBus(!busAddress.isEmpty())
{
    // The cache starts from the defaults so the page has values to show before the service
    // answers.
    resetToDefaults();
    appendMessage(tr("Connecting to the service..."));
    // Without a bus no watcher or subscription is made. The model keeps its defaults, and every
    // later call returns early because m_serviceUp stays false.
    if (!m_bus.isConnected()) {
        ECS_LOG_ERROR(WARNING) << "remote assistance: the system D-Bus is not connected";
        return;
    }
    auto* watcher = new QDBusServiceWatcher(
        kVncService, m_bus, QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration, this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &VncModel::onRegistered);
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, &VncModel::onUnregistered);
    m_bus.connect(kVncService, kVncPath, kInterface, QStringLiteral("changed"), this, SLOT(refresh()));
    m_bus.connect(kVncService, kVncPath, kInterface, QStringLiteral("message"), this, SLOT(onMessage(QString)));

    // Whether the service is there already.
    QDBusMessage const ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                            QStringLiteral("/org/freedesktop/DBus"),
                                                            QStringLiteral("org.freedesktop.DBus"),
                                                            QStringLiteral("NameHasOwner"))
                             << kVncService;
    // The watcher reports only future registrations, so the bus daemon is asked whether the
    // service already owns its name.
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(ask), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, generation = m_generation](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        QDBusPendingReply<bool> const reply = *call;
        // The answer is ignored when the service left in the meantime (a new generation) or when
        // serviceRegistered already ran, so onRegistered does not run twice for one arrival.
        if (generation == m_generation && !m_serviceUp && reply.isValid() && reply.value())
            onRegistered();
    });
}

VncModel::~VncModel()
{
    // Only a private connection is closed; the shared system bus is left to the rest of the
    // application.
    if (m_ownBus)
        QDBusConnection::disconnectFromBus(m_bus.name());
}

void VncModel::onRegistered()
{
    m_serviceUp = true;
    appendMessage(tr("Connected to the service"));
    refresh();
}

void VncModel::onUnregistered()
{
    m_serviceUp = false;
    // Bumping the generation invalidates every property read still pending, so a late answer
    // cannot restore the departed service's values.
    ++m_generation;
    resetToDefaults();
    appendMessage(tr("Disconnected from service"));
    // The indications must not keep showing tunnels that went with the service.
    reportConnections();
    emit changed();
}

void VncModel::onMessage(QString m)
{
    appendMessage(m);
    emit changed();
}

void VncModel::resetToDefaults()
{
    m_vncTunnelStatus = 0;
    m_sshTunnelStatus = 0;
    // Status 0 means closed for both tunnels. The firewall starts at 3 (Unknown), which
    // getFwEnableState treats as not protecting.
    m_fwStatus = 3;
    m_host = m_installation.host;
    m_port = 22;
    m_sshTunnelPort = 2222;
    m_login = m_installation.login;
}

void VncModel::appendMessage(QString const& message)
{
    m_messages << message;
    // Keeps the newest kMaxMessages (127) entries: the 128th message drops the oldest.
    while (m_messages.size() > kMaxMessages)
        m_messages.removeFirst();
}

void VncModel::refresh()
{
    // Without the service nothing is asked and the cache is left as it is.
    if (!m_serviceUp)
        return;
    QDBusMessage const call = QDBusMessage::createMethodCall(kVncService, kVncPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                             QStringLiteral("GetAll"))
                              << kInterface;
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, generation = m_generation](QDBusPendingCallWatcher* answer) {
        answer->deleteLater();
        QDBusPendingReply<QVariantMap> const reply = *answer;
        // An answer from an earlier generation, or one arriving while the service is down, is
        // dropped without touching the cache.
        if (generation != m_generation || !m_serviceUp)
            return;
        // A failed read keeps the previous cached values and emits nothing.
        if (!reply.isValid()) {
            ECS_LOG_ERROR(WARNING) << "remote assistance: cannot read the service: " << reply.error().message();
            return;
        }
        QVariantMap const values = reply.value();
        m_vncTunnelStatus = number(values.value(QStringLiteral("vnc_tunnel_status")));
        m_sshTunnelStatus = number(values.value(QStringLiteral("ssh_tunnel_status")));
        m_fwStatus = number(values.value(QStringLiteral("fw_status")));
        m_host = values.value(QStringLiteral("host")).toString();
        m_port = number(values.value(QStringLiteral("port")));
        m_sshTunnelPort = number(values.value(QStringLiteral("ssh_tunnel_port")));
        m_login = values.value(QStringLiteral("login")).toString();
        // The devices model is told before changed is emitted, so both see the same new values.
        reportConnections();
        emit changed();
    });
}

void VncModel::reportConnections() const
{
    // No devices link, or a link that returns null, means nobody is told.
    devices::ExternalDevices* devices = m_links.externalDevices ? m_links.externalDevices() : nullptr;
    if (!devices)
        return;
    auto report = [devices](QString const& source, bool open) {
        if (open)
            devices->externalConnectionOpened(source);
        else
            devices->externalConnectionClosed(source);
    };
    // A tunnel counts as open whenever its status is not 0, so 1 (Broken) is reported open too.
    // The firewall is reported as an open connection whenever its status is not 0 (Enable), so
    // with the default 3 the console is reported unprotected until the service answers.
    report(QStringLiteral("VNC"), !getVncCloseState());
    report(QStringLiteral("SSH"), !getSshCloseState());
    report(QStringLiteral("FW"), !getFwEnableState());
}

bool VncModel::allowed(char const* what) const
{
    // A missing privileged function counts as no privileges, so a model built with the
    // one-argument constructor refuses every change.
    if (m_links.privileged && m_links.privileged())
        return true;
    ECS_LOG_ERROR(WARNING) << "remote assistance: " << what << " refused without service privileges";
    return false;
}

void VncModel::callService(QString const& method)
{
    // The request is logged before the service check, so it is recorded even when nothing is sent.
    ECS_LOG(INFO) << "remote assistance: " << method;
    if (!m_serviceUp)
        return;
    // The reply is checked only for an error; the cached state changes through refresh, not here.
    auto* pending = new QDBusPendingCallWatcher(
        m_bus.asyncCall(QDBusMessage::createMethodCall(kVncService, kVncPath, kInterface, method)), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [method](QDBusPendingCallWatcher* answer) {
        answer->deleteLater();
        if (answer->isError())
            ECS_LOG_ERROR(WARNING) << "remote assistance: " << method << " failed: " << answer->error().message();
    });
}

void VncModel::writeProperty(QString const& name, QVariant const& value)
{
    ECS_LOG(INFO) << "remote assistance: " << name << " set to " << value.toString();
    if (!m_serviceUp)
        return;
    QDBusMessage const call = QDBusMessage::createMethodCall(kVncService, kVncPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                             QStringLiteral("Set"))
                              << kInterface << name << QVariant::fromValue(QDBusVariant(value));
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [name](QDBusPendingCallWatcher* answer) {
        answer->deleteLater();
        if (answer->isError())
            ECS_LOG_ERROR(WARNING) << "remote assistance: writing " << name << " failed: " << answer->error().message();
    });
}

void VncModel::toggleVnc()
{
    if (allowed("the VNC tunnel"))
        callService(getVncCloseState() ? QStringLiteral("openVncTunnel") : QStringLiteral("closeVncTunnel"));
}

void VncModel::toggleSsh()
{
    if (allowed("the SSH tunnel"))
        callService(getSshCloseState() ? QStringLiteral("openSshTunnel") : QStringLiteral("closeSshTunnel"));
}

void VncModel::toggleFw()
{
    if (allowed("the firewall"))
        callService(getFwEnableState() ? QStringLiteral("disableUfw") : QStringLiteral("enableUfw"));
}

void VncModel::appendExcludeFw()
{
    if (allowed("the firewall exclusion"))
        callService(QStringLiteral("appendUfwExclude"));
}

void VncModel::restartFw()
{
    if (allowed("the firewall restart"))
        callService(QStringLiteral("restartUfw"));
}

bool VncModel::getVncCloseState() const
{
    return m_vncTunnelStatus == 0;
}

bool VncModel::getSshCloseState() const
{
    return m_sshTunnelStatus == 0;
}

// Only a firewall that says it is enabled protects the console: "Unknown" and "Not installed" do not.
bool VncModel::getFwEnableState() const
{
    return m_fwStatus == 0;
}

QString VncModel::tunStatus(int status) const
{
    switch (status) {
    case 0: return tr("Closed");
    case 1: return tr("Broken");
    case 2: return tr("Open");
    case 3: return tr("Not installed");
    // Any other code gives an empty text.
    default: return {};
    }
}

QString VncModel::getVcnTunnelStatus() const
{
    return tunStatus(m_vncTunnelStatus);
}

QString VncModel::getSshTunnelStatus() const
{
    return tunStatus(m_sshTunnelStatus);
}

QString VncModel::getFwStatus() const
{
    switch (m_fwStatus) {
    case 0: return tr("Enable");
    case 1: return tr("Broken");
    case 2: return tr("Disable");
    case 3: return tr("Unknown");
    case 4: return tr("Not installed");
    default: return {};
    }
}

QString VncModel::getHost() const
{
    return m_host;
}

void VncModel::setHost(QString v)
{
    writeSetting("the assistance server's address", QStringLiteral("host"), v, isAcceptableHost(v));
}

int VncModel::getPort() const
{
    return m_port;
}

void VncModel::setPort(int v)
{
    writeSetting("the assistance server's port", QStringLiteral("port"), v, isAcceptablePort(v));
}

int VncModel::getSshPort() const
{
    return m_sshTunnelPort;
}

void VncModel::setSshPort(int v)
{
    writeSetting("the SSH tunnel's local port", QStringLiteral("ssh_tunnel_port"), v, isAcceptablePort(v));
}

QString VncModel::getLogin() const
{
    return m_login;
}

void VncModel::setLogin(QString v)
{
    writeSetting("the assistance login", QStringLiteral("login"), v, isAcceptableLogin(v));
}

void VncModel::writeSetting(char const* what, QString const& name, QVariant const& value, bool acceptable)
{
    // Privileges are checked before the value, so an unprivileged attempt logs only the refusal
    // and never echoes the value.
    if (!allowed(what))
        return;
    if (!acceptable) {
        // Shortened: the text may be anything the operator typed.
        ECS_LOG_ERROR(WARNING) << "remote assistance: " << what << " not acceptable: " << value.toString().left(kLongestLogin);
        return;
    }
    writeProperty(name, value);
}

QStringList VncModel::getMessages() const
{
    return m_messages;
}

bool VncModel::isAcceptableHost(QString const& host)
{
    // Four dotted groups of one to three digits, each at most 255: a group of 300 fails, as do
    // host names and IPv6 forms.
    static QRegularExpression const dotted(QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"));
    QRegularExpressionMatch const match = dotted.match(host);
    if (!match.hasMatch())
        return false;
    for (int part = 1; part <= 4; ++part) {
        if (match.captured(part).toInt() > 255)
            return false;
    }
    return true;
}

bool VncModel::isAcceptablePort(int port)
{
    // 1 to 65534 inclusive; 0 and anything above 65534 are refused.
    return port >= 1 && port <= 65534;
}

// A user name: letters, digits, '.', '_' and '-', not starting with '-'.
bool VncModel::isAcceptableLogin(QString const& login)
{
    static QRegularExpression const name(QStringLiteral("^[A-Za-z0-9._][A-Za-z0-9._-]*$"));
    // An empty login fails because the pattern needs at least one character. A 65-character login
    // fails the length test even if every character is allowed.
    return login.size() <= kLongestLogin && name.match(login).hasMatch();
}

} // namespace velmora::ecs::gui
