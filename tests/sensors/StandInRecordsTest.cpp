// What the stand-ins keep of the calls they receive: the newest records only, so that a simulated
// bridge running for hours holds no more than one running for minutes; and the host's heap trimmer,
// which gives back what the allocator keeps free.

#include "HeapTrimmer.h"
#include "HostJournal.h"
#include "SimChartEngine.h"
#include "SimEventDispatcher.h"
#include "SimGroundCheck.h"
#include "SimLogger.h"
#include "SimSensorManager.h"
#include "SimSiblings.h"

#include <TestSupport.h>

#include <QFile>

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own account (its header comes with clang only).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

// The bytes the process holds allocated now, by the allocator's own account.
std::size_t liveHeapBytes()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    struct mallinfo2 const info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// One stand-in's record: a call numbered n, and the numbers of the calls kept, oldest first.
struct Recorder {
    std::size_t capacity = sim::RecentRecords<int>::kDefaultCapacity;
    std::function<void(int)> call;
    std::function<std::vector<int>()> kept;
};

struct RecordCase {
    char const* name;
    std::function<Recorder()> make;
};

Recorder dispatcher()
{
    auto const stand = std::make_shared<sim::SimEventDispatcher>();
    return {sim::RecentRecords<int>::kDefaultCapacity,
            [stand](int n) { stand->send(n, std::any{}, {}); },
            [stand] {
                std::vector<int> numbers;
                for (sim::SentEvent const& event : stand->sentEvents())
                    numbers.push_back(event.eventId);
                return numbers;
            }};
}

// A key of the module's own making, so that each call is one record.
class NumberedKey : public velmora::bam::IAlertKey {
public:
    explicit NumberedKey(int id) : m_id(id) {}
    std::wstring name() const override { return L"dr"; }
    std::int32_t id() const override { return m_id; }
    bool isEqual(velmora::bam::IAlertKey const& other) const override
    {
        return other.id() == m_id && other.name() == name();
    }

private:
    int m_id;
};

Recorder alertManager()
{
    auto const stand = std::make_shared<sim::SimAlertsManager>();
    return {sim::RecentRecords<int>::kDefaultCapacity,
            [stand](int n) { stand->end(std::make_shared<NumberedKey>(n)); },
            [stand] {
                std::vector<int> numbers;
                for (sim::AlertCall const& call : stand->calls()) {
                    if (call.operation == "end")
                        numbers.push_back(call.id);
                }
                return numbers;
            }};
}

Recorder engineJournal()
{
    auto const stand = std::make_shared<sim::EngineJournal>();
    return {sim::RecentRecords<int>::kDefaultCapacity,
            [stand](int n) { stand->record("addSentences", n); },
            [stand] {
                std::vector<int> numbers;
                for (sim::EngineCall const& call : stand->calls())
                    numbers.push_back(call.first.toInt());
                return numbers;
            }};
}

Recorder sensorManager()
{
    auto const stand = std::make_shared<sim::SimSensorManager>();
    velmora::sensors::SensorConfig ais;
    ais.id = "ais-1";
    ais.active = true;
    stand->setSensorConfigs({ais});
    return {sim::RecentRecords<int>::kDefaultCapacity,
            [stand](int n) { stand->writeSentence("ais-1", std::to_string(n)); },
            [stand] {
                std::vector<int> numbers;
                for (sim::SimSensorManager::Written const& written : stand->writtenSentences())
                    numbers.push_back(std::stoi(written.content));
                return numbers;
            }};
}

// The module checks the area ahead at every fix, and each check carries its whole area.
Recorder groundCheck()
{
    auto const stand = std::make_shared<sim::SimGroundCheckManager>();
    return {sim::SimGroundCheckManager::kKeptChecks,
            [stand](int n) {
                auto parameters = std::make_shared<GroundingCheckParameters>();
                parameters->course = n;
                std::shared_ptr<IGroundingCheckResults> results;
                stand->check(parameters, results);
            },
            [stand] {
                std::vector<int> numbers;
                for (GroundingCheckParameters const& check : stand->checks())
                    numbers.push_back(static_cast<int>(check.course));
                return numbers;
            }};
}

Recorder logger()
{
    auto const stand = std::make_shared<sim::SimLogger>(QString(), false);
    return {sim::SimLogger::kKeptLines,
            [stand](int n) { stand->log(velmora::logger::INFO, std::to_string(n)); },
            [stand] {
                std::vector<int> numbers;
                for (sim::LoggedLine const& line : stand->lines())
                    numbers.push_back(std::stoi(line.text));
                return numbers;
            }};
}

Recorder hostJournal()
{
    auto const stand = std::make_shared<sim::HostJournal>();
    return {sim::RecentRecords<int>::kDefaultCapacity,
            [stand](int n) { stand->record(std::to_string(n)); },
            [stand] {
                std::vector<int> numbers;
                for (std::string const& entry : stand->entries())
                    numbers.push_back(std::stoi(entry));
                return numbers;
            }};
}

class StandInRecordsTest : public testsupport::Test, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(StandInRecordsTest, OnlyTheNewestCallsAreKept)
{
    Recorder const recorder = GetParam().make();
    int const beyond = 25;
    int const calls = static_cast<int>(recorder.capacity) + beyond;
    for (int n = 0; n < calls; ++n)
        recorder.call(n);
    std::vector<int> const kept = recorder.kept();
    ASSERT_EQ(kept.size(), recorder.capacity);
    EXPECT_EQ(kept.front(), beyond) << "the oldest calls went";
    EXPECT_EQ(kept.back(), calls - 1) << "the newest call is there";
}

TEST_P(StandInRecordsTest, BelowTheCapacityEveryCallIsKeptInOrder)
{
    Recorder const recorder = GetParam().make();
    for (int n = 0; n < 3; ++n)
        recorder.call(n);
    EXPECT_EQ(recorder.kept(), (std::vector<int>{0, 1, 2}));
}

TEST(StandInRecordsCountTest, TheSensorManagerCountsEverySentenceItAcceptedBeyondThoseKept)
{
    sim::SimSensorManager manager;
    velmora::sensors::SensorConfig ais;
    ais.id = "ais-1";
    ais.active = true;
    manager.setSensorConfigs({ais});
    std::size_t const written = sim::RecentRecords<int>::kDefaultCapacity + 7;
    for (std::size_t n = 0; n < written; ++n)
        manager.writeSentence("ais-1", "!AIVDM");
    manager.writeSentence("unknown", "!AIVDM");
    EXPECT_EQ(manager.writtenSentenceCount(), written) << "the host's report counts them all";
    EXPECT_EQ(manager.writtenSentences().size(), sim::RecentRecords<int>::kDefaultCapacity);
    EXPECT_EQ(manager.writtenFileCount(), 0u);
}

// The data recorder receives a screenshot every few seconds: the manager keeps the bytes of the
// newest files only, and what it lets go of goes back to the allocator.
TEST(StandInRecordsCountTest, TheSensorManagerHoldsTheBytesOfTheNewestFilesOnly)
{
    testsupport::TempDir const folder;
    QString const path = folder.path() + "/screenshot.png";
    std::size_t const fileBytes = 256 * 1024;
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(QByteArray(static_cast<int>(fileBytes), 'x')), qint64(fileBytes));
    }
    sim::SimSensorManager manager;
    velmora::sensors::SensorConfig vdr;
    vdr.id = "vdr-1";
    vdr.active = true;
    manager.setSensorConfigs({vdr});

    std::size_t const files = 8 * sim::SimSensorManager::kKeptCopies;
    std::size_t const before = liveHeapBytes();
    for (std::size_t n = 0; n < files; ++n)
        ASSERT_NE(manager.writeFile("vdr-1", path.toStdString(), {}), 0u);
    std::size_t const after = liveHeapBytes();

    std::vector<sim::SimSensorManager::Written> const written = manager.writtenFiles();
    ASSERT_EQ(written.size(), files) << "every file's record is kept";
    EXPECT_EQ(written.back().copy.size(), fileBytes) << "the newest file's bytes are there";
    EXPECT_TRUE(written.front().copy.empty()) << "the oldest file's bytes went";
    // Twice the kept copies leaves room for the allocator's own doings; every file's bytes
    // would be four times that.
    EXPECT_LT(after - std::min(after, before), 2 * sim::SimSensorManager::kKeptCopies * fileBytes)
        << "allocated bytes grew by " << (after - std::min(after, before));
}

// Own ship reports a fix a second for as long as the bridge runs: the engine's past track keeps
// the newest positions up to its bound, in their segments, and lets the oldest go.
TEST(StandInRecordsCountTest, OwnShipsPastTrackKeepsTheNewestPositionsOnly)
{
    sim::SimOwnship ship;
    auto const at = [](std::size_t n) { return QGeoCoordinate(60.0 + 1e-6 * double(n % 100000), 4.8); };
    for (std::size_t n = 0; n < 3; ++n)
        ship.setPosition(at(n));
    ship.setPosition(QGeoCoordinate());
    std::size_t const fixes = sim::SimOwnship::kPastTrackPoints + 5;
    for (std::size_t n = 0; n < fixes; ++n)
        ship.setPosition(at(n));

    std::vector<std::vector<QGeoCoordinate>> const track = ship.pastTrack();
    std::size_t points = 0;
    for (auto const& segment : track)
        points += segment.size();
    EXPECT_LE(points, sim::SimOwnship::kPastTrackPoints);
    EXPECT_GE(points, sim::SimOwnship::kPastTrackPoints / 2) << "the last hours stay";
    ASSERT_EQ(track.size(), 1u) << "the first segment, the oldest, went";
    EXPECT_EQ(track.back().back(), at(fixes - 1)) << "the newest fix is there";
    EXPECT_EQ(track.back().front(), at(fixes - points)) << "what stays is the newest, in order";
}

// The host's heap trimmer gives the allocator's free pages back at its pace for as long as it
// lives, and its end does not wait out the interval (the bridge's exit would wait for it).
TEST(HeapTrimmerTest, TrimsAgainAtEveryInterval)
{
    sim::HeapTrimmer const trimmer(std::chrono::milliseconds(10));
    EXPECT_TRUE(testsupport::waitFor([&] { return trimmer.trims() >= 3; }, "three trims"));
}

TEST(HeapTrimmerTest, EndsWithoutWaitingOutItsInterval)
{
    // Ended on a thread of its own, left behind should the end hang: the test fails, not waits.
    auto const ended = std::make_shared<std::promise<void>>();
    std::future<void> const done = ended->get_future();
    std::thread([trimmer = std::make_unique<sim::HeapTrimmer>(std::chrono::hours(24)), ended]() mutable {
        trimmer.reset();
        ended->set_value();
    }).detach();
    // A day's interval: an end that waited for it would still be waiting here.
    EXPECT_EQ(done.wait_for(std::chrono::seconds(60)), std::future_status::ready);
}

INSTANTIATE_TEST_SUITE_P(StandIns, StandInRecordsTest,
                         ::testing::Values(RecordCase{"Dispatcher", dispatcher}, RecordCase{"AlertManager", alertManager},
                                           RecordCase{"EngineJournal", engineJournal},
                                           RecordCase{"SensorManager", sensorManager},
                                           RecordCase{"GroundCheck", groundCheck}, RecordCase{"Logger", logger},
                                           RecordCase{"HostJournal", hostJournal}),
                         [](auto const& info) { return std::string(info.param.name); });

} // namespace
