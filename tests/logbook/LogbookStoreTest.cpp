// The records' defaults and the simulated bridge's logbook store on SQLite.

#include "HostileMedium.h"
#include "TestSupport.h"

#include "SimLogBook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <thread>

namespace logbookStoreTest {

// Serves as the open end of every select range; as a start, in the criteria test, this largest
// uint64 makes a criterion invalid.
constexpr std::uint64_t kAll = std::numeric_limits<std::uint64_t>::max();
// Millisecond epoch base for every record time in these tests; the interval checks below count
// their buckets from a range start at or after it.
constexpr std::int64_t kStart = 1'700'000'000'123; // not on a minute

// Builds count track records one second apart from start, each with both coordinates so
// hasPosition holds, and a latitude that rises by 1e-5 per record so the rows differ; count sizes
// the vector, so it must not be negative.
std::vector<LogRecordTrack> trackAtOneHertz(std::int64_t start, int count)
{
    // Value-initialised records; only time and position are filled in below, so every other
    // optional stays absent.
    std::vector<LogRecordTrack> records(std::size_t(count), LogRecordTrack{});
    for (int i = 0; i < count; ++i) {
        // i * 1000 is computed in int before it is added to the int64 start; for the counts used
        // here, at most 3620, it stays far inside int range.
        records[std::size_t(i)].time = start + i * 1000;
        records[std::size_t(i)].latitude = 59.0 + i * 1e-5;
        records[std::size_t(i)].longitude = 30.0;
    }
    return records;
}

// Reads an exported text file as UTF-8, so Cyrillic and degree signs compare correctly as QString;
// the open result is not checked, so a missing file gives an empty string and the content checks
// that follow fail.
QString readAll(QString const& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// Fixture that gives each test its own default-constructed SimLogBook, so rows from one test never
// show up in another.
class LogbookStoreRecordsTest : public testsupport::Test {
protected:
    sim::SimLogBook m_store;
};


// Checks the constructed defaults: optional GNSS modes start present as the character '0', the
// four observation doubles start at one shared sentinel rather than zero, each record kind carries
// a fixed recordType code, and a track has a position only when both coordinates are set.
TEST(LogRecordsTest, DefaultsMarkAbsentValues)
{
    LogRecordManualObservation const observation;
    ASSERT_TRUE(observation.gnssMode.has_value());
    EXPECT_EQ(*observation.gnssMode, '0');
    // Compared exactly, so the sentinel must be this exact double; the store round trip below
    // checks unset doubles against the same value.
    for (double value : {observation.observedLatitude, observation.observedLongitude,
                         observation.discrepancyDistance, observation.discrepancyBearing})
        EXPECT_EQ(value, 2.2250738585072014e-308);
    EXPECT_EQ(observation.recordType, 11);
    EXPECT_EQ(LogRecordOperationalMark().gnssMode, '0');
    EXPECT_EQ(LogRecordOperationalMark().recordType, 3);
    LogRecordTrack track;
    EXPECT_EQ(track.recordType, 1);
    track.latitude = 59.0;
    EXPECT_FALSE(track.hasPosition()) << "a latitude without longitude is no position";
    track.longitude = 30.0;
    EXPECT_TRUE(track.hasPosition());
    // waterArea starts empty, unlike gnssMode, which starts present.
    EXPECT_FALSE(LogRecordSettingsActual().waterArea.has_value());
}

// Rows of (from, to, expected validity): an end of 0, as in {5, 0}, or a start of kAll, as in
// {kAll, 10}, is invalid, while {kAll - 1, kAll} shows that a range ending at the top value is
// still accepted.
TEST(LogRecordsTest, CriteriaWithEndZeroOrStartAllOnesAreInvalid)
{
    struct Case { std::uint64_t from, to; bool valid; };
    for (Case const& c : {Case{0, 1, true}, Case{5, 0, false}, Case{kAll, 10, false},
                          Case{kAll, 0, false}, Case{kAll - 1, kAll, true}}) {
        // Brace order is {type, from, to}, the same order the export tests use for their criteria.
        ExportCriteria const criterion{int(LogRecordType::Track), c.from, c.to};
        EXPECT_EQ(criterion.isValid(), c.valid) << c.from << " to " << c.to;
    }
}

// Inserts two records in one call, one with every optional set and one with none, so the read
// shows both that values come back exactly and that absent fields come back absent rather than as
// zero.
TEST_F(LogbookStoreRecordsTest, TrackRoundTripsEveryField)
{
    LogRecordTrack record;
    record.time = kStart;
    record.timeZoneOffset = 180;
    record.latitude = 59.93512345678;
    record.longitude = -30.123456789;
    record.gnssMode = 'D';
    record.hdop = 0.9;
    record.cog = 123.4;
    record.sog = 5.5;
    record.hdg = 120.0;
    record.bladeRotation = 95;
    record.bladeReversal = -3;
    record.rot = -1.5;
    record.depth = 12.25;
    LogRecordTrack sparse; // every optional absent
    sparse.time = kStart + 1000;
    ASSERT_TRUE(m_store.insertTrack({record, sparse}));

    std::vector<LogRecordTrack> found;
    std::uint64_t count = 0;
    // The arguments read as from, to, interval, a fourth argument kept at 1 throughout, the output
    // vector and count; interval 0 keeps every row, and count equals the number of rows returned.
    ASSERT_TRUE(m_store.getTrack(0, kAll, 0, 1, found, count));
    ASSERT_EQ(count, 2u);
    ASSERT_EQ(found.size(), 2u);
    // sparse is 1000 ms newer than record, so it comes first in the newest-first answer.
    EXPECT_EQ(found[0].time, sparse.time) << "newest first";
    // Each optional is tested through its bool conversion, so any present field fails the check,
    // even one holding zero.
    EXPECT_FALSE(found[0].latitude || found[0].longitude || found[0].gnssMode || found[0].hdop
                 || found[0].cog || found[0].sog || found[0].stw || found[0].hdg
                 || found[0].bladeRotation || found[0].bladeReversal || found[0].rot
                 || found[0].depth || found[0].rms);
    LogRecordTrack const& back = found[1];
    // The store must give each row its own non-zero id.
    EXPECT_NE(back.recordId, 0u);
    EXPECT_NE(back.recordId, found[0].recordId);
    EXPECT_EQ(back.recordType, 1);
    EXPECT_EQ(back.timeZoneOffset, 180);
    // Exact double equality on coordinates with 11 decimal places, so any rounding on the way
    // through the store fails the test.
    EXPECT_EQ(back.latitude, record.latitude);
    EXPECT_EQ(back.longitude, record.longitude);
    EXPECT_EQ(back.gnssMode, record.gnssMode);
    EXPECT_EQ(back.hdop, record.hdop);
    EXPECT_EQ(back.cog, record.cog);
    EXPECT_EQ(back.sog, record.sog);
    // stw and rms were never set on record, so they must stay absent even though the fields around
    // them are present.
    EXPECT_FALSE(back.stw.has_value());
    EXPECT_EQ(back.hdg, record.hdg);
    EXPECT_EQ(back.bladeRotation, record.bladeRotation);
    EXPECT_EQ(back.bladeReversal, record.bladeReversal);
    EXPECT_EQ(back.rot, record.rot);
    EXPECT_EQ(back.depth, record.depth);
    EXPECT_FALSE(back.rms.has_value());
}

// The texts mix apostrophes, double quotes, semicolons, a SQL comment marker and Cyrillic; they
// must come back byte for byte, whatever quoting or statement building the store does.
TEST_F(LogbookStoreRecordsTest, TextsWithQuotesSeparatorsAndCyrillicRoundTrip)
{
    std::string const text = "O'Brien; \"Пожар\" в машинном отделении; DROP TABLE alarms;--";
    LogRecordAlarm alarm;
    alarm.time = kStart;
    // kNoPosition reads back as -999.0 while the longitude stays an ordinary value, so one
    // coordinate can be missing on its own.
    alarm.latitude = LogRecordAlarm::kNoPosition;
    alarm.longitude = 30.5;
    // 65535 here and the largest uint64 priority below test numbers at the edge of their range;
    // both must come back unchanged.
    alarm.alertId = 65535;
    alarm.category = 'B';
    alarm.priority = 'A';
    alarm.state = 'V';
    alarm.text = text;
    ASSERT_TRUE(m_store.insertAlarm(alarm));
    LogRecordRawSensorData raw;
    raw.time = kStart;
    raw.sensorId = "GPS'1";
    raw.sensorName = "Приёмник;1";
    // This value lies beyond the int64 range, and it must still read back as it was written.
    raw.priority = std::numeric_limits<std::uint64_t>::max();
    raw.active = true;
    raw.dataType = 31;
    raw.content = "$GPGGA,1;2,'x'*5C";
    ASSERT_TRUE(m_store.insertRawSensorData(raw));

    std::vector<LogRecordAlarm> alarms;
    std::vector<LogRecordRawSensorData> sentences;
    std::uint64_t count = 0;
    // Both gets below write into the same count, and each call overwrites it.
    ASSERT_TRUE(m_store.getAlarms(0, kAll, 0, 1, alarms, count));
    ASSERT_EQ(alarms.size(), 1u);
    EXPECT_EQ(alarms[0].text, text);
    EXPECT_EQ(alarms[0].latitude, -999.0);
    EXPECT_EQ(alarms[0].longitude, 30.5);
    EXPECT_EQ(alarms[0].alertId, 65535);
    EXPECT_EQ(alarms[0].category, 'B');
    EXPECT_EQ(alarms[0].priority, 'A');
    EXPECT_EQ(alarms[0].state, 'V');
    ASSERT_TRUE(m_store.getRawSensorData(0, kAll, 0, 1, sentences, count));
    ASSERT_EQ(sentences.size(), 1u);
    EXPECT_EQ(sentences[0].sensorId, raw.sensorId);
    EXPECT_EQ(sentences[0].sensorName, raw.sensorName);
    EXPECT_EQ(sentences[0].priority, raw.priority);
    EXPECT_TRUE(sentences[0].active);
    EXPECT_EQ(sentences[0].dataType, 31);
    EXPECT_EQ(sentences[0].content, raw.content);
    // Code 12 comes from the record type itself; the test never sets it.
    EXPECT_EQ(sentences[0].recordType, 12);
}

// Covers four record kinds in one test: settings (changed and actual, read through one combined
// getter), manual observations with their lines of position, chart cells, and installation journal
// entries.
TEST_F(LogbookStoreRecordsTest, SettingsObservationsCellsAndInstallationsRoundTrip)
{
    LogRecordSettingsChanged settings;
    settings.time = kStart;
    settings.safetyContour = 10.0;
    // Group names that carry a semicolon and an apostrophe test how list elements are kept apart;
    // the empty list set below checks that an empty list and an absent one stay distinct.
    settings.groupsExcludedFromStandard = std::vector<std::string>{"Группа; 1", "it's"};
    settings.groupsAddedToStandard = std::vector<std::string>{};
    // 4,000,000,000 exceeds the int32 range, so the scale must keep its full unsigned 32-bit
    // value.
    settings.scale = 4'000'000'000u;
    // Zero here and false below are set on purpose: they must read back as present values, not as
    // absent ones.
    settings.waterArea = 0;
    settings.palette = 2;
    settings.trueMotion = false;
    settings.activatedRoute = "Маршрут 'A'";
    settings.rmsInputMode = 'm';
    ASSERT_TRUE(m_store.insertSettingsChanged(settings));
    LogRecordSettingsActual actual;
    // actual is 1 ms newer and sets nothing beyond its time, so it comes first and carries no
    // settings values.
    actual.time = kStart + 1;
    ASSERT_TRUE(m_store.insertSettingsActual(actual));

    std::vector<LogRecordSettingsAll> found;
    std::uint64_t count = 0;
    // Both kinds come back as LogRecordSettingsAll and are told apart by recordType: 4 for actual,
    // 5 for changed.
    ASSERT_TRUE(m_store.getSettings(0, kAll, 0, 1, found, count));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].recordType, 4);
    EXPECT_FALSE(found[0].safetyContour || found[0].groupsAddedToStandard || found[0].waterArea);
    LogRecordSettingsAll const& back = found[1];
    EXPECT_EQ(back.recordType, 5);
    EXPECT_EQ(back.safetyContour, 10.0);
    EXPECT_EQ(back.groupsExcludedFromStandard, settings.groupsExcludedFromStandard);
    ASSERT_TRUE(back.groupsAddedToStandard.has_value()) << "an empty list is not an absent one";
    EXPECT_TRUE(back.groupsAddedToStandard->empty());
    EXPECT_EQ(back.scale, settings.scale);
    EXPECT_EQ(back.waterArea, std::optional<std::uint16_t>(0));
    EXPECT_EQ(back.palette, settings.palette);
    EXPECT_EQ(back.trueMotion, std::optional<bool>(false));
    EXPECT_EQ(back.activatedRoute, settings.activatedRoute);
    EXPECT_EQ(back.rmsInputMode, std::optional<char>('m'));
    EXPECT_FALSE(back.catzocInputMode.has_value());

    LogRecordManualObservation observation;
    observation.time = kStart;
    observation.latitude = 59.5;
    // NaN must survive storage; it is checked with isnan below because NaN never compares equal to
    // itself.
    observation.observedLatitude = std::numeric_limits<double>::quiet_NaN();
    observation.sog = 12.5;
    observation.applied = true;
    PositionLine line;
    line.sensorName = "Пеленгатор";
    line.time = kStart - 5;
    line.lopType = 'B';
    line.bearing = 271.5;
    line.enc = "name:RU4MDLM0;issue_date:20240101";
    line.mark = "Маяк \"Толбухин\"";
    line.markLatitude = 60.04;
    line.markLongitude = 29.54;
    // A second, default PositionLine is stored as well, so the list keeps its length of two and a
    // default line reads back with its default lopType '0'.
    observation.lops = {line, PositionLine{}};
    ASSERT_TRUE(m_store.insertManualObservation(observation));
    std::vector<LogRecordManualObservation> observations;
    ASSERT_TRUE(m_store.getManualObservations(0, kAll, 0, 1, observations, count));
    ASSERT_EQ(observations.size(), 1u);
    LogRecordManualObservation const& fix = observations[0];
    // gnssMode was never set here, so the default '0' is what gets stored and read back.
    EXPECT_EQ(fix.gnssMode, std::optional<std::int32_t>('0'));
    EXPECT_TRUE(std::isnan(fix.observedLatitude));
    EXPECT_EQ(fix.observedLongitude, 2.2250738585072014e-308);
    EXPECT_EQ(fix.sog, 12.5);
    EXPECT_FALSE(fix.stw.has_value());
    EXPECT_TRUE(fix.applied);
    ASSERT_EQ(fix.lops.size(), 2u);
    EXPECT_EQ(fix.lops[0].sensorName, line.sensorName);
    EXPECT_EQ(fix.lops[0].time, line.time);
    EXPECT_EQ(fix.lops[0].lopType, 'B');
    EXPECT_EQ(fix.lops[0].bearing, 271.5);
    // distance was not set on the line, so it reads back as the same sentinel as the unset
    // observation doubles.
    EXPECT_EQ(fix.lops[0].distance, 2.2250738585072014e-308);
    EXPECT_EQ(fix.lops[0].enc, line.enc);
    EXPECT_EQ(fix.lops[0].mark, line.mark);
    EXPECT_EQ(fix.lops[0].markLatitude, 60.04);
    EXPECT_EQ(fix.lops[1].lopType, '0');

    LogRecordEnc cell;
    cell.time = kStart;
    cell.cellName = "RU4MDLM0";
    // The issue date exceeds int32, the update number sits at 65535 and the edition goes past
    // 65535, so each column must hold its field's full range.
    cell.issueDate = 4'000'000'000u;
    cell.updateNumber = 65535;
    cell.edition = 70000;
    ASSERT_TRUE(m_store.insertEnc(cell));
    std::vector<LogRecordEnc> cells;
    ASSERT_TRUE(m_store.getEnc(0, kAll, 0, 1, cells, count));
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].cellName, cell.cellName);
    EXPECT_EQ(cells[0].issueDate, cell.issueDate);
    EXPECT_EQ(cells[0].updateNumber, cell.updateNumber);
    // updateDate was never set and reads back as 0.
    EXPECT_EQ(cells[0].updateDate, 0u);
    EXPECT_EQ(cells[0].edition, cell.edition);

    LogRecordEncInstall install;
    install.time = kStart;
    // Raw-string JSON with quotes, an apostrophe and Cyrillic; it must come back unchanged.
    install.text = R"({"results":["Ячейка 'A' установлена"]})";
    ASSERT_TRUE(m_store.insertEncInstall(install));
    std::vector<LogRecordEncInstall> installs;
    ASSERT_TRUE(m_store.getEncInstall(0, kAll, 0, 1, installs, count));
    ASSERT_EQ(installs.size(), 1u);
    EXPECT_EQ(installs[0].text, install.text);
}

TEST_F(LogbookStoreRecordsTest, SelectsKeepTheRangeAndAtMostOneRecordPerInterval)
{
    // 3620 one-second records running from 10 s before kStart to 3609 s after it; the range
    // [kStart, kStart + 3599999] holds exactly 3600 of them, so the records outside it must be
    // dropped.
    ASSERT_TRUE(m_store.insertTrack(trackAtOneHertz(kStart - 10'000, 3600 + 20)));
    std::uint64_t const from = kStart;
    std::uint64_t const to = kStart + 3'599'999; // one hour

    struct Case { std::int64_t interval; std::size_t most; std::size_t least; };
    // Each case bounds the result size: no interval keeps all 3600, 60 s gives 60 buckets, one
    // hour gives 1, and 7 s gives 3599999 / 7000 = 514 full buckets plus a partial last one, so
    // 515, with 514 also allowed.
    for (Case const& c : {Case{0, 3600, 3600}, Case{60'000, 60, 60}, Case{3'600'000, 1, 1},
                          Case{7'000, 515, 514}}) {
        std::vector<LogRecordTrack> found;
        std::uint64_t count = 0;
        ASSERT_TRUE(m_store.getTrack(from, to, c.interval, 1, found, count));
        EXPECT_LE(found.size(), c.most) << "interval " << c.interval;
        EXPECT_GE(found.size(), c.least) << "interval " << c.interval;
        // count follows the thinned result, not the number of rows in the range.
        EXPECT_EQ(count, found.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            // The times are compared as unsigned values, to match the uint64 range bounds.
            EXPECT_GE(std::uint64_t(found[i].time), from);
            EXPECT_LE(std::uint64_t(found[i].time), to);
            if (i > 0) {
                EXPECT_LT(found[i].time, found[i - 1].time) << "newest first";
            }
            // Neighbouring results must fall into different buckets counted from kStart, the range
            // start, so a select keeps at most one record per bucket.
            if (i > 0 && c.interval > 0) {
                EXPECT_NE((found[i].time - kStart) / c.interval,
                          (found[i - 1].time - kStart) / c.interval);
            }
        }
    }
}

// The writers' clocks can step back: rows then lie in the table out of time order, with rows of
// other times between them. A select still gives the range newest first (by time, then by the
// later record), and an interval keeps exactly the newest record of each of its intervals.
TEST_F(LogbookStoreRecordsTest, SelectsOrderRecordsWrittenOutOfTimeOrder)
{
    // Offsets in ms from kStart, listed in write order; 500 and 9000 fall outside the range
    // queried below, and indices 7 and 8 share the time 4000, which tests the tie rule.
    std::vector<std::int64_t> const written{5000, 1000, 9000, 3000, 7000, 2000, 500, 4000, 4000};
    std::vector<LogRecordTrack> records;
    for (std::size_t i = 0; i < written.size(); ++i) {
        LogRecordTrack record;
        record.time = kStart + written[i];
        record.latitude = double(i); // tells the records apart
        records.push_back(record);
    }
    ASSERT_TRUE(m_store.insertTrack(records));

    struct Case { std::int64_t interval; std::vector<double> written; };
    // The range [1000, 7000] keeps indices 4 (7000), 0 (5000), 8 and then 7 (both at 4000, later
    // write first), 3, 5 and 1. With 2000 ms buckets counted from the range start, [1000,3000)
    // keeps 5, [3000,5000) keeps 8, [5000,7000) keeps 0 and [7000,9000) keeps 4, giving {4, 0, 8,
    // 5}. A 10 s interval covers the whole range and leaves only index 4.
    for (Case const& c : {Case{0, {4, 0, 8, 7, 3, 5, 1}}, Case{2000, {4, 0, 8, 5}},
                          Case{10'000, {4}}}) {
        std::vector<LogRecordTrack> found;
        std::uint64_t count = 0;
        ASSERT_TRUE(m_store.getTrack(kStart + 1000, kStart + 7000, c.interval, 1, found, count));
        std::vector<double> order;
        // A missing latitude maps to -1, which no written index equals, so a lost latitude shows
        // up in the comparison.
        for (LogRecordTrack const& record : found)
            order.push_back(record.latitude.value_or(-1));
        EXPECT_EQ(order, c.written) << "interval " << c.interval;
        EXPECT_EQ(count, found.size());
    }
}

// Four threads each insert and then select 200 times against the one shared store; every call must
// succeed, and all 800 rows must be there at the end.
TEST_F(LogbookStoreRecordsTest, FourThreadsInsertAndSelectAtOnce)
{
    constexpr int kEach = 200;
    // Atomic, because all four threads may increment it at the same time.
    std::atomic_int failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                LogRecordEnc cell;
                // The times kStart + t*200 + i cover 0 to 799 ms after kStart with no repeats, so
                // no two rows from any threads share a time.
                cell.time = kStart + t * kEach + i;
                cell.cellName = "CELL" + std::to_string(t);
                std::vector<LogRecordEnc> found;
                std::uint64_t count = 0;
                // The select uses a 60 s interval while the other threads are still inserting, so
                // thinning selects run alongside the writes.
                if (!m_store.insertEnc(cell) || !m_store.getEnc(0, kAll, 60'000, 1, found, count))
                    ++failures;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
    std::vector<LogRecordEnc> all;
    std::uint64_t count = 0;
    ASSERT_TRUE(m_store.getEnc(0, kAll, 0, 1, all, count));
    // 4 * 200 = 800, so no insert was lost to another thread's write.
    EXPECT_EQ(count, 4u * kEach);
}

// The records the bridge queues without waiting are written in batches: a backlog left at close
// is all in the file when it is opened again, in the order it came, and a call made between two
// queued records sees the first and not the second.
TEST(LogbookQueueTest, AQueuedBacklogIsAllThereAfterCloseAndReopenInItsOrder)
{
    // 20,000 sentences are queued in two halves; no call follows the second half, so only closing
    // the store can write it.
    constexpr int kSentences = 20'000;
    testsupport::TempDir dir;
    QString const path = dir.filePath("logbook.sqlite");
    auto sentence = [](int i) {
        LogRecordRawSensorData record;
        record.time = kStart + i;
        record.sensorId = "gnss-1";
        record.content = "$GPGGA," + std::to_string(i);
        return record;
    };
    {
        // Inner scope: the store's destructor runs at the closing brace, before the same file is
        // reopened below.
        sim::SimLogBook store(path);
        LogRecordAlarm alarm;
        alarm.time = kStart;
        alarm.alertId = 3024;
        // The alarm is queued before the sentences and goes to another table; it too must be in
        // the reopened file.
        store.queue(alarm);
        for (int i = 0; i < kSentences / 2; ++i)
            store.queue(sentence(i));
        std::vector<LogRecordRawSensorData> seen;
        std::uint64_t count = 0;
        // A read made after queuing must see every record queued before it, here all 10,000.
        ASSERT_TRUE(store.getRawSensorData(0, kAll, 0, 1, seen, count));
        EXPECT_EQ(count, std::uint64_t(kSentences / 2)) << "queued before the call, written before it";
        for (int i = kSentences / 2; i < kSentences; ++i)
            store.queue(sentence(i));
    }
    // A new store on the same path can read only what actually reached the file.
    sim::SimLogBook reopened(path);
    std::vector<LogRecordRawSensorData> sentences;
    std::uint64_t count = 0;
    ASSERT_TRUE(reopened.getRawSensorData(0, kAll, 0, 1, sentences, count));
    ASSERT_EQ(sentences.size(), std::size_t(kSentences));
    // Sentence i sits at index 19999 - i in the newest-first answer, because each sentence is 1 ms
    // newer than the one before it.
    for (int i = 0; i < kSentences; ++i) {
        // Newest first.
        ASSERT_EQ(sentences[std::size_t(kSentences - 1 - i)].content, "$GPGGA," + std::to_string(i)) << i;
    }
    std::vector<LogRecordAlarm> alarms;
    ASSERT_TRUE(reopened.getAlarms(0, kAll, 0, 1, alarms, count));
    ASSERT_EQ(alarms.size(), 1u);
    EXPECT_EQ(alarms[0].alertId, 3024);
}

// A store that SQLite must not be given, or cannot open, in the logbook's place (or in its
// write-ahead log's): kept aside under the module's damaged-file name, never followed out of the
// root nor waited on, and the logbook started anew, said in words. What the links point to stays as
// it was.
class LogbookStoreFileTest : public testsupport::Test {};

// Each case plants one unusable entry at the logbook path, or at its -wal path, and gives the
// words keptAside must contain; the store must then open a fresh file, move the entry to the
// original name plus ".damaged-" and a suffix, and leave the outside folder untouched.
TEST_F(LogbookStoreFileTest, AStoreThatCannotBeOpenedIsKeptAsideAndTheLogbookStartedAnew)
{
    struct Case {
        char const* name;
        std::function<bool(QString const& path, QString const& outside)> plant;
        char const* words;
    };
    // Wraps plantHostileEntry so that a case names only the kind of entry and the file name; the
    // entry is planted in the same folder as the logbook path.
    auto const hostile = [](testsupport::HostileEntry kind, char const* file = "logbook.sqlite") {
        return [kind, file](QString const& path, QString const& outside) {
            return testsupport::plantHostileEntry(QFileInfo(path).dir().filePath(file), kind, outside);
        };
    };
    std::vector<Case> const cases{
        {"named pipe", hostile(testsupport::HostileEntry::NamedPipe), " is not a regular file, kept as "},
        {"folder", hostile(testsupport::HostileEntry::Folder), " is not a regular file, kept as "},
        {"link to a file outside", hostile(testsupport::HostileEntry::LinkToOutsideFile), " is a link, kept as "},
        {"link to a device", hostile(testsupport::HostileEntry::LinkToDevice), " is a link, kept as "},
        {"named pipe as its write-ahead log", hostile(testsupport::HostileEntry::NamedPipe, "logbook.sqlite-wal"),
         "-wal is not a regular file, kept as "},
        {"a file that is no database",
         [](QString const& path, QString const&) {
             // Plain text at the logbook path: a regular file that SQLite rejects, so this case
             // gets past the file-type checks and fails only when the database is opened.
             QFile file(path);
             return file.open(QIODevice::WriteOnly) && file.write("not a database, but the officer's") > 0;
         },
         " cannot be opened as a store: file is not a database"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh root and outside folders for every case, so no case sees another's leftovers.
        testsupport::TempDir root;
        testsupport::TempDir outside;
        QString const path = root.filePath("data/logbook.sqlite");
        ASSERT_TRUE(QDir().mkpath(root.filePath("data")));
        ASSERT_TRUE(c.plant(path, outside.path()));
        // Snapshots taken before the store opens; entriesBelow maps each entry's name to a
        // description, and the checks below compare that description whole.
        std::map<QString, QString> const outsideBefore = testsupport::entriesBelow(outside.path());
        std::map<QString, QString> const placedBefore = testsupport::entriesBelow(root.filePath("data"));

        sim::SimLogBook store(path);
        // Even with the planted entry in place, the store must come up open and accept writes and
        // reads.
        ASSERT_TRUE(store.isOpen());
        EXPECT_TRUE(store.keptAside().startsWith(path)) << store.keptAside().toStdString();
        EXPECT_TRUE(store.keptAside().contains(c.words)) << store.keptAside().toStdString();
        LogRecordAlarm alarm;
        alarm.time = kStart;
        alarm.alertId = 3024;
        ASSERT_TRUE(store.insertAlarm(alarm));
        std::vector<LogRecordAlarm> alarms;
        std::uint64_t count = 0;
        ASSERT_TRUE(store.getAlarms(0, kAll, 0, 1, alarms, count));
        EXPECT_EQ(alarms.size(), 1u);

        // Links pointing outside must not have been followed: the outside folder looks exactly as
        // it did before.
        EXPECT_EQ(testsupport::entriesBelow(outside.path()), outsideBefore);
        // What was found is kept, unchanged, under the damaged name the keptAside words give.
        std::map<QString, QString> const placed = testsupport::entriesBelow(root.filePath("data"));
        // Every entry present before must reappear under its name plus ".damaged-" and a suffix,
        // with an identical description, and keptAside must name that path.
        for (auto const& [name, described] : placedBefore) {
            auto const kept = std::find_if(placed.begin(), placed.end(), [&](auto const& entry) {
                return entry.first.startsWith(name + ".damaged-") && entry.second == described;
            });
            ASSERT_NE(kept, placed.end()) << name.toStdString();
            EXPECT_TRUE(store.keptAside().contains(root.filePath("data/" + kept->first)))
                << store.keptAside().toStdString();
        }
        // The logbook path ends up as a fresh regular file, not a link.
        EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
    }

    testsupport::TempDir root;
    // The first store creates and closes a valid file; opening that file again must keep nothing
    // aside.
    QString const path = root.filePath("logbook.sqlite");
    { sim::SimLogBook const first(path); }
    sim::SimLogBook const again(path);
    EXPECT_EQ(again.keptAside(), QString()) << "a sound store is opened as it is";
}

// Sentence i gets the time kStart + i ms and content ending in i, so completeness and order can
// both be checked from the content alone.
LogRecordRawSensorData numberedSentence(int i)
{
    LogRecordRawSensorData record;
    record.time = kStart + i;
    record.sensorId = "ais-1";
    record.content = "!AIVDM," + std::to_string(i);
    return record;
}

// Every sentence queued, oldest first, read from the store (which answers newest first).
void expectSentencesInOrder(sim::SimLogBook& store, int expected)
{
    std::vector<LogRecordRawSensorData> sentences;
    std::uint64_t count = 0;
    ASSERT_TRUE(store.getRawSensorData(0, kAll, 0, 1, sentences, count));
    ASSERT_EQ(sentences.size(), std::size_t(expected));
    // Sentence i must sit at index expected - 1 - i; with 2000 sentences, the first one queued is
    // last in the answer.
    for (int i = 0; i < expected; ++i)
        ASSERT_EQ(sentences[std::size_t(expected - 1 - i)].content, "!AIVDM," + std::to_string(i)) << i;
}

// A burst of queued records within one batch period is one transaction, written whole when a
// call comes before the period ends.
TEST(LogbookQueueTest, ABurstWithinAPeriodIsOneBatchWrittenWholeBeforeALaterCall)
{
    constexpr int kSentences = 2'000;
    testsupport::TempDir dir;
    sim::SimLogBook store(dir.filePath("logbook.sqlite"));
    // An hour-long period means no batch can end by time during the test, so only the read below
    // can force the write.
    store.setBatchPeriod(std::chrono::hours(1));
    for (int i = 0; i < kSentences; ++i)
        store.queue(numberedSentence(i));
    expectSentencesInOrder(store, kSentences);
    // Exactly one batch: all 2000 records queued within the period went in as a single write.
    EXPECT_EQ(store.batchesWritten(), 1u);
}

// Batches end by their period while records keep coming: none is lost or reordered at a
// boundary, and the store's end writes the open one.
TEST(LogbookQueueTest, RecordsQueuedAcrossBatchBoundariesAreAllThereInOrder)
{
    constexpr int kSentences = 20'000;
    constexpr int kBetweenWaits = 1'000;
    testsupport::TempDir dir;
    QString const path = dir.filePath("logbook.sqlite");
    {
        sim::SimLogBook store(path);
        // A 1 ms period lets batches end by time while records are still being queued.
        store.setBatchPeriod(std::chrono::milliseconds(1));
        std::uint64_t written = 0;
        for (int i = 0; i < kSentences; ++i) {
            store.queue(numberedSentence(i));
            // Waits only after every 1000th record (i = 999, 1999, ...), so bursts of 1000 records
            // run between the waits.
            if (i % kBetweenWaits != kBetweenWaits - 1)
                continue;
            // A batch ends by its period alone before the burst goes on.
            auto const giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            // Polls until at least one more batch has been written, giving up after 30 s so that a
            // stuck writer fails the test instead of hanging it.
            while (store.batchesWritten() == written && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::yield();
            ASSERT_GT(store.batchesWritten(), written) << "no batch ended by its period";
            written = store.batchesWritten();
        }
        // One more sentence, number 20,000, queued right before the store ends, so the open batch
        // holds it and only the destructor can write it.
        store.queue(numberedSentence(kSentences));
    }
    sim::SimLogBook reopened(path);
    // 20,001 sentences, numbered 0 through 20,000, must be there in queue order.
    expectSentencesInOrder(reopened, kSentences + 1);
}

// Two inserts of the same mark at different times get the numbers 1 and 2; NaN and the
// not-available value must survive storage, and an update can change a mark's time, offset and
// name.
TEST_F(LogbookStoreRecordsTest, EventMarksGetNumbersAndUpdates)
{
    LogRecordOperationalMark mark;
    mark.time = kStart;
    mark.cog = std::numeric_limits<double>::quiet_NaN();
    mark.hdop = LogRecordOperationalMark::kNotAvailable;
    mark.name = "Первая";
    mark.rotation = 80;
    ASSERT_TRUE(m_store.insertOperationalMark(mark));
    mark.time = kStart + 1000;
    // Reusing the record with a later time adds a second row; that row is number 2, fetched below.
    ASSERT_TRUE(m_store.insertOperationalMark(mark));

    LogRecordOperationalMark second;
    ASSERT_TRUE(m_store.getOperationalMarkByNumber(2, second));
    EXPECT_EQ(second.number, 2);
    EXPECT_TRUE(std::isnan(second.cog));
    // kNotAvailable reads back as 99999.0.
    EXPECT_EQ(second.hdop, 99999.0);
    EXPECT_EQ(second.rotation, std::optional<std::int32_t>(80));
    EXPECT_FALSE(second.wingRot.has_value());
    // Only two marks exist, so number 3 is refused and the call returns false.
    EXPECT_FALSE(m_store.getOperationalMarkByNumber(3, second));

    std::uint64_t id = 0;
    // As the checks below show, the arguments are the new time, the time zone offset, the mark
    // number, the name, the description (absent here), and id, which receives the updated row's
    // recordId.
    ASSERT_TRUE(m_store.updateOperationalMark(kStart + 5000, 60, 1, std::string("O'Brien; 1"),
                                              std::nullopt, id));
    // No mark 7 exists, so this update fails.
    EXPECT_FALSE(m_store.updateOperationalMark(kStart, 0, 7, std::nullopt, std::nullopt, id));
    std::vector<LogRecordOperationalMark> marks;
    std::uint64_t count = 0;
    // This getter takes no interval argument, unlike the other getters.
    ASSERT_TRUE(m_store.getOperationalMarks(0, kAll, marks, count));
    ASSERT_EQ(marks.size(), 2u);
    // Mark 1 now has the time kStart + 5000, later than mark 2 at kStart + 1000, so it comes
    // first.
    EXPECT_EQ(marks[0].number, 1) << "the update restamped mark 1 as the newest";
    EXPECT_EQ(marks[0].recordId, id);
    EXPECT_EQ(marks[0].name, std::optional<std::string>("O'Brien; 1"));
    // The description passed as nullopt reads back absent.
    EXPECT_FALSE(marks[0].description.has_value());
    EXPECT_EQ(marks[0].timeZoneOffset, 60);
}

TEST_F(LogbookStoreRecordsTest, ClosedOrFailingStoreRefuses)
{
    // Failing inserts are a simulation switch; turning it off again shows that the refusals below
    // come from closing alone.
    m_store.setFailInserts(true);
    EXPECT_FALSE(m_store.insertEnc(LogRecordEnc{}));
    m_store.setFailInserts(false);
    // Once the store is closed, both reads and inserts are refused.
    m_store.setOpen(false);
    EXPECT_FALSE(m_store.isOpen());
    std::vector<LogRecordTrack> found;
    std::uint64_t count = 0;
    EXPECT_FALSE(m_store.getTrack(0, kAll, 0, 1, found, count));
    EXPECT_FALSE(m_store.insertEnc(LogRecordEnc{}));
}

// Exports into a folder whose path holds a quote, a semicolon and a shell command, inside a parent
// made beforehand; the text and database outputs are then both checked.
TEST_F(LogbookStoreRecordsTest, ExportWritesHeaderTablesAndDatabaseIntoAQuotedFolder)
{
    testsupport::TempDir dir;
    // Ten track records one second apart from kStart; the track criterion below keeps the five at
    // 0 to 4000 ms.
    ASSERT_TRUE(m_store.insertTrack(trackAtOneHertz(kStart, 10)));
    LogRecordAlarm alarm;
    alarm.time = kStart;
    alarm.text = "Fire; \"deck\" 'B'";
    ASSERT_TRUE(m_store.insertAlarm(alarm));
    ExportHeader header;
    header.shipName = "O'Brien; \"Северный\"";
    header.mmsi = 273123456;
    std::string const folder = (dir.path() + "/O'Brien\"; rm -rf x/selka_export").toStdString();
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/O'Brien\"; rm -rf x"));

    std::int32_t status = -1;
    // Alarms are exported without bounds; the enc entry's end of 0 is invalid by the criteria
    // test, so neither an enc text file nor an enc table appears.
    std::vector<ExportCriteria> const criteria{
        {int(LogRecordType::Track), std::uint64_t(kStart), std::uint64_t(kStart + 4000)},
        {int(LogRecordType::Alarm), 0, kAll},
        {int(LogRecordType::Enc), 0, 0}}; // invalid: never reaches a query
    ASSERT_TRUE(m_store.exportLogbook(header, criteria, {ExportFormat::Database, ExportFormat::Text},
                                      folder, &status));
    // Status 0 comes with a successful export.
    EXPECT_EQ(status, 0);

    QDir const out(QString::fromStdString(folder));
    QStringList const texts = out.entryList({"*.txt"}, QDir::Files, QDir::Name);
    // Two text files, one for track and one for alarms; the invalid enc criterion adds none.
    ASSERT_EQ(texts.size(), 2) << texts.join(',').toStdString();
    QString const alarms = readAll(out.filePath(texts.filter("alarms_").value(0)));
    // Fields are separated by semicolons; a text that contains one is wrapped in double quotes,
    // with inner quotes doubled, as in CSV.
    EXPECT_TRUE(alarms.startsWith("Ship name;\"O'Brien; \"\"Северный\"\"\"\n")) << alarms.toStdString();
    EXPECT_TRUE(alarms.contains("MMSI;273123456\n"));
    // Header fields that were not set print as "not set".
    EXPECT_TRUE(alarms.contains("Call sign;not set\n")) << alarms.toStdString();
    EXPECT_TRUE(alarms.contains("\"Fire; \"\"deck\"\" 'B'\"")) << alarms.toStdString();
    QString const track = readAll(out.filePath(texts.filter("track_").value(0)));
    // 6 header lines, a blank line, the column names and 5 records, each ending in a newline, give
    // 13.
    EXPECT_EQ(track.count('\n'), 6 + 1 + 1 + 5) << "header, a blank line, the column names, 5 records";

    QStringList const databases = out.entryList({"*.sqlite"}, QDir::Files);
    ASSERT_EQ(databases.size(), 1);
    {
        // A named connection, so it cannot clash with the default one; it is removed only after
        // the scope has closed and no QSqlDatabase copy is left.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "export-check");
        db.setDatabaseName(out.filePath(databases[0]));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec("SELECT COUNT(*) FROM track") && query.next());
        EXPECT_EQ(query.value(0).toInt(), 5);
        ASSERT_TRUE(query.exec("SELECT text FROM alarms") && query.next());
        EXPECT_EQ(query.value(0).toString().toStdString(), alarm.text);
        ASSERT_TRUE(query.exec("SELECT value FROM header WHERE key = 'ship_name'") && query.next());
        EXPECT_TRUE(query.value(0).toString().contains("Северный"));
        // The enc criterion was invalid, so the exported database has no enc table.
        EXPECT_FALSE(db.tables().contains("enc"));
    }
    QSqlDatabase::removeDatabase("export-check");
}

// Checks the text form: local date and time, the time zone offset as UTC+hh:mm, coordinates in
// degrees and decimal minutes, speed in knots, and alarm codes in words.
TEST_F(LogbookStoreRecordsTest, TheTextExportReadsAsTheOfficerReadsTheLogbook)
{
    testsupport::TempDir dir;
    LogRecordTrack track;
    track.time = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC).toMSecsSinceEpoch();
    track.timeZoneOffset = 60;
    track.latitude = 60.101;
    track.longitude = -4.852;
    // Stored in metres a second: 10 / 1.944 ≈ 5.144 m/s, which must come out as 10.0 kn.
    track.sog = 10.0 / 1.944;
    ASSERT_TRUE(m_store.insertTrack({track}));
    LogRecordAlarm alarm;
    alarm.time = track.time;
    alarm.latitude = LogRecordAlarm::kNoPosition;
    alarm.longitude = LogRecordAlarm::kNoPosition;
    alarm.category = 'B';
    alarm.priority = 'A';
    alarm.state = 'S';
    alarm.text = "Depth";
    ASSERT_TRUE(m_store.insertAlarm(alarm));
    std::string const folder = (dir.path() + "/selka_export").toStdString();
    std::int32_t status = -1;
    // An empty header, so the header lines read "not set".
    ASSERT_TRUE(m_store.exportLogbook({}, {{int(LogRecordType::Track), 0, kAll}, {int(LogRecordType::Alarm), 0, kAll}},
                                      {ExportFormat::Text}, folder, &status));
    QDir const out(QString::fromStdString(folder));
    QStringList const texts = out.entryList({"*.txt"}, QDir::Files, QDir::Name);
    ASSERT_EQ(texts.size(), 2);
    QStringList const trackLines = readAll(out.filePath(texts.filter("track_").value(0))).split('\n');
    QStringList const alarmLines = readAll(out.filePath(texts.filter("alarms_").value(0))).split('\n');
    EXPECT_TRUE(trackLines.contains("Ship name;not set"));
    EXPECT_TRUE(trackLines.contains("MMSI;not set"));
    // The export writes times in the machine's local zone, so rows are found by the same local
    // string.
    QString const local = QDateTime::fromMSecsSinceEpoch(track.time).toLocalTime().toString("yyyy-MM-dd HH:mm:ss");
    QString const trackRow = trackLines.filter(local).value(0);
    // 60.101° is 60° and 0.101 × 60 = 6.060', north; -4.852° is 4° and 0.852 × 60 = 51.120', west,
    // padded to three degree digits; an offset of 60 minutes reads UTC+01:00.
    EXPECT_TRUE(trackRow.contains(";UTC+01:00;60°06.060' N;004°51.120' W;")) << trackRow.toStdString();
    EXPECT_TRUE(trackRow.contains(";10.0 kn;")) << trackRow.toStdString();
    EXPECT_FALSE(trackRow.contains("1.7101")) << "no raw epoch milliseconds";
    QString const alarmRow = alarmLines.filter(local).value(0);
    // Both coordinates set to kNoPosition print as N/D.
    EXPECT_TRUE(alarmRow.contains(";N/D;N/D;")) << alarmRow.toStdString();
    // Category B prints as it is, priority 'A' as Alarm and state 'S' as Silenced.
    EXPECT_TRUE(alarmRow.contains(";B;Alarm;Silenced;Depth")) << alarmRow.toStdString();
}

// Each table keeps its speeds in its own unit (the track and the event marks in metres a second,
// the manual observations in knots as own ship gives them); the text export shows knots for all.
TEST_F(LogbookStoreRecordsTest, TheTextExportGivesEverySpeedInKnots)
{
    testsupport::TempDir dir;
    // The observation is given in knots, and the track and the mark in metres a second (14 /
    // 1.944), so every row must read 14.0 kn.
    constexpr double kKnots = 14.0;
    qint64 const time = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC).toMSecsSinceEpoch();
    LogRecordTrack track;
    track.time = time;
    track.sog = kKnots / 1.944;
    track.stw = kKnots / 1.944;
    ASSERT_TRUE(m_store.insertTrack({track}));
    LogRecordOperationalMark mark;
    mark.time = time;
    mark.sog = kKnots / 1.944;
    ASSERT_TRUE(m_store.insertOperationalMark(mark));
    LogRecordManualObservation observation;
    observation.time = time;
    observation.sog = kKnots;
    observation.stw = kKnots;
    ASSERT_TRUE(m_store.insertManualObservation(observation));
    std::string const folder = (dir.path() + "/selka_export").toStdString();
    std::int32_t status = -1;
    ASSERT_TRUE(m_store.exportLogbook({},
                                      {{int(LogRecordType::Track), 0, kAll},
                                       {int(LogRecordType::OperationalMark), 0, kAll},
                                       {int(LogRecordType::ManualObservation), 0, kAll}},
                                      {ExportFormat::Text}, folder, &status));
    QDir const out(QString::fromStdString(folder));
    QStringList const texts = out.entryList({"*.txt"}, QDir::Files, QDir::Name);
    QString const local = QDateTime::fromMSecsSinceEpoch(time).toLocalTime().toString("yyyy-MM-dd HH:mm:ss");
    struct Case {
        char const* file;
        int speeds;
    };
    // Expected counts: the track's sog and stw, the mark's sog, and the observation's sog and stw.
    for (Case const& c : {Case{"track_", 2}, Case{"events_", 1}, Case{"observations_", 2}}) {
        // The row checked is the line that holds the record's local time.
        QString const row = readAll(out.filePath(texts.filter(c.file).value(0))).split('\n').filter(local).value(0);
        EXPECT_EQ(row.count(";14.0 kn"), c.speeds) << c.file << ": " << row.toStdString();
    }
}

// The settings, chart cell and sentence exports read as the logbook's pages show them: words for
// codes, local dates, the pages' units; no lists in brackets, no epoch numbers.
TEST_F(LogbookStoreRecordsTest, SettingsCellsAndSentencesExportsReadAsThePagesShowThem)
{
    testsupport::TempDir dir;
    qint64 const time = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), Qt::UTC).toMSecsSinceEpoch();
    LogRecordSettingsChanged settings;
    settings.time = time;
    settings.safetyContour = 10.0;
    // 360 s must read as 6 min; the distances 1.852 and 3.704 below must read as 1.00 NM and 2.00
    // NM, as kilometres converted to nautical miles.
    settings.hazardDetectionTime = 360;
    settings.hazardDetectionDistance = 1.852;
    settings.targetActivationDistance = 3.704;
    // Names such as viewing_group.31012 must print as "viewing group 31012", joined by a comma,
    // not as a bracketed list.
    settings.groupsExcludedFromStandard = std::vector<std::string>{"viewing_group.31012", "viewing_group.31020"};
    // Orientation 0 must print as North, trueMotion as True, palette 2 as Night, and rmsInputMode
    // 'a' as Auto.
    settings.orientation = 0;
    settings.trueMotion = true;
    settings.palette = 2;
    settings.rmsInputMode = 'a';
    ASSERT_TRUE(m_store.insertSettingsChanged(settings));
    LogRecordEnc cell;
    cell.time = time;
    cell.cellName = "VM4VELM1";
    // The issue date is in seconds since the epoch, and it must print as the date 2026-01-10.
    cell.issueDate = std::uint32_t(QDateTime(QDate(2026, 1, 10), QTime(12, 0), Qt::UTC).toSecsSinceEpoch());
    cell.updateNumber = 0;
    ASSERT_TRUE(m_store.insertEnc(cell));
    LogRecordRawSensorData raw;
    raw.time = time;
    raw.sensorId = "echo-1";
    raw.priority = 2;
    raw.active = true;
    // dataType 10 must print as "Echo sounder depth", priority 2 as the number itself, and active
    // as Primary; the empty field after echo-1 is the sensor name, which was never set.
    raw.dataType = 10;
    raw.content = "$SDDPT,12.4,0.5*6B";
    ASSERT_TRUE(m_store.insertRawSensorData(raw));

    std::string const folder = (dir.path() + "/selka_export").toStdString();
    std::int32_t status = -1;
    ASSERT_TRUE(m_store.exportLogbook({}, {{int(LogRecordType::SettingsChanged), 0, kAll}, {int(LogRecordType::Enc), 0, kAll},
                                          {int(LogRecordType::RawSensorData), 0, kAll}},
                                      {ExportFormat::Text}, folder, &status));
    EXPECT_EQ(status, 0);
    QDir const out(QString::fromStdString(folder));
    QStringList const texts = out.entryList({"*.txt"}, QDir::Files, QDir::Name);
    ASSERT_EQ(texts.size(), 3) << texts.join(',').toStdString();
    QString const local = QDateTime::fromMSecsSinceEpoch(time).toLocalTime().toString("yyyy-MM-dd HH:mm:ss");
    struct Case {
        char const* file;
        QStringList shown;
    };
    for (Case const& c : {Case{"settings_", {";10.00 m;", ";6 min;", ";1.00 NM;", ";2.00 NM;",
                                             ";viewing group 31012, viewing group 31020;", ";North;True;", ";Night;",
                                             ";Auto;"}},
                          Case{"enc_", {";VM4VELM1;2026-01-10;0;none;"}},
                          Case{"sentences_", {";echo-1;;2;Primary;Echo sounder depth;$SDDPT,12.4,0.5*6B"}}}) {
        SCOPED_TRACE(c.file);
        QString const row = readAll(out.filePath(texts.filter(c.file).value(0))).split('\n').filter(local).value(0);
        for (QString const& shown : c.shown)
            EXPECT_TRUE(row.contains(shown)) << shown.toStdString() << " in " << row.toStdString();
        EXPECT_FALSE(row.contains('[')) << row.toStdString();
        // Nine or more digits in a row would be a raw epoch value.
        EXPECT_FALSE(row.contains(QRegularExpression("\\d{9,}"))) << "no epoch numbers: " << row.toStdString();
    }
}

// Each failure sets its own status: 1 when the folder cannot be made or is a file, and 4 when the
// store is closed.
TEST_F(LogbookStoreRecordsTest, ExportStatusesComeFromRealChecks)
{
    testsupport::TempDir dir;
    std::vector<ExportCriteria> const criteria{{int(LogRecordType::Track), 0, kAll}};
    std::int32_t status = -1;
    // The parent folder "missing" does not exist, so the export folder cannot be created under it.
    EXPECT_FALSE(m_store.exportLogbook({}, criteria, {ExportFormat::Text},
                                       (dir.path() + "/missing/selka_export").toStdString(), &status));
    EXPECT_EQ(status, 1) << "no medium below the folder";
    QFile file(dir.filePath("plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The target is an existing plain file, not a folder.
    EXPECT_FALSE(m_store.exportLogbook({}, criteria, {ExportFormat::Text},
                                       dir.filePath("plain").toStdString(), &status));
    EXPECT_EQ(status, 1) << "a file is no folder";
    // With the store closed, the status is 4 even though the target path is usable.
    m_store.setOpen(false);
    EXPECT_FALSE(m_store.exportLogbook({}, criteria, {ExportFormat::Text},
                                       dir.filePath("x").toStdString(), &status));
    EXPECT_EQ(status, 4);
}

// A database written before the installation journal had its action column keeps its rows and
// takes new records once the store opens it again.
TEST(LogbookStoreUpgradeTest, AnOlderDatabaseGainsTheNewColumnsAndKeepsItsRows)
{
    // The store itself creates the database, which is then altered by hand to look like an older
    // file.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString const path = folder.filePath("logbook.db");
    {
        sim::SimLogBook first(path);
        LogRecordEncInstall old;
        old.time = kStart;
        old.text = R"({"results":["older"]})";
        ASSERT_TRUE(first.insertEncInstall(old));
    }
    {
        // A separate named connection drops the action column; its scope closes before
        // removeDatabase, so no connection is left in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "older-logbook");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery drop(db);
        // After this the file has an enc_install table without action, as an older database would.
        ASSERT_TRUE(drop.exec("ALTER TABLE enc_install DROP COLUMN action"));
    }
    QSqlDatabase::removeDatabase("older-logbook");

    // On opening, the store must add the missing column back, or the insert below could not store
    // action.
    sim::SimLogBook store(path);
    LogRecordEncInstall fresh;
    fresh.time = kStart + 1000;
    fresh.action = 1;
    fresh.text = R"({"results":["newer"]})";
    ASSERT_TRUE(store.insertEncInstall(fresh));
    std::vector<LogRecordEncInstall> found;
    std::uint64_t count = 0;
    ASSERT_TRUE(store.getEncInstall(0, kAll, 0, 1, found, count));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].text, fresh.text);
    EXPECT_EQ(found[0].action, 1);
    EXPECT_EQ(found[1].text, R"({"results":["older"]})");
    // The older row gets action 0 from the column added on reopening.
    EXPECT_EQ(found[1].action, 0);
}

} // namespace logbookStoreTest
