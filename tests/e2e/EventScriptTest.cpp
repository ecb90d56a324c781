// The events file of the simulated bridge: each payload type becomes the record its event carries.

#include "EventScript.h"
#include "SimSampleAlerts.h"
#include "SimSensorManager.h"
#include "SimShip.h"
#include "TestSupport.h"

#include <velmora/bam/IAlertManager.h>
#include <velmora/bridge/IBridgeModule.h>
#include <velmora/event_dispatch/Events.h>
#include <velmora/radar/IRadarPlugin.h>
#include <velmora/sdk/ISdk.h>
#include <velmora/sensors/SensorRecords.h>
#include <velmora/sync/ISynchronizationPlugin.h>
#include <velmora/waterposts/WaterpostsRecords.h>

#include <filesystem>
#include <functional>

namespace sensors = velmora::sensors;

namespace {

// Returns the payload as T. On a type mismatch it records a failure naming the held type and
// returns a default T, so a case's later checks still run without dereferencing null.
template <typename T>
T const& as(std::any const& payload)
{
    // There is one static default per T, so the returned reference outlives the call.
    static T const empty{};
    auto const* value = std::any_cast<T>(&payload);
    EXPECT_NE(value, nullptr) << "held " << payload.type().name();
    return value ? *value : empty;
}

// Pairs one script line with a check of the payload that line should build.
struct ScriptCase {
    char const* line;
    std::function<void(std::any const&)> check;
};

TEST(EventScript, EachPayloadTypeBuildsItsRecord)
{
    // A bare payload type with no arguments, as in "routes", gives an empty payload just like
    // "none". Path and text arguments take the rest of the line, spaces included.
    std::vector<ScriptCase> const cases{
        {"1.5 60 buttons string BRIGHTNESS UP",
         [](auto const& p) { EXPECT_EQ(as<std::string>(p), "BRIGHTNESS UP"); }},
        {"0 42 routes none", [](auto const& p) { EXPECT_FALSE(p.has_value()); }},
        {"0 42 routes", [](auto const& p) { EXPECT_FALSE(p.has_value()); }},
        {"0 53 radar int -2", [](auto const& p) { EXPECT_EQ(as<int>(p), -2); }},
        {"0 38 ais uint 7", [](auto const& p) { EXPECT_EQ(as<unsigned int>(p), 7u); }},
        {"0 10 water bool false", [](auto const& p) { EXPECT_FALSE(as<bool>(p)); }},
        {"0 1 x double 2.5", [](auto const& p) { EXPECT_EQ(as<double>(p), 2.5); }},
        {"0 73 radar path /data/radar rec.bin",
         [](auto const& p) { EXPECT_EQ(as<std::filesystem::path>(p), "/data/radar rec.bin"); }},
        {"0 6 water credentials https://levels.example officer s3cret",
         [](auto const& p) { EXPECT_EQ(as<Credentials>(p).login, "officer"); }},
        {R"(0 7 water water-posts [{"id": "P1", "name": "Pier", "latitude": 59.4, "longitude": 24.7}])",
         [](auto const& p) {
             // water-posts parses a JSON array; the name comes out as a wide string and
             // coordinates as doubles.
             auto const& posts = as<std::vector<WaterPost>>(p);
             ASSERT_EQ(posts.size(), 1u);
             EXPECT_EQ(posts[0].name, L"Pier");
             EXPECT_EQ(posts[0].longitude, 24.7);
         }},
        {"0 8 water water-marks P1 1700000000 1699999000:1.5 1700000000:-1.75",
         [](auto const& p) {
             // water-marks takes a post id, a time, then time:level pairs: here 1700000000 becomes
             // info.time and two pairs give two marks. With no pairs the list is empty, as the
             // next case shows.
             auto const& info = as<WaterMarkInfo>(p);
             EXPECT_EQ(info.time, 1700000000u);
             ASSERT_EQ(info.marks.size(), 2u);
             EXPECT_EQ(info.marks[0].time, 1699999000);
             EXPECT_EQ(info.marks[0].level, 1.5);
             EXPECT_EQ(info.marks[1].level, -1.75);
         }},
        {"0 8 water water-marks P1 1700000000", [](auto const& p) { EXPECT_TRUE(as<WaterMarkInfo>(p).marks.empty()); }},
        {"0 9 water water-status 2",
         [](auto const& p) { EXPECT_EQ(as<Status>(p), Status::WrongParameters); }},
        {"0 11 alerts alert 1",
         [](auto const& p) { EXPECT_EQ(as<velmora::bam::AlertEventInfo>(p).reason, 1); }},
        {"0 14 sensors sensor-data 0 GPS1",
         [](auto const& p) {
             // Datatype 0 with no sentence still yields an event of datatype LatLon carrying the
             // sensor id.
             EXPECT_EQ(as<sensors::SensorDataEvent>(p).datatype, sensors::LatLon);
             EXPECT_EQ(as<sensors::SensorDataEvent>(p).sensorId, "GPS1");
         }},
        {"0 14 sensors sensor-data 7 gyro-1 $HEHDT,274.1,T*2F",
         [](auto const& p) {
             // With a sentence, the record is built from it: datatype 7 and an HDT sentence give a
             // CompassHeading holding the parsed heading, the checksum result and the raw sentence
             // text.
             auto const heading =
                 std::dynamic_pointer_cast<sensors::CompassHeading>(as<sensors::SensorDataEvent>(p).data);
             ASSERT_NE(heading, nullptr);
             EXPECT_EQ(heading->heading, 274.1);
             EXPECT_TRUE(heading->checksumValid);
             EXPECT_EQ(heading->sentence, "$HEHDT,274.1,T*2F");
         }},
        {"0 13 sensors switch-sensor 0 0 GPS1",
         [](auto const& p) {
             // switch-sensor takes a type, a datatype, a previous id and an optional current id;
             // when the current id is left out it is empty.
             EXPECT_EQ(as<sensors::SwitchSensor>(p).previousSensorId, "GPS1");
             EXPECT_EQ(as<sensors::SwitchSensor>(p).currentSensorId, "");
         }},
        {"0 16 sensors received-file SFI1 /tmp/in/route 1.rtz",
         [](auto const& p) {
             // The path takes the rest of the line, so the space in "route 1.rtz" is kept.
             EXPECT_EQ(as<sensors::SensorBinaryDataEvent>(p).data->path, "/tmp/in/route 1.rtz");
         }},
        {"0 17 sensors difference 0 GPS2",
         [](auto const& p) { EXPECT_EQ(as<sensors::SensorDataDifferenceEvent>(p).sensorId, "GPS2"); }},
        {"0 18 sensors write-status VDR1 12 true",
         [](auto const& p) {
             // write-status reads a sensor id, a message number and a success flag.
             EXPECT_EQ(as<sensors::SensorWriteStatus>(p).messageNumber, 12u);
             EXPECT_TRUE(as<sensors::SensorWriteStatus>(p).success);
         }},
        {"0 20 sensors sensor-config 3 ECHO1 true Echo sounder aft",
         [](auto const& p) {
             // sensor-config reads a type, an id and an active flag; the remaining words form the
             // name.
             EXPECT_EQ(as<sensors::SensorConfig>(p).name, "Echo sounder aft");
             EXPECT_TRUE(as<sensors::SensorConfig>(p).active);
         }},
        {"0 22 sensors sensor-info 3 ECHO1",
         [](auto const& p) { EXPECT_EQ(as<sensors::SensorInfo>(p).type, sensors::Echo); }},
        {"0 23 sensors sensor-trouble GPS1 4 0 no fix",
         [](auto const& p) { EXPECT_EQ(as<sensors::SensorTrouble>(p).description, "no fix"); }},
        {"0 66 sensors master-data 10 true",
         [](auto const& p) { EXPECT_TRUE(as<sensors::SensorStatusEvent>(p).available); }},
        {"0 36 engine voyage-result 8",
         [](auto const& p) { EXPECT_EQ(as<StartVoyageResult>(p), VoyageNoShipPosition); }},
        {"0 1000 host ship-offset 90 600",
         [](auto const& p) {
             // ship-offset reads a bearing first, then a distance in metres.
             EXPECT_EQ(as<sim::ShipOffset>(p).bearing, 90.0);
             EXPECT_EQ(as<sim::ShipOffset>(p).metres, 600.0);
         }},
        {"0 1002 host distress-call 257223450 5 60.05 -4.7125",
         [](auto const& p) {
             // distress-call reads an MMSI, the nature of distress, then latitude and longitude,
             // which are combined into one QGeoCoordinate.
             EXPECT_EQ(as<sim::DistressCall>(p).mmsi, 257223450u);
             EXPECT_EQ(as<sim::DistressCall>(p).natureOfDistress, 5);
             EXPECT_EQ(as<sim::DistressCall>(p).position, QGeoCoordinate(60.05, -4.7125));
         }},
        {"0 1003 host recorder-writes false", [](auto const& p) { EXPECT_FALSE(as<sim::RecorderWrites>(p).success); }},
        {"0 1003 host recorder-writes true", [](auto const& p) { EXPECT_TRUE(as<sim::RecorderWrites>(p).success); }},
        {"0 1001 host raise-alert 2 3024 XTDError.3024 XTD Limit error",
         [](auto const& p) {
             // raise-alert reads a priority, an id and a key; the rest of the line becomes the
             // text as a wide string.
             EXPECT_EQ(as<sim::SampleAlert>(p).priority, 2);
             EXPECT_EQ(as<sim::SampleAlert>(p).id, 3024);
             EXPECT_EQ(as<sim::SampleAlert>(p).key, "XTDError.3024");
             EXPECT_EQ(as<sim::SampleAlert>(p).text, L"XTD Limit error");
         }},
        {"0 39 ais rendezvous true 59.5 24.5 600 1.2 NORDIC STAR",
         [](auto const& p) {
             // rendezvous reads a flag, latitude, longitude and two more numbers; the remaining
             // words become the name as a wide string.
             EXPECT_EQ(as<RendezvousInfo>(p).name, L"NORDIC STAR");
             EXPECT_EQ(as<RendezvousInfo>(p).point.latitude(), 59.5);
         }},
        {"0 46 host interface 63bbd514-2d0d-11ed-98dc-432031f00fa4 v1.0 IRadarPlugin",
         [](auto const& p) { EXPECT_EQ(as<InterfaceInfo>(p).name, "IRadarPlugin"); }},
        {R"(0 47 radar radar-settings {"1": {"gain": 50, "mode": "auto"}})",
         [](auto const& p) {
             // The JSON object's keys are radar ids given as text; key "1" becomes entry 1 of the
             // map.
             EXPECT_EQ(as<RadarSettingsMap>(p).value(1).value("gain").toInt(), 50);
         }},
        {"0 57 radar radar-setting 1 4 true",
         [](auto const& p) {
             // The value is typed from its text, so "true" arrives as a bool QVariant.
             EXPECT_EQ(as<RadarSettingMsg>(p).key, 4);
             EXPECT_EQ(as<RadarSettingMsg>(p).value, QVariant(true));
         }},
        {"0 48 radar radar-pair 0 7 2.5",
         [](auto const& p) { EXPECT_EQ(as<RadarSettingPair>(p).second.second, QVariant(2.5)); }},
        {"0 57 radar radar-list 1 1058 [0.5, 1.5, 3]",
         [](auto const& p) { EXPECT_EQ(as<RadarSettingMsg>(p).value, (QVariantList{0.5, 1.5, 3})); }},
        {R"(0 55 radar radar-report 2 1046 {"Video": [["A", "1"]], "Antenna": {"Rotation speed": [["C", 3]]}})",
         [](auto const& p) {
             // Each [name, value] array list becomes a MonitoringTable, with the number 3 turned
             // into the string "3". Nested objects such as "Antenna" stay maps.
             QVariantMap const report = as<RadarSettingMsg>(p).value.toMap();
             MonitoringTable const video = report.value("Video").value<MonitoringTable>();
             ASSERT_EQ(video.size(), 1);
             EXPECT_EQ(video.front().name, "A");
             MonitoringTable const speed =
                 report.value("Antenna").toMap().value("Rotation speed").value<MonitoringTable>();
             ASSERT_EQ(speed.size(), 1);
             EXPECT_EQ(speed.front().value, "3");
         }},
        {"0 57 radar radar-presentation 0 0.5 -50 50 1",
         [](auto const& p) {
             // The line carries no key, yet the record gets key 1024. The numbers fill the
             // presentation, giving from -50 and 1 decimal.
             EXPECT_EQ(as<RadarSettingMsg>(p).key, 1024);
             auto const presentation = as<RadarSettingMsg>(p).value.template value<NumericParamPresentation>();
             EXPECT_EQ(presentation.from, -50.0);
             EXPECT_EQ(presentation.decimals, 1u);
         }},
        {"0 59 sync sync-status 3",
         [](auto const& p) { EXPECT_EQ(as<velmora::sync::SyncProcessStatusStruct>(p).status, 3); }},
        {"0 61 bridge bridge 3 true ecdis-2 EC0002 Bridge wing",
         [](auto const& p) {
             // bridge reads a type, a flag, a node id, an SFI and a name; with only the type
             // given, the flag is false.
             EXPECT_EQ(as<BridgeEvent>(p).type, 3);
             EXPECT_TRUE(as<BridgeEvent>(p).flag);
             EXPECT_EQ(as<BridgeEvent>(p).node.id, "ecdis-2");
             EXPECT_EQ(as<BridgeEvent>(p).node.sfi, "EC0002");
             EXPECT_EQ(as<BridgeEvent>(p).node.name, L"Bridge wing");
         }},
        {"0 61 bridge bridge 1", [](auto const& p) { EXPECT_FALSE(as<BridgeEvent>(p).flag); }},
        {"0 65 sar mob 59.25 -24.5 true",
         [](auto const& p) {
             // mob reads latitude, longitude and an active flag.
             EXPECT_EQ(as<MobEvent>(p).longitude, -24.5);
             EXPECT_TRUE(as<MobEvent>(p).active);
         }},
    };
    for (auto const& scriptCase : cases) {
        // The file name passed in is used only to prefix error messages.
        auto const script = sim::EventScript::parse(scriptCase.line, "events.txt");
        ASSERT_TRUE(script.errors.isEmpty())
            << scriptCase.line << ": " << script.errors.join('\n').toStdString();
        // ASSERT ends the whole test at the first case whose line is refused or yields no event.
        ASSERT_EQ(script.events.size(), 1u) << scriptCase.line;
        // The trace names the line, so a failed check inside a lambda points to its case.
        SCOPED_TRACE(scriptCase.line);
        scriptCase.check(script.events[0].payload);
    }
}

TEST(EventScript, ALineThatDoesNotFitItsTypeNamesFileLineAndReason)
{
    auto const script = sim::EventScript::parse("# comment\n"
                                                "\n"
                                                "1 36 engine voyage-result 15\n"
                                                "1 65 sar mob 59.2 north true\n"
                                                "1 13 sensors switch-sensor 0 0 A B C\n"
                                                "1 47 radar radar-settings {\"x\": 1}\n"
                                                "1 11 alerts alarm 2\n"
                                                "1 37 voyage none extra\n"
                                                "1 14 sensors sensor-data 0 gnss-1 $HEHDT,274.1,T*2F\n"
                                                "1 14 sensors sensor-data 0 gnss-1 line noise\n"
                                                "2 60 buttons string POWER\n",
                                                "events.txt");
    // Only the last line, the POWER button, becomes an event.
    EXPECT_EQ(script.events.size(), 1u);
    EXPECT_EQ(script.errors,
              (QStringList{
                  "events.txt:3: bad voyage-result payload: result code 0 to 14",
                  "events.txt:4: bad mob payload: not a number: north",
                  "events.txt:5: bad switch-sensor payload: expected type datatype previous-id "
                  "[current-id]",
                  "events.txt:6: bad radar-settings payload: expected a radar id with an object "
                  "of settings: x",
                  "events.txt:7: unknown payload type alarm",
                  "events.txt:8: bad none payload: expected nothing",
                  "events.txt:9: bad sensor-data payload: the sentence carries no datum of kind 0",
                  "events.txt:10: bad sensor-data payload: sentence rejected: no sentence",
              }));
}

// Times must lie between 0 and 604800 seconds inclusive and become milliseconds. int and uint must
// fit 32 bits, signed and unsigned respectively, and alert reasons must fit as well.
TEST(EventScript, ImpossibleTimesAndNumbersAreRefusedWithTheirLine)
{
    struct Case {
        char const* line;
        // A case with an empty error is expected to parse into one event.
        char const* error; // empty: accepted
        int afterMs;
    } const cases[] = {
        {"0 42 r none", "", 0},
        {"604800 42 r none", "", 604800000},
        {"2.5 42 r none", "", 2500},
        {"nan 42 r none", "events.txt:1: bad time nan: seconds from 0 to 604800", 0},
        {"inf 42 r none", "events.txt:1: bad time inf: seconds from 0 to 604800", 0},
        {"-inf 42 r none", "events.txt:1: bad time -inf: seconds from 0 to 604800", 0},
        {"1e10 42 r none", "events.txt:1: bad time 1e10: seconds from 0 to 604800", 0},
        {"604800.5 42 r none", "events.txt:1: bad time 604800.5: seconds from 0 to 604800", 0},
        {"-1 42 r none", "events.txt:1: bad time -1: seconds from 0 to 604800", 0},
        {"1 53 r int 99999999999", "events.txt:1: bad int payload: out of range: 99999999999", 0},
        {"1 53 r int -2147483649", "events.txt:1: bad int payload: out of range: -2147483649", 0},
        {"1 38 r uint 4294967296", "events.txt:1: bad uint payload: out of range: 4294967296", 0},
        {"1 38 r uint -1", "events.txt:1: bad uint payload: out of range: -1", 0},
        {"1 11 r alert 4294967298", "events.txt:1: bad alert payload: out of range: 4294967298", 0},
        {"1 1000 r ship-offset nan 5", "events.txt:1: bad ship-offset payload: bearing 0 to 360, metres 0 to 100000", 0},
        {"1 1000 r ship-offset 360 5", "events.txt:1: bad ship-offset payload: bearing 0 to 360, metres 0 to 100000", 0},
        {"1 1000 r ship-offset 90 -1", "events.txt:1: bad ship-offset payload: bearing 0 to 360, metres 0 to 100000", 0},
        {"1 1002 r distress-call 257223450 13 60 4", "events.txt:1: bad distress-call payload: out of range: 13", 0},
        {"1 1002 r distress-call 0 5 60 4", "events.txt:1: bad distress-call payload: out of range: 0", 0},
        {"1 1002 r distress-call 257223450 5 91 4",
         "events.txt:1: bad distress-call payload: latitude -90 to 90, longitude -180 to 180", 0},
        {"1 1002 r distress-call 257223450 5 nan 4",
         "events.txt:1: bad distress-call payload: latitude -90 to 90, longitude -180 to 180", 0},
        {"1 1003 r recorder-writes no", "events.txt:1: bad recorder-writes payload: not true or false: no", 0},
        {"1 1003 r recorder-writes", "events.txt:1: bad recorder-writes payload: expected true|false", 0},
        {"1 1003 r recorder-writes false true", "events.txt:1: bad recorder-writes payload: expected true|false", 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.line);
        auto const script = sim::EventScript::parse(c.line, "events.txt");
        if (*c.error) {
            // A refused line gives exactly its one error and no event.
            EXPECT_EQ(script.errors, QStringList{c.error});
            EXPECT_TRUE(script.events.empty());
        } else {
            EXPECT_TRUE(script.errors.isEmpty()) << script.errors.join('\n').toStdString();
            ASSERT_EQ(script.events.size(), 1u);
            // The time in seconds is multiplied by 1000: 2.5 becomes 2500 and 604800 becomes
            // 604800000.
            EXPECT_EQ(script.events.front().afterMs, c.afterMs);
        }
    }
}

} // namespace
