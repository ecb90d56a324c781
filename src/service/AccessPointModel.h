#pragma once
// The workstation's Wi-Fi adapters, one row each, with the networks each one hears; joins an
// adapter to a visible or a hidden network and disconnects it. Access points are not kept: they are
// read from the adapter each time.
//
// GUI thread only. Scans, joins and disconnections are sent without waiting; their answers are
// handled when they arrive. NetworkManagerQt's own types are only forward-declared here.

#include <QAbstractListModel>
#include <QList>
#include <QMutex>
#include <QSharedPointer>
#include <QString>

namespace NetworkManager {
class AccessPoint;
class WirelessDevice;
} // namespace NetworkManager

namespace velmora::ecs::gui {

class AccessPointModel : public QAbstractListModel {
    Q_OBJECT
public:
    using DevicePtr = QSharedPointer<NetworkManager::WirelessDevice>;
    using AccessPointPtr = QSharedPointer<NetworkManager::AccessPoint>;

    // ApPointsRole: the networks the adapter hears, one map each with "ssid", "strength" (0-100)
    // and "security" ("protected" or "not protected").
    enum Roles { NameRole = Qt::UserRole + 1, StateRole, ConnectedRole, ActiveApRole, ApPointsRole };

    explicit AccessPointModel(QObject* parent);
    ~AccessPointModel() override;

    // Takes the present Wi-Fi adapters and follows adapters that come and go; returns true.
    bool initialize();

    int rowCount(QModelIndex const& parent = QModelIndex()) const override;
    QVariant data(QModelIndex const& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    DevicePtr getDevice(int row) const;
    DevicePtr getDevice(QString const& interfaceName) const;
    int getDeviceIndex(NetworkManager::WirelessDevice const* device) const;
    // The row of the first adapter that hears this access point object, or -1.
    int getDeviceIndex(NetworkManager::AccessPoint const* accessPoint) const;

    // The text of NetworkManager's numeric device state (90 and 100 both "Connected"; empty
    // outside the table). Shared with the network devices page.
    static QString stateText(int state);
    // Whether a network asks for a key: its privacy flag, WPA or RSN flags.
    static bool isProtected(NetworkManager::AccessPoint const& accessPoint);
    // The SSID bytes NetworkManager accepts at most.
    static constexpr int kMaxSsidBytes = 32;

public slots:
    void scanNetwork();
    // Joins the adapter to the network: a visible one is looked up among the networks the adapter
    // hears and joined with the security it announces; a hidden one with the given security. The
    // older profiles of the SSID are deleted only once the new one is stored and active.
    void connectAp(QString interface, QString ssid, QString password, bool security, bool hidden);
    void disconnectDevice(int index);

signals:
    void showPassDialog();
    // A join or disconnection refused, before sending or by NetworkManager; for the page to show.
    void requestFailed(QString text);

private slots:
    void onAccessPointAppeared(QString const& uni);
    void onAccessPointDisappeared(QString const& uni);
    void onActiveAccessPointChanged(QString const& uni);
    void onSignalStrengthChanged(int strength);
    void onSsidChanged(QString const& ssid);

private:
    void onNewDevice(DevicePtr const& device);
    void onNewAP(AccessPointPtr const& accessPoint);
    void onDeviceAdded(QString const& uni);
    void onDeviceRemoved(QString const& uni);
    // A change notice for the sending adapter's row, or for every row when it is not listed.
    void refreshDeviceRow(QVector<int> const& roles);
    // A change notice for the row of the sending access point's adapter, or for every row.
    void refreshAccessPointRow();
    void refreshRows(int first, int last, QVector<int> const& roles);
    // Deletes every stored Wi-Fi profile of the SSID except the one at keptPath.
    void removeOlderProfiles(QString const& ssid, QString const& keptPath);
    void refuse(QString const& text);

    mutable QMutex devicesMutex;
    QList<DevicePtr> devices;
};

} // namespace velmora::ecs::gui
