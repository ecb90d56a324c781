#pragma once
// Remote assistance: the operator's view of the tunnel service "com.velmora.RASVC" on the system
// D-Bus, which opens a VNC and an SSH tunnel to the assistance server and manages the console's
// firewall. The model caches the service's state for the page "VNC.qml", passes the service's
// messages on, and reports open tunnels and an unprotected console to the external devices model.
//
// Opening the console to the outside is a service engineer's decision: every toggle and setter
// checks the service privileges here (not only in the page) and refuses without them; each change
// is logged. Host, ports and login are written only when they are acceptable values.
//
// The GUI thread never waits for the service: every call is asynchronous and its answer comes back
// through the event loop. An answer that arrives after the service left the bus is dropped.
// GUI thread only.

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace velmora::ecs::devices { class ExternalDevices; }

namespace velmora::ecs::gui {

class VncModel : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxMessages = 127;

    // The installation's assistance server and login; the file "remote_assistance.json" in the
    // shared data folder may name them ("host", "login"), else the defaults stand.
    struct Installation {
        QString host = QStringLiteral("192.0.2.10");
        QString login = QStringLiteral("assistant");
        static Installation read(QString const& sharedDataFolder);
    };
    // Where the model reaches the rest of the system: whether service privileges are active (none
    // given: never) and the external devices model (none: not told).
    struct Links {
        std::function<bool()> privileged;
        std::function<devices::ExternalDevices*()> externalDevices;
    };

    // Without privileges and external devices, on the system bus.
    explicit VncModel(QObject* parent);
    // busAddress: a D-Bus address to find the service on instead of the system bus.
    VncModel(QObject* parent, Installation installation, Links links, QString const& busAddress = {});
    ~VncModel() override;

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void toggleVnc();
    Q_INVOKABLE void toggleSsh();
    Q_INVOKABLE void toggleFw();
    Q_INVOKABLE void appendExcludeFw();
    Q_INVOKABLE void restartFw();
    Q_INVOKABLE bool getVncCloseState() const;
    Q_INVOKABLE bool getSshCloseState() const;
    Q_INVOKABLE bool getFwEnableState() const;
    Q_INVOKABLE QString getVcnTunnelStatus() const;
    Q_INVOKABLE QString getSshTunnelStatus() const;
    Q_INVOKABLE QString getFwStatus() const;
    Q_INVOKABLE QString getHost() const;
    Q_INVOKABLE void setHost(QString v);
    Q_INVOKABLE int getPort() const;
    Q_INVOKABLE void setPort(int v);
    Q_INVOKABLE int getSshPort() const;
    Q_INVOKABLE void setSshPort(int v);
    Q_INVOKABLE QString getLogin() const;
    Q_INVOKABLE void setLogin(QString v);
    Q_INVOKABLE QStringList getMessages() const;

    // Whether the value may be written to the service.
    static bool isAcceptableHost(QString const& host);
    static bool isAcceptablePort(int port);
    static bool isAcceptableLogin(QString const& login);

signals:
    void changed();

private slots:
    void onRegistered();
    void onUnregistered();
    void onMessage(QString m);

private:
    void resetToDefaults();
    void appendMessage(QString const& message);
    QString tunStatus(int status) const;
    void reportConnections() const;
    // Whether service privileges are active; logs the refusal of `what` otherwise.
    bool allowed(char const* what) const;
    void callService(QString const& method);
    void writeProperty(QString const& name, QVariant const& value);
    // A setter's write: refused without privileges or when the value is not acceptable.
    void writeSetting(char const* what, QString const& name, QVariant const& value, bool acceptable);

    Installation const m_installation;
    Links const m_links;
    QDBusConnection m_bus;
    bool m_ownBus = false;
    bool m_serviceUp = false;
    quint64 m_generation = 0; // a new one each time the service leaves the bus

    int m_vncTunnelStatus = 0;
    int m_sshTunnelStatus = 0;
    int m_fwStatus = 3;
    QString m_host;
    int m_port = 22;
    int m_sshTunnelPort = 2222;
    QString m_login;
    QStringList m_messages;
};

} // namespace velmora::ecs::gui
