// The sensor records: the configuration defaults, the validity of the records this module
// creates, their JSON form; and the stand-in sensor manager's list file and drift timer.

#include "SimSensorManager.h"

#include <CapturingLogger.h>
#include <TestSupport.h>

#include <velmora/sensors/SensorRecords.h>

#include <QFile>

#include <memory>

namespace {

using namespace velmora::sensors;

TEST(SensorConfigTest, DefaultsAreThoseOfAnUnconfiguredSensor)
{
    // A default-built configuration has the no-port kind 100 and is switched off.
    SensorConfig const config;
    EXPECT_EQ(config.type, Position);
    EXPECT_EQ(config.portType, 100);
    EXPECT_EQ(config.timeout, 5000u);
    EXPECT_EQ(config.baudRate, 115200);
    EXPECT_EQ(config.dataBits, 8);
    EXPECT_EQ(config.parity, 0);
    EXPECT_EQ(config.stopBits, 0);
    EXPECT_EQ(config.listenAddress, "0.0.0.0");
    EXPECT_EQ(config.talkers, std::vector<std::string>{"*"});
    EXPECT_TRUE(config.strictParsing);
    EXPECT_TRUE(config.checkTagCrc);
    EXPECT_TRUE(config.tagPedantic);
    EXPECT_TRUE(config.targetAssociation);
    EXPECT_FALSE(config.active);
    EXPECT_EQ(config.binaryMode, 2);
    EXPECT_EQ(config.meiVersion, 2);
    EXPECT_EQ(config.device, 1);
    EXPECT_EQ(config.channel, 1);
}

TEST(SensorConfigTest, ACopysTalkersChangeIndependently)
{
    // Copying and moving keep talkers a value: changes to the copy leave the original's single
    // "*".
    SensorConfig original;
    SensorConfig copy = original;
    copy.talkers.push_back("GP");
    copy.talkers[0] = "HE";
    EXPECT_EQ(original.talkers, std::vector<std::string>{"*"});
    SensorConfig moved = std::move(copy);
    EXPECT_EQ(moved.talkers, (std::vector<std::string>{"HE", "GP"}));
}

TEST(SensorDataTest, CompassHeadingIsValidUnlessModeV)
{
    struct Case { char mode; bool valid; };
    // Of the modes tried, only V makes a heading invalid.
    for (Case const c : {Case{'V', false}, Case{'M', true}, Case{'A', true}, Case{'N', true}}) {
        CompassHeading heading;
        heading.modeIndicator = GnssModeIndicator(c.mode);
        EXPECT_EQ(heading.isValid(), c.valid) << c.mode;
    }
    CompassHeading const heading;
    EXPECT_EQ(heading.heading, 361.0);
    EXPECT_EQ(heading.type(), Heading);
    EXPECT_EQ(heading.dataType(), Course);
}

TEST(SensorDataTest, TheRecordsThisModuleCreatesAnswerTheirTypes)
{
    GnssDatumData const datum;
    EXPECT_EQ(datum.type(), Position);
    EXPECT_EQ(datum.dataType(), Datum);
    EXPECT_TRUE(datum.isValid());
    SpeedTroughWater speed;
    EXPECT_EQ(speed.type(), SpeedLog);
    EXPECT_EQ(speed.dataType(), STW);
    EXPECT_EQ(speed.course, 361.0);
    // A speed record's validity follows its valid flag both ways.
    speed.valid = false;
    EXPECT_FALSE(speed.isValid());
    speed.valid = true;
    EXPECT_TRUE(speed.isValid());
}

TEST(SensorDataTest, ANewEventIsUnfilledAndStampedNow)
{
    // The stamp is in milliseconds since the epoch; taking it before the event means the event
    // cannot be earlier, and 5000 ms of slack allow a slow run.
    auto const before = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    SensorDataEvent const event;
    EXPECT_EQ(event.datatype, UnknownDatatype);
    EXPECT_EQ(event.data, nullptr);
    EXPECT_TRUE(event.sensorId.empty());
    EXPECT_FALSE(event.fromMaster);
    EXPECT_GE(event.time, before);
    EXPECT_LE(event.time, before + 5000);
}

// The fixture captures log lines, checked for silence on success and for the error on failure.
class SensorJsonTest : public CapturedLogTest {};

TEST_F(SensorJsonTest, SerialisedRecordsAreCompactWithSortedKeys)
{
    GnssDatumData datum;
    // Keys come in alphabetical order with no spaces; unset datum fields show 2147483647, the
    // largest 32-bit int, and doubles keep their ".0".
    EXPECT_EQ(datum.serialize(),
              R"({"altitudeOffset":0.0,"latitudeOffset":0.0,"localDatum":2147483647,)"
              R"("longitudeOffset":0.0,"referenceDatum":2147483647,"sentence":"","subdivision":0})");
    // 0.1f widens to double as 0.10000000149011612, and the char -3 is written as a signed number.
    datum.altitudeOffset = 0.1f;
    datum.subdivision = char(-3);
    datum.sentence = "$GPDTM,W84,,0.0,N,0.0,E,0.0,W84*6F";
    EXPECT_EQ(datum.serialize(),
              R"({"altitudeOffset":0.10000000149011612,"latitudeOffset":0.0,"localDatum":2147483647,)"
              R"("longitudeOffset":0.0,"referenceDatum":2147483647,)"
              R"("sentence":"$GPDTM,W84,,0.0,N,0.0,E,0.0,W84*6F","subdivision":-3})");

    CompassHeading heading;
    heading.heading = 123.4;
    heading.modeIndicator = Manual;
    // The mode indicator is written as a number, not as a character.
    EXPECT_EQ(heading.serialize(),
              R"({"deltaHeading":0.0,"heading":123.4,"isMagnetic":false,"modeIndicator":77,"sentence":""})");

    SpeedTroughWater speed;
    speed.speed = 12.5;
    speed.valid = true;
    // Valid UTF-8 beyond ASCII passes through unescaped.
    speed.sentence = "Überfahrt";
    EXPECT_EQ(speed.serialize(),
              R"({"course":361.0,"deltaSpeed":0.0,"sentence":"Überfahrt","speed":12.5,"valid":true})");
    EXPECT_TRUE(m_log->lines().empty());
}

TEST_F(SensorJsonTest, InvalidUtf8GivesAnEmptyTextAndALogLine)
{
    CompassHeading heading;
    // The byte 0xFF cannot occur in UTF-8, so serialising gives an empty text and logs an error.
    heading.sentence = "$HEHDT,12\xff";
    EXPECT_EQ(heading.serialize(), "");
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "sensor record not serialised"));
}

TEST(SimSensorManagerTest, ReadsTheSensorListFile)
{
    testsupport::TempDir dir;
    QFile file(dir.filePath("sensors.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One sensor per line: type, id, active, priority, talker, then the name as the rest of the
    // line with its spaces. Comment lines, blank lines, CR LF endings and runs of spaces between
    // fields are all accepted.
    file.write("# type id active priority talker name\r\n"
               "\n"
               "0 gnss-1 true 0 GP GNSS receiver\r\n"
               "1  gyro-1  false 2 HE Gyro compass aft\n");
    file.close();
    std::string error;
    auto const sensors = sim::SimSensorManager::readConfigs(file.fileName().toStdString(), error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(sensors.size(), 2u);
    EXPECT_EQ(sensors[0].type, Position);
    EXPECT_EQ(sensors[0].name, "GNSS receiver");
    EXPECT_TRUE(sensors[0].active);
    EXPECT_EQ(sensors[1].id, "gyro-1");
    EXPECT_EQ(sensors[1].name, "Gyro compass aft");
    EXPECT_EQ(sensors[1].priority, 2u);
    EXPECT_FALSE(sensors[1].active);
    EXPECT_EQ(sensors[1].talkers, std::vector<std::string>{"HE"});

    sim::SimSensorManager manager;
    manager.setSensorConfigs(sensors);
    EXPECT_EQ(manager.getSensorNameById("gyro-1"), "Gyro compass aft");
    EXPECT_EQ(manager.getSensorNameById("nothing"), "");
    // Only the switched-on gnss-1 gives its talker; gyro-1's HE is left out.
    EXPECT_EQ(manager.getTalkers(), std::vector<std::string>{"GP"});
    // writeSentence answers 1 for a switched-on sensor and 0 for a switched-off one, and only
    // accepted sentences are recorded.
    EXPECT_EQ(manager.writeSentence("gnss-1", "$ECVSD*00"), 1u);
    EXPECT_EQ(manager.writeSentence("gyro-1", "$ECVSD*00"), 0u) << "a switched-off sensor refuses";
    // writeFile answers 2 here and adds nothing to the written sentences.
    EXPECT_EQ(manager.writeFile("gnss-1", "/tmp/x", {}), 2u);
    ASSERT_EQ(manager.writtenSentences().size(), 1u);
    EXPECT_EQ(manager.writtenSentences()[0].content, "$ECVSD*00");
}

TEST(SimSensorManagerTest, ASeedLineMayNameThePortTheSensorIsWiredTo)
{
    struct Case {
        char const* port;
        std::int32_t kind;
        std::string address;
        std::uint16_t number;
        std::uint32_t baud;
        char const* error;
    };
    Case const cases[] = {
        {"serial /dev/ttyS2 38400", 1, "/dev/ttyS2", 0, 38400, ""},
        {"udp 10110", 4, "", 10110, 115200, ""},
        {"tcp-server 10120", 3, "", 10120, 115200, ""},
        {"450 239.192.0.5 60005", 2, "239.192.0.5", 60005, 115200, ""},
        {"serial /dev/ttyS9 4800", 0, "", 0, 0, "expected @ serial DEVICE BAUD with a device of the stand-in"},
        {"udp 0", 0, "", 0, 0, "expected @ udp PORT"},
        {"450 239.192.0 60005", 0, "", 0, 0, "expected @ 450 GROUP-ADDRESS PORT"},
        {"can 1", 0, "", 0, 0, "unknown port kind can"},
        {"udp 10110 10111", 0, "", 0, 0, "more than a port after @"},
    };
    testsupport::TempDir dir;
    // The one file is rewritten for each case.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.port);
        QFile file(dir.filePath("sensors.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("1 gyro-1 true 0 HE Gyro compass | 1.5 -2 @ ") + c.port + "\n");
        file.close();
        std::string error;
        auto const sensors = sim::SimSensorManager::readConfigs(file.fileName().toStdString(), error);
        if (*c.error) {
            EXPECT_NE(error.find(std::string("sensors.txt:1: ") + c.error), std::string::npos) << error;
            EXPECT_TRUE(sensors.empty());
            continue;
        }
        EXPECT_EQ(error, "");
        ASSERT_EQ(sensors.size(), 1u);
        EXPECT_EQ(sensors[0].name, "Gyro compass");
        EXPECT_EQ(sensors[0].positionY, -2.0f);
        EXPECT_EQ(sensors[0].portType, c.kind);
        EXPECT_EQ(sensors[0].address, c.address);
        EXPECT_EQ(sensors[0].port, c.number);
        EXPECT_EQ(sensors[0].baudRate, c.baud);
    }
}

TEST(SimSensorManagerTest, ALineNotUnderstoodNamesFileAndLine)
{
    testsupport::TempDir dir;
    QFile file(dir.filePath("sensors.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bad second line empties the whole list, though the first line is good.
    file.write("0 gnss-1 true 0 GP GNSS\n0 gnss-2 yes 0 GP GNSS\n");
    file.close();
    std::string error;
    EXPECT_TRUE(sim::SimSensorManager::readConfigs(file.fileName().toStdString(), error).empty());
    EXPECT_NE(error.find("sensors.txt:2: active must be true or false"), std::string::npos) << error;
    // A missing file gives an empty list and a read error.
    EXPECT_TRUE(sim::SimSensorManager::readConfigs(dir.filePath("none.txt").toStdString(), error).empty());
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

TEST(SimSensorManagerTest, SwitchingASensorOffLeavesItsKindsWithoutASource)
{
    sim::SimSensorManager manager;
    SensorConfig gyro;
    gyro.type = Heading;
    gyro.id = "gyro-1";
    gyro.name = "GYRO1";
    gyro.active = true;
    manager.setSensorConfigs({gyro});
    std::vector<std::pair<int, std::any>> sent;
    // Records every notification id with its payload, in order.
    manager.setNotify([&sent](int id, std::any const& payload) { sent.emplace_back(id, payload); });
    EXPECT_EQ(manager.getActiveSensorId(Heading, ROT), "gyro-1");

    // The configuration, then per kind: no source left, and the kind lost.
    EXPECT_TRUE(manager.setSensorActive("gyro-1", false));
    // Five notifications: id 20 with the new configuration, then for each of the two kinds a pair
    // of id 13 (a SwitchSensor with no current source) and id 23 (a SensorTrouble for that kind).
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0].first, 20);
    EXPECT_FALSE(std::any_cast<SensorConfig>(sent[0].second).active);
    std::vector<SensorDatatype> kinds;
    for (std::size_t i = 1; i < sent.size(); i += 2) {
        EXPECT_EQ(sent[i].first, 13);
        auto const change = std::any_cast<SwitchSensor>(sent[i].second);
        EXPECT_EQ(change.previousSensorId, "gyro-1");
        EXPECT_EQ(change.currentSensorId, "");
        kinds.push_back(change.datatype);
        EXPECT_EQ(sent[i + 1].first, 23);
        auto const trouble = std::any_cast<SensorTrouble>(sent[i + 1].second);
        // The trouble names the sensor by its name, GYRO1, not by its id.
        EXPECT_EQ(trouble.sensorId, "GYRO1");
        EXPECT_EQ(trouble.kind, 0);
        EXPECT_EQ(trouble.datatype, change.datatype);
    }
    // The heading sensor was the source of Course and ROT, in that order.
    EXPECT_EQ(kinds, (std::vector<SensorDatatype>{Course, ROT}));
    EXPECT_EQ(manager.writeSentence("gyro-1", "$ECVSD*00"), 0u);
    EXPECT_EQ(manager.getActiveSensorId(Heading, ROT), "");

    sent.clear();
    // Switching off a sensor already off still answers true but sends nothing.
    EXPECT_TRUE(manager.setSensorActive("gyro-1", false));
    EXPECT_TRUE(sent.empty()) << "no change, nothing sent";
    EXPECT_TRUE(manager.setSensorActive("gyro-1", true));
    ASSERT_EQ(sent.size(), 3u) << "switching on sends the configuration and ends the troubles";
    EXPECT_TRUE(std::any_cast<SensorConfig>(sent[0].second).active);
    // Switching on sends the configuration, an id 24 notification and a SensorTrouble for ROT,
    // three in all.
    EXPECT_EQ(sent[1].first, 24);
    EXPECT_EQ(std::any_cast<SensorTrouble>(sent[2].second).datatype, ROT);
    // An unknown id is refused.
    EXPECT_FALSE(manager.setSensorActive("none", true));
    EXPECT_EQ(manager.getActiveSensorId(Heading, LatLon), "") << "a gyro gives no position";
}

TEST(SimSensorManagerTest, TheDriftTimerCountsDownFromItsHours)
{
    sim::SimSensorManager manager;
    // The timer reads time only through this clock, starting at the clock's epoch.
    auto now = std::chrono::steady_clock::time_point{};
    manager.setClock([&] { return now; });
    EXPECT_EQ(manager.driftTimerState(), ISensorManager::kDriftTimerOff);
    // The last value, 0.5 hours, is 1800 s, shown as -1800: the state counts up from minus the set
    // time toward zero.
    manager.setDriftData({true, 45.0, 1.5, 0.5});
    EXPECT_EQ(manager.driftTimerState(), -1800);
    // 1675 s later the state is -1800 + 1675 = -125; 130 s more give +5, past the end.
    now += std::chrono::seconds(1675);
    EXPECT_EQ(manager.driftTimerState(), -125);
    now += std::chrono::seconds(130);
    EXPECT_EQ(manager.driftTimerState(), 5);
    // A time of 0 hours turns the timer off.
    manager.setDriftData({true, 45.0, 1.5, 0.0});
    EXPECT_EQ(manager.driftTimerState(), ISensorManager::kDriftTimerOff) << "no timer set";

    EXPECT_FALSE(manager.isDeadReckoningActive());
    // A manual position with its flag set turns dead reckoning on.
    manager.setManualPosition({54.5, 10.2, true});
    EXPECT_TRUE(manager.isDeadReckoningActive());
}

} // namespace
