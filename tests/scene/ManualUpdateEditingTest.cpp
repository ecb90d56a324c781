// A manual update made on the chart: the object editor starts geometry editing on the main scene
// with the selected cell's frame, takes the points clicked on the chart, saves to the stand-in
// engine, hands circles and clamped points to the edit layer, and keeps editing across the switch
// between its two pages.

#include "ChartModelsFixture.h"
#include "FakeChartCell.h"

#include "charts/ManualUpdates.h"
#include "charts/ManualUpdatesDatasetTableModel.h"
#include "charts/ManualUpdatesObjectEditorModel.h"
#include "core/ChartWindow.h"

#include <QAbstractItemModelTester>

namespace scenetest {
namespace {

using Editor = velmora::ecs::gui::ManualUpdatesObjectEditorModel;

// The root window as the editor reaches it: its states are the fixture's machine.
class StatesWindow : public velmora::ecs::gui::ChartWindow {
public:
    void activateState(int) override {}
    void deactivateState() override {}
    velmora::ecs::gui::StateMachine* stateMachine() const override { return nullptr; }
    velmora::ecs::gui::InteractionStates* interactionStates() const override { return states; }
    void setCursorGeoPosition(QGeoCoordinate const&) override {}
    velmora::ecs::gui::InteractionStates* states = nullptr;
};

class EditorShell : public SceneGui {
public:
    velmora::ecs::gui::ChartWindow* getWindow(unsigned n) const override { return n == 0 ? window : nullptr; }
    velmora::ecs::gui::ChartWindow* window = nullptr;
};

class ManualUpdateEditingTest : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        velmora::ecs::App::GetInstance()->setSdkManager(m_sdk);
        m_gui.manualUpdates = &m_manualUpdates;
        start();
        m_statesWindow.states = m_machine;
        m_shell.main = m_main;
        m_shell.window = &m_statesWindow;
        // The editor reaches the gui only through this callback, which returns m_shell itself, so
        // a test that changes m_shell.window or m_shell.main affects the editor's next call.
        editor()->setGuiAccess([this] { return &m_shell; });
        // The centre is set after the shell is wired, so the main scene the editor reaches is the
        // one being centred.
        mainScene().setCenter(QGeoCoordinate(59.5, 10.5));
    }
    void TearDown() override
    {
        // The SDK was registered globally in SetUp; resetting it here keeps later tests from
        // seeing this fixture's engine.
        velmora::ecs::App::GetInstance()->setSdkManager({});
        EditingFixture::TearDown();
    }
    Editor* editor() { return m_manualUpdates.getManualUpdatesObjectEditorModel(); }
    // The reference dynamic_cast throws std::bad_cast if layer 11 is not the geometry edit layer,
    // so a wrong layer order fails the test at once.
    sim::SimGeometryEditLayer& editLayer() const
    {
        return dynamic_cast<sim::SimGeometryEditLayer&>(*mainScene().getLayer(11));
    }
    // Layer 10 is cast the same way; it is where the selected cell's frame is shown or hidden.
    sim::SimCellBoundaryLayer& frames() const { return dynamic_cast<sim::SimCellBoundaryLayer&>(*mainScene().getLayer(10)); }
    // Read from the fixture's machine, the same object the window hands to the editor, so the
    // editor's state switches show up here.
    StateType state() const { return m_machine->getCurrentStateType(); }

    // The selected cell; its attributes 43 and 44 hold 60 and 11, the values the clamping test
    // expects on the chart.
    std::shared_ptr<testsupport::FakeChartCell> m_cell = std::make_shared<testsupport::FakeChartCell>(
        "VM4VELM9", std::map<int, QVariant>{{testsupport::FakeChartCell::kDataSetName, "VM4"},
                                           {41, 59.0}, {42, 10.0}, {43, 60.0}, {44, 11.0}});
    StatesWindow m_statesWindow;
    EditorShell m_shell;
    // Members are destroyed in reverse order, so m_manualUpdates goes before the shell and window
    // it was handed.
    velmora::ecs::gui::ManualUpdates m_manualUpdates;
};

TEST_F(ManualUpdateEditingTest, AWreckDrawnOnTheChartIsSavedInTheSelectedCell)
{
    // A dataset is chosen before the template loads; its frame is what frames() must show once
    // loading starts editing.
    editor()->setSelectedDataset(m_cell);
    // Both spies are attached before the load, so the single objectLoaded and visibilityChanged it
    // emits are caught.
    QSignalSpy loaded(editor(), &Editor::objectLoaded);
    QSignalSpy visibility(editor(), &Editor::visibilityChanged);
    editor()->loadObjectTemplate("Dangers", "Wreck");
    ASSERT_EQ(loaded.count(), 1);
    // The first argument of objectLoaded is the success flag; the window-less test expects false
    // here.
    ASSERT_TRUE(loaded.at(0).at(0).toBool());
    ASSERT_EQ(visibility.count(), 1);
    EXPECT_TRUE(visibility.at(0).at(0).toBool());
    // Loading alone enters state 11, shows the cell's frame and leaves the edit layer at geometry
    // type 0, before any page is active.
    EXPECT_EQ(state(), 11);
    EXPECT_TRUE(frames().isCellShown(m_cell));
    EXPECT_EQ(editLayer().geometryType(), 0);
    // The object page comes up.
    editor()->setWidgetActive(true);

    // A click at pixel (400, 300) adds exactly one point, compared within tolerance with geo() of
    // the same pixel.
    click(m_main, QPoint(400, 300));
    ASSERT_EQ(editor()->geometryPoints().size(), 1u);
    expectNear(editor()->geometryPoints()[0], geo({400, 300}));

    // The history is searched by name rather than by position, so other objects already in it do
    // not matter.
    ASSERT_TRUE(editor()->btnSaveClicked());
    std::vector<MU::MasterObject> updates;
    ASSERT_TRUE(m_sdk->manualUpdate().manualUpdateHistory(updates));
    auto const saved = std::find_if(updates.begin(), updates.end(), [](MU::MasterObject const& o) {
        return o.name == L"Wreck";
    });
    ASSERT_NE(saved, updates.end());
    ASSERT_EQ(saved->geometry.points.size(), 1u);
    expectNear(saved->geometry.points[0], geo({400, 300}));
    // A template object is saved as visible.
    EXPECT_TRUE(saved->visible);

    // The page goes away: the chart stops editing and the frame goes.
    editor()->setWidgetActive(false);
    // Deactivating the only active page returns to state 1, hides the frame and empties the edit
    // layer.
    EXPECT_EQ(state(), 1);
    EXPECT_FALSE(frames().isCellShown(m_cell));
    EXPECT_TRUE(editLayer().vertices().empty());
}

TEST_F(ManualUpdateEditingTest, AStoredCircleIsShownAsCentreAndRimDueNorth)
{
    // The object is handed straight to the editor, with no template and no selected dataset.
    MU::MasterObject circle;
    circle.id = 0;
    circle.code = 159; // a wreck: offers circles
    circle.geometry.type = Editor::Circle;
    circle.geometry.points = {QGeoCoordinate(59.5, 10.5)};
    // The radius is compared with the distance inverseGeodesic reports, within 1e-6.
    circle.geometry.radius = 0.5;
    // visible = false must come back as the flag of the single visibilityChanged.
    circle.visible = false;
    QSignalSpy visibility(editor(), &Editor::visibilityChanged);
    editor()->setEditingObject(circle);
    ASSERT_EQ(visibility.count(), 1);
    EXPECT_FALSE(visibility.at(0).at(0).toBool());
    EXPECT_EQ(editLayer().geometryType(), 4);
    // The centre is the first vertex and a rim point the second; centre to rim gives the radius as
    // distance and azimuth 0, and the latitude check confirms that the rim lies north of the
    // centre.
    std::vector<QGeoCoordinate> const shown = editLayer().vertices();
    ASSERT_EQ(shown.size(), 2u);
    expectNear(shown[0], circle.geometry.points[0]);
    double distance = 0;
    double azimuth = 0;
    double back = 0;
    ASSERT_TRUE(m_sdk->inverseGeodesic(shown[0], shown[1], distance, azimuth, back));
    EXPECT_NEAR(distance, 0.5, 1e-6);
    EXPECT_NEAR(azimuth, 0, 1e-6);
    EXPECT_GT(shown[1].latitude(), shown[0].latitude());
}

TEST_F(ManualUpdateEditingTest, OnlyTheCopyHandedToTheChartIsClampedIntoTheCell)
{
    editor()->setSelectedDataset(m_cell);
    editor()->loadObjectTemplate("Dangers", "Wreck");
    editor()->setWidgetActive(true);
    // addCoords puts in one point without a click.
    editor()->addCoords({QGeoCoordinate(59.5, 10.5)});
    // Point 0 is moved to 61 N 12 E: the editor keeps these values, while the edit layer gets (60,
    // 11), so clamping touches only the copy the chart draws.
    editor()->updatePointCoords(0, 61, 12);
    EXPECT_EQ(editor()->geometryPoints(), std::vector{QGeoCoordinate(61, 12)});
    std::vector<QGeoCoordinate> const shown = editLayer().vertices();
    ASSERT_EQ(shown.size(), 1u);
    expectNear(shown[0], QGeoCoordinate(60, 11));
}

TEST_F(ManualUpdateEditingTest, EditingStaysOnAcrossTheSwitchToTheSlavePage)
{
    editor()->setSelectedDataset(m_cell);
    editor()->loadObjectTemplate("Dangers", "Wreck");
    editor()->setWidgetActive(true);  // the object page
    editor()->setWidgetActive(true);  // the slave page, created before the object page goes
    editor()->setWidgetActive(false); // the object page destroyed
    // Two activations and one deactivation leave editing on; only the second deactivation, at the
    // end, returns to state 1.
    EXPECT_EQ(state(), 11);
    EXPECT_TRUE(editor()->widgetActive());
    // Clicks still reach the editor after the object page is gone.
    click(m_main, QPoint(300, 200));
    EXPECT_EQ(editor()->geometryPoints().size(), 1u);

    editor()->setWidgetActive(false); // the slave page closed as well
    EXPECT_EQ(state(), 1);
    EXPECT_FALSE(editor()->widgetActive());
}

TEST_F(ManualUpdateEditingTest, WithoutAWindowTheLoadFails)
{
    // With no window 0 the editor cannot reach the states: the load reports false, logs both
    // errors and leaves the state at 1.
    m_shell.window = nullptr;
    QSignalSpy loaded(editor(), &Editor::objectLoaded);
    editor()->loadObjectTemplate("Dangers", "Wreck");
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_FALSE(loaded.at(0).at(0).toBool());
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "window is nullptr"));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "failed to start geometry editing"));
    EXPECT_EQ(state(), 1);
}

using Table = velmora::ecs::gui::ManualUpdatesDatasetTableModel;

class DatasetTableTest : public ManualUpdateEditingTest {
protected:
    void SetUp() override
    {
        ManualUpdateEditingTest::SetUp();
        // The table uses the same shell, and the shell is given the module so the table can reach
        // the editor through it.
        table()->setGuiAccess([this] { return &m_shell; });
        m_shell.manualUpdates = &m_manualUpdates;
        // The SDK reads m_cells through this callback at each refresh, so a test fills m_cells
        // before refreshTable().
        m_sdk->manualUpdate().setCells([this] { return m_cells; });
    }
    Table* table() { return m_manualUpdates.getManualUpdatesDatasetTableModel(); }
    // A cell around the scene's centre.
    static std::shared_ptr<IChartCell> cell(QString const& name, QVariant scale = {})
    {
        // Attribute 33 is set only when a valid scale is passed; an invalid QVariant gives a cell
        // with no scale.
        std::map<int, QVariant> attributes{{41, 50.0}, {42, 0.0}, {43, 70.0}, {44, 20.0}};
        if (scale.isValid())
            attributes[33] = scale;
        return std::make_shared<testsupport::FakeChartCell>(name, attributes);
    }
    QStringList names()
    {
        QStringList result;
        // DatasetRole of column 0 of each row, in table order.
        for (int row = 0; row < table()->rowCount(); ++row)
            result << table()->index(row, 0).data(Table::DatasetRole).toString();
        return result;
    }

    ChartCells m_cells;
};

TEST_F(DatasetTableTest, TheCellsInViewWithTheirCompilationScale)
{
    // Warning mode reports breaches of the model contract as warnings instead of failing the test.
    QAbstractItemModelTester tester(table(), QAbstractItemModelTester::FailureReportingMode::Warning);
    // OVERVIEW_50 and VM4FAR must be left out; the other three keep the order given here.
    m_cells = {cell("VM4VELM1", QVariant(22000u)), cell("OVERVIEW_50", 50000.0), cell("VM4TEXT", "1:5000"),
               cell("VM4NOSCALE"), std::make_shared<testsupport::FakeChartCell>(
                   "VM4FAR", std::map<int, QVariant>{{41, -10.0}, {42, -10.0}, {43, -9.0}, {44, -9.0}})};
    editor()->setSelectedDataset(m_cells[0]);
    table()->refreshTable();
    EXPECT_EQ(names(), (QStringList{"VM4VELM1", "VM4TEXT", "VM4NOSCALE"}));
    EXPECT_EQ(table()->columnCount(), 3);
    // An unsigned 22000 shows as "1: 22000" from column 2, the text "1:5000" shows as "1: 0", and
    // a cell without a scale gives an invalid value.
    EXPECT_EQ(table()->index(0, 2).data(Table::CompileScaleRole).toString(), "1: 22000");
    EXPECT_EQ(table()->index(1, 0).data(Table::CompileScaleRole).toString(), "1: 0");
    EXPECT_FALSE(table()->index(2, 0).data(Table::CompileScaleRole).isValid());
    EXPECT_EQ(table()->roleNames().value(Table::DatasetRole), "DatasetRole");
    EXPECT_EQ(table()->roleNames().value(Table::CompileScaleRole), "CompileScaleRole");
    EXPECT_EQ(table()->roleNames().value(Table::DataSetNameRole), "DataSetNameRole");
    // A refreshed table leaves no cell chosen; choosing one hands it to the editor.
    EXPECT_EQ(editor()->selectedDataset(), nullptr);
    // Row 1 is VM4TEXT, m_cells[2], because OVERVIEW_50 was dropped from the rows.
    table()->selectDataset(1);
    EXPECT_EQ(editor()->selectedDataset(), m_cells[2]);
    // Row 3 lies past the three rows, so the selection stays as it was.
    table()->selectDataset(3);
    EXPECT_EQ(editor()->selectedDataset(), m_cells[2]);

    table()->locateSceneToCell(0);
    QGeoCoordinate centre;
    ASSERT_TRUE(mainScene().getCenter(centre));
    // The rhumb line's middle between the corners 50 N 0 E and 70 N 20 E.
    EXPECT_NEAR(centre.latitude(), 60, 0.3);
    EXPECT_GT(centre.longitude(), 5);
    EXPECT_LT(centre.longitude(), 15);
}

// Two datasets may hold cells of the same name: each row names its dataset.
TEST_F(DatasetTableTest, CellsOfTheSameNameAreToldApartByTheirDataset)
{
    // The two cells share their name and attributes and differ only in kDataSetName.
    auto inDataset = [](QString const& dataset) {
        return std::make_shared<testsupport::FakeChartCell>(
            "VM4VELM1", std::map<int, QVariant>{{41, 50.0}, {42, 0.0}, {43, 70.0}, {44, 20.0},
                                                {testsupport::FakeChartCell::kDataSetName, dataset}});
    };
    m_cells = {inDataset("VM_ENC_2026"), inDataset("VM_PRIVATE")};
    table()->refreshTable();
    ASSERT_EQ(names(), (QStringList{"VM4VELM1", "VM4VELM1"}));
    // DataSetNameRole tells the rows apart, in the order of m_cells.
    EXPECT_EQ(table()->index(0, 0).data(Table::DataSetNameRole).toString(), "VM_ENC_2026");
    EXPECT_EQ(table()->index(1, 0).data(Table::DataSetNameRole).toString(), "VM_PRIVATE");
}

TEST_F(DatasetTableTest, WithoutTheMainSceneTheRowsStay)
{
    m_cells = {cell("VM4VELM1", 22000.0)};
    table()->refreshTable();
    ASSERT_EQ(table()->rowCount(), 1);
    editor()->setSelectedDataset(m_cells[0]);
    m_cells.clear();
    m_shell.main = nullptr;
    // With no main scene the refresh only logs: the earlier row and the editor's selection stay,
    // though m_cells is now empty.
    table()->refreshTable();
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "main scene nullptr"));
    EXPECT_EQ(table()->rowCount(), 1);
    EXPECT_NE(editor()->selectedDataset(), nullptr);
}

} // namespace
} // namespace scenetest
