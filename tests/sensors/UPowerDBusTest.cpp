// The power service adapter over D-Bus: a private message bus started by the test, with a small
// power service of the test's own on it. The reads never wait for the service; they show what the
// service said once a reading on the adapter's worker thread has come back.

#include "sensors/ExternalDevices.h"
#include "sensors/UPowerDBus.h"

#include <TestSupport.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QVariantMap>

#include <map>
#include <memory>

namespace {

using velmora::ecs::devices::ExternalDevices;
using velmora::ecs::devices::UPowerDBus;

QString const kService = QStringLiteral("org.freedesktop.UPower");
QString const kPath = QStringLiteral("/org/freedesktop/UPower");
QString const kLinePower = QStringLiteral("/org/freedesktop/UPower/devices/line_power_AC");
QString const kBattery = QStringLiteral("/org/freedesktop/UPower/devices/battery_BAT0");
// Long enough that a held answer never times out while a test looks at the reads.
constexpr int kLongTimeoutMs = 30000;

// A message bus of the test's own, listening in the test's temporary folder.
class PrivateBus {
public:
    // Writes a bus config into the folder, then starts dbus-daemon with it. If the file cannot be
    // written, or the daemon prints no address, m_address stays empty, and SetUp then fails its
    // first assertion.
    explicit PrivateBus(QString const& folder)
    {
        QString const config = folder + QStringLiteral("/bus.conf");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        // The config sets up a session-type bus on a unix socket in the folder with EXTERNAL
        // authentication. Its policy lets anyone send, eavesdrop and own any name, so the fake
        // service can take the power service's name.
        file.write(QStringLiteral(
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig>\n"
            "  <type>session</type>\n"
            "  <listen>unix:dir=%1</listen>\n"
            "  <auth>EXTERNAL</auth>\n"
            "  <policy context=\"default\">\n"
            "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
            "    <allow eavesdrop=\"true\"/>\n"
            "    <allow own=\"*\"/>\n"
            "  </policy>\n"
            "</busconfig>\n").arg(folder).toUtf8());
        file.close();
        // --nofork keeps the daemon a child that QProcess can stop. --print-address writes the bus
        // address on the first line of its output, and that line is read below.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                        QStringLiteral("--config-file=") + config});
        if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead())
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    // Asks the daemon to end first, kills it if it does not finish in time, then waits again so
    // the process has exited before the QProcess is destroyed.
    ~PrivateBus()
    {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished())
            m_daemon.kill();
        m_daemon.waitForFinished();
    }
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

// The power service as the test sets it: on battery or not, a list of devices with their
// properties. It can hold its answers back, to stand for a service that is slow to answer.
class FakePowerService : public QDBusVirtualObject {
public:
    bool onBattery = false;
    QStringList paths;
    std::map<QString, QVariantMap> properties;
    bool holding = false;
    // Counts every incoming call, held or answered, so a test can tell how many calls a reading
    // made.
    int callsReceived = 0;

    // Adds a path only once, keeping the order of first insertion that EnumerateDevices reports.
    // The path's properties are replaced each time, and TimeToFull is always zero.
    void setDevice(QString const& path, uint type, uint state, double percentage, qlonglong timeToEmpty)
    {
        if (!paths.contains(path))
            paths << path;
        properties[path] = {{QStringLiteral("Type"), type},
                            {QStringLiteral("State"), state},
                            {QStringLiteral("Percentage"), percentage},
                            {QStringLiteral("TimeToEmpty"), timeToEmpty},
                            {QStringLiteral("TimeToFull"), qlonglong(0)}};
    }
    // Removes both the list entry and the properties. EnumerateDevices then stops listing the
    // path, and GetAll on it gets the error reply.
    void removeDevice(QString const& path)
    {
        paths.removeAll(path);
        properties.erase(path);
    }
    int held() const { return m_held.size(); }
    // Clears holding first, so calls that arrive afterwards are answered at once. The held calls
    // are answered from the service's current state, not the state when they arrived, which is why
    // a change made while holding shows up after release.
    void release(QDBusConnection const& connection)
    {
        holding = false;
        for (QDBusMessage const& call : std::as_const(m_held))
            connection.send(answer(call));
        m_held.clear();
    }

    QString introspect(QString const&) const override { return {}; }
    // Returning true claims every call under the registered tree, including unknown ones; those
    // get the error reply from answer.
    bool handleMessage(QDBusMessage const& call, QDBusConnection const& connection) override
    {
        ++callsReceived;
        if (holding)
            m_held << call;
        else
            connection.send(answer(call));
        return true;
    }

private:
    // Answers two kinds of call. EnumerateDevices on the root path returns the device paths in
    // order. GetAll with an interface argument returns OnBattery for the root path and the service
    // interface, or a device's properties for its path and the ".Device" interface. Anything else
    // gets UnknownObject.
    QDBusMessage answer(QDBusMessage const& call) const
    {
        if (call.path() == kPath && call.member() == QStringLiteral("EnumerateDevices")) {
            QList<QDBusObjectPath> list;
            for (QString const& path : paths)
                list << QDBusObjectPath(path);
            return call.createReply(QVariant::fromValue(list));
        }
        if (call.member() == QStringLiteral("GetAll") && !call.arguments().isEmpty()) {
            QString const interface = call.arguments().constFirst().toString();
            if (call.path() == kPath && interface == kService)
                return call.createReply(QVariantMap{{QStringLiteral("OnBattery"), onBattery}});
            auto const found = properties.find(call.path());
            if (found != properties.end() && interface == kService + QStringLiteral(".Device"))
                return call.createReply(found->second);
        }
        return call.createErrorReply(QDBusError::UnknownObject, QStringLiteral("no such object"));
    }

    QList<QDBusMessage> m_held;
};

class UPowerDBusTest : public testsupport::Test {
protected:
    void SetUp() override
    {
        testsupport::Test::SetUp();
        ASSERT_FALSE(bus.address().isEmpty()) << "the private message bus did not start";
        // The fake service gets its own named connection, apart from the adapter's.
        service = QDBusConnection::connectToBus(bus.address(), QStringLiteral("fake-power-service"));
        ASSERT_TRUE(service.isConnected());
        // SubPath makes the one virtual object answer for the device paths below the root as well.
        ASSERT_TRUE(service.registerVirtualObject(kPath, &fake, QDBusConnection::SubPath));
        ASSERT_TRUE(service.registerService(kService));
    }
    void TearDown() override
    {
        // Unregisters the object tree and closes the connection by the name given in SetUp, so the
        // service has left the bus before the members are destroyed.
        service.unregisterObject(kPath, QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus(service.name());
        testsupport::Test::TearDown();
    }

    // Members are built in declaration order: the folder before the bus that listens in it, and
    // the bus before the adapter that takes its address. They are destroyed in reverse order.
    testsupport::TempDir dir;
    PrivateBus bus{dir.path()};
    // Ends after the service has left the bus, so that a reading under way fails at once instead of
    // waiting for an answer from this very thread.
    std::shared_ptr<UPowerDBus> power = std::make_shared<UPowerDBus>(bus.address(), kLongTimeoutMs);
    FakePowerService fake;
    // Starts as an unconnected placeholder; SetUp replaces it with the live connection.
    QDBusConnection service{QString()};
};

TEST(UPowerDBusWithoutBus, IsNotAvailableAndListsNothing)
{
    testsupport::TempDir dir;
    // A socket path inside an empty temporary folder, so connecting fails and every read returns
    // its default.
    UPowerDBus power(QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus")));
    EXPECT_FALSE(power.available());
    EXPECT_FALSE(power.onBattery());
    EXPECT_TRUE(power.devices().empty());
    EXPECT_FALSE(power.device(kBattery.toStdString()).has_value());
}

TEST_F(UPowerDBusTest, ReadsShowTheServiceAfterARefresh)
{
    fake.onBattery = true;
    fake.setDevice(kLinePower, 1, 0, 0.0, 0);
    fake.setDevice(kBattery, 2, 2, 85.0, 5400);

    // The first read returns without waiting for the service. available() is then polled until a
    // reading has come back.
    EXPECT_FALSE(power->available()) << "nothing is known before the first reading came back";
    ASSERT_TRUE(testsupport::waitFor([&] { return power->available(); }, "the service to be available"));
    EXPECT_TRUE(power->onBattery());
    std::vector<std::string> const expected{kLinePower.toStdString(), kBattery.toStdString()};
    EXPECT_EQ(power->devices(), expected);
    auto const battery = power->device(kBattery.toStdString());
    ASSERT_TRUE(battery.has_value());
    EXPECT_EQ(battery->type, 2);
    EXPECT_EQ(battery->state, 2);
    EXPECT_DOUBLE_EQ(battery->percentage, 85.0);
    EXPECT_EQ(battery->timeToEmpty, 5400);
    EXPECT_EQ(battery->timeToFull, 0);
    EXPECT_EQ(power->device(kLinePower.toStdString())->type, 1);
    EXPECT_FALSE(power->device("/org/freedesktop/UPower/devices/unknown").has_value());
}

TEST_F(UPowerDBusTest, ASlowServiceLeavesTheReadsWithTheirLastStateAndGetsOneRefreshAtATime)
{
    fake.setDevice(kBattery, 2, 2, 85.0, 0);
    ASSERT_TRUE(testsupport::waitFor([&] { return power->available(); }, "the service to be available"));

    // From here the fake holds its answers while its state moves to on battery at 60%, so nothing
    // of the new state can reach the adapter yet.
    fake.holding = true;
    fake.onBattery = true;
    fake.setDevice(kBattery, 2, 2, 60.0, 0);
    int const before = fake.callsReceived;
    power->available();
    ASSERT_TRUE(testsupport::waitFor([&] { return fake.held() == 1; }, "the reading's first call"));
    // All five polls still show the last reading: available, not on battery, 85%. The call count
    // checked below shows they started no second reading.
    for (int poll = 0; poll < 5; ++poll) {
        EXPECT_TRUE(power->available());
        EXPECT_FALSE(power->onBattery());
        EXPECT_DOUBLE_EQ(power->device(kBattery.toStdString())->percentage, 85.0);
    }
    EXPECT_EQ(fake.callsReceived, before + 1) << "no new reading while one is under way";

    // Answers the held call from the new state, so onBattery and then the percentage change once
    // the reading has finished.
    fake.release(service);
    ASSERT_TRUE(testsupport::waitFor([&] { return power->onBattery(); }, "the held answers to come in"));
    ASSERT_TRUE(testsupport::waitFor([&] { return power->device(kBattery.toStdString())->percentage == 60.0; },
                               "the battery's new percentage"));
}

TEST_F(UPowerDBusTest, AVanishedDeviceIsDropped)
{
    fake.setDevice(kLinePower, 1, 0, 0.0, 0);
    fake.setDevice(kBattery, 2, 2, 85.0, 0);
    ASSERT_TRUE(testsupport::waitFor([&] { return power->devices().size() == 2; }, "both devices"));

    // The next reading's EnumerateDevices leaves the battery out, and the adapter drops it instead
    // of keeping its old properties.
    fake.removeDevice(kBattery);
    ASSERT_TRUE(testsupport::waitFor([&] { return power->devices().size() == 1; }, "the battery to vanish"));
    EXPECT_EQ(power->devices().front(), kLinePower.toStdString());
    EXPECT_FALSE(power->device(kBattery.toStdString()).has_value());
}

TEST_F(UPowerDBusTest, AServiceThatLeavesTheBusIsNotAvailable)
{
    fake.onBattery = true;
    fake.setDevice(kBattery, 2, 2, 85.0, 0);
    ASSERT_TRUE(testsupport::waitFor([&] { return power->available(); }, "the service to be available"));

    // Gives up the name while the object stays registered. The adapter's calls to the name then
    // fail, and every read falls back to its default.
    ASSERT_TRUE(service.unregisterService(kService));
    ASSERT_TRUE(testsupport::waitFor([&] { return !power->available(); }, "the service to be gone"));
    EXPECT_FALSE(power->onBattery());
    EXPECT_TRUE(power->devices().empty());
    EXPECT_FALSE(power->device(kBattery.toStdString()).has_value());
}

TEST_F(UPowerDBusTest, TheExternalDevicesModelShowsTheBatteryAPollLater)
{
    fake.onBattery = true;
    fake.setDevice(kBattery, 2, 2, 85.0, 5400);
    ExternalDevices devices(nullptr, power);
    auto text = [&] { return devices.getBatteryInfoQML().value(QStringLiteral("info")).toString(); };

    // This update runs before any reading has come back, so the model reports no battery.
    devices.updateBatteryInfo();
    EXPECT_EQ(text(), QStringLiteral("Battery is not available"));
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            // The update is repeated inside the wait because the text changes only when
            // updateBatteryInfo runs. 5400 s is 1 h 30 min, shown as "01. 30." after the
            // percentage 85.
            devices.updateBatteryInfo();
            return text() == QStringLiteral("85, left: 01. 30.");
        },
        "the battery's text"));
}

} // namespace
