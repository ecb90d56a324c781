// Route editing on the simulated bridge: a waypoint of the stand-in route dragged on the main
// scene in the route editing state stays moved after a restart.

#include "BridgeFixture.h"

#include "SimRouteEditor.h"

#include <QGeoCoordinate>
#include <QQuickWindow>
#include <QTest>

namespace {

class RouteEditingBridgeTest : public BridgeTest {
protected:
    // Starts the bridge with the licence agreed; the main scene item.
    sim::SceneFBO* startBridge()
    {
        start();
        EXPECT_TRUE(waitForScenesReady());
        EXPECT_TRUE(agreeToLicence());
        return session().mainWindow()->findChild<sim::SceneFBO*>("main");
    }
    std::shared_ptr<sim::SimRouteEditor> route()
    {
        return session().bridge().chartEngine()->manager()->routes().route();
    }
};

TEST_F(RouteEditingBridgeTest, ADraggedWaypointStaysMovedAfterARestart)
{
    sim::SceneFBO* main = startBridge();
    ASSERT_NE(main, nullptr);
    ASSERT_NE(route(), nullptr);
    QGeoCoordinate const waypoint = route()->waypoints().at(1);
    ASSERT_TRUE(QMetaObject::invokeMethod(session().mainWindow(), "activateState", Q_ARG(int, 2)));

    main->setSceneScale(20000);
    main->setGeoCenter(waypoint.latitude(), waypoint.longitude());
    QPointF const from = main->simScene().view().toPixel(waypoint);
    QPointF const to = from + QPointF(60, -40);
    QGeoCoordinate const target = main->simScene().view().toGeo(to);
    QQuickWindow* window = session().mainWindow();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, main->mapToScene(from).toPoint());
    QTest::mouseMove(window, main->mapToScene(from + QPointF(20, -10)).toPoint());
    QTest::mouseMove(window, main->mapToScene(to).toPoint());
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, main->mapToScene(to).toPoint());
    ASSERT_TRUE(testsupport::waitFor([this] { return !route()->journal().calls("save").empty(); }, "route saved"));
    session().stop();
    m_session.reset();

    startBridge();
    QGeoCoordinate const moved = route()->waypoints().at(1);
    // Where the pointer let go, within the few pixels the window's whole-pixel events and the
    // sailing ship's view allow (20 m at this scale); the drag itself was some 400 m.
    EXPECT_LT(moved.distanceTo(target), 20.0);
    EXPECT_GT(moved.distanceTo(waypoint), 300.0);
    EXPECT_EQ(route()->waypoints().size(), 4u);
}

} // namespace
