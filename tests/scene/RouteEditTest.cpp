// Route editing on the main scene: the hit area, selecting, inserting and appending waypoints,
// dragging waypoints (stored at the end of the drag) and legs, deleting through the round delete button, touch.
// The route is open in the route editor, which stores its working copy in the route store.

#include "EditingFixture.h"

#include "FakeRoutesDatabase.h"
#include "SimRouteEditor.h"
#include "planning/RoutesEditModel.h"
#include "scene/RouteState.h"
#include "voyage/Routes.h"

namespace scenetest {
namespace {

using velmora::ecs::gui::RouteState;
using velmora::ecs::gui::RoutesEditModel;

// Fixture that opens a four-waypoint route in a RoutesEditModel, activates the route state on the
// main scene, and checks both the engine-side simulated editor and the routes store behind the
// fake database.
class RouteEditTest : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        // The engine-side editor starts empty; the waypoints the tests later read from it come
        // from the route handed to the model below.
        m_route = std::make_shared<sim::SimRouteEditor>(QString(), std::vector<QGeoCoordinate>{},
                                                        std::vector<sim::SimEventMark>{});
        m_sdk->routes().setRoute(m_route);
        // The routes module reaches the fake database through the first accessor; the other
        // accessors give nothing or a constant.
        m_routes.setAccess({[this] { return std::static_pointer_cast<IRoutesDatabaseManager>(m_database); },
                            [] { return nullptr; }, [] { return nullptr; }, [] { return 1; }});
        // The lambda reads m_sdk each time it is called, so the model sees it when a test swaps or
        // resets the engine.
        m_model = std::make_unique<RoutesEditModel>(nullptr, [this] { return std::shared_ptr<ISdkManager>(m_sdk); });
        m_model->setAccess({[this] { return &m_routes; }, [] { return nullptr; }, [this] { return &m_gui; }, [] { return nullptr; }});
        m_model->initialize();
        auto route = std::make_shared<Route>();
        route->uid = L"R1";
        // Four waypoints on pixel row 300, 200 pixels apart, so the legs 0-1, 1-2 and 2-3 run
        // along that row from x 100 to x 700.
        for (QPointF const at : {QPointF(100, 300), QPointF(300, 300), QPointF(500, 300), QPointF(700, 300)}) {
            Waypoint waypoint;
            waypoint.position = geo(at);
            route->waypoints.push_back(waypoint);
        }
        // The event mark at x 600 lies halfway along the leg from waypoint 2 to waypoint 3, and it
        // belongs to waypoint 2.
        RouteEventMark mark(geo({600, 300}));
        mark.id = 7;
        route->waypoints[2].eventMarks.push_back(mark);
        m_model->setEditRoute(route);
        ASSERT_TRUE(m_model->isEditing());
        // The chart side waits for the schedule computation.
        ASSERT_TRUE(testsupport::waitFor([this] { return !m_model->isBusy(); }, "the schedule computation"));
        // The model is handed to the GUI shell only after its schedule computation is done, and
        // before start() and the state activation.
        m_gui.routesEditModel = m_model.get();
        start();
        ASSERT_TRUE(m_machine->activateState(2));
        // Writes made during setup are dropped from the call log, so saves() counts only those the
        // test causes.
        m_database->db->clearCalls();
        restartCapture();
    }
    void TearDown() override
    {
        // The shell's raw pointer is cleared before the model is destroyed, so the shell never
        // holds a pointer to a destroyed model.
        m_gui.routesEditModel = nullptr;
        m_model.reset();
        EditingFixture::TearDown();
    }
    RouteState* state() const
    {
        // Takes the first RouteState directly under the machine; QList::first needs one to exist,
        // so this relies on the fixture having created it.
        return m_machine->findChildren<RouteState*>(QString(), Qt::FindDirectChildrenOnly).first();
    }
    void expectWaypoints(std::vector<QPointF> const& pixels)
    {
        // Reads the engine-side editor's waypoints, not the model's rows, and compares each one
        // with the geographic position of the given pixel.
        std::vector<QGeoCoordinate> const waypoints = m_route->waypoints();
        ASSERT_EQ(waypoints.size(), pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            SCOPED_TRACE(i);
            expectNear(waypoints[i], geo(pixels[i]));
        }
    }
    std::vector<sim::EngineCall> calls(std::string const& operation) const
    {
        // Only the calls that the simulated editor recorded under that operation name, in the
        // order they were made.
        return m_route->journal().calls(operation);
    }

    // The working copy's writes to the routes module.
    std::size_t saves() const
    {
        // Counts every writeRoute entry in the fake store's log since SetUp cleared it.
        auto const calls = m_database->db->calls();
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), "writeRoute"));
    }
    // The working copy is kept under the key EditableRoute_R1, built from the route uid R1; the
    // pointer stays null until it has been written.
    Route const* workingCopy() const { return m_database->db->stored(L"EditableRoute_R1"); }

    std::shared_ptr<sim::SimRouteEditor> m_route;
    std::shared_ptr<FakeRoutesDatabaseManager> m_database = std::make_shared<FakeRoutesDatabaseManager>();
    velmora::ecs::Routes m_routes{nullptr};
    std::unique_ptr<RoutesEditModel> m_model;
};

TEST_F(RouteEditTest, TheHitAreaIsFiveTimesTheResolutionInThousandsOfPixels)
{
    struct Case {
        unsigned resolution;
        int tolerance;
    };
    // The tolerance is the resolution's whole thousands times five: 2999 holds 2 whole thousands
    // and so gives 10 pixels, while 999 gives 0 and the area collapses to the point.
    for (Case const c : {Case{2000, 10}, Case{2999, 10}, Case{1000, 5}, Case{999, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.resolution);
        mainScene().setResolution(c.resolution);
        QRectF area;
        ASSERT_TRUE(state()->getGeoRect(m_main, QPointF(400, 200), area));
        // Corner a is the tolerance left of and below the point, b is right of and above it; the
        // rectangle starts at a's longitude and latitude and spans to b.
        QGeoCoordinate const a = geo({400.0 - c.tolerance, 200.0 + c.tolerance});
        QGeoCoordinate const b = geo({400.0 + c.tolerance, 200.0 - c.tolerance});
        EXPECT_NEAR(area.x(), a.longitude(), 1e-9);
        EXPECT_NEAR(area.y(), a.latitude(), 1e-9);
        EXPECT_NEAR(area.width(), b.longitude() - a.longitude(), 1e-9);
        EXPECT_NEAR(area.height(), b.latitude() - a.latitude(), 1e-9);
    }
}

TEST_F(RouteEditTest, AZeroToleranceFindsOnlyWhatLiesOnThePoint)
{
    // Resolution 999 gives a zero tolerance, so a press three pixels away from the waypoint at
    // (300, 300) misses it.
    mainScene().setResolution(999);
    std::shared_ptr<RouteElement> hit;
    EXPECT_FALSE(state()->checkHoverRouteObject(m_main, QPointF(303, 302), hit));
    EXPECT_TRUE(state()->checkHoverRouteObject(m_main, QPointF(300, 300), hit));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->kind, RouteElement::Waypoint);
}

struct RouteClickCase {
    char const* name;
    QPoint at;
    std::vector<QPointF> expected;
    std::vector<int> selected;
};

class RouteClickTest : public RouteEditTest, public ::testing::WithParamInterface<RouteClickCase> {};

TEST_P(RouteClickTest, ClicksOnTheRoute)
{
    RouteClickCase const& c = GetParam();
    QSignalSpy selections(m_model.get(), &RoutesEditModel::selectWp);
    click(m_main, c.at);
    expectWaypoints(c.expected);
    std::vector<int> selected;
    for (auto const& arguments : selections)
        selected.push_back(arguments.at(0).toInt());
    EXPECT_EQ(selected, c.selected);
    // The model has one row per waypoint, so its row count follows inserts and appends.
    EXPECT_EQ(m_model->rowCount(), static_cast<int>(c.expected.size()));
}

// (400, 305) is five pixels off leg 1-2 and still hits it; (500, 306) is within reach of waypoint
// 2 and of both legs that meet there.
INSTANTIATE_TEST_SUITE_P(
    Clicks, RouteClickTest,
    ::testing::Values(
        // The waypoint is selected at the press and by the click, the route unchanged.
        RouteClickCase{"OnAWaypoint", {303, 302}, {{100, 300}, {300, 300}, {500, 300}, {700, 300}}, {1, 1}},
        // A leg gets a waypoint after its first one.
        RouteClickCase{"OnALeg", {400, 305}, {{100, 300}, {300, 300}, {400, 305}, {500, 300}, {700, 300}}, {}},
        RouteClickCase{"OnOpenChartAppends", {400, 100},
                       {{100, 300}, {300, 300}, {500, 300}, {700, 300}, {400, 100}}, {}},
        RouteClickCase{"TheWaypointWinsOverItsLegs", {500, 306},
                       {{100, 300}, {300, 300}, {500, 300}, {700, 300}}, {2, 2}}),
    [](::testing::TestParamInfo<RouteClickCase> const& info) { return std::string(info.param.name); });

TEST_F(RouteEditTest, ALegClickInsertsAtItsFirstWaypointPlusOne)
{
    click(m_main, QPoint(560, 296));   // the leg from waypoint 2 to 3, away from its event mark
    auto const inserted = calls("insertPoint");
    ASSERT_EQ(inserted.size(), 1u);
    // Index 3 is the leg's first waypoint, 2, plus one, so the new point goes between waypoints 2
    // and 3.
    EXPECT_EQ(inserted[0].first.toUInt(), 3u);
}

TEST_F(RouteEditTest, NothingIsAppendedWithoutAWaypointCount)
{
    // With the waypoint count reported unknown, an open-chart click that would otherwise append
    // leaves the four waypoints alone.
    m_route->setCountKnown(false);
    click(m_main, QPoint(400, 100));
    EXPECT_EQ(m_route->waypoints().size(), 4u);
}

TEST_F(RouteEditTest, DraggingAWaypointMovesItAndStoresTheRouteAtTheRelease)
{
    // The press lands exactly on waypoint 1; each following move drags it, and nothing is stored
    // before the release.
    mouse(m_main, QEvent::MouseButtonPress, QPoint(300, 300));
    move(m_main, QPoint(320, 280));
    move(m_main, QPoint(340, 250));
    expectWaypoints({{100, 300}, {340, 250}, {500, 300}, {700, 300}});
    // The last step once more at the release.
    EXPECT_EQ(calls("movePoint").size(), 2u);
    EXPECT_EQ(saves(), 0u);
    // The hover mark follows the dragged waypoint, and the release clears it.
    expectNear(m_route->hoverMark(), geo({340, 250}));
    mouse(m_main, QEvent::MouseButtonRelease, QPoint(340, 250));
    EXPECT_GE(saves(), 1u);
    EXPECT_FALSE(m_route->hoverMark().isValid());

    // Stored: the working copy holds the moved waypoint.
    ASSERT_NE(workingCopy(), nullptr);
    // The working copy in the store holds the moved position, not only the engine-side editor.
    ASSERT_EQ(workingCopy()->waypoints.size(), 4u);
    expectNear(workingCopy()->waypoints[1].position, geo({340, 250}));
}

TEST_F(RouteEditTest, DraggingALegMovesOnlyTheHoverMark)
{
    QGeoCoordinate const centre = mainScene().view().centre;
    // The press at (400, 300) is on leg 1-2, midway between two waypoints.
    mouse(m_main, QEvent::MouseButtonPress, QPoint(400, 300));
    move(m_main, QPoint(410, 320));
    move(m_main, QPoint(420, 350));
    expectNear(m_route->hoverMark(), geo({420, 350}));
    mouse(m_main, QEvent::MouseButtonRelease, QPoint(420, 350));
    expectWaypoints({{100, 300}, {300, 300}, {500, 300}, {700, 300}});
    EXPECT_EQ(saves(), 0u);
    // An unchanged view centre shows that the leg drag did not pan the chart.
    expectNear(mainScene().view().centre, centre);
}

TEST_F(RouteEditTest, DraggingAnEventMarkMovesAndStoresIt)
{
    // Pressing on the mark picks it, which opens its waypoint's marks.
    mouse(m_main, QEvent::MouseButtonPress, QPoint(600, 300));
    move(m_main, QPoint(610, 320));
    move(m_main, QPoint(620, 340));
    mouse(m_main, QEvent::MouseButtonRelease, QPoint(620, 340));
    // There is still exactly one mark, so the drag moved it rather than adding another.
    ASSERT_EQ(m_route->eventMarks().size(), 1u);
    expectNear(m_route->eventMarks()[0].position, geo({620, 340}));
    ASSERT_NE(workingCopy(), nullptr);
    // The stored working copy keeps the mark under waypoint 2, at its new position.
    expectNear(workingCopy()->waypoints[2].eventMarks.at(0).position, geo({620, 340}));
}

struct RouteDeleteCase {
    char const* name;
    QPoint at;
    bool offered;
    std::size_t waypoints;
    // Waypoint and event-mark counts expected after the round button has been pressed.
    std::size_t marks;
};

class RouteDeleteTest : public RouteEditTest, public ::testing::WithParamInterface<RouteDeleteCase> {};

TEST_P(RouteDeleteTest, DeleteIsOfferedOnWaypointsAndEventMarksOnly)
{
    RouteDeleteCase const& c = GetParam();
    QSignalSpy menus(m_window.get(), &VLMWindow::openRadialMenu);
    QSignalSpy roundOffers(m_window.get(), &VLMWindow::showDeleteWPButton);
    // The route editor offers its round delete button at the click, never the text button.
    EXPECT_EQ(rightClick(c.at), QStringList{});
    // The round button is offered once, at the clicked pixel, and only over a waypoint or a mark.
    ASSERT_EQ(roundOffers.count(), c.offered ? 1 : 0);
    if (c.offered) {
        EXPECT_EQ(roundOffers.at(0).at(0).toPointF(), QPointF(c.at));
    }
    EXPECT_EQ(menus.count(), 0);
    // Pressing the round button deletes what was offered; where nothing was offered it deletes
    // nothing and stores nothing.
    emit m_window->customButtonClicked();
    EXPECT_EQ(m_route->waypoints().size(), c.waypoints);
    EXPECT_EQ(m_route->eventMarks().size(), c.marks);
    EXPECT_EQ(saves() > 0, c.offered);
}

// Deleting waypoint 1 keeps the mark, which belongs to waypoint 2; deleting the mark keeps all
// four waypoints.
INSTANTIATE_TEST_SUITE_P(Deletes, RouteDeleteTest,
                         ::testing::Values(RouteDeleteCase{"AWaypoint", {300, 300}, true, 3, 1},
                                           RouteDeleteCase{"AnEventMark", {600, 300}, true, 4, 0},
                                           RouteDeleteCase{"ALeg", {400, 300}, false, 4, 1},
                                           RouteDeleteCase{"OpenChart", {400, 100}, false, 4, 1}),
                         [](::testing::TestParamInfo<RouteDeleteCase> const& info) {
                             return std::string(info.param.name);
                         });

TEST_F(RouteEditTest, AOneFingerTouchDragsAWaypointAndLiftingSelectsIt)
{
    QSignalSpy selections(m_model.get(), &RoutesEditModel::selectWp);
    // A one-finger touch on waypoint 2 drags it like a mouse press, but lifting selects it only
    // once, where a mouse click on a waypoint selects it twice.
    touch(m_main, QEvent::TouchBegin, {QPointF(500, 300)});
    touch(m_main, QEvent::TouchUpdate, {QPointF(510, 310)});
    touch(m_main, QEvent::TouchUpdate, {QPointF(530, 330)});
    touch(m_main, QEvent::TouchEnd, {QPointF(530, 330)});
    expectWaypoints({{100, 300}, {300, 300}, {530, 330}, {700, 300}});
    ASSERT_EQ(selections.count(), 1);
    EXPECT_EQ(selections.at(0).at(0).toInt(), 2);
    EXPECT_GE(saves(), 1u);
    expectNear(workingCopy()->waypoints[2].position, geo({530, 330}));
}

TEST_F(RouteEditTest, HoverShowsTheMarkOnTheElementUnderThePointer)
{
    // (302, 303) is within reach of waypoint 1, so the mark sits on the waypoint's own position
    // rather than under the pointer.
    hover(m_main, QEvent::HoverMove, QPointF(302, 303));
    expectNear(m_route->hoverMark(), geo({300, 300}));
    hover(m_main, QEvent::HoverMove, QPointF(400, 100));
    EXPECT_FALSE(m_route->hoverMark().isValid());
}

TEST_F(RouteEditTest, WithoutTheEngineTheStateLogsAndTheLastEditorStays)
{
    // With the routes manager absent, the new activation only logs an error, and the editor from
    // the activation in SetUp keeps answering hover.
    m_machine->deactivateState();
    m_sdk->setPresent(sim::ManagerKind::Routes, false);
    m_machine->activateState(2);
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "routesManager nullptr"));
    // The editor of the earlier activation still answers.
    hover(m_main, QEvent::HoverMove, QPointF(302, 303));
    expectNear(m_route->hoverMark(), geo({300, 300}));

    m_machine->deactivateState();
    // The engine is kept in a local and put back afterwards, so only this activation runs without
    // it.
    auto const engine = m_sdk;
    m_sdk.reset();
    m_machine->activateState(2);
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "sdk nullptr"));
    m_sdk = engine;
}

} // namespace
} // namespace scenetest
