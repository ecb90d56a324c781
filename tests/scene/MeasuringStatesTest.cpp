// The states that look closer and measure: the loupe and the lens on the overview, the EBL/VRM
// line, the zoom box, radar target acquisition and points of interest, over the stand-in scenes
// with the window's custom layers.

#include "MotionFixture.h"

#include "SimMeasureLayers.h"
#include "SimSiblings.h"
#include "scene/PointsOfInterestsModel.h"
#include "scene/ARPAState.h"
#include "scene/ERBLState.h"
#include "scene/LensState.h"
#include "scene/LoupeState.h"
#include "scene/POIState.h"
#include "scene/ZoomToolState.h"

#include <QImage>
#include <QQuickFramebufferObject>

namespace scenetest {
namespace {

using velmora::logger::ERROR;

// An engine scene item that has lost its engine scene.
class EnginelessItem : public QQuickFramebufferObject, public IScene {
    Q_OBJECT
    Q_INTERFACES(IScene)
public:
    using QQuickFramebufferObject::QQuickFramebufferObject;
    Renderer* createRenderer() const override { return nullptr; }
    void setGLContext(QOpenGLContext*) override {}
    ISDKScene* sdkScene() override { return nullptr; }
    void onBeforeRendering() override {}
    void onAfterRendering() override {}
    void setMouseEventHandler(MouseHandler) override {}
    void setWheelEventHandler(WheelHandler) override {}
    void setTouchEventHandler(TouchHandler) override {}
    void setHoverEventHandler(HoverHandler) override {}
};

class TestPointsOfInterest : public velmora::ecs::gui::PointsOfInterestsModel {
public:
    void addPOI(QGeoCoordinate const& position) override { added.push_back(position); }
    std::vector<QGeoCoordinate> added;
};

// Uses ASSERT_TRUE for validity, so an invalid coordinate ends only this helper and skips the two
// comparisons, which would be meaningless on NaN. Latitude and longitude must each match within
// 1e-8 degrees, and `what` labels every failure.
void expectAt(QGeoCoordinate const& actual, QGeoCoordinate const& expected, char const* what)
{
    ASSERT_TRUE(actual.isValid()) << what;
    EXPECT_NEAR(actual.latitude(), expected.latitude(), 1e-8) << what;
    EXPECT_NEAR(actual.longitude(), expected.longitude(), 1e-8) << what;
}

// Extends MotionFixture with helpers that read scale and centre back from a scene, convert
// main-scene pixels to positions, find a state by type and replay a mouse drag.
class MeasuringFixture : public MotionFixture {
protected:
    // Starts the machine, with the window's custom layers on the main scene unless told not to.
    void startWith(bool layers)
    {
        // Ids 0 to 17 are created, and the layer accessors below read ids 2, 3 and 6 from them.
        // BareMeasuringTest passes false, so those lookups find nothing and the states'
        // missing-layer paths run.
        if (layers) {
            for (int id = 0; id < 18; ++id)
                mainScene().createCustomLayer(id);
        }
        // The layers are created before start(), so they already exist when the machine starts.
        start();
    }
    sim::SimSdkScene& overview() const { return m_overview->simScene(); }
    // Uses the main scene's view at the moment of the call. A position taken before a setCenter or
    // setScale therefore keeps the old view's answer, which the zoom-box test relies on for its
    // box centre.
    QGeoCoordinate geo(QPointF pixel) const { return mainScene().view().toGeo(pixel); }
    // The scene writes the scale into an out-parameter and its result is ignored. A failed read
    // therefore returns the initial 0.
    static double scaleOf(sim::SimSdkScene const& scene)
    {
        double scale = 0;
        scene.scale(scale);
        return scale;
    }
    // A default QGeoCoordinate is invalid. If getCenter writes nothing, expectAt's validity
    // assertion catches it instead of comparing NaNs.
    static QGeoCoordinate centreOf(sim::SimSdkScene const& scene)
    {
        QGeoCoordinate centre;
        scene.getCenter(centre);
        return centre;
    }
    // Uses EXPECT, not ASSERT, so a failed read is recorded but the test carries on with a best
    // scale of 0.
    double bestScale() const
    {
        double best = 0;
        EXPECT_TRUE(mainScene().bestScale(best));
        return best;
    }
    // findChild searches the machine's children recursively by default and returns the first State
    // it finds, or nullptr.
    template <typename State>
    State* state() const
    {
        return m_machine->findChild<State*>();
    }
    // Presses at `from`, moves through each step in order, then releases at the last step. `steps`
    // must not be empty, because back() is taken for the release.
    void drag(QQuickItem* item, QPoint from, std::vector<QPoint> const& steps)
    {
        mouse(item, QEvent::MouseButtonPress, from);
        for (QPoint const& step : steps)
            move(item, step);
        mouse(item, QEvent::MouseButtonRelease, steps.back());
    }
};

class MeasuringStatesTest : public MeasuringFixture {
protected:
    void SetUp() override
    {
        MeasuringFixture::SetUp();
        startWith(true);
    }
    // Reads layer 2 from startWith(true) as the EBL/VRM layer and dereferences the cast result.
    // Only fixtures that created the layers may call this.
    sim::SimErblLayer& erbl() const { return *dynamic_cast<sim::SimErblLayer*>(mainScene().getLayer(2)); }
    sim::SimZoomToolLayer& zoomBox() const { return *dynamic_cast<sim::SimZoomToolLayer*>(mainScene().getLayer(3)); }
    sim::SimLoupeContourLayer& contour() const
    {
        return *dynamic_cast<sim::SimLoupeContourLayer*>(mainScene().getLayer(6));
    }
    // Reads layer 2's visibility from the scene's draw records rather than from the layer object.
    bool erblVisible() const { return mainScene().layerDrawings()[2].visible; }
    // The overview's four corners as the overview shows them now.
    QList<QGeoCoordinate> overviewCorners() const
    {
        // Copying the view takes a snapshot, so all four corners come from the same view even if
        // the overview moves later.
        sim::ChartView const view = overview().view();
        // The corners run clockwise from the top left: (0,0), (300,0), (300,200), (0,200). The
        // loupe outline is compared as an ordered list, so this order must match it.
        return {view.toGeo({0, 0}), view.toGeo({300, 0}), view.toGeo({300, 200}), view.toGeo({0, 200})};
    }
};

class BareMeasuringTest : public MeasuringFixture {
protected:
    void SetUp() override
    {
        MeasuringFixture::SetUp();
        startWith(false);
    }
};

// --- Loupe ---

TEST_F(MeasuringStatesTest, TheLoupeShowsTheChartUnderTheCursorAtBestScaleAndMagnifiedWhileTheButtonIsHeld)
{
    // Activating state 7 must ask the window to show page index 0, exactly once.
    QSignalSpy pages(m_window.get(), &VLMWindow::showMFWIndex);
    ASSERT_TRUE(m_machine->activateState(7));
    ASSERT_EQ(pages.count(), 1);
    EXPECT_EQ(pages.at(0).at(0).toUInt(), 0u);
    // The best scale is read once. The loop then checks that the overview takes it whatever scale
    // the main scene has.
    double const best = bestScale();

    for (double mainScale : {10000.0, 400000.0}) {
        SCOPED_TRACE(mainScale);
        mainScene().setScale(mainScale);
        // The hover point is fractional, but the expected centre is geo({200, 151}). The position
        // is rounded to whole pixels: 200.4 becomes 200 and 150.6 becomes 151.
        hover(m_main, QEvent::HoverMove, QPointF(200.4, 150.6));
        EXPECT_EQ(scaleOf(overview()), best);
        expectAt(centreOf(overview()), geo({200, 151}), "hover, in whole pixels");
    }

    // Counts the main scene's setCenter calls before the left drag, so the test can show the drag
    // adds none.
    std::size_t const pans = mainScene().journal().calls("setCenter").size();
    mouse(m_main, QEvent::MouseButtonPress, QPoint(300, 200));
    // Holding the left button divides the overview's scale value by 1.5. For example, a best scale
    // of 30000 becomes 20000. The scale stays there while dragging.
    EXPECT_DOUBLE_EQ(scaleOf(overview()), best / 1.5);
    expectAt(centreOf(overview()), geo({300, 200}), "press");
    move(m_main, QPoint(340, 220));
    move(m_main, QPoint(380, 240));
    EXPECT_DOUBLE_EQ(scaleOf(overview()), best / 1.5);
    expectAt(centreOf(overview()), geo({380, 240}), "drag");
    // The release point differs from the last move point. The centre check therefore shows that
    // the release itself re-centres the loupe, and the scale returns to best.
    mouse(m_main, QEvent::MouseButtonRelease, QPoint(390, 250));
    EXPECT_EQ(scaleOf(overview()), best);
    expectAt(centreOf(overview()), geo({390, 250}), "release");
    EXPECT_EQ(mainScene().journal().calls("setCenter").size(), pans) << "a left drag does not pan the main scene";

    // Another button held moves the loupe without magnification.
    mouse(m_main, QEvent::MouseButtonPress, QPoint(100, 100), Qt::MiddleButton);
    move(m_main, QPoint(120, 110));
    // With the middle button held, the scale stays at best and only the centre follows the cursor.
    EXPECT_EQ(scaleOf(overview()), best);
    expectAt(centreOf(overview()), geo({120, 110}), "middle drag");
    mouse(m_main, QEvent::MouseButtonRelease, QPoint(120, 110), Qt::MiddleButton);
}

TEST_F(MeasuringStatesTest, InTheLoupeTheRightButtonAndTheOverviewActAsInTheViewingState)
{
    // The right button still opens the radial menu. An overview drag pans the overview and leaves
    // the loupe outline empty, because no main-scene move has happened since activation.
    ASSERT_TRUE(m_machine->activateState(7));
    QSignalSpy menus(m_window.get(), &VLMWindow::openRadialMenu);
    click(m_main, QPoint(200, 200), Qt::RightButton);
    EXPECT_EQ(menus.count(), 1);

    QGeoCoordinate const before = centreOf(overview());
    drag(m_overview, QPoint(100, 100), {QPoint(110, 100), QPoint(150, 100)});
    EXPECT_GT(before.distanceTo(centreOf(overview())), 1.0) << "a drag pans the overview";
    EXPECT_TRUE(contour().contour().isEmpty()) << "no loupe move";
}

TEST_F(MeasuringStatesTest, TheLoupeOutlineShowsWhereTheOverviewWasBeforeEachMove)
{
    ASSERT_TRUE(m_machine->activateState(7));
    EXPECT_TRUE(contour().isVisible());
    hover(m_main, QEvent::HoverMove, QPointF(100, 100));
    // These corners are the overview's view after the first hover. The second hover must draw them
    // as the outline, so the outline always lags one move behind.
    QList<QGeoCoordinate> const first = overviewCorners();
    hover(m_main, QEvent::HoverMove, QPointF(500, 400));
    EXPECT_EQ(contour().contour(), first);
    // The main scene is asked to update so the outline is redrawn. Leaving for state 1 then hides
    // the outline.
    EXPECT_FALSE(mainScene().journal().calls("update").empty());
    ASSERT_TRUE(m_machine->activateState(1));
    EXPECT_FALSE(contour().isVisible());
}

TEST_F(MeasuringStatesTest, LeavingTheLoupeRestoresTheOverviewExactlyAfterManyMoves)
{
    // The centre and scale carry many digits, so any rounding or pixel round trip during restore
    // would show up in the exact comparisons below.
    QGeoCoordinate const centre(60.0712345, 4.9312345);
    overview().setCenter(centre);
    overview().setScale(123457);
    ASSERT_TRUE(m_machine->activateState(7));
    // 40 hovers step along a diagonal, 15 by 10 pixels at a time. Steps 0, 10, 20 and 30 also
    // drag, each magnifying and restoring the scale, so the saved view must survive 4 press
    // cycles.
    for (int step = 0; step < 40; ++step) {
        QPoint const at(100 + 15 * step, 80 + 10 * step);
        hover(m_main, QEvent::HoverMove, at);
        if (step % 10 == 0)
            drag(m_main, at, {at + QPoint(30, 20), at + QPoint(60, 25)});
    }
    ASSERT_TRUE(m_machine->activateState(1));
    EXPECT_EQ(centreOf(overview()), centre);
    EXPECT_EQ(scaleOf(overview()), 123457);
}

// Quitting while the loupe is active puts the overview back before the scenes' views are kept, so
// the loupe's view does not outlive a restart; afterwards the machine takes no more events.
TEST_F(MeasuringStatesTest, LeavingForShutdownInTheLoupeRestoresTheOverview)
{
    QGeoCoordinate const centre(60.0712345, 4.9312345);
    overview().setCenter(centre);
    overview().setScale(123457);
    ASSERT_TRUE(m_machine->activateState(7));
    hover(m_main, QEvent::HoverMove, QPointF(150, 120));
    // Makes sure the hover really changed the scale. Otherwise the restore check below would prove
    // nothing.
    ASSERT_NE(scaleOf(overview()), 123457);
    // leaveCurrentState reports which state it left. That this is the loupe confirms state 7 was
    // still current.
    EXPECT_EQ(m_machine->leaveCurrentState(), velmora::ecs::gui::StateTypes::Loupe);
    EXPECT_EQ(centreOf(overview()), centre);
    EXPECT_EQ(scaleOf(overview()), 123457);
    EXPECT_FALSE(contour().isVisible());
    // After leaving, the hover reaches no loupe, so the restored centre stays put.
    hover(m_main, QEvent::HoverMove, QPointF(300, 200));
    EXPECT_EQ(centreOf(overview()), centre);
}

TEST_F(MeasuringStatesTest, TheLoupeRestoresOnlyWhatItCouldRead)
{
    overview().setScale(80000);
    // The scale cannot be read when the loupe activates, so no scale is saved. It becomes readable
    // again before leaving.
    overview().setScaleUnreadable(true);
    ASSERT_TRUE(m_machine->activateState(7));
    hover(m_main, QEvent::HoverMove, QPointF(100, 100));
    overview().setScaleUnreadable(false);
    ASSERT_TRUE(m_machine->activateState(1));
    // With nothing saved, leaving keeps the best scale set by the hover.
    EXPECT_EQ(scaleOf(overview()), bestScale()) << "no scale was saved to go back to";
    // No setScale call may carry 0 or a negative value. This catches an unread out-parameter being
    // written back to the engine.
    for (sim::EngineCall const& call : overview().journal().calls("setScale"))
        EXPECT_GT(call.first.toDouble(), 0.0);
}

TEST_F(MeasuringStatesTest, TheLoupeLogsEachMissingLink)
{
    auto* loupe = state<velmora::ecs::gui::LoupeState>();
    ASSERT_NE(loupe, nullptr);
    struct Case {
        sim::SceneFBO* renamed;
        char const* message;
    };
    // The states find scene items by object name. Renaming one item makes that lookup fail, so
    // activate returns false and logs the matching message. The name is restored so each case
    // misses only one item.
    for (Case const& c : {Case{m_overview, "ov scene nullptr"}, Case{m_main, "main scene nullptr"}}) {
        QString const name = c.renamed->objectName();
        c.renamed->setObjectName("elsewhere");
        EXPECT_FALSE(loupe->activate());
        EXPECT_TRUE(m_log->contains(ERROR, c.message)) << c.message;
        c.renamed->setObjectName(name);
    }

    // Passed directly as the main scene item, it is found as an IScene but yields no engine scene.
    EnginelessItem engineless;
    loupe->updateLoupe(&engineless, QPointF(10, 10));
    EXPECT_TRUE(m_log->contains(ERROR, "mainSdkScene nullptr"));

    // The real overview is renamed away and an engineless item takes the name "overview". The
    // lookup succeeds, but the engine scene is missing. The content item parents the new item, so
    // Qt deletes it with its parent.
    m_overview->setObjectName("elsewhere");
    auto* enginelessOverview = new EnginelessItem(m_window->contentItem());
    enginelessOverview->setObjectName("overview");
    EXPECT_FALSE(loupe->activate());
    EXPECT_TRUE(m_log->contains(ERROR, "ov sdkScene nullptr"));
}

TEST_F(BareMeasuringTest, AMainSceneWithoutLayerSixGivesALoupeWithoutOutline)
{
    // No layers exist, so there is no layer 6. The loupe still centres the overview on the cursor
    // but never asks the main scene to redraw an outline.
    ASSERT_TRUE(m_machine->activateState(7));
    hover(m_main, QEvent::HoverMove, QPointF(250, 300));
    hover(m_main, QEvent::HoverMove, QPointF(260, 310));
    expectAt(centreOf(overview()), geo({260, 310}), "loupe");
    EXPECT_TRUE(mainScene().journal().calls("update").empty()) << "no outline to draw";
}

// --- Lens ---

TEST_F(MeasuringStatesTest, LeavingTheLensPutsTheOverviewScaleBack)
{
    // The lens saves the overview's scale at activation. Later changes to the scale do not alter
    // what leaving restores: 250000 comes back after 500000 and 1000000.
    overview().setScale(250000);
    ASSERT_TRUE(m_machine->activateState(9));
    EXPECT_EQ(state<velmora::ecs::gui::LensState>()->getCursorFileName(), "cursor_zoom.png");
    overview().setScale(500000);   // as the overview's scale buttons would
    overview().setScale(1000000);
    ASSERT_TRUE(m_machine->activateState(1));
    EXPECT_EQ(scaleOf(overview()), 250000);
}

// activate fails when the overview's scale cannot be read. deactivate afterwards must add no
// setScale call, compared by the call counts before and after.
TEST_F(MeasuringStatesTest, TheLensLogsAnUnreadableScaleAndLeavesTheOverviewAlone)
{
    overview().setScale(250000);
    overview().setScaleUnreadable(true);
    EXPECT_FALSE(state<velmora::ecs::gui::LensState>()->activate());
    EXPECT_TRUE(m_log->contains(ERROR, "failed to get ov scene scale"));
    overview().setScaleUnreadable(false);
    std::size_t const scales = overview().journal().calls("setScale").size();
    state<velmora::ecs::gui::LensState>()->deactivate();
    EXPECT_EQ(overview().journal().calls("setScale").size(), scales) << "no scale of 1 : 100 from nowhere";
}

TEST_F(MeasuringStatesTest, InTheLensInputActsAsInTheViewingState)
{
    // The lens passes input through as the viewing state would. A right click opens one radial
    // menu, a left drag pans the main scene, and one wheel notch of 120 gives exactly one zoom.
    ASSERT_TRUE(m_machine->activateState(9));
    QSignalSpy menus(m_window.get(), &VLMWindow::openRadialMenu);
    click(m_main, QPoint(200, 200), Qt::RightButton);
    EXPECT_EQ(menus.count(), 1);
    QGeoCoordinate const before = centreOf(mainScene());
    drag(m_main, QPoint(300, 300), {QPoint(310, 300), QPoint(360, 300)});
    EXPECT_GT(before.distanceTo(centreOf(mainScene())), 1.0);
    wheel(m_main, QPointF(400, 300), QPoint(0, 120));
    EXPECT_EQ(zooms(mainScene()).size(), 1u);
}

// --- EBL/VRM ---

TEST_F(MeasuringStatesTest, TheErblStartsAtOwnShipAndFollowsItsPositionButNotItsHeadingAlone)
{
    // The heading is set before the position, so the first position announcement already carries
    // heading 30.
    m_ship->setHdg(30.0, 0);
    shipAt(geo({400, 300}));
    ASSERT_TRUE(m_machine->activateState(4));
    EXPECT_TRUE(erblVisible());
    expectAt(erbl().origin(), geo({400, 300}), "own ship");
    EXPECT_EQ(erbl().heading(), 30.0);

    // The heading changes alone, with no new position, so setOrigin is not called. The next
    // position update carries heading 40 along with the new origin.
    std::size_t const origins = erbl().journal().calls("setOrigin").size();
    m_ship->setHdg(40.0, 0);
    EXPECT_EQ(erbl().journal().calls("setOrigin").size(), origins) << "a heading change alone";
    shipAt(geo({410, 300}));
    expectAt(erbl().origin(), geo({410, 300}), "moved ship");
    EXPECT_EQ(erbl().heading(), 40.0);

    // Leaving hides the layer and stops following. The origin stays at the last position seen
    // while active.
    ASSERT_TRUE(m_machine->activateState(1));
    EXPECT_FALSE(erblVisible());
    shipAt(geo({420, 300}));
    expectAt(erbl().origin(), geo({410, 300}), "no following while inactive");
}

TEST_F(MeasuringStatesTest, AnErblDragMeasuresFromItsStartUntilAClickReturnsTheOriginToOwnShip)
{
    m_ship->setHdg(30.0, 0);
    shipAt(geo({400, 300}));
    ASSERT_TRUE(m_machine->activateState(4));
    QGeoCoordinate const centre = centreOf(mainScene());

    // The drag sets the origin at its start and clears the heading to NaN, detaching the line from
    // own ship. The end point follows the cursor and the main scene does not pan.
    drag(m_main, QPoint(100, 100), {QPoint(150, 120), QPoint(200, 180)});
    expectAt(erbl().origin(), geo({100, 100}), "drag start");
    EXPECT_TRUE(std::isnan(erbl().heading()));
    expectAt(erbl().endPoint(), geo({200, 180}), "under the cursor");
    EXPECT_EQ(centreOf(mainScene()), centre) << "no panning";
    double bearing = 0;
    double distance = 0;
    // measure reports a bearing and distance between origin and end point. The distance is
    // positive because (100,100) and (200,180) differ.
    ASSERT_TRUE(erbl().measure(bearing, distance));
    EXPECT_GT(distance, 0.0);

    shipAt(geo({420, 310}));
    expectAt(erbl().origin(), geo({100, 100}), "no following after a drag");

    // A plain click puts the origin back on own ship's current position with its heading, sets the
    // end point at the click, and turns following on again.
    click(m_main, QPoint(500, 350));
    expectAt(erbl().origin(), geo({420, 310}), "back on own ship");
    EXPECT_EQ(erbl().heading(), 30.0);
    expectAt(erbl().endPoint(), geo({500, 350}), "click");
    shipAt(geo({430, 320}));
    expectAt(erbl().origin(), geo({430, 320}), "following again");
}

TEST_F(MeasuringStatesTest, ReenteringTheErblAfterADragPutsTheOriginOnOwnShipOnceWithoutFollowing)
{
    m_ship->setHdg(30.0, 0);
    shipAt(geo({400, 300}));
    ASSERT_TRUE(m_machine->activateState(4));
    drag(m_main, QPoint(100, 100), {QPoint(150, 120), QPoint(200, 180)});
    ASSERT_TRUE(m_machine->activateState(1));
    shipAt(geo({410, 300}));
    // Re-entry after a drag places the origin on own ship once, at activation. It does not follow
    // afterwards, and the end point from the earlier drag is kept.
    ASSERT_TRUE(m_machine->activateState(4));
    expectAt(erbl().origin(), geo({410, 300}), "own ship at activation");
    shipAt(geo({420, 300}));
    expectAt(erbl().origin(), geo({410, 300}), "not following");
    expectAt(erbl().endPoint(), geo({200, 180}), "the end point kept");
}

TEST_F(MeasuringStatesTest, AnErblDragStartingOffTheChartNeitherPansNorMovesTheLine)
{
    shipAt(geo({400, 300}));
    ASSERT_TRUE(m_machine->activateState(4));
    // At latitude 89.5 and scale 2000000, pixel (400,10) has no valid position, which the
    // assertion below checks.
    mainScene().setCenter(QGeoCoordinate(89.5, 5.0));
    mainScene().setScale(2000000);   // the upper part of the scene lies beyond the pole
    ASSERT_FALSE(mainScene().view().toGeo({400, 10}).isValid());
    std::size_t const origins = erbl().journal().calls("setOrigin").size();
    QGeoCoordinate const centre = centreOf(mainScene());
    // The drag starts where no position exists. Even though its later steps are on the chart, no
    // origin or end point is set and nothing pans.
    drag(m_main, QPoint(400, 10), {QPoint(400, 300), QPoint(400, 500)});
    EXPECT_EQ(erbl().journal().calls("setOrigin").size(), origins);
    EXPECT_TRUE(erbl().journal().calls("setEndPoint").empty());
    EXPECT_EQ(centreOf(mainScene()), centre);
}

TEST_F(MeasuringStatesTest, InTheErblTheOverviewAndTheRightButtonActAsInTheViewingState)
{
    shipAt(geo({400, 300}));
    ASSERT_TRUE(m_machine->activateState(4));
    QSignalSpy menus(m_window.get(), &VLMWindow::openRadialMenu);
    click(m_main, QPoint(200, 200), Qt::RightButton);
    EXPECT_EQ(menus.count(), 1);
    QGeoCoordinate const before = centreOf(overview());
    // A drag on the overview pans the overview and sets no EBL/VRM end point.
    drag(m_overview, QPoint(100, 100), {QPoint(110, 100), QPoint(150, 100)});
    EXPECT_GT(before.distanceTo(centreOf(overview())), 1.0);
    EXPECT_TRUE(erbl().journal().calls("setEndPoint").empty());
}

TEST_F(MeasuringStatesTest, TheErblWithoutOwnShipLogsAndFails)
{
    // With m_withShip false, the fixture gives the states no own ship. Activation then fails
    // before any origin is set.
    m_withShip = false;
    auto* erblState = state<velmora::ecs::gui::ERBLState>();
    EXPECT_FALSE(erblState->activate());
    EXPECT_TRUE(m_log->contains(ERROR, "ownship nullptr"));
    EXPECT_TRUE(erbl().journal().calls("setOrigin").empty());
}

TEST_F(BareMeasuringTest, TheErblWithoutItsLayerLogsAndFails)
{
    // Without layer 2, activation fails and logs the missing layer. The later click only checks
    // that input with no layer to draw on causes no crash.
    EXPECT_FALSE(state<velmora::ecs::gui::ERBLState>()->activate());
    EXPECT_TRUE(m_log->contains(ERROR, "erbl layer nullptr"));
    click(m_main, QPoint(200, 200));   // nothing to draw on, nothing breaks
}

// --- Zoom box ---

TEST_F(MeasuringStatesTest, TheZoomBoxZoomsByItsSizeAndCentresOnIt)
{
    struct Case {
        char const* name;
        QPoint from;
        QPoint to;
        // The same 400 x 100 box halves the scale when dragged downwards and doubles it when
        // dragged upwards. Boxes with one side of 40 pixels do not zoom and keep the centre.
        double factor;   // of the scale value; 1 for no zoom
    };
    Case const cases[] = {
        {"400 x 100 downwards", {200, 200}, {600, 300}, 0.5},
        {"400 x 100 upwards", {600, 300}, {200, 200}, 2.0},
        {"100 x 300 downwards", {300, 100}, {400, 400}, 0.5},
        {"300 x 40", {200, 200}, {500, 240}, 1.0},
        {"40 x 300", {200, 200}, {240, 500}, 1.0},
    };
    ASSERT_TRUE(m_machine->activateState(5));
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Centre and scale are reset for each case, so the cases do not depend on each other.
        QGeoCoordinate const centre(60.10, 4.85);
        mainScene().setCenter(centre);
        mainScene().setScale(40000);
        // Taken before the press, on the view the box is drawn over. For example, (200,200) to
        // (600,300) gives pixel (400,250).
        QGeoCoordinate const boxCentre = geo(QPointF(c.from + c.to) / 2);
        mouse(m_main, QEvent::MouseButtonPress, c.from);
        move(m_main, (c.from + c.to) / 2);
        move(m_main, c.to);
        // The box is drawn as four corners while the button is held.
        EXPECT_EQ(zoomBox().box().size(), 4) << "drawn while dragging";
        mouse(m_main, QEvent::MouseButtonRelease, c.to);
        EXPECT_DOUBLE_EQ(scaleOf(mainScene()), 40000 * c.factor);
        // If there is no zoom the centre stays where it was. Otherwise it moves to the box's
        // centre.
        expectAt(centreOf(mainScene()), c.factor == 1.0 ? centre : boxCentre, "centre");
        EXPECT_TRUE(zoomBox().box().isEmpty()) << "cleared at every release";
    }
}

TEST_F(MeasuringStatesTest, ABoxLeftDrawnWhenTheToolEndsIsCleared)
{
    ASSERT_TRUE(m_machine->activateState(5));
    mouse(m_main, QEvent::MouseButtonPress, QPoint(100, 100));
    move(m_main, QPoint(200, 200));
    // The box is still drawn when the tool is left mid-drag. Leaving for state 1 must clear it.
    ASSERT_EQ(zoomBox().box().size(), 4);
    ASSERT_TRUE(m_machine->activateState(1));
    EXPECT_TRUE(zoomBox().box().isEmpty());
}

TEST_F(MeasuringStatesTest, AZoomBoxClickNeitherZoomsNorPicksButTapsAndRightClicksActAsViewing)
{
    // A point of interest under the click: a viewing click offers its editor.
    QPoint const at(300, 300);
    // Places a chart object under `at`. A viewing click there would open the point-of-interest
    // editor.
    mainScene().placeObject(std::make_shared<sim::SimChartObject>(1000, 100002, geo(at),
                                                                  std::map<int, QVariant>{{1000002, 4}}));
    ASSERT_TRUE(m_machine->activateState(5));
    QSignalSpy editors(m_window.get(), &VLMWindow::showPoiEditWidget);
    QSignalSpy menus(m_window.get(), &VLMWindow::openRadialMenu);
    std::size_t const scales = mainScene().journal().calls("setScale").size();

    // In the zoom tool a left click opens no editor, yet the right button still opens the radial
    // menu.
    click(m_main, at);
    EXPECT_TRUE(editors.isEmpty());
    click(m_main, at, Qt::RightButton);
    EXPECT_EQ(menus.count(), 1);

    // A one-finger tap is handled as a viewing click and opens the editor once. Across the click,
    // right click and tap, the main scene gets no setScale.
    touch(m_main, QEvent::TouchBegin, {at});
    touch(m_main, QEvent::TouchEnd, {at});
    EXPECT_EQ(editors.count(), 1) << "a tap is a viewing click";
    EXPECT_EQ(mainScene().journal().calls("setScale").size(), scales);
}

TEST_F(MeasuringStatesTest, AOneFingerDragZoomsAtItsEnd)
{
    mainScene().setScale(40000);
    ASSERT_TRUE(m_machine->activateState(5));
    // The finger moves from (200,200) to (600,300), the same 400 x 100 downward box as the mouse
    // case, so 40000 halves to 20000 when the finger lifts.
    touch(m_main, QEvent::TouchBegin, {QPointF(200, 200)});
    touch(m_main, QEvent::TouchUpdate, {QPointF(400, 250)});
    touch(m_main, QEvent::TouchUpdate, {QPointF(600, 300)});
    touch(m_main, QEvent::TouchEnd, {QPointF(600, 300)});
    EXPECT_DOUBLE_EQ(scaleOf(mainScene()), 20000);
}

TEST_F(MeasuringStatesTest, ASceneWithoutWidthOrHeightZoomsNothing)
{
    mainScene().setScale(40000);
    ASSERT_TRUE(m_machine->activateState(5));
    // The first drag runs on an item with zero width, the second on one with zero height. Neither
    // changes the scale.
    m_main->setSize(QSizeF(0, 600));
    drag(m_main, QPoint(0, 100), {QPoint(0, 200), QPoint(0, 400)});
    m_main->setSize(QSizeF(800, 0));
    drag(m_main, QPoint(100, 0), {QPoint(300, 0), QPoint(500, 0)});
    EXPECT_EQ(scaleOf(mainScene()), 40000);
}

// --- ARPA acquisition ---

class ArpaAcquisitionTest : public MeasuringStatesTest {
protected:
    void SetUp() override
    {
        MeasuringStatesTest::SetUp();
        // The radar plugin is installed so acquire and cancel requests are recorded as tracker
        // calls. TearDown removes it.
        velmora::ecs::App::GetInstance()->setRadarPlugin(m_radar);
        m_targets.setOwnShip(m_ship.get());
        // Targets get own ship and scene access, and the access resolves only the name "main" to a
        // scene item.
        m_targets.setSceneAccess({[this]() -> velmora::ecs::gui::GuiBase* { return &m_gui; },
                                  [this](QString const& name) -> IScene* { return name == "main" ? m_main : nullptr; }});
        m_sdk->aisManager()->setScenes({&mainScene()});
        m_sdk->arpaManager()->setScenes({&mainScene()});
        m_ship->setHdg(10.0, 0);
        shipAt(geo({400, 300}));
        // 100 pixels to the nautical mile.
        double pixels = 0;
        ASSERT_TRUE(mainScene().pixelsPerNauticalMile(pixels));
        // pixelsPerNauticalMile falls as the scale value rises. Multiplying the scale by pixels /
        // 100 gives 100 pixels per nautical mile: at 250 pixels and scale 40000, the new scale is
        // 100000. The assertion checks the result.
        mainScene().setScale(scaleOf(mainScene()) * pixels / 100);
        ASSERT_TRUE(mainScene().pixelsPerNauticalMile(pixels));
        ASSERT_NEAR(pixels, 100, 1e-9);
        // The ARPA state is activated only after the scale is fixed, so every test starts in it at
        // 100 pixels per nautical mile.
        ASSERT_TRUE(m_machine->activateState(14));
    }
    void TearDown() override
    {
        // Clears the application-wide radar plugin before the base teardown, so no later test
        // finds this fixture's radar.
        velmora::ecs::App::GetInstance()->setRadarPlugin({});
        MeasuringStatesTest::TearDown();
    }
    // The cursor file name is read after the hover, because the state chooses it from what lies
    // under the last hover.
    QString cursorAfterHover(QPoint at)
    {
        hover(m_main, QEvent::HoverMove, at);
        return state<velmora::ecs::gui::ARPAState>()->getCursorFileName();
    }
    std::shared_ptr<sim::SimRadar> m_radar = std::make_shared<sim::SimRadar>();
};

TEST_F(ArpaAcquisitionTest, TheCursorTellsWhetherAClickAcquiresOrCancels)
{
    m_sdk->arpa().targets().add(sim::SimTarget::Arpa, 5)->setPosition(geo({100, 100}));
    m_sdk->ais().targets().add(sim::SimTarget::Ais, 257000001)->setPosition(geo({200, 100}));
    mainScene().placeObject(std::make_shared<sim::SimChartObject>(sim::SimSdkScene::kTargetKind, 52004, geo({300, 100}),
                                                                  std::map<int, QVariant>{},
                                                                  std::make_shared<TestTarget>(2, 257000009)));
    struct Case {
        QPoint at;
        char const* cursor;
    };
    // Over the ARPA target, and at (101,102) close to it, a click would cancel. Over the AIS
    // target, the chart target object and open water, it would acquire.
    for (Case const& c : {Case{{100, 100}, "cursor_arpa_remove.png"}, Case{{200, 100}, "cursor_arpa_add.png"},
                          Case{{300, 100}, "cursor_arpa_add.png"}, Case{{600, 500}, "cursor_arpa_add.png"},
                          Case{{101, 102}, "cursor_arpa_remove.png"}}) {
        QString const cursor = cursorAfterHover(c.at);
        EXPECT_EQ(cursor, c.cursor) << c.at.x() << ", " << c.at.y();
        // The operator sees it in every palette.
        for (char const* folder : {"Day/", "Dusk/", "Night/"}) {
            // Loads each chosen cursor from the Day, Dusk and Night resource folders. QImage stays
            // null when the file is missing.
            QImage const image(QStringLiteral(":/common/images/CursorIcons/") + folder + cursor);
            EXPECT_FALSE(image.isNull()) << folder << cursor.toStdString();
        }
    }
}

TEST_F(ArpaAcquisitionTest, AClickAcquiresOrCancelsWithinHalfThePickHalfSize)
{
    m_sdk->arpa().targets().add(sim::SimTarget::Arpa, 5)->setPosition(geo({100, 100}));
    hover(m_main, QEvent::HoverMove, QPointF(100, 100));
    click(m_main, QPoint(100, 100));
    hover(m_main, QEvent::HoverMove, QPointF(600, 500));
    click(m_main, QPoint(600, 500));

    // The first click, over the ARPA target, cancels. The second, on open water, acquires at the
    // clicked position. Both carry a search radius of 0.1.
    auto const calls = m_radar->trackerCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].operation, "cancel");
    EXPECT_EQ(calls[1].operation, "acquire");
    for (auto const& call : calls)
        EXPECT_NEAR(call.info.searchRadius, 0.1, 1e-9);
    QGeoCoordinate const acquired = geo({600, 500});
    EXPECT_NEAR(calls[1].info.latitude, acquired.latitude(), 1e-9);
    EXPECT_NEAR(calls[1].info.longitude, acquired.longitude(), 1e-9);
}

TEST_F(ArpaAcquisitionTest, AClickWithoutAHoverKeepsTheLastHoversChoice)
{
    // The first click has no hover before it and no target under it, so it acquires.
    click(m_main, QPoint(500, 400));   // a tap: no hover before it
    m_sdk->arpa().targets().add(sim::SimTarget::Arpa, 5)->setPosition(geo({100, 100}));
    hover(m_main, QEvent::HoverMove, QPointF(100, 100));
    // This tap also comes without a hover of its own, so it uses the choice of the last hover,
    // over the ARPA target, and cancels even though (500,400) is open water.
    touch(m_main, QEvent::TouchBegin, {QPointF(500, 400)});
    touch(m_main, QEvent::TouchEnd, {QPointF(500, 400)});
    auto const calls = m_radar->trackerCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].operation, "acquire");
    EXPECT_EQ(calls[1].operation, "cancel") << "the earlier hover left an ARPA target";

    QSignalSpy menus(m_window.get(), &VLMWindow::openRadialMenu);
    click(m_main, QPoint(200, 200), Qt::RightButton);
    EXPECT_EQ(menus.count(), 1);
}

// A click on open water acquires nothing: the information strip says why and what to do.
TEST_F(ArpaAcquisitionTest, AClickOnOpenWaterSaysThatNothingWasAcquired)
{
    // Collects each message passed to addMessage. The using-declaration keeps TestGui's other
    // addMessage overloads visible despite the override.
    class RecordingGui : public TestGui {
    public:
        using TestGui::addMessage;
        void addMessage(QString const& message, int) override { messages << message; }
        QStringList messages;
    } recording;
    velmora::ecs::gui::StateServices with = services();
    with.gui = [&recording]() -> velmora::ecs::gui::GuiShell* { return &recording; };
    // A second machine is built on the same window with only the gui service replaced, so the
    // message goes to `recording`.
    StateMachine machine(m_window.get(), with);
    ASSERT_TRUE(machine.initialize());
    ASSERT_TRUE(machine.activateState(14));
    click(m_main, QPoint(600, 500));
    ASSERT_EQ(m_radar->trackerCalls().size(), 1u);
    EXPECT_EQ(recording.messages,
              QStringList{"No target acquired: the radar has no echo there. Click on an echo to acquire it."});
}

TEST_F(ArpaAcquisitionTest, MissingLinksAreLoggedAndTheClickDropped)
{
    auto* arpa = state<velmora::ecs::gui::ARPAState>();
    // Called directly with a null scene and then with an engineless one, each logs its own message
    // and drops the click.
    arpa->processClick(nullptr, QPointF(10, 10));
    EXPECT_TRUE(m_log->contains(ERROR, "scene nullptr"));
    EnginelessItem engineless;
    arpa->processClick(&engineless, QPointF(10, 10));
    EXPECT_TRUE(m_log->contains(ERROR, "sdk scene nullptr"));

    velmora::ecs::gui::StateServices without = services();
    // A third machine gets a targets service that returns null. A click in its ARPA state logs and
    // requests no tracking.
    without.targets = [] { return static_cast<velmora::ecs::vessel::Targets*>(nullptr); };
    StateMachine machine(m_window.get(), without);
    ASSERT_TRUE(machine.initialize());
    ASSERT_TRUE(machine.activateState(14));
    click(m_main, QPoint(300, 300));
    EXPECT_TRUE(m_log->contains(ERROR, "targets nullptr"));
    EXPECT_TRUE(m_radar->trackerCalls().empty());
}

// --- Points of interest ---

TEST_F(MeasuringStatesTest, APoiClickHandsItsPositionToThePointsOfInterestModelWhenThereIsOne)
{
    ASSERT_TRUE(m_machine->activateState(10));
    // In state 10, while no points-of-interest model is set, a main-scene click only logs.
    click(m_main, QPoint(300, 200));
    EXPECT_TRUE(m_log->contains(ERROR, "model nullptr"));

    TestPointsOfInterest points;
    m_gui.pointsOfInterestsModel = &points;
    // A click on the overview is handled as a viewing click and adds nothing to the model.
    click(m_overview, QPoint(100, 100));
    EXPECT_TRUE(points.added.empty()) << "the overview click is the viewing state's";
    click(m_main, QPoint(300, 200));
    ASSERT_EQ(points.added.size(), 1u);
    expectAt(points.added[0], geo({300, 200}), "clicked");

    // Moves the view so that pixel (400,10) has no valid position. A click there logs and adds no
    // point.
    mainScene().setCenter(QGeoCoordinate(89.5, 5.0));
    mainScene().setScale(2000000);
    click(m_main, QPoint(400, 10));
    EXPECT_TRUE(m_log->contains(ERROR, "scenePosToGeoCoordinate nullptr"));
    EXPECT_EQ(points.added.size(), 1u);
    // `points` is local to this test, but m_gui belongs to the fixture. The pointer is cleared so
    // that m_gui does not keep the model's address after the test ends.
    m_gui.pointsOfInterestsModel = nullptr;
}

} // namespace
} // namespace scenetest

#include "MeasuringStatesTest.moc"
