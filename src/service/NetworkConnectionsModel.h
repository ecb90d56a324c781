#pragma once
// The connection profiles NetworkManager keeps (Ethernet, Wi-Fi, bond, VPN, …) as a sorted list
// without the bonds' slave ports, kept in step with NetworkManager's notifications, and the editing
// state of the profile editor with its write operations.
//
// GUI thread only. Every request to NetworkManager is sent without waiting: the answer is handled
// when it arrives, and a refusal is announced by requestFailed. NetworkManagerQt's own types stay
// out of this header, so that only the source file needs the library's include folders.

#include <QAbstractListModel>
#include <QMutex>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QDBusPendingCall;

namespace NetworkManager {
class Connection;
class ConnectionSettings;
} // namespace NetworkManager

namespace velmora::ecs::gui {

class NetworkConnectionsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(QString editConnectionPath READ editConnectionPath WRITE setEditConnectionPath NOTIFY
                   editConnectionPathChanged FINAL)
    Q_PROPERTY(QString editConnectionName READ editConnectionName WRITE setEditConnectionName NOTIFY
                   editConnectionNameChanged FINAL)
    Q_PROPERTY(bool editConnectionAutoConnect READ editConnectionAutoConnect WRITE setEditConnectionAutoConnect NOTIFY
                   editConnectionAutoConnectChanged FINAL)
    Q_PROPERTY(int editConnectionAutoConnectPriority READ editConnectionAutoConnectPriority WRITE
                   setEditConnectionAutoConnectPriority NOTIFY editConnectionAutoConnectPriorityChanged FINAL)
    Q_PROPERTY(QString editConnectionInterface READ editConnectionInterface WRITE setEditConnectionInterface NOTIFY
                   editConnectionInterfaceChanged FINAL)
    Q_PROPERTY(bool editConnectionHidden READ editConnectionHidden WRITE setEditConnectionHidden NOTIFY
                   editConnectionHiddenChanged FINAL)
    Q_PROPERTY(QString editConnectionSsid READ editConnectionSsid WRITE setEditConnectionSsid NOTIFY
                   editConnectionSsidChanged FINAL)
    Q_PROPERTY(int editConnectionSecurityIndex READ editConnectionSecurityIndex WRITE setEditConnectionSecurityIndex
                   NOTIFY editConnectionSecurityIndexChanged FINAL)
    Q_PROPERTY(QString editConnectionPassword READ editConnectionPassword WRITE setEditConnectionPassword NOTIFY
                   editConnectionPasswordChanged FINAL)
    Q_PROPERTY(int editConnectionIp4MethodIndex READ editConnectionIp4MethodIndex WRITE
                   setEditConnectionIp4MethodIndex NOTIFY editConnectionIp4MethodIndexChanged FINAL)
    Q_PROPERTY(QStringList editConnectionIp4List READ editConnectionIp4List WRITE setEditConnectionIp4List NOTIFY
                   editConnectionIp4ListChanged FINAL)
    Q_PROPERTY(QString editConnectionDns READ editConnectionDns WRITE setEditConnectionDns NOTIFY
                   editConnectionDnsChanged FINAL)
    Q_PROPERTY(QString editConnectionGate READ editConnectionGate WRITE setEditConnectionGate NOTIFY
                   editConnectionGateChanged FINAL)
    Q_PROPERTY(int editConnectionBondMode READ editConnectionBondMode WRITE setEditConnectionBondMode NOTIFY
                   editConnectionBondModeChanged FINAL)
    Q_PROPERTY(int editConnectionBondMonitor READ editConnectionBondMonitor WRITE setEditConnectionBondMonitor NOTIFY
                   editConnectionBondMonitorChanged FINAL)
    Q_PROPERTY(QStringList editConnectionBondSlaveDevList READ editConnectionBondSlaveDevList WRITE
                   setEditConnectionBondSlaveDevList NOTIFY editConnectionBondSlaveDevListChanged FINAL)

public:
    using ConnectionPtr = QSharedPointer<NetworkManager::Connection>;
    using SettingsPtr = QSharedPointer<NetworkManager::ConnectionSettings>;

    enum Roles { TypeRole = Qt::UserRole + 1, NameRole, ActiveStateRole, NeedForActivationRole };

    explicit NetworkConnectionsModel(QObject* parent);
    ~NetworkConnectionsModel() override;

    // Loads the list and follows NetworkManager's notifications; once.
    bool initialize();

    int rowCount(QModelIndex const& parent = QModelIndex()) const override;
    QVariant data(QModelIndex const& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    ConnectionPtr getConnection(int row) const;
    // Removes every profile that names the bond with this UUID as its master, each after the
    // previous one's answer, and then calls then (also when a removal was refused).
    void deleteSlaveConnections(QString const& uuid, std::function<void()> then = {});
    // The settings of a new Wi-Fi profile (empty ssid: "New Wi-Fi connection" with the SSID "SSID").
    static SettingsPtr makeWifiConnectionSettings(QString& ssid, QString password, bool secured, bool hidden);

    // The texts the address table and the DNS field accept.
    // The section title of a connection type (NetworkManager's type names are not for the officer).
    static QString typeTitle(int type);
    Q_INVOKABLE static bool isIp4Address(QString const& text);
    Q_INVOKABLE static bool isNetmask(QString const& text);
    Q_INVOKABLE static bool isDnsList(QString const& text);

    QString editConnectionPath() const { return m_path; }
    QString editConnectionName() const { return m_name; }
    bool editConnectionAutoConnect() const { return m_autoConnect; }
    int editConnectionAutoConnectPriority() const { return m_priority; }
    QString editConnectionInterface() const { return m_interface; }
    bool editConnectionHidden() const { return m_hidden; }
    QString editConnectionSsid() const { return m_ssid; }
    int editConnectionSecurityIndex() const { return m_securityIndex; }
    QString editConnectionPassword() const { return m_password; }
    int editConnectionIp4MethodIndex() const { return m_ip4MethodIndex; }
    QStringList editConnectionIp4List() const { return m_ip4List; }
    QString editConnectionDns() const { return m_dns; }
    QString editConnectionGate() const { return m_gate; }
    int editConnectionBondMode() const { return m_bondMode; }
    int editConnectionBondMonitor() const { return m_bondMonitor; }
    QStringList editConnectionBondSlaveDevList() const { return m_bondSlaves; }

public slots:
    QString getConnectionUUID(int index) const;
    QString getConnectionName(int index) const;
    void deleteConnection(int index);
    void toggleConnection(int index);
    void onConnectionUpdated();

    QStringList getCreatedConnectionTypes();
    QString prepareConnectionParams(int index);
    QString fillEditConnectionParams(int index);
    void editWiredConnection();
    void editWirelessConnection();
    void editBondConnection();
    QStringList getInterfaces(bool wired) const;
    QStringList getAllInterfaces() const;
    QStringList getBondModes() const;
    void addIp4Address();
    void removeIp4Address(int index);
    void editIp4Address(int row, int column, QString value);

    void setEditConnectionPath(QString value);
    void setEditConnectionName(QString value);
    void setEditConnectionAutoConnect(bool value);
    void setEditConnectionAutoConnectPriority(int value);
    void setEditConnectionInterface(QString value);
    void setEditConnectionHidden(bool value);
    void setEditConnectionSsid(QString value);
    void setEditConnectionSecurityIndex(int value);
    void setEditConnectionPassword(QString value);
    void setEditConnectionIp4MethodIndex(int value);
    void setEditConnectionIp4List(QStringList value);
    void setEditConnectionDns(QString value);
    void setEditConnectionGate(QString value);
    void setEditConnectionBondMode(int value);
    void setEditConnectionBondMonitor(int value);
    void setEditConnectionBondSlaveDevList(QStringList value);

signals:
    // NetworkManager refused a request, or the editing state could not be sent; for the
    // information line of the page.
    void requestFailed(QString text);

    void editConnectionPathChanged(QString value);
    void editConnectionNameChanged(QString value);
    void editConnectionAutoConnectChanged(bool value);
    void editConnectionAutoConnectPriorityChanged(int value);
    void editConnectionInterfaceChanged(QString value);
    void editConnectionHiddenChanged(bool value);
    void editConnectionSsidChanged(QString value);
    void editConnectionSecurityIndexChanged(int value);
    void editConnectionPasswordChanged(QString value);
    void editConnectionIp4MethodIndexChanged(int value);
    void editConnectionIp4ListChanged(QStringList value);
    void editConnectionDnsChanged(QString value);
    void editConnectionGateChanged(QString value);
    void editConnectionBondModeChanged(int value);
    void editConnectionBondMonitorChanged(int value);
    void editConnectionBondSlaveDevListChanged(QStringList value);

private slots:
    void onConnectionAdded(QString const& path);
    void onConnectionRemoved(QString const& path);

private:
    using Answer = std::function<void(QDBusPendingCall const& reply)>;

    void sort();
    void refreshRows(QVector<int> const& roles);
    // Calls done with the reply when NetworkManager answers; a refusal also goes to requestFailed.
    void whenAnswered(QDBusPendingCall const& call, Answer done);
    void clearEditState();
    SettingsPtr getEditConnectionSettings() const;
    SettingsPtr settingsToSave(int type) const;
    // Saves the state as an Ethernet or Wi-Fi profile, the kind's own settings written by updateKindSettings.
    void saveDeviceConnection(int type, void (NetworkConnectionsModel::*updateKindSettings)(SettingsPtr const&));
    void updateMainSettings(SettingsPtr const& settings);
    void updateWiredSettings(SettingsPtr const& settings);
    void updateWifiSettings(SettingsPtr const& settings);
    // False (and nothing written) when an address, mask, gateway or DNS text does not parse.
    bool updateIp4Settings(SettingsPtr const& settings);
    void updateIp6Settings(SettingsPtr const& settings);
    void updateBondSettings(SettingsPtr const& settings);
    void saveConnectionSettings(SettingsPtr const& settings, Answer done = {});
    void createAndSaveConnectionSettings(SettingsPtr const& settings, Answer done = {});
    void send(SettingsPtr const& settings, Answer done);
    void addBondSlaves(QString const& uuid, QString const& bondInterface, QStringList const& ports);
    void readPassword(ConnectionPtr const& connection);
    void removeSlavesInTurn(std::shared_ptr<std::vector<ConnectionPtr>> const& slaves, std::size_t next,
                            std::function<void()> then);

    QList<ConnectionPtr> connections;
    mutable QMutex connectionsMutex;

    bool editConnectionIsNew = false;
    QStringList createdConnectionTypes;
    // Raised by every preparation and fill: a secret that arrives for an older one is dropped.
    quint64 m_editGeneration = 0;

    QString m_path;
    QString m_name;
    bool m_autoConnect = false;
    int m_priority = 0;
    QString m_interface;
    bool m_hidden = false;
    QString m_ssid;
    int m_securityIndex = 0;
    QString m_password;
    int m_ip4MethodIndex = 0;
    QStringList m_ip4List;
    QString m_dns;
    QString m_gate;
    int m_bondMode = 0;
    int m_bondMonitor = 0;
    QStringList m_bondSlaves;
};

} // namespace velmora::ecs::gui
