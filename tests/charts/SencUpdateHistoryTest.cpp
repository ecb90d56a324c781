// The update history of a cell and the records of one update over an engine double: the rows and
// roles, the rejection with its journal record, the cell's frame and the centring, the operation
// texts, the drawing of an update and the cell's own drawing put back as it was.

#include "CapturingLogger.h"
#include "FakeChartCell.h"
#include "OperatorDateFormat.h"
#include "SimChartEngine.h"
#include "SimLogBook.h"
#include "StandInScene.h"
#include "TestSupport.h"
#include "charts/DatasetUpdateRecordsModel.h"
#include "charts/SencTreeModel.h"
#include "charts/SencUpdateListModel.h"
#include "charts/SencWidgetModel.h"
#include "core/App.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

using velmora::ecs::App;
using velmora::ecs::gui::DatasetUpdateRecordsModel;
using velmora::ecs::gui::SencUpdateListModel;
using velmora::ecs::gui::SencWidgetModel;

namespace {

// A cell with a chosen history; drawn or hidden as the engine double switches it.
class HistoryCell : public testsupport::FakeChartCell {
public:
    // Journal lines print "ENC_SET" as the dataset name, and it is handed in here under
    // kDataSetName; the numbered properties are passed through to the base cell as given.
    HistoryCell(QString name, std::vector<DatasetUpdateInfo> history)
        : FakeChartCell(std::move(name), {{kDataSetName, "ENC_SET"}, {9, qulonglong(1765000000000)},
                                          {41, 59.0}, {42, 10.0}, {43, 60.0}, {44, 11.0}}),
          m_history(std::move(history))
    {
    }
    // The time range is ignored and the whole stored history is copied out. When failHistory is
    // set the call returns false and leaves updates untouched, which lets a test see how the model
    // reacts to a failed query.
    bool getUpdateHistory(qint64, qint64, std::vector<DatasetUpdateInfo>& updates) const override
    {
        if (failHistory)
            return false;
        updates = m_history;
        return true;
    }
    // The query always succeeds, and the value follows drawn, which HistorySenc flips whenever the
    // model shows or hides cells.
    bool isDrawn(bool& value) const override
    {
        value = drawn;
        return true;
    }
    bool failHistory = false;
    // Starts drawn; the restore tests set it false before load to check that a hidden cell is put
    // back hidden.
    bool drawn = true;

private:
    std::vector<DatasetUpdateInfo> m_history;
};

// What the SENC manager was asked, and its answers.
class HistorySenc : public sim::SimSencManager {
public:
    // The whole update is copied into lastRejected so a test can compare the engine's own fields
    // with a freshly built update afterwards.
    bool rejectUpdate(std::shared_ptr<IChartCell> const&, DatasetUpdateInfo const& update) override
    {
        calls << QString("reject %1").arg(update.updateNumber);
        lastRejected = update;
        return acceptReject;
    }
    // The log entry carries the scene name and the first and last update numbers, so showing rows
    // 2 and 3 of one update list reads "showUpdate main 2 3".
    bool showUpdate(std::string const& scene, std::shared_ptr<IChartCell> const&, std::uint32_t first,
                    std::uint32_t last) override
    {
        calls << QString("showUpdate %1 %2 %3").arg(QString::fromStdString(scene)).arg(first).arg(last);
        return acceptShow;
    }
    bool hideUpdate(std::string const& scene, std::shared_ptr<IChartCell> const&) override
    {
        calls << QString("hideUpdate %1").arg(QString::fromStdString(scene));
        return acceptHide;
    }
    // Both switches go through switchCells, so the logged call and the cells' drawn flags never
    // disagree.
    bool showCells(ChartCells const& cells) override { return switchCells(cells, true); }
    bool hideCells(ChartCells const& cells) override { return switchCells(cells, false); }
    bool getDatasets(std::vector<std::shared_ptr<IChartDataSet>>& datasets) const override
    {
        // Each query is counted, and the list comes back empty with success; the rejection tests
        // expect exactly one query per rejection.
        ++datasetQueries;
        datasets.clear();
        return true;
    }

    // Tests compare this list whole, so any extra or reordered call to the manager fails them.
    QStringList calls;
    DatasetUpdateInfo lastRejected;
    bool acceptReject = true;
    bool acceptShow = true;
    bool acceptHide = true;
    // Mutable because getDatasets is a const override but still has to count.
    mutable int datasetQueries = 0;

private:
    // Every HistoryCell in the set gets the same drawn value; cells of any other type are skipped
    // but still count as success.
    bool switchCells(ChartCells const& cells, bool drawn)
    {
        calls << (drawn ? "showCells" : "hideCells");
        for (auto const& cell : cells) {
            if (auto* history = dynamic_cast<HistoryCell*>(cell.get()))
                history->drawn = drawn;
        }
        return true;
    }
};

class HistorySdk : public sim::SimSdkManager {
public:
    // The fixture's senc() returns this same member, so calls the model makes through the app land
    // where the tests read them.
    ISencManager* sencManager() override { return &senc; }
    HistorySenc senc;
};

class JournalLogBook : public sim::SimLogBook {
public:
    // Every record is kept in order and accepted, so a test can count journal entries and parse
    // their text.
    bool insertEncInstall(LogRecordEncInstall const& record) override
    {
        records.push_back(record);
        return true;
    }
    std::vector<LogRecordEncInstall> records;
};

UpdateRecordInfo objectRecord(std::string operation, std::uint32_t update, std::wstring name,
                              std::vector<QGeoCoordinate> points = {})
{
    UpdateRecordInfo record;
    record.operation = std::move(operation);
    record.updateNumber = update;
    // The update number is used as the day of the month at noon, so it must stay between 1 and 31
    // for the date to be valid.
    record.issueDate = QDateTime(QDate(2026, 3, int(update)), QTime(12, 0)).toMSecsSinceEpoch();
    record.objectName = std::move(name);
    record.points = std::move(points);
    // A marker byte in the engine-owned data lets a test check that the model hands records back
    // without altering them.
    record.engineData[3] = 0x5a;
    return record;
}

// Builds an update whose texts and values carry its number, so update 2 gets engineValue 4202 and
// the information "Update 2 <notes>", which the list must show with its angle brackets intact.
DatasetUpdateInfo update(std::uint32_t number, bool rejected = false, bool canceled = false)
{
    DatasetUpdateInfo info;
    info.engineText1 = L"engine-" + std::to_wstring(number);
    info.updateNumber = number;
    info.editionNumber = 2;
    info.updateDate = QDateTime(QDate(2026, 3, int(number)), QTime(12, 0)).toMSecsSinceEpoch();
    info.engineValue = 4200 + number;
    info.information = L"Update " + std::to_wstring(number) + L" <notes>";
    info.rejected = rejected;
    info.canceled = canceled;
    // Each update has exactly two records: an INSERT with one point and a MOVE with none. Only the
    // first can therefore move the scene centre.
    info.records = {objectRecord("INSERT", number, L"BOYLAT Buoy " + std::to_wstring(number),
                                 {QGeoCoordinate(59.5, 10.5)}),
                    objectRecord("MOVE", number, L"LIGHTS Light " + std::to_wstring(number))};
    return info;
}

// Parses the record text as JSON and returns the strings in its "results" array; text that is not
// such an object yields an empty list.
QStringList journalLines(LogRecordEncInstall const& record)
{
    QStringList lines;
    for (QJsonValue const& line :
         QJsonDocument::fromJson(QByteArray::fromStdString(record.text)).object().value("results").toArray())
        lines << line.toString();
    return lines;
}

} // namespace

class SencUpdateHistoryTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        // The doubles are installed before any load so that the model's calls reach them.
        App::GetInstance()->setSdkManager(m_sdk);
        App::GetInstance()->setLogBook(m_logbook);
        // The lambdas capture this, so a test that reassigns m_scene before load changes which
        // scene the model gets. Any name other than "main" yields no scene.
        history()->setSceneAccess({[this]() -> velmora::ecs::gui::GuiShell* { return &m_gui; },
                                   [this](QString const& name) -> IScene* { return name == "main" ? m_scene : nullptr; }});
    }
    void TearDown() override
    {
        // The widget model is released while the app still holds the SDK and logbook doubles; both
        // are cleared only afterwards.
        m_widget.reset();
        App::GetInstance()->setSdkManager({});
        App::GetInstance()->setLogBook({});
        CapturedLogTest::TearDown();
    }
    SencUpdateListModel* history() const { return m_widget->GetSencUpdateListModel(); }
    DatasetUpdateRecordsModel* records() const { return history()->GetUpdateRecordsModel(); }
    HistorySenc& senc() { return m_sdk->senc; }
    void load() { history()->prepareDatasetUpdateHistory(m_cell); }
    // Reads column 0 of every row as text, so boolean roles come out as "true" or "false" and
    // numbers as digits.
    QStringList column(QAbstractItemModel const& model, int role) const
    {
        QStringList values;
        for (int row = 0; row < model.rowCount(); ++row)
            values << model.data(model.index(row, 0), role).toString();
        return values;
    }

    std::shared_ptr<HistorySdk> m_sdk = std::make_shared<HistorySdk>();
    std::shared_ptr<JournalLogBook> m_logbook = std::make_shared<JournalLogBook>();
    // Must stay declared before the two testers, whose initialisers call history() and records()
    // through this widget.
    std::unique_ptr<SencWidgetModel> m_widget = std::make_unique<SencWidgetModel>();
    testsupport::StandInGui m_gui;
    // Only this scene carries the cell boundary layer; the plain scene below has none, which is
    // how the missing-layer case is produced.
    testsupport::StandInScene<> m_framedScene{{sim::SimSdkScene::kCellBoundaryLayer}};
    testsupport::StandInScene<> m_plainScene;
    IScene* m_scene = &m_framedScene;
    std::shared_ptr<HistoryCell> m_cell = std::make_shared<HistoryCell>(
        "NO5EDGE1", std::vector<DatasetUpdateInfo>{update(1), update(2), update(3, false, true), update(4)});
    // Fatal reporting makes any breach of item model rules abort the test, for both models and
    // during every test in the fixture.
    QAbstractItemModelTester m_tester{history(), QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester m_recordsTester{records(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(SencUpdateHistoryTest, ListsTheCellsUpdatesWithTheirRoles)
{
    load();
    // Seven columns are expected, although the roles here are read from column 0 only.
    EXPECT_EQ(history()->columnCount(), 7);
    EXPECT_EQ(column(*history(), SencUpdateListModel::updateRole), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(column(*history(), SencUpdateListModel::editionRole), (QStringList{"2", "2", "2", "2"}));
    EXPECT_EQ(column(*history(), SencUpdateListModel::lastUpdateRole),
              (QStringList{"01.03.2026", "02.03.2026", "03.03.2026", "04.03.2026"}));
    EXPECT_EQ(column(*history(), SencUpdateListModel::infoRole).first(), "Update 1 <notes>");
    EXPECT_EQ(column(*history(), SencUpdateListModel::canceledRole), (QStringList{"false", "false", "true", "false"}));
    QHash<int, QByteArray> const roles = history()->roleNames();
    // Role numbers are checked against their exposed names; a role number with no name, such as
    // 300 below, must give an invalid value.
    EXPECT_EQ(roles.value(257), "updateRole");
    EXPECT_EQ(roles.value(263), "coverRole");
    EXPECT_FALSE(history()->data(history()->index(0, 0), 300).isValid());
    EXPECT_EQ(history()->cellName(), "NO5EDGE1");
    EXPECT_EQ(history()->cellIssueDate(), 1765000000000ul);
}

struct RejectCase {
    int row;
    QStringList lines;
};

class SencUpdateRejectTest : public SencUpdateHistoryTest, public ::testing::WithParamInterface<RejectCase> {};

TEST_P(SencUpdateRejectTest, RejectsTheUpdateAndJournalsItAndEveryLaterOne)
{
    load();
    QSignalSpy rejected(history(), &SencUpdateListModel::updatesRejected);
    EXPECT_TRUE(history()->reject(GetParam().row));
    // Rejecting row r asks the engine to reject only update r+1, yet the journal is expected to
    // name that update and every later one.
    EXPECT_EQ(senc().calls, QStringList{QString("reject %1").arg(GetParam().row + 1)});
    EXPECT_EQ(rejected.size(), 1);
    // A successful rejection must read the installed datasets again exactly once.
    EXPECT_EQ(senc().datasetQueries, 1);   // the installed datasets are read again
    ASSERT_EQ(m_logbook->records.size(), 1u);
    EXPECT_EQ(m_logbook->records[0].action, SencWidgetModel::UpdateRejection);
    EXPECT_EQ(journalLines(m_logbook->records[0]), GetParam().lines);
}

// Row 1 journals updates 2, 3 and 4, the canceled update 3 included; row 3, the last row, journals
// only update 4.
INSTANTIATE_TEST_SUITE_P(
    Rows, SencUpdateRejectTest,
    ::testing::Values(RejectCase{1,
                                 {"Dataset ENC_SET Cell NO5EDGE1 Update 2 rejected",
                                  "Dataset ENC_SET Cell NO5EDGE1 Update 3 rejected",
                                  "Dataset ENC_SET Cell NO5EDGE1 Update 4 rejected"}},
                      RejectCase{3, {"Dataset ENC_SET Cell NO5EDGE1 Update 4 rejected"}}));

TEST_F(SencUpdateHistoryTest, RowsOutsideTheListAndNoCellAskNothing)
{
    // With no cell loaded even row 0 is refused without a call.
    EXPECT_FALSE(history()->reject(0));   // before any load
    load();
    EXPECT_FALSE(history()->reject(-1));
    // Row 4 is one past the last row, so it is refused like a negative row.
    EXPECT_FALSE(history()->reject(4));
    EXPECT_TRUE(senc().calls.isEmpty());
    EXPECT_TRUE(m_logbook->records.empty());
}

TEST_F(SencUpdateHistoryTest, ARefusedRejectionWritesNothing)
{
    load();
    // The engine refuses, so no signal, no journal record and a log line are expected.
    senc().acceptReject = false;
    QSignalSpy rejected(history(), &SencUpdateListModel::updatesRejected);
    EXPECT_FALSE(history()->reject(1));
    EXPECT_TRUE(rejected.isEmpty());
    EXPECT_TRUE(m_logbook->records.empty());
    EXPECT_TRUE(m_log->contains(4, "failed to reject update"));
}

TEST_F(SencUpdateHistoryTest, ARejectionWithoutLogbookStandsAndIsLogged)
{
    // The logbook is removed after SetUp; the rejection must still succeed and re-read the
    // datasets, with only a log line about the missing logbook.
    App::GetInstance()->setLogBook({});
    load();
    EXPECT_TRUE(history()->reject(2));
    EXPECT_EQ(senc().datasetQueries, 1);
    EXPECT_TRUE(m_log->contains(4, "logbook is nullptr"));
}

TEST_F(SencUpdateHistoryTest, AFailedQueryShowsAnEmptyListForTheNewCell)
{
    load();
    auto other = std::make_shared<HistoryCell>("NO5OTHER", std::vector<DatasetUpdateInfo>{update(1)});
    other->failHistory = true;
    // The failed query replaces the earlier list, so row 1 that existed before is now refused
    // without asking the engine.
    history()->prepareDatasetUpdateHistory(other);
    EXPECT_EQ(history()->rowCount(), 0);
    EXPECT_EQ(history()->cellName(), "NO5OTHER");
    EXPECT_FALSE(history()->reject(1));
    EXPECT_TRUE(senc().calls.isEmpty());
    EXPECT_TRUE(m_log->contains(4, "failed to get update info"));
}

TEST_F(SencUpdateHistoryTest, NoCellGivesNoNameNoDateAndAnEmptyList)
{
    // A null cell clears name and date and leaves the list empty instead of failing.
    history()->prepareDatasetUpdateHistory(nullptr);
    EXPECT_EQ(history()->cellName(), "");
    EXPECT_EQ(history()->cellIssueDate(), 0ul);
    EXPECT_EQ(history()->rowCount(), 0);
    EXPECT_TRUE(m_log->contains(4, "cell is nullptr"));
}

TEST_F(SencUpdateHistoryTest, TheFrameIsSwitchedAndBackLeavesItOff)
{
    load();
    QSignalSpy changed(history(), &QAbstractItemModel::dataChanged);
    history()->changeDatasetCover(true);
    ASSERT_EQ(changed.size(), 1);
    // The third argument of dataChanged is the list of roles, which must hold only the cover role.
    EXPECT_EQ(changed[0][2].value<QVector<int>>(), QVector<int>{SencUpdateListModel::coverRole});
    EXPECT_TRUE(history()->data(history()->index(2, 0), SencUpdateListModel::coverRole).toBool());
    // Closing must switch the frame off on the boundary layer and empty the list and the cell
    // name.
    history()->close();
    auto* layer = dynamic_cast<ICellBoundaryLayer*>(m_framedScene.sim().getLayer(sim::SimSdkScene::kCellBoundaryLayer));
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->isCellShown(m_cell));
    EXPECT_EQ(history()->rowCount(), 0);
    EXPECT_EQ(history()->cellName(), "");
}

TEST_F(SencUpdateHistoryTest, WithoutAFrameLayerCoverIsFalseAndNothingIsEmitted)
{
    // Swapped before load, so the model finds the main scene but no boundary layer in it.
    m_scene = &m_plainScene;
    load();
    QSignalSpy changed(history(), &QAbstractItemModel::dataChanged);
    history()->changeDatasetCover(true);
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_FALSE(history()->data(history()->index(0, 0), SencUpdateListModel::coverRole).toBool());
    EXPECT_TRUE(m_log->contains(4, "layer is nullptr"));
}

TEST_F(SencUpdateHistoryTest, CentresTheMainSceneOnTheCell)
{
    load();
    history()->centreByCell();
    QGeoCoordinate centre;
    ASSERT_TRUE(m_framedScene.sdkScene()->getCenter(centre));
    EXPECT_NEAR(centre.latitude(), 59.5, 0.01);
    EXPECT_NEAR(centre.longitude(), 10.5, 0.01);
}

struct OperationCase {
    char const* key;
    char const* text;
};

class UpdateOperationTextTest : public ::testing::TestWithParam<OperationCase> {};

TEST_P(UpdateOperationTextTest, NamesTheOperation)
{
    DatasetUpdateRecordsModel model;
    EXPECT_EQ(model.operationText(GetParam().key), GetParam().text);
}

// Keys are matched exactly, so lower-case "nop", the empty key and any other word all give
// "Unknown operation".
INSTANTIATE_TEST_SUITE_P(Keys, UpdateOperationTextTest,
                         ::testing::Values(OperationCase{"NOP", "Without changes"}, OperationCase{"INSERT", "Installed"},
                                           OperationCase{"DELETE", "Deleted"}, OperationCase{"MODIFY", "Modified"},
                                           OperationCase{"MOVE", "Moved"}, OperationCase{"nop", "Unknown operation"},
                                           OperationCase{"", "Unknown operation"},
                                           OperationCase{"RENAME", "Unknown operation"}));

TEST_F(SencUpdateHistoryTest, DatesFollowTheOfficersDateFormat)
{
    load();
    records()->setRecords(m_cell, {update(2)});
    // Each format object lives for one iteration only. Row 1 of the history and the first record
    // both belong to update 2, so both must show the same date text in each format.
    for (auto const& [format, shown] : {std::pair{0, "02.03.2026"}, std::pair{1, "2026.03.02"}, std::pair{2, "03.02.2026"}}) {
        testsupport::OperatorDateFormat const officer(format);
        EXPECT_EQ(column(*history(), SencUpdateListModel::lastUpdateRole).at(1), shown) << format;
        EXPECT_EQ(column(*records(), DatasetUpdateRecordsModel::updateIssueDateRole).first(), shown) << format;
    }
}

TEST_F(SencUpdateHistoryTest, RecordsOfTwoUpdatesAreShownInOrderAndShownOnChartAsARange)
{
    // Set directly without a load: records follow the given update order, each update's two
    // records kept together, and showing draws the range from the lowest to the highest update
    // given.
    records()->setRecords(m_cell, {update(2), update(3)});
    EXPECT_EQ(column(*records(), DatasetUpdateRecordsModel::objectNameRole),
              (QStringList{"BOYLAT Buoy 2", "LIGHTS Light 2", "BOYLAT Buoy 3", "LIGHTS Light 3"}));
    EXPECT_EQ(column(*records(), DatasetUpdateRecordsModel::operationRole),
              (QStringList{"Installed", "Moved", "Installed", "Moved"}));
    EXPECT_EQ(column(*records(), DatasetUpdateRecordsModel::updateIssueDateRole).first(), "02.03.2026");
    records()->btnShowClicked();
    EXPECT_EQ(senc().calls.first(), "showUpdate main 2 3");
}

TEST_F(SencUpdateHistoryTest, ShowAndHideToggleTheDrawingAndPutTheCellBack)
{
    load();
    history()->showUpdate(1);
    ASSERT_EQ(records()->rowCount(), 2);
    QSignalSpy highlighted(records(), &DatasetUpdateRecordsModel::isHighlightedChanged);
    records()->btnShowClicked();
    EXPECT_TRUE(records()->isHighlighted());
    EXPECT_FALSE(m_cell->drawn);
    records()->btnShowClicked();
    EXPECT_FALSE(records()->isHighlighted());
    EXPECT_TRUE(m_cell->drawn);
    // The first click shows the update and then hides the cell; the second hides the update and
    // then shows the cell again, each in that order.
    EXPECT_EQ(senc().calls, (QStringList{"showUpdate main 2 2", "hideCells", "hideUpdate main", "showCells"}));
    EXPECT_EQ(highlighted.size(), 2);
}

TEST_F(SencUpdateHistoryTest, ARefusedShowKeepsTheCellDrawn)
{
    load();
    history()->showUpdate(0);
    senc().acceptShow = false;
    records()->btnShowClicked();
    EXPECT_FALSE(records()->isHighlighted());
    EXPECT_TRUE(m_cell->drawn);
    // After a refused show the cell is never hidden, so the log holds the show call alone and the
    // highlight stays off.
    EXPECT_EQ(senc().calls, QStringList{"showUpdate main 1 1"});
    EXPECT_TRUE(m_log->contains(4, "failed to show cell update"));
}

TEST_F(SencUpdateHistoryTest, ARefusedHideKeepsTheUpdateDrawn)
{
    load();
    history()->showUpdate(0);
    records()->btnShowClicked();
    senc().acceptHide = false;
    records()->btnShowClicked();
    // A refused hide keeps both the highlight and the hidden cell as they were.
    EXPECT_TRUE(records()->isHighlighted());
    EXPECT_FALSE(m_cell->drawn);
    EXPECT_TRUE(m_log->contains(4, "failed to hide cell update"));
}

struct DrawnCase {
    bool drawnBefore;
    bool closeInsteadOfHide;
};

class UpdateDrawingRestoreTest : public SencUpdateHistoryTest, public ::testing::WithParamInterface<DrawnCase> {};

TEST_P(UpdateDrawingRestoreTest, TheCellIsDrawnAsBeforeAndTheTreeHearsOfIt)
{
    m_cell->drawn = GetParam().drawnBefore;
    load();
    // Row 3 holds update 4; all four cases show it once and then end the drawing by a second click
    // or by close.
    history()->showUpdate(3);
    QSignalSpy drawing(records(), &DatasetUpdateRecordsModel::cellDrawingChanged);
    records()->btnShowClicked();
    if (GetParam().closeInsteadOfHide)
        records()->close();
    else
        records()->btnShowClicked();
    // Whichever way the drawing ends, the cell is left as it was before the show, and the drawing
    // signal fires twice, once on show and once on the end.
    EXPECT_EQ(m_cell->drawn, GetParam().drawnBefore);
    EXPECT_FALSE(records()->isHighlighted());
    EXPECT_EQ(drawing.size(), 2);
}

INSTANTIATE_TEST_SUITE_P(States, UpdateDrawingRestoreTest,
                         ::testing::Values(DrawnCase{true, false}, DrawnCase{false, false}, DrawnCase{true, true},
                                           DrawnCase{false, true}));

TEST_F(SencUpdateHistoryTest, CloseWithoutAShowLeavesAHiddenCellHidden)
{
    m_cell->drawn = false;
    load();
    history()->showUpdate(0);
    QSignalSpy highlighted(records(), &DatasetUpdateRecordsModel::isHighlightedChanged);
    // Close still asks the engine to hide the update, but since nothing was shown the cell is not
    // switched and the highlight signal stays silent.
    records()->close();
    EXPECT_FALSE(m_cell->drawn);
    EXPECT_EQ(senc().calls, QStringList{"hideUpdate main"});
    EXPECT_EQ(records()->rowCount(), 0);
    EXPECT_TRUE(highlighted.isEmpty());
}

TEST_F(SencUpdateHistoryTest, CentreMovesOnlyForARecordWithPoints)
{
    load();
    history()->showUpdate(0);
    ISDKScene* scene = m_framedScene.sdkScene();
    scene->setCenter(QGeoCoordinate(1, 1));
    // Row -1 and row 2 are outside the two records, and row 1 is the MOVE record without points,
    // so none of them may move the centre.
    for (int row : {-1, 1, 2})
        records()->centre(row);
    QGeoCoordinate centre;
    ASSERT_TRUE(scene->getCenter(centre));
    EXPECT_EQ(centre, QGeoCoordinate(1, 1));
    records()->centre(0);
    ASSERT_TRUE(scene->getCenter(centre));
    EXPECT_NEAR(centre.latitude(), 59.5, 1e-9);
}

TEST_F(SencUpdateHistoryTest, TheEnginesOwnFieldsComeBackUnchanged)
{
    load();
    EXPECT_TRUE(history()->reject(1));
    // update() is deterministic, so rebuilding update 2 gives the exact values the model was
    // loaded with for row 1.
    DatasetUpdateInfo const original = update(2);
    DatasetUpdateInfo const& handed = senc().lastRejected;
    EXPECT_EQ(handed.engineText1, original.engineText1);
    EXPECT_EQ(handed.engineValue, original.engineValue);
    EXPECT_EQ(handed.updateNumber, original.updateNumber);
    ASSERT_EQ(handed.records.size(), original.records.size());
    EXPECT_EQ(handed.records[0].engineData[3], 0x5a);
}
