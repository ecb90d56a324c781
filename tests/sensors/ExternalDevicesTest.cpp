// The external devices model: the battery as the power service reports it, poll by poll, and the
// Wi-Fi properties that announce only real changes.

#include "sensors/ExternalDevices.h"

#include "SimPowerService.h"
#include <TestSupport.h>

#include <QSignalSpy>
#include <QThread>

#include <limits>

namespace {

using sim::SimPowerService;
using testsupport::waitFor;
using velmora::ecs::devices::ExternalDevices;

QString const kBattery = QStringLiteral("/org/freedesktop/UPower/devices/battery_BAT0");

struct Battery {
    uint state = 0;
    double percentage = 0;
    qlonglong timeToEmpty = 0;
    qlonglong timeToFull = 0;
};

// Lets cases give the state and percentage alone, with the times defaulting to 0.
Battery battery(uint state, double percentage, qlonglong timeToEmpty = 0, qlonglong timeToFull = 0)
{
    return {state, percentage, timeToEmpty, timeToFull};
}

// The model over a stand-in power service on a private bus. The client reads the service in the
// background, so a change shows up within a few polls: the tests poll as the timer would until the
// model shows what they wait for.
class ExternalDevicesTest : public testsupport::Test {
protected:
    void SetUp() override
    {
        testsupport::Test::SetUp();
        // Every test talks to the service through this bus, so a bus without an address ends the
        // test at once.
        ASSERT_FALSE(bus.address().isEmpty()) << "the private message bus did not start";
    }
    void setBattery(QString const& path, Battery const& b)
    {
        // Publishes or updates the device at `path`. The model only sees the new values after
        // later polls, because its client reads in the background.
        service.setDevice(path, 2, b.state, b.percentage, b.timeToEmpty, b.timeToFull);
    }
    // Starts the client on the service as the test set it up.
    void start()
    {
        // Once the service answers, the first poll emits batteryInfoChanged once, even without a
        // battery. The tests count from that emission.
        devices.startPowerControl();
        ASSERT_TRUE(pollUntil([&] { return info("serviceAvailable").toBool(); }, "the service to be available"));
    }
    ::testing::AssertionResult pollUntil(std::function<bool()> const& condition, char const* what)
    {
        // Each check first calls updateBatteryInfo, as the timer would, and then tests the
        // condition. On timeout, the failure names `what`.
        return waitFor(
            [&] {
                devices.updateBatteryInfo();
                return condition();
            },
            what);
    }
    // A few more polls with the event loop running in between: nothing new may come of them.
    void pollIdle()
    {
        // Five polls, each followed by up to 20 ms of event handling and a 5 ms sleep, give
        // background replies time to land. The tests then check that the spy count did not grow.
        for (int poll = 0; poll < 5; ++poll) {
            devices.updateBatteryInfo();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
    }
    // Reads one key of the map given to QML. A missing key gives an invalid QVariant, which reads
    // as false, 0 or an empty string.
    QVariant info(char const* key) const { return devices.getBatteryInfoQML().value(key); }
    bool shows(QString const& text) const { return info("info").toString() == text; }

    // Members are built in declaration order. The bus needs dir's path, the service needs the bus,
    // and devices needs the bus address. The spy is built after devices exists, so it counts every
    // emission from the start.
    testsupport::TempDir dir;
    sim::SimSystemBus bus{dir.path()};
    SimPowerService service{bus};
    // Given the private bus's address, so the client never reaches the machine's own bus.
    ExternalDevices devices{nullptr, bus.address()};
    QSignalSpy changed{&devices, &ExternalDevices::batteryInfoChanged};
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
    start();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(info("info").toString(), "Battery is not available");
    pollIdle();
    EXPECT_EQ(changed.count(), 1) << "a poll in which nothing changed emits nothing";

    service.onBattery = true;
    // A change in the on-battery flag alone is a change and emits once more. The text stays the
    // same, because no battery is listed.
    ASSERT_TRUE(pollUntil([&] { return info("onBattery").toBool(); }, "the on-battery flag"));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(info("info").toString(), "Battery is not available");
}

TEST_F(ExternalDevicesTest, NoServiceFromTheStartEmitsNothing)
{
    // The service is unregistered before the client starts, so neither the first polls nor those
    // 100 ms later find it, and nothing is emitted.
    service.unregisterService();
    devices.startPowerControl();
    pollIdle();
    QThread::msleep(100);
    pollIdle();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(info("serviceAvailable").toBool());
    EXPECT_EQ(info("info").toString(), "Battery is not available");

    // Built with only a parent. Polling it emits nothing and reports no service.
    ExternalDevices withoutClient(nullptr);
    QSignalSpy quiet(&withoutClient, &ExternalDevices::batteryInfoChanged);
    withoutClient.updateBatteryInfo();
    EXPECT_EQ(quiet.count(), 0);
    EXPECT_FALSE(withoutClient.getBatteryInfoQML().value("serviceAvailable").toBool());
}

TEST_F(ExternalDevicesTest, BatteryTextByState)
{
    struct Case { Battery device; char const* text; };
    // The text is the whole percentage, followed by the time to empty for state 2 or the time to
    // full for state 1, as "hours. minutes.". Seconds are dropped and hours do not wrap at a day:
    // 90000 s gives 25. 00., 86399 s gives 23. 59., and 400 h 59 s gives 400. 00.. States 4 and 3
    // show only the percentage.
    Case const cases[] = {
        {battery(2, 85, 5400), "85, left: 01. 30."},
        {battery(1, 40, 0, 1800), "40, time to full charge: 00. 30."},
        {battery(4, 100), "100"},
        // Hours keep counting past a day.
        {battery(2, 50, 90000), "50, left: 25. 00."},
        {battery(2, 50, 86399), "50, left: 23. 59."},
        {battery(1, 60, 0, 400 * 3600 + 59), "60, time to full charge: 400. 00."},
        {battery(3, 2), "2"},
    };
    service.onBattery = true;
    // The battery exists before start, so it is listed when the service is first read.
    setBattery(kBattery, battery(0, 0));
    start();
    for (Case const& c : cases) {
        setBattery(kBattery, c.device);
        ASSERT_TRUE(pollUntil([&] { return shows(c.text); }, c.text));
        EXPECT_EQ(info("state").toUInt(), c.device.state);
        EXPECT_EQ(info("percentage").toInt(), static_cast<int>(c.device.percentage));
        EXPECT_TRUE(info("isBatteryExist").toBool());
    }
}

TEST_F(ExternalDevicesTest, APercentageOutOfRangeIsBroughtIntoIt)
{
    struct Case { double reported; int shown; };
    service.onBattery = true;
    setBattery(kBattery, battery(2, 50));
    start();
    // Percentages are rounded to the nearest whole number (84.6 gives 85) and clamped to 0..100
    // (-3 gives 0; 250 and 1e300 give 100). NaN shows as 0.
    for (Case const& c : {Case{84.6, 85}, Case{-3, 0}, Case{250, 100}, Case{1e300, 100}, Case{40, 40},
                          Case{std::numeric_limits<double>::quiet_NaN(), 0}}) {
        SCOPED_TRACE(c.reported);
        setBattery(kBattery, battery(2, c.reported));
        EXPECT_TRUE(pollUntil([&] { return info("percentage").toInt() == c.shown; }, "the percentage"));
    }
}

TEST_F(ExternalDevicesTest, OnlyARealChangeIsAnnounced)
{
    service.onBattery = true;
    setBattery(kBattery, battery(2, 85, 5400));
    start();
    // Waiting for both the text and the flag lets all startup announcements finish before the spy
    // is cleared.
    ASSERT_TRUE(pollUntil([&] { return shows("85, left: 01. 30.") && info("onBattery").toBool(); },
                          "the battery's text and the on-battery flag"));
    changed.clear();
    pollIdle();
    EXPECT_EQ(changed.count(), 0);
    // Only the percentage changes, from 85 to 84, so exactly one emission may follow across all
    // these polls.
    setBattery(kBattery, battery(2, 84, 5400));
    ASSERT_TRUE(pollUntil([&] { return info("percentage").toInt() == 84; }, "the new percentage"));
    pollIdle();
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ExternalDevicesTest, TheFirstBatteryAnnouncedIsKeptUntilItIsWithdrawn)
{
    QString const first = QStringLiteral("/org/freedesktop/UPower/devices/battery_BAT1");
    QString const second = QStringLiteral("/org/freedesktop/UPower/devices/battery_BAT2");
    service.setDevice(QStringLiteral("/org/freedesktop/UPower/devices/line_power_AC"), 1);
    setBattery(first, battery(2, 40));
    service.onBattery = true;
    start();
    ASSERT_TRUE(pollUntil([&] { return info("percentage").toInt() == 40; }, "the first battery"));

    setBattery(second, battery(2, 90));
    // The second battery is published and announced while the first is still present.
    service.announceAdded(second);
    pollIdle();
    EXPECT_EQ(info("percentage").toInt(), 40) << "a later battery is ignored";

    // The first battery is removed and its removal announced. The second battery, still published,
    // is not taken up in its place.
    service.removeDevice(first);
    service.announceRemoved(first);
    ASSERT_TRUE(pollUntil([&] { return !info("isBatteryExist").toBool(); }, "the battery to be withdrawn"));
    // The poll stops at the missing battery and keeps the last text until the on-battery flag changes.
    service.onBattery = false;
    ASSERT_TRUE(pollUntil([&] { return shows("Battery is not available"); }, "the text without a battery"));
}

TEST_F(ExternalDevicesTest, ServiceGoingAwayIsAnnouncedOnce)
{
    setBattery(kBattery, battery(2, 85));
    start();
    ASSERT_TRUE(pollUntil([&] { return shows("85, left: 00. 00."); }, "the battery's text"));
    changed.clear();
    service.unregisterService();
    ASSERT_TRUE(pollUntil([&] { return shows("Service is not available"); }, "the service to be gone"));
    pollIdle();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(info("serviceAvailable").toBool());

    service.registerService();
    ASSERT_TRUE(pollUntil([&] { return shows("85, left: 00. 00."); }, "the battery announced anew"));
    EXPECT_TRUE(info("serviceAvailable").toBool());
}

TEST_F(ExternalDevicesTest, WifiPropertiesAnnounceOnlyChanges)
{
    QSignalSpy exists(&devices, &ExternalDevices::isWifiExistChanged);
    QSignalSpy text(&devices, &ExternalDevices::wifiInfoChanged);
    // The starting values are already false and empty, so setting them emits nothing. Each setter
    // emits only when the value differs.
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

    // A name opened twice counts as one open source, so a single close of VNC later ends it.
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
