// The sensor configuration list over the stand-in sensor manager: rows and roles, connection
// texts, the types offered to add, adding, deleting, switching with its system-log line,
// priorities, the page of each sensor type, and the traces of the opened sensor.

#include "CapturingLogger.h"
#include "SensorEvents.h"
#include "SimSiblings.h"
#include "SimSystemLogger.h"
#include "core/App.h"
#include "service/SensorsListModel.h"

#include <TestSupport.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <syslog.h>

namespace {

using velmora::ecs::App;
using velmora::ecs::gui::SensorsListModel;
using velmora::sensors::SensorConfig;
using velmora::sensors::SensorType;

// Reorders the arguments so the priority comes before the optional name. With an empty name the
// model uses the id in its texts, as the system-log and refusal lines below show for "gps-2".
SensorConfig sensor(SensorType type, char const* id, std::uint64_t priority, char const* name = "")
{
    return testsupport::sensorConfig(type, id, name, priority);
}

// Prefix of every settings page URL the model reports; each page check below appends a file name
// to it.
QString const kPages = QStringLiteral("qrc:/common/qml/Settings/DeviceSettingsPage/");

class SensorConfigurationListTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        system_logger::install(systemLog);
        manager->setNotify([this](int eventId, std::any const&) { notified.push_back(eventId); });
        App::GetInstance()->setSensorManager(manager);
    }
    // The App singleton and the system logger outlive the fixture. Clearing the manager and
    // installing a fresh node450_logger leaves neither holding this fixture's objects.
    void TearDown() override
    {
        App::GetInstance()->setSensorManager({});
        system_logger::install(std::make_shared<system_logger::node450_logger>());
        CapturedLogTest::TearDown();
    }
    // Stores the configurations in the manager and then has the model read them; the model shows
    // them only after readSensors().
    void serve(std::vector<SensorConfig> sensors)
    {
        manager->setSensorConfigs(std::move(sensors));
        model.readSensors();
    }
    QVariant role(int row, char const* name) const
    {
        // Looks the role number up by its name. An unknown name maps to -1 instead of the default
        // key 0, which would be the display role.
        return model.data(model.index(row), model.roleNames().key(name, -1));
    }
    std::vector<std::string> ids() const
    {
        std::vector<std::string> result;
        for (auto const& config : model.getSensors())
            result.push_back(config.id);
        return result;
    }

    std::shared_ptr<sim::SimSensorManager> manager = std::make_shared<sim::SimSensorManager>();
    std::shared_ptr<sim::SimSystemLogger> systemLog = std::make_shared<sim::SimSystemLogger>();
    std::vector<int> notified; // the stand-in's events: 20 for every stored configuration
    SensorsListModel model;
    // The tester checks the model's consistency on every change and reports breaches as warnings,
    // not failures.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Warning};
};

TEST_F(SensorConfigurationListTest, RowsAreSortedByTypeThenPriorityAndShowTheirRoles)
{
    SensorConfig gps2 = sensor(SensorType::Position, "gps-2", 2, "GPS2");
    gps2.active = true;
    serve({sensor(SensorType::Heading, "gyro", 0, "Gyro"), gps2, sensor(SensorType::Position, "gps-1", 1, "GPS1")});
    // Rows are sorted by type and then by priority: both Position sensors (type 0) come before
    // Heading (type 1), and gps-1 with priority 1 precedes gps-2 with priority 2.
    EXPECT_EQ(ids(), (std::vector<std::string>{"gps-1", "gps-2", "gyro"}));

    struct Expected {
        unsigned type;
        char const* name;
        quint32 priority;
        bool enabled;
        char const* id;
    };
    Expected const rows[] = {{0, "GPS1", 1, false, "gps-1"}, {0, "GPS2", 2, true, "gps-2"}, {1, "Gyro", 0, false, "gyro"}};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(role(row, "typeRole").toUInt(), rows[row].type) << row;
        EXPECT_EQ(role(row, "nameRole").toString(), rows[row].name) << row;
        EXPECT_EQ(role(row, "priorityRole").toUInt(), rows[row].priority) << row;
        EXPECT_EQ(role(row, "enabledRole").toBool(), rows[row].enabled) << row;
        EXPECT_EQ(role(row, "idRole").toString(), rows[row].id) << row;
        // None of these configurations sets a port, and each row shows "No port".
        EXPECT_EQ(role(row, "infoRole").toString(), "No port") << row;
    }
    auto const names = model.roleNames();
    // Roles are numbered from 257, with idRole last at 262. Role 263 and row 3 are both out of
    // range, and each gives an invalid QVariant.
    EXPECT_EQ(names.key("typeRole"), 257);
    EXPECT_EQ(names.key("idRole"), 262);
    EXPECT_FALSE(model.data(model.index(0), 263).isValid());
    EXPECT_FALSE(model.data(model.index(3), 257).isValid());

    QSignalSpy changed(&model, &SensorsListModel::sensorsListChanged);
    // Serving an empty list clears every row and emits sensorsListChanged exactly once.
    serve({});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(SensorConfigurationListTest, TheConnectionTextFollowsThePortKind)
{
    auto configured = [](std::int32_t kind, char const* address, std::uint16_t port) {
        SensorConfig config = sensor(SensorType::Position, "gps", 0);
        config.portType = kind;
        config.address = address;
        config.port = port;
        return config;
    };
    // Line mode 3, parity 2 and stop bits 1 appear as "485_4W", "Even" and "1.5" in the expected
    // text.
    SensorConfig serial = configured(1, "/dev/ttyS1", 0);
    serial.parity = 2;
    serial.stopBits = 1;
    serial.lineMode = 3;
    serial.baudRate = 9600;
    serial.dataBits = 7;
    // With out-of-range modes the mode part is left out, parity shows empty and stop bits show 1.
    // Speed and bits are not set here, and the text shows 115200 and 8 for them.
    SensorConfig oddModes = configured(1, "/dev/ttyS0", 0);
    oddModes.parity = 9;
    oddModes.stopBits = 7;
    oddModes.lineMode = 4;
    struct Case {
        SensorConfig config;
        char const* text;
    };
    // The IP part appears only for kinds that have a remote address: TCP server and UDP receive
    // show just the port. Unknown kind 100 shows "No port".
    Case const cases[] = {
        {serial, "COM port | Mode: 485_4W | TTY-Port: /dev/ttyS1 | Speed: 9600 | Bits: 7 | Parity: Even | Stop bits: 1.5"},
        {oddModes, "COM port | TTY-Port: /dev/ttyS0 | Speed: 115200 | Bits: 8 | Parity:  | Stop bits: 1"},
        {configured(0, "10.0.0.7", 4001), "TCP client | IP: 10.0.0.7 | Port: 4001"},
        {configured(2, "239.192.0.4", 60004), "61162-450 | IP: 239.192.0.4 | Port: 60004"},
        {configured(3, "", 10110), "TCP server | Port: 10110"},
        {configured(4, "", 10111), "UDP receive | Port: 10111"},
        {configured(5, "10.0.0.9", 10112), "UDP send | IP: 10.0.0.9 | Port: 10112"},
        {configured(100, "", 0), "No port"},
        {configured(7, "", 0), "Not established"},
    };
    for (Case const& entry : cases) {
        serve({entry.config});
        EXPECT_EQ(role(0, "infoRole").toString(), QString::fromUtf8(entry.text));
    }

    // Kind 7 shows only the link state: established while the sensor sends.
    SensorConfig sending = configured(7, "", 0);
    sending.active = true;
    serve({sending});
    // A fix tagged with the id "gps" makes the kind-7 sensor count as sending.
    manager->noteData(testsupport::gnssFix(60.0, 5.0, velmora::sensors::Autonomous, "gps"));
    EXPECT_EQ(role(0, "infoRole").toString(), "Established");
    // With no sensor manager registered, the connection text is empty.
    App::GetInstance()->setSensorManager({});
    EXPECT_EQ(role(0, "infoRole").toString(), "");
}

TEST_F(SensorConfigurationListTest, TypesWithoutANameAreNotOfferedAndSingleInstanceTypesOnlyOnce)
{
    // Type 9 has no name and is not offered, so the offered list has three entries and its indexes
    // skip it.
    manager->setAddableSensorTypes({SensorType::Position, SensorType(9), SensorType::VDR, SensorType::BAM});
    serve({sensor(SensorType::VDR, "vdr", 0), sensor(SensorType::Position, "gps", 0)});
    EXPECT_EQ(model.getAvailableDevices(), (QStringList{"Position", "VDR", "BAM"}));
    // Index 0 (Position) may be added again even though "gps" exists, but index 1 (VDR) is
    // single-instance and already configured. Index 3 and -1 are out of range.
    EXPECT_TRUE(model.canAddSpecificDevice(0));
    EXPECT_FALSE(model.canAddSpecificDevice(1));
    EXPECT_TRUE(model.canAddSpecificDevice(2));
    EXPECT_FALSE(model.canAddSpecificDevice(3));
    EXPECT_FALSE(model.canAddSpecificDevice(-1));

    // Index 2 is BAM, not the unnamed type 9 that the sensor manager listed before VDR.
    model.addDevice(2);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.getSensors()[1].type, SensorType::BAM);
    EXPECT_EQ(model.getSensors()[1].name, "BAM");
    EXPECT_TRUE(m_log->contains(velmora::logger::TRACE, "ADDED SENSOR: BAM"));
    // Type texts are looked up by raw number: 9 gives "Unknown type" and 17 gives "SFI
    // Transmitter".
    EXPECT_EQ(model.getSensorTypeText(9), "Unknown type");
    EXPECT_EQ(model.getSensorTypeText(17), "SFI Transmitter");

    // While the manager refuses changes, adding a valid index or an out-of-range one adds no row
    // and emits no list change.
    manager->refuseConfigChanges(true);
    QSignalSpy changed(&model, &SensorsListModel::sensorsListChanged);
    model.addDevice(0);
    model.addDevice(7);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(SensorConfigurationListTest, DeletingSwitchesTheSensorOffFirstAndARefusalShowsWhatIsHeld)
{
    SensorConfig gps = sensor(SensorType::Position, "gps", 0, "GPS1");
    gps.active = true;
    serve({gps, sensor(SensorType::Heading, "gyro", 0)});
    // Deleting the enabled gps succeeds and writes a trace line naming the removed id.
    model.deleteSensor(0);
    EXPECT_EQ(ids(), (std::vector<std::string>{"gyro"}));
    EXPECT_TRUE(m_log->contains(velmora::logger::TRACE, "sensor removed: gps"));

    // The sensor manager accepts the switch-off and refuses the deletion: the sensor is switched on
    // again as it was, and the officer is told.
    SensorConfig gyro = model.getSensors()[0];
    gyro.active = true;
    gyro.name = "Gyro";
    serve({gyro});
    // This manager accepts every change except deletion, so the switch-off before deleting goes
    // through and the deletion itself fails.
    struct RefusingDelete : sim::SimSensorManager {
        bool deleteSensor(std::string const&) override { return false; }
    };
    auto refusing = std::make_shared<RefusingDelete>();
    refusing->setSensorConfigs({gyro});
    // The model uses whichever manager the App holds when it is called, so swapping managers here
    // takes effect at once.
    App::GetInstance()->setSensorManager(refusing);
    QSignalSpy refused(&model, &SensorsListModel::requestFailed);
    model.deleteSensor(0);
    // After the refusal the row is kept and switched on again, and a single failure message names
    // the sensor.
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_TRUE(role(0, "enabledRole").toBool());
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused[0][0].toString(), "The sensor manager did not delete the sensor \"Gyro\"");
    EXPECT_TRUE(m_log->contains(velmora::logger::WARNING, "did not delete the sensor \"Gyro\""));
}

TEST_F(SensorConfigurationListTest, SwitchingWritesTheSystemLogLineByNameOrId)
{
    serve({sensor(SensorType::Position, "gps-1", 0, "GPS1"), sensor(SensorType::Position, "gps-2", 1)});
    QSignalSpy switched(&model, &SensorsListModel::sensorSwithed);
    // Each accepted switch writes one NOTICE line prefixed "SNS-CHN", naming the sensor by name
    // or, when the name is empty, by id. Each also emits sensorSwithed once.
    model.switchSensor(0);
    model.switchSensor(1);
    model.switchSensor(0);
    auto const lines = systemLog->lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "SNS-CHN - Sensor 'GPS1' enabled");
    EXPECT_EQ(lines[0].priority, LOG_NOTICE);
    EXPECT_EQ(lines[1].text, "SNS-CHN - Sensor 'gps-2' enabled");
    EXPECT_EQ(lines[2].text, "SNS-CHN - Sensor 'GPS1' disabled");
    EXPECT_EQ(switched.count(), 3);

    manager->refuseConfigChanges(true);
    QSignalSpy refused(&model, &SensorsListModel::requestFailed);
    // A refused switch writes no log line, leaves the row enabled and emits no sensorSwithed, only
    // requestFailed.
    model.switchSensor(1);
    EXPECT_EQ(systemLog->lines().size(), 3u);
    EXPECT_TRUE(role(1, "enabledRole").toBool());
    EXPECT_EQ(switched.count(), 3);
    // Switching on through setSensorActive is refused the same way, and row 0 stays off.
    model.setSensorActive(0, true);
    EXPECT_FALSE(role(0, "enabledRole").toBool());
    ASSERT_EQ(refused.count(), 2);
    EXPECT_EQ(refused[0][0].toString(), "The sensor manager did not switch off the sensor \"gps-2\"");
    EXPECT_EQ(refused[1][0].toString(), "The sensor manager did not switch on the sensor \"GPS1\"");
}

TEST_F(SensorConfigurationListTest, PrioritiesGoToTheSensorManagerAndANegativeOneAsksNothing)
{
    serve({sensor(SensorType::Position, "gps-1", 0), sensor(SensorType::Position, "gps-2", 1)});
    notified.clear();
    model.setSensorPriority("gps-2", -1);
    EXPECT_TRUE(notified.empty());

    // An accepted priority is stored once, giving one event 20, and the row shows the new value.
    model.setSensorPriority("gps-2", 5);
    EXPECT_EQ(notified, (std::vector<int>{20}));
    EXPECT_EQ(role(1, "priorityRole").toUInt(), 5u);

    manager->refuseConfigChanges(true);
    QSignalSpy refused(&model, &SensorsListModel::requestFailed);
    // A refused priority logs an error, keeps the old value 0 in the row and emits one failure
    // message naming the id.
    model.setSensorPriority("gps-1", 9);
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "Can't change sensor prior;"));
    EXPECT_EQ(role(0, "priorityRole").toUInt(), 0u);
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused[0][0].toString(), "The sensor manager did not change the priority of the sensor \"gps-1\"");

    // With no manager registered, the model only logs an error.
    App::GetInstance()->setSensorManager({});
    model.setSensorPriority("gps-1", 3);
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "SensorManager is nullptr"));
}

TEST_F(SensorConfigurationListTest, EachTypeOpensItsPageAndABadTypeKeepsTheList)
{
    struct Case {
        SensorType type;
        char const* page;
    };
    // Position, Pelorus, raw type 10 and Weather share the generic page; VDR, routes and SFI
    // transmitter each open their own.
    Case const cases[] = {{SensorType::Position, "Sensor.qml"},     {SensorType::Pelorus, "Sensor.qml"},
                          {SensorType(10), "Sensor.qml"},           {SensorType::Weather, "Sensor.qml"},
                          {SensorType::VDR, "VdrSensor.qml"},       {SensorType::RoutesSensor, "RouteSensor.qml"},
                          {SensorType::SFITransmitter, "SfiTransmitter.qml"}};
    for (Case const& entry : cases) {
        serve({sensor(entry.type, "s", 0)});
        model.editDevice(0);
        EXPECT_EQ(model.settingsPage(), kPages + entry.page) << entry.type;
        // Cancelling the edit between cases keeps one case's open page from carrying over into the
        // next check.
        model.editCancel();
    }
    // For an invalid type the page falls back to the device list, no row is opened (index -1) and
    // the row itself is kept.
    for (int const bad : {16, 18, -3}) {
        serve({sensor(SensorType(bad), "bad", 0)});
        model.editDevice(0);
        EXPECT_EQ(model.settingsPage(), kPages + "DevicesList.qml") << bad;
        EXPECT_EQ(model.editIndex(), -1);
    }
    EXPECT_TRUE(m_log->contains(velmora::logger::TRACE, "Bad sensor type"));
    EXPECT_EQ(model.rowCount(), 1);
}

TEST_F(SensorConfigurationListTest, OpeningARowStartsItsTracesAndClosingStopsThemAndEmptiesTheMonitors)
{
    serve({sensor(SensorType::Heading, "gyro", 0)});
    model.editDevice(0);
    // Opening a row registers one trace callback for that sensor's id with the manager.
    EXPECT_EQ(manager->traces().callbacks("gyro"), 1u);
    model.appendToFormatedMonitor("a");
    model.appendToRawMonitor("b");
    model.setToSortMonitor({"c"});
    QSignalSpy formatted(&model, &SensorsListModel::monitorFormatedChanged);
    // Index -1 closes the open row. This removes its trace callback and empties all three
    // monitors, and the cleared formatted monitor emits no change signal.
    model.editDevice(-1);
    EXPECT_EQ(manager->traces().callbacks("gyro"), 0u);
    EXPECT_TRUE(model.getFormatedMonitor().isEmpty());
    EXPECT_TRUE(model.getRawMonitor().isEmpty());
    EXPECT_TRUE(model.getSortMonitor().isEmpty());
    EXPECT_EQ(formatted.count(), 0);
}

} // namespace
