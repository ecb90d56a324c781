// The installed dataset and cell tree and the chart data widget model over the stand-in chart
// engine holding the generated S-57 cells: the roles of real cells, the drawing and frame
// switches, protection, deletion, centring and the widget model's reload.

#include "ChartFixture.h"
#include "FakeChartCell.h"
#include "OperatorDateFormat.h"
#include "SimEncStore.h"
#include "charts/SencTreeModel.h"
#include "charts/SencUpdateListModel.h"
#include "charts/SencWidgetModel.h"
#include "core/App.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using velmora::ecs::App;
using velmora::ecs::gui::SencTreeModel;
using velmora::ecs::gui::SencWidgetModel;
using velmora::ecs::gui::TreeNode;
using testsupport::FakeChartCell;

namespace sencTreeModelTest {

// A dataset of the tests with chosen cells; a null list makes its cell query fail.
class FakeDataSet : public IChartDataSet {
public:
    // A nullopt cell list makes every cell query answer false. An empty list answers true with no
    // cells.
    FakeDataSet(QString name, std::optional<ChartCells> cells) : m_name(std::move(name)), m_cells(std::move(cells)) {}
    bool getName(QString& name) const override
    {
        name = m_name;
        return true;
    }
    bool getCells(std::vector<QGeoCoordinate> const&, ChartCells& cells) const override
    {
        if (!m_cells)
            return false;
        cells = *m_cells;
        return true;
    }
    bool cellsAt(std::vector<QGeoCoordinate> const& positions, ChartCells& cells) const override
    {
        // Ignores the positions and answers every cell, with the same failure rule as getCells.
        return getCells(positions, cells);
    }

private:
    QString m_name;
    std::optional<ChartCells> m_cells;
};

class SencTreeModelTest : public ChartFixture {
protected:
    void SetUp() override
    {
        // The order matters. The store is loaded and given to the engine's SENC manager, the main
        // scene and its cell boundary layer exist, and the engine is set on App before the model
        // is given scene access and the first reload.
        ChartFixture::SetUp();
        m_store = std::make_shared<sim::SimEncStore>(m_root.path(), [](QString const&) {});
        sim::seedEncStore(*m_store, {"Chart1", "OVERVIEW"});
        m_store->load();
        m_engine->senc().setStore(m_store);
        m_engine->senc().setScenes({&m_main->sim()});
        m_main->sim().createCustomLayer(sim::SimSdkScene::kCellBoundaryLayer);
        App::GetInstance()->setSdkManager(m_engine);
        m_model.setSceneAccess(sceneAccess());
        reload();
    }
    void TearDown() override
    {
        // Clears the engine from App so that no later test reaches this fixture's engine.
        App::GetInstance()->setSdkManager({});
        ChartFixture::TearDown();
    }
    velmora::ecs::settings::ChartSceneUpdater::SceneAccess sceneAccess()
    {
        // The first accessor answers the GUI only while m_withGui is set. The second resolves only
        // the scene named "main" and answers nullptr for any other name.
        return {[this]() -> velmora::ecs::gui::GuiBase* { return m_withGui ? &m_gui : nullptr; },
                [this](QString const& name) -> IScene* { return name == "main" ? m_main.get() : nullptr; }};
    }
    void reload()
    {
        // Rebuilds the tree from a fresh engine query, so the row states come back from the
        // engine. The ASSERT returns only from this helper, not from the calling test.
        std::vector<std::shared_ptr<IChartDataSet>> datasets;
        ASSERT_TRUE(m_engine->senc().getDatasets(datasets));
        m_model.setDatasets(datasets);
    }
    QModelIndex datasetRow(QString const& name) const
    {
        for (int row = 0; row < m_model.rowCount(); ++row) {
            QModelIndex const index = m_model.index(row, 0);
            if (m_model.data(index, SencTreeModel::nameRole).toString() == name)
                return index;
        }
        return {};
    }
    QModelIndex cellRow(QString const& dataset, QString const& cell) const
    {
        // If the dataset is absent, the parent index is invalid, so the loop scans the top-level
        // dataset rows instead.
        QModelIndex const parent = datasetRow(dataset);
        for (int row = 0; row < m_model.rowCount(parent); ++row) {
            QModelIndex const index = m_model.index(row, 0, parent);
            if (m_model.data(index, SencTreeModel::nameRole).toString() == cell)
                return index;
        }
        return {};
    }
    // show is 0 when all are shown, 1 when all are hidden and 2 when mixed. cover is 0 when all
    // frames are drawn, 1 when none are and 2 when mixed, as the switch tests below trace.
    int show(QModelIndex const& index) const { return m_model.data(index, SencTreeModel::showRole).toInt(); }
    int cover(QModelIndex const& index) const { return m_model.data(index, SencTreeModel::coverRole).toInt(); }
    sim::SimCellBoundaryLayer& frames()
    {
        // The reference dynamic_cast throws std::bad_cast if the layer is not a
        // SimCellBoundaryLayer.
        return dynamic_cast<sim::SimCellBoundaryLayer&>(*m_main->sim().getLayer(sim::SimSdkScene::kCellBoundaryLayer));
    }
    bool drawn(QModelIndex const& index) const
    {
        bool isDrawn = false;
        // Reads the drawing state from the engine's cell behind the row, not from the model. It
        // answers false when isDrawn fails.
        return m_model.getNodeByIndex(index)->cellPtr()->isDrawn(isDrawn) && isDrawn;
    }

    std::shared_ptr<sim::SimSdkManager> m_engine = std::make_shared<sim::SimSdkManager>();
    std::shared_ptr<sim::SimEncStore> m_store;
    SencTreeModel m_model;
    // The tester checks the model's consistency on each change and reports problems as warnings
    // rather than failing the test.
    QAbstractItemModelTester m_tester{&m_model, QAbstractItemModelTester::FailureReportingMode::Warning};
};

QString const kGenerated = sim::kGeneratedDataset;

// The expected date texts are built by shifting UTC midnight to local time, so the expected day
// matches in any time zone.
QString localDate(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC).toLocalTime().toString("dd.MM.yyyy");
}


TEST_F(SencTreeModelTest, RowsOfRealCellsCarryTheirAttributes)
{
    // The five top-level rows are the three bundled and generated datasets plus Chart1 and
    // OVERVIEW.
    ASSERT_EQ(m_model.rowCount(), 5);
    QModelIndex const dataset = datasetRow(kGenerated);
    ASSERT_TRUE(dataset.isValid());
    EXPECT_EQ(m_model.rowCount(dataset), 3);
    QModelIndex const cell = cellRow(kGenerated, "VM4GENA1");
    EXPECT_EQ(m_model.rowCount(cell), 0);
    EXPECT_EQ(cell.parent(), dataset);
    struct Expected {
        int role;
        QVariant value;
    };
    std::vector<Expected> const cellValues = {
        {SencTreeModel::nameRole, "VM4GENA1"},
        {SencTreeModel::scaleRole, 45000.0},
        {SencTreeModel::editionRole, 3},
        {SencTreeModel::editionDateRole, localDate(2026, 1, 10)},
        {SencTreeModel::updateRole, 0},
        {SencTreeModel::lastUpdateRole, localDate(2026, 1, 10)},
        {SencTreeModel::officialRole, true},
        {SencTreeModel::infoRole, "Generated approach cell"},
        {SencTreeModel::agencyRole, ""},
        {SencTreeModel::coverRole, 1},
        {SencTreeModel::showRole, 0},
        {SencTreeModel::actualRole, "Up to date"},
    };
    for (Expected const& expected : cellValues) {
        QVariant const value = m_model.data(cell, expected.role);
        // Values are compared as strings, so 45000.0 matches a scale of 45000 whatever numeric
        // type the model returns. The role name labels any failure.
        EXPECT_EQ(value.toString(), expected.value.toString()) << m_model.roleNames().value(expected.role).constData();
    }
    // A cell without a comment; a cell of a private producer.
    EXPECT_EQ(m_model.data(cellRow(kGenerated, "VM5GENB1"), SencTreeModel::infoRole).toString(), "n/d");
    EXPECT_EQ(m_model.data(cellRow(kGenerated, "VM5GENC1"), SencTreeModel::officialRole).toBool(), false);
    // A dataset row: its name, the empty agency and its switches only.
    EXPECT_EQ(m_model.data(dataset, SencTreeModel::nameRole).toString(), kGenerated);
    EXPECT_EQ(m_model.data(dataset, SencTreeModel::agencyRole).toString(), "");
    EXPECT_TRUE(m_model.data(dataset, SencTreeModel::agencyRole).isValid());
    for (int role : {SencTreeModel::scaleRole, SencTreeModel::editionRole, SencTreeModel::updateRole,
                     SencTreeModel::infoRole, SencTreeModel::actualRole})
        EXPECT_FALSE(m_model.data(dataset, role).isValid()) << role;
    // Qt::DisplayRole and these numbered roles give nothing for a cell. Roles 257 and 268 are
    // named nameRole and actualRole below.
    for (int role : {int(Qt::DisplayRole), 256, 269, 300})
        EXPECT_FALSE(m_model.data(cell, role).isValid()) << role;
    EXPECT_FALSE(m_model.data(QModelIndex(), SencTreeModel::nameRole).isValid());
    EXPECT_EQ(m_model.roleNames().value(257), "nameRole");
    EXPECT_EQ(m_model.roleNames().value(268), "actualRole");
}

TEST_F(SencTreeModelTest, DatesFollowTheOfficersDateFormat)
{
    QModelIndex const cell = cellRow(kGenerated, "VM4GENA1");
    for (auto const& [format, shown] : {std::pair{0, "10.01.2026"}, std::pair{1, "2026.01.10"}, std::pair{2, "01.10.2026"}}) {
        // Built anew on each pass, so each date format holds for just one iteration. Both date
        // roles must follow it.
        testsupport::OperatorDateFormat const officer(format);
        EXPECT_EQ(m_model.data(cell, SencTreeModel::editionDateRole).toString(), shown) << format;
        EXPECT_EQ(m_model.data(cell, SencTreeModel::lastUpdateRole).toString(), shown) << format;
    }
}

struct ActualityTextCase {
    char const* name;
    // nullopt leaves the status attribute out of the fake cell, so the model's status query fails.
    std::optional<int> status;
    QVariant text;
};

class SencTreeActualityTest : public SencTreeModelTest, public ::testing::WithParamInterface<ActualityTextCase> {};

TEST_P(SencTreeActualityTest, ActualityTextFollowsTheEnginesStatus)
{
    std::map<int, QVariant> attributes;
    if (GetParam().status)
        attributes[FakeChartCell::kStatus] = *GetParam().status;
    auto const cell = std::make_shared<FakeChartCell>("XX5TEST1", attributes);
    m_model.setDatasets({std::make_shared<FakeDataSet>("TEST", ChartCells{cell})});
    // Row 0 of dataset row 0 is the only fake cell.
    QVariant const text = m_model.data(m_model.index(0, 0, m_model.index(0, 0)), SencTreeModel::actualRole);
    EXPECT_EQ(text.isValid(), GetParam().text.isValid());
    EXPECT_EQ(text.toString(), GetParam().text.toString());
    // Attributes the cell cannot give read "n/d"; the scale gives nothing.
    QModelIndex const row = m_model.index(0, 0, m_model.index(0, 0));
    EXPECT_EQ(m_model.data(row, SencTreeModel::editionRole).toString(), "n/d");
    EXPECT_EQ(m_model.data(row, SencTreeModel::editionDateRole).toString(), "n/d");
    EXPECT_FALSE(m_model.data(row, SencTreeModel::scaleRole).isValid());
}

INSTANTIATE_TEST_SUITE_P(Statuses, SencTreeActualityTest,
                         ::testing::Values(ActualityTextCase{"queryFails", std::nullopt, "n/d"},
                                           ActualityTextCase{"noData", 0, "n/d"}, ActualityTextCase{"upToDate", 1, "Up to date"},
                                           ActualityTextCase{"outdated", 2, "Outdated"},
                                           ActualityTextCase{"withdrawn", 3, "Withdraw"},
                                           ActualityTextCase{"unknown", 4, QVariant()}),
                         [](auto const& info) { return std::string(info.param.name); });

TEST_F(SencTreeModelTest, HidingCellsAggregatesTheDatasetRowAndTheEngineStopsDrawingThem)
{
    QModelIndex const dataset = datasetRow("VM_ENC_2026");
    QModelIndex const first = m_model.index(0, 0, dataset);
    QModelIndex const second = m_model.index(1, 0, dataset);
    EXPECT_EQ(show(dataset), 0);
    // Hiding one of two cells makes that cell read 1 and its dataset read 2, mixed. The engine
    // stops drawing only that cell.
    m_model.setDatasetVisibility(first, false);
    EXPECT_EQ(show(first), 1);
    EXPECT_EQ(show(dataset), 2);
    EXPECT_FALSE(drawn(first));
    EXPECT_TRUE(drawn(second));
    m_model.setDatasetVisibility(second, false);
    EXPECT_EQ(show(dataset), 1);
    // The overview cell is hidden where no drawn cell covers it: the painter leaves it out.
    EXPECT_FALSE(m_main->sim().overlay().hiddenChart.empty());
    // A click on a hidden (or mixed) row shows all, on a shown row hides all.
    m_model.setDatasetVisibility(dataset, true);
    EXPECT_EQ(show(dataset), 0);
    EXPECT_EQ(show(first), 0);
    EXPECT_TRUE(drawn(first));
    EXPECT_TRUE(m_main->sim().overlay().hiddenChart.empty());
    m_model.setDatasetVisibility(dataset, false);
    EXPECT_EQ(show(second), 1);
    // A rebuild reads the states back from the engine.
    reload();
    // After the rebuild the dataset reads 1, all hidden, taken from the engine rather than from
    // the old rows.
    EXPECT_EQ(show(datasetRow("VM_ENC_2026")), 1);
}

TEST_F(SencTreeModelTest, FrameSwitchDrawsFramesOnTheBoundaryLayerAndAggregates)
{
    QModelIndex dataset = datasetRow(kGenerated);
    QModelIndex const cell = cellRow(kGenerated, "VM5GENB1");
    EXPECT_EQ(cover(dataset), 1);
    // Framing one cell adds one cell to the boundary layer and makes the dataset read 2, mixed.
    // Framing the dataset frames all three cells.
    m_model.setDatasetFrameVisibility(cell, true);
    EXPECT_EQ(cover(cell), 0);
    EXPECT_EQ(cover(dataset), 2);
    EXPECT_EQ(frames().cells().size(), 1u);
    m_model.setDatasetFrameVisibility(dataset, true);
    EXPECT_EQ(cover(dataset), 0);
    EXPECT_EQ(frames().cells().size(), 3u);
    // After a rebuild the row shows the frames drawn, so its next click hides them.
    reload();
    dataset = datasetRow(kGenerated);
    // After the rebuild the dataset still reads 0, all framed, so switching it off clears the
    // boundary layer and the row reads 1.
    EXPECT_EQ(cover(dataset), 0);
    m_model.setDatasetFrameVisibility(dataset, false);
    EXPECT_EQ(cover(dataset), 1);
    EXPECT_TRUE(frames().cells().empty());
}

TEST_F(SencTreeModelTest, PreinstalledDatasetsAreProtected)
{
    // Matching is case-sensitive: "chart1" is not locked, but "Chart1" is.
    EXPECT_FALSE(m_model.lockedToModify("chart1"));
    EXPECT_TRUE(m_model.lockedToModify("Chart1"));
    EXPECT_TRUE(m_model.lockedToModify("razazaz_objects.db3"));
    EXPECT_FALSE(m_model.availableToModify(m_model.index(0, 0, datasetRow("OVERVIEW"))));
    EXPECT_TRUE(m_model.availableToModify(cellRow(kGenerated, "VM4GENA1")));
    EXPECT_FALSE(m_model.availableToModify(QModelIndex()));
    // The protected datasets Chart1 and OVERVIEW are left out of the names answered here.
    EXPECT_EQ(m_model.datasetNames(), (QStringList{"VM_ENC_2026", "VM_PRIVATE", kGenerated}));
    EXPECT_EQ(m_model.getNameByIndex(cellRow(kGenerated, "VM4GENA1")), "VM4GENA1");
    EXPECT_EQ(m_model.getNameByIndex(datasetRow("OVERVIEW")), "OVERVIEW");
    EXPECT_EQ(m_model.getNameByIndex(QModelIndex()), "");
}

TEST_F(SencTreeModelTest, DeletingACellRowRemovesThatRowOnlyAndReportsTheDataset)
{
    QSignalSpy deleted(&m_model, &SencTreeModel::chartDeleted);
    // Hiding VM4GENA1 first makes the dataset mixed. This checks that its show state of 2 survives
    // removing the other cell's row.
    m_model.setDatasetVisibility(cellRow(kGenerated, "VM4GENA1"), false);
    m_model.deleteDataset(cellRow(kGenerated, "VM5GENB1"));
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted[0][0].toString(), kGenerated);
    // The results arrive in the signal's second argument as a QVariant carrying
    // ChartInstallationResults.
    auto const results = deleted[0][1].value<ChartInstallationResults>();
    EXPECT_EQ(results.datasetResult, DeleteSuccess);
    EXPECT_EQ(m_model.rowCount(datasetRow(kGenerated)), 2);
    EXPECT_FALSE(cellRow(kGenerated, "VM5GENB1").isValid());
    // The dataset row keeps its states.
    EXPECT_EQ(show(datasetRow(kGenerated)), 2);
    EXPECT_EQ(m_model.rowCount(), 5);
}

TEST_F(SencTreeModelTest, ARefusedDeletionKeepsTheRowAndStillReports)
{
    QSignalSpy deleted(&m_model, &SencTreeModel::chartDeleted);
    // VM_PRIVATE's deletion is refused by the engine. The model still emits chartDeleted with
    // InstallNoResult and keeps the row.
    m_model.deleteDataset(datasetRow("VM_PRIVATE"));
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted[0][0].toString(), "VM_PRIVATE");
    EXPECT_EQ(deleted[0][1].value<ChartInstallationResults>().datasetResult, InstallNoResult);
    EXPECT_TRUE(datasetRow("VM_PRIVATE").isValid());
}

TEST_F(SencTreeModelTest, DeletionOfAPreinstalledDatasetOrOnASlaveNeverReachesTheEngine)
{
    QSignalSpy deleted(&m_model, &SencTreeModel::chartDeleted);
    m_model.deleteDataset(datasetRow("Chart1"));
    EXPECT_TRUE(m_logger->contains(velmora::logger::ERROR, "preinstalled dataset cannot be deleted: Chart1"));
    // A master check answering false makes this workstation a non-master, so the deletion is
    // stopped with a log line.
    m_model.setMasterCheck([] { return false; });
    m_model.deleteDataset(datasetRow(kGenerated));
    EXPECT_TRUE(m_logger->contains(velmora::logger::ERROR, "only the master workstation deletes charts"));
    // The engine's journal shows that no deleteChart call reached it, and no signal was emitted
    // for either refusal.
    EXPECT_TRUE(m_engine->senc().journal().calls("deleteChart").empty());
    EXPECT_EQ(deleted.size(), 0);
    EXPECT_EQ(m_model.rowCount(), 5);
}

TEST_F(SencTreeModelTest, ADatasetWhoseCellQueryFailsIsAChildlessRow)
{
    // A dataset whose cell query fails still gets a row, with no children, show 0 and cover 1.
    m_model.setDatasets({std::make_shared<FakeDataSet>("BROKEN", std::nullopt)});
    QModelIndex const row = m_model.index(0, 0);
    EXPECT_EQ(m_model.rowCount(row), 0);
    EXPECT_EQ(show(row), 0);
    EXPECT_EQ(cover(row), 1);
    m_model.setDatasets({});
    EXPECT_EQ(m_model.rowCount(), 0);
}

TEST_F(SencTreeModelTest, GoToChartCentresTheMainSceneOnTheRhumbLineMidpointAtItsScale)
{
    // The scene's scale is set before centring and must still be 25000 afterwards, so going to a
    // chart keeps the scale.
    m_main->sim().setScale(25000);
    m_model.goToChart(cellRow(kGenerated, "VM4GENA1"));
    QGeoCoordinate centre;
    ASSERT_TRUE(m_main->sim().getCenter(centre));
    double distance = 0, course = 0, back = 0;
    // These are the corners of VM4GENA1's coverage. The expected centre is the rhumb-line
    // midpoint, reached by going half the inverse rhumb distance along its course from a.
    QGeoCoordinate const a(59.98, 5.02), b(60.22, 5.35);
    ASSERT_TRUE(m_engine->inverseRhumb(a, b, distance, course, back));
    QGeoCoordinate middle;
    ASSERT_TRUE(m_engine->directRhumb(a, course, distance / 2, middle));
    EXPECT_LT(centre.distanceTo(middle), 1.0);
    double scale = 0;
    m_main->sim().scale(scale);
    EXPECT_EQ(scale, 25000);
    // A dataset row and a cell without its corner move nothing.
    m_model.goToChart(datasetRow(kGenerated));
    // A fake cell given only these three attributes, with no corner, so centring on it moves
    // nothing.
    auto const cornerless = std::make_shared<FakeChartCell>("XX5CORN1", std::map<int, QVariant>{{41, 1.0}, {42, 1.0}, {43, 2.0}});
    m_model.setDatasets({std::make_shared<FakeDataSet>("TEST", ChartCells{cornerless})});
    m_model.goToChart(m_model.index(0, 0, m_model.index(0, 0)));
    QGeoCoordinate after;
    m_main->sim().getCenter(after);
    EXPECT_EQ(after, centre);
}

TEST_F(SencTreeModelTest, NodesInsertAndRemoveByPosition)
{
    m_model.setDatasets({});
    // The default position adds the node as the only top-level row.
    EXPECT_TRUE(m_model.insertNode(new TreeNode(std::make_shared<FakeDataSet>("A", ChartCells{}), nullptr)));
    auto* refused = new TreeNode(nullptr, nullptr);
    EXPECT_FALSE(m_model.insertNode(refused, QModelIndex(), 1));
    delete refused;
    EXPECT_EQ(m_model.rowCount(), 1);
    // Removing row 1 fails because the root holds only row 0.
    EXPECT_FALSE(m_model.removeNode(QModelIndex(), 1));
    EXPECT_TRUE(m_model.rootIsParent(m_model.index(0, 0)));
    EXPECT_EQ(m_model.getNodeByRow(0), m_model.getNodeByIndex(m_model.index(0, 0)));
    EXPECT_EQ(m_model.getNodeByRow(3), nullptr);
    EXPECT_TRUE(m_model.removeNode(QModelIndex(), 0));
    EXPECT_EQ(m_model.rowCount(), 0);
    // Extra role names are appended after the model's own roles, so the first one gets role 269.
    m_model.setRoles({"extraRole"});
    EXPECT_EQ(m_model.roleNames().value(269), "extraRole");
}

class SencWidgetModelTest : public SencTreeModelTest {};

TEST_F(SencWidgetModelTest, InitializeLoadsTheTreeAndAFailingQueryKeepsIt)
{
    SencWidgetModel widget;
    // The tree needs scene access before initialize() loads it.
    widget.GetSencTreeModel()->setSceneAccess(sceneAccess());
    widget.initialize();
    SencTreeModel* tree = widget.GetSencTreeModel();
    EXPECT_EQ(tree->rowCount(), 5);
    // With the dataset query failing, loadDatasets neither resets the tree nor logs, and the five
    // rows stay.
    m_engine->senc().setFailDatasets(true);
    QSignalSpy reset(tree, &QAbstractItemModel::modelReset);
    widget.loadDatasets();
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(tree->rowCount(), 5);
    EXPECT_TRUE(m_logger->lines().empty());
}

// The stand-in engine counting how often its SENC manager is asked for.
class CountingSdk : public sim::SimSdkManager {
public:
    ISencManager* sencManager() override
    {
        // Counts each lookup and then delegates to the base manager, so behaviour is unchanged.
        ++lookups;
        return SimSdkManager::sencManager();
    }
    int lookups = 0;
};

TEST_F(SencWidgetModelTest, EachOperationLooksTheSencManagerUpOnce)
{
    auto const counting = std::make_shared<CountingSdk>();
    counting->senc().setStore(m_store);
    App::GetInstance()->setSdkManager(counting);
    SencWidgetModel widget;
    SencTreeModel* tree = widget.GetSencTreeModel();
    tree->setSceneAccess(sceneAccess());
    auto const generatedRow = [tree] {
        for (int row = 0; row < tree->rowCount(); ++row) {
            if (tree->data(tree->index(row, 0), SencTreeModel::nameRole) == sim::kGeneratedDataset)
                return tree->index(row, 0);
        }
        return QModelIndex();
    };
    std::vector<std::pair<char const*, std::function<void()>>> const operations{
        {"initialize", [&] { widget.initialize(); }},
        {"loadDatasets", [&] { widget.loadDatasets(); }},
        {"hide", [&] { tree->setDatasetVisibility(generatedRow(), false); }},
        {"delete", [&] { tree->deleteDataset(tree->index(0, 0, generatedRow())); }},
    };
    // The counter is reset before each operation, so each one must look the SENC manager up
    // exactly once.
    for (auto const& [name, operation] : operations) {
        counting->lookups = 0;
        operation();
        EXPECT_EQ(counting->lookups, 1) << name;
    }
}

TEST_F(SencWidgetModelTest, InitializeWithoutASencManagerLogsAndLeavesTheTreeEmpty)
{
    // The engine answers no SENC manager, so initialize() logs an error and builds no rows.
    m_engine->setPresent(sim::ManagerKind::Senc, false);
    SencWidgetModel widget;
    widget.initialize();
    EXPECT_TRUE(m_logger->contains(velmora::logger::ERROR, "sencManager is nullptr"));
    EXPECT_EQ(widget.GetSencTreeModel()->rowCount(), 0);
}

TEST_F(SencWidgetModelTest, FlagSettersEmitOnlyOnAChange)
{
    SencWidgetModel widget;
    QSignalSpy installing(&widget, &SencWidgetModel::isInstallingChanged);
    QSignalSpy searching(&widget, &SencWidgetModel::isSearchingChanged);
    QSignalSpy loading(&widget, &SencWidgetModel::isReportLoadingChanged);
    // Setting each flag to false emits nothing. A repeated true emits only once.
    widget.setIsInstalling(false);
    widget.setIsSearching(false);
    widget.setIsReportLoading(false);
    EXPECT_EQ(installing.size() + searching.size() + loading.size(), 0);
    widget.setIsInstalling(true);
    widget.setIsInstalling(true);
    EXPECT_EQ(installing.size(), 1);
    EXPECT_TRUE(widget.isInstalling());
}

TEST_F(SencWidgetModelTest, OnlyACellRowReachesTheUpdateHistory)
{
    SencWidgetModel widget;
    widget.GetSencTreeModel()->setSceneAccess(sceneAccess());
    widget.loadDatasets();
    SencTreeModel* tree = widget.GetSencTreeModel();
    auto* history = widget.GetSencUpdateListModel();
    widget.prepareDatasetUpdateHistory(QModelIndex());
    // A dataset row, like the invalid index, sets no cell. The first child of row 2, the generated
    // dataset, is VM4GENA1.
    widget.prepareDatasetUpdateHistory(tree->index(2, 0));
    EXPECT_EQ(history->cell(), nullptr);
    widget.prepareDatasetUpdateHistory(tree->index(0, 0, tree->index(2, 0)));
    EXPECT_EQ(history->cellName(), "VM4GENA1");
}

} // namespace sencTreeModelTest
