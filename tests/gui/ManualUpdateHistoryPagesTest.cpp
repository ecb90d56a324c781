// The history page and the page of objects picked on the chart over the real history tree and the
// stand-in engine: loading, the range label and the range picker, cells kept open over a reload,
// picking on the chart, and deleting from either page.

#include "FakeChartCell.h"
#include "ManualUpdatePanelFixture.h"
#include "StandInScene.h"
#include "core/ChartWindow.h"

#include <QDateTime>
#include <QQuickItem>
#include <QSignalSpy>
#include <QThreadPool>

#include <set>

using velmora::ecs::gui::ManualUpdatesHistoryTreeModel;

namespace {

// Item data roles of the history model, read with data(): kName for the shown name of a row,
// kEditTime for its operation text.
constexpr int kName = 257;
constexpr int kEditTime = 259;
// 05.03.2024 14:07:09 UTC (the tests run in UTC).
constexpr std::int64_t kTime = 1709647629000;
// One day in milliseconds: 86,400 seconds × 1000.
constexpr std::int64_t kDay = 86'400'000;

// The root window as the pick switches see it: it only notes the states asked for.
class PickWindow : public velmora::ecs::gui::ChartWindow {
    Q_OBJECT
public:
    // Each requested state is appended to states, and a deactivation is appended as -1. The
    // sequence {13, -1} therefore means one activation followed by its end.
    void activateState(int state) override { states.push_back(state); }
    void deactivateState() override { states.push_back(-1); }
    velmora::ecs::gui::StateMachine* stateMachine() const override { return nullptr; }
    velmora::ecs::gui::InteractionStates* interactionStates() const override { return nullptr; }
    void setCursorGeoPosition(QGeoCoordinate const&) override {}

    // The record the pick tests read, in call order.
    std::vector<int> states;
};

// The main chart scene item over a scene of the stand-in engine, found by the shell as "main".
class MainScene : public QObject, public testsupport::StandInScene<> {
    Q_OBJECT
    Q_INTERFACES(IScene)
};

// The shell with the window and the main scene.
class PickGui : public testsupport::StandInGui {
public:
    QObject* getScene(QString const& name, unsigned n) const override
    {
        // The override is const but returns a pointer the caller may change, hence the const_cast.
        // Any name other than "main", or any index other than 0, gives null.
        return name == "main" && n == 0 ? const_cast<MainScene*>(&main) : nullptr;
    }
    velmora::ecs::gui::ChartWindow* getWindow(unsigned n) const override
    {
        // Only window 0 exists; any other index gives null.
        return n == 0 ? const_cast<PickWindow*>(&window) : nullptr;
    }

    PickWindow window;
    MainScene main;
};

// Builds a visible history object named name. Its FakeChartCell is named cellName and carries the
// data set name "DS", so setObjects can place it under that cell with editTime as its time.
MU::MasterObject object(std::wstring name, QString const& cellName, std::int64_t editTime, int state = 0)
{
    MU::MasterObject result;
    result.name = std::move(name);
    result.cell = std::make_shared<testsupport::FakeChartCell>(
        cellName, std::map<int, QVariant>{{testsupport::FakeChartCell::kDataSetName, QStringLiteral("DS")}});
    result.editTime = editTime;
    result.state = state;
    result.visible = true;
    return result;
}

class ManualUpdateHistoryPagesTest : public guitest::ManualUpdatePanelFixture {
protected:
    void SetUp() override
    {
        ManualUpdatePanelFixture::SetUp();
        // The history model reaches the shell through this callback, so its pick and highlight
        // calls land on m_gui's window and scene. The callback captures this, and m_gui lives as
        // long as the fixture.
        history()->setGuiAccess([this] { return &m_gui; });
    }
    void TearDown() override
    {
        ManualUpdatePanelFixture::TearDown();
        // History loads run on the global thread pool, so the test waits for them to end before
        // the next test starts.
        QThreadPool::globalInstance()->waitForDone();
    }
    sim::SimManualUpdateManager& manager() { return m_engine->manualUpdate(); }
    // The page at that address, once its first load has been rebuilt into the tree.
    QQuickItem* openLoaded(QString const& page)
    {
        // The spy is made before open(), so a refreshEnd sent while the page opens is not missed.
        QSignalSpy ended(history(), &ManualUpdatesHistoryTreeModel::refreshEnd);
        QQuickItem* view = open(kPanelPages + page);
        waitForRefresh(ended);
        return view;
    }
    // The end of a reload with what the views do after the rebuild.
    static void waitForRefresh(QSignalSpy& ended)
    {
        // A signal already caught needs no wait; otherwise the helper waits up to 10 seconds for
        // one.
        EXPECT_TRUE(!ended.isEmpty() || ended.wait(10000)) << "the history's reload";
        QCoreApplication::processEvents();
        // A second pass delivers the events posted while the first pass was handled, such as the
        // views' updates after the model's rebuild.
        QCoreApplication::processEvents();
    }
    std::vector<MU::MasterObject> wholeHistory()
    {
        // Manual updates first, then the user's chart marks appended after them; the total is
        // compared with masterCount().
        std::vector<MU::MasterObject> objects;
        EXPECT_TRUE(manager().manualUpdateHistory(objects));
        std::vector<MU::MasterObject> marks;
        EXPECT_TRUE(manager().userChartHistory(marks));
        objects.insert(objects.end(), marks.begin(), marks.end());
        return objects;
    }
    // The top-level row shown with that name.
    QModelIndex cellRow(QString const& shown) const
    {
        // Scans only the top-level rows, which are the cells. If no row has that name the index
        // stays invalid, which doubleClick rejects with its ASSERT.
        for (int row = 0; row < history()->rowCount(); ++row) {
            QModelIndex const index = history()->index(row, 0);
            if (history()->data(index, kName).toString() == shown)
                return index;
        }
        return {};
    }
    int masterCount() const
    {
        int count = 0;
        // Top-level rows are cells and their children are the objects, so the sum of the children
        // is the number of objects shown.
        for (int row = 0; row < history()->rowCount(); ++row)
            count += history()->rowCount(history()->index(row, 0));
        return count;
    }
    QStringList masterNames() const
    {
        QStringList names;
        for (int row = 0; row < history()->rowCount(); ++row) {
            QModelIndex const cell = history()->index(row, 0);
            for (int child = 0; child < history()->rowCount(cell); ++child)
                names << history()->data(history()->index(child, 0, cell), kName).toString();
        }
        return names;
    }
    static QQuickItem* tree(QQuickItem* page) { return find(page, "historyTree"); }
    // Calls the tree's QML isExpanded function. If the call fails, expanded stays invalid and
    // reads as false, and the EXPECT records the failed call.
    static bool isExpanded(QQuickItem* page, QModelIndex const& index)
    {
        QVariant expanded;
        EXPECT_TRUE(QMetaObject::invokeMethod(tree(page), "isExpanded", Q_RETURN_ARG(QVariant, expanded),
                                              Q_ARG(QVariant, QVariant::fromValue(index))));
        return expanded.toBool();
    }
    // A double click on the row, as the tree reports it.
    static void doubleClick(QQuickItem* page, QModelIndex const& index)
    {
        ASSERT_TRUE(index.isValid());
        // Sends the tree's doubleClicked signal with the index, as a double click on the row
        // would.
        ASSERT_TRUE(QMetaObject::invokeMethod(tree(page), "doubleClicked", Q_ARG(QVariant, QVariant::fromValue(index))));
    }
    // The delete dialog of the page answered with its apply button for that row.
    static void deleteRow(QQuickItem* page, QModelIndex const& index)
    {
        QQuickItem* dialog = find(page, "historyDeleteDialog");
        ASSERT_NE(dialog, nullptr);
        // The index is set before the dialog opens, so the dialog works on that row.
        dialog->setProperty("index", QVariant::fromValue(index));
        QMetaObject::invokeMethod(dialog, "open");
        ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "apply"));
    }
    static QString shownInfo(QQuickItem* page) { return find(page, "historyInfo")->property("text").toString(); }

    PickGui m_gui;
};

TEST_F(ManualUpdateHistoryPagesTest, ThePagesLoadWithoutAWarning)
{
    expectEachLoads({":/common/qml/ManualUpdates/ManualUpdates/History/HistoryTable.qml",
                     ":/common/qml/ManualUpdates/ManualUpdates/FromMap/FromMapTable.qml",
                     ":/common/qml/ManualUpdates/ManualUpdates/ManUpdHistoryTree.qml"});
    // Lets any load the pages started on the global pool end, then delivers its queued results
    // before teardown.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

TEST_F(ManualUpdateHistoryPagesTest, OpeningTheHistoryLoadsItAndSetsTheRangeToItsEditTimes)
{
    addUserObject(L"BOYSPP");
    std::vector<MU::MasterObject> const objects = wholeHistory();
    ASSERT_FALSE(objects.empty());
    // The oldest and newest edit times of all objects, which the range label must show.
    auto const [first, last] = std::minmax_element(objects.begin(), objects.end(), [](auto const& a, auto const& b) {
        return a.editTime < b.editTime;
    });
    QQuickItem* page = openLoaded("History/HistoryTable.qml");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isEnabled());
    EXPECT_EQ(masterCount(), int(objects.size()));
    // The user objects cell is the first top-level row.
    EXPECT_EQ(history()->data(history()->index(0, 0), kName).toString(), "User objects");
    QQuickItem* range = find(page, "historyRangeLabel");
    ASSERT_NE(range, nullptr);
    QString const format = QStringLiteral("dd.MM.yyyy");
    EXPECT_EQ(range->property("startDate").toString(), QDateTime::fromMSecsSinceEpoch(first->editTime).toString(format));
    EXPECT_EQ(range->property("stopDate").toString(), QDateTime::fromMSecsSinceEpoch(last->editTime).toString(format));
    // The label keeps the start in seconds, and the milliseconds are truncated by the division:
    // 1500 ms gives 1 s.
    EXPECT_EQ(qint64(range->property("startSecondsSinceEpoch").toDouble()), first->editTime / 1000);
}

// The chart's own manual updates were entered before this bridge first started: the history shows
// each with the date it was added, not the start of the bridge, and the range begins at the oldest.
TEST_F(ManualUpdateHistoryPagesTest, TheChartsOwnUpdatesShowTheDatesTheyWereAdded)
{
    QQuickItem* page = openLoaded("History/HistoryTable.qml");
    ASSERT_NE(page, nullptr);
    QString const format = QStringLiteral("dd.MM.yyyy hh:mm:ss");
    QDate const today = QDate::currentDate();
    std::set<QString> shown;
    for (int row = 0; row < history()->rowCount(); ++row) {
        QModelIndex const cell = history()->index(row, 0);
        for (int child = 0; child < history()->rowCount(cell); ++child) {
            QString const operation = history()->data(history()->index(child, 0, cell), kEditTime).toString();
            SCOPED_TRACE(operation.toStdString());
            // The operation text begins with "Added: ", which is 7 characters long, so mid(7)
            // leaves the time in the format above.
            ASSERT_TRUE(operation.startsWith(QStringLiteral("Added: ")));
            QDateTime const added = QDateTime::fromString(operation.mid(7), format);
            ASSERT_TRUE(added.isValid());
            EXPECT_LT(added.date(), today) << "added on the day the bridge started";
            shown.insert(operation);
        }
    }
    // The set drops equal texts, so three entries means three different times.
    EXPECT_EQ(shown.size(), 3u) << "each update with its own time";
    QQuickItem* range = find(page, "historyRangeLabel");
    ASSERT_NE(range, nullptr);
    QString const start = range->property("startDate").toString();
    EXPECT_LT(QDate::fromString(start, QStringLiteral("dd.MM.yyyy")), today) << start.toStdString();
}

TEST_F(ManualUpdateHistoryPagesTest, AnEmptyHistoryShowsTodayTwice)
{
    std::vector<MU::MasterObject> updates;
    ASSERT_TRUE(manager().manualUpdateHistory(updates));
    // Removes every manual update; as the test expects, nothing is left to show.
    for (MU::MasterObject const& update : updates)
        ASSERT_TRUE(manager().removeOldManualUpdateObject(update));
    QQuickItem* page = openLoaded("History/HistoryTable.qml");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(history()->rowCount(), 0);
    QQuickItem* range = find(page, "historyRangeLabel");
    QString const today = QDate::currentDate().toString("dd.MM.yyyy");
    // With no edit times to span, both ends of the range fall back to today.
    EXPECT_EQ(range->property("startDate").toString(), today);
    EXPECT_EQ(range->property("stopDate").toString(), today);
}

TEST_F(ManualUpdateHistoryPagesTest, APickedRangeFiltersInMillisecondsAndKeepsTheNameFilter)
{
    QQuickItem* page = openLoaded("History/HistoryTable.qml");
    ASSERT_NE(page, nullptr);
    QQuickItem* filter = find(page, "historyFilter");
    ASSERT_NE(filter, nullptr);
    QSignalSpy reloaded(history(), &ManualUpdatesHistoryTreeModel::refreshEnd);
    filter->setProperty("text", "W");
    // editingFinished is what applies the filter here; the reload it starts must end before the
    // objects are replaced.
    ASSERT_TRUE(QMetaObject::invokeMethod(filter, "editingFinished"));
    waitForRefresh(reloaded);
    EXPECT_EQ(history()->filter(), "W");
    // The operator's day among objects of three days.
    ASSERT_TRUE(history()->setObjects({object(L"WRECKS", "VM4A", kTime - kDay), object(L"WRECKS", "VM4B", kTime),
                                       object(L"LIGHTS", "VM4B", kTime + 1000), object(L"Wrecks", "VM4C", kTime + 2000),
                                       object(L"WRECKS", "VM4D", kTime + kDay)}));

    QQuickItem* range = find(page, "historyRangeLabel");
    // Clicking the label opens the picker as the main window's modal item.
    ASSERT_TRUE(QMetaObject::invokeMethod(range, "clicked"));
    auto* picker = harness.root()->property("modalItem").value<QObject*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->objectName(), "historyRangePicker");
    // The arguments are day, month, year, hour and minute. The month counts from 0, so 2 appears
    // as 03 in the label.
    QMetaObject::invokeMethod(picker, "setStartDateTime", Q_ARG(QVariant, 5), Q_ARG(QVariant, 2), Q_ARG(QVariant, 2024),
                              Q_ARG(QVariant, 0), Q_ARG(QVariant, 0));
    QMetaObject::invokeMethod(picker, "setStopDateTime", Q_ARG(QVariant, 5), Q_ARG(QVariant, 2), Q_ARG(QVariant, 2024),
                              Q_ARG(QVariant, 23), Q_ARG(QVariant, 59));
    ASSERT_TRUE(QMetaObject::invokeMethod(picker, "acceptClick"));

    // The day's range, counted in milliseconds, keeps the three same-day objects and drops the
    // objects a day away. The kept name filter "W" then drops LIGHTS.
    EXPECT_EQ(masterNames(), (QStringList{"WRECKS", "Wrecks"}));
    EXPECT_EQ(range->property("startDate").toString(), "05.03.2024");
    EXPECT_EQ(range->property("stopDate").toString(), "05.03.2024");
    EXPECT_EQ(harness.root()->property("modalItem").value<QObject*>(), nullptr);
    // The filter field keeps "W" after the range has been applied.
    EXPECT_EQ(filter->property("text").toString(), "W");
}

// What rebuilds the tree: a reload after a visibility switch or by "Update" (the rebuild follows the
// reload's end on the application's thread), or new objects handed to the model without a reload.
enum class Rebuild { VisibilitySwitch, UpdateButton, NewObjects };

// Which cell the operator opens and what rebuilds the history.
struct ReloadCase {
    // Used as the suffix of each test's name.
    char const* name;
    char const* cell; // as shown
    Rebuild rebuild;
};

class HistoryReloadTest : public ManualUpdateHistoryPagesTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(HistoryReloadTest, OpenedCellsStayOpen)
{
    addUserObject(L"BOYSPP");
    QQuickItem* page = openLoaded("History/HistoryTable.qml");
    ASSERT_NE(page, nullptr);
    QString const shown = GetParam().cell;
    // A double click opens the cell; the check below confirms it is expanded before the rebuild.
    doubleClick(page, cellRow(shown));
    ASSERT_TRUE(isExpanded(page, cellRow(shown)));

    // The spy is made before the rebuild starts, so its refreshEnd is not missed.
    QSignalSpy reloaded(history(), &ManualUpdatesHistoryTreeModel::refreshEnd);
    switch (GetParam().rebuild) {
    case Rebuild::VisibilitySwitch:
        ASSERT_TRUE(history()->switchObjectVisibility(history()->index(0, 0, cellRow(shown))));
        waitForRefresh(reloaded);
        break;
    case Rebuild::UpdateButton:
        ASSERT_TRUE(QMetaObject::invokeMethod(find(page, "historyUpdateButton"), "clicked"));
        waitForRefresh(reloaded);
        break;
    case Rebuild::NewObjects:
        // setObjects rebuilds the tree at once, without a reload, so there is no refreshEnd to
        // wait for.
        ASSERT_TRUE(history()->setObjects(wholeHistory()));
        break;
    }

    // The cell opens again once the rebuild has run: the reload's end is announced from the
    // loading thread, and a busy machine may let the page hear of it before the model rebuilds.
    EXPECT_TRUE(testsupport::waitFor([&] { return isExpanded(page, cellRow(shown)); }, "the cell opened again"));
    for (int row = 0; row < history()->rowCount(); ++row) {
        QModelIndex const other = history()->index(row, 0);
        // cellRow is looked up again, because the rebuild may have given the cell a new index.
        if (other != cellRow(shown)) {
            EXPECT_FALSE(isExpanded(page, other)) << history()->data(other, kName).toString().toStdString();
        }
    }
}

// Six cases: each of the two cells with each of the three kinds of rebuild, each case named by its
// name field.
INSTANTIATE_TEST_SUITE_P(Reloads, HistoryReloadTest,
                         ::testing::Values(ReloadCase{"ChartCellAfterVisibilitySwitch", "VM4VELM1", Rebuild::VisibilitySwitch},
                                           ReloadCase{"ChartCellAfterUpdate", "VM4VELM1", Rebuild::UpdateButton},
                                           ReloadCase{"ChartCellAfterNewObjects", "VM4VELM1", Rebuild::NewObjects},
                                           ReloadCase{"UserObjectsAfterVisibilitySwitch", "User objects", Rebuild::VisibilitySwitch},
                                           ReloadCase{"UserObjectsAfterUpdate", "User objects", Rebuild::UpdateButton},
                                           ReloadCase{"UserObjectsAfterNewObjects", "User objects", Rebuild::NewObjects}),
                         [](auto const& info) { return std::string(info.param.name); });

// The name filter follows the typing, without "Update" or a Return, and leaves the field in use;
// cells opened by their branch sign stay open over the filter's reload and a picked range.
TEST_F(ManualUpdateHistoryPagesTest, TheNameFilterActsWhileTypingAndOpenedCellsStayOpen)
{
    addUserObject(L"BOYSPP");
    QQuickItem* page = openLoaded("History/HistoryTable.qml");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(cellRow("VM4VELM1").isValid());
    for (char const* cell : {"User objects", "VM4VELM1"})
        ASSERT_TRUE(QMetaObject::invokeMethod(tree(page), "expand", Q_ARG(QVariant, QVariant::fromValue(cellRow(cell)))));
    // The page remembers the open cells by their shown names, in the order they were opened.
    EXPECT_EQ(page->property("expandedIndexes").toStringList(), (QStringList{"User objects", "VM4VELM1"}));
    QQuickItem* filter = find(page, "historyFilter");
    ASSERT_NE(filter, nullptr);

    QSignalSpy reloaded(history(), &ManualUpdatesHistoryTreeModel::refreshEnd);
    filter->setProperty("text", "BOY");
    // textEdited is sent on each keystroke, and the filter is taken from it without
    // editingFinished.
    ASSERT_TRUE(QMetaObject::invokeMethod(filter, "textEdited"));
    ASSERT_TRUE(testsupport::waitFor([&] { return history()->filter() == "BOY"; }, "the filter taken while typing"));
    // The field must stay usable while the reload runs, so typing can go on.
    EXPECT_TRUE(filter->isEnabled()) << "the field stays in use during the reload";
    waitForRefresh(reloaded);
    EXPECT_EQ(masterNames(), QStringList{"BOYSPP"});
    EXPECT_TRUE(isExpanded(page, cellRow("User objects")));

    reloaded.clear();
    filter->setProperty("text", "");
    ASSERT_TRUE(QMetaObject::invokeMethod(filter, "textEdited"));
    ASSERT_TRUE(testsupport::waitFor([&] { return history()->filter().isEmpty(); }, "the filter cleared while typing"));
    waitForRefresh(reloaded);
    // The cells open again once the model's rebuild has run, which under load can come after the
    // reload's end is announced.
    for (char const* cell : {"User objects", "VM4VELM1"}) {
        EXPECT_TRUE(testsupport::waitFor([&] { return isExpanded(page, cellRow(cell)); }, "the cell opened again"))
            << cell;
    }

    ASSERT_TRUE(QMetaObject::invokeMethod(find(page, "historyRangeLabel"), "clicked"));
    auto* picker = harness.root()->property("modalItem").value<QObject*>();
    ASSERT_NE(picker, nullptr);
    // A range wide enough to hold every object, so only its effect on the open cells is checked.
    QMetaObject::invokeMethod(picker, "setStartDateTime", Q_ARG(QVariant, 1), Q_ARG(QVariant, 0), Q_ARG(QVariant, 2000),
                              Q_ARG(QVariant, 0), Q_ARG(QVariant, 0));
    QMetaObject::invokeMethod(picker, "setStopDateTime", Q_ARG(QVariant, 31), Q_ARG(QVariant, 11), Q_ARG(QVariant, 2099),
                              Q_ARG(QVariant, 23), Q_ARG(QVariant, 59));
    ASSERT_TRUE(QMetaObject::invokeMethod(picker, "acceptClick"));
    QCoreApplication::processEvents();
    // Applying the picked range must not close the cells opened before.
    for (char const* cell : {"User objects", "VM4VELM1"})
        EXPECT_TRUE(isExpanded(page, cellRow(cell))) << cell;
}

TEST_F(ManualUpdateHistoryPagesTest, ClosingACellForgetsOnlyThatCell)
{
    addUserObject(L"BOYSPP");
    QQuickItem* page = openLoaded("History/HistoryTable.qml");
    ASSERT_NE(page, nullptr);
    doubleClick(page, cellRow("User objects"));
    doubleClick(page, cellRow("VM4VELM1"));
    EXPECT_EQ(page->property("expandedIndexes").toStringList(), (QStringList{"User objects", "VM4VELM1"}));
    // A second double click closes the cell, and only its name leaves the list; "User objects"
    // stays.
    doubleClick(page, cellRow("VM4VELM1"));
    EXPECT_FALSE(isExpanded(page, cellRow("VM4VELM1")));
    EXPECT_EQ(page->property("expandedIndexes").toStringList(), QStringList{"User objects"});
}

TEST_F(ManualUpdateHistoryPagesTest, TheHistoryPageSaysWhetherTheObjectWent)
{
    addUserObject(L"BOYSPP");
    QQuickItem* page = openLoaded("History/HistoryTable.qml");
    ASSERT_NE(page, nullptr);
    QModelIndex const users = cellRow("User objects");
    // Deletes the first object under the user objects cell, which is the one added above.
    deleteRow(page, history()->index(0, 0, users));
    EXPECT_EQ(shownInfo(page), "The object has been deleted");
    // The cell is looked up again after the deletion, and it now has no children.
    EXPECT_EQ(history()->rowCount(cellRow("User objects")), 0);
    // A cell row is no object: nothing to delete.
    deleteRow(page, cellRow("User objects"));
    EXPECT_EQ(shownInfo(page), "Deletion error");
}

TEST_F(ManualUpdateHistoryPagesTest, TheDeleteDialogNamesTheObject)
{
    addUserObject(L"BOYSPP");
    QQuickItem* page = openLoaded("History/HistoryTable.qml");
    ASSERT_NE(page, nullptr);
    QQuickItem* dialog = find(page, "historyDeleteDialog");
    dialog->setProperty("index", QVariant::fromValue(history()->index(0, 0, cellRow("User objects"))));
    // The title is built from the name of the object at the index; the dialog does not need to be
    // opened for that.
    EXPECT_EQ(dialog->property("title").toString(), "Delete object BOYSPP?");
    EXPECT_EQ(dialog->property("applyText").toString(), "Delete");
}

TEST_F(ManualUpdateHistoryPagesTest, SelectFromChartPicksAndLeavingThePageLetsGoOfTheChart)
{
    // Opened without waiting for a load: the pick page starts empty until objects are handed to
    // it.
    QQuickItem* page = open(kPanelPages + "FromMap/FromMapTable.qml");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(history()->rowCount(), 0);
    QQuickItem* select = find(page, "fromMapSelectButton");
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->property("text").toString(), "Select from chart");
    ASSERT_TRUE(QMetaObject::invokeMethod(select, "clicked"));
    // The click asks the window for state 13 once; no deactivation has been recorded yet.
    EXPECT_EQ(m_gui.window.states, std::vector<int>{13});
    EXPECT_EQ(select->property("text").toString(), "Cancel");

    // A click on the chart in the pick state hands over the objects under it.
    std::vector<MU::MasterObject> updates;
    ASSERT_TRUE(manager().manualUpdateHistory(updates));
    ASSERT_FALSE(updates.empty());
    // Handing one object to the model, as a pick on the chart would, shows it on the page.
    ASSERT_TRUE(history()->setObjects({updates.front()}));
    EXPECT_EQ(masterNames(), QStringList{QString::fromStdWString(updates.front().name)});

    // Counts the highlight clears made so far, so the check after hiding sees only new ones.
    std::size_t const cleared = m_gui.main.sim().journal().calls("clearHighlight").size();
    // Hiding the page ends the pick: the state is deactivated (recorded as -1), the highlight is
    // cleared and the selection is no longer active.
    page->setVisible(false);
    EXPECT_EQ(m_gui.window.states, (std::vector<int>{13, -1}));
    EXPECT_GT(m_gui.main.sim().journal().calls("clearHighlight").size(), cleared);
    EXPECT_FALSE(page->property("isSelectionActive").toBool());
    // Showing the page again starts from an empty list and asks for no new state.
    page->setVisible(true);
    EXPECT_EQ(history()->rowCount(), 0);
    EXPECT_EQ(m_gui.window.states, (std::vector<int>{13, -1}));
}

TEST_F(ManualUpdateHistoryPagesTest, ADeletionOnThePickPageShowsTheWholeHistory)
{
    addUserObject(L"BOYSPP");
    QQuickItem* page = open(kPanelPages + "FromMap/FromMapTable.qml");
    ASSERT_NE(page, nullptr);
    std::vector<MU::MasterObject> const objects = wholeHistory();
    ASSERT_GT(objects.size(), 1u);
    // wholeHistory appends the user's marks last, so the last object is the BOYSPP added above.
    ASSERT_TRUE(history()->setObjects({objects.back()}));
    ASSERT_EQ(masterNames(), QStringList{"BOYSPP"});

    QSignalSpy reloaded(history(), &ManualUpdatesHistoryTreeModel::refreshEnd);
    // Deletes the only object shown. The page then reloads the whole history, which is one object
    // shorter.
    deleteRow(page, history()->index(0, 0, history()->index(0, 0)));
    waitForRefresh(reloaded);
    EXPECT_EQ(masterCount(), int(objects.size()) - 1);
    EXPECT_FALSE(masterNames().contains("BOYSPP"));

    // The first top-level row is a cell, not an object, so the deletion fails.
    deleteRow(page, history()->index(0, 0));
    EXPECT_EQ(shownInfo(page), "Deletion error");
}

} // namespace

#include "ManualUpdateHistoryPagesTest.moc"
