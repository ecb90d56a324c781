// The settings page of the route exchange sensor over the sensor list of a stand-in sensor
// manager: the values it reads, the network settings and their addresses, what "Save" stores and
// says, and "Back".

#include "SettingsPagesFixture.h"
#include "SimSiblings.h"
#include "core/App.h"
#include "service/SensorsListModel.h"

namespace {

using velmora::ecs::App;
using velmora::ecs::gui::SensorsListModel;
using velmora::sensors::SensorConfig;

class RouteSensorPageTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        guitest::SettingsPagesFixture::SetUp();
        SensorConfig route;
        route.type = velmora::sensors::RoutesSensor;
        route.id = "routes";
        route.portType = 2;
        route.address = "239.192.0.30"; // the stand-in's standard address of route exchange
        route.port = 60030;
        route.device = 3;
        route.channel = 4;
        // ThePageShowsTheEditedSensor expects binaryMode 1 to show as protocol index 1, and
        // meiVersion 2 to show as version index 0.
        route.binaryMode = 1;
        route.meiVersion = 2;
        route.checkTagCrc = true;
        route.tagPedantic = false;
        route.listenAddress = "172.16.0.11";
        m_manager->setSensorConfigs({route});
        App::GetInstance()->setSensorManager(m_manager);
        m_sensors.initialize();
        m_sensors.editDevice(0);
        harness.engine()->rootContext()->setContextProperty("SensorsSettings", &m_sensors);
    }
    void TearDown() override
    {
        // Base teardown runs first; then the context property and the App's manager are cleared,
        // so no later test finds this fixture's model or manager.
        guitest::SettingsPagesFixture::TearDown();
        harness.engine()->rootContext()->setContextProperty("SensorsSettings", nullptr);
        App::GetInstance()->setSensorManager({});
    }
    // Returns the first config the manager holds, or a default-constructed one when it holds none.
    // A lost config then fails the field checks instead of indexing an empty vector.
    SensorConfig stored() const
    {
        std::vector<SensorConfig> configs;
        m_manager->getSensorConfigs(configs);
        return configs.empty() ? SensorConfig{} : configs.front();
    }
    QString text(char const* name) const { return child(name)->property("text").toString(); }
    int index(char const* name) const { return child(name)->property("currentIndex").toInt(); }
    // Sets currentIndex and also emits activated, the two things a user's pick produces, so the
    // page reacts as it would to a real choice.
    void choose(char const* name, int choice)
    {
        child(name)->setProperty("currentIndex", choice);
        QMetaObject::invokeMethod(child(name), "activated", Q_ARG(int, choice));
    }

    // Shared, because both the App and the fixture hold the same manager; stored() reads back what
    // the page saved through it.
    std::shared_ptr<sim::SimSensorManager> m_manager = std::make_shared<sim::SimSensorManager>();
    SensorsListModel m_sensors;
};

TEST_F(RouteSensorPageTest, ThePageShowsTheEditedSensor)
{
    ASSERT_NE(createPage("DeviceSettingsPage/RouteSensor.qml"), nullptr);
    EXPECT_EQ(index("routeSensorProtocol"), 1);
    EXPECT_EQ(index("routeSensorVersion"), 0);
    EXPECT_EQ(child("routeSensorDevice")->property("value").toInt(), 3);
    EXPECT_EQ(child("routeSensorChannel")->property("value").toInt(), 4);
    EXPECT_TRUE(child("routeSensorTagCrc")->property("checked").toBool());
    EXPECT_FALSE(child("routeSensorTagPedantic")->property("checked").toBool());
    // The standard address: "Defaults", which fixes address and port.
    EXPECT_EQ(index("routeSensorNetwork"), 0);
    EXPECT_EQ(text("routeSensorAddress"), "239.192.0.30");
    EXPECT_EQ(child("routeSensorPort")->property("value").toInt(), 60030);
    EXPECT_TRUE(child("routeSensorAddress")->property("readOnly").toBool());
    EXPECT_FALSE(enabled("routeSensorPort"));
    EXPECT_EQ(child("routeSensorListen")->property("editText").toString(), "172.16.0.11");
    EXPECT_EQ(child("routeSensorListen")->property("count").toInt(), 4);
}

TEST_F(RouteSensorPageTest, ATransmissionGroupFillsItsAddressAndManualFreesTheFields)
{
    ASSERT_NE(createPage("DeviceSettingsPage/RouteSensor.qml"), nullptr);
    choose("routeSensorNetwork", 2 + 3); // "NAVD"
    EXPECT_EQ(text("routeSensorAddress"), "239.192.0.4");
    EXPECT_EQ(child("routeSensorPort")->property("value").toInt(), 60004);
    EXPECT_TRUE(child("routeSensorAddress")->property("readOnly").toBool());

    // Index 1 is "Manual": the address becomes editable and the port enabled, and both keep the
    // group's values until changed.
    choose("routeSensorNetwork", 1);
    EXPECT_FALSE(child("routeSensorAddress")->property("readOnly").toBool());
    EXPECT_TRUE(enabled("routeSensorPort"));
    EXPECT_EQ(text("routeSensorAddress"), "239.192.0.4");

    // An address the editor cannot give falls back to "Manual".
    m_sensors.editDevice(-1);
    choose("routeSensorNetwork", 0);
    EXPECT_EQ(index("routeSensorNetwork"), 1);
    EXPECT_EQ(text("routeSensorAddress"), "239.192.0.4");
}

TEST_F(RouteSensorPageTest, SaveStoresTheMapAsAnIec61162_450PortAndSaysSo)
{
    ASSERT_NE(createPage("DeviceSettingsPage/RouteSensor.qml"), nullptr);
    // Protocol 0 is expected to store binaryMode 0, and version 1 to store meiVersion 1. portType
    // stays 2 and channel stays 4, because Save only changes what the page edits.
    choose("routeSensorProtocol", 0);
    choose("routeSensorVersion", 1);
    child("routeSensorDevice")->setProperty("value", 12);
    choose("routeSensorNetwork", 1);
    child("routeSensorAddress")->setProperty("text", "239.192.1.9");
    child("routeSensorPort")->setProperty("value", 61000);
    click("routeSensorSave");

    SensorConfig const saved = stored();
    EXPECT_EQ(saved.portType, 2);
    EXPECT_EQ(saved.binaryMode, 0);
    EXPECT_EQ(saved.meiVersion, 1);
    EXPECT_EQ(saved.device, 12);
    EXPECT_EQ(saved.channel, 4);
    EXPECT_EQ(saved.address, "239.192.1.9");
    EXPECT_EQ(saved.port, 61000);
    EXPECT_EQ(saved.listenAddress, "172.16.0.11");
    EXPECT_EQ(notices(), QStringList{"Settings saved"});

    // A refused configuration is not reported as saved.
    m_manager->refuseConfigChanges(true);
    click("routeSensorSave");
    EXPECT_EQ(notices(), (QStringList{"Settings saved", "Settings not saved"}));
}

TEST_F(RouteSensorPageTest, BackLeavesTheEditorAndTheMonitorPauses)
{
    ASSERT_NE(createPage("DeviceSettingsPage/RouteSensor.qml"), nullptr);
    EXPECT_EQ(text("routeSensorMonitorPause"), "Stop");
    click("routeSensorMonitorPause");
    EXPECT_EQ(text("routeSensorMonitorPause"), "Start");
    click("routeSensorBack");
    EXPECT_EQ(m_sensors.editIndex(), -1);
    EXPECT_EQ(m_sensors.settingsPage(), "qrc:/common/qml/Settings/DeviceSettingsPage/DevicesList.qml");
}

} // namespace
