// The object editor of manual updates without a chart: loading a class template, saving to the
// stand-in engine, the slave hand-over, and the point list with the points the chart reports.

#include "CapturingLogger.h"
#include "FakeChartCell.h"
#include "SimChartEngine.h"
#include "UserChartTemplates.h"
#include "charts/CellExtent.h"
#include "charts/ManualUpdates.h"
#include "charts/ManualUpdatesAttributesModel.h"
#include "charts/ManualUpdatesObjectEditorModel.h"
#include "charts/ManualUpdatesSlavesEditorModel.h"
#include "core/App.h"

#include <QSignalSpy>

#include <cmath>

using velmora::ecs::App;
using velmora::ecs::gui::ManualUpdatesObjectEditorModel;
using Editor = ManualUpdatesObjectEditorModel;

namespace {

// Three points rising in both latitude and longitude, used for their order in the list tests. None
// lies in the 59° to 60° N, 10° to 11° E test cell.
QGeoCoordinate const A(60.1, 4.8);
QGeoCoordinate const B(60.2, 4.9);
QGeoCoordinate const C(60.3, 5.0);

class ManualUpdatesEditorTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        App::GetInstance()->setSdkManager(m_engine);
        // With no GUI access there is no chart, so starting the geometry edit fails on every load,
        // while the records are still filled.
        m_editor.setGuiAccess([] { return nullptr; });
    }
    void TearDown() override
    {
        App::GetInstance()->setSdkManager({});
        CapturedLogTest::TearDown();
    }
    sim::SimManualUpdateManager& manager() { return m_engine->manualUpdate(); }
    // A new user-chart object of one geometry type, its page shown (no chart here).
    void edit(int type, std::vector<QGeoCoordinate> const& points = {})
    {
        // The page of the object before goes.
        m_editor.btnCancelClicked();
        // Offers the user-chart class with only this geometry type. The page is then marked
        // active, which setGeometryPoints needs before it changes anything.
        testsupport::offerUserChartClass(*m_engine, {type}, {"OBJNAM", "Information"});
        m_editor.loadObjectTemplate(testsupport::kUserChartTheme, testsupport::kUserChartClass);
        m_editor.setWidgetActive(true);
        MU::GeometryObject geometry;
        geometry.type = type;
        geometry.points = points;
        m_editor.setGeometryObject(geometry);
    }
    static std::shared_ptr<testsupport::FakeChartCell> cell(QString const& name, QString const& dataset)
    {
        // The map gives the dataset name and the limits 59° to 60° N and 10° to 11° E, which a
        // save inside this cell is checked against.
        return std::make_shared<testsupport::FakeChartCell>(
            name, std::map<int, QVariant>{{testsupport::FakeChartCell::kDataSetName, dataset},
                                          {41, 59.0}, {42, 10.0}, {43, 60.0}, {44, 11.0}});
    }
    // True when an ERROR entry containing this text was captured.
    bool logged(char const* text) const { return m_log->contains(velmora::logger::ERROR, text); }

    std::shared_ptr<sim::SimSdkManager> m_engine = std::make_shared<sim::SimSdkManager>();
    Editor m_editor;
};

TEST_F(ManualUpdatesEditorTest, ANewObjectTakesTheTemplatesInitialAttributesAndFirstGeometryType)
{
    QSignalSpy loaded(&m_editor, &Editor::objectLoaded);
    m_editor.loadObjectTemplate("Dangers", "Wreck");
    MU::MasterObject const& object = m_editor.masterObject();
    EXPECT_EQ(object.name, L"Wreck");
    EXPECT_EQ(object.themeName, L"Dangers");
    EXPECT_EQ(object.id, 0);
    ASSERT_FALSE(m_editor.objectTemplate().initialAttributes.empty());
    ASSERT_EQ(object.attributes.size(), m_editor.objectTemplate().initialAttributes.size());
    EXPECT_EQ(object.attributes[0].name, m_editor.objectTemplate().initialAttributes[0].name);
    EXPECT_EQ(object.attributes[0].value, m_editor.objectTemplate().initialAttributes[0].defaultValue);
    // Nothing chosen for the officer: a wreck's sounding is not 0.0, its categories not the first.
    for (MU::AttributeObject const& attribute : object.attributes) {
        SCOPED_TRACE(QString::fromStdWString(attribute.name).toStdString());
        // Numbers, integers and single listed values must have no value. Listed lists must be
        // empty lists.
        if (attribute.type == MU::NumberValue || attribute.type == MU::IntegerValue
            || (attribute.type == MU::ListedValue && !attribute.isList)) {
            EXPECT_FALSE(attribute.value.isValid());
        } else if (attribute.type == MU::ListedValue) {
            EXPECT_TRUE(attribute.value.toList().isEmpty());
        }
    }
    // The first of the template's geometry types is chosen.
    EXPECT_EQ(m_editor.getCurrGeometryType(), m_editor.objectTemplate().geometryTypes.front());
    EXPECT_EQ(m_editor.availableGeometryTypes().size(), int(m_editor.objectTemplate().geometryTypes.size()));
    EXPECT_EQ(m_editor.objectAttributesModel()->rowCount(), int(object.attributes.size()));
    // Without a chart the editing cannot start: the load fails, the records stay.
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_FALSE(loaded.at(0).at(0).toBool());
    EXPECT_TRUE(logged("failed to start geometry editing"));
}

TEST_F(ManualUpdatesEditorTest, ATemplateWithoutGeometryTypesFailsTheLoad)
{
    testsupport::offerUserChartClass(*m_engine, {}, {"Information"});
    QSignalSpy loaded(&m_editor, &Editor::objectLoaded);
    m_editor.loadObjectTemplate(testsupport::kUserChartTheme, testsupport::kUserChartClass);
    EXPECT_TRUE(logged("no options for geometry types"));
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_FALSE(loaded.at(0).at(0).toBool());
    // The type stays 0 and the page is not opened.
    EXPECT_EQ(m_editor.getCurrGeometryType(), 0);
    EXPECT_FALSE(m_editor.widgetActive());

    QSignalSpy refused(&m_editor, &Editor::objectLoaded);
    // An unknown theme fails earlier, when the template is fetched, and is still answered with
    // objectLoaded(false).
    m_editor.loadObjectTemplate("No such theme", "Wreck");
    EXPECT_TRUE(logged("failed to get object template"));
    ASSERT_EQ(refused.count(), 1);
    EXPECT_FALSE(refused.at(0).at(0).toBool());
}

TEST_F(ManualUpdatesEditorTest, WithoutTheEngineNothingIsEmitted)
{
    // Without an engine both calls return without emitting anything and without filling the master
    // object.
    App::GetInstance()->setSdkManager({});
    QSignalSpy loaded(&m_editor, &Editor::objectLoaded);
    m_editor.loadObjectTemplate("Dangers", "Wreck");
    m_editor.setEditingObject(MU::MasterObject());
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_EQ(m_editor.masterObject().name, L"");
    EXPECT_FALSE(m_editor.saveMasterObject());
}

TEST_F(ManualUpdatesEditorTest, SaveCreatesInTheSelectedCellOrAsUserChartObject)
{
    // The cell covers 59° to 60° N, 10° to 11° E: A lies outside it and is refused, the live
    // edit then takes a point inside.
    edit(Editor::Point, {A});
    auto const selected = cell("VM4VELM1", "VM4");
    // The selected cell becomes the target of the save, so the object's points are checked against
    // its limits.
    m_editor.setSelectedDataset(selected);
    EXPECT_FALSE(m_editor.btnSaveClicked());
    EXPECT_TRUE(logged("the object lies outside cell VM4VELM1"));
    EXPECT_EQ(m_editor.saveRefusal(), "The object lies outside cell VM4VELM1: move its points into the cell and save again.");
    std::vector<MU::MasterObject> before;
    ASSERT_TRUE(manager().manualUpdateHistory(before));
    QGeoCoordinate const inside(59.5, 10.5);
    // The page is still active after the refusal, so the chart's new point reaches the object.
    m_editor.setGeometryPoints({inside});
    ASSERT_TRUE(m_editor.btnSaveClicked());
    EXPECT_FALSE(m_editor.widgetActive());
    std::vector<MU::MasterObject> updates;
    ASSERT_TRUE(manager().manualUpdateHistory(updates));
    EXPECT_EQ(updates.size(), before.size() + 1);
    auto const created = std::find_if(updates.begin(), updates.end(),
                                      [&](MU::MasterObject const& o) { return o.geometry.points == std::vector{inside}; });
    ASSERT_NE(created, updates.end());
    EXPECT_EQ(m_editor.masterObject().cell, selected);

    // No cell: the user-chart create call, the object's cell left empty.
    m_editor.clear();
    edit(Editor::Point, {B});
    ASSERT_TRUE(m_editor.btnSaveClicked());
    // The editor's object stays without a cell, while the engine's stored copy carries a cell with
    // the user-chart dataset name.
    EXPECT_EQ(m_editor.masterObject().cell, nullptr);
    std::vector<MU::MasterObject> userObjects;
    ASSERT_TRUE(manager().userChartHistory(userObjects));
    ASSERT_EQ(userObjects.size(), 1u);
    EXPECT_EQ(userObjects[0].geometry.points, std::vector{B});
    QString dataset;
    ASSERT_TRUE(userObjects[0].cell->getDataSetName(dataset));
    EXPECT_EQ(dataset, Editor::kUserChartDatasetName);
}

TEST_F(ManualUpdatesEditorTest, AStoredObjectIsUpdatedThroughItsCellsDataset)
{
    // A user-chart object as the history hands it: updated through the user-chart call.
    edit(Editor::Point, {A});
    ASSERT_TRUE(m_editor.btnSaveClicked());
    std::vector<MU::MasterObject> stored;
    ASSERT_TRUE(manager().userChartHistory(stored));
    ASSERT_EQ(stored.size(), 1u);
    // The stored object's id and cell make the next save an update rather than a create.
    m_editor.setEditingObject(stored[0]);
    m_editor.setWidgetActive(true);
    m_editor.updatePointCoords(0, C.latitude(), C.longitude());
    ASSERT_TRUE(m_editor.btnSaveClicked());
    ASSERT_TRUE(manager().userChartHistory(stored));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].geometry.points, std::vector{C});
    EXPECT_EQ(stored[0].state, 2);

    // id 0 handed in as stored: created anew.
    MU::MasterObject fresh = stored[0];
    // Without an id the save creates a new object, so the history grows to 2.
    fresh.id = 0;
    m_editor.setEditingObject(fresh);
    ASSERT_TRUE(m_editor.btnSaveClicked());
    ASSERT_TRUE(manager().userChartHistory(stored));
    EXPECT_EQ(stored.size(), 2u);

    // No cell: cannot be updated.
    MU::MasterObject orphan = stored[0];
    // A stored object without its cell cannot be updated, so the save fails.
    orphan.cell.reset();
    m_editor.setEditingObject(orphan);
    EXPECT_FALSE(m_editor.btnSaveClicked());
    EXPECT_TRUE(logged("failed to update object"));
}

// A correction edited from the history corrects the cell it was made in: moved out of it, it is
// refused as a new one is, whichever cell the dataset table selected since.
TEST_F(ManualUpdatesEditorTest, AStoredUpdateMovedOutsideItsCellIsRefused)
{
    QGeoCoordinate const inside(59.5, 10.5);
    edit(Editor::Point, {inside});
    m_editor.setSelectedDataset(cell("VM4VELM1", "VM4"));
    ASSERT_TRUE(m_editor.btnSaveClicked());
    // The stand-in engine holds updates of its own: the one made here is found by its point, then
    // by its id.
    auto const stored = [&](std::int32_t id) {
        std::vector<MU::MasterObject> updates;
        EXPECT_TRUE(manager().manualUpdateHistory(updates));
        auto const found = std::find_if(updates.begin(), updates.end(), [&](MU::MasterObject const& o) {
            return id ? o.id == id : o.geometry.points == std::vector{inside};
        });
        return found == updates.end() ? MU::MasterObject() : *found;
    };
    // The update made above, found by its point because its id is not known yet.
    MU::MasterObject const made = stored(0);
    ASSERT_NE(made.id, 0);
    // The engine keeps the object under its own record of the cell.
    velmora::ecs::gui::CellExtent own;
    // These are the limits the engine recorded for the object's cell. Their middle is used below
    // as a point inside it.
    ASSERT_TRUE(made.cell && velmora::ecs::gui::readCellExtent(*made.cell, own));
    QGeoCoordinate const middle((own.south + own.north) / 2, (own.west + own.east) / 2);

    // A different cell, VM4VELM9 with other limits, is selected after the object was made.
    m_editor.setSelectedDataset(std::make_shared<testsupport::FakeChartCell>(
        "VM4VELM9", std::map<int, QVariant>{{testsupport::FakeChartCell::kDataSetName, "VM4"},
                                            {41, 9.0}, {42, 10.0}, {43, 11.0}, {44, 11.0}}));
    m_editor.setEditingObject(made);
    m_editor.setWidgetActive(true);
    // The chart holds the point to the object's own cell, not to the one selected since.
    MU::GeometryObject moved = m_editor.masterObject().geometry;
    // Latitude 10 is south of the object's cell, so the clamp moves the point to that cell's south
    // limit at the same longitude.
    moved.points = {QGeoCoordinate(10, middle.longitude())};
    ASSERT_TRUE(m_editor.fitPointsIntoBoundary(moved));
    EXPECT_EQ(moved.points, std::vector{QGeoCoordinate(own.south, middle.longitude())});

    // A typed point is not clamped. The save checks it against VM4VELM1, the object's own cell,
    // and refuses it.
    m_editor.updatePointCoords(0, 10, middle.longitude());
    EXPECT_FALSE(m_editor.btnSaveClicked());
    EXPECT_TRUE(logged("the object lies outside cell VM4VELM1"));
    EXPECT_TRUE(logged("failed to update object"));
    EXPECT_EQ(m_editor.saveRefusal(), "The object lies outside cell VM4VELM1: move its points into the cell and save again.");
    // The refused update left the stored object as it was, in its points and in its edit time.
    MU::MasterObject const kept = stored(made.id);
    EXPECT_EQ(kept.geometry.points, std::vector{inside});
    EXPECT_EQ(kept.editTime, made.editTime);

    // Moved back inside, the same edit is stored.
    m_editor.updatePointCoords(0, middle.latitude(), middle.longitude());
    ASSERT_TRUE(m_editor.btnSaveClicked());
    EXPECT_EQ(stored(made.id).geometry.points, std::vector{middle});
}

TEST_F(ManualUpdatesEditorTest, ARefusedSaveIsToldAndKeepsTheEdit)
{
    // An update of an object the engine does not hold.
    MU::MasterObject unknown;
    // An id the engine does not hold, with a cell and a point inside it, so only the engine can
    // refuse the save.
    unknown.id = 999;
    unknown.cell = cell("VM4VELM1", "VM4");
    unknown.geometry.type = Editor::Point;
    QGeoCoordinate const inside(59.5, 10.5);
    unknown.geometry.points = {inside};
    m_editor.setEditingObject(unknown);
    EXPECT_FALSE(m_editor.btnSaveClicked());
    EXPECT_TRUE(logged("failed to update manual update feature in sdk"));
    EXPECT_TRUE(logged("failed to update object"));
    // The refused edit stays in the editor unchanged.
    EXPECT_EQ(m_editor.masterObject().geometry.points, std::vector{inside});
    EXPECT_EQ(m_editor.masterObject().id, 999);
}

// After a refused save the page stays open with its edit live: a point moved on the chart reaches
// the object, and the next Save stores it (not the geometry from before the refusal).
TEST_F(ManualUpdatesEditorTest, AfterARefusedSaveTheChartStillMovesThePointsThatTheNextSaveStores)
{
    edit(Editor::Point, {A});
    // The save fails without an engine. The engine is back before the chart moves the point.
    App::GetInstance()->setSdkManager({});
    EXPECT_FALSE(m_editor.btnSaveClicked());
    App::GetInstance()->setSdkManager(m_engine);

    m_editor.setGeometryPoints({B});
    EXPECT_EQ(m_editor.geometryPoints(), std::vector{B});
    // The save stores B, the point moved after the refusal.
    ASSERT_TRUE(m_editor.btnSaveClicked());
    std::vector<MU::MasterObject> stored;
    ASSERT_TRUE(manager().userChartHistory(stored));
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored.front().geometry.points, std::vector{B});
    // Once saved, the page's edit ends.
    m_editor.setGeometryPoints({C});
    // The save closed the page, so C is ignored.
    EXPECT_EQ(m_editor.geometryPoints(), std::vector{B});
}

TEST_F(ManualUpdatesEditorTest, SlaveTemplatesAreHandedOverAsSingles)
{
    m_editor.loadObjectTemplate("Aids to navigation", "Buoy, lateral");
    MU::MasterTemplateObject const& objectTemplate = m_editor.objectTemplate();
    ASSERT_FALSE(objectTemplate.slaveTemplates.empty());
    ASSERT_FALSE(objectTemplate.additionalSlaveTemplates.empty());
    // Opening the slaves page hands the slave templates over, each marked as single.
    m_editor.btnSlavesClicked();
    for (MU::SlaveTemplateObject const& slave : m_editor.objectTemplate().slaveTemplates)
        EXPECT_TRUE(slave.isSingle);
    QStringList const available = m_editor.slavesEditorModel()->listAvailableSlaves();
    ASSERT_FALSE(available.isEmpty());
    EXPECT_EQ(available.first(), QString::fromStdWString(objectTemplate.additionalSlaveTemplates.front().name));
}

TEST_F(ManualUpdatesEditorTest, PositionsAreAddedAsTheGeometryKindAllows)
{
    // Point, Circle and Point3D take only the first new point, and only into an empty list. Line
    // and Area insert the new points before the old ones, so {C} becomes {A,B,C}. NoGeometry takes
    // none. Each change emits one pointsChanged, and no change emits none.
    struct Case {
        int kind;
        std::vector<QGeoCoordinate> before;
        std::vector<QGeoCoordinate> expected;
        int pointSignals;
    } const cases[] = {
        {Editor::NoGeometry, {}, {}, 0},
        {Editor::Point, {}, {A}, 1},
        {Editor::Point, {C}, {C}, 0},
        {Editor::Circle, {}, {A}, 1},
        {Editor::Point3D, {}, {A}, 1},
        {Editor::Line, {C}, {A, B, C}, 1},
        {Editor::Area, {C}, {A, B, C}, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.kind);
        edit(c.kind, c.before);
        QSignalSpy changed(&m_editor, &Editor::pointsChanged);
        m_editor.addCoords({A, B});
        EXPECT_EQ(m_editor.geometryPoints(), c.expected);
        EXPECT_EQ(changed.count(), c.pointSignals);
    }
    edit(Editor::Line, {A, B});
    // The empty coordinate (0, 0) is also inserted at the front.
    m_editor.addEmptyCoord();
    EXPECT_EQ(m_editor.geometryPoints(), (std::vector{QGeoCoordinate(0, 0), A, B}));
}

TEST_F(ManualUpdatesEditorTest, PointsMoveWithinTheList)
{
    // Moving the first point to the last place gives {B,C,A}. An index outside the list (-1, or 3
    // on three points) and a move onto itself change nothing.
    struct Case {
        int from;
        int to;
        std::vector<QGeoCoordinate> expected;
    } const cases[] = {
        {0, 2, {B, C, A}}, {2, 0, {C, A, B}}, {-1, -1, {A, B, C}}, {0, 3, {A, B, C}}, {1, 1, {A, B, C}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        edit(Editor::Line, {A, B, C});
        m_editor.moveCoords(c.from, c.to);
        EXPECT_EQ(m_editor.geometryPoints(), c.expected);
    }
    edit(Editor::Line, {A, B, C});
    m_editor.deletePoint(1);
    // Index 5 is outside the list and ignored.
    m_editor.deletePoint(5);
    EXPECT_EQ(m_editor.geometryPoints(), (std::vector{A, C}));
}

TEST_F(ManualUpdatesEditorTest, PointsFromTheChart)
{
    // In {A,B,A,A} the last A closes the area and is dropped, then the remaining last A matches
    // the first and is dropped too, leaving {A,B}. {A,A} keeps both points. A reordering of the
    // stored points keeps the stored order; any other set replaces the list.
    struct Case {
        char const* name;
        std::vector<QGeoCoordinate> stored;
        std::vector<QGeoCoordinate> reported;
        std::vector<QGeoCoordinate> expected;
    } const cases[] = {
        {"a closed area loses its closing point", {}, {A, B, C, A}, {A, B, C}},
        {"one closing point from the report and one from the list", {}, {A, B, A, A}, {A, B}},
        {"two equal points stay", {}, {A, A}, {A, A}},
        {"a permutation keeps the stored order", {A, B, C}, {C, A, B}, {A, B, C}},
        {"one point more replaces the list", {A, B}, {B, A, C}, {B, A, C}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        edit(Editor::Area, c.stored);
        QSignalSpy changed(&m_editor, &Editor::pointsChanged);
        m_editor.setGeometryPoints(c.reported);
        EXPECT_EQ(m_editor.geometryPoints(), c.expected);
        // pointsChanged is emitted once, even when the list ends up unchanged, as with the
        // reordering.
        EXPECT_EQ(changed.count(), 1);
    }
    // No editor page shown: nothing changes.
    edit(Editor::Area, {A});
    // An inactive page ignores points from the chart.
    m_editor.setWidgetActive(false);
    QSignalSpy changed(&m_editor, &Editor::pointsChanged);
    m_editor.setGeometryPoints({B, C});
    EXPECT_EQ(m_editor.geometryPoints(), std::vector{A});
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(ManualUpdatesEditorTest, ACircleFromTheChartIsItsCentreAndGeodesicRadius)
{
    edit(Editor::Circle);
    QGeoCoordinate rim;
    ASSERT_TRUE(m_engine->directGeodesic(A, 0, 0.5, rim));
    QSignalSpy radius(&m_editor, &Editor::radiusChanged);
    // For a circle the chart reports the centre and the rim. Only the centre stays in the list,
    // and the distance to the rim becomes the radius.
    m_editor.setGeometryPoints({A, rim});
    EXPECT_EQ(m_editor.geometryPoints(), std::vector{A});
    EXPECT_NEAR(m_editor.getCircleRadius(), 0.5, 1e-6);
    ASSERT_EQ(radius.count(), 1);
    EXPECT_NEAR(radius.at(0).at(0).toDouble(), 0.5, 1e-6);

    // A rim the engine cannot measure to keeps the radius.
    m_editor.setGeometryPoints({B, QGeoCoordinate()});
    EXPECT_EQ(m_editor.geometryPoints(), std::vector{B});
    EXPECT_NEAR(m_editor.getCircleRadius(), 0.5, 1e-6);
    EXPECT_EQ(radius.count(), 1);

    // A centre without a rim sets the radius to 0, which emits the second signal.
    m_editor.setGeometryPoints({C});
    EXPECT_EQ(m_editor.getCircleRadius(), 0);
    EXPECT_EQ(radius.count(), 2);
}

TEST_F(ManualUpdatesEditorTest, TypedCoordinatesKeepTheDepth)
{
    // For Point3D the altitude of the point is the depth.
    edit(Editor::Point3D, {QGeoCoordinate(60.1, 4.8, 12.5)});
    EXPECT_EQ(m_editor.getDepth(), 12.5);
    m_editor.updatePointCoords(0, 60.2, 4.9);
    EXPECT_EQ(m_editor.geometryPoints(), std::vector{QGeoCoordinate(60.2, 4.9, 12.5)});
    EXPECT_EQ(m_editor.getDepth(), 12.5);
    m_editor.updateDepth(3);
    EXPECT_EQ(m_editor.getDepth(), 3);
    // Index 1 on a single point is ignored.
    m_editor.updatePointCoords(1, 0, 0);
    EXPECT_EQ(m_editor.geometryPoints().size(), 1u);
}

TEST_F(ManualUpdatesEditorTest, PointsAreClampedIntoTheSelectedCell)
{
    // When west is 179 and east is -179 the cell crosses the antimeridian. An outside point goes
    // to the nearer limit: -170 is 9° from -179 and 11° from 179, so it goes to -179; 170 goes to
    // 179 the same way.
    struct Case {
        char const* name;
        double west;
        double east;
        QGeoCoordinate point;
        QGeoCoordinate expected;
    } const cases[] = {
        {"north-east of the cell", 10, 11, {61, 12}, {60, 11}},
        {"south-west of the cell", 10, 11, {58, 9}, {59, 10}},
        {"inside stays", 10, 11, {59.5, 10.5}, {59.5, 10.5}},
        {"across the antimeridian: inside east of the west limit", 179, -179, {59.5, 179.5}, {59.5, 179.5}},
        {"across the antimeridian: inside west of the east limit", 179, -179, {59.5, -179.5}, {59.5, -179.5}},
        {"across the antimeridian: outside, nearer the east limit", 179, -179, {59.5, -170}, {59.5, -179}},
        {"across the antimeridian: outside, nearer the west limit", 179, -179, {59.5, 170}, {59.5, 179}},
    };
    MU::GeometryObject geometry;
    // Without a selected cell the clamp fails.
    EXPECT_FALSE(m_editor.fitPointsIntoBoundary(geometry));
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        m_editor.setSelectedDataset(std::make_shared<testsupport::FakeChartCell>(
            "CELL", std::map<int, QVariant>{{41, 59.0}, {42, c.west}, {43, 60.0}, {44, c.east}}));
        geometry.points = {QGeoCoordinate(c.point.latitude(), c.point.longitude(), 7)};
        ASSERT_TRUE(m_editor.fitPointsIntoBoundary(geometry));
        EXPECT_NEAR(geometry.points[0].latitude(), c.expected.latitude(), 1e-12);
        EXPECT_NEAR(geometry.points[0].longitude(), c.expected.longitude(), 1e-12);
        // The altitude of 7 survives the clamp.
        EXPECT_EQ(geometry.points[0].altitude(), 7);
    }
    // A cell whose map holds only one limit gives nothing to clamp to, so the point stays where it
    // was.
    m_editor.setSelectedDataset(std::make_shared<testsupport::FakeChartCell>("CELL", std::map<int, QVariant>{{41, 59.0}}));
    geometry.points = {QGeoCoordinate(61, 12)};
    EXPECT_FALSE(m_editor.fitPointsIntoBoundary(geometry));
    EXPECT_EQ(geometry.points[0], QGeoCoordinate(61, 12));
}

TEST_F(ManualUpdatesEditorTest, VisibilityIsAnnouncedAlsoWithoutAChange)
{
    QSignalSpy visibility(&m_editor, &Editor::visibilityChanged);
    // Each call emits, so two calls give two signals, the first carrying false.
    m_editor.setVisibility(false);
    m_editor.setVisibility(true);
    ASSERT_EQ(visibility.count(), 2);
    EXPECT_FALSE(visibility.at(0).at(0).toBool());
    EXPECT_TRUE(m_editor.visibility());
    // clear hides the object and drops the selected cell.
    m_editor.clear();
    EXPECT_FALSE(m_editor.visibility());
    EXPECT_EQ(m_editor.selectedDataset(), nullptr);
}

TEST_F(ManualUpdatesEditorTest, PointsReadAsDegreesAndMinutes)
{
    // 60.06° is 60° plus 0.06 × 60 = 3.600'. 4.87° is 4° 52.200', written with three degree digits
    // because it is a longitude. Negative values take S and W.
    edit(Editor::Line, {{60.06, 4.87}, {-33.5, -151.25}});
    EXPECT_EQ(m_editor.getGeoPoints(),
              (QStringList{QString::fromUtf8("60°03.600'N 004°52.200'E"), QString::fromUtf8("33°30.000'S 151°15.000'W")}));
}

} // namespace
