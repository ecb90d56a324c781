#pragma once
// Every network interface NetworkManager knows, sorted by device type, with its state and IPv4
// addresses, gateway and name servers; connects a wired interface through one of its profiles or
// disconnects an interface. Keeps the sensor manager told of the active interfaces (hardware and
// IPv4 address of each managed, activated wired or Wi-Fi device), over which the bridge's
// multicast traffic runs: at start and after every change of the devices.
//
// GUI thread only; requests to NetworkManager are sent without waiting. The IPv4 configurations are
// read from NetworkManager asynchronously (NetworkManagerQt reads a device's configuration with
// blocking calls the first time it is asked for it) and kept until the device announces a change.
// NetworkManagerQt's own types are only forward-declared here.

#include <QAbstractListModel>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QSharedPointer>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

namespace NetworkManager {
class Device;
} // namespace NetworkManager

namespace velmora::ecs::gui {

class NetworkDevicesModel : public QAbstractListModel {
    Q_OBJECT
public:
    using DevicePtr = QSharedPointer<NetworkManager::Device>;
    // Pairs of hardware address and IPv4 address, ordered by hardware address.
    using ActiveInterfaces = std::vector<std::pair<std::string, std::string>>;

    enum Roles { TypeRole = Qt::UserRole + 1, InterfaceRole, Ip4Role, GateRole, DnsRole, StateRole };

    explicit NetworkDevicesModel(QObject* parent);
    ~NetworkDevicesModel() override;

    // Loads the devices, follows them and NetworkManager, and sends the first interface list; true.
    bool initialize();

    int rowCount(QModelIndex const& parent = QModelIndex()) const override;
    QVariant data(QModelIndex const& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    DevicePtr getDevice(int row) const;
    ActiveInterfaces getActiveInterfaces() const;

    struct Ip4Config {
        QList<QHostAddress> addresses;
        QString gateway;
        QList<QHostAddress> nameServers;
    };
    // The IPv4 configuration in the properties of NetworkManager's IP4Config object (the address
    // and name server data, or their older packed forms when those are absent).
    static Ip4Config ip4Config(QVariantMap const& properties);

    // The address, gateway and name server texts of an IPv4 configuration. A configuration with
    // neither address, gateway nor name server counts as none: all three texts empty.
    struct Ip4Texts {
        QString addresses;
        QString gateway;
        QString nameServers;
    };
    static Ip4Texts ip4Texts(Ip4Config const& config);

public slots:
    // The names of the row's device's profiles; of every stored profile when the row has no device.
    QStringList getConnections(int index);
    void offDevice(int index);
    // Activates the row's device's first profile named connName.
    void onEthernetDevice(int index, QString connName);

private slots:
    void interfaceChangesNotify();
    void onDeviceChanged();

private:
    void onDeviceAdded(QString const& uni);
    void onDeviceRemoved(QString const& uni);
    void onStatusChanged(int status);
    void connectDeviceSignals(DevicePtr const& device);
    void sortDevices();
    void refreshAllRows();
    // Asks NetworkManager for the device's IPv4 configuration; the answer replaces the kept one.
    void readIp4Config(QString const& uni);
    void keepIp4Config(QString const& uni, quint64 generation, Ip4Config const& config);
    Ip4Config keptIp4Config(QString const& uni) const;

    QList<DevicePtr> devices;
    // The last IPv4 configuration read of each device, by device path, with the number of the last
    // read asked for: an answer to an older read is dropped. Guarded by devicesMutex.
    struct KeptIp4Config {
        quint64 generation = 0;
        Ip4Config config;
    };
    QHash<QString, KeptIp4Config> ip4Configs;
    mutable QMutex devicesMutex;
};

} // namespace velmora::ecs::gui
