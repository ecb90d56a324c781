// What the logbook stand-in writes by itself: track records at most once a second from the sensor
// data, a record per sentence, and an alarm record per alert state change.

#include "TestSupport.h"

#include "SimLogbookWriter.h"
#include "SimSensorManager.h"
#include "SimSiblings.h"

#include <velmora/event_dispatch/Events.h>

#include <limits>

namespace {

namespace sensors = velmora::sensors;
// Used as the upper bound of every select so that no record is cut off by time.
constexpr std::uint64_t kAllRecords = std::numeric_limits<std::uint64_t>::max();

class LogbookWriterTest : public testsupport::Test {
protected:
    LogbookWriterTest()
    {
        sensors::SensorConfig gnss;
        gnss.id = "GPS1";
        gnss.name = "Bridge GNSS";
        gnss.priority = 2;
        gnss.active = true;
        gnss.type = sensors::Position;
        // "GYRO" is left out of the configs so that a sentence from an unlisted sensor can be
        // checked.
        m_sensors->setSensorConfigs({gnss});
        // The writer takes its time from m_now, so each test sets exact milliseconds instead of
        // waiting.
        m_writer.setClock([this] { return m_now; });
    }

    // Wraps the data in a SensorDataEvent whose datatype comes from the data itself, with the
    // sentence attached to the data.
    template <typename Data>
    void deliver(std::shared_ptr<Data> data, std::string sentence, std::string sensorId = "GPS1")
    {
        data->sentence = std::move(sentence);
        sensors::SensorDataEvent event;
        event.datatype = data->dataType();
        event.data = data;
        event.sensorId = std::move(sensorId);
        // The event travels by value inside std::any.
        m_writer.onEvent(velmora::event_dispatch::SensorDataReceived, {}, std::any(event));
    }

    std::shared_ptr<sim::SimLogBook> m_store = std::make_shared<sim::SimLogBook>();
    std::shared_ptr<sim::SimSensorManager> m_sensors = std::make_shared<sim::SimSensorManager>();
    sim::SimLogbookWriter m_writer{m_store, m_sensors};
    std::int64_t m_now = 1'700'000'000'000;
};

TEST_F(LogbookWriterTest, TrackRecordsCarryTheNewestValuesAtMostOnceASecond)
{
    auto cogSog = std::make_shared<sensors::GnssCogSog>();
    cogSog->cog = 90.0f;
    cogSog->sog = 9.72f;
    // The course/speed and heading arrive before any position; their values appear in the later
    // track records.
    deliver(cogSog, "$GPVTG,90.0,T,,M,9.72,N,,K,A*00");
    auto heading = std::make_shared<sensors::CompassHeading>();
    heading->heading = 91.5;
    deliver(heading, "$HEHDT,91.5,T*00", "GYRO");
    // Trace: 0 written; 400 skipped; 960 written, only 960 after 0; 1000 (40 after 960) and 1500
    // (540 after) skipped; 2000 (1040 after 960) written.
    for (int step : {0, 400, 960, 1000, 1500, 2000}) { // a second, less the timers' jitter
        auto position = std::make_shared<sensors::GnssLatLon>();
        position->latitude = 59.0 + step * 1e-6;
        position->longitude = 30.0;
        position->modeIndicator = sensors::Differential;
        m_now = 1'700'000'000'000 + step;
        deliver(position, "$GPGGA*00");
    }
    auto invalid = std::make_shared<sensors::GnssLatLon>();
    invalid->modeIndicator = sensors::DataNotValid;
    invalid->latitude = 10.0;
    // Five seconds later, past any spacing, yet the invalid fix adds no track record; its sentence
    // is still stored.
    m_now += 5000;
    deliver(invalid, "$GPGGA,V*00");

    std::vector<LogRecordTrack> track;
    std::uint64_t count = 0;
    ASSERT_TRUE(m_store->getTrack(0, kAllRecords, 0, 1, track, count));
    std::vector<std::int64_t> times;
    for (LogRecordTrack const& record : track)
        times.push_back(record.time - 1'700'000'000'000);
    EXPECT_EQ(times, (std::vector<std::int64_t>{2000, 960, 0})) << "newest first, a second apart";
    ASSERT_FALSE(track.empty());
    LogRecordTrack const& last = track.front();
    EXPECT_DOUBLE_EQ(*last.latitude, 59.0 + 2000 * 1e-6);
    EXPECT_EQ(last.gnssMode, std::int32_t('D'));
    EXPECT_DOUBLE_EQ(*last.cog, 90.0);
    // 9.72 knots is stored as metres per second, about 5.0.
    EXPECT_NEAR(*last.sog * 1.944, 9.72, 1e-4) << "metres per second, shown as knots by 1.944";
    EXPECT_DOUBLE_EQ(*last.hdg, 91.5);
    // No depth was delivered, so the field stays empty.
    EXPECT_FALSE(last.depth.has_value());

    std::vector<LogRecordRawSensorData> raw;
    ASSERT_TRUE(m_store->getRawSensorData(0, kAllRecords, 0, 1, raw, count));
    // Nine = the VTG and HDT sentences + six positions + the invalid one.
    ASSERT_EQ(raw.size(), 9u) << "every sentence, the invalid one included";
    EXPECT_EQ(raw.front().content, "$GPGGA,V*00");
    EXPECT_EQ(raw.front().sensorName, "Bridge GNSS");
    EXPECT_EQ(raw.front().priority, 2u);
    EXPECT_TRUE(raw.front().active);
    // The oldest raw record is the VTG from GPS1.
    EXPECT_EQ(raw.back().sensorId, "GPS1");
    // The second oldest is the HDT from GYRO, which is not in the sensor configs.
    EXPECT_EQ(raw[raw.size() - 2].sensorName, "") << "a sensor missing from the list has no name";
}

TEST_F(LogbookWriterTest, AlarmRecordsFollowEveryStateChange)
{
    auto position = std::make_shared<sensors::GnssLatLon>();
    position->latitude = 59.5;
    position->longitude = 30.25;
    // A position delivered first, so the alarm records carry it.
    deliver(position, "$GPGGA*00");

    using namespace velmora::bam;
    // Traced from the expectations below: the third number 0, 1, 2, 3 becomes priority C, W, A, E,
    // and the seventh 0, 1, 2 becomes category A, B, C.
    sim::StandingAlert anchor{"anchor", 7, 2, L"Anchor watch", L"Anchor dragging", L"", 1, Unacknowledged};
    sim::StandingAlert depth{"depth", 9, 1, L"Depth", L"", L"", 0, Silenced};
    sim::StandingAlert chart{"chart", 4, 0, L"Chart", L"Chart data out of date", L"", 2, Normal};
    m_writer.alertsChanged({anchor});               // anchor raised: A, V
    // An unchanged list writes nothing: the expected sequence has no second "7BAV".
    m_writer.alertsChanged({anchor});               // nothing changed
    anchor.state = Silenced;
    m_writer.alertsChanged({anchor, depth, chart}); // anchor silenced, depth raised silenced, a caution raised
    depth.priority = 3;
    m_writer.alertsChanged({anchor, depth, chart}); // depth becomes an emergency
    anchor.state = Acknowledged;
    m_writer.alertsChanged({anchor, depth, chart}); // anchor acknowledged
    depth.state = ResponsibilityTransferred;
    m_writer.alertsChanged({anchor, depth, chart}); // depth taken over by another station
    depth.state = Rectified;
    m_writer.alertsChanged({anchor, depth, chart}); // depth's condition gone, never acknowledged
    // Leaving anchor out of the list ends it, writing state N with the anchor's old text.
    m_writer.alertsChanged({depth, chart});         // anchor ended: N

    std::vector<LogRecordAlarm> alarms;
    std::uint64_t count = 0;
    ASSERT_TRUE(m_store->getAlarms(0, kAllRecords, 0, 1, alarms, count));
    std::vector<std::string> seen; // oldest first: id, category, priority, state
    for (auto it = alarms.rbegin(); it != alarms.rend(); ++it)
        seen.push_back(std::to_string(it->alertId) + it->category + it->priority + it->state);
    // Trace: anchor raised, anchor silenced, depth and chart raised, depth's priority change,
    // anchor acknowledged, depth transferred, depth rectified, anchor ended.
    EXPECT_EQ(seen, (std::vector<std::string>{"7BAV", "7BAS", "9AWS", "4CCV", "9AES", "7BAA", "9AEO", "9AEU", "7BAN"}));
    ASSERT_EQ(alarms.size(), 9u);
    EXPECT_EQ(alarms[0].text, "Anchor dragging") << "an ended alert keeps its text";
    // alarms[1] is the second newest, depth rectified, whose text is empty.
    EXPECT_EQ(alarms[1].text, "Depth") << "the title when the alert has no text";
    EXPECT_DOUBLE_EQ(alarms[0].latitude, 59.5);
    EXPECT_DOUBLE_EQ(alarms[0].longitude, 30.25);
}

TEST_F(LogbookWriterTest, AlarmWithoutAPositionIsMarkedNotAvailable)
{
    // The state is left at its default; only priority and category are checked.
    m_writer.alertsChanged({{"x", 1, 0, L"Caution", L"Something", L"", 2}});
    std::vector<LogRecordAlarm> alarms;
    std::uint64_t count = 0;
    ASSERT_TRUE(m_store->getAlarms(0, kAllRecords, 0, 1, alarms, count));
    ASSERT_EQ(alarms.size(), 1u);
    EXPECT_EQ(alarms[0].latitude, LogRecordAlarm::kNoPosition);
    EXPECT_EQ(alarms[0].longitude, LogRecordAlarm::kNoPosition);
    EXPECT_EQ(alarms[0].priority, 'C');
    EXPECT_EQ(alarms[0].category, 'C');
}

} // namespace
