// The external devices model: the battery as the power service reports it, poll by poll, and the
// Wi-Fi properties that announce only real changes.

#include "SimUPower.h"
#include "sensors/ExternalDevices.h"

#include <TestSupport.h>

#include <QSignalSpy>

#include <limits>
#include <memory>

namespace {

using velmora::ecs::devices::ExternalDevices;
using velmora::upower::PowerDevice;

constexpr char kBattery[] = "/org/freedesktop/UPower/devices/battery_BAT0";

PowerDevice battery(int state, double percentage, long long timeToEmpty = 0, long long timeToFull = 0)
{
    PowerDevice device;
    device.type = 2;
    device.state = state;
    device.percentage = percentage;
    device.timeToEmpty = timeToEmpty;
    device.timeToFull = timeToFull;
    return device;
}

class ExternalDevicesTest : public testsupport::Test {
protected:
    std::shared_ptr<sim::SimUPower> power = std::make_shared<sim::SimUPower>();
    ExternalDevices devices{nullptr, power};
    QSignalSpy changed{&devices, &ExternalDevices::batteryInfoChanged};

    QVariant info(char const* key) const { return devices.getBatteryInfoQML().value(key); }
};

TEST_F(ExternalDevicesTest, BeforeTheFirstPollTheBatteryIsNotAvailable)
{
    EXPECT_FALSE(info("serviceAvailable").toBool());
    EXPECT_FALSE(info("isBatteryExist").toBool());
    EXPECT_FALSE(info("onBattery").toBool());
    EXPECT_EQ(info("state").toInt(), 0);
    EXPECT_EQ(info("percentage").toInt(), 0);
    EXPECT_EQ(info("info").toString(), "Battery is not available");
}

TEST_F(ExternalDevicesTest, ServiceWithoutBatteryAnnouncesItselfOnceAndKeepsTheText)
{
    devices.updateBatteryInfo();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(info("serviceAvailable").toBool());
    EXPECT_EQ(info("info").toString(), "Battery is not available");
    devices.updateBatteryInfo();
    EXPECT_EQ(changed.count(), 1) << "a poll in which nothing changed emits nothing";

    power->setOnBattery(true);
    devices.updateBatteryInfo();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(info("onBattery").toBool());
    EXPECT_EQ(info("info").toString(), "Battery is not available");
}

TEST_F(ExternalDevicesTest, NoServiceFromTheStartEmitsNothing)
{
    power->setAvailable(false);
    devices.updateBatteryInfo();
    devices.updateBatteryInfo();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(info("serviceAvailable").toBool());
    EXPECT_EQ(info("info").toString(), "Battery is not available");

    ExternalDevices withoutService(nullptr);
    QSignalSpy quiet(&withoutService, &ExternalDevices::batteryInfoChanged);
    withoutService.updateBatteryInfo();
    EXPECT_EQ(quiet.count(), 0);
    EXPECT_FALSE(withoutService.getBatteryInfoQML().value("serviceAvailable").toBool());
}

TEST_F(ExternalDevicesTest, BatteryTextByState)
{
    struct Case { PowerDevice device; char const* text; };
    Case const cases[] = {
        {battery(2, 85, 5400), "85, left: 01. 30."},
        {battery(1, 40, 0, 1800), "40, time to full charge: 00. 30."},
        {battery(4, 100), "100"},
        // Hours keep counting past a day.
        {battery(2, 50, 90000), "50, left: 25. 00."},
        {battery(2, 50, 86399), "50, left: 23. 59."},
        {battery(1, 60, 0, 400 * 3600 + 59), "60, time to full charge: 400. 00."},
        {battery(2, 50, -60), "50, left: 00. 00."},
        {battery(3, 2), "2"},
    };
    power->setOnBattery(true);
    for (Case const& c : cases) {
        power->setDevice(kBattery, c.device);
        devices.updateBatteryInfo();
        EXPECT_EQ(info("info").toString(), c.text);
        EXPECT_EQ(info("state").toInt(), c.device.state);
        EXPECT_EQ(info("percentage").toInt(), static_cast<int>(c.device.percentage));
        EXPECT_TRUE(info("isBatteryExist").toBool());
    }
}

TEST_F(ExternalDevicesTest, APercentageOutOfRangeIsBroughtIntoIt)
{
    struct Case { double reported; int shown; };
    power->setOnBattery(true);
    for (Case const& c : {Case{84.6, 85}, Case{-3, 0}, Case{250, 100}, Case{1e300, 100},
                          Case{std::numeric_limits<double>::quiet_NaN(), 0}}) {
        SCOPED_TRACE(c.reported);
        power->setDevice(kBattery, battery(2, c.reported));
        devices.updateBatteryInfo();
        EXPECT_EQ(info("percentage").toInt(), c.shown);
    }
}

TEST_F(ExternalDevicesTest, OnlyARealChangeIsAnnounced)
{
    power->setOnBattery(true);
    power->setDevice(kBattery, battery(2, 85, 5400));
    devices.updateBatteryInfo();
    EXPECT_EQ(changed.count(), 1);
    devices.updateBatteryInfo();
    EXPECT_EQ(changed.count(), 1);
    power->setDevice(kBattery, battery(2, 84, 5400));
    devices.updateBatteryInfo();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(info("percentage").toInt(), 84);
}

TEST_F(ExternalDevicesTest, TheFirstBatteryIsKeptUntilItIsGone)
{
    PowerDevice linePower;
    linePower.type = 1;
    power->setDevice("/org/freedesktop/UPower/devices/line_power_AC", linePower);
    power->setDevice("/org/freedesktop/UPower/devices/battery_BAT1", battery(2, 40));
    power->setDevice("/org/freedesktop/UPower/devices/battery_BAT2", battery(2, 90));
    power->setOnBattery(true);
    devices.updateBatteryInfo();
    EXPECT_EQ(info("percentage").toInt(), 40);

    power->removeDevice("/org/freedesktop/UPower/devices/battery_BAT1");
    devices.updateBatteryInfo();
    EXPECT_EQ(info("percentage").toInt(), 90);
}

TEST_F(ExternalDevicesTest, ServiceGoingAwayIsAnnouncedOnce)
{
    power->setDevice(kBattery, battery(2, 85));
    devices.updateBatteryInfo();
    changed.clear();
    power->setAvailable(false);
    devices.updateBatteryInfo();
    devices.updateBatteryInfo();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(info("serviceAvailable").toBool());
    EXPECT_EQ(info("info").toString(), "Service is not available");

    power->setAvailable(true);
    devices.updateBatteryInfo();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(info("info").toString(), "85, left: 00. 00.");
}

TEST_F(ExternalDevicesTest, WifiPropertiesAnnounceOnlyChanges)
{
    QSignalSpy exists(&devices, &ExternalDevices::isWifiExistChanged);
    QSignalSpy text(&devices, &ExternalDevices::wifiInfoChanged);
    devices.setIsWifiExist(false);
    devices.setWifiInfo(QString());
    EXPECT_EQ(exists.count(), 0);
    EXPECT_EQ(text.count(), 0);
    devices.setIsWifiExist(true);
    devices.setIsWifiExist(true);
    devices.setWifiInfo("Harbour");
    devices.setWifiInfo("Harbour");
    EXPECT_EQ(exists.count(), 1);
    ASSERT_EQ(text.count(), 1);
    EXPECT_EQ(text.at(0).at(0).toString(), "Harbour");
}

TEST_F(ExternalDevicesTest, ExternalConnectionsAnnounceTheFirstOpeningAndTheLastClosing)
{
    QSignalSpy opened(&devices, &ExternalDevices::externalNetworkConnectionOpened);
    QSignalSpy closed(&devices, &ExternalDevices::externalNetworkConnectionClosed);

    devices.externalConnectionOpened("VNC");
    devices.externalConnectionOpened("VNC");
    ASSERT_EQ(opened.count(), 1) << "a source already open is not announced again";
    EXPECT_EQ(opened.at(0).at(0).toString(), "VNC");

    devices.externalConnectionOpened("SSH");
    ASSERT_EQ(opened.count(), 2);
    EXPECT_EQ(opened.at(1).at(0).toString(), "SSH");

    // One closed while another stays open: nothing.
    devices.externalConnectionClosed("SSH");
    EXPECT_EQ(closed.count(), 0);
    // Closing one that is not open changes nothing while others are.
    devices.externalConnectionClosed("FW");
    EXPECT_EQ(closed.count(), 0);

    devices.externalConnectionClosed("VNC");
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).toString(), "VNC");

    // Once closed, a source counts as new again.
    devices.externalConnectionOpened("VNC");
    EXPECT_EQ(opened.count(), 3);
}

} // namespace
