// Geometry editing on the main scene: where a click puts a vertex for each geometry type, the
// boundary, dragging and deleting vertices, and the points both editors receive.

#include "ChartModelsFixture.h"
#include "UserChartTemplates.h"

#include "alerts/SARModel.h"
#include "charts/ManualUpdates.h"
#include "charts/ManualUpdatesObjectEditorModel.h"
#include "scene/EditGeometryState.h"

#include <cmath>
#include <functional>

namespace scenetest {
namespace {

using velmora::ecs::gui::EditGeometryState;
using velmora::ecs::gui::minDistance;
using velmora::ecs::gui::SARModel;

// `minDistance` takes a, b and p as (x, y) pairs and returns p's distance to segment ab. Traced:
// (4,3) projects onto (4,0), giving 3. (13,4) is nearest to end (10,0): 3-4-5, giving 5. (-3,-4)
// is nearest to start (0,0), also giving 5.
TEST(MinDistanceTest, DistanceToASegment)
{
    struct Case {
        char const* name;
        std::pair<double, double> a, b, p;
        double expected;
    };
    Case const cases[] = {
        {"beside the segment", {0, 0}, {10, 0}, {4, 3}, 3},
        {"beyond its end", {0, 0}, {10, 0}, {13, 4}, 5},
        {"before its start", {0, 0}, {10, 0}, {-3, -4}, 5},
        {"on the segment", {0, 0}, {10, 10}, {5, 5}, 0},
        {"ends coinciding: the distance to that point", {2, 2}, {2, 2}, {5, 6}, 5},
        {"ends coinciding, on the point", {2, 2}, {2, 2}, {2, 2}, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        double const d = minDistance(c.a, c.b, c.p);
        // When the ends coincide, the segment has no direction to project onto; the result must
        // still be a number, namely the distance to that point.
        EXPECT_FALSE(std::isnan(d));
        EXPECT_NEAR(d, c.expected, 1e-12);
    }
}

// `caclNearestPoint` returns where a click would be inserted: one past the start of the nearest
// segment, with the closing segment 3→0 giving 4, an append. In the tie case, (59.99, 5.11) is
// 0.01° in each axis from the shared corner (60.0, 5.1) of segments 0 and 1, and the earlier
// segment wins, giving 1.
TEST(NearestSegmentTest, InsertionIndexAfterTheStartOfTheNearestSegment)
{
    // A square of four points (latitude, longitude), walked 0 → 1 → 2 → 3 → back to 0.
    std::vector<QGeoCoordinate> const square{{60.0, 5.0}, {60.0, 5.1}, {60.1, 5.1}, {60.1, 5.0}};
    struct Case {
        char const* name;
        QGeoCoordinate click;
        int expected;
    };
    Case const cases[] = {
        {"near the first segment", {59.99, 5.05}, 1},
        {"near the second segment", {60.05, 5.11}, 2},
        {"near the third segment", {60.11, 5.05}, 3},
        {"near the closing segment: appended", {60.05, 4.99}, 4},
        {"equally near the first and second: the earlier", {59.99, 5.11}, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EditGeometryState::caclNearestPoint(square, c.click), c.expected);
    }
    // With a single point there is no segment, and the index is 0.
    EXPECT_EQ(EditGeometryState::caclNearestPoint({{60.0, 5.0}}, {61.0, 6.0}), 0);
}

// An area is being edited in the SAR model's search-area mode while the manual-updates object
// editor is active. Both receive the points of geometry layer 11 on the main scene.
class EditGeometryTest : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        m_gui.sarModel = &m_sar;
        m_gui.manualUpdates = &m_manualUpdates;
        // An area being edited; the editor, without a GUI shell of its own, leaves the layer to
        // the test.
        velmora::ecs::App::GetInstance()->setSdkManager(m_sdk);
        // The editor is offered the area user-chart class and loads its template, then is made
        // active. An inactive editor ignores points, as the last test shows.
        testsupport::offerUserChartClass(*m_sdk, {velmora::ecs::gui::ManualUpdatesObjectEditorModel::Area}, {});
        editor()->setGuiAccess([] { return nullptr; });
        editor()->loadObjectTemplate(testsupport::kUserChartTheme, testsupport::kUserChartClass);
        editor()->setWidgetActive(true);
        start();
        m_sceneGui.main = m_main;
        m_sceneGui.overview = m_overview;
        // The SAR model reaches the owner's settings, the scene shell that finds `m_main` and
        // `m_overview`, and the state machine through these callbacks. The others yield null.
        m_sar.setAccess({[] { return nullptr; }, [this] { return m_owner.get(); }, [this] { return &m_sceneGui; },
                         [] { return nullptr; }, [this] { return m_machine; }});
        m_sar.setState(SARModel::SearchArea);
        // Entering state 11 is what puts layer 11 on the main scene, which the next line checks.
        ASSERT_TRUE(m_machine->activateState(11));
        ASSERT_NE(layer(), nullptr);
    }
    void TearDown() override
    {
        velmora::ecs::App::GetInstance()->setSdkManager({});
        EditingFixture::TearDown();
    }
    sim::SimGeometryEditLayer* layer() const
    {
        // Null when layer 11 is absent or of another class, which `SetUp` asserts against.
        return dynamic_cast<sim::SimGeometryEditLayer*>(mainScene().getLayer(11));
    }
    velmora::ecs::gui::ManualUpdatesObjectEditorModel* editor()
    {
        return m_manualUpdates.getManualUpdatesObjectEditorModel();
    }
    // Prepares the layer as the editing models do.
    void prepare(int type, std::vector<QPointF> const& pixels)
    {
        // The layer is cleared and typed before the inserts. Inserting at the current size
        // appends, so the vertices keep the given order, converted from pixels with `geo`.
        layer()->clear();
        layer()->setGeometryType(type);
        for (QPointF const& p : pixels)
            layer()->insertPoint(static_cast<unsigned>(layer()->vertices().size()), geo(p));
    }
    void expectVertices(std::vector<QPointF> const& pixels)
    {
        std::vector<QGeoCoordinate> const vertices = layer()->vertices();
        // A failed ASSERT here returns only from this helper; the test body goes on.
        ASSERT_EQ(vertices.size(), pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            SCOPED_TRACE(i);
            expectNear(vertices[i], geo(pixels[i]));
        }
    }
    // Both editors hold the layer's points.
    void expectReceived()
    {
        std::vector<QGeoCoordinate> const vertices = layer()->vertices();
        // Both editors must hold exactly the layer's vertices, in the same order.
        EXPECT_EQ(m_sar.editedSearchArea(), vertices);
        EXPECT_EQ(editor()->geometryPoints(), vertices);
    }

    SceneGui m_sceneGui;
    SARModel m_sar;
    velmora::ecs::gui::ManualUpdates m_manualUpdates;
};

TEST_F(EditGeometryTest, ClicksBuildEachGeometryType)
{
    struct Case {
        char const* name;
        int type;
        std::vector<QPointF> prepared;
        std::vector<QPoint> clicks;
        std::vector<QPointF> expected;
    };
    // Traced: for the line, (200,90) is 10 px from segment 0–1, so it is inserted at index 1. For
    // type 2, (150,250) is about 71 px from the closing diagonal (300,300)–(100,100) but 150 px
    // from the others, so it is appended. For type 3, (310,200) is 10 px from segment 1–2, so it
    // becomes index 2. For the circle, the third click replaces the rim.
    Case const cases[] = {
        {"a point follows every click", 0, {}, {{100, 100}, {300, 200}, {500, 400}}, {{500, 400}}},
        {"a line appends its first two points", 1, {}, {{100, 100}, {300, 100}}, {{100, 100}, {300, 100}}},
        {"a line then inserts into the nearest segment", 1, {{100, 100}, {300, 100}, {300, 300}},
         {{200, 90}}, {{100, 100}, {200, 90}, {300, 100}, {300, 300}}},
        {"an area: nearest to the closing segment appends", 2, {{100, 100}, {300, 100}, {300, 300}},
         {{150, 250}}, {{100, 100}, {300, 100}, {300, 300}, {150, 250}}},
        {"the manual-update area likewise", 3, {{100, 100}, {300, 100}, {300, 300}, {100, 300}},
         {{310, 200}}, {{100, 100}, {300, 100}, {310, 200}, {300, 300}, {100, 300}}},
        {"a circle: centre, rim, then the rim moves", 4, {}, {{400, 300}, {500, 300}, {400, 150}},
         {{400, 300}, {400, 150}}},
        {"an unknown type takes nothing", 7, {{100, 100}}, {{400, 400}}, {{100, 100}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a freshly prepared layer, so earlier cases leave nothing behind.
        prepare(c.type, c.prepared);
        for (QPoint const& at : c.clicks)
            click(m_main, at);
        expectVertices(c.expected);
        expectReceived();
    }
}

TEST_F(EditGeometryTest, AClickOnAVertexAddsNothing)
{
    prepare(1, {{100, 100}, {300, 100}});
    // (305,104) is a few pixels from vertex (300,100); a click there counts as hitting the vertex
    // and adds nothing.
    click(m_main, QPoint(305, 104));
    expectVertices({{100, 100}, {300, 100}});
}

TEST_F(EditGeometryTest, TheBoundaryRefusesClicksOutsideButTheUnchangedPointsAreStillSent)
{
    // The boundary is given as its south-west and north-east corners in pixels. Screen y grows
    // downward, so y 550 is the south edge.
    layer()->setBoundary({geo({50, 550}), geo({750, 50})});
    struct Case {
        char const* name;
        int type;
        std::vector<QPointF> prepared;
        QPoint click;
        std::vector<QPointF> expected;
    };
    // (20,300) is west of x 50, (400,580) is south of y 550 and (780,300) is east of x 750. Only
    // the circle's rim ignores the boundary.
    Case const cases[] = {
        {"a point outside", 0, {{400, 300}}, {20, 300}, {{400, 300}}},
        {"a line outside", 1, {{100, 100}, {300, 100}}, {400, 580}, {{100, 100}, {300, 100}}},
        {"a circle's centre outside", 4, {}, {780, 300}, {}},
        {"a circle's rim moves even outside", 4, {{400, 300}, {500, 300}}, {780, 300}, {{400, 300}, {780, 300}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        prepare(c.type, c.prepared);
        // What the editors held before is replaced by what the layer holds, changed or not.
        m_sar.setChangedGeometry({});
        click(m_main, c.click);
        expectVertices(c.expected);
        expectReceived();
    }
}

TEST_F(EditGeometryTest, ADraggedVertexStaysOnTheBoundarysEdge)
{
    QGeoCoordinate const southWest = geo({50, 550});
    QGeoCoordinate const northEast = geo({750, 50});
    layer()->setBoundary({southWest, northEast});
    struct Case {
        char const* name;
        QPoint to;
        bool northEdge;
    };
    // Vertex 0 is dragged past an edge. Going north (y 10, beyond 50), its latitude is held at the
    // north-east corner's while its longitude follows the pointer. Going west (x 10, beyond 50),
    // its longitude is held at the south-west corner's.
    for (Case const c : {Case{"north", {300, 10}, true}, Case{"west", {10, 300}, false}}) {
        SCOPED_TRACE(c.name);
        prepare(1, {{300, 300}, {500, 300}});
        // The press lands on vertex 0 and catches it. The first move to (300,250) stays inside the
        // boundary before the pointer crosses the edge.
        mouse(m_main, QEvent::MouseButtonPress, QPoint(300, 300));
        move(m_main, QPoint(300, 250));
        move(m_main, c.to);
        mouse(m_main, QEvent::MouseButtonRelease, c.to);
        QGeoCoordinate const moved = layer()->vertices().at(0);
        QGeoCoordinate const pointer = geo(c.to);
        if (c.northEdge) {
            EXPECT_DOUBLE_EQ(moved.latitude(), northEast.latitude());
            EXPECT_NEAR(moved.longitude(), pointer.longitude(), 1e-9);
        } else {
            EXPECT_DOUBLE_EQ(moved.longitude(), southWest.longitude());
            EXPECT_NEAR(moved.latitude(), pointer.latitude(), 1e-9);
        }
        EXPECT_EQ(layer()->vertices().size(), 2u);
        expectReceived();
    }
}

TEST_F(EditGeometryTest, EitherButtonDragsACaughtVertexWithoutPanning)
{
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        SCOPED_TRACE(button);
        prepare(2, {{200, 200}, {400, 200}, {300, 400}});
        QGeoCoordinate const centre = mainScene().view().centre;
        // The press on vertex 1 at (400,200) catches it. The drag moves only that vertex, and the
        // unchanged view centre shows there was no pan.
        mouse(m_main, QEvent::MouseButtonPress, QPoint(400, 200), button);
        move(m_main, QPoint(450, 220));
        move(m_main, QPoint(500, 240));
        mouse(m_main, QEvent::MouseButtonRelease, QPoint(500, 240), button);
        expectVertices({{200, 200}, {500, 240}, {300, 400}});
        expectNear(mainScene().view().centre, centre);
        expectReceived();
    }
}

TEST_F(EditGeometryTest, ADragOnOpenChartPans)
{
    prepare(1, {{200, 200}, {400, 200}});
    QGeoCoordinate const centre = mainScene().view().centre;
    // (600,500) is far from every vertex, so nothing is caught and the drag pans the view instead.
    mouse(m_main, QEvent::MouseButtonPress, QPoint(600, 500));
    move(m_main, QPoint(620, 500));
    move(m_main, QPoint(660, 520));
    mouse(m_main, QEvent::MouseButtonRelease, QPoint(660, 520));
    EXPECT_GT(std::abs(mainScene().view().centre.longitude() - centre.longitude()), 1e-6);
    EXPECT_EQ(layer()->vertices().size(), 2u);
}

TEST_F(EditGeometryTest, DeleteOfferedOnAVertexRemovesIt)
{
    prepare(1, {{200, 200}, {400, 200}, {400, 400}});
    // A right-click away from the vertices offers nothing. Near (400,200) it offers "Delete", and
    // the window's custom button then removes that vertex.
    EXPECT_TRUE(rightClick(QPoint(600, 500)).isEmpty());
    ASSERT_EQ(rightClick(QPoint(402, 198)), QStringList{"Delete"});
    emit m_window->customButtonClicked();
    expectVertices({{200, 200}, {400, 400}});
    expectReceived();
    // Used once, the offer is gone.
    emit m_window->customButtonClicked();
    EXPECT_EQ(layer()->vertices().size(), 2u);
}

TEST_F(EditGeometryTest, AHiddenOrLeftOfferDeletesNothing)
{
    struct Case {
        char const* name;
        std::function<void()> end;
    };
    // Either ending withdraws the offer: a wheel turn hides the button, or the state is left. A
    // later button press then removes nothing, and the journal records no removePoint call.
    Case const cases[] = {
        {"the button hidden by a wheel turn", [this] { wheel(m_main, QPointF(300, 300), QPoint(0, 120)); }},
        {"the state left", [this] { m_machine->deactivateState(); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left state 11, so it is entered again.
        if (m_machine->getCurrentStateType() != 11)
            m_machine->activateState(11);
        prepare(1, {{200, 200}, {400, 200}});
        ASSERT_EQ(rightClick(QPoint(400, 200)), QStringList{"Delete"});
        c.end();
        std::size_t const before = layer()->vertices().size();
        emit m_window->customButtonClicked();
        EXPECT_EQ(layer()->vertices().size(), before);
        EXPECT_TRUE(layer()->journal().calls("removePoint").empty());
    }
}

TEST_F(EditGeometryTest, LeavingTheStateTakesItsDeleteButtonOffTheChart)
{
    if (m_machine->getCurrentStateType() != 11)
        m_machine->activateState(11);
    prepare(1, {{200, 200}, {400, 200}});
    ASSERT_EQ(rightClick(QPoint(400, 200)), QStringList{"Delete"});
    // Leaving the state while an offer stands hides the custom button exactly once.
    QSignalSpy hidden(m_window.get(), &VLMWindow::hideCustomButton);
    m_machine->deactivateState();
    EXPECT_EQ(hidden.count(), 1);
    // Without an offer standing, leaving hides nothing of another state's.
    m_machine->activateState(11);
    prepare(1, {{200, 200}, {400, 200}});
    hidden.clear();
    m_machine->deactivateState();
    EXPECT_EQ(hidden.count(), 0);
}

TEST_F(EditGeometryTest, HoverMarksTheVertexUnderThePointer)
{
    prepare(1, {{200, 200}, {400, 200}});
    // A pointer near vertex (400,200) puts the selector on it. Far from every vertex, the selector
    // becomes invalid.
    hover(m_main, QEvent::HoverMove, QPointF(395, 205));
    expectNear(layer()->selector(), geo({400, 200}));
    hover(m_main, QEvent::HoverMove, QPointF(600, 500));
    EXPECT_FALSE(layer()->selector().isValid());
}

TEST_F(EditGeometryTest, LeavingTheStateEmptiesTheLayer)
{
    prepare(2, {{200, 200}, {400, 200}, {300, 400}});
    // Leaving state 11 clears the layer's vertices.
    m_machine->deactivateState();
    EXPECT_TRUE(layer()->vertices().empty());
}

TEST_F(EditGeometryTest, TheOverviewAndOtherButtonsAddNothing)
{
    prepare(1, {{200, 200}, {400, 200}});
    // Clicks on the overview scene and with the middle button leave the vertices untouched.
    click(m_overview, QPoint(100, 100));
    click(m_main, QPoint(600, 500), Qt::MiddleButton);
    EXPECT_EQ(layer()->vertices().size(), 2u);
}

TEST_F(EditGeometryTest, TheCommencePointIsTakenFromTheFirstClickAndEndsThatEditing)
{
    // In commence-point mode the first click sets the commence point and switches the SAR model to
    // mode 0, signalled once. Later clicks leave the point unchanged.
    m_sar.setState(SARModel::CommencePoint);
    QSignalSpy modes(&m_sar, &SARModel::stateChanged);
    prepare(0, {});
    click(m_main, QPoint(350, 250));
    expectNear(m_sar.commencePoint(), geo({350, 250}));
    ASSERT_EQ(modes.count(), 1);
    EXPECT_EQ(modes.at(0).at(0).toInt(), 0);
    // Back in mode 0 further points are ignored.
    click(m_main, QPoint(100, 100));
    expectNear(m_sar.commencePoint(), geo({350, 250}));
}

TEST_F(EditGeometryTest, AnInactiveObjectEditorIgnoresThePoints)
{
    // The inactive editor keeps no points, while the SAR model still receives the click.
    editor()->setWidgetActive(false);
    prepare(1, {});
    click(m_main, QPoint(100, 100));
    EXPECT_TRUE(editor()->geometryPoints().empty());
    EXPECT_EQ(m_sar.editedSearchArea().size(), 1u);
}

} // namespace
} // namespace scenetest
