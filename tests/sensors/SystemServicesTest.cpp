// The simulated bridge's system services: made without waiting for NetworkManager's stand-in
// (python3-dbusmock takes about a second to come up), which comes up afterwards with the bridge's
// Wi-Fi device connected to the harbour network.

#include "SimSystemServices.h"

#include <TestSupport.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {

using testsupport::waitFor;

QString const kManager = QStringLiteral("org.freedesktop.NetworkManager");
QString const kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");

// The object paths NetworkManager lists under one of its properties, read over the bus.
QStringList managerPaths(QDBusConnection& bus, QString const& property)
{
    QDBusMessage const get = QDBusMessage::createMethodCall(kManager, kManagerPath,
                                                            QStringLiteral("org.freedesktop.DBus.Properties"),
                                                            QStringLiteral("Get"))
                             << kManager << property;
    QDBusMessage const answer = bus.call(get);
    QStringList paths;
    if (answer.type() != QDBusMessage::ReplyMessage)
        return paths;
    QVariant const value = answer.arguments().value(0).value<QDBusVariant>().variant();
    for (QDBusObjectPath const& path : qdbus_cast<QList<QDBusObjectPath>>(value))
        paths << path.path();
    return paths;
}

TEST(SystemServicesOnTheSimulatedBridge, AreMadeWithoutWaitingForNetworkManagerWhoseWifiComesUpAfter)
{
    sim::SimSystemServices services;
    ASSERT_FALSE(services.address().isEmpty()) << "the bridge's message bus did not start";
    EXPECT_FALSE(services.hasNetworkManager()) << "the services waited for NetworkManager's stand-in";

    ASSERT_TRUE(waitFor([&] { return services.hasNetworkManager(); }, "NetworkManager's stand-in on the bus"));
    QDBusConnection bus = QDBusConnection::connectToBus(services.address(), QStringLiteral("system-services-test"));
    ASSERT_TRUE(bus.isConnected());
    EXPECT_TRUE(waitFor([&] { return managerPaths(bus, QStringLiteral("Devices")).size() == 3; },
                        "the Wi-Fi device and the two Ethernet ports"));
    EXPECT_TRUE(waitFor([&] { return managerPaths(bus, QStringLiteral("ActiveConnections")).size() == 1; },
                        "the harbour network's connection"));
    QDBusConnection::disconnectFromBus(QStringLiteral("system-services-test"));
}

} // namespace
