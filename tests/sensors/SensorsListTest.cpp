// The sensor list as the sensor manager serves it: read at start, sorted by type and priority,
// and left as it was while no sensor manager is there; the editor of the route exchange sensor.

#include "CapturingLogger.h"
#include "SimSiblings.h"
#include "core/App.h"
#include "service/SensorsListModel.h"

#include <TestSupport.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <memory>

namespace {

using velmora::ecs::App;
using velmora::ecs::gui::SensorsListModel;
using velmora::sensors::SensorConfig;
using velmora::sensors::SensorType;

// Builds a SensorConfig with only type, id and priority set; every other field keeps its default.
// The ordering and lookup checks in these tests rest on these three fields alone.
SensorConfig listedSensor(SensorType type, char const* id, std::uint64_t priority)
{
    SensorConfig config;
    config.type = type;
    config.id = id;
    config.priority = priority;
    return config;
}

// Maps a sensor list to its ids in the same order, so a check of the sorting becomes one vector
// comparison.
std::vector<std::string> ids(std::vector<SensorConfig> const& sensors)
{
    std::vector<std::string> result;
    for (auto const& config : sensors)
        result.push_back(config.id);
    return result;
}

class SensorsListTest : public testsupport::Test {
protected:
    // Removes the sensor manager from the App singleton after each test, so a manager set by one
    // test cannot reach a later test that expects none.
    void TearDown() override
    {
        App::GetInstance()->setSensorManager({});
        testsupport::Test::TearDown();
    }
};

// Expected order: both Position sensors, then Echo, then ARPA. Within Position, priority 0 comes
// before 1, so gnss-1 leads although it was given last.
TEST_F(SensorsListTest, ReadsTheManagersSensorsSortedByTypeThenPriority)
{
    auto manager = std::make_shared<sim::SimSensorManager>();
    manager->setSensorConfigs({listedSensor(SensorType::Echo, "echo", 0), listedSensor(SensorType::Position, "gnss-2", 1),
                               listedSensor(SensorType::ARPA, "radar", 0), listedSensor(SensorType::Position, "gnss-1", 0)});
    App::GetInstance()->setSensorManager(manager);
    SensorsListModel model;
    // The spy is created before initialize, so it counts the one announcement of the list read at
    // start.
    QSignalSpy changed(&model, &SensorsListModel::sensorsListChanged);
    // initialize reads from the manager handed to the App just above; it has to come after that
    // call.
    model.initialize();
    EXPECT_EQ(ids(model.getSensors()), (std::vector<std::string>{"gnss-1", "gnss-2", "echo", "radar"}));
    EXPECT_EQ(changed.count(), 1);
}

// TearDown left no manager, so readSensors finds none. It must keep the list given by setSensors
// and emit no change.
TEST_F(SensorsListTest, WithoutASensorManagerTheListStaysAsItWas)
{
    SensorsListModel model;
    // The list is filled directly, and the spy is created afterwards, so this fill is not counted.
    model.setSensors({listedSensor(SensorType::Echo, "echo", 0)});
    QSignalSpy changed(&model, &SensorsListModel::sensorsListChanged);
    model.readSensors();
    EXPECT_EQ(ids(model.getSensors()), (std::vector<std::string>{"echo"}));
    EXPECT_EQ(changed.count(), 0);
}

// A sensor switched from the program: its row shows the new flag under "enabledRole", the sensor
// manager holds it, and the switch is announced once.
class SetSensorActiveTest : public SensorsListTest {
protected:
    // Gives the three sensors in an order different from their row order: after sorting, row 0 is
    // echo, row 1 is radar-1 and row 2 is radar-2.
    void SetUp() override
    {
        SensorsListTest::SetUp();
        manager = std::make_shared<sim::SimSensorManager>();
        manager->setSensorConfigs({listedSensor(SensorType::ARPA, "radar-2", 1), listedSensor(SensorType::Echo, "echo", 0),
                                   listedSensor(SensorType::ARPA, "radar-1", 0)});
        App::GetInstance()->setSensorManager(manager);
        model.initialize();
    }

    // Reads a row's flag through data() with the role looked up by its name, as a view would. An
    // unknown name gives role -1.
    bool enabledRow(int row) const
    {
        int const role = model.roleNames().key("enabledRole", -1);
        return model.data(model.index(row), role).toBool();
    }

    // Reads the flag from the manager's stored configs instead of the model, so the tests see both
    // sides. An absent id records a failure and returns false.
    bool managerFlag(std::string const& id) const
    {
        std::vector<SensorConfig> configs;
        manager->getSensorConfigs(configs);
        for (auto const& config : configs)
            if (config.id == id)
                return config.active;
        ADD_FAILURE() << "no sensor " << id;
        return false;
    }

    std::shared_ptr<sim::SimSensorManager> manager;
    SensorsListModel model;
    // Checks the model's structural consistency throughout each test; in Warning mode a breach is
    // reported as a warning instead of failing at once.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Warning};
};

TEST_F(SetSensorActiveTest, TheRowAndTheManagerTakeTheFlagAndTheSwitchIsAnnounced)
{
    // Asserted, because every row index below relies on this order.
    ASSERT_EQ(ids(model.getSensors()), (std::vector<std::string>{"echo", "radar-1", "radar-2"}));
    // Pins the role number, so the out-of-range check can pass 261 directly.
    EXPECT_EQ(model.roleNames().key("enabledRole", -1), 261);
    QSignalSpy switched(&model, &SensorsListModel::sensorSwithed);
    QSignalSpy rowChanged(&model, &SensorsListModel::dataChanged);

    // Row 2 is radar-2; switching it on must leave radar-1 in row 1 off.
    model.setSensorActive(2, true);

    EXPECT_TRUE(enabledRow(2));
    EXPECT_FALSE(enabledRow(1));
    EXPECT_TRUE(managerFlag("radar-2"));
    EXPECT_FALSE(managerFlag("radar-1"));
    EXPECT_EQ(switched.count(), 1);
    ASSERT_EQ(rowChanged.count(), 1);
    // The first argument of dataChanged is the top-left index, and it is row 2: only the switched
    // row is reported.
    EXPECT_EQ(rowChanged.at(0).at(0).value<QModelIndex>().row(), 2);

    // Switching off clears the flag in the row and in the manager, and is announced a second time.
    model.setSensorActive(2, false);
    EXPECT_FALSE(enabledRow(2));
    EXPECT_FALSE(managerFlag("radar-2"));
    EXPECT_EQ(switched.count(), 2);
}

TEST_F(SetSensorActiveTest, ARefusedChangeReadsTheListAgainAndAnnouncesNoSwitch)
{
    // From here on, the simulated manager refuses every config change, so switching echo in row 0
    // fails.
    manager->refuseConfigChanges(true);
    QSignalSpy switched(&model, &SensorsListModel::sensorSwithed);
    QSignalSpy rowChanged(&model, &SensorsListModel::dataChanged);
    QSignalSpy reread(&model, &SensorsListModel::sensorsListChanged);

    model.setSensorActive(0, true);

    EXPECT_FALSE(enabledRow(0));
    EXPECT_FALSE(managerFlag("echo"));
    EXPECT_EQ(switched.count(), 0);
    EXPECT_EQ(rowChanged.count(), 0);
    // A refused change leaves the flag off on both sides and emits neither dataChanged nor a
    // switch. The list is read again once, which emits sensorsListChanged.
    EXPECT_EQ(reread.count(), 1);
}

TEST_F(SetSensorActiveTest, RowsOutsideTheListAndAMissingSensorManagerDoNothing)
{
    QSignalSpy switched(&model, &SensorsListModel::sensorSwithed);
    // Row -1 lies before the list, and rows 3 and 1000 lie after it; the list has three rows, 0 to
    // 2.
    for (int const row : {-1, 3, 1000})
        model.setSensorActive(row, true);
    // After the manager is removed, even the valid row 0 changes nothing.
    App::GetInstance()->setSensorManager({});
    model.setSensorActive(0, true);

    EXPECT_EQ(switched.count(), 0);
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(enabledRow(row)) << row;
    // index(3) is past the end, so data() gives an invalid QVariant even for the enabled role.
    EXPECT_FALSE(model.data(model.index(3), 261).isValid());
}

// The editor of the route exchange sensor (type 12): its page, its parameters as the page shows
// them, the transmission groups, and what is stored.
class RouteSensorEditorTest : public CapturedLogTest {
protected:
    // Sets up a route sensor whose fields differ from pageMap in everything except PortType, so a
    // save shows up in each stored field. The Position sensor next to it gives the list a second
    // row.
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        SensorConfig route = listedSensor(SensorType::RoutesSensor, "routes", 0);
        route.portType = 2;
        route.address = "239.192.0.30";
        route.port = 60030;
        route.device = 3;
        route.channel = 4;
        route.meiVersion = 1;
        route.binaryMode = 1;
        // checkTagCrc is false here and true in pageMap.
        route.checkTagCrc = false;
        route.listenAddress = "172.16.0.11";
        manager->setSensorConfigs({route, listedSensor(SensorType::Position, "gnss", 0)});
        App::GetInstance()->setSensorManager(manager);
        model.initialize();
    }
    void TearDown() override
    {
        App::GetInstance()->setSensorManager({});
        CapturedLogTest::TearDown();
    }
    // Returns the whole stored config for an id. A missing id records a failure and returns a
    // default config.
    SensorConfig stored(std::string const& id) const
    {
        std::vector<SensorConfig> configs;
        manager->getSensorConfigs(configs);
        for (auto const& config : configs) {
            if (config.id == id)
                return config;
        }
        ADD_FAILURE() << "no sensor " << id;
        return {};
    }
    // The page's map as the route sensor page saves it.
    static QVariantMap pageMap()
    {
        // The key spellings are the page's own. MEIVersion 0 from the page is stored as meiVersion
        // 2, so the stored value is not the page value as given.
        return {{"PortType", 2}, {"BinaryMode", 0}, {"MEIVersion", 0}, {"Device", 7}, {"Chanel", 9},
                {"UdpSenderIP", "239.192.0.4"}, {"UdpSenderPort", 60004}, {"ListenAddress", ""},
                {"CheckTagCrc", true}, {"TagPedantic", false}};
    }
    // The route sensor's row, 0 or 1, found without assuming where sorting puts RoutesSensor
    // relative to Position.
    int routeRow() const { return model.getSensors()[0].type == SensorType::RoutesSensor ? 0 : 1; }

    // Created with the fixture, before SetUp fills it and hands it to the App.
    std::shared_ptr<sim::SimSensorManager> manager = std::make_shared<sim::SimSensorManager>();
    SensorsListModel model;
};

TEST_F(RouteSensorEditorTest, TheRouteSensorOpensItsPageAndMinusOneClosesIt)
{
    QSignalSpy pageChanged(&model, &SensorsListModel::settingsPageChanged);
    // Row -2 is not a valid row, and 2 is past the two-row list; neither opens a page.
    for (int const row : {-2, 2})
        model.editDevice(row);
    EXPECT_EQ(model.settingsPage(), "qrc:/common/qml/Settings/DeviceSettingsPage/DevicesList.qml");
    // With no sensor being edited, there are no parameters to show.
    EXPECT_TRUE(model.getEditableSensorParameters().isEmpty());

    model.editDevice(routeRow());
    EXPECT_EQ(model.settingsPage(), "qrc:/common/qml/Settings/DeviceSettingsPage/RouteSensor.qml");
    EXPECT_EQ(model.editIndex(), routeRow());
    model.editDevice(-1);
    EXPECT_EQ(model.settingsPage(), "qrc:/common/qml/Settings/DeviceSettingsPage/DevicesList.qml");
    EXPECT_EQ(model.editIndex(), -1);
    // Only the opening and the closing changed the page; the two invalid rows emitted nothing.
    EXPECT_EQ(pageChanged.count(), 2);
}

TEST_F(RouteSensorEditorTest, TheParametersShowTheSensorAndItsNetworkSetting)
{
    model.editDevice(routeRow());
    QVariantMap const params = model.getEditableSensorParameters();
    EXPECT_EQ(params.value("PortType").toInt(), 2);
    EXPECT_EQ(params.value("BinaryMode").toInt(), 1);
    EXPECT_EQ(params.value("MEIVersion").toInt(), 1);
    EXPECT_EQ(params.value("Device").toInt(), 3);
    EXPECT_EQ(params.value("Chanel").toInt(), 4);
    EXPECT_EQ(params.value("UdpSenderIP").toString(), "239.192.0.30");
    EXPECT_EQ(params.value("UdpSenderPort").toInt(), 60030);
    EXPECT_EQ(params.value("ListenAddress").toString(), "172.16.0.11");
    EXPECT_FALSE(params.value("CheckTagCrc").toBool());
    // SetUp never set tagPedantic, yet the page shows it as true.
    EXPECT_TRUE(params.value("TagPedantic").toBool());
    // The listen address from SetUp is the second of the offered interfaces.
    EXPECT_EQ(params.value("AvailableIpInterfaces").toStringList(), (QStringList{"192.168.10.11", "172.16.0.11"}));
    QStringList const groups = params.value("TransmissionGroups").toStringList();
    // Asserted, because front and back are read next.
    ASSERT_EQ(groups.size(), 39);
    EXPECT_EQ(groups.front(), "MISC");
    EXPECT_EQ(groups.back(), "RRUDP5");
    // The standard address of the route sensor.
    EXPECT_EQ(params.value("TrGroupName").toString(), "Defaults");

    struct Case {
        char const* address;
        std::uint16_t port;
        char const* name;
    };
    // The group name is found only when both address and port match. The same address with port
    // 60005, or an unknown address with the sensor's own port, gives Manual.
    for (Case const& entry : {Case{"239.192.0.4", 60004, "NAVD"}, Case{"239.192.0.4", 60005, "Manual"},
                              Case{"10.0.0.1", 60030, "Manual"}}) {
        SensorConfig changed = stored("routes");
        changed.address = entry.address;
        changed.port = entry.port;
        // Stored through the manager, not the model, so readSensors has to run before the model
        // shows the change.
        ASSERT_TRUE(manager->setSensorConfig(changed));
        model.readSensors();
        EXPECT_EQ(model.getEditableSensorParameters().value("TrGroupName").toString(), entry.name) << entry.name;
    }
}

TEST_F(RouteSensorEditorTest, SavingStoresThePageMapAndKeepsEditingTheSameSensor)
{
    model.editDevice(routeRow());
    QSignalSpy parametersChanged(&model, &SensorsListModel::sensorParametersChanged);
    // Saves through the open editor into the sensor at editIndex; success returns true.
    ASSERT_TRUE(model.setEditableSensorParameters(pageMap()));
    SensorConfig const saved = stored("routes");
    EXPECT_EQ(saved.portType, 2);
    EXPECT_EQ(saved.binaryMode, 0);
    EXPECT_EQ(saved.meiVersion, 2);
    EXPECT_EQ(saved.device, 7);
    EXPECT_EQ(saved.channel, 9);
    EXPECT_EQ(saved.address, "239.192.0.4");
    EXPECT_EQ(saved.port, 60004);
    EXPECT_EQ(saved.listenAddress, "");
    EXPECT_TRUE(saved.checkTagCrc);
    EXPECT_FALSE(saved.tagPedantic);
    // Each successful save emits sensorParametersChanged once.
    EXPECT_EQ(parametersChanged.count(), 1);
    EXPECT_EQ(model.getEditableSensorParameters().value("TrGroupName").toString(), "NAVD");

    // A sensor sorted in before it: the editor follows the sensor, not the row.
    manager->setSensorConfigs({stored("routes"), listedSensor(SensorType::Position, "gnss", 0),
                               listedSensor(SensorType::Heading, "gyro", 0)});
    // Reading again re-sorts the list with the added gyro; the editor has to find routes at its
    // new row.
    model.readSensors();
    // editIndex is converted to size_t to index the list, so it must not be -1 here.
    EXPECT_EQ(model.getSensors()[std::size_t(model.editIndex())].id, "routes");
    // Gone from the list: the editor closes.
    manager->setSensorConfigs({listedSensor(SensorType::Position, "gnss", 0)});
    model.readSensors();
    // When the edited sensor has left the list, editIndex goes back to -1 and the list page
    // returns.
    EXPECT_EQ(model.editIndex(), -1);
    EXPECT_EQ(model.settingsPage(), "qrc:/common/qml/Settings/DeviceSettingsPage/DevicesList.qml");
}

TEST_F(RouteSensorEditorTest, ValuesOutOfRangeAreRefusedWhole)
{
    model.editDevice(routeRow());
    struct Case {
        char const* key;
        QVariant value;
    };
    // Each case replaces one key of an otherwise valid page map, so a refusal comes from that key
    // alone: device 0 or 256, channel 0 or a non-number, port 65536 or -1, a three-part or empty
    // address, and an IPv6 listen address.
    Case const cases[] = {{"Device", 0},          {"Device", 256},        {"Chanel", 0},
                          {"Chanel", "x"},        {"UdpSenderPort", 65536}, {"UdpSenderPort", -1},
                          {"UdpSenderIP", "239.192.0"}, {"UdpSenderIP", ""}, {"ListenAddress", "::1"}};
    for (Case const& entry : cases) {
        QVariantMap params = pageMap();
        params.insert(entry.key, entry.value);
        EXPECT_FALSE(model.setEditableSensorParameters(params)) << entry.key << " " << entry.value.toString().toStdString();
    }
    EXPECT_EQ(stored("routes").device, 3);
    EXPECT_EQ(stored("routes").address, "239.192.0.30");
    EXPECT_TRUE(m_log->contains(velmora::logger::INFO, "invalid device or channel of sensor routes"));
    // Each refusal is logged at INFO level with the offending value quoted.
    EXPECT_TRUE(m_log->contains(velmora::logger::INFO, "sensor settings refused: \"239.192.0\" is no IPv4 address"));
    EXPECT_TRUE(m_log->contains(velmora::logger::INFO, "sensor settings refused: \"::1\" is no IPv4 address"));
    EXPECT_TRUE(m_log->contains(velmora::logger::INFO,
                                "sensor settings refused: The port 65536 is not a port from 1 to 65535"));

    // Even a valid map fails while the manager refuses changes, and it fails again once the editor
    // is closed with -1 and there is no sensor to save into.
    manager->refuseConfigChanges(true);
    EXPECT_FALSE(model.setEditableSensorParameters(pageMap()));
    model.editDevice(-1);
    EXPECT_FALSE(model.setEditableSensorParameters(pageMap()));
}

TEST_F(RouteSensorEditorTest, AddressesOfTheStandardAndOfTheTransmissionGroups)
{
    // Turns the returned map into an (Ip, Port, Success) tuple for one comparison.
    auto answer = [&](char const* name) {
        QVariantMap const map = model.getSpecifiedIpAndPort(name);
        return std::make_tuple(map.value("Ip").toString(), map.value("Port").toInt(), map.value("Success").toBool());
    };
    EXPECT_EQ(answer("Standart"), std::make_tuple(QString("127.0.0.1"), 2002, false));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "no edited sensor or no sensor manager"));

    model.editDevice(routeRow());
    // "Standart" gives the edited sensor's own address and port as set in SetUp.
    EXPECT_EQ(answer("Standart"), std::make_tuple(QString("239.192.0.30"), 60030, true));
    EXPECT_EQ(answer("NAVD"), std::make_tuple(QString("239.192.0.4"), 60004, true));
    EXPECT_EQ(answer("RRUDP5"), std::make_tuple(QString("239.192.0.39"), 60039, true));
    // An unknown group name gets the same fallback as having no edited sensor.
    EXPECT_EQ(answer("NOGROUP"), std::make_tuple(QString("127.0.0.1"), 2002, false));
}

} // namespace
