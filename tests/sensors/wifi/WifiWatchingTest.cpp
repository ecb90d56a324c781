// The external devices model's Wi-Fi state over NetworkManagerQt, against the stand-in
// NetworkManager (python3-dbusmock) on a bus of the test's own, which stands in for the system bus
// of this program.

#include "sensors/ExternalDevices.h"

#include <NetworkManagerStandIn.h>
#include <TestSupport.h>

#include <NetworkManagerQt/Manager>

#include <QSignalSpy>

namespace {

using testsupport::waitFor;
using velmora::ecs::devices::ExternalDevices;

// Set up before the first test, as the program's tests are made.
auto& standIn = testsupport::networkManagerStandIn();

class WifiWatchingTest : public testsupport::Test {
protected:
    sim::SimNetworkManager& manager() { return *standIn.manager; }
    bool shows(bool exists, bool connected, QString const& info) const
    {
        return devices.isWifiExist() == exists && devices.isWifiConnected() == connected && devices.wifiInfo() == info;
    }

    ExternalDevices devices{nullptr};
};

// One program-wide NetworkManager: the steps follow each other.
TEST_F(WifiWatchingTest, FollowsTheDeviceAndTheConnections)
{
    devices.initializeWifiWatching();
    EXPECT_TRUE(devices.isWifiEnabled()) << "both switches on at start";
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
}

// Wi-Fi counts as enabled only while both the hardware and the software switch are on: at start and
// after a change of either switch.
TEST_F(WifiWatchingTest, WifiIsEnabledOnlyWhileBothSwitchesAreOn)
{
    // NetworkManagerQt has seen both switches once it reports them.
    auto setSwitches = [&](bool hardware, bool software) {
        manager().setSwitch("WirelessHardwareEnabled", hardware);
        manager().setSwitch("WirelessEnabled", software);
        return waitFor(
            [&] {
                return NetworkManager::isWirelessHardwareEnabled() == hardware
                    && NetworkManager::isWirelessEnabled() == software;
            },
            "NetworkManager to report both switches");
    };

    struct Case {
        bool hardware;
        bool software;
    };
    for (Case const start : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        ASSERT_TRUE(setSwitches(start.hardware, start.software));
        ExternalDevices atStart{nullptr};
        atStart.initializeWifiWatching();
        EXPECT_EQ(atStart.isWifiEnabled(), start.hardware && start.software)
            << "at start with hardware " << start.hardware << ", software " << start.software;
    }

    ASSERT_TRUE(setSwitches(true, true));
    devices.initializeWifiWatching();
    ASSERT_TRUE(devices.isWifiEnabled());
    // Each step changes one switch, so that each of them is turned both ways.
    struct Step {
        char const* property;
        bool on;
        bool hardware;
        bool software;
    };
    Step const steps[] = {{"WirelessEnabled", false, true, false},
                          {"WirelessHardwareEnabled", false, false, false},
                          {"WirelessEnabled", true, false, true},
                          {"WirelessHardwareEnabled", true, true, true},
                          {"WirelessHardwareEnabled", false, false, true},
                          {"WirelessEnabled", false, false, false},
                          {"WirelessHardwareEnabled", true, true, false},
                          {"WirelessEnabled", true, true, true}};
    for (Step const& step : steps) {
        manager().setSwitch(step.property, step.on);
        ASSERT_TRUE(waitFor(
            [&] {
                return NetworkManager::isWirelessHardwareEnabled() == step.hardware
                    && NetworkManager::isWirelessEnabled() == step.software;
            },
            step.property));
        EXPECT_EQ(devices.isWifiEnabled(), step.hardware && step.software)
            << step.property << " " << step.on << ": hardware " << step.hardware << ", software " << step.software;
    }
}

// The model's own switches reach NetworkManager, and the bar follows what NetworkManager announces.
TEST_F(WifiWatchingTest, TheSwitchesGoToNetworkManagerAndTheBarFollows)
{
    manager().setSwitch("WirelessHardwareEnabled", true);
    manager().setSwitch("WirelessEnabled", true);
    ASSERT_TRUE(waitFor([] { return NetworkManager::isWirelessHardwareEnabled() && NetworkManager::isWirelessEnabled(); },
                        "both switches on"));
    devices.initializeWifiWatching();
    ASSERT_TRUE(devices.isWifiEnabled());

    devices.setWirelessEnabled(false);
    EXPECT_TRUE(waitFor([&] { return !NetworkManager::isWirelessEnabled() && !devices.isWifiEnabled(); },
                        "Wi-Fi switched off"));
    devices.setNetworkingEnabled(false);
    EXPECT_TRUE(waitFor([] { return !NetworkManager::isNetworkingEnabled(); }, "networking switched off"));

    devices.setNetworkingEnabled(true);
    devices.setWirelessEnabled(true);
    EXPECT_TRUE(waitFor(
        [&] { return NetworkManager::isNetworkingEnabled() && NetworkManager::isWirelessEnabled() && devices.isWifiEnabled(); },
        "both back on"));
}

} // namespace
