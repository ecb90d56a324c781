// The history tree of manual updates and user-chart objects: its shape and texts, the filters,
// loading from the stand-in engine on the pool, and deleting and hiding objects.

#include "CapturingLogger.h"
#include "FakeChartCell.h"
#include "OperatorDateFormat.h"
#include "SimChartEngine.h"
#include "charts/ManualUpdatesHistoryTreeModel.h"
#include "core/App.h"

#include <limits>

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QSignalSpy>
#include <QThreadPool>

using velmora::ecs::App;
using velmora::ecs::gui::ManualUpdatesHistoryTreeModel;
using velmora::ecs::gui::ManualUpdatesHistoryTreeNode;

namespace {

constexpr int kName = 257;
constexpr int kMu = 258;
constexpr int kEditTime = 259;
constexpr int kShow = 260;
// 05.03.2024 14:07:09 UTC (the tests run in UTC).
constexpr std::int64_t kTime = 1709647629000;

std::shared_ptr<IChartCell> cell(QString const& name, QString const& dataset = QStringLiteral("DS"))
{
    return std::make_shared<testsupport::FakeChartCell>(
        name, std::map<int, QVariant>{{testsupport::FakeChartCell::kDataSetName, dataset}});
}

MU::MasterObject object(std::wstring name, std::shared_ptr<IChartCell> inCell, int state = 0,
                        std::int64_t editTime = kTime, std::vector<std::wstring> const& slaves = {})
{
    MU::MasterObject result;
    result.name = std::move(name);
    result.cell = std::move(inCell);
    result.state = state;
    result.editTime = editTime;
    result.visible = true;
    for (std::wstring const& slaveName : slaves) {
        MU::SlaveObject slave;
        slave.name = slaveName;
        result.slaves.push_back(slave);
    }
    return result;
}

class ManualUpdatesHistoryTreeTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        m_tree.setGuiAccess([] { return nullptr; });
    }
    void TearDown() override
    {
        QThreadPool::globalInstance()->waitForDone();
        App::GetInstance()->setSdkManager({});
        CapturedLogTest::TearDown();
    }
    // Every row as "name|mu|editTime|show", children indented by two blanks per level.
    QStringList rows(QModelIndex const& parent = {}, QString const& indent = {}) const
    {
        QStringList result;
        for (int row = 0; row < m_tree.rowCount(parent); ++row) {
            QModelIndex const index = m_tree.index(row, 0, parent);
            QVariant const show = m_tree.data(index, kShow);
            result << indent + m_tree.data(index, kName).toString() + '|' + m_tree.data(index, kMu).toString() + '|'
                    + m_tree.data(index, kEditTime).toString() + '|' + (show.isValid() ? show.toString() : "-");
            result << rows(index, indent + "  ");
        }
        return result;
    }
    QStringList masterNames() const
    {
        QStringList names;
        for (int cellRow = 0; cellRow < m_tree.rowCount(); ++cellRow) {
            QModelIndex const cellIndex = m_tree.index(cellRow, 0);
            for (int row = 0; row < m_tree.rowCount(cellIndex); ++row)
                names << m_tree.data(m_tree.index(row, 0, cellIndex), kName).toString();
        }
        return names;
    }
    // A refresh to its end, the rebuild included.
    void refreshed()
    {
        QSignalSpy ended(&m_tree, &ManualUpdatesHistoryTreeModel::refreshEnd);
        m_tree.refresh();
        ASSERT_TRUE(ended.count() == 1 || ended.wait(10000));
        m_endArguments = ended.first();
        QCoreApplication::processEvents();
    }
    void useEngine() { App::GetInstance()->setSdkManager(m_engine); }
    sim::SimManualUpdateManager& manager() { return m_engine->manualUpdate(); }

    ManualUpdatesHistoryTreeModel m_tree;
    QAbstractItemModelTester m_tester{&m_tree, QAbstractItemModelTester::FailureReportingMode::Warning};
    std::shared_ptr<sim::SimSdkManager> m_engine = std::make_shared<sim::SimSdkManager>();
    QList<QVariant> m_endArguments;
};

TEST_F(ManualUpdatesHistoryTreeTest, CellsInCodePointOrderWithTheUserObjectsFirst)
{
    std::shared_ptr<IChartCell> const b = cell("VM4B");
    m_tree.setObjects({object(L"LIGHTS", b, 0, kTime, {L"TOPMAR", L"DAYMAR"}),
                       object(L"WRECKS", cell("VM4A"), 1, kTime + 1000),
                       object(L"BUOYSP", cell("Razazaz objects", "Razazaz objects"), 5),
                       object(L"OBSTRN", b, 3, kTime + 2000),
                       object(L"ROCKS", cell("Zeta"), 4)});
    EXPECT_EQ(rows(), (QStringList{"User objects|false||-",
                                   "  BUOYSP|false||true",
                                   "VM4A|false||-",
                                   "  WRECKS|true|Deleted: 05.03.2024 14:07:10|true",
                                   "VM4B|false||-",
                                   "  LIGHTS|true|Added: 05.03.2024 14:07:09|true",
                                   "    TOPMAR|false||-",
                                   "    DAYMAR|false||-",
                                   "  OBSTRN|true|Changed: 05.03.2024 14:07:11|true",
                                   "Zeta|false||-",
                                   "  ROCKS|true|Changed: 05.03.2024 14:07:09|true"}));
    EXPECT_EQ(m_tree.roleNames(), (QHash<int, QByteArray>{{257, "nameRole"}, {258, "muRole"},
                                                          {259, "editTimeRole"}, {260, "showRole"}}));
    QModelIndex const vm4b = m_tree.getIndexByName("VM4B");
    ASSERT_TRUE(vm4b.isValid());
    EXPECT_EQ(vm4b.row(), 2);
    EXPECT_TRUE(m_tree.rootIsParent(vm4b));
    QModelIndex const lights = m_tree.index(0, 0, vm4b);
    QModelIndex const topmar = m_tree.index(0, 0, lights);
    EXPECT_EQ(m_tree.nodeType(vm4b), 0);
    EXPECT_EQ(m_tree.nodeType(lights), 1);
    EXPECT_EQ(m_tree.nodeType(topmar), 2);
    EXPECT_EQ(m_tree.nodeType({}), -1);
    EXPECT_EQ(m_tree.getObjectNameByIndex(lights), "LIGHTS");
    EXPECT_EQ(m_tree.getObjectNameByIndex(topmar), "");
    EXPECT_FALSE(m_tree.getObjectDeleted(lights));
    EXPECT_TRUE(m_tree.getObjectDeleted(m_tree.index(0, 0, m_tree.index(1, 0))));
    EXPECT_TRUE(m_tree.getObjectDeleted(topmar));
    EXPECT_TRUE(m_tree.getObjectDeleted(vm4b));
    EXPECT_EQ(m_tree.getIndexByNode(m_tree.getNodeByIndex(topmar)), topmar);
    EXPECT_FALSE(m_tree.getIndexByName("razazaz").isValid());
    EXPECT_FALSE(m_tree.getIndexByNode(nullptr).isValid());
}

TEST_F(ManualUpdatesHistoryTreeTest, EditTimesFollowTheOfficersDateFormat)
{
    m_tree.setObjects({object(L"LIGHTS", cell("VM4B"), 0, kTime)});
    for (auto const& [format, shown] : {std::pair{0, "Added: 05.03.2024 14:07:09"}, std::pair{1, "Added: 2024.03.05 14:07:09"},
                                        std::pair{2, "Added: 03.05.2024 14:07:09"}}) {
        testsupport::OperatorDateFormat const officer(format);
        EXPECT_EQ(m_tree.data(m_tree.index(0, 0, m_tree.index(0, 0)), 259).toString(), shown) << format;
    }
}

// Two wrecks are told apart by their own names (OBJNAM); one without a name shows its class.
TEST_F(ManualUpdatesHistoryTreeTest, AMasterShowsItsClassAndItsOwnName)
{
    auto named = [](std::wstring className, QVariant own) {
        MU::MasterObject result = object(std::move(className), cell("VM4A"));
        MU::AttributeObject name;
        name.code = 116;
        name.name = L"Object name";
        name.type = MU::TextValue;
        name.value = std::move(own);
        result.attributes = {name};
        return result;
    };
    m_tree.setObjects({named(L"Wreck", QString("Holmen N")), named(L"Wreck", QString("  ")), named(L"Wreck", QVariant())});
    EXPECT_EQ(rows(), (QStringList{"VM4A|false||-", "  Wreck \u2013 Holmen N|true|Added: 05.03.2024 14:07:09|true",
                                   "  Wreck|true|Added: 05.03.2024 14:07:09|true",
                                   "  Wreck|true|Added: 05.03.2024 14:07:09|true"}));
}

TEST_F(ManualUpdatesHistoryTreeTest, AnObjectWithoutACellNameIsLeftOutAndTheRestBuilt)
{
    EXPECT_TRUE(m_tree.setObjects({object(L"LIGHTS", nullptr), object(L"WRECKS", cell("VM4A")),
                                   object(L"ROCKS", cell(QString()))}));
    EXPECT_EQ(masterNames(), QStringList{"WRECKS"});
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "has no cell name, left out"));
}

struct FilterCase {
    char const* name;
    quint64 start;
    quint64 end;
    char const* text;
    QStringList expected;
};

class HistoryTreeFilterTest : public ManualUpdatesHistoryTreeTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(HistoryTreeFilterTest, KeepsTheMatchingMasters)
{
    FilterCase const& filter = GetParam();
    std::shared_ptr<IChartCell> const lights = cell("LIGHTS");
    m_tree.setObjects({object(L"LIGHTS", cell("A"), 0, kTime - 1000, {L"WRECKS"}), object(L"Wrecks", lights, 0, kTime),
                       object(L"WRECKS", cell("B"), 0, kTime + 1000)});
    // A text filter reloads the history: without an engine the list stays as it is. The reload's
    // end is announced from the loading thread, so it is listened for before the filter is set.
    QSignalSpy ended(&m_tree, &ManualUpdatesHistoryTreeModel::refreshEnd);
    m_tree.setFilter(filter.text);
    ASSERT_TRUE(QString(filter.text).isEmpty() || ended.count() == 1 || ended.wait(10000));
    QCoreApplication::processEvents();
    m_tree.setTimeFilter(filter.start, filter.end);
    EXPECT_EQ(masterNames(), filter.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, HistoryTreeFilterTest,
    ::testing::Values(FilterCase{"None", 0, 0, "", {"LIGHTS", "WRECKS", "Wrecks"}},
                      FilterCase{"OneInstant", kTime, kTime, "", {"Wrecks"}},
                      FilterCase{"RangeInclusive", kTime - 1000, kTime, "", {"LIGHTS", "Wrecks"}},
                      FilterCase{"NoStart", 0, kTime - 1000, "", {"LIGHTS", "WRECKS", "Wrecks"}},
                      FilterCase{"NoEnd", kTime + 1000, 0, "", {"LIGHTS", "WRECKS", "Wrecks"}},
                      FilterCase{"CaseSensitive", 0, 0, "WRE", {"WRECKS"}},
                      FilterCase{"MastersOnly", 0, 0, "LIGHT", {"LIGHTS"}},
                      FilterCase{"TextAndTime", kTime, kTime + 1000, "W", {"WRECKS", "Wrecks"}},
                      FilterCase{"NoMatch", 0, 0, "DAYMAR", {}}),
    [](auto const& info) { return std::string(info.param.name); });

TEST_F(ManualUpdatesHistoryTreeTest, TheSameFilterTextNeitherSignalsNorReloads)
{
    QSignalSpy changed(&m_tree, &ManualUpdatesHistoryTreeModel::filterChanged);
    QSignalSpy started(&m_tree, &ManualUpdatesHistoryTreeModel::refreshStart);
    m_tree.setFilter("");
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(started.count(), 0);
    m_tree.setFilter("LI");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().first().toString(), "LI");
    EXPECT_EQ(m_tree.filter(), "LI");
    m_tree.setFilter("LI");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(started.count(), 1);
}

TEST_F(ManualUpdatesHistoryTreeTest, AfterResetTheTreeIsEmptyAndTheListRemains)
{
    m_tree.setObjects({object(L"LIGHTS", cell("A")), object(L"WRECKS", cell("B"))});
    m_tree.reset();
    EXPECT_EQ(m_tree.rowCount(), 0);
    EXPECT_EQ(m_tree.objects().size(), 2u);
    m_tree.setTimeFilter(0, 0);
    EXPECT_EQ(masterNames(), (QStringList{"LIGHTS", "WRECKS"}));
}

TEST_F(ManualUpdatesHistoryTreeTest, NodeRowsOutsideTheChildrenAreRefused)
{
    m_tree.setObjects({object(L"LIGHTS", cell("A")), object(L"WRECKS", cell("B"))});
    QSignalSpy removed(&m_tree, &QAbstractItemModel::rowsRemoved);
    ManualUpdatesHistoryTreeNode* root = m_tree.getNodeByIndex(m_tree.index(0, 0))->parentNode();
    EXPECT_FALSE(root->removeNode(root->count()));
    EXPECT_FALSE(root->removeNode(-1));
    EXPECT_FALSE(m_tree.removeNode({}, -1));
    EXPECT_FALSE(m_tree.removeNode({}, 2));
    EXPECT_EQ(m_tree.rowCount(), 2);
    EXPECT_EQ(removed.count(), 0);
    auto* node = new ManualUpdatesHistoryTreeNode;
    EXPECT_FALSE(m_tree.insertNode(node, {}, 2));
    EXPECT_TRUE(m_tree.insertNode(node, {}, -1));
    EXPECT_EQ(node->pos(), 2);
    EXPECT_EQ(m_tree.rowCount(), 3);
}

TEST_F(ManualUpdatesHistoryTreeTest, RefreshLoadsBothHistoriesWithTheirTimeRange)
{
    useEngine();
    MU::MasterObject mark = object(L"BOYSPP", nullptr);
    ASSERT_TRUE(manager().createUserChartFeature(mark));
    QSignalSpy started(&m_tree, &ManualUpdatesHistoryTreeModel::refreshStart);
    refreshed();
    EXPECT_EQ(started.count(), 1);
    std::vector<MU::MasterObject> updates;
    ASSERT_TRUE(manager().manualUpdateHistory(updates));
    ASSERT_FALSE(updates.empty());
    ASSERT_EQ(m_tree.objects().size(), updates.size() + 1);
    EXPECT_EQ(m_tree.data(m_tree.index(0, 0), kName).toString(), "User objects");
    EXPECT_EQ(m_tree.data(m_tree.index(0, 0, m_tree.index(0, 0)), kName).toString(), "BOYSPP");
    quint64 earlier = 0;
    quint64 latest = 0;
    ASSERT_TRUE(m_tree.getEarlierAndLatestObjectsTime(earlier, latest));
    EXPECT_EQ(m_endArguments.at(0).toDateTime().toMSecsSinceEpoch(), qint64(earlier));
    EXPECT_EQ(m_endArguments.at(1).toDateTime().toMSecsSinceEpoch(), mark.editTime);
}

TEST_F(ManualUpdatesHistoryTreeTest, AnEmptyHistoryEndsWithTheCurrentTimeTwice)
{
    useEngine();
    std::vector<MU::MasterObject> updates;
    ASSERT_TRUE(manager().manualUpdateHistory(updates));
    for (MU::MasterObject const& update : updates)
        ASSERT_TRUE(manager().removeOldManualUpdateObject(update));
    QDateTime const before = QDateTime::currentDateTimeUtc();
    refreshed();
    QDateTime const after = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(m_tree.rowCount(), 0);
    quint64 earlier = 0;
    quint64 latest = 0;
    EXPECT_FALSE(m_tree.getEarlierAndLatestObjectsTime(earlier, latest));
    for (QVariant const& end : m_endArguments) {
        EXPECT_GE(end.toDateTime(), before);
        EXPECT_LE(end.toDateTime(), after);
    }
}

TEST_F(ManualUpdatesHistoryTreeTest, WithoutAnEngineTheRefreshStillEndsAndKeepsTheList)
{
    m_tree.setObjects({object(L"LIGHTS", cell("A"))});
    refreshed();
    EXPECT_EQ(masterNames(), QStringList{"LIGHTS"});
    useEngine();
    m_engine->setManualUpdatePresent(false);
    refreshed();
    EXPECT_EQ(masterNames(), QStringList{"LIGHTS"});
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "ManualUpdateManager is nullptr"));
}

TEST_F(ManualUpdatesHistoryTreeTest, TheLoadedListReplacesTheShownOneOnlyInTheRebuild)
{
    useEngine();
    m_tree.setObjects({object(L"LIGHTS", cell("A"), 0, kTime, {L"TOPMAR"})});
    MU::MasterObject const* shown = &m_tree.objects().front();
    m_tree.refresh();
    QThreadPool::globalInstance()->waitForDone();
    // The task has ended; until the GUI thread rebuilds, the tree still reads the old list.
    ASSERT_EQ(m_tree.objects().size(), 1u);
    EXPECT_EQ(&m_tree.objects().front(), shown);
    EXPECT_EQ(rows(), (QStringList{"A|false||-", "  LIGHTS|true|Added: 05.03.2024 14:07:09|true", "    TOPMAR|false||-"}));
    QCoreApplication::processEvents();
    EXPECT_GT(m_tree.objects().size(), 1u);
    EXPECT_FALSE(m_tree.getIndexByName("A").isValid());
}

TEST_F(ManualUpdatesHistoryTreeTest, RemovingAsksTheEngineOnlyForMasterRows)
{
    useEngine();
    MU::MasterObject mark = object(L"BOYSPP", nullptr, 0, kTime, {L"TOPMAR"});
    ASSERT_TRUE(manager().createUserChartFeature(mark));
    refreshed();
    QModelIndex const users = m_tree.index(0, 0);
    QModelIndex const master = m_tree.index(0, 0, users);
    EXPECT_FALSE(m_tree.removeObject(users));
    EXPECT_FALSE(m_tree.removeObject(m_tree.index(0, 0, master)));
    EXPECT_FALSE(m_tree.removeObject({}));
    EXPECT_TRUE(manager().journal().calls("deleteUserChartFeature").empty());

    EXPECT_TRUE(m_tree.removeObject(master));
    EXPECT_EQ(manager().journal().calls("deleteUserChartFeature").size(), 1u);
    EXPECT_EQ(m_tree.data(m_tree.index(0, 0), kName).toString(), "User objects");
    EXPECT_EQ(m_tree.rowCount(m_tree.index(0, 0)), 0);
    std::vector<MU::MasterObject> marks;
    ASSERT_TRUE(manager().userChartHistory(marks));
    EXPECT_TRUE(marks.empty());
    // A range picked before the next load rebuilds the tree without it.
    m_tree.setTimeFilter(1, std::numeric_limits<qint64>::max());
    ASSERT_GE(m_tree.rowCount(), 1);
    for (int cellRow = 0; cellRow < m_tree.rowCount(); ++cellRow)
        EXPECT_NE(m_tree.data(m_tree.index(cellRow, 0), kName).toString(), "User objects");

    // A manual update stays in the engine's history as deleted.
    QModelIndex const updates = m_tree.index(1, 0);
    int const count = m_tree.rowCount(updates);
    EXPECT_TRUE(m_tree.removeObject(m_tree.index(0, 0, updates)));
    EXPECT_EQ(m_tree.rowCount(updates), count - 1);
    EXPECT_EQ(manager().journal().calls("deleteUserChartFeature").size(), 1u);
    refreshed();
    QStringList operations;
    for (int cellRow = 0; cellRow < m_tree.rowCount(); ++cellRow) {
        for (int row = 0; row < m_tree.rowCount(m_tree.index(cellRow, 0)); ++row)
            operations << m_tree.data(m_tree.index(row, 0, m_tree.index(cellRow, 0)), kEditTime).toString().section(':', 0, 0);
    }
    EXPECT_EQ(operations.count("Deleted"), 1);
}

TEST_F(ManualUpdatesHistoryTreeTest, SwitchingVisibilityReloadsAndSaysSo)
{
    useEngine();
    refreshed();
    QModelIndex const update = m_tree.index(0, 0, m_tree.index(0, 0));
    ASSERT_TRUE(m_tree.data(update, kShow).toBool());
    QSignalSpy reseted(&m_tree, &ManualUpdatesHistoryTreeModel::modelReseted);
    QSignalSpy started(&m_tree, &ManualUpdatesHistoryTreeModel::refreshStart);
    EXPECT_TRUE(m_tree.switchObjectVisibility(update));
    EXPECT_EQ(reseted.count(), 1);
    EXPECT_EQ(started.count(), 1);
    refreshed();
    EXPECT_FALSE(m_tree.data(m_tree.index(0, 0, m_tree.index(0, 0)), kShow).toBool());
    EXPECT_FALSE(m_tree.switchObjectVisibility(m_tree.index(0, 0)));
    EXPECT_EQ(reseted.count(), 1);
}

} // namespace
