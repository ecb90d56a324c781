// The power service client against a stand-in service on a private bus: initialisation and its
// retry, the devices it announces, the service leaving and coming back, and the log lines.

#include "sensors/UPower.h"
#include "sensors/UPowerDevice.h"

#include <CapturingLogger.h>
#include "SimPowerService.h"
#include "SimSystemServices.h"

#include <QSignalSpy>
#include <QThread>

#include <memory>

namespace {

using sim::SimPowerService;
using testsupport::waitFor;
using velmora::logger::DEBUG;
using velmora::logger::TRACE;
using velmora::logger::WARNING;

// Object paths the simulated service publishes devices under. No test here passes kMouse to
// setDevice, so its removal is one the client has never announced.
QString const kLinePower = QStringLiteral("/org/freedesktop/UPower/devices/line_power_AC");
QString const kBattery = QStringLiteral("/org/freedesktop/UPower/devices/battery_BAT0");
QString const kMouse = QStringLiteral("/org/freedesktop/UPower/devices/mouse_0");

// Each test gets a fresh temporary folder, a private bus living in it, and a power service on that
// bus that stays unregistered until the test calls registerService. The members are declared in
// that order because each one is built from the one before it. The client and spies are declared
// last, so they are destroyed first.
class UPowerTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        // An ASSERT in SetUp ends the test before its body runs, so no test body talks to a bus
        // that never came up.
        ASSERT_FALSE(bus.address().isEmpty()) << "the private message bus did not start";
    }
    // The client, its two device signals recorded.
    void makeClient()
    {
        // The client gets the private bus's address and no parent. It is only built here, not
        // started, so each test decides when start runs and what the service looks like by then.
        client = std::make_unique<UPower>(bus.address(), nullptr);
        // The spies are made right after the client and before any start, so announcements made
        // during the very first initialisation are counted too.
        added = std::make_unique<QSignalSpy>(client.get(), &UPower::deviceAdded);
        removed = std::make_unique<QSignalSpy>(client.get(), &UPower::deviceRemoved);
    }
    void startAvailable()
    {
        makeClient();
        client->start();
        // Fails the calling test if the client never reports itself available within waitFor's
        // wait.
        ASSERT_TRUE(waitFor([&] { return client->available(); }, "the client to be available"));
    }
    // The device of an announcement, read without touching the object: a withdrawn device is
    // freed once its announcement was delivered.
    UPowerDevice* announced(QSignalSpy const& spy, int index) const
    {
        // Each recorded emission is a list of QVariants. Element 0 is the device argument, and the
        // pointer is copied out of the variant's storage so the test can compare or keep it.
        return *static_cast<UPowerDevice* const*>(spy.at(index).at(0).constData());
    }

    // dir must outlive bus, and bus must outlive service. The declaration order gives this,
    // because members are destroyed in reverse.
    testsupport::TempDir dir;
    sim::SimSystemBus bus{dir.path()};
    SimPowerService service{bus, false};
    std::unique_ptr<UPower> client;
    std::unique_ptr<QSignalSpy> added;
    std::unique_ptr<QSignalSpy> removed;
};

TEST_F(UPowerTest, StartReadsTheServiceAndAnnouncesItsDevicesWithTheirValues)
{
    service.registerService();
    service.onBattery = true;
    service.setDevice(kLinePower, 1);
    // As the expectations below show, the numbers mean type 2 = battery and state 2 = discharging.
    // 84.6 percent is read back as 85, with 5400 seconds to empty and 0 to full.
    service.setDevice(kBattery, 2, 2, 84.6, 5400, 0);
    startAvailable();

    // The version the simulated service reports unless a test changes its daemonVersion.
    EXPECT_EQ(client->version(), "0.99.20");
    EXPECT_TRUE(client->isLid());
    ASSERT_EQ(added->count(), 2);
    EXPECT_EQ(client->devices().size(), 2);
    // Index 1 because the announcements are expected in the order the devices were set, line power
    // first.
    UPowerDevice* battery = announced(*added, 1);
    EXPECT_EQ(battery->objectPath().path(), kBattery);
    EXPECT_EQ(battery->type(), UPowerDevice::TypeBattery);
    EXPECT_EQ(battery->state(), UPowerDevice::StateDischarging);
    EXPECT_EQ(battery->percentage(), 85);
    EXPECT_EQ(battery->timeToEmpty(), 5400);
    EXPECT_EQ(announced(*added, 0)->type(), UPowerDevice::TypeLinePower);

    EXPECT_FALSE(client->onBattery()) << "read by update only";
    // update only asks. Its true means a read was sent; the flag itself arrives later, hence the
    // wait.
    EXPECT_TRUE(client->update());
    ASSERT_TRUE(waitFor([&] { return client->onBattery(); }, "the on-battery flag"));

    // Type 2, state 1, 90 percent, 0 seconds to empty and 600 to full, so the re-read device must
    // come back charging.
    service.setDevice(kBattery, 2, 1, 90, 0, 600);
    // A device re-reads on its own call; the client's update is not involved.
    battery->update();
    ASSERT_TRUE(waitFor([&] { return battery->percentage() == 90; }, "the battery's new reading"));
    EXPECT_EQ(battery->state(), UPowerDevice::StateCharging);
    EXPECT_EQ(battery->timeToFull(), 600);

    for (char const* text : {"Starting the upower.", "UPower Initializing", "DBus interface created successfully",
                             "Reading initial properties...", "Get available devices", "UPower initialized successfully."})
        EXPECT_TRUE(m_log->contains(TRACE, text)) << text;

    // A second start on a running client does no work and only says so at trace level.
    client->start();
    EXPECT_TRUE(m_log->contains(TRACE, "UPower already running."));
}

TEST_F(UPowerTest, WithoutTheServiceTheClientWaitsForItToRegister)
{
    makeClient();
    client->start();
    // With no service registered, the first initialisation fails and the client waits for the
    // registration.
    ASSERT_TRUE(waitFor([&] { return m_log->contains(WARNING, "Invalid DBus upower interface. UPower not available."); },
                        "the failed initialisation"));
    EXPECT_FALSE(client->available());
    EXPECT_FALSE(client->update()) << "an unavailable client reads nothing";

    // The device is set before the registration, so the initialisation that follows it announces
    // exactly this one.
    service.setDevice(kBattery, 2, 2, 50);
    service.registerService();
    ASSERT_TRUE(waitFor([&] { return client->available(); }, "the client to initialise on registration"));
    EXPECT_TRUE(m_log->contains(TRACE, "DBus service registered and available."));
    EXPECT_EQ(added->count(), 1);
}

TEST_F(UPowerTest, AnEmptyDaemonVersionIsAskedAgainEveryTwoSeconds)
{
    // An empty version counts as unreadable properties, which puts the client into its two-second
    // retry.
    service.daemonVersion.clear();
    service.registerService();
    makeClient();
    client->start();
    char const* const retry =
        "Could not read initial properties. The UPower might not be initialized yet. Reinitializing in 2 seconds...";
    ASSERT_TRUE(waitFor([&] { return m_log->contains(WARNING, retry); }, "the retry warning"));
    EXPECT_FALSE(client->available());

    // Changed while the retry is pending, so the next attempt reads it and succeeds.
    service.daemonVersion = QStringLiteral("1.90.2");
    ASSERT_TRUE(waitFor([&] { return client->available(); }, "the retry to succeed"));
    EXPECT_EQ(client->version(), "1.90.2");
}

// The service is there, but the bus does not answer the question for it in time: no registration
// will come to start the client, so it asks again itself.
TEST_F(UPowerTest, AQuestionForTheServiceThatTimesOutIsAskedAgain)
{
    service.registerService();
    startAvailable();
    // Stopped first so that the next start goes through the question to the bus again.
    client->stop();
    ASSERT_FALSE(client->available());

    bus.setPaused(true);
    client->start();
    char const* const timedOut = "The bus did not say whether UPower runs. Asking again in 2 seconds...";
    // Which of the two warnings appears depends on how the paused bus fails the call, so either
    // one counts as noticed.
    bool const noticed = waitFor(
        [&] {
            return m_log->contains(WARNING, timedOut)
                || m_log->contains(WARNING, "Invalid DBus upower interface. UPower not available.");
        },
        "the unanswered question");
    // Resumed before the assertion, so a failed assertion never leaves the bus paused for the rest
    // of the fixture's life.
    bus.setPaused(false);
    ASSERT_TRUE(noticed);
    ASSERT_TRUE(waitFor([&] { return client->available(); }, "the client to ask again and start"));
    // Whichever warning came first, the retry must have gone through the timed-out path at some
    // point.
    EXPECT_TRUE(m_log->contains(WARNING, timedOut));
}

TEST_F(UPowerTest, DevicesComingAndGoingAreAnnouncedOnceAndUnknownRemovalsOnlyLogged)
{
    service.registerService();
    startAvailable();
    // The service has no devices here, so the start announces none and every later count comes
    // from the announcements below.
    ASSERT_EQ(added->count(), 0);

    service.setDevice(kBattery, 2, 2, 70);
    service.announceAdded(kBattery);
    ASSERT_TRUE(waitFor([&] { return added->count() == 1; }, "the added device"));
    UPowerDevice* battery = announced(*added, 0);
    EXPECT_EQ(battery->type(), UPowerDevice::TypeBattery);

    // A second add of the same path only logs. The warning is matched exactly as the client writes
    // it.
    service.announceAdded(kBattery);
    ASSERT_TRUE(waitFor([&] { return m_log->contains(WARNING, "Device" + kBattery.toStdString() + "already added."); },
                        "the repeated device's warning"));
    EXPECT_EQ(added->count(), 1);
    EXPECT_EQ(client->devices().size(), 1);

    service.announceRemoved(kMouse);
    ASSERT_TRUE(waitFor([&] { return m_log->contains(WARNING, "Unknown device removed:" + kMouse.toStdString()); },
                        "the unknown removal's warning"));
    EXPECT_EQ(removed->count(), 0);

    service.announceRemoved(kBattery);
    ASSERT_TRUE(waitFor([&] { return removed->count() == 1; }, "the removed device"));
    // Compares pointers only; the withdrawn device is never dereferenced here.
    EXPECT_EQ(announced(*removed, 0), battery) << "withdrawn as the same object";
    EXPECT_TRUE(client->devices().isEmpty());

    // Each announcement goes through the host's log, none to the process's own output.
    EXPECT_TRUE(m_log->contains(DEBUG, "[+] UPowerDevice(")) << "the added device's line";
    EXPECT_TRUE(m_log->contains(DEBUG, "[-] UPowerDevice(")) << "the removed device's line";
}

TEST_F(UPowerTest, ADeviceThatCannotBeReadIsAnnouncedWithTypeZero)
{
    service.registerService();
    service.setUnreadableDevice(kBattery);
    startAvailable();
    ASSERT_EQ(added->count(), 1);
    // A device that cannot be read is still announced, with type and percentage left at their zero
    // values.
    EXPECT_EQ(announced(*added, 0)->type(), UPowerDevice::TypeUnknown);
    EXPECT_EQ(announced(*added, 0)->percentage(), 0);
    EXPECT_TRUE(m_log->contains(WARNING, "Invalid DBus device interface" + kBattery.toStdString()));
}

TEST_F(UPowerTest, TheServiceLeavingWithdrawsEveryDeviceAndItsReturnAnnouncesThemAnew)
{
    service.registerService();
    service.onBattery = true;
    service.setDevice(kLinePower, 1);
    service.setDevice(kBattery, 2, 2, 70);
    startAvailable();
    // Reads onBattery once, so the test can check below that the service leaving does not reset
    // it.
    client->update();
    ASSERT_TRUE(waitFor([&] { return client->onBattery(); }, "the on-battery flag"));

    service.unregisterService();
    ASSERT_TRUE(waitFor([&] { return !client->available(); }, "the client to notice the service leaving"));
    // Both devices of the first start are withdrawn when the service leaves.
    EXPECT_EQ(removed->count(), 2);
    EXPECT_TRUE(client->devices().isEmpty());
    EXPECT_TRUE(client->version().isEmpty());
    EXPECT_TRUE(client->onBattery()) << "keeps its last value";
    EXPECT_TRUE(m_log->contains(WARNING, "DBus service unregistered."));

    service.registerService();
    ASSERT_TRUE(waitFor([&] { return client->available(); }, "the client to initialise again"));
    // Four in all: two from the first start and the same two announced anew after the return.
    EXPECT_EQ(added->count(), 4);
    EXPECT_EQ(client->devices().size(), 2);
}

TEST_F(UPowerTest, StopWithdrawsTheDevicesAndAStoppedClientSaysSo)
{
    service.registerService();
    service.setDevice(kBattery, 2, 2, 70);
    startAvailable();
    // stop acts at once, so the checks below run without waiting.
    client->stop();
    EXPECT_FALSE(client->available());
    EXPECT_EQ(removed->count(), 1);
    EXPECT_TRUE(m_log->contains(TRACE, "Stop the upower."));
    client->stop();
    EXPECT_TRUE(m_log->contains(TRACE, "UPower already stopped."));
}

TEST(UPowerWithoutBus, IsNeverAvailable)
{
    // A test without the fixture installs its own capturing logger and resets it at the end, so
    // later tests do not write into this one.
    auto log = std::make_shared<CapturingLogger>();
    velmora::logger::LOG::m_logger = log;
    {
        testsupport::TempDir dir;
        // A socket path inside an empty temporary folder, where no bus listens, so the connection
        // fails.
        UPower client(QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus")), nullptr);
        client.start();
        ASSERT_TRUE(waitFor([&] { return log->contains(WARNING, "System DBus not connected. UPower not available."); },
                            "the warning"));
        EXPECT_FALSE(client.available());
        EXPECT_FALSE(client.update());
    }
    // The client was destroyed at the end of the block above, before the logger is taken away, so
    // its last lines still had somewhere to go.
    velmora::logger::LOG::m_logger.reset();
}

// The simulated bridge's power service answers on a thread of its own, as the daemon does: a
// start while the thread that made the services is busy (the host's GUI thread building the first
// frames) reads the service at once, without the warning and the retry.
TEST(UPowerOnTheSimulatedBridge, StartsAtOnceWhileTheHostThreadIsBusy)
{
    auto log = std::make_shared<CapturingLogger>();
    velmora::logger::LOG::m_logger = log;
    {
        // These services bring their own bus and power service. As the expectations below show, it
        // has two devices and reports version 0.99.20.
        sim::SimSystemServices services;
        ASSERT_FALSE(services.address().isEmpty()) << "the bridge's message bus did not start";
        UPower client(services.address(), nullptr);
        QSignalSpy added(&client, &UPower::deviceAdded);
        client.start();
        // Blocks this thread. The client's start must be served by the service's own thread
        // meanwhile.
        QThread::msleep(1500); // longer than a call to the service waits
        ASSERT_TRUE(waitFor([&] { return client.available(); }, "the client to be available"));
        EXPECT_EQ(client.version(), "0.99.20");
        EXPECT_EQ(added.count(), 2);
        // Because the service was read at once, the retry warning never appears.
        EXPECT_FALSE(log->contains(WARNING, "Could not read initial properties. The UPower might not be "
                                            "initialized yet. Reinitializing in 2 seconds..."));
    }
    velmora::logger::LOG::m_logger.reset();
}

TEST(UPowerDeviceByHand, ReadsNothingAndKeepsItsZeroValues)
{
    // A device made directly from a path, with no client or bus behind it.
    UPowerDevice device(QDBusObjectPath(kBattery), nullptr);
    // update has nothing to read, so every value stays at its zero or unknown start.
    device.update();
    EXPECT_EQ(device.type(), UPowerDevice::TypeUnknown);
    EXPECT_EQ(device.state(), UPowerDevice::StateUnknown);
    EXPECT_EQ(device.percentage(), 0);
}

} // namespace
