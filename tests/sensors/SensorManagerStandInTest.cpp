// The stand-in sensor manager's configuration operations: its file in the configuration folder,
// the rules by which it refuses a configuration, adding and deleting, the lists it offers, the
// link states, the sentence traces on its own thread and the interface lists it is given; and the
// process-wide system-log writer.

#include "SensorEvents.h"
#include "SimSensorManager.h"
#include "SimSystemLogger.h"

#include <set>
#include <TestSupport.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <future>
#include <mutex>
#include <syslog.h>

namespace {

using sim::SimSensorManager;
using velmora::sensors::SensorConfig;
using velmora::sensors::SensorType;

// Path of the seed sensor list, fixed by the build; readConfigs reads the same file a fresh store
// is seeded from, so its count is the reference for what a new store holds.
constexpr char kSeed[] = SIM_SENSORS;

// Searches a fresh copy of the manager's list by id; when nothing matches it records a non-fatal
// failure and returns a default configuration, so the test goes on and its later checks fail on
// that default.
SensorConfig configOf(SimSensorManager const& manager, std::string const& id)
{
    std::vector<SensorConfig> sensors;
    manager.getSensorConfigs(sensors);
    for (SensorConfig const& sensor : sensors) {
        if (sensor.id == id)
            return sensor;
    }
    ADD_FAILURE() << "no sensor " << id;
    return {};
}

std::size_t countOf(SimSensorManager const& manager)
{
    std::vector<SensorConfig> sensors;
    manager.getSensorConfigs(sensors);
    return sensors.size();
}

class SensorManagerStandInTest : public testsupport::Test {
protected:
    // The store lies in the fixture's temporary folder, so each test starts with no file, and
    // every manager opened within one test shares the same file.
    std::string storePath() const { return m_dir.filePath("config/sensor_manager/sensors.json").toStdString(); }
    // Each call builds a new manager over the same store, so a second call reopens what the first
    // one wrote. Without errorOut any error fails the test; with it the caller checks the error
    // itself, as the damaged-file test does.
    std::shared_ptr<SimSensorManager> open(std::string* errorOut = nullptr)
    {
        auto manager = std::make_shared<SimSensorManager>();
        std::string error;
        manager->useStore(storePath(), kSeed, error);
        if (errorOut)
            *errorOut = error;
        else
            EXPECT_EQ(error, "");
        return manager;
    }
    testsupport::TempDir m_dir;
};

TEST_F(SensorManagerStandInTest, EveryBridgeSensorButThePelorusesIsWiredToAPortItsTypeOffers)
{
    auto const manager = open();
    std::vector<SensorConfig> sensors;
    manager->getSensorConfigs(sensors);
    std::vector<std::string> ttys;
    manager->getSerialDevices(ttys);
    // Pairs of port kind and port number already claimed by a listening sensor; insert returning
    // false means two seed sensors listen on the same kind and number.
    std::set<std::pair<std::int32_t, std::uint16_t>> listening;
    for (SensorConfig const& sensor : sensors) {
        SCOPED_TRACE(sensor.id);
        // A Pelorus must have the no-port kind 100, and its kind is not checked against the kinds
        // its type offers.
        if (sensor.type == SensorType::Pelorus) {
            EXPECT_EQ(sensor.portType, 100);
            continue;
        }
        EXPECT_EQ(manager->getPortKinds(sensor.type).count(sensor.portType), 1u) << sensor.portType;
        if (sensor.portType == 1) {
            EXPECT_NE(std::find(ttys.begin(), ttys.end(), sensor.address), ttys.end()) << sensor.address;
        }
        // Kinds 3 and 4 are the TCP server and UDP receiver, the kinds that listen on a port
        // number of their own.
        if (sensor.portType == 3 || sensor.portType == 4) {
            EXPECT_TRUE(listening.insert({sensor.portType, sensor.port}).second) << "port " << sensor.port << " twice";
        }
        // What the module would send back for the sensor is taken as it is.
        EXPECT_TRUE(manager->setSensorConfig(sensor));
    }
}

TEST_F(SensorManagerStandInTest, StartsFromTheSeedListAndKeepsEveryChangeInItsFile)
{
    std::string seedError;
    // The seed count comes straight from the seed file, not through a manager, so it does not
    // depend on what the store does.
    std::size_t const seeded = SimSensorManager::readConfigs(kSeed, seedError).size();
    ASSERT_EQ(seedError, "");
    auto manager = open();
    EXPECT_EQ(countOf(*manager), seeded);
    // Opening alone writes the store file, before any change is made.
    ASSERT_TRUE(QFile::exists(QString::fromStdString(storePath())));

    // Changes to port, parity, sentence list and transmitters must all survive a reopen.
    SensorConfig gnss = configOf(*manager, "gnss-1");
    gnss.portType = 1;
    gnss.address = "/dev/ttyS1";
    gnss.parity = 2;
    gnss.sentences = {{"GGA", true}, {"NSR", false}};
    gnss.sfiTransmitters = {{"02:00:5e:10:00:01", 3}};
    ASSERT_TRUE(manager->setSensorConfig(gnss));
    // One add and one delete leave the count equal to the seed count, which the reopened manager
    // is checked against.
    ASSERT_TRUE(manager->addSensor(SensorType::Position, "Position"));
    ASSERT_TRUE(manager->deleteSensor("echo-1"));

    // A second manager over the same file sees only what the first wrote to it.
    auto reopened = open();
    EXPECT_EQ(countOf(*reopened), seeded);
    // Sentence order is kept: GGA first with its CRC check on, NSR second with it off.
    SensorConfig const kept = configOf(*reopened, "gnss-1");
    EXPECT_EQ(kept.address, "/dev/ttyS1");
    EXPECT_EQ(kept.parity, 2);
    ASSERT_EQ(kept.sentences.size(), 2u);
    EXPECT_EQ(kept.sentences[0].formatter, "GGA");
    EXPECT_TRUE(kept.sentences[0].checkCrc);
    EXPECT_FALSE(kept.sentences[1].checkCrc);
    ASSERT_EQ(kept.sfiTransmitters.size(), 1u);
    EXPECT_EQ(kept.sfiTransmitters[0].instance, 3);
    SensorConfig const added = configOf(*reopened, "position-1");
    EXPECT_EQ(added.name, "Position");
    EXPECT_EQ(added.priority, 2u); // after gnss-1 and gnss-2
}

TEST_F(SensorManagerStandInTest, ADamagedFileIsKeptAsideAndTheSeedListUsed)
{
    // Four kinds of damage: text that is not JSON, a type given as a string, an entry with no id,
    // and an object where a list is expected.
    for (QByteArray const& damaged : {QByteArray("{not json"), QByteArray("[{\"type\": \"x\", \"id\": \"a\"}]"),
                                      QByteArray("[{\"type\": 0}]"), QByteArray("{}")}) {
        QDir const folder(QFileInfo(QString::fromStdString(storePath())).path());
        // Aside copies from earlier rounds are removed so that exactly one copy belongs to this
        // round.
        for (QString const& kept : folder.entryList({"sensors.json.damaged-*"}, QDir::Files))
            QFile::remove(folder.filePath(kept));
        // A fresh open writes a valid seed file, which is then overwritten with the damaged bytes.
        open(); // writes the seed
        QFile file(QString::fromStdString(storePath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damaged);
        file.close();

        std::string error;
        // Opening over the damaged file reports an error and falls back to the seed list, so
        // gnss-1 has its seed name again.
        auto manager = open(&error);
        EXPECT_NE(error.find("damaged"), std::string::npos) << damaged.toStdString();
        EXPECT_EQ(configOf(*manager, "gnss-1").name, "GNSS receiver");
        QStringList const kept = folder.entryList({"sensors.json.damaged-*"}, QDir::Files);
        ASSERT_EQ(kept.size(), 1) << kept.join(' ').toStdString();
        // The error names the full path of the aside copy, and the copy holds the damaged bytes
        // unchanged.
        EXPECT_NE(error.find(folder.filePath(kept.first()).toStdString()), std::string::npos) << error;
        QFile aside(folder.filePath(kept.first()));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), damaged);
    }
}

TEST_F(SensorManagerStandInTest, RefusesAnUnknownSerialDeviceAPortInUseAndAnInvalidAddress)
{
    auto manager = open();
    // gyro-1 is made a TCP server on 10110 first, so that the port-in-use case has a holder.
    SensorConfig server = configOf(*manager, "gyro-1");
    server.portType = 3;
    server.port = 10110;
    ASSERT_TRUE(manager->setSensorConfig(server));

    struct Case {
        char const* what;
        std::function<void(SensorConfig&)> change;
        bool accepted;
    };
    Case const cases[] = {
        {"known serial device", [](SensorConfig& c) { c.portType = 1; c.address = "/dev/ttyUSB0"; }, true},
        {"unknown serial device", [](SensorConfig& c) { c.portType = 1; c.address = "/dev/ttyS9"; }, false},
        {"TCP server port in use", [](SensorConfig& c) { c.portType = 3; c.port = 10110; }, false},
        {"UDP receiver on that port", [](SensorConfig& c) { c.portType = 4; c.port = 10110; }, true},
        {"TCP client address", [](SensorConfig& c) { c.portType = 0; c.address = "10.0.0.7"; }, true},
        {"TCP client bad address", [](SensorConfig& c) { c.portType = 0; c.address = "10.0.0"; }, false},
        {"UDP sender bad address", [](SensorConfig& c) { c.portType = 5; c.address = "host"; }, false},
        {"450 bad listen address", [](SensorConfig& c) { c.portType = 2; c.address = "239.192.0.4"; c.listenAddress = "::1"; }, false},
        {"450 without listen address", [](SensorConfig& c) { c.portType = 2; c.address = "239.192.0.4"; c.listenAddress = ""; }, true},
        {"no port", [](SensorConfig& c) { c.portType = 100; c.address = "anything"; }, true},
    };
    for (Case const& entry : cases) {
        SensorConfig changed = configOf(*manager, "gnss-1");
        entry.change(changed);
        EXPECT_EQ(manager->setSensorConfig(changed), entry.accepted) << entry.what;
    }
    // The sensor itself may keep its own port.
    EXPECT_TRUE(manager->setSensorConfig(server));
}

TEST_F(SensorManagerStandInTest, AddsOnlyAddableTypesAndRefusesWhileRefusalsAreOn)
{
    auto manager = open();
    std::vector<SensorType> types;
    manager->getAddableSensorTypes(types);
    EXPECT_EQ(types.size(), 15u);
    EXPECT_EQ(std::count(types.begin(), types.end(), SensorType(9)), 0);
    EXPECT_FALSE(manager->addSensor(SensorType(16), "x"));

    std::size_t const before = countOf(*manager);
    // While refusals are on, add and delete both fail and leave the list unchanged.
    manager->refuseConfigChanges(true);
    EXPECT_FALSE(manager->addSensor(SensorType::Position, "Position"));
    EXPECT_FALSE(manager->deleteSensor("gnss-1"));
    EXPECT_EQ(countOf(*manager), before);
    manager->refuseConfigChanges(false);
    EXPECT_TRUE(manager->deleteSensor("gnss-1"));
    // The second delete of the same id fails because the first already removed it.
    EXPECT_FALSE(manager->deleteSensor("gnss-1"));
}

TEST_F(SensorManagerStandInTest, OffersFormattersPortKindsDevicesAndInterfaces)
{
    // A manager opened over no store still answers every list.
    SimSensorManager manager;
    auto const gnss = manager.getSentenceFormatters(SensorType::Position);
    EXPECT_EQ(gnss.count("GGA"), 1u);
    EXPECT_EQ(gnss.count("NSR"), 1u);
    EXPECT_EQ(manager.getSentenceFormatters(SensorType::Heading).count("HDG"), 1u);
    EXPECT_EQ(manager.getPortKinds(SensorType::Position).size(), 6u);
    EXPECT_EQ(manager.getPortKinds(SensorType::RoutesSensor).count(2), 1u);
    std::vector<std::string> paths;
    manager.getSerialDevices(paths);
    EXPECT_FALSE(paths.empty());
    // Each hardware address is 17 characters, the length of six colon-separated hex pairs such as
    // 02:00:5e:10:00:01.
    for (auto const& networkInterface : manager.getIpInterfaces())
        EXPECT_EQ(networkInterface.hardwareAddress.size(), 17u);

    // Each call is recorded as a list of its own in call order, the empty one included, so two
    // calls give two lists.
    manager.networkInterfacesChanged({{"02:00:5e:10:00:01", "192.168.10.11"}});
    manager.networkInterfacesChanged({});
    auto const lists = manager.interfaceLists();
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].at(0).second, "192.168.10.11");
    EXPECT_TRUE(lists[1].empty());
}

TEST_F(SensorManagerStandInTest, TheChosenSourcesOfPositionHeadingAndSpeed)
{
    auto manager = open();
    // With the seed list these three sensors are the chosen sources of their kinds.
    EXPECT_EQ(manager->getActiveSensorId(SensorType::Position, velmora::sensors::LatLon), "gnss-1");
    EXPECT_EQ(manager->getActiveSensorId(SensorType::Heading, velmora::sensors::Course), "gyro-1");
    EXPECT_EQ(manager->getActiveSensorId(SensorType::SpeedLog, velmora::sensors::STW), "log-1");
}

using testsupport::headingSentence;

TEST_F(SensorManagerStandInTest, TheLinkIsEstablishedWhileTheSensorSends)
{
    auto manager = open();
    auto now = std::chrono::steady_clock::now();
    // The manager reads time only through this clock, so moving now ages the last datum without
    // waiting.
    manager->setClock([&now] { return now; });
    // Link state is asked for by the sensor's link key, not by its id.
    std::string const link = configOf(*manager, "gyro-1").linkKey;
    EXPECT_FALSE(manager->getLinkState(link));
    manager->noteData(headingSentence("gyro-1", "HDT", "$HEHDT,10.0,T*00"));
    EXPECT_TRUE(manager->getLinkState(link));
    // One millisecond past the sensor's timeout since the last sentence, the link counts as down
    // again.
    now += std::chrono::milliseconds(configOf(*manager, "gyro-1").timeout + 1);
    EXPECT_FALSE(manager->getLinkState(link));
    // An empty key names no link and answers false.
    EXPECT_FALSE(manager->getLinkState(""));
}

// Records the traces as they come, on the stand-in's thread.
class RecordingTraces : public velmora::sensors::ISensorTraceCallback {
public:
    // Keeps the latest map as name=sentence lines; the map iterates in key order, so lines come
    // out sorted by formatter name.
    void sortedTrace(std::map<std::string, std::pair<std::chrono::system_clock::time_point, std::string>> const& sentences) override
    {
        std::lock_guard lock(mutex);
        sorted.clear();
        for (auto const& [name, entry] : sentences)
            sorted.push_back(name + "=" + entry.second);
    }
    // Records the thread of each formatted trace so the test can check that none ran on the test's
    // own thread.
    void formatedTrace(std::string const& sentence) override
    {
        std::lock_guard lock(mutex);
        formatted.push_back(sentence);
        threads.push_back(std::this_thread::get_id());
    }
    void rawTrace(std::vector<char> const& bytes) override
    {
        std::lock_guard lock(mutex);
        raw.emplace_back(bytes.begin(), bytes.end());
    }
    std::mutex mutex;
    std::vector<std::string> formatted, raw, sorted;
    std::vector<std::thread::id> threads;
};

TEST_F(SensorManagerStandInTest, TracesOfOneSensorRunOnTheStandInsThreadUntilStopped)
{
    SimSensorManager manager;
    auto traces = std::make_shared<RecordingTraces>();
    manager.noteData(headingSentence("gyro-1", "HDT", "$HEHDT,1.0,T*00")); // before the start: not traced
    manager.startTraces("gyro-1", traces);
    manager.noteData(headingSentence("gyro-1", "HDT", "$HEHDT,2.0,T*00"));
    // The speed log's sentence is not traced, as only gyro-1 has a callback.
    manager.noteData(headingSentence("log-1", "VHW", "$VDVHW,,,,,5.0,N,,*00"));
    manager.noteData(headingSentence("gyro-1", "ROT", "$HEROT,0.5,A*00"));
    manager.noteData(headingSentence("gyro-1", "HDT", "$HEHDT,3.0,T*00"));
    // Waits until the trace thread has handled everything queued, so the checks below see all
    // three traces.
    manager.traces().drain();
    {
        std::lock_guard lock(traces->mutex);
        EXPECT_EQ(traces->formatted, (std::vector<std::string>{"$HEHDT,2.0,T*00", "$HEROT,0.5,A*00", "$HEHDT,3.0,T*00"}));
        // The raw trace carries the sentence bytes with CR LF appended.
        EXPECT_EQ(traces->raw.back(), "$HEHDT,3.0,T*00\r\n");
        // The sorted trace holds the newest sentence per formatter, so HDT shows 3.0 rather than
        // 2.0, and HDT sorts before ROT.
        EXPECT_EQ(traces->sorted, (std::vector<std::string>{"HDT=$HEHDT,3.0,T*00", "ROT=$HEROT,0.5,A*00"}));
        for (auto const id : traces->threads)
            EXPECT_NE(id, std::this_thread::get_id());
    }
    // Stopping removes the only callback of gyro-1, so the next sentence is dropped and the count
    // stays at three.
    manager.stopTraces("gyro-1", traces);
    EXPECT_EQ(manager.traces().callbacks("gyro-1"), 0u);
    manager.noteData(headingSentence("gyro-1", "HDT", "$HEHDT,4.0,T*00"));
    manager.traces().drain();
    std::lock_guard lock(traces->mutex);
    EXPECT_EQ(traces->formatted.size(), 3u);
}

// Holds the traces' thread inside its first trace until released.
struct GatedTraces : RecordingTraces {
    // Only the first call blocks: std::exchange flips m_entered once, so set_value, allowed once
    // per promise, runs once and later traces pass straight through.
    void formatedTrace(std::string const& sentence) override
    {
        RecordingTraces::formatedTrace(sentence);
        if (!std::exchange(m_entered, true)) {
            // Tells the test the trace thread is inside the callback, then waits for the test's
            // release.
            m_inside.set_value();
            m_release.get_future().wait();
        }
    }
    bool m_entered = false;
    std::promise<void> m_inside;
    std::promise<void> m_release;
};

TEST_F(SensorManagerStandInTest, DrainReturnsWhenTheLastQueuedSentenceLostItsCallback)
{
    // The trace queue is driven on its own, without a manager.
    sim::SimSensorTraces traces;
    auto gated = std::make_shared<GatedTraces>();
    auto inside = gated->m_inside.get_future();
    traces.start("gyro-1", gated);
    traces.deliver("gyro-1", "HDT", "$HEHDT,1.0,T*00");
    // After this wait the first sentence has left the queue and its trace is held in the callback.
    inside.wait();
    // Queued while the first is being traced, then its callback stops.
    traces.deliver("gyro-1", "HDT", "$HEHDT,2.0,T*00");
    // The second sentence is still queued when its callback is stopped.
    traces.stop("gyro-1", gated);
    // drain() waits from before the first trace ends (given a moment to start waiting).
    auto drained = std::async(std::launch::async, [&traces] { traces.drain(); });
    // Still waiting after 200 ms shows that drain() does not return while a trace is running.
    EXPECT_EQ(drained.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    gated->m_release.set_value();
    // Once released, the first trace ends and the queued sentence, with no callback left, is
    // dropped, which lets drain() return.
    EXPECT_EQ(drained.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "drain() never returned";
    // A traced sentence wakes a drain() that missed its wake-up, so that the test ends either way.
    auto other = std::make_shared<RecordingTraces>();
    traces.start("gyro-1", other);
    traces.deliver("gyro-1", "HDT", "$HEHDT,3.0,T*00");
    drained.wait();
    std::lock_guard lock(gated->mutex);
    // Only the first sentence reached gated; the one queued before the stop was not traced.
    EXPECT_EQ(gated->formatted, std::vector<std::string>{"$HEHDT,1.0,T*00"});
}

TEST(SystemLoggerTest, TheProcessWideWriterTakesLinesAndTheIdentity)
{
    // The recorder replaces the process-wide writer, so every write through impl() lands in its
    // lines.
    auto recorder = std::make_shared<sim::SimSystemLogger>();
    system_logger::install(recorder);
    system_logger::impl().setIdentity("450-EC0001");
    // The %s stays in the recorded text, so write takes the line as plain text, not as a format.
    system_logger::impl().write(LOG_NOTICE, "SNS-CHN - Sensor '100%s' enabled");
    EXPECT_EQ(system_logger::impl().identity(), "450-EC0001");
    auto const lines = recorder->lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].priority, LOG_NOTICE);
    EXPECT_EQ(lines[0].text, "SNS-CHN - Sensor '100%s' enabled");
    // The writer is process-wide and outlives the test, so a node450_logger is installed in the
    // recorder's place before the test ends.
    system_logger::install(std::make_shared<system_logger::node450_logger>());
}

} // namespace
