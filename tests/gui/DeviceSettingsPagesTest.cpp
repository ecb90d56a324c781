// The sensor pages of the settings over the sensor list of a stand-in sensor manager: the list
// and its rows, adding with the single-instance rule, the privileges, the discrepancy display,
// and the editors of an ordinary sensor, the VDR and the SFI transmitter.

#include "SensorEvents.h"
#include "SettingsPagesFixture.h"
#include "QuickItems.h"
#include "SimSiblings.h"
#include "core/App.h"
#include "service/SensorsListModel.h"

namespace {

using velmora::ecs::App;
using velmora::ecs::gui::SensorsListModel;
using velmora::sensors::SensorConfig;
using velmora::sensors::SensorType;

using testsupport::sensorConfig;

class DeviceSettingsPagesTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        // Five sensors are handed to the manager in the order gps-1, gps-2, gyro, vdr, sfi. The
        // tests below read their fields back: the gyro's port type 3 and port 10110 appear as "TCP
        // server | Port: 10110". The gps-1 path /dev/ttyS0 is the value the serial test starts
        // from, and the sfi transmitter key has instance 3.
        guitest::SettingsPagesFixture::SetUp();
        installGuiStandIn();
        SensorConfig gyro = sensorConfig(SensorType::Heading, "gyro", "Gyro");
        gyro.portType = 3;
        gyro.port = 10110;
        gyro.sentences = {{"HDT", true}, {"ROT", false}, {"THS", false}};
        SensorConfig gps = sensorConfig(SensorType::Position, "gps-1", "GPS1");
        gps.portType = 1;
        gps.address = "/dev/ttyS0";
        gps.active = true;
        SensorConfig sfi = sensorConfig(SensorType::SFITransmitter, "sfi", "SFI");
        sfi.portType = 2;
        sfi.address = "239.192.0.1";
        sfi.port = 60001;
        sfi.sfiTransmitters = {{"02:00:5e:10:00:01", 3}};
        m_manager->setSensorConfigs({gps, sensorConfig(SensorType::Position, "gps-2", "GPS2", 1), gyro,
                                     sensorConfig(SensorType::VDR, "vdr", "VDR"), sfi});
        // The manager is registered before initialize(), so the list model loads the five configs
        // and rowCount starts at 5.
        App::GetInstance()->setSensorManager(m_manager);
        m_sensors.initialize();
        harness.engine()->rootContext()->setContextProperty("SensorsSettings", &m_sensors);
    }
    void TearDown() override
    {
        guitest::SettingsPagesFixture::TearDown();
        harness.engine()->rootContext()->setContextProperty("SensorsSettings", nullptr);
        App::GetInstance()->setSensorManager({});
    }
    // The pages read admin privileges from this property of m_guiStandIn. Setting it updates an
    // open page at once.
    void grantPrivileges(bool on) { m_guiStandIn->setProperty("isAdminPrivilegesEnabled", on); }
    // This is a linear search by sensor id. A missing id adds a failure and returns -1 instead of
    // aborting, so the rest of the test still runs.
    int rowOf(char const* id) const
    {
        for (std::size_t row = 0; row < m_sensors.getSensors().size(); ++row) {
            if (m_sensors.getSensors()[row].id == id)
                return int(row);
        }
        ADD_FAILURE() << "no sensor " << id;
        return -1;
    }
    QObject* openEditor(char const* id, char const* page)
    {
        // The row is chosen for editing before the page is created, so the editor opens on that
        // sensor's values.
        m_sensors.editDevice(rowOf(id));
        return createPage(QStringLiteral("DeviceSettingsPage/") + page);
    }
    // Setting currentIndex alone does not emit a ComboBox's activated signal, which normally comes
    // only from user interaction. The signal is therefore invoked by hand with the same index, as
    // a real pick would do.
    void choose(QObject* box, int choice)
    {
        box->setProperty("currentIndex", choice);
        QMetaObject::invokeMethod(box, "activated", Q_ARG(int, choice));
    }
    // Each entry reads "NAME;on;crc" with t or f. The sentenceOn_ buttons toggle the second field
    // and sentenceCrc_ the third.
    QStringList sentences() const { return m_sensors.editSensorSentences(); }

    std::shared_ptr<sim::SimSensorManager> m_manager = std::make_shared<sim::SimSensorManager>();
    SensorsListModel m_sensors;
};

TEST_F(DeviceSettingsPagesTest, TheSensorsPageLoadsTheChosenPageAndShowsTheBackButtonOnTheList)
{
    ASSERT_NE(createPage("OrvaneSettingsPages/Sensors.qml"), nullptr);
    // The list page shows the menu's back button. Editing a sensor hides it, and processEvents
    // lets the page change before it is checked.
    EXPECT_TRUE(m_menu.btnBackIsVisible());
    ASSERT_NE(child("devicesListPage"), nullptr);
    m_sensors.editDevice(rowOf("gyro"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_menu.btnBackIsVisible());
    EXPECT_NE(child("sensorPage"), nullptr);
    // Each round cancels the current edit and then edits vdr and sfi in turn, so the page ends on
    // the SFI transmitter editor.
    for (char const* id : {"vdr", "sfi"}) {
        m_sensors.editCancel();
        m_sensors.editDevice(rowOf(id));
        QCoreApplication::processEvents();
    }
    EXPECT_NE(child("sfiTransmitterPage"), nullptr);
    m_sensors.editCancel();
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_menu.btnBackIsVisible());
}

TEST_F(DeviceSettingsPagesTest, WithoutServicePrivilegesTheListIsReadOnly)
{
    ASSERT_NE(createPage("DeviceSettingsPage/DevicesList.qml"), nullptr);
    EXPECT_FALSE(enabled("devicesAdd"));
    QObject* const row = child("deviceRow_gyro");
    ASSERT_NE(row, nullptr);
    // This passes if the switch is disabled or the row is not privileged; without privileges at
    // least one of the two must hold.
    EXPECT_FALSE(row->findChild<QObject*>("deviceSwitch")->property("enabled").toBool()
                 && row->property("privileged").toBool());
    EXPECT_EQ(child("devicesPrivileges")->property("text").toString(), "Service privileges");
    // The greyed controls say why, and what opens them.
    QQuickItem* hint = qobject_cast<QQuickItem*>(child("devicesPrivilegesHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->property("text").toString(), "Adding, changing and deleting sensors needs service privileges: "
                                                 "press \"Service privileges\" and enter the service password.");

    // Granting privileges updates the open page in place: the hint hides, adding is enabled, the
    // row becomes privileged and the button text changes.
    grantPrivileges(true);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_TRUE(enabled("devicesAdd"));
    EXPECT_TRUE(row->property("privileged").toBool());
    EXPECT_EQ(child("devicesPrivileges")->property("text").toString(), "Cancel privileges");
    // A row shows its priority, name and connection.
    EXPECT_EQ(row->findChild<QObject*>("deviceTitle")->property("text").toString(), "Priority: 0 Name: Gyro");
    EXPECT_EQ(row->findChild<QObject*>("deviceInfo")->property("text").toString(), "TCP server | Port: 10110");
}

TEST_F(DeviceSettingsPagesTest, ASecondVdrIsRefusedWithTheSingleInstanceDialog)
{
    grantPrivileges(true);
    ASSERT_NE(createPage("DeviceSettingsPage/DevicesList.qml"), nullptr);
    QStringList const offered = child("devicesAdd")->property("model").toStringList();
    // After a refusal the box goes back to index 0, so the VDR entry has to sit after that index
    // for the choice to be told apart.
    int const vdr = offered.indexOf("VDR");
    ASSERT_GT(vdr, 0);
    choose(child("devicesAdd"), vdr);
    EXPECT_TRUE(visible("devicesSingleDialog"));
    EXPECT_EQ(child("devicesSingleDialog")->property("title").toString(),
              "Only one sensor of this type is allowed, which type is \"VDR\".");
    EXPECT_EQ(child("devicesAdd")->property("currentIndex").toInt(), 0);
    EXPECT_EQ(m_sensors.rowCount(), 5);
    // The list stays disabled while the single-instance dialog is shown.
    EXPECT_FALSE(enabled("devicesList"));

    // A position receiver may be added as often as wanted.
    choose(child("devicesAdd"), offered.indexOf("Position"));
    EXPECT_EQ(m_sensors.rowCount(), 6);
}

// The add list at the bottom of the settings area, which stands at the window's bottom: every
// type it offers shows whole inside the window, the VDR and the ones after it too.
TEST_F(DeviceSettingsPagesTest, EveryTypeOfTheAddListShowsWholeInsideTheWindow)
{
    grantPrivileges(true);
    // Each size builds a fresh page and deletes it at the end of the round. A failure message
    // carries the size through SCOPED_TRACE.
    for (QSize const size : {QSize(1280, 800), QSize(1920, 1080)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        harness.view()->resize(size);
        harness.root()->setSize(size);
        ASSERT_NE(createPage("DeviceSettingsPage/DevicesList.qml"), nullptr);
        QObject* box = child("devicesAdd");
        QStringList const offered = box->property("model").toStringList();
        ASSERT_TRUE(offered.contains("VDR"));
        auto* popup = box->property("popup").value<QObject*>();
        ASSERT_NE(popup, nullptr);
        QMetaObject::invokeMethod(popup, "open");
        ASSERT_TRUE(testsupport::waitFor([popup] { return popup->property("opened").toBool(); }, "the list to open"));
        auto* list = qobject_cast<QQuickItem*>(popup->property("contentItem").value<QObject*>());
        ASSERT_NE(list, nullptr);
        QCoreApplication::processEvents();
        QRectF const window(QPointF(0, 0), QSizeF(size));
        // Only the part of the popup list inside the window counts as shown, so an entry the
        // window clips fails even if the list holds it.
        QRectF const shown = list->mapRectToScene(QRectF(0, 0, list->width(), list->height())) & window;
        for (int index = 0; index < offered.size(); ++index) {
            // An entry the list scrolls to counts as shown.
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 3)); // Contain
            QQuickItem* entry = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, index));
            ASSERT_NE(entry, nullptr) << offered[index].toStdString() << " list " << list->height();
            QRectF const rect = entry->mapRectToScene(QRectF(0, 0, entry->width(), entry->height()));
            // The half-pixel margin allows for fractional positions after mapping to the scene.
            EXPECT_TRUE(shown.adjusted(-0.5, -0.5, 0.5, 0.5).contains(rect))
                << offered[index].toStdString() << " at " << rect.top() << ".." << rect.bottom() << " of "
                << shown.top() << ".." << shown.bottom();
        }
        QMetaObject::invokeMethod(popup, "close");
        // The page is deleted and m_page set to null, so the next round's createPage starts clean
        // and nothing later uses the deleted pointer.
        delete m_page;
        m_page = nullptr;
    }
}

TEST_F(DeviceSettingsPagesTest, APositionDiscrepancyShowsItsDistanceInTheOperatorsUnit)
{
    ASSERT_NE(createPage("DeviceSettingsPage/DevicesList.qml"), nullptr);
    QObject* const row = child("deviceRow_gps-2");
    ASSERT_NE(row, nullptr);
    // The discrepancy stays hidden until the model reports one for this sensor.
    EXPECT_FALSE(row->findChild<QObject*>("deviceDiscrepancy")->property("visible").toBool());
    // Unit 0 shows cables: the fourth value, 1852 m, is one nautical mile and so 10 cables, shown
    // as "10.00 cbl". The third value, 90.0, is the bearing.
    ecs()->setSetting(velmora::ecs::settings::EcsSettings::UNITS_SMALL_DISTANCE, 0);
    emit m_sensors.sensorDiscrepancyChanged("gps-2", {60.5, 5.25, 90.0, 1852.0});
    QString const shown = row->findChild<QObject*>("deviceDiscrepancyText")->property("text").toString();
    EXPECT_TRUE(shown.contains("Distance 10.00 cbl")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Bearing 90.0°")) << shown.toStdString();
    EXPECT_TRUE(row->findChild<QObject*>("deviceDiscrepancy")->property("visible").toBool());
    // Switching the unit to 1 reformats the same report in metres without a new signal.
    ecs()->setSetting(velmora::ecs::settings::EcsSettings::UNITS_SMALL_DISTANCE, 1);
    EXPECT_TRUE(row->findChild<QObject*>("deviceDiscrepancyText")->property("text").toString().contains("Distance 1852 m"));
    // A list of another length leaves the display as it was.
    emit m_sensors.sensorDiscrepancyChanged("gps-2", {1.0});
    EXPECT_TRUE(row->findChild<QObject*>("deviceDiscrepancyText")->property("text").toString().contains("1852 m"));
}

TEST_F(DeviceSettingsPagesTest, HdgSwitchesOffTheOtherHeadingSentencesAndRotLeavesHdg)
{
    ASSERT_NE(openEditor("gyro", "Sensor.qml"), nullptr);
    m_sensors.setEditSensorSentences({"HCR;t;f", "HDG;f;f", "HDT;t;t", "ROT;f;f", "THS;t;f", "VDO;t;f", "VHW;t;t"});
    // Switching HDG on turns HDG on and every other sentence off, CRC flags included, so HDT;t;t
    // becomes HDT;f;f.
    emitSignal(child("sentenceOn_HDG"), "clicked");
    EXPECT_EQ(sentences(), (QStringList{"HCR;f;f", "HDG;t;f", "HDT;f;f", "ROT;f;f", "THS;f;f", "VDO;f;f", "VHW;f;f"}));
    // Switching ROT on leaves HDG on; the other sentences stay off.
    emitSignal(child("sentenceOn_ROT"), "clicked");
    EXPECT_EQ(sentences(), (QStringList{"HCR;f;f", "HDG;t;f", "HDT;f;f", "ROT;t;f", "THS;f;f", "VDO;f;f", "VHW;f;f"}));
    emitSignal(child("sentenceCrc_ROT"), "clicked");
    EXPECT_TRUE(sentences().contains("ROT;t;t"));
}

TEST_F(DeviceSettingsPagesTest, TheInsSentenceNamesTheSensorInsAndGivesTheNameBackWhenOff)
{
    ASSERT_NE(openEditor("gps-1", "Sensor.qml"), nullptr);
    EXPECT_EQ(child("sensorName")->property("text").toString(), "GPS1");
    QStringList const before = sentences();
    // Switching NSR* on renames the sensor to INS. Switching it off again restores the name GPS1
    // and the exact sentence list from before.
    emitSignal(child("sentenceOn_NSR*"), "clicked");
    EXPECT_EQ(child("sensorName")->property("text").toString(), "INS");
    EXPECT_TRUE(sentences().contains("NSR*;t;f"));
    emitSignal(child("sentenceOn_NSR*"), "clicked");
    EXPECT_EQ(child("sensorName")->property("text").toString(), "GPS1");
    EXPECT_EQ(sentences(), before);
}

TEST_F(DeviceSettingsPagesTest, RefusalsOfTheSensorManagerAreToldOnTheList)
{
    grantPrivileges(true);
    ASSERT_NE(createPage("DeviceSettingsPage/DevicesList.qml"), nullptr);
    // From here the manager refuses every change. Each call produces one notice naming the sensor
    // by its display name, and no row is removed.
    m_manager->refuseConfigChanges(true);
    m_sensors.deleteSensor(rowOf("gps-1"));
    // The gyro was not set active in SetUp, so switching it means switching it on, as the notice
    // says.
    m_sensors.switchSensor(rowOf("gyro"));
    m_sensors.setSensorPriority("gps-2", 4);
    EXPECT_EQ(notices(), (QStringList{"The sensor manager did not delete the sensor \"GPS1\"",
                                      "The sensor manager did not switch on the sensor \"Gyro\"",
                                      "The sensor manager did not change the priority of the sensor \"GPS2\""}));
    EXPECT_EQ(m_sensors.rowCount(), 5);
}

TEST_F(DeviceSettingsPagesTest, ReservedNamesAreRefusedAndASaveSaysWhetherItWasTaken)
{
    ASSERT_NE(openEditor("gyro", "Sensor.qml"), nullptr);
    EXPECT_EQ(child("sensorInterface")->property("currentText").toString(), "TCP server");
    // Each reserved name opens the reserved-name dialog instead of saving. The dialog is closed,
    // and the short wait gives it time to finish closing before the next round.
    for (char const* reserved : {"DR", "MAN", "M_1"}) {
        child("sensorName")->setProperty("text", reserved);
        click("sensorSave");
        EXPECT_TRUE(visible("sensorReservedDialog")) << reserved;
        QMetaObject::invokeMethod(child("sensorReservedDialog"), "close");
        QTest::qWait(300);
    }
    // Refused names send no notice and leave the saved name as it was.
    EXPECT_TRUE(notices().isEmpty());
    EXPECT_EQ(m_manager->getSensorNameById("gyro"), "Gyro");

    child("sensorName")->setProperty("text", "Gyro 2");
    // A valid name and port save with one notice. Then the manager's refusal turns the same save
    // into "Settings not saved".
    child("sensorServerPort")->setProperty("value", 10200);
    click("sensorSave");
    EXPECT_EQ(notices(), QStringList{"Settings saved"});
    EXPECT_EQ(m_manager->getSensorNameById("gyro"), "Gyro 2");
    m_manager->refuseConfigChanges(true);
    click("sensorSave");
    EXPECT_EQ(notices(), (QStringList{"Settings saved", "Settings not saved"}));
}

TEST_F(DeviceSettingsPagesTest, ASerialDeviceThatIsNotThereIsRefusedWithTheReason)
{
    // The machine has the first serial line only.
    ASSERT_TRUE(QDir().mkpath(m_root.path() + "/dev"));
    QFile device(m_root.path() + "/dev/ttyS0");
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    ASSERT_NE(openEditor("gps-1", "Sensor.qml"), nullptr);
    QObject* path = child("sensorPath");
    EXPECT_EQ(path->property("editText").toString(), "/dev/ttyS0");
    path->setProperty("editText", "/dev/ttyS9");
    click("sensorSave");
    EXPECT_EQ(notices(), QStringList{"Settings not saved: no device /dev/ttyS9"});
    path->setProperty("editText", "/dev/ttyS0");
    click("sensorSave");
    EXPECT_EQ(notices(), (QStringList{"Settings not saved: no device /dev/ttyS9", "Settings saved"}));
}

TEST_F(DeviceSettingsPagesTest, TheVdrAndSfiTransmitterPagesShowAndSaveTheirKeys)
{
    ASSERT_NE(openEditor("vdr", "VdrSensor.qml"), nullptr);
    // The VDR page shows the VDR_SFI key straight from the sensor settings of m_owner.
    EXPECT_EQ(child("vdrSfi")->property("text").toString(), m_owner->sensorSettings()
                  ->getSetting(velmora::ecs::settings::SensorSettings::VDR_SFI).toString());
    // The back button ends the edit, so editIndex returns to -1.
    click("vdrBack");
    EXPECT_EQ(m_sensors.editIndex(), -1);
    delete m_page;
    m_page = nullptr;

    ASSERT_NE(openEditor("sfi", "SfiTransmitter.qml"), nullptr);
    // Interface 0 holds the transmitter from SetUp: it is on, with instance 3.
    EXPECT_EQ(child("sfiInterface_0")->findChild<QObject*>("sfiInterfaceInstance")->property("value").toInt(), 3);
    EXPECT_TRUE(child("sfiInterface_0")->findChild<QObject*>("sfiInterfaceOn")->property("checked").toBool());
    // Turning on interface 1 with instance 5 and saving adds a second transmitter. Its key comes
    // from that interface row of the page.
    child("sfiInterface_1")->findChild<QObject*>("sfiInterfaceOn")->setProperty("checked", true);
    child("sfiInterface_1")->findChild<QObject*>("sfiInterfaceInstance")->setProperty("value", 5);
    click("sfiSave");
    EXPECT_EQ(notices(), QStringList{"Settings saved"});
    std::vector<SensorConfig> configs;
    m_manager->getSensorConfigs(configs);
    auto const saved = std::find_if(configs.begin(), configs.end(), [](auto const& c) { return c.id == "sfi"; });
    ASSERT_EQ(saved->sfiTransmitters.size(), 2u);
    EXPECT_EQ(saved->sfiTransmitters[1].interfaceKey, "02:00:5e:10:00:02");
    EXPECT_EQ(saved->sfiTransmitters[1].instance, 5);
}

// Scrolling the sensor editor over the antenna offset, which the officer has not clicked into,
// scrolls the editor and leaves the offset as it was.
TEST_F(DeviceSettingsPagesTest, TheWheelOverTheAntennaOffsetScrollsTheEditor)
{
    // The small window makes the editor taller than its view, so it has room to scroll.
    harness.view()->resize(900, 400);
    harness.root()->setSize(QSizeF(900, 400));
    ASSERT_NE(openEditor("gyro", "Sensor.qml"), nullptr);
    // The sentence list below the offsets makes the editor longer than its place.
    m_sensors.setEditSensorSentences({"HCR;t;f", "HDG;f;f", "HDT;t;t", "HRM;f;f", "ROT;f;f", "THS;t;f", "VDO;t;f",
                                      "VHW;t;t", "VBW;f;f", "ZDA;f;f", "GGA;f;f", "RMC;f;f", "VTG;f;f"});
    QQuickItem* page = scrollingPageOf("sensorPosX");
    ASSERT_NE(page, nullptr);
    // The wheel is sent only once the content is taller than the view. Before that there is
    // nothing to scroll and the check would prove nothing.
    ASSERT_TRUE(testsupport::waitFor(
        [page] { return page->property("contentHeight").toReal() > page->height(); }, "the editor laid out"));
    QObject* box = child("sensorPosX");
    QString const shown = box->property("displayValue").toString();
    // Three wheel notches are sent, each an angle delta of -120, which scrolls down. They are
    // aimed at the middle of the offset box, which has not been clicked into.
    for (int notch = 0; notch < 3; ++notch)
        wheel("sensorPosX", -120, qobject_cast<QQuickItem*>(box)->width() / 2);
    // The editor must have moved down and come to rest, and then the offset's text must be
    // unchanged.
    EXPECT_TRUE(testsupport::waitFor(
        [page] { return page->property("contentY").toReal() > 0 && !page->property("moving").toBool(); },
        "the editor to scroll"));
    EXPECT_EQ(box->property("displayValue").toString(), shown);
}

// A port the sensors model refuses is told in its words and nothing is saved: the box keeps what
// was typed for the model to judge instead of bringing it into the box's range unseen.
TEST_F(DeviceSettingsPagesTest, APortTheModelRefusesIsToldAndNothingIsSaved)
{
    // This returns the gyro's saved port, or -1 if the manager no longer has a gyro.
    auto savedPort = [this] {
        std::vector<SensorConfig> configs;
        m_manager->getSensorConfigs(configs);
        auto const gyro = std::find_if(configs.begin(), configs.end(), [](auto const& c) { return c.id == "gyro"; });
        return gyro == configs.end() ? -1 : int(gyro->port);
    };
    ASSERT_NE(openEditor("gyro", "Sensor.qml"), nullptr);
    // The name is changed too, so that each refused save can also be seen to leave the name
    // "Gyro".
    child("sensorName")->setProperty("text", "Gyro 2");
    struct Case { char const* typed; char const* shown; char const* notice; char const* said; };
    // Letters or an emptied box are no number: the box shows again the port it kept (the last one
    // typed), says that nothing was changed, and that port is judged. They counted as port 0.
    for (Case const& c : {Case{"0", "0", "Settings not saved: The port 0 is not a port from 1 to 65535", ""},
                          Case{"65536", "65536", "Settings not saved: The port 65536 is not a port from 1 to 65535", ""},
                          Case{"abc", "65536", "Settings not saved: The port 65536 is not a port from 1 to 65535",
                               "Not a number: nothing was changed"},
                          Case{"", "65536", "Settings not saved: The port 65536 is not a port from 1 to 65535",
                               "Empty entry: nothing was changed"}}) {
        SCOPED_TRACE(c.typed);
        // The notices are cleared every round, so each round expects exactly one notice.
        m_info.clear();
        typeInto("sensorServerPort", c.typed);
        click("sensorSave");
        EXPECT_EQ(child("sensorServerPort")->property("displayValue").toString(), c.shown);
        EXPECT_EQ(testsupport::nothingChangedSaid(child("sensorServerPort")), c.said);
        EXPECT_EQ(notices(), QStringList{c.notice});
        // After every refusal the saved port is still 10110 and the name still "Gyro".
        EXPECT_EQ(savedPort(), 10110);
        EXPECT_EQ(m_manager->getSensorNameById("gyro"), "Gyro");
    }
    m_info.clear();
    // A port inside 1..65535 saves, and 10200 reaches the manager.
    typeInto("sensorServerPort", "10200");
    click("sensorSave");
    EXPECT_EQ(notices(), QStringList{"Settings saved"});
    EXPECT_EQ(savedPort(), 10200);
}

} // namespace
