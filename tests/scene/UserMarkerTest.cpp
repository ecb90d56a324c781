// User markers on the chart: placing them by a click (at most four), dragging one with the
// overview following and going back, deleting one through "Delete", and the offer ending when
// another state offers its own.

#include "ChartModelsFixture.h"

#include "SimMarkersDatabase.h"
#include "SimRouteEditor.h"
#include "alerts/MarkersModel.h"
#include "planning/RoutesEditModel.h"

#include <QAbstractItemModelTester>
#include <QRegularExpression>

namespace scenetest {
namespace {

using velmora::ecs::gui::MarkersModel;

// Tests the marker state, type 8, on the main scene. A markers model backed by a store made
// without a path is set into the scene interface before the machine starts, so every test begins
// in state 8 with no marker.
class UserMarkerTest : public ChartModelsFixture {
protected:
    void SetUp() override
    {
        ChartModelsFixture::SetUp();
        // Lambdas, not stored pointers, so the model reaches the fixture's ship, scene interface
        // and SDK manager as they are at the moment it calls.
        m_markers.setAccess({[this] { return m_ship.get(); }, [this] { return &m_sceneGui; },
                             [this] { return std::shared_ptr<ISdkManager>(m_sdk); }});
        // Set before start(). ALaterDeleteOfAnotherStateDeletesNoMarker likewise rebuilds the
        // machine after setting its route model, so the states are created with the models already
        // in place.
        m_gui.markersModel = &m_markers;
        start();
        // Type 8 is the state whose cursor is "cursor_marker.png" in StateMachineTest. It is
        // active in every test here unless a test switches away.
        ASSERT_TRUE(m_machine->activateState(8));
    }
    void TearDown() override
    {
        // m_gui belongs to the base fixture and would otherwise still point at m_markers, which is
        // a member of this class.
        m_gui.markersModel = nullptr;
        ChartModelsFixture::TearDown();
    }
    sim::SimMarkersLayer* markersLayer() const
    {
        // Layer 1 of the main scene is taken as the markers layer that draws the symbols and the
        // highlight.
        return dynamic_cast<sim::SimMarkersLayer*>(mainScene().getLayer(1));
    }
    sim::SimSdkScene& overview() const { return m_overview->simScene(); }
    // Markers at item points, numbered from 1, as the store and the model hold them.
    void placeMarkers(std::vector<QPointF> const& pixels)
    {
        for (QPointF const& p : pixels)
            m_markers.createMarker(geo(p));
        // This compares the store's total with the number of points, not the number added. In
        // AClickOnAMarkerOrAFifthCreatesNothing, one marker already exists and four more calls are
        // made, so the assertion holds only because the store stops at four.
        ASSERT_EQ(m_store->markers().size(), pixels.size());
    }
    void drag(QPoint from, std::vector<QPoint> const& steps)
    {
        // Press, then every step as a move, then release at the last step. steps must not be
        // empty, because back() is read for the release.
        mouse(m_main, QEvent::MouseButtonPress, from);
        for (QPoint const& step : steps)
            move(m_main, step);
        mouse(m_main, QEvent::MouseButtonRelease, steps.back());
    }
    double overviewScale() const
    {
        double scale = 0;
        // scale() returns the overview's scale through its reference argument.
        overview().scale(scale);
        return scale;
    }

    // Declared before m_markers: members are initialized in declaration order, and the model's
    // callback captures m_store, which must already hold the store.
    std::shared_ptr<sim::SimMarkersDatabase> m_store = std::make_shared<sim::SimMarkersDatabase>();
    MarkersModel m_markers{nullptr, [store = m_store] { return std::shared_ptr<IMarkersDatabase>(store); }};
};

TEST_F(UserMarkerTest, ALeftClickOnOpenChartCreatesAMarkerThere)
{
    // The tester checks that the row insertion caused by the click keeps the model's indexes and
    // signals consistent.
    QAbstractItemModelTester tester(&m_markers);
    click(m_main, QPoint(300, 200));
    std::vector<Marker> const stored = m_store->markers();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].number, 1);
    expectNear(stored[0].position, geo({300, 200}));
    EXPECT_EQ(m_markers.rowCount(), 1);
    // IndexRole on row 0 gives the marker's number, the same 1 the store holds.
    EXPECT_EQ(m_markers.data(m_markers.index(0, 0), MarkersModel::IndexRole).toInt(), 1);
}

TEST_F(UserMarkerTest, AClickOnAMarkerOrAFifthCreatesNothing)
{
    placeMarkers({{100, 100}});
    // A point four pixels right of and three above the marker at (100, 100) still hits it, so the
    // click creates nothing.
    click(m_main, QPoint(104, 97));
    EXPECT_EQ(m_store->markers().size(), 1u);
    // One marker is already placed, so of these four calls the last finds four markers and adds
    // none, and the store ends with four.
    placeMarkers({{100, 100}, {200, 100}, {300, 100}, {400, 100}});
    // A click on open chart would add a fifth marker and is refused too, in both the store and the
    // model.
    click(m_main, QPoint(600, 400));
    EXPECT_EQ(m_store->markers().size(), 4u);
    EXPECT_EQ(m_markers.rowCount(), 4);
}

TEST_F(UserMarkerTest, ADeletedNumberIsTakenAgainFirst)
{
    placeMarkers({{100, 100}, {200, 100}, {300, 100}});
    // Markers 1, 2 and 3 exist. Deleting 2 leaves a gap in the numbers.
    m_markers.deleteMarker(2);
    click(m_main, QPoint(500, 500));
    std::vector<int> numbers;
    for (Marker const& marker : m_markers.markers())
        numbers.push_back(marker.number);
    // The click takes the freed number 2, and the model lists it second, between 1 and 3, at the
    // clicked point.
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
    expectNear(m_markers.markers()[1].position, geo({500, 500}));
}

TEST_F(UserMarkerTest, DraggingAMarkerMovesItWithTheOverviewFollowingAndRestoresTheOverview)
{
    placeMarkers({{300, 300}});
    // A known scale and centre, so that the view saved when the marker is caught can be checked
    // after the release.
    overview().setScale(400000);
    QGeoCoordinate const centre(60.2, 4.7);
    overview().setCenter(centre);
    double best = 0;
    // The press lands on the marker at (300, 300), so the moves that follow drag the marker and do
    // not pan the chart.
    mouse(m_main, QEvent::MouseButtonPress, QPoint(300, 300));
    move(m_main, QPoint(320, 310));
    move(m_main, QPoint(350, 330));
    // During the drag: the marker, its symbol and the overview follow.
    expectNear(m_store->markers().at(0).position, geo({350, 330}));
    expectNear(markersLayer()->markers().at(0).position, geo({350, 330}));
    expectNear(markersLayer()->highlight(), geo({350, 330}));
    ASSERT_TRUE(overview().bestScale(best));
    // While a marker is dragged, the overview zooms to its best scale divided by 1.5. For example,
    // a best scale of 300000 gives 200000.
    EXPECT_DOUBLE_EQ(overviewScale(), best / 1.5);
    QGeoCoordinate shown;
    overview().getCenter(shown);
    expectNear(shown, geo({350, 330}));
    // The chart itself did not pan.
    mouse(m_main, QEvent::MouseButtonRelease, QPoint(350, 330));
    // The release brings back the scale and centre that were saved when the marker was caught.
    EXPECT_DOUBLE_EQ(overviewScale(), 400000);
    overview().getCenter(shown);
    expectNear(shown, centre);

    // A later pan on open chart sets the overview back to what was saved at that drag.
    overview().setScale(1000000);
    overview().setCenter(QGeoCoordinate(59.9, 5.1));
    // This pan starts on open chart. It still sets the overview back to 400000 and the saved
    // centre, not to the 1000000 just set, so the view saved at the drag outlives the drag.
    drag(QPoint(600, 500), {QPoint(620, 500), QPoint(640, 510)});
    EXPECT_DOUBLE_EQ(overviewScale(), 400000);
    overview().getCenter(shown);
    expectNear(shown, centre);
}

TEST_F(UserMarkerTest, APanBeforeAnyMarkerWasCaughtLeavesTheOverview)
{
    overview().setScale(700000);
    // With no marker ever caught, nothing is saved, and the pan leaves the overview at the 700000
    // set above.
    drag(QPoint(600, 500), {QPoint(620, 500), QPoint(640, 510)});
    EXPECT_DOUBLE_EQ(overviewScale(), 700000);
}

TEST_F(UserMarkerTest, ATouchDragMovesTheMarkerAndLiftingOnlyRemovesTheHighlight)
{
    placeMarkers({{300, 300}});
    overview().setScale(400000);
    touch(m_main, QEvent::TouchBegin, {QPointF(300, 300)});
    // The touch begin alone highlights the marker under the finger.
    expectNear(markersLayer()->highlight(), geo({300, 300}));
    touch(m_main, QEvent::TouchUpdate, {QPointF(310, 300)});
    touch(m_main, QEvent::TouchUpdate, {QPointF(340, 320)});
    // The lift keeps the moved position and clears the highlight. Unlike the mouse release, it
    // leaves the overview at best / 1.5, and the single marker shows that the lift placed nothing.
    touch(m_main, QEvent::TouchEnd, {QPointF(340, 320)});
    expectNear(m_store->markers().at(0).position, geo({340, 320}));
    EXPECT_FALSE(markersLayer()->highlight().isValid());
    double best = 0;
    ASSERT_TRUE(overview().bestScale(best));
    EXPECT_DOUBLE_EQ(overviewScale(), best / 1.5);
    EXPECT_EQ(m_store->markers().size(), 1u);
}

TEST_F(UserMarkerTest, HoveringHighlightsTheMarkerUnderThePointer)
{
    placeMarkers({{300, 300}});
    // Five pixels right and two down of the marker is still on it. The highlight sits at the
    // marker's own position, not at the pointer.
    hover(m_main, QEvent::HoverMove, QPointF(305, 302));
    expectNear(markersLayer()->highlight(), geo({300, 300}));
    hover(m_main, QEvent::HoverMove, QPointF(500, 500));
    EXPECT_FALSE(markersLayer()->highlight().isValid());
}

TEST_F(UserMarkerTest, DeleteIsOfferedOnAMarkerAndForgottenOnOpenChart)
{
    placeMarkers({{300, 300}, {500, 300}});
    // A right click two pixels off marker 2 offers "Delete". The window's shared button click then
    // deletes marker 2, and marker 1 remains.
    ASSERT_EQ(rightClick(QPoint(502, 298)), QStringList{"Delete"});
    emit m_window->customButtonClicked();
    ASSERT_EQ(m_store->markers().size(), 1u);
    EXPECT_EQ(m_store->markers().at(0).number, 1);

    ASSERT_EQ(rightClick(QPoint(300, 300)), QStringList{"Delete"});
    // A right click on open chart offers nothing and drops the earlier offer, so the following
    // button click deletes nothing.
    EXPECT_TRUE(rightClick(QPoint(700, 100)).isEmpty());
    emit m_window->customButtonClicked();
    EXPECT_EQ(m_store->markers().size(), 1u);
}

TEST_F(UserMarkerTest, AMarkerWithoutNumberIsNeitherMovedNorDeleted)
{
    // This object is put straight on the scene, so neither the store nor the model knows a marker
    // number for it.
    auto const anonymous = std::make_shared<sim::SimChartObject>(1000, 100004, geo({200, 200}));
    mainScene().placeObject(anonymous);
    drag(QPoint(200, 200), {QPoint(220, 200), QPoint(240, 210)});
    // The drag fails at the index lookup and logs it, and the layer is never asked to move a
    // marker.
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "failed to get index"));
    EXPECT_TRUE(markersLayer()->journal().calls("moveMarker").empty());
    // "Delete" is still offered on it, but the click removes nothing, and the store stays empty.
    ASSERT_EQ(rightClick(QPoint(200, 200)), QStringList{"Delete"});
    emit m_window->customButtonClicked();
    EXPECT_TRUE(m_store->markers().empty());
}

TEST_F(UserMarkerTest, ALaterDeleteOfAnotherStateDeletesNoMarker)
{
    // Three route points across one line of the chart, matched in the edit model by an edited
    // route of three waypoints with ids 0 to 2.
    auto route = std::make_shared<sim::SimRouteEditor>(
        QString(), std::vector<QGeoCoordinate>{geo({100, 500}), geo({400, 500}), geo({700, 500})},
        std::vector<sim::SimEventMark>{});
    m_sdk->routes().setRoute(route);
    velmora::ecs::gui::RoutesEditModel routes(nullptr, [this] { return std::shared_ptr<ISdkManager>(m_sdk); });
    routes.setAccess({[] { return nullptr; }, [] { return nullptr; }, [this] { return &m_gui; }, [] { return nullptr; }});
    auto edited = std::make_shared<Route>();
    edited->waypoints.resize(3);
    for (std::int32_t i = 0; i < 3; ++i)
        edited->waypoints[static_cast<std::size_t>(i)].id = i;
    routes.setEditedRoute(edited);
    m_gui.routesEditModel = &routes;
    // The machine is rebuilt so that its states are created with routesEditModel set.
    delete m_machine;
    start();
    ASSERT_TRUE(m_machine->activateState(8));
    placeMarkers({{300, 300}});
    // State 8 now holds a pending delete offer for marker 1.
    ASSERT_EQ(rightClick(QPoint(300, 300)), QStringList{"Delete"});

    // Switching to state 2 must end state 8's offer.
    ASSERT_TRUE(m_machine->activateState(2));
    // The route editor offers its round delete button; its click is the same window button click.
    QSignalSpy roundOffers(m_window.get(), &VLMWindow::showDeleteWPButton);
    // A right click on the middle route point shows no list. The route editor shows its round
    // button instead, exactly once.
    ASSERT_TRUE(rightClick(QPoint(400, 500)).isEmpty());
    ASSERT_EQ(roundOffers.count(), 1);
    emit m_window->customButtonClicked();
    // The shared click reaches only the route editor, which goes from 3 rows to 2, while marker 1
    // stays in the store.
    EXPECT_EQ(routes.rowCount(), 2);
    EXPECT_EQ(m_store->markers().size(), 1u);
    // Cleared before routes, a local, is destroyed at the end of the test.
    m_gui.routesEditModel = nullptr;
}

TEST_F(UserMarkerTest, ClicksOnTheOverviewAreTheViewingOnes)
{
    // Clicks on the overview bypass state 8's marker handling, and on the overview the viewing
    // click opens no radial menu either.
    QSignalSpy menus(m_window.get(), &VLMWindow::openRadialMenu);
    click(m_overview, QPoint(100, 100));
    click(m_overview, QPoint(100, 100), Qt::RightButton);
    EXPECT_TRUE(m_store->markers().empty());
    EXPECT_EQ(menus.count(), 0);   // the viewing click opens the radial menu on "main" only
}

TEST(MarkersStoreTest, MarkersSurviveARestartAndADamagedFileStartsEmpty)
{
    testsupport::TempDir dir;
    QString const path = dir.filePath("markers.json");
    {
        // In this block a store on a file path takes two markers through the model and moves
        // marker 2. The two calls after that must change nothing, and the store is released at the
        // block's end.
        auto store = std::make_shared<sim::SimMarkersDatabase>(path);
        MarkersModel model(nullptr, [store] { return std::shared_ptr<IMarkersDatabase>(store); });
        model.createMarker(QGeoCoordinate(60.1, 4.8));
        model.createMarker(QGeoCoordinate(60.2, 4.9));
        model.updateMarkerPosition(2, QGeoCoordinate(60.25, 4.95));
        model.updateMarkerPosition(1, QGeoCoordinate());   // refused: no position
        model.deleteMarker(3);                             // no such marker
    }
    auto reopened = std::make_shared<sim::SimMarkersDatabase>(path);
    MarkersModel model(nullptr, [reopened] { return std::shared_ptr<IMarkersDatabase>(reopened); });
    // The reopened store lists exactly the two markers, with marker 2 at its moved position and
    // marker 1 unmoved.
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.markers()[0].position, QGeoCoordinate(60.1, 4.8));
    EXPECT_EQ(model.markers()[1].position, QGeoCoordinate(60.25, 4.95));

    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Text that does not parse as a whole. The reopened store must drop all of it rather than keep
    // its readable first object.
    damaged.write("[{\"number\": 9, \"latitude\": 60}, 17, {");
    damaged.close();
    // The expected warning is registered before the store reads the file, and it must name the
    // file and say the store starts without markers.
    testsupport::expectWarning(QRegularExpression("^markers stand-in: .*markers.json unreadable, starting without markers$"));
    EXPECT_TRUE(sim::SimMarkersDatabase(path).markers().empty());
}

} // namespace
} // namespace scenetest
