// Every network interface against the stand-in NetworkManager: rows by type with their IPv4 texts,
// wired connect and disconnect through a chosen profile, and the active interface lists the sensor
// manager stand-in receives.

#include "WifiFixture.h"

#include "core/App.h"
#include "service/NetworkDevicesModel.h"

#include <SimSensorManager.h>

#include <NetworkManagerQt/ActiveConnection>
#include <NetworkManagerQt/WiredDevice>

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <set>

namespace networktest {
namespace {

using DevicesModel = velmora::ecs::gui::NetworkDevicesModel;
using Interfaces = DevicesModel::ActiveInterfaces;
QString const kWired = QStringLiteral("org.freedesktop.NetworkManager.Device.Wired");

// The bond, bridge and loopback devices, added once; by interface name.
QMap<QString, QString> const& otherDevices()
{
    // A function-local static, so the lambda runs once per process and the three devices persist
    // across every test instead of being added again.
    static QMap<QString, QString> const devices = [] {
        QMap<QString, QString> paths{{"bond0", standIn.manager->addDevice("bond0", "bond0", "bond")},
                                     {"br0", standIn.manager->addDevice("br0", "br0", "bridge")},
                                     {"lo", standIn.manager->addDevice("lo", "lo", "loopback")}};
        // Waits for "lo", the last of the three added, to become visible to NetworkManagerQt.
        EXPECT_TRUE(waitFor([&] { return NetworkManager::findNetworkInterface(paths["lo"]) != nullptr; }, "the devices"));
        return paths;
    }();
    return devices;
}

class NetworkDevicesModelTest : public WifiFixture {
protected:
    void SetUp() override
    {
        WifiFixture::SetUp();
        // Ensures the bond, bridge and loopback devices exist before every device is reset below.
        otherDevices();
        // Every device activated, without addresses.
        for (NetworkManager::Device::Ptr const& device : NetworkManager::networkInterfaces()) {
            // Clears any addresses and state left by an earlier test; the wait below checks that
            // the state value set here reads as Activated.
            manager().setDeviceIp4(device->uni(), {}, {}, {}, {});
            manager().setDeviceState(device->uni(), 100);
        }
        // Both the state and the cleared IPv4 data reach NetworkManagerQt asynchronously, so the
        // test waits until every device shows them.
        ASSERT_TRUE(waitFor(
            [] {
                auto const all = NetworkManager::networkInterfaces();
                return std::all_of(all.begin(), all.end(), [](auto const& device) {
                    return device->state() == NetworkManager::Device::Activated && !device->ipV4Config().isValid()
                        && device->ipV4Address().toIPv4Address() == 0;
                });
            },
            "activated devices without addresses"));
        // The sensor manager is installed before devices() creates the model, so the model's first
        // interface list reaches m_sensors.
        velmora::ecs::App::GetInstance()->setSensorManager(m_sensors);
    }
    void TearDown() override
    {
        // Clears the sensor manager first, then drops the tester before the model it watches, and
        // only then tears down the fixture.
        velmora::ecs::App::GetInstance()->setSensorManager({});
        m_devicesTester.reset();
        m_devices.reset();
        WifiFixture::TearDown();
    }

    // Creates the model lazily on first use, so set-up can finish before the model reads any
    // device; the tester checks the model's invariants for as long as it lives.
    DevicesModel& devices()
    {
        if (!m_devices) {
            m_devices = std::make_unique<DevicesModel>(nullptr);
            m_devices->initialize();
            m_devicesTester = std::make_unique<QAbstractItemModelTester>(m_devices.get());
        }
        return *m_devices;
    }
    // Finds a device's D-Bus path by interface name; an unknown name records a non-fatal failure
    // and returns an empty path.
    static QString path(QString const& interfaceName)
    {
        for (NetworkManager::Device::Ptr const& device : NetworkManager::networkInterfaces()) {
            if (device->interfaceName() == interfaceName)
                return device->uni();
        }
        ADD_FAILURE() << "no device " << interfaceName.toStdString();
        return {};
    }
    // Returns -1 when no row has that interface, so text() then reads an invalid index and gets an
    // empty string.
    int row(QString const& interfaceName)
    {
        for (int row = 0; row < devices().rowCount(); ++row) {
            if (devices().index(row).data(DevicesModel::InterfaceRole).toString() == interfaceName)
                return row;
        }
        return -1;
    }
    QString text(QString const& interfaceName, int role) { return devices().index(row(interfaceName)).data(role).toString(); }
    // Sets the hardware address and waits until NetworkManagerQt reads it.
    void setHardwareAddress(QString const& interfaceName, QString const& address)
    {
        NetworkManager::Device::Ptr const device = NetworkManager::findNetworkInterface(path(interfaceName));
        // Ethernet devices carry the address on the wired interface, and all others use the
        // wireless one.
        bool const wired = device->type() == NetworkManager::Device::Ethernet;
        manager().setProperty(device->uni(), wired ? kWired : kWireless, "HwAddress", address);
        ASSERT_TRUE(waitFor(
            [&] {
                // The address is read through the subclass that matches the device type, mirroring
                // the property set above.
                return wired ? device.objectCast<NetworkManager::WiredDevice>()->hardwareAddress() == address
                             : device.objectCast<NetworkManager::WirelessDevice>()->hardwareAddress() == address;
            },
            "the hardware address"));
    }
    // Waits until the sensor manager stand-in's last list is expected.
    ::testing::AssertionResult lastListBecomes(Interfaces const& expected)
    {
        // On failure, the message is extended with the last list received, or with nothing if no
        // list has arrived.
        auto result = waitFor(
            [&] {
                auto const lists = m_sensors->interfaceLists();
                return !lists.empty() && lists.back() == expected;
            },
            "the interface list");
        if (!result) {
            auto const lists = m_sensors->interfaceLists();
            result << "\nlast list:";
            for (auto const& [hardware, address] : lists.empty() ? Interfaces{} : lists.back())
                result << " " << hardware << "=" << address;
        }
        return result;
    }

    // Shared with the App, which keeps it until TearDown sets an empty pointer.
    std::shared_ptr<sim::SimSensorManager> m_sensors = std::make_shared<sim::SimSensorManager>();
    std::unique_ptr<DevicesModel> m_devices;
    std::unique_ptr<QAbstractItemModelTester> m_devicesTester;
};

TEST_F(NetworkDevicesModelTest, RowsAreSortedByTypeWithTheTypeNameAsSection)
{
    QStringList sections;
    int previousType = -1;
    for (int r = 0; r < devices().rowCount(); ++r) {
        QString const interfaceName = devices().index(r).data(DevicesModel::InterfaceRole).toString();
        int const type = NetworkManager::findNetworkInterface(path(interfaceName))->type();
        // Rows are ordered by NetworkManager's device type value, and the value never decreases
        // from one row to the next.
        EXPECT_GE(type, previousType) << interfaceName.toStdString();
        previousType = type;
        QString const section = devices().index(r).data(DevicesModel::TypeRole).toString();
        // Records each type name once as a section when it first appears in the sorted order.
        if (sections.isEmpty() || sections.back() != section)
            sections << section;
    }
    // NetworkManagerQt has no name of its own for the loopback type: it reads as unknown.
    EXPECT_EQ(sections, (QStringList{"UnknownType", "Ethernet", "Wifi", "Bond", "Bridge"}));
    // The state set in SetUp shows as "Connected".
    EXPECT_EQ(text("eth1", DevicesModel::StateRole), "Connected");
}

TEST_F(NetworkDevicesModelTest, ShowsTheIpv4ConfigurationTexts)
{
    struct Case {
        char const* name;
        QStringList addresses;
        QString gateway;
        QStringList servers;
        char const* ip;
        char const* gate;
        char const* dns;
    };
    // Addresses are shown without their prefixes and joined by spaces, DNS servers are joined by
    // ';', and an empty address list with a gateway shows a placeholder; with no configuration at
    // all, every text is empty.
    for (Case const& c :
         {Case{"two addresses", {"10.0.0.5/24", "10.0.0.6/16"}, "10.0.0.1", {"10.0.0.53"}, "10.0.0.5 10.0.0.6",
               "10.0.0.1", "10.0.0.53"},
          Case{"no address", {}, "10.0.0.1", {"10.0.0.53", "1.1.1.1", "9.9.9.9"}, "ip address: not set", "10.0.0.1",
               "10.0.0.53;1.1.1.1;9.9.9.9"},
          Case{"no configuration", {}, "", {}, "", "", ""}}) {
        SCOPED_TRACE(c.name);
        manager().setDeviceIp4(path("eth1"), c.addresses, c.gateway, c.servers, {});
        EXPECT_TRUE(waitFor(
            [&] {
                return text("eth1", DevicesModel::Ip4Role) == c.ip && text("eth1", DevicesModel::GateRole) == c.gate
                    && text("eth1", DevicesModel::DnsRole) == c.dns;
            },
            "the texts"))
            << text("eth1", DevicesModel::Ip4Role).toStdString() << " | "
            << text("eth1", DevicesModel::GateRole).toStdString() << " | "
            << text("eth1", DevicesModel::DnsRole).toStdString();
    }
}

// NetworkManagerQt reads a device's IPv4 configuration with blocking calls the first time it is
// asked for it: the model reads it in the background, and a hanging NetworkManager never holds the
// GUI thread. The rows show the configuration once NetworkManager answers.
TEST_F(NetworkDevicesModelTest, AHangingNetworkManagerNeverHoldsTheGuiThread)
{
    NetworkManager::Device::Ptr const eth1 = NetworkManager::findNetworkInterface(path("eth1"));
    QSignalSpy configChanged(eth1.data(), &NetworkManager::Device::ipV4ConfigChanged);
    manager().setDeviceIp4(eth1->uni(), {"10.0.0.5/24"}, "10.0.0.1", {"10.0.0.53"}, {});
    // The change must be announced before the freeze, so the new configuration is the one that is
    // pending when the rows are read.
    ASSERT_TRUE(waitFor([&] { return !configChanged.isEmpty(); }, "the new configuration's announcement"));

    manager().freeze(true);
    // The guard thaws the manager even if an assertion ends the test early.
    auto const thaw = qScopeGuard([this] { manager().freeze(false); });
    QElapsedTimer held;
    held.start();
    QStringList shown;
    for (int role : {DevicesModel::Ip4Role, DevicesModel::GateRole, DevicesModel::DnsRole})
        shown << text("eth1", role);
    // A blocking read waits for the bus's reply timeout (25 s) per property; none waits at all.
    EXPECT_LT(held.elapsed(), 5000) << "the GUI thread waited for NetworkManager";
    // While NetworkManager is frozen, the rows show empty texts instead of waiting.
    EXPECT_EQ(shown, (QStringList{"", "", ""}));

    // Thaws explicitly so the answers arrive; the guard's later call repeats the same request.
    manager().freeze(false);
    EXPECT_TRUE(waitFor(
        [&] {
            return text("eth1", DevicesModel::Ip4Role) == "10.0.0.5" && text("eth1", DevicesModel::GateRole) == "10.0.0.1"
                && text("eth1", DevicesModel::DnsRole) == "10.0.0.53";
        },
        "the texts once NetworkManager answers"));
}

TEST_F(NetworkDevicesModelTest, AWiredDeviceConnectsThroughTheChosenProfileAndDisconnects)
{
    add(Kind::Ethernet, "Deck", {}, "eth1");
    add(Kind::Ethernet, "Engine room", {}, "eth2");
    add(Kind::Vpn, "Office", "vpn.example.org");
    // Disconnected so that the connect step below has an effect that can be observed.
    manager().setDeviceDisconnected(path("eth1"));
    ASSERT_TRUE(waitFor([&] { return text("eth1", DevicesModel::StateRole) == "Disconnected"; }, "eth1 disconnected"));

    // A device row lists only the profiles bound to that interface, while row -1 lists every
    // profile, including the VPN.
    EXPECT_EQ(devices().getConnections(row("eth1")), QStringList{"Deck"});
    QStringList all = devices().getConnections(-1);
    all.sort();
    EXPECT_EQ(all, (QStringList{"Deck", "Engine room", "Office"}));

    devices().onEthernetDevice(row("eth1"), "Engine room"); // not one of eth1's: nothing happens
    devices().onEthernetDevice(row("eth1"), "Deck");
    EXPECT_EQ(answer("result: "), "ok");
    // Exactly one result line is logged, which shows the "Engine room" request sent nothing.
    EXPECT_EQ(logLines("result: ").size(), 1u);
    ASSERT_TRUE(waitFor([&] { return text("eth1", DevicesModel::StateRole) == "Connected"; }, "eth1 connected"));
    auto const active = NetworkManager::findNetworkInterface(path("eth1"))->activeConnection();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->id(), "Deck");

    devices().offDevice(row("eth1"));
    EXPECT_TRUE(waitFor([&] { return text("eth1", DevicesModel::StateRole) == "Disconnected"; }, "eth1 off"));
}

TEST_F(NetworkDevicesModelTest, OnlyActivatedWiredAndWifiDevicesGoToTheSensorManager)
{
    // Creating the model sends one list right away, and it is empty because SetUp cleared every
    // address.
    devices();
    ASSERT_EQ(m_sensors->interfaceLists().size(), 1u);
    EXPECT_TRUE(m_sensors->interfaceLists()[0].empty()) << "an empty list at start";

    struct Device {
        char const* name;
        char const* hardware;
        QStringList addresses;
        char const* primary;
        uint state;
    };
    for (Device const& d : {Device{"eth1", "02:00:00:00:00:02", {"10.0.0.5/24"}, "10.0.0.5", 100},
                            // No primary address: the first usable configured one.
                            Device{"eth2", "02:00:00:00:00:01", {"0.0.0.0/8", "10.1.0.7/24"}, "", 100},
                            Device{"wlan0", "02:00:00:00:00:03", {"10.2.0.9/24"}, "10.2.0.9", 90},
                            Device{"wlan1", "02:00:00:00:00:04", {"10.3.0.1/24"}, "0.0.0.0", 100},
                            Device{"bond0", "", {"10.4.0.1/24"}, "10.4.0.1", 100},
                            Device{"br0", "", {"10.5.0.1/24"}, "10.5.0.1", 100},
                            Device{"lo", "", {"127.0.0.1/8"}, "127.0.0.1", 100}}) {
        // The bond, bridge and loopback devices keep no hardware address.
        if (*d.hardware) {
            ASSERT_NO_FATAL_FAILURE(setHardwareAddress(d.name, d.hardware));
        }
        manager().setDeviceIp4(path(d.name), d.addresses, {}, {}, d.primary);
        manager().setDeviceState(path(d.name), d.state);
    }
    EXPECT_TRUE(lastListBecomes(
        {{"02:00:00:00:00:01", "10.1.0.7"}, {"02:00:00:00:00:02", "10.0.0.5"}, {"02:00:00:00:00:04", "10.3.0.1"}}));
    // wlan0 is missing from the list, yet its row still reads Connected.
    EXPECT_EQ(text("wlan0", DevicesModel::StateRole), "Connected");

    // A device added, changed and removed at run time.
    std::size_t const before = m_sensors->interfaceLists().size();
    QString const port = manager().addEthernetDevice("eth8", "eth8");
    ASSERT_TRUE(waitFor([&] { return row("eth8") >= 0; }, "the new port"));
    EXPECT_GT(m_sensors->interfaceLists().size(), before) << "a list after the device was added";
    manager().setDeviceIp4(port, {"10.9.0.1/24"}, {}, {}, "10.9.0.1");
    EXPECT_TRUE(lastListBecomes({{"02:00:00:00:00:01", "10.1.0.7"},
                                 {"02:00:00:00:00:02", "10.0.0.5"},
                                 {"02:00:00:00:00:04", "10.3.0.1"},
                                 {"78:DD:08:D2:3D:43", "10.9.0.1"}}));
    // Removing the device sends a list without it and drops its row.
    manager().removeDevice(port);
    EXPECT_TRUE(lastListBecomes(
        {{"02:00:00:00:00:01", "10.1.0.7"}, {"02:00:00:00:00:02", "10.0.0.5"}, {"02:00:00:00:00:04", "10.3.0.1"}}));
    EXPECT_EQ(row("eth8"), -1);

    // A disconnected device leaves the list, so eth1's entry "02:00:00:00:00:02" goes.
    manager().setDeviceDisconnected(path("eth1"));
    EXPECT_TRUE(lastListBecomes({{"02:00:00:00:00:01", "10.1.0.7"}, {"02:00:00:00:00:04", "10.3.0.1"}}));
}

} // namespace
} // namespace networktest
