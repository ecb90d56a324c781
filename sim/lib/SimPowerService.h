#pragma once
// Stand-in for the power service "org.freedesktop.UPower", offered on the bridge's bus: its version,
// lid and on-battery flags, and a list of devices with their properties, as the bridge or a test
// sets them. It announces devices coming and going with the service's signals, and can leave and
// rejoin the bus. Its calls are answered on the thread that made it, whose event loop must run.

#include "SimSystemBus.h"

#include <QDBusVirtualObject>
#include <QStringList>
#include <QVariantMap>

#include <map>

namespace sim {

class SimPowerService : public QDBusVirtualObject {
public:
    static QString const kService;
    static QString const kPath;

    // Offers the service on the bus at once unless told not to.
    explicit SimPowerService(SimSystemBus& bus, bool registered = true);
    ~SimPowerService() override;

    QString daemonVersion = QStringLiteral("0.99.20");
    bool lidIsPresent = true;
    bool lidIsClosed = false;
    bool onBattery = false;
    int callsReceived = 0;

    // Adds the device to the list (or changes its properties) without announcing it.
    void setDevice(QString const& path, uint type, uint state = 0, double percentage = 0, qlonglong timeToEmpty = 0,
                   qlonglong timeToFull = 0);
    // Lists the device, but answers no reading of its properties.
    void setUnreadableDevice(QString const& path);
    void removeDevice(QString const& path);
    // The service's "DeviceAdded" and "DeviceRemoved" signals.
    void announceAdded(QString const& path);
    void announceRemoved(QString const& path);
    bool registerService();
    bool unregisterService();

    QString introspect(QString const&) const override { return {}; }
    bool handleMessage(QDBusMessage const& call, QDBusConnection const& connection) override;

private:
    QDBusMessage answer(QDBusMessage const& call) const;

    QDBusConnection m_connection;
    QStringList m_paths;
    std::map<QString, QVariantMap> m_properties;
};

} // namespace sim
