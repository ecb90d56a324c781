#include "SimRemoteAssistance.h"

#include <QDBusMessage>
#include <QDBusVariant>

namespace sim {

QString const SimRemoteAssistance::kService = QStringLiteral("com.velmora.RASVC");
QString const SimRemoteAssistance::kInterface = QStringLiteral("com.velmora.RASVC.Manager");

namespace {

// What each method does to the service's state: the property and its new value; none for the two
// that leave the state as it is.
struct Effect {
    char const* method;
    char const* property;
    int value;
};
// Searched in order by method name; the two entries with a null property are only recorded,
// answered and announced, and change no property.
Effect const kEffects[] = {{"openVncTunnel", "vnc_tunnel_status", 2}, {"closeVncTunnel", "vnc_tunnel_status", 0},
                           {"openSshTunnel", "ssh_tunnel_status", 2}, {"closeSshTunnel", "ssh_tunnel_status", 0},
                           {"enableUfw", "fw_status", 0},             {"disableUfw", "fw_status", 2},
                           {"restartUfw", nullptr, 0},                {"appendUfwExclude", nullptr, 0}};

} // namespace

// All three status properties start at 0, so a test sees every tunnel and the firewall in the same
// starting state until a method or a "Set" changes them.
SimRemoteAssistance::SimRemoteAssistance(SimSystemBus& bus, bool registered)
    : properties{{"vnc_tunnel_status", 0}, {"ssh_tunnel_status", 0}, {"fw_status", 0},  {"host", "192.0.2.20"},
                 {"port", 22},             {"ssh_tunnel_port", 2222}, {"login", "assistant"}}
    , m_connection(bus.services())
{
    // The object is attached even when the name is not claimed, so with `registered` false a test
    // can call registerService later and have the object answer at once.
    m_connection.registerVirtualObject(QStringLiteral("/"), this, QDBusConnection::SingleNode);
    if (registered)
        registerService();
}

SimRemoteAssistance::~SimRemoteAssistance()
{
    m_connection.unregisterObject(QStringLiteral("/"));
    m_connection.unregisterService(kService);
}

// Carries no arguments; a listener must read the properties again (for example with "GetAll") to
// learn what changed.
void SimRemoteAssistance::announceChanged()
{
    m_connection.send(QDBusMessage::createSignal(QStringLiteral("/"), kInterface, QStringLiteral("changed")));
}

void SimRemoteAssistance::sendMessage(QString const& text)
{
    m_connection.send(QDBusMessage::createSignal(QStringLiteral("/"), kInterface, QStringLiteral("message")) << text);
}

bool SimRemoteAssistance::registerService()
{
    return m_connection.registerService(kService);
}

bool SimRemoteAssistance::unregisterService()
{
    return m_connection.unregisterService(kService);
}

// Returns true on every path, so every call that reaches "/" is answered here, if only with an
// error.
bool SimRemoteAssistance::handleMessage(QDBusMessage const& call, QDBusConnection const& connection)
{
    QList<QVariant> const arguments = call.arguments();
    // Only the first argument is compared with the interface; the reply carries the whole map,
    // including values changed by earlier calls.
    if (call.member() == QStringLiteral("GetAll") && arguments.value(0).toString() == kInterface) {
        connection.send(call.createReply(properties));
        return true;
    }
    // A write needs exactly three arguments and a property name the map already holds, so no new
    // properties can be added; any other "Set" falls through to the table and ends in the error
    // reply.
    if (call.member() == QStringLiteral("Set") && arguments.size() == 3 && arguments.at(0).toString() == kInterface
        && properties.contains(arguments.at(1).toString())) {
        // The value arrives wrapped in a variant and is unwrapped before being stored, and is then
        // recorded as "name=value".
        QVariant const value = arguments.at(2).value<QDBusVariant>().variant();
        properties[arguments.at(1).toString()] = value;
        calls << arguments.at(1).toString() + QLatin1Char('=') + value.toString();
        connection.send(call.createReply());
        return true;
    }
    for (Effect const& effect : kEffects) {
        if (call.interface() != kInterface || call.member() != QLatin1String(effect.method))
            continue;
        calls << call.member();
        // The reply goes out before the property changes and before both signals, so the caller
        // has its answer before "message" and "changed" arrive.
        connection.send(call.createReply());
        if (effect.property)
            properties[QString::fromLatin1(effect.property)] = effect.value;
        sendMessage(call.member() + QStringLiteral(" done"));
        announceChanged();
        return true;
    }
    // The error names the member that was called, so a test can see which call went unanswered.
    connection.send(call.createErrorReply(QDBusError::UnknownMethod, call.member()));
    return true;
}

} // namespace sim
