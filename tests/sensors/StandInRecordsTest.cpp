// What the stand-ins keep of the calls they receive: the newest records only, so that a simulated
// bridge running for hours holds no more than one running for minutes; and the host's heap trimmer,
// which gives back what the allocator keeps free.

#include "HeapTrimmer.h"
#include "HostJournal.h"
#include "SimChartEngine.h"
#include "SimEventDispatcher.h"
#include "SimLogger.h"
#include "SimSensorManager.h"
#include "SimSiblings.h"

#include <TestSupport.h>

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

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
                                           RecordCase{"SensorManager", sensorManager}, RecordCase{"Logger", logger},
                                           RecordCase{"HostJournal", hostJournal}),
                         [](auto const& info) { return std::string(info.param.name); });

} // namespace
