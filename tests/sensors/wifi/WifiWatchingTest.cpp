// The external devices model's Wi-Fi state over NetworkManagerQt, against the stand-in
// NetworkManager (python3-dbusmock) on a bus of the test's own, which stands in for the system bus
// of this program.

#include "sensors/ExternalDevices.h"

#include "SimNetworkManager.h"
#include "SimSystemBus.h"

#include <TestSupport.h>

#include <QSignalSpy>

#include <memory>

namespace {

using testsupport::waitFor;
using velmora::ecs::devices::ExternalDevices;

// The bus and the stand-in NetworkManager, for the whole program: set up before NetworkManagerQt
// first reaches for the system bus.
class NetworkManagerStandIn : public ::testing::Environment {
public:
    void SetUp() override
    {
        bus = std::make_unique<sim::SimSystemBus>(dir.path());
        ASSERT_FALSE(bus->address().isEmpty()) << "the private message bus did not start";
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus->address().toUtf8());
        manager = std::make_unique<sim::SimNetworkManager>(*bus);
        ASSERT_TRUE(manager->started()) << "python3-dbusmock's NetworkManager did not start";
    }
    void TearDown() override
    {
        manager.reset();
        bus.reset();
    }

    testsupport::TempDir dir;
    std::unique_ptr<sim::SimSystemBus> bus;
    std::unique_ptr<sim::SimNetworkManager> manager;
};

auto* const standIn = static_cast<NetworkManagerStandIn*>(::testing::AddGlobalTestEnvironment(new NetworkManagerStandIn));

class WifiWatchingTest : public testsupport::Test {
protected:
    sim::SimNetworkManager& manager() { return *standIn->manager; }
    bool shows(bool exists, bool connected, QString const& info) const
    {
        return devices.isWifiExist() == exists && devices.isWifiConnected() == connected && devices.wifiInfo() == info;
    }

    ExternalDevices devices{nullptr};
};

// One program-wide NetworkManager: the steps follow each other.
TEST_F(WifiWatchingTest, FollowsTheDeviceTheConnectionsAndTheSwitch)
{
    devices.initializeWifiWatching();
    EXPECT_TRUE(devices.isWifiEnabled()) << "the hardware switch at start";
    EXPECT_TRUE(shows(false, false, "Not connected"));

    QSignalSpy exists(&devices, &ExternalDevices::isWifiExistChanged);
    QString const device = manager().addWifiDevice("wlan0dev", "wlan0");
    ASSERT_TRUE(manager().lastError().isEmpty()) << manager().lastError().toStdString();
    ASSERT_TRUE(waitFor([&] { return devices.isWifiExist(); }, "the Wi-Fi device"));
    EXPECT_EQ(exists.count(), 1);

    QString const harbour = manager().activate(device, "harbour", "Harbour office");
    ASSERT_TRUE(manager().lastError().isEmpty()) << manager().lastError().toStdString();
    ASSERT_TRUE(waitFor([&] { return shows(true, true, "Harbour office"); }, "the connected network's name"));

    manager().deactivate(device, harbour);
    // NetworkManagerQt announces the last connection's end before it forgets the connection.
    ASSERT_TRUE(waitFor([&] { return shows(true, false, "Not connected"); }, "the connection to end"))
        << "still " << devices.wifiInfo().toStdString();

    manager().activate(device, "hidden", QString());
    ASSERT_TRUE(manager().lastError().isEmpty()) << manager().lastError().toStdString();
    ASSERT_TRUE(waitFor([&] { return shows(true, true, "Hidden SSID"); }, "the hidden network"));

    // Software and hardware switch both speak to the one flag: it holds whichever spoke last.
    QSignalSpy enabled(&devices, &ExternalDevices::isWifiEnabledChanged);
    manager().setSwitch("WirelessEnabled", false);
    ASSERT_TRUE(waitFor([&] { return !devices.isWifiEnabled(); }, "Wi-Fi switched off"));
    manager().setSwitch("WirelessHardwareEnabled", false);
    manager().setSwitch("WirelessEnabled", true);
    ASSERT_TRUE(waitFor([&] { return devices.isWifiEnabled(); }, "the last switch to speak"));
    EXPECT_EQ(enabled.count(), 2);
}

} // namespace
