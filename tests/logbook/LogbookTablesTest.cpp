// The chart cells, settings history and raw sentences tables over the stand-in store: their cell
// texts, paging, column choice, and what a missing, closed or failing store leaves behind.

#include "LogbookStoreFixture.h"
#include "LogbookTestTables.h"
#include "core/ecsUtils.h"
#include "logbook/ENCModel.h"
#include "logbook/LogbookSettingsModel.h"
#include "logbook/SentencesModel.h"
#include "settings/CommonData.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QSignalSpy>

using testsupport::waitFor;
using velmora::ecs::App;
using velmora::ecs::gui::ENCModel;
using velmora::ecs::gui::LogbookBaseModel;
using velmora::ecs::gui::LogbookSettingsModel;
using velmora::ecs::gui::SentencesModel;
using velmora::ecs::settings::CommonData;

namespace logbookTablesTest {

// Epoch milliseconds; the refresh calls below divide by 1000 because the tables take their bounds
// as strings of whole seconds.
constexpr std::int64_t kDay = 1'709'596'800'000; // 5 March 2024 00:00 UTC

class LogbookTablesTest : public LogbookStoreTest {
protected:
    // Refreshes the table over 5 and 6 March 2024 and waits for the model reset.
    static void refreshed(LogbookBaseModel& table)
    {
        // The spy exists before refresh starts, so a reset emitted by the worker before waitFor
        // begins polling is still counted.
        QSignalSpy resets(&table, &QAbstractItemModel::modelReset);
        // The upper bound is kDay/1000 + 172800 seconds, which covers every record placed on 5 or
        // 6 March.
        table.refresh(QString::number(kDay / 1000), QString::number(kDay / 1000 + 2 * 86400), 0);
        // Waiting for both the reset and the idle flag means the rows are read only after the
        // worker has finished; as a gtest ASSERT inside a helper, a timeout leaves only this
        // helper, not the calling test.
        ASSERT_TRUE(waitFor([&] { return resets.count() >= 1 && !table.isBusy(); }, "the refresh"));
    }
    // Column 0 only: each field is reached through its role, so the role alone picks what is read.
    static QVariant cell(QAbstractItemModel const& model, int row, int role)
    {
        return model.data(model.index(row, 0), role);
    }

};

// Everything but the time and the cell name is fixed; issue date 1'700'000'000 seconds is expected
// to read "14.11.2023" in the cases below.
LogRecordEnc encRecord(std::int64_t time, std::string name)
{
    LogRecordEnc record;
    record.time = time;
    record.cellName = std::move(name);
    record.latitude = 60.1;
    record.longitude = 4.85;
    record.issueDate = 1'700'000'000;
    record.edition = 3;
    record.updateNumber = 7;
    record.updateDate = 1'704'067'200; // 1 January 2024
    return record;
}


// Checks the static cellText formatting directly on records, with no store, worker or model.
TEST_F(LogbookTablesTest, ChartCellTextsAsTheOfficerReadsThem)
{
    struct Case {
        std::int32_t zone;
        std::uint16_t updateNumber;
        std::uint32_t updateDate;
        std::uint32_t issueDate;
        char const* zoneText;
        char const* numberText;
        char const* updateText;
        char const* issueText;
    };
    // Offsets are minutes (-90 gives "-01:30", 330 gives "+05:30"); a zero update date reads "n/d"
    // while a zero issue date reads the epoch date; 1'704'153'599 is 86'399 seconds after 1
    // January 2024 and so still reads that day; 65535 shows that the uint16 is printed unsigned.
    Case const cases[] = {{0, 0, 0, 0, "00:00", "0", "n/d", "01.01.1970"},
                          {-90, 7, 1'704'067'200, 1'700'000'000, "-01:30", "7", "01.01.2024", "14.11.2023"},
                          {330, 65535, 1'704'153'599, 86'399, "+05:30", "65535", "01.01.2024", "01.01.1970"}};
    for (Case const& c : cases) {
        // 14 h 7 min 9 s after midnight; the time and date cells are expected to be the same for
        // every offset, so they show UTC, not zone-shifted time.
        LogRecordEnc record = encRecord(kDay + 14 * 3'600'000 + 7 * 60'000 + 9'000, "NO5F1234");
        record.timeZoneOffset = c.zone;
        record.updateNumber = c.updateNumber;
        record.updateDate = c.updateDate;
        record.issueDate = c.issueDate;
        EXPECT_EQ(ENCModel::cellText(record, ENCModel::TimeZoneRole).toString(), c.zoneText);
        EXPECT_EQ(ENCModel::cellText(record, ENCModel::NumberReleaseRole).toString(), c.numberText);
        EXPECT_EQ(ENCModel::cellText(record, ENCModel::DateReleaseRole).toString(), c.updateText);
        EXPECT_EQ(ENCModel::cellText(record, ENCModel::MapReleaseDateRole).toString(), c.issueText);
        EXPECT_EQ(ENCModel::cellText(record, ENCModel::TimeRole).toString(), "14:07:09");
        EXPECT_EQ(ENCModel::cellText(record, ENCModel::DateRole).toString(), "05.03.2024");
    }
}

// The records go in oldest first, so the expectations on rows 0 and 1 show the table orders them
// newest first.
TEST_F(LogbookTablesTest, ChartCellsOfTheStoreNewestFirst)
{
    ASSERT_TRUE(m_store->insertEnc(encRecord(kDay + 1000, "NO5F1234")));
    ASSERT_TRUE(m_store->insertEnc(encRecord(kDay + 86'400'000 + 2000, "NO4D5678")));
    ENCModel table;
    // Fatal mode aborts the test on the first model-contract violation seen during the reset.
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    refreshed(table);
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.columnCount(), 7);
    EXPECT_EQ(cell(table, 0, ENCModel::NameRole).toString(), "NO4D5678");
    EXPECT_EQ(cell(table, 0, ENCModel::DateRole).toString(), "06.03.2024");
    EXPECT_EQ(cell(table, 1, ENCModel::NameRole).toString(), "NO5F1234");
    EXPECT_EQ(cell(table, 1, ENCModel::NumberEditionRole).toString(), "3");
    // Compared against the shared formatter rather than a literal, so only the table's use of it
    // is tested.
    EXPECT_EQ(cell(table, 1, ENCModel::LatRole).toString(), velmora::ecs::ecsUtils::latToStr(60.1));
    // The table answers only its named roles, never DisplayRole.
    EXPECT_FALSE(cell(table, 1, Qt::DisplayRole).isValid());
    EXPECT_EQ(table.roleNames().value(ENCModel::DateReleaseRole), "dateReleaseRole");
    // 257 is Qt::UserRole + 1, so DateRole is the first custom role and its number is pinned for
    // views that address roles by number.
    EXPECT_EQ(ENCModel::DateRole, 257);
}

TEST_F(LogbookTablesTest, ChartCellsWithoutAnOpenStoreStayEmptyAndEndIdle)
{
    ASSERT_TRUE(m_store->insertEnc(encRecord(kDay + 1000, "NO5F1234")));
    // The record exists, but a closed store must still produce no rows and a log line naming the
    // closed database.
    m_store->setOpen(false);
    ENCModel table;
    refreshed(table);
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_TRUE(m_log->contains(4, "Logbook database is not open"));

    // An empty pointer replaces the logbook, which is the second failure path.
    App::GetInstance()->setLogBook({});
    refreshed(table);
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_TRUE(m_log->contains(4, "External logbook is nullptr"));
    // Neither failure may leave the table reporting busy.
    EXPECT_FALSE(table.isBusy());
}

TEST_F(LogbookTablesTest, ChartCellsShowWorkerGathersNamesAndDrawsNothing)
{
    ASSERT_TRUE(m_store->insertEnc(encRecord(kDay + 1000, "NO5F1234")));
    ENCModel table;
    refreshed(table);
    // Connected after the refresh, so only the show worker's reports are collected.
    BusyReports busy(&table);
    table.setObjectsVisibility(true);
    EXPECT_TRUE(table.isObjectsVisible());
    // Exactly two reports (true, then false) prove that this second call with the same value
    // started no second worker.
    table.setObjectsVisibility(true); // the same state starts nothing
    ASSERT_TRUE(waitFor([&] { return busy.count() == 2 && !table.isBusy(); }, "the show worker to end"));
    EXPECT_TRUE(busy.at(0));
    EXPECT_FALSE(busy.at(1));
    EXPECT_EQ(table.rowCount(), 1) << "the rows stay";

    // A new request hides the records and the table refreshes as usual.
    refreshed(table);
    // A refresh resets the visibility to hidden.
    EXPECT_FALSE(table.isObjectsVisible());
    EXPECT_EQ(table.rowCount(), 1);
}

// Each round starts a refresh and a show or hide back to back, so the two workers overlap and
// finish in varying order.
TEST_F(LogbookTablesTest, ShowWorkerEndingFirstKeepsTheRunningRefreshRegistered)
{
    ENCModel table;
    // Whatever order the two workers end in, the table ends idle with the store's rows and a
    // later refresh starts again.
    for (int round = 0; round < 20; ++round) {
        // One more record per round; all fall inside the one-day bound, so rowCount == round + 1
        // shows that this round's refresh, not an earlier one, filled the rows.
        ASSERT_TRUE(m_store->insertEnc(encRecord(kDay + 1000 + round, "NO5F1234")));
        table.refresh(QString::number(kDay / 1000), QString::number(kDay / 1000 + 86400), 0);
        // Alternates show and hide, so both kinds of worker race the refresh.
        table.setObjectsVisibility(round % 2 == 0);
        ASSERT_TRUE(waitFor([&] { return !table.isBusy() && table.rowCount() == round + 1; }, "both workers"))
            << "round " << round;
    }
}

TEST_F(LogbookTablesTest, SentenceTextsAsTheOfficerReadsThem)
{
    struct Case { std::int32_t type; char const* name; };
    // -1, 11 and 32 all give "N/D" while 7, 29 and 31 are named, so the names do not cover every
    // number from 0 up.
    for (Case const& c : {Case{0, "GNSS Lat/Lon"}, Case{11, "N/D"}, Case{31, "Navigation status"}, Case{32, "N/D"},
                          Case{-1, "N/D"}, Case{7, "Compass Heading"}, Case{29, "NAVTEX message"}})
        EXPECT_EQ(SentencesModel::dataTypeName(c.type), c.name) << c.type;

    LogRecordRawSensorData record;
    // 23:59:59 UTC; applying the -90 offset would give 22:29:59, so the expected "23:59:59" shows
    // that the time cell is UTC.
    record.time = kDay + 23 * 3'600'000 + 59 * 60'000 + 59'000;
    record.timeZoneOffset = -90;
    record.recordId = 42;
    record.sensorId = "gnss-1";
    // The markup is expected back unchanged, with no escaping.
    record.sensorName = "<b>GPS</b> 1";
    record.priority = 2;
    record.content = "$GPGGA,120000.00,6006.000,N,00451.000,E,1,08,0.9,10.0,M,,,,*5B";
    struct Role { int role; QString text; };
    // active is still at its default here and reads "Secondary"; priority is printed as a plain
    // number.
    for (Role const& r : {Role{SentencesModel::DateRole, "05.03.2024"}, Role{SentencesModel::TimeRole, "23:59:59"},
                          Role{SentencesModel::IdRole, "42"}, Role{SentencesModel::TimeZoneRole, "-01:30"},
                          Role{SentencesModel::SensorIdRole, "gnss-1"}, Role{SentencesModel::SensorNameRole, "<b>GPS</b> 1"},
                          Role{SentencesModel::SensorPriorityRole, "2"}, Role{SentencesModel::SensorActiveRole, "Secondary"},
                          Role{SentencesModel::ContentRole, QString::fromStdString(record.content)}})
        EXPECT_EQ(SentencesModel::cellText(record, r.role).toString(), r.text) << r.role;
    record.active = true;
    EXPECT_EQ(SentencesModel::cellText(record, SentencesModel::SensorActiveRole).toString(), "Primary");
    // A role past ContentRole gets an invalid variant rather than text.
    EXPECT_FALSE(SentencesModel::cellText(record, SentencesModel::ContentRole + 1).isValid());
}

// Two records that differ only in time, one per day, inserted oldest first.
TEST_F(LogbookTablesTest, SentencesOfTheStoreInTheTable)
{
    LogRecordRawSensorData record;
    record.time = kDay + 1000;
    record.sensorName = "Compass";
    record.dataType = 7;
    record.content = "$HEHDT,123.4,T*2A";
    ASSERT_TRUE(m_store->insertRawSensorData(record));
    record.time = kDay + 86'400'000;
    ASSERT_TRUE(m_store->insertRawSensorData(record));
    // nullptr stands where a CommonData pointer goes, so this table keeps no column settings.
    SentencesModel table(nullptr);
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::Fatal);
    refreshed(table);
    ASSERT_EQ(table.rowCount(), 2);
    // Ten columns and ten role names for the sentences table.
    EXPECT_EQ(table.columnCount(), 10);
    EXPECT_EQ(table.roleNames().size(), 10);
    EXPECT_EQ(cell(table, 0, SentencesModel::DateRole).toString(), "06.03.2024");
    EXPECT_EQ(cell(table, 1, SentencesModel::DateRole).toString(), "05.03.2024");
    // The literal 266 reaches the content by role number, which pins that number.
    EXPECT_EQ(cell(table, 1, 266).toString(), "$HEHDT,123.4,T*2A");
    // dataType 7 is shown through the same name as dataTypeName(7).
    EXPECT_EQ(cell(table, 1, SentencesModel::DatatypeRole).toString(), "Compass Heading");
}


// Every other select is inherited from SimLogBook; only the raw sensor select returns false.
class FailingSelects : public sim::SimLogBook {
public:
    bool getRawSensorData(std::uint64_t, std::uint64_t, std::int64_t, int, std::vector<LogRecordRawSensorData>&,
                          std::uint64_t&) override
    {
        return false;
    }
};


TEST_F(LogbookTablesTest, FailedSentenceSelectIsLogged)
{
    auto const failing = std::make_shared<FailingSelects>();
    // From here on the tables read this failing logbook.
    App::GetInstance()->setLogBook(failing);
    SentencesModel table(nullptr);
    refreshed(table);
    // The failed select must be logged, leave no rows and let the table go idle.
    EXPECT_TRUE(m_log->contains(4, "select failed"));
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_FALSE(table.isBusy());
}

TEST_F(LogbookTablesTest, SentenceColumnChoiceIsKeptInTheCommonData)
{
    testsupport::TempDir dir;
    // The settings live in a temporary directory, so nothing persists beyond the test.
    CommonData common(dir.path() + "/", nullptr);
    {
        SentencesModel table(&common);
        QVariantMap const defaults = table.visibilityColumns();
        // Eight keys by default: the four checked on, then the four checked off.
        EXPECT_EQ(defaults.size(), 8);
        for (char const* key : {"cbUtc", "cbSensorName", "cbDatatype", "cbContent"})
            EXPECT_TRUE(defaults.value(key).toBool()) << key;
        for (char const* key : {"cbTimeZone", "cbSensorId", "cbSensorPriority", "cbSensorActive"})
            EXPECT_FALSE(defaults.value(key).toBool()) << key;

        // The spy is created first so the single change signal is counted.
        QSignalSpy changed(&table, &LogbookBaseModel::visibilityColumnsChanged);
        table.setVisibilityColumn("cbSensorId", true);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_TRUE(table.visibilityColumns().value("cbSensorId").toBool());
        // The change is written to CommonData at once, and the whole map is stored rather than the
        // single key.
        QVariantMap const stored = common.getCommonData(CommonData::LOGBOOK_RAWDATA_COLUMNS_VISIBLE).toMap();
        EXPECT_EQ(stored, table.visibilityColumns());
    }
    // A stored map replaces the defaults whole.
    common.setCommonData(CommonData::LOGBOOK_RAWDATA_COLUMNS_VISIBLE, QVariantMap{{"cbContent", true}});
    // A new table reads the stored map at construction; keys missing from it are not filled in
    // from the defaults.
    SentencesModel table(&common);
    EXPECT_EQ(table.visibilityColumns(), (QVariantMap{{"cbContent", true}}));

    // Without CommonData the choice is still kept in the table itself.
    SentencesModel withoutStore(nullptr);
    withoutStore.setVisibilityColumn("cbSensorId", true);
    EXPECT_TRUE(withoutStore.visibilityColumns().value("cbSensorId").toBool());
}

} // namespace logbookTablesTest
