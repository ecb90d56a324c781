#pragma once
// Stand-in for the remote-assistance tunnel service "com.velmora.RASVC" ("/", interface
// "com.velmora.RASVC.Manager") on the bridge's bus: its seven properties, written by the module or
// set by a test; its methods, recorded and acted on (a tunnel opened reads 2 "Open", closed 0, the
// firewall enabled 0, disabled 2), each change announced by "changed()" and a "message(QString)".
// Calls are answered on the thread that made it, whose event loop must run.

#include "SimSystemBus.h"

#include <QDBusVirtualObject>
#include <QStringList>
#include <QVariantMap>

namespace sim {

class SimRemoteAssistance : public QDBusVirtualObject {
public:
    static QString const kService;
    static QString const kInterface;

    explicit SimRemoteAssistance(SimSystemBus& bus, bool registered = true);
    ~SimRemoteAssistance() override;

    // "vnc_tunnel_status", "ssh_tunnel_status", "fw_status", "host", "port", "ssh_tunnel_port", "login".
    QVariantMap properties;
    // The methods called and the properties written ("host=10.0.0.1"), in order.
    QStringList calls;

    void announceChanged();
    void sendMessage(QString const& text);
    bool registerService();
    bool unregisterService();

    QString introspect(QString const&) const override { return {}; }
    bool handleMessage(QDBusMessage const& call, QDBusConnection const& connection) override;

private:
    QDBusConnection m_connection;
};

} // namespace sim
