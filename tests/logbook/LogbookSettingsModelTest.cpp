// The settings history: pages of 20 records, the page requests, the texts of the 43 rows and the
// tooltips of the title column.

#include "LogbookStoreFixture.h"
#include "settings/TooltipController.h"
#include "logbook/LogbookSettingsModel.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QSignalSpy>

using testsupport::waitFor;
using velmora::ecs::App;
using velmora::ecs::gui::LogbookSettingsModel;
using velmora::ecs::gui::TooltipController;

namespace logbookSettingsModelTest {

// Refresh windows open here, in seconds, and span one day, so every seeded minute-apart record
// falls inside them.
constexpr std::int64_t kFrom = 1'709'596'800'000; // 5 March 2024 00:00 UTC

// Settings records are seeded into the simulated store, and the model reads them back by
// refreshing over that day.
class LogbookSettingsModelTest : public LogbookStoreTest {
protected:
    // Adds records a minute apart, their scale numbering them from the oldest.
    void seed(int count)
    {
        // m_seeded carries over between calls, so seed(total - m_seeded) tops the store up to a
        // running total.
        for (int i = 0; i < count; ++i, ++m_seeded) {
            LogRecordSettingsChanged record;
            record.time = kFrom + m_seeded * 60'000;
            // The scale numbers each record, which lets scaleOf tell which record a column shows.
            record.scale = std::uint32_t(m_seeded);
            ASSERT_TRUE(m_store->insertSettingsChanged(record));
        }
    }
    void refreshed()
    {
        // The model signals resetTable after a refresh. The wait also requires busy to clear, so
        // the worker has finished.
        QSignalSpy resets(&m_model, &LogbookSettingsModel::resetTable);
        m_model.refresh(QString::number(kFrom / 1000), QString::number(kFrom / 1000 + 86400), 0);
        ASSERT_TRUE(waitFor([&] { return resets.count() >= 1 && !m_model.isBusy(); }, "the refresh"));
    }
    // The scale row of page record k, which the seed numbers from the oldest.
    QString scaleOf(int k) const
    {
        // Row 13 is the scale row. Record k of the current page is read with role kTitleRole + 1 +
        // k, one role per column.
        return m_model.data(m_model.index(13, 0), LogbookSettingsModel::kTitleRole + 1 + k).toString();
    }

    int m_seeded = 0;
    TooltipController m_tooltips;
    LogbookSettingsModel m_model{&m_tooltips};
    // The tester checks every change the model signals and fails the test at the first breach of
    // the item-model rules.
    QAbstractItemModelTester m_tester{&m_model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

// Only the type is set; every other field keeps its default, which is what the "N/D" cases rely
// on.
LogRecordSettingsAll recordOfType(LogRecordType type)
{
    LogRecordSettingsAll record;
    record.recordType = toInt(type);
    return record;
}


// With no records there are zero pages, and the page signal still fires. Only the title column
// shows; a record role or the display role reads nothing, and an out-of-range column title is
// empty.
TEST_F(LogbookSettingsModelTest, NoRecordsGiveOnlyTheTitleColumn)
{
    QSignalSpy page(&m_model, &LogbookSettingsModel::currPageNumbChanged);
    refreshed();
    EXPECT_EQ(m_model.totalPages(), 0);
    EXPECT_EQ(m_model.currPageNumb(), 0);
    EXPECT_GE(page.count(), 1);
    EXPECT_EQ(m_model.rowCount(), 43);
    EXPECT_EQ(m_model.columnCount(), 1);
    EXPECT_EQ(m_model.roleNames(), (QHash<int, QByteArray>{{256, "value0"}}));
    EXPECT_EQ(m_model.getColumnTitle(0), "Defined settings");
    EXPECT_EQ(m_model.getColumnTitle(1), "");
    EXPECT_EQ(m_model.data(m_model.index(0, 0), 256).toString(), "Reason for recording");
    EXPECT_EQ(m_model.data(m_model.index(2, 0), 256).toString(), "Draught by CWL");
    EXPECT_EQ(m_model.data(m_model.index(42, 0), 256).toString(), "CATZOC");
    EXPECT_FALSE(m_model.data(m_model.index(0, 0), 257).isValid());
    EXPECT_FALSE(m_model.data(m_model.index(0, 0), Qt::DisplayRole).isValid());
}

TEST_F(LogbookSettingsModelTest, RecordsArePagedByTwenty)
{
    struct Case { int records; std::vector<int> pageSizes; };
    // The three cases: 20 records make one full page, 21 make 20 and 1, and 45 make 20, 20 and 5.
    // Each page has its record count plus one column for the titles.
    for (Case const& c : {Case{20, {20}}, Case{21, {20, 1}}, Case{45, {20, 20, 5}}}) {
        // Tops the store up from the previous case's total rather than starting over.
        seed(c.records - m_seeded);
        refreshed();
        ASSERT_EQ(m_model.totalPages(), int(c.pageSizes.size())) << c.records;
        for (std::size_t p = 0; p < c.pageSizes.size(); ++p) {
            m_model.setCurrPageNumb(int(p));
            EXPECT_EQ(m_model.currPageNumb(), int(p));
            EXPECT_EQ(m_model.columnCount(), c.pageSizes[p] + 1) << c.records << " page " << p;
            EXPECT_EQ(m_model.roleNames().size(), c.pageSizes[p] + 1);
            // Newest first: page p starts with record records - 1 - 20p.
            EXPECT_EQ(scaleOf(0), QString::number(c.records - 1 - 20 * int(p)));
        }
    }
}

TEST_F(LogbookSettingsModelTest, PageRequestsOutsideThePagesDoNothing)
{
    seed(45);
    refreshed();
    m_model.setCurrPageNumb(1);
    QSignalSpy page(&m_model, &LogbookSettingsModel::currPageNumbChanged);
    QSignalSpy reset(&m_model, &LogbookSettingsModel::resetTable);
    // 45 records make pages 0 to 2, so 3, -1 and 100 are all ignored without any signal.
    for (int request : {3, -1, 100}) {
        m_model.setCurrPageNumb(request);
        EXPECT_EQ(m_model.currPageNumb(), 1) << request;
    }
    EXPECT_EQ(page.count(), 0);
    EXPECT_EQ(reset.count(), 0);
    // Asking for the current page again is not ignored: the page signal and a table reset each
    // fire once.
    m_model.setCurrPageNumb(1);
    EXPECT_EQ(page.count(), 1);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(page.at(0).at(0).toInt(), 1);

    // Paging reads the stored list, never the store.
    m_store->setOpen(false);
    // The closed store is never asked. Page 2 still shows 5 records, which makes 6 columns, from
    // the list kept at the last refresh.
    m_model.setCurrPageNumb(2);
    EXPECT_EQ(m_model.columnCount(), 6);
}

TEST_F(LogbookSettingsModelTest, ColumnTitleIsTheRecordsLocalDateOverItsTime)
{
    LogRecordSettingsActual record;
    // The time is built in local time, so the expected "dd.MM.yyyy\r\nhh:mm:ss" title holds in any
    // time zone.
    record.time = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)).toMSecsSinceEpoch();
    ASSERT_TRUE(m_store->insertSettingsActual(record));
    refreshed();
    EXPECT_EQ(m_model.getColumnTitle(1), "05.03.2024\r\n14:07:09");
    EXPECT_EQ(m_model.data(m_model.index(0, 0), 257).toString(), "At startup");
}

TEST_F(LogbookSettingsModelTest, RowTextsOfARecord)
{
    struct Case {
        int row;
        std::function<void(LogRecordSettingsAll&)> set;
        QVariant text;
    };
    // Worked values: a draught of 7.26 is rounded to "7.3 m". A distance of 1.852 is one nautical
    // mile, so 1.852 shows as "1.00 NM" and 22.224 as "12.00 NM". 90 s becomes "1.5 min" but 360 s
    // becomes "6 min". Out-of-range codes and unset fields give "N/D", and CATZOC's value shows
    // only with manual input.
    Case const cases[] = {
        {0, [](auto& r) { r = recordOfType(LogRecordType::SettingsActual); }, "At startup"},
        {0, [](auto& r) { r = recordOfType(LogRecordType::SettingsChanged); }, "Changed"},
        {1, [](auto& r) { r.currentDraught = 7.26; }, "7.3 m"},
        {1, [](auto& r) { r.currentDraught = 12; }, "12.0 m"},
        {1, [](auto&) {}, "N/D"},
        {7, [](auto& r) { r.permissibleDistanceToProhibitedAreas = 0.5; }, "0.5 m"},
        {8, [](auto& r) { r.hazardDetectionDistance = 1.852; }, "1.00 NM"},
        {9, [](auto& r) { r.hazardDetectionTime = 90; }, "1.5 min"},
        {9, [](auto& r) { r.hazardDetectionTime = 360; }, "6 min"},
        {10, [](auto& r) { r.targetActivationDistance = 22.224; }, "12.00 NM"},
        {11, [](auto& r) { r.groupsExcludedFromStandard = std::vector<std::string>{"Soundings", "Buoys"}; },
         QStringList{"Soundings", "Buoys"}},
        // The groups by the names the chart objects page shows; a key without one as it stands.
        {11, [](auto& r) { r.groupsExcludedFromStandard = std::vector<std::string>{"viewing_group.27070", "texts.11"}; },
         QStringList{"Lights", "Important text: clearances and heights"}},
        {12, [](auto& r) { r.groupsAddedToStandard = std::vector<std::string>{"viewing_group.27070", "viewing_group.99999999"}; },
         QStringList{"Lights", "viewing_group.99999999"}},
        {12, [](auto&) {}, "N/D"},
        {13, [](auto& r) { r.scale = 25000; }, "25000"},
        {14, [](auto& r) { r.orientation = 1; }, "CRSstb"},
        {14, [](auto& r) { r.orientation = 4; }, "N/D"},
        {15, [](auto& r) { r.trueMotion = false; }, "Relative"},
        {16, [](auto& r) { r.activatedRoute = "Velmholm \"north\""; }, "Velmholm \"north\""},
        {17, [](auto& r) { r.palette = 2; }, "Night"},
        {17, [](auto& r) { r.palette = 3; }, "N/D"},
        {18, [](auto& r) { r.sound = true; }, "On"},
        {19, [](auto& r) { r.radarImage = false; }, "Off"},
        {21, [](auto& r) { r.conditionalTime = true; }, "Conditional"},
        {22, [](auto& r) { r.waterArea = 0; }, "River"},
        {22, [](auto& r) { r.waterArea = 5; }, "Sea"},
        {22, [](auto&) {}, "N/D"},
        {35, [](auto& r) { r.radar2Across = -1.24; }, "-1.2 m"},
        {40, [](auto& r) { r.rmsInputMode = 'm'; }, "Manual"},
        {40, [](auto& r) { r.rmsInputMode = 'a'; }, "Auto"},
        {41, [](auto& r) { r.catzocInputMode = 'm'; }, "Manual Input"},
        {42, [](auto& r) { r.catzocValue = 5.0; }, "N/D"},
        {42, [](auto& r) { r.catzocValue = 5.0; r.catzocInputMode = 'm'; }, "5.0 m"},
    };
    // Every case starts from a fresh SettingsChanged record, so only the field its lambda sets
    // differs.
    for (Case const& c : cases) {
        LogRecordSettingsAll record = recordOfType(LogRecordType::SettingsChanged);
        c.set(record);
        // valueText gives a QVariant: group rows come back as a QStringList, and every other row
        // as a string.
        EXPECT_EQ(LogbookSettingsModel::valueText(record, c.row), c.text)
            << "row " << c.row << ": " << LogbookSettingsModel::valueText(record, c.row).toString().toStdString();
    }
    EXPECT_EQ(LogbookSettingsModel::rowTitle(11),
              "List of object display groups excluded from the \"Standard\" category");
}

TEST_F(LogbookSettingsModelTest, TooltipsOfTheTitleColumn)
{
    // The expected tooltips are read from the same controller the model holds.
    auto text = [this](TooltipController::Abbreviation key) { return m_tooltips.getAbbrevStr(key); };
    using A = TooltipController;
    struct Case { int row; QString tip; };
    QString const none;
    // This guards the empty-tooltip cases, which would pass vacuously if every abbreviation text
    // were empty.
    ASSERT_FALSE(text(A::RADAR).isEmpty());
    // Rows 10 and 42 join two abbreviations with " | ". Rows 0, 27 and 36 have no tooltip, and the
    // out-of-range rows 43 and -1 give an empty one.
    for (Case const& c : {Case{10, text(A::RADAR) + " | " + text(A::AIS)}, Case{19, text(A::RADAR_INFO)},
                          Case{20, text(A::AIS)}, Case{23, text(A::SCAMIN)}, Case{28, text(A::GNSS)},
                          Case{31, text(A::GNSS)}, Case{32, text(A::RADAR)}, Case{35, text(A::RADAR)},
                          Case{40, text(A::RMS)}, Case{41, text(A::CATZOC)},
                          Case{42, text(A::RMS) + " | " + text(A::CATZOC)}, Case{0, none}, Case{27, none},
                          Case{36, none}, Case{43, none}, Case{-1, none}}) {
        EXPECT_EQ(m_model.getTooltip(c.row), c.tip) << c.row;
    }
    // Without a controller every tooltip is empty, even for a row that has one otherwise.
    LogbookSettingsModel withoutTooltips(nullptr);
    EXPECT_EQ(withoutTooltips.getTooltip(10), "");
}

TEST_F(LogbookSettingsModelTest, MissingStoreShowsTheKeptRecordsAgain)
{
    // 21 records make two pages, and page 1 is shown before the store disappears.
    seed(21);
    refreshed();
    m_model.setCurrPageNumb(1);
    App::GetInstance()->setLogBook({});
    // The failed refresh logs the missing store but keeps the last list: two pages remain, the
    // view returns to page 0, and it shows 20 records plus the title column, 21 columns.
    refreshed();
    EXPECT_TRUE(m_log->contains(4, "External logbook is nullptr"));
    EXPECT_EQ(m_model.totalPages(), 2);
    EXPECT_EQ(m_model.currPageNumb(), 0);
    EXPECT_EQ(m_model.columnCount(), 21);
}

// The model is destroyed while its refresh is still running on the worker.
TEST_F(LogbookSettingsModelTest, ModelDestroyedWhileItsRefreshRunsDoesNoHarm)
{
    seed(45);
    auto model = std::make_unique<LogbookSettingsModel>(&m_tooltips);
    model->refresh(QString::number(kFrom / 1000), QString::number(kFrom / 1000 + 86400), 0);
    model.reset(); // joins its worker
    // Delivers anything the worker queued before the model died; nothing may log a failure.
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_log->contains(4, "failed"));
}

} // namespace logbookSettingsModelTest
