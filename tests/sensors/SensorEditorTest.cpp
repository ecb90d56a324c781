// The editor of one sensor: the page's map of the edited sensor, what a saved map stores in the
// sensor manager, the sentence list with its INS mode, the talker list, and the refusals.

#include "CapturingLogger.h"
#include "SimSiblings.h"
#include "core/App.h"
#include "core/Resources.h"
#include "service/SensorsListModel.h"
#include "settings/SensorSettings.h"

#include <TestSupport.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace {

using velmora::ecs::App;
using velmora::ecs::gui::SensorsListModel;
using velmora::sensors::SensorConfig;
using velmora::sensors::SensorType;

// Test fixture that points the settings model at a sensor manager. The manager is put into the App
// singleton, whose notify callback records only event ids. It also sets up a temporary system root
// holding four serial device files. Each test opens one sensor with edit(), saves a map, and reads
// back what the manager stored.
class SensorEditorTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        // The serial devices of this machine, as the stand-in sensor manager lists them.
        qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(m_root.path()));
        // The dev folder must exist before the device files can be created in it. An ASSERT
        // failure here ends SetUp, and gtest then skips the test body.
        QDir().mkpath(m_root.filePath("dev"));
        for (char const* device : {"ttyS0", "ttyS1", "ttyS2", "ttyS3"}) {
            QFile file(m_root.filePath(QStringLiteral("dev/") + device));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // Only the event id is kept. edit() clears this list, so a test sees only what its own
        // save sent; a refused save should leave it empty.
        manager->setNotify([this](int eventId, std::any const&) { notified.push_back(eventId); });
        // The model reaches the manager through the App singleton. TearDown puts back an empty
        // pointer so this fixture's manager does not outlive the test.
        App::GetInstance()->setSensorManager(manager);
    }
    void TearDown() override
    {
        // The steps run in the reverse order of SetUp: the singleton is emptied and the system
        // root is dropped before the log capture ends.
        App::GetInstance()->setSensorManager({});
        qunsetenv("ECS_SYSTEM_ROOT");
        CapturedLogTest::TearDown();
    }
    // Serves one sensor and opens it.
    void edit(SensorConfig config)
    {
        // The manager holds exactly one config with a fixed id, so row 0 of the model is always
        // the edited sensor. The order matters: the configs are served, the model reads them, row
        // 0 is opened, and only then is the page map taken. Notifications raised by this setup are
        // cleared.
        config.id = "edited";
        manager->setSensorConfigs({config});
        model.readSensors();
        model.editDevice(0);
        params = model.getEditableSensorParameters();
        notified.clear();
    }
    // at() throws if the manager holds no config, so a test fails loudly instead of reading
    // garbage.
    SensorConfig stored() const
    {
        std::vector<SensorConfig> configs;
        manager->getSensorConfigs(configs);
        return configs.at(0);
    }
    static SensorConfig ofType(SensorType type)
    {
        // Every other field keeps its default. A refused edit leaves the default port kind 100
        // untouched.
        SensorConfig config;
        config.type = type;
        return config;
    }
    // The map an ordinary sensor page sends with a TCP server port.
    QVariantMap pageMap() const
    {
        // PortType 3 is the kind that goes with TcpSrvPort, as the server map in the refusal test
        // also shows. This gives most tests a port that is accepted, so they exercise only the
        // field under test.
        QVariantMap map = params;
        map.insert("PortType", 3);
        map.insert("TcpSrvPort", 10110);
        return map;
    }

    testsupport::TempDir m_root;
    std::shared_ptr<sim::SimSensorManager> manager = std::make_shared<sim::SimSensorManager>();
    std::vector<int> notified;
    SensorsListModel model;
    QVariantMap params;
};

TEST_F(SensorEditorTest, TheTimeoutShowsWholeSecondsAndIsStoredInMilliseconds)
{
    // The timeout is shown in whole seconds, truncated, and saved back in milliseconds. For
    // example, 5500 ms is shown as 5, and saving 5 stores 5000, so the half second is lost.
    SensorConfig gps = ofType(SensorType::Position);
    gps.timeout = 5500;
    edit(gps);
    EXPECT_EQ(params.value("Timeout").toInt(), 5);
    QVariantMap map = pageMap();
    map.insert("Timeout", 5);
    QSignalSpy changed(&model, &SensorsListModel::sensorParametersChanged);
    ASSERT_TRUE(model.setEditableSensorParameters(map));
    EXPECT_EQ(stored().timeout, 5000u);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(SensorEditorTest, OnlyTwoLetterTalkersAreStored)
{
    edit(ofType(SensorType::Position));
    // With no talkers configured, the page shows "*". On save, the entries "GNS" and "*" are
    // dropped and the order of GP and GL is kept. An empty string stores no talkers at all.
    EXPECT_EQ(params.value("Talkers").toString(), "*");
    QVariantMap map = pageMap();
    map.insert("Talkers", "GP,GNS,*,GL");
    ASSERT_TRUE(model.setEditableSensorParameters(map));
    EXPECT_EQ(stored().talkers, (std::vector<std::string>{"GP", "GL"}));
    map.insert("Talkers", "");
    ASSERT_TRUE(model.setEditableSensorParameters(map));
    EXPECT_TRUE(stored().talkers.empty());
}

std::vector<std::string> storedSentences(SensorConfig const& config)
{
    // Flattens the stored sentences so they compare as strings: each is its formatter, plus "+crc"
    // when its checksum is checked.
    std::vector<std::string> result;
    for (auto const& sentence : config.sentences)
        result.push_back(sentence.formatter + (sentence.checkCrc ? "+crc" : ""));
    return result;
}

TEST_F(SensorEditorTest, SentencesSwitchedOnAreStoredWithTheirChecksumFlag)
{
    SensorConfig gps = ofType(SensorType::Position);
    gps.sentences = {{"GGA", true}, {"ZDA", false}};
    edit(gps);
    // Each entry reads as name;on;checksum. The configured GGA and ZDA show as on with their
    // checksum flag. Sentences that are not configured, such as NSR* and RMC, show as f;f.
    QStringList const shown = model.editSensorSentences();
    EXPECT_TRUE(shown.contains("GGA;t;t"));
    EXPECT_TRUE(shown.contains("ZDA;t;f"));
    EXPECT_TRUE(shown.contains("NSR*;f;f"));
    EXPECT_TRUE(shown.contains("RMC;f;f"));

    struct Case {
        QStringList list;
        std::vector<std::string> stored;
        bool ins;
    };
    // Case one: a checksum flag on a switched-off NSR* stores nothing. Case two: switching NSR* on
    // stores it as "NSR" without the asterisk and turns is_ins on. Case three: a two-field entry
    // is dropped, while "x" in the middle field still stores RMC with its checksum.
    Case const cases[] = {{{"GGA;t;t", "NSR*;f;t", "ZDA;f;f"}, {"GGA+crc"}, false},
                          {{"GGA;t;t", "NSR*;t;f", "ZDA;f;f"}, {"GGA+crc", "NSR"}, true},
                          {{"GGA;t", "RMC;x;t"}, {"RMC+crc"}, false}};
    for (Case const& entry : cases) {
        model.setEditSensorSentences(entry.list);
        ASSERT_TRUE(model.setEditableSensorParameters(pageMap()));
        EXPECT_EQ(storedSentences(stored()), entry.stored) << entry.list.join(' ').toStdString();
        EXPECT_EQ(model.getEditableSensorParameters().value("is_ins").toBool(), entry.ins);
    }
}

TEST_F(SensorEditorTest, InsModeKeepsTheInsSentencesAndRestoresTheListWhenOff)
{
    edit(ofType(SensorType::Position));
    QStringList const before{"GGA;t;t", "NSR*;f;t", "VTG;t;f"};
    model.setEditSensorSentences(before);
    QSignalSpy changed(&model, &SensorsListModel::editSensorSentencesChanged);
    // Turning INS on switches GGA off and NSR* on with its checksum, and leaves VTG as it was.
    // Turning it on a second time changes nothing and emits no signal. Turning it off restores the
    // list exactly as it stood before.
    model.setInsEnabled(true);
    EXPECT_EQ(model.editSensorSentences(), (QStringList{"GGA;f;f", "NSR*;t;t", "VTG;t;f"}));
    model.setInsEnabled(true);
    EXPECT_EQ(changed.count(), 1);
    model.setInsEnabled(false);
    EXPECT_EQ(model.editSensorSentences(), before);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(SensorEditorTest, OneSentenceEntryIsRewrittenAndTheChecksumNeedsItOn)
{
    edit(ofType(SensorType::Heading));
    model.setEditSensorSentences({"HDG;f;f", "HDT;t;t"});
    QSignalSpy changed(&model, &SensorsListModel::editSensorSentencesChanged);
    // HDG is switched on with its checksum. HDT is switched off, which clears its checksum even
    // though true was passed for it. Together the two calls emit one change signal.
    model.setSentenceEnabled("HDG", true, true, false);
    model.setSentenceEnabled("HDT", false, true, true);
    EXPECT_EQ(model.editSensorSentences(), (QStringList{"HDG;t;t", "HDT;f;f"}));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(SensorEditorTest, TalkersMoveByOneWithinTheList)
{
    // No sensor is opened here, so the talker list is tested on its own.
    model.setEditSensorTalkers({"GP;t", "GL;t", "GN;f"});
    // changeTalkerPriority returns the talker's new index. Moving the first entry up or the last
    // entry down leaves it where it is. Moving index 2 up swaps GN and GL, giving index 1.
    EXPECT_EQ(model.changeTalkerPriority(0, true), 0);
    EXPECT_EQ(model.changeTalkerPriority(2, false), 2);
    EXPECT_EQ(model.changeTalkerPriority(2, true), 1);
    EXPECT_EQ(model.editSensorTalkers(), (QStringList{"GP;t", "GN;f", "GL;t"}));
    model.setTalkerEnabled("GN", true);
    EXPECT_EQ(model.editSensorTalkers().at(1), "GN;t");
}

TEST_F(SensorEditorTest, TheMapShowsThePortByKind)
{
    SensorConfig server = ofType(SensorType::Heading);
    server.portType = 3;
    server.port = 10110;
    edit(server);
    // For port kind 3 the IP shown is 127.0.0.1. Path falls back to /dev/ttyS0, the first device
    // file in the temporary root.
    EXPECT_EQ(params.value("IP").toString(), "127.0.0.1");
    EXPECT_EQ(params.value("Port").toInt(), 10110);
    EXPECT_EQ(params.value("Type").toString(), "Heading");
    EXPECT_EQ(params.value("Path").toString(), "/dev/ttyS0");
    EXPECT_EQ(params.value("AvailablePorts").toList(), (QVariantList{0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(params.value("isPosition").toBool());

    SensorConfig client = ofType(SensorType::Position);
    client.portType = 0;
    client.address = "10.0.0.7";
    edit(client);
    EXPECT_EQ(params.value("IP").toString(), "10.0.0.7");
    EXPECT_TRUE(params.value("isPosition").toBool());

    SensorConfig grouped = ofType(SensorType::Position);
    grouped.portType = 2;
    grouped.address = "239.192.0.4"; // group 3 of the stand-in
    grouped.port = 60004;
    edit(grouped);
    EXPECT_EQ(params.value("TrGroupName").toString(), "NAVD");

    // A Pelorus map carries no IP or serial device list, but it still carries the talkers.
    edit(ofType(SensorType::Pelorus));
    EXPECT_FALSE(params.contains("IP"));
    EXPECT_FALSE(params.contains("TTYs"));
    EXPECT_TRUE(params.contains("Talkers"));
}

TEST_F(SensorEditorTest, TheSerialPortIsStoredAndOutOfRangeOptionsAbandonTheEdit)
{
    edit(ofType(SensorType::Position));
    QVariantMap serial = params;
    // BaudRate and Bits arrive as strings, as the page sends them, and are stored as numbers.
    serial.insert({{"PortType", 1}, {"Path", "/dev/ttyS1"}, {"BaudRate", "9600"}, {"Bits", "7"},
                   {"Parity", 2}, {"StopBits", 1}, {"Mode", 3}});
    ASSERT_TRUE(model.setEditableSensorParameters(serial));
    SensorConfig const saved = stored();
    EXPECT_EQ(saved.portType, 1);
    EXPECT_EQ(saved.address, "/dev/ttyS1");
    EXPECT_EQ(saved.baudRate, 9600);
    EXPECT_EQ(saved.dataBits, 7);
    EXPECT_EQ(saved.parity, 2);
    EXPECT_EQ(saved.stopBits, 1);
    EXPECT_EQ(saved.lineMode, 3);

    struct Case {
        char const* key;
        QVariant value;
        char const* logged;
    };
    Case const cases[] = {{"Parity", 5, "invalid parity value"},
                          {"Bits", 4, "invalid character_size value"},
                          {"StopBits", 3, "invalid stop_bits value"},
                          {"Mode", 4, "The serial line's mode, bits, parity or stop bits are not valid"}};
    notified.clear();
    // Each case changes one option on the accepted serial map. Each must be refused and logged at
    // INFO.
    for (Case const& entry : cases) {
        QVariantMap map = serial;
        map.insert(entry.key, entry.value);
        EXPECT_FALSE(model.setEditableSensorParameters(map)) << entry.key;
        EXPECT_TRUE(m_log->contains(velmora::logger::INFO, entry.logged)) << entry.logged;
    }
    QVariantMap badTimeout = pageMap();
    badTimeout.insert("Timeout", -1);
    EXPECT_FALSE(model.setEditableSensorParameters(badTimeout));
    QVariantMap badServerPort = pageMap();
    badServerPort.insert("TcpSrvPort", 70000);
    EXPECT_FALSE(model.setEditableSensorParameters(badServerPort));
    // None of the refused saves above sent a notification.
    EXPECT_TRUE(notified.empty());
}

TEST_F(SensorEditorTest, ValuesNoPortOrLineCanHaveAreRefusedWithTheirReason)
{
    SensorConfig const original = ofType(SensorType::Position);
    edit(original);
    QVariantMap const tcp{{"PortType", 0}, {"TcpIP", "10.0.0.7"}, {"TcpPort", 10110}};
    QVariantMap const udp{{"PortType", 5}, {"UdpSenderIP", "10.0.0.7"}, {"UdpSenderPort", 10110}};
    QVariantMap const multicast{{"PortType", 2}, {"UdpSenderIP", "239.192.0.1"}, {"UdpSenderPort", 60001},
                                {"ListenAddress", ""}};
    QVariantMap const serial{{"PortType", 1}, {"Path", "/dev/ttyS1"}, {"BaudRate", "4800"}, {"Bits", "8"},
                             {"Parity", 0}, {"StopBits", 0}, {"Mode", 0}};
    QVariantMap const server{{"PortType", 3}, {"TcpSrvPort", 10110}};
    QVariantMap const receiver{{"PortType", 4}, {"UdpReceiverPort", 10110}};
    struct Case {
        QVariantMap base;
        char const* key;
        QVariant value;
        QString refusal; // empty: taken
    };
    // Port 1 and port 65535 are accepted, while 0 and 65536 are refused. "/dev/../dev/ttyS1" is
    // refused even though it names an existing device.
    Case const cases[] = {
        {tcp, "TcpPort", 0, "The port 0 is not a port from 1 to 65535"},
        {tcp, "TcpPort", 65536, "The port 65536 is not a port from 1 to 65535"},
        {tcp, "TcpPort", 1, ""},
        {tcp, "TcpIP", "10.0.0", "\"10.0.0\" is no IPv4 address"},
        {udp, "UdpSenderPort", 0, "The port 0 is not a port from 1 to 65535"},
        {server, "TcpSrvPort", 0, "The port 0 is not a port from 1 to 65535"},
        {server, "TcpSrvPort", 65536, "The port 65536 is not a port from 1 to 65535"},
        {server, "TcpSrvPort", 1, ""},
        {receiver, "UdpReceiverPort", 0, "The port 0 is not a port from 1 to 65535"},
        {receiver, "UdpReceiverPort", 65535, ""},
        {serial, "Path", "/dev/ttyS9", "no device /dev/ttyS9"},
        {serial, "Path", "/dev/ttyS2", ""},
        {serial, "Path", "ttyS1", "\"ttyS1\" is no device under /dev"},
        {serial, "Path", "/tmp/ttyS1", "\"/tmp/ttyS1\" is no device under /dev"},
        {serial, "Path", "/dev/../dev/ttyS1", "\"/dev/../dev/ttyS1\" is no device under /dev"},
        {serial, "Path", "/dev/", "\"/dev/\" is no device under /dev"},
        {serial, "Path", "", "\"\" is no device under /dev"},
        {multicast, "UdpSenderPort", 0, "The port 0 is not a port from 1 to 65535"},
        {serial, "BaudRate", "1", "1 baud is not a serial line speed"},
        {serial, "BaudRate", "4801", "4801 baud is not a serial line speed"},
        {serial, "BaudRate", "fast", "fast baud is not a serial line speed"},
        {serial, "BaudRate", "38400", ""},
        {serial, "BaudRate", "4800", ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value.toString().toStdString());
        // Each case starts from the server page map. The base map then replaces PortType and its
        // fields, and the key under test is set last.
        QVariantMap map = pageMap();
        map.insert(c.base);
        map.insert(c.key, c.value);
        // lastRefusal holds the reason for the latest save and is empty when the save was taken.
        // Each reason is also logged with the "sensor settings refused: " prefix.
        EXPECT_EQ(model.setEditableSensorParameters(map), c.refusal.isEmpty());
        EXPECT_EQ(model.lastRefusal(), c.refusal);
        if (!c.refusal.isEmpty()) {
            EXPECT_TRUE(m_log->contains(velmora::logger::INFO, "sensor settings refused: " + c.refusal.toStdString()));
        }
    }
    // The last case that was taken wins. The serial cases "38400" and then "4800" were both
    // accepted, so the stored rate is 4800.
    EXPECT_EQ(stored().baudRate, 4800);
}

TEST_F(SensorEditorTest, AnSfiInstanceOrInterfaceKeyOutOfRangeRefusesTheWholeEdit)
{
    edit(ofType(SensorType::SFITransmitter));
    QVariantMap map{{"PortType", 2}, {"UdpSenderIP", "239.192.0.1"}, {"UdpSenderPort", 60001}, {"ListenAddress", ""}};
    struct Case {
        QString entry;
        QString refusal;
    };
    // Entries read as state;instance;key (address). The instance must lie between 0 and 255, and
    // the key must be 1 to 17 characters long. For example, "02:00:5e:10:00:01" is 17 characters
    // and is accepted, while adding ":ff" makes it 20 and is refused.
    Case const cases[] = {
        {"ON;300;02:00:5e:10:00:01 (192.168.10.11)", "The SFI instance 300 is not a number from 0 to 255"},
        {"ON;-1;02:00:5e:10:00:01 (192.168.10.11)", "The SFI instance -1 is not a number from 0 to 255"},
        {"ON;x;02:00:5e:10:00:01 (192.168.10.11)", "The SFI instance x is not a number from 0 to 255"},
        {"ON;3;02:00:5e:10:00:01:ff (192.168.10.11)",
         "The interface key \"02:00:5e:10:00:01:ff\" is not 1 to 17 characters long"},
        {"ON;3; (192.168.10.11)", "The interface key \"\" is not 1 to 17 characters long"},
        {"ON;255;02:00:5e:10:00:01", ""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        map.insert("SfiCollisionDetectionConfig", QStringList{"ON;1;02:00:5e:10:00:02 (172.16.0.11)", c.entry});
        EXPECT_EQ(model.setEditableSensorParameters(map), c.refusal.isEmpty());
        EXPECT_EQ(model.lastRefusal(), c.refusal);
    }
    // The two stored transmitters are the fixed first entry and the last case. The last case is
    // taken even though it has no address in parentheses.
    ASSERT_EQ(stored().sfiTransmitters.size(), 2u);
    EXPECT_EQ(stored().sfiTransmitters[1].instance, 255);
    EXPECT_EQ(stored().sfiTransmitters[1].interfaceKey, "02:00:5e:10:00:01");
}

TEST_F(SensorEditorTest, AMapWithoutAPortKindStoresNoPort)
{
    SensorConfig client = ofType(SensorType::Position);
    client.portType = 0;
    client.address = "10.0.0.7";
    edit(client);
    QVariantMap map = params;
    map.remove("PortType");
    ASSERT_TRUE(model.setEditableSensorParameters(map));
    // A map with no PortType stores port kind 100, even though the sensor was a TCP client with
    // kind 0.
    EXPECT_EQ(stored().portType, 100);
}

TEST_F(SensorEditorTest, TheSfiTransmitterKeepsTheInterfacesSwitchedOn)
{
    edit(ofType(SensorType::SFITransmitter));
    QVariantMap map{{"PortType", 2}, {"UdpSenderIP", "239.192.0.1"}, {"UdpSenderPort", 60001}, {"ListenAddress", ""},
                    {"SfiCollisionDetectionConfig",
                     QStringList{"ON;3;02:00:5e:10:00:01 (192.168.10.11)", "OFF;0;02:00:5e:10:00:02 (172.16.0.11)", "ON;4"}}};
    // Only entries that are ON and carry a key are stored. The OFF entry is still shown after the
    // save, but "ON;4", which has no key, is gone from both the store and the page.
    ASSERT_TRUE(model.setEditableSensorParameters(map));
    ASSERT_EQ(stored().sfiTransmitters.size(), 1u);
    EXPECT_EQ(stored().sfiTransmitters[0].interfaceKey, "02:00:5e:10:00:01");
    EXPECT_EQ(stored().sfiTransmitters[0].instance, 3);
    EXPECT_EQ(model.getEditableSensorParameters().value("SfiCollisionDetectionConfig").toStringList(),
              (QStringList{"ON;3;02:00:5e:10:00:01 (192.168.10.11)", "OFF;0;02:00:5e:10:00:02 (172.16.0.11)"}));
}

TEST_F(SensorEditorTest, ARefusedEditSendsNothingElseAndIsNotReadAgain)
{
    edit(ofType(SensorType::Position));
    // With the manager refusing every change, the save must fail. The model must then neither emit
    // a change signal nor reread the sensor list.
    manager->refuseConfigChanges(true);
    QSignalSpy reread(&model, &SensorsListModel::sensorsListChanged);
    QSignalSpy changed(&model, &SensorsListModel::sensorParametersChanged);
    EXPECT_FALSE(model.setEditableSensorParameters(pageMap()));
    EXPECT_EQ(reread.count(), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(stored().portType, 100);
}

TEST_F(SensorEditorTest, TheVdrKeysAreStoredOnlyOnceTheSensorManagerTookTheConfiguration)
{
    using velmora::ecs::settings::SensorSettings;
    velmora::ecs::registerResources();
    testsupport::TempDir dir;
    SensorSettings vdrSettings(dir.path(), nullptr);
    ASSERT_TRUE(vdrSettings.loadSettings());
    vdrSettings.setSetting(SensorSettings::VDR_ACTIVE_INTERVAL, 5);
    model.setSensorSettings(&vdrSettings);

    SensorConfig vdr = ofType(SensorType::VDR);
    vdr.portType = 2;
    vdr.address = "239.192.0.5";
    edit(vdr);
    EXPECT_EQ(params.value("VDR_ACTIVE_INTERVAL").toInt(), 5);
    // "Chanel" is the key as the page sends it. It is stored as the channel.
    QVariantMap map{{"PortType", 2}, {"BinaryMode", 1}, {"MEIVersion", 0}, {"Device", 2}, {"Chanel", 3},
                    {"UdpSenderIP", "239.192.0.5"}, {"UdpSenderPort", 60005}, {"ListenAddress", ""},
                    {"VDR_IMAGE_FORMAT", 1}, {"VDR_SFI", "VR0002"}, {"VDR_ACTIVE_INTERVAL", 9}, {"VDR_START_SHIFT", 4}};
    manager->refuseConfigChanges(true);
    // While the manager refuses, none of the VDR keys reach the settings, so the interval stays at
    // 5.
    EXPECT_FALSE(model.setEditableSensorParameters(map));
    EXPECT_EQ(vdrSettings.getSetting(SensorSettings::VDR_ACTIVE_INTERVAL).toInt(), 5);
    EXPECT_NE(vdrSettings.getSetting(SensorSettings::VDR_SFI).toString(), "VR0002");

    manager->refuseConfigChanges(false);
    ASSERT_TRUE(model.setEditableSensorParameters(map));
    EXPECT_EQ(vdrSettings.getSetting(SensorSettings::VDR_ACTIVE_INTERVAL).toInt(), 9);
    EXPECT_EQ(vdrSettings.getSetting(SensorSettings::VDR_SFI).toString(), "VR0002");
    EXPECT_EQ(stored().device, 2);
    EXPECT_EQ(stored().channel, 3);

    // Without settings attached, the page shows the built-in VDR values: VR0001, 15 and 10.
    model.setSensorSettings(nullptr);
    QVariantMap const defaults = model.getEditableSensorParameters();
    EXPECT_EQ(defaults.value("VDR_SFI").toString(), "VR0001");
    EXPECT_EQ(defaults.value("VDR_ACTIVE_INTERVAL").toInt(), 15);
    EXPECT_EQ(defaults.value("VDR_START_SHIFT").toInt(), 10);
}

TEST_F(SensorEditorTest, AnUnknownGroupNameGivesTheDefaultAddress)
{
    edit(ofType(SensorType::Position));
    QVariantMap const answer = model.getSpecifiedIpAndPort("NOGROUP");
    EXPECT_EQ(answer.value("Ip").toString(), "127.0.0.1");
    EXPECT_EQ(answer.value("Port").toInt(), 2002);
    EXPECT_FALSE(answer.value("Success").toBool());
}

} // namespace
