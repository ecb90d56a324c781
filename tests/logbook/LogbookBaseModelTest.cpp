// The logbook table base: the requested range and interval, the one refresh worker of a table,
// the hand-over of its records, and a table destroyed while its worker runs.

#include "LogbookStoreFixture.h"
#include "GuiThreadWatch.h"
#include "LogbookTestTables.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QSignalSpy>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using testsupport::waitFor;
using velmora::ecs::App;
using velmora::ecs::gui::LogbookBaseModel;
using velmora::ecs::gui::LogbookRequest;

namespace logbookBaseModelTest {

class LogbookBaseModelTest : public LogbookStoreTest {
protected:
    static bool idle(LogbookBaseModel& table) { return !table.isBusy(); }

    std::shared_ptr<WorkerGate> m_gate = std::make_shared<WorkerGate>();
    std::shared_ptr<LogbookRequest> m_seen = std::make_shared<LogbookRequest>();
};


TEST_F(LogbookBaseModelTest, FreshTableAsksForTodayInLocalTime)
{
    TrackTestTable table;
    QDate const today = QDate::currentDate();
    EXPECT_EQ(table.getFromUInt(), quint64(QDateTime(today, QTime(0, 0, 0)).toMSecsSinceEpoch()));
    EXPECT_EQ(table.getToUInt(), quint64(QDateTime(today, QTime(23, 59, 59)).toMSecsSinceEpoch()));
    EXPECT_EQ(table.getOffset(), 0);
    EXPECT_FALSE(table.isBusy());
    EXPECT_FALSE(table.isObjectsVisible());
}

TEST_F(LogbookBaseModelTest, RefreshStoresMillisecondsAndTheWorkerSelectsThem)
{
    TrackTestTable table(gatedSelect(m_gate, m_seen));
    m_gate->open();
    table.refresh("1700000000", "1700003600", 60);
    EXPECT_EQ(table.getFromUInt(), 1'700'000'000'000u);
    EXPECT_EQ(table.getToUInt(), 1'700'003'600'000u);
    EXPECT_EQ(table.getFrom(), "1700000000000");
    EXPECT_EQ(table.getTo(), "1700003600000");
    EXPECT_EQ(table.getOffset(), 60);
    ASSERT_TRUE(waitFor([&] { return m_gate->entered() == 1 && idle(table) && table.rowCount() == 1; },
                        "the refresh to end"));
    EXPECT_EQ(m_seen->from, 1'700'000'000'000u);
    EXPECT_EQ(m_seen->to, 1'700'003'600'000u);
    EXPECT_EQ(m_seen->interval, 60'000);
}

TEST_F(LogbookBaseModelTest, RangeTextThatIsNoNumberReadsZero)
{
    TrackTestTable table(gatedSelect(m_gate, m_seen));
    QSignalSpy resets(&table, &QAbstractItemModel::modelReset);
    m_gate->open();
    struct Case { char const* text; quint64 ms; };
    for (Case const& c : {Case{"abc", 0}, Case{"12a", 0}, Case{"-5", 0}, Case{" 5", 0}, Case{"", 0},
                          Case{"1.5", 0}, Case{"+7", 0}, Case{"99999999999999999999", 0},
                          Case{"18446744073709552", 0}, Case{"0012", 12'000}}) {
        table.refresh(c.text, c.text, 0);
        EXPECT_EQ(table.getFromUInt(), c.ms) << c.text;
        EXPECT_EQ(table.getToUInt(), c.ms) << c.text;
        int const before = resets.count();
        ASSERT_TRUE(waitFor([&] { return resets.count() == before + 1; }, "the refresh"));
        EXPECT_EQ(m_seen->from, c.ms) << c.text;
    }
}

TEST_F(LogbookBaseModelTest, SecondRefreshWhileTheWorkerRunsStartsNoThread)
{
    TrackTestTable table(gatedSelect(m_gate, m_seen));
    BusyReports busy(&table);
    table.refresh("100", "200", 0);
    EXPECT_TRUE(table.isBusy()) << "busy from the start, before the worker's report has arrived";
    ASSERT_TRUE(waitFor([&] { return m_gate->entered() == 1 && table.isBusy(); }, "the worker to run"));
    table.refresh("300", "400", 10);
    EXPECT_EQ(table.getFromUInt(), 300'000u) << "the new range waits for the next refresh";
    m_gate->open();
    ASSERT_TRUE(waitFor([&] { return idle(table) && busy.count() == 2; }, "the worker to end"));
    EXPECT_EQ(m_gate->entered(), 1);
    EXPECT_EQ(m_seen->from, 100'000u);

    table.refresh("500", "600", 0);
    ASSERT_TRUE(waitFor([&] { return busy.count() == 4 && idle(table); }, "a new worker after idle"));
    EXPECT_EQ(m_gate->entered(), 2);
    EXPECT_EQ(m_seen->from, 500'000u);
}

TEST_F(LogbookBaseModelTest, RefreshWhileRecordsAreShownHidesThem)
{
    TrackTestTable table(gatedSelect(m_gate, m_seen));
    QSignalSpy resets(&table, &QAbstractItemModel::modelReset);
    m_gate->open();
    table.refresh("1", "2", 0);
    EXPECT_EQ(table.visibilityCalls, 0) << "nothing shown, nothing to hide";
    ASSERT_TRUE(waitFor([&] { return resets.count() == 1; }, "the refresh"));
    table.setObjectsVisibility(true);
    table.refresh("1", "2", 0);
    EXPECT_EQ(table.visibilityCalls, 2);
    EXPECT_FALSE(table.isObjectsVisible());
    ASSERT_TRUE(waitFor([&] { return resets.count() == 2 && m_gate->entered() == 2; }, "the refresh"));
}

TEST_F(LogbookBaseModelTest, RecordsOfTheStoreReplaceTheShownOnesInOneReset)
{
    std::vector<LogRecordTrack> seeded(3600, LogRecordTrack{});
    for (std::size_t i = 0; i < seeded.size(); ++i)
        seeded[i].time = 1'700'000'000'000 + std::int64_t(i) * 1000;
    ASSERT_TRUE(m_store->insertTrack(seeded));
    TrackTestTable table;
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&table, &QAbstractItemModel::modelReset);

    table.refresh("1700000000", "1700003599", 0);
    ASSERT_TRUE(waitFor([&] { return resets.count() == 1; }, "the reset"));
    EXPECT_EQ(table.rowCount(), 3600);
    EXPECT_EQ(table.index(0, 0).data().toString(), "23:13:19") << "newest first, in UTC";

    table.refresh("1700000000", "1700003599", 60);
    ASSERT_TRUE(waitFor([&] { return resets.count() == 2; }, "the reset"));
    EXPECT_EQ(table.rowCount(), 60);
}

TEST_F(LogbookBaseModelTest, MissingOrClosedStoreKeepsTheShownRecords)
{
    LogRecordTrack record;
    record.time = 1'700'000'000'000;
    ASSERT_TRUE(m_store->insertTrack({record}));
    TrackTestTable table;
    QSignalSpy resets(&table, &QAbstractItemModel::modelReset);
    table.refresh("1700000000", "1700000001", 0);
    ASSERT_TRUE(waitFor([&] { return resets.count() == 1; }, "the reset"));
    ASSERT_EQ(table.rowCount(), 1);

    m_store->setOpen(false);
    table.refresh("1700000000", "1700000001", 0);
    ASSERT_TRUE(waitFor([&] { return resets.count() == 2; }, "the reset"));
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_TRUE(m_log->contains(4, "Logbook database is not open"));

    App::GetInstance()->setLogBook({});
    table.refresh("1700000000", "1700000001", 0);
    ASSERT_TRUE(waitFor([&] { return resets.count() == 3; }, "the reset"));
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_TRUE(m_log->contains(4, "External logbook is nullptr"));
    EXPECT_FALSE(table.isBusy());
}

TEST_F(LogbookBaseModelTest, TableDestroyedWhileItsWorkerRunsDoesNoHarm)
{
    auto table = std::make_unique<TrackTestTable>(gatedSelect(m_gate, m_seen));
    table->refresh("1", "2", 0);
    ASSERT_TRUE(waitFor([&] { return m_gate->entered() == 1; }, "the worker to run"));
    std::thread opener([gate = m_gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        gate->open();
    });
    table.reset(); // waits for its worker; the worker's queued signals die with the table
    opener.join();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_seen->from, 1000u);
}

TEST(LogbookTimeTextTest, RecordTimesAreWrittenInUtc)
{
    QDateTime const utc(QDate(2026, 7, 1), QTime(23, 30, 15), Qt::UTC);
    std::int64_t const ms = utc.toMSecsSinceEpoch();
    EXPECT_EQ(LogbookBaseModel::utcTimeText(ms), "23:30:15");
    EXPECT_EQ(LogbookBaseModel::utcDateText(ms), "01.07.2026");
    // In summer the local offset differs from the standard one the records carry; the text
    // stays the UTC time whatever the zone.
    EXPECT_EQ(LogbookBaseModel::utcTimeText(ms + 3 * 3600 * 1000), "02:30:15");
    EXPECT_EQ(LogbookBaseModel::utcDateText(ms + 3 * 3600 * 1000), "02.07.2026");
}


// A table whose show worker draws through a gate, as a long track select would, and notes the rows
// of each drawing that it did not drop (0 for a hidden one).
class DrawingTestTable : public TrackTestTable {
public:
    using TrackTestTable::TrackTestTable;
    ~DrawingTestTable() override { stopWorkers(); }
    void setObjectsVisibility(bool visible) override
    {
        if (visible == m_objectsVisible)
            return;
        m_objectsVisible = visible;
        startShowWorker(QStringLiteral("DrawTest show"), [this, rows = records().size()](bool shown) {
            if (shown)
                gate->pass();
            if (!drawSuperseded()) {
                std::lock_guard lock(m_drawnMutex);
                m_drawn.push_back(shown ? rows : 0);
            }
            return true;
        });
    }
    std::vector<std::size_t> drawn()
    {
        std::lock_guard lock(m_drawnMutex);
        return m_drawn;
    }
    std::shared_ptr<WorkerGate> gate = std::make_shared<WorkerGate>();

private:
    std::mutex m_drawnMutex;
    std::vector<std::size_t> m_drawn;
};


// How long the drawing of a long track holds the show worker.
constexpr int kDrawingMs = 3000;

// Closing and reopening the logbook while "Show on ENC" draws a long track: the refresh neither
// waits for the drawing nor lets its late result reach the chart.
TEST_F(LogbookBaseModelTest, ARefreshWhileTheShowWorkerDrawsNeverWaitsForIt)
{
    DrawingTestTable table(gatedSelect(m_gate, m_seen));
    m_gate->open();
    table.refresh("1", "2", 0);
    ASSERT_TRUE(waitFor([&] { return idle(table) && table.rowCount() == 1; }, "the first refresh"));
    table.setObjectsVisibility(true);
    ASSERT_TRUE(waitFor([&] { return table.gate->entered() == 1; }, "the drawing to start"));

    std::thread drawingEnds([gate = table.gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(kDrawingMs));
        gate->open();
    });
    testsupport::GuiThreadWatch const watch;
    table.refresh("1", "2", 0);
    EXPECT_TRUE(waitFor([&] { return idle(table) && !table.drawn().empty(); }, "the drawing to end"));
    drawingEnds.join();
    EXPECT_LT(watch.longestBlockMs(), kDrawingMs / 3) << "the GUI thread waited for the drawing";
    EXPECT_EQ(table.drawn(), std::vector<std::size_t>{0}) << "the late track is dropped, the hide drawn";
    EXPECT_FALSE(table.isObjectsVisible());
}

} // namespace logbookBaseModelTest
