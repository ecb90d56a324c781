// Route editing on the simulated bridge: a working copy left in the routes database by an
// interrupted edit is reopened at start; a waypoint dragged, one appended on the main scene in
// the route editing state and one by "Create WP", then Save, leave the route stored once, one
// version higher, with the route's legs on every waypoint, and the chart shows it.

#include "BridgeFixture.h"

#include "SimRouteEditor.h"
#include "SimRoutesDatabaseManager.h"

#include <PostgresServer.h>
#include <TextLayout.h>

#include <QGeoCoordinate>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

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
    sim::SimRoutesManager& chartRoutes() { return session().bridge().chartEngine()->manager()->routes(); }
    QObject* contextObject(char const* name)
    {
        QQuickWindow* window = session().mainWindow();
        QQmlContext* context = window ? QQmlEngine::contextForObject(window) : nullptr;
        return context ? context->contextProperty(name).value<QObject*>() : nullptr;
    }
    // The routes module's database, as the module sees it; working copies of other tests removed.
    std::shared_ptr<IRoutesDatabase> openDatabase()
    {
        // The server's address is known once the fixture has started it.
        m_databaseManager = std::make_unique<sim::SimRoutesDatabaseManager>(sim::RoutesDatabaseSettings::fromEnvironment());
        std::shared_ptr<IRoutesDatabase> database = m_databaseManager->database().lock();
        std::vector<std::wstring> ids;
        if (database && database->getRouteIds(ids)) {
            for (std::wstring const& id : ids) {
                if (id.find(L"EditableRoute") != std::wstring::npos)
                    database->deleteRoute(id);
            }
        }
        return database;
    }
    static bool stored(IRoutesDatabase& database, std::wstring const& uid, Route* route = nullptr)
    {
        Route found;
        bool const there = database.loadRoute(uid, found);
        if (there && route)
            *route = found;
        return there;
    }

    std::unique_ptr<sim::SimRoutesDatabaseManager> m_databaseManager;
};

TEST_F(RouteEditingBridgeTest, AnInterruptedEditIsReopenedEditedOnTheChartAndSaved)
{
    if (testsupport::PostgresServer::binaryFolder().isEmpty())
        GTEST_SKIP() << "no PostgreSQL server binaries: no stored routes";
    // With the server installed, a database that cannot be reached is a fault, not a reason to skip.
    std::shared_ptr<IRoutesDatabase> database = openDatabase();
    ASSERT_NE(database, nullptr) << "the routes database cannot be reached";
    std::wstring const key = L"e2e-" + std::to_wstring(QDateTime::currentMSecsSinceEpoch());
    Route original;
    original.uid = key;
    original.name = L"Velmholm approach";
    original.version = 2;
    // Legs of 10 kn with cross-track limits of 278 m to port and 185 m to starboard; the last
    // waypoint's leg is empty (0 kn, no limits), as the sample route files leave it.
    for (QGeoCoordinate const& at : {QGeoCoordinate(60.080, 4.800), QGeoCoordinate(60.090, 4.860),
                                     QGeoCoordinate(60.105, 4.900)}) {
        Waypoint waypoint;
        waypoint.position = at;
        waypoint.plannedSpeed = 10.0;
        waypoint.xtdPort = 0.15;
        waypoint.xtdStarboard = 0.1;
        original.waypoints.push_back(waypoint);
    }
    original.waypoints.back().plannedSpeed = 0.0;
    original.waypoints.back().xtdPort = 0.0;
    original.waypoints.back().xtdStarboard = 0.0;
    ASSERT_TRUE(database->writeRoute(original));
    // What the last run left: the working copy of the route being edited.
    Route working = original;
    working.uid = L"EditableRoute_" + key;
    ASSERT_TRUE(database->writeRoute(working));

    sim::SceneFBO* main = startBridge();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(testsupport::waitFor([this] { return chartRoutes().isEditing(); }, "the working copy reopened"));
    ASSERT_EQ(chartRoutes().route()->waypoints().size(), 3u);
    QObject* editor = contextObject("RoutesEditModel");
    ASSERT_NE(editor, nullptr);
    // The reopened copy is first scheduled; the editor moves no waypoint until that has ended.
    ASSERT_TRUE(testsupport::waitFor([&] { return !editor->property("isBusy").toBool(); }, "the schedule"));

    ASSERT_TRUE(QMetaObject::invokeMethod(session().mainWindow(), "activateState", Q_ARG(int, 2)));
    QGeoCoordinate const waypoint = original.waypoints[1].position;
    main->setSceneScale(20000);
    main->setGeoCenter(waypoint.latitude(), waypoint.longitude());
    QQuickWindow* window = session().mainWindow();

    // Drag the middle waypoint.
    QPointF const from = main->simScene().view().toPixel(waypoint);
    QPointF const to = from + QPointF(60, -40);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, main->mapToScene(from).toPoint());
    QTest::mouseMove(window, main->mapToScene(from + QPointF(20, -10)).toPoint());
    QTest::mouseMove(window, main->mapToScene(to).toPoint());
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, main->mapToScene(to).toPoint());
    QGeoCoordinate const dropped = main->simScene().view().toGeo(to);
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            Route copy;
            return stored(*database, working.uid, &copy) && copy.waypoints.size() == 3
                   && copy.waypoints[1].position.distanceTo(waypoint) > 300.0;
        },
        "the dragged waypoint stored in the working copy"));
    // The drop recalculates the route; the editor takes no new waypoint until that has ended.
    ASSERT_TRUE(testsupport::waitFor([&] { return !editor->property("isBusy").toBool(); }, "the recalculation"));

    // A click on open chart appends a waypoint there.
    QPointF const open = from + QPointF(-150, 150);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, main->mapToScene(open).toPoint());
    ASSERT_TRUE(testsupport::waitFor([this] { return chartRoutes().route()->waypoints().size() == 4; },
                                     "the appended waypoint on the chart"));
    ASSERT_TRUE(testsupport::waitFor([&] { return !editor->property("isBusy").toBool(); }, "the schedule"));

    // "Create WP" pressed on the planning page appends one waypoint, at the scene's centre: the
    // click before it and the button make two, one each.
    QObject* routesList = contextObject("RoutesListModel");
    ASSERT_NE(routesList, nullptr);
    routesList->setProperty("widgetMode", 1);
    QMetaObject::invokeMethod(window, "showBasementWidget", Q_ARG(QVariant, "Routes"), Q_ARG(QVariant, true));
    ASSERT_TRUE(testsupport::waitFor([window] { return testsupport::findItem(window->contentItem(), "createWpButton"); },
                                     "the planning page"));
    QQuickItem* create = testsupport::findItem(window->contentItem(), "createWpButton");
    ASSERT_NE(create, nullptr);
    ASSERT_TRUE(testsupport::waitFor([create] { return testsupport::shown(create) && create->isEnabled(); },
                                     "the planning page's Create WP"));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      create->mapToScene(QPointF(create->width() / 2, create->height() / 2)).toPoint());
    ASSERT_TRUE(testsupport::waitFor([this] { return chartRoutes().route()->waypoints().size() == 5; },
                                     "the waypoint of Create WP"));
    ASSERT_TRUE(testsupport::waitFor([&] { return !editor->property("isBusy").toBool(); }, "the schedule"));
    QTest::qWait(200);
    ASSERT_EQ(chartRoutes().route()->waypoints().size(), 5u) << "one press, one waypoint";

    bool saved = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(editor, "btnSaveEditRouteClicked", Q_RETURN_ARG(bool, saved)));
    EXPECT_TRUE(saved);
    EXPECT_FALSE(chartRoutes().isEditing());

    Route result;
    ASSERT_TRUE(stored(*database, key, &result));
    EXPECT_FALSE(stored(*database, working.uid));
    EXPECT_EQ(result.version, 3);
    ASSERT_EQ(result.waypoints.size(), 5u);
    // The added waypoints' legs are the route's own, and so is the leg that the former last
    // waypoint now starts: no leg is left at 0 kn.
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(result.waypoints[i].legGeometry, result.waypoints[1].legGeometry);
        EXPECT_DOUBLE_EQ(result.waypoints[i].plannedSpeed, 10.0);
        EXPECT_DOUBLE_EQ(result.waypoints[i].xtdPort, 0.15);
        EXPECT_DOUBLE_EQ(result.waypoints[i].xtdStarboard, 0.1);
    }
    // Where the pointer let go, within the few pixels the window's whole-pixel events allow.
    EXPECT_LT(result.waypoints[1].position.distanceTo(dropped), 20.0);
    // The chart shows the saved route.
    std::vector<QGeoCoordinate> const shown = chartRoutes().route()->waypoints();
    ASSERT_EQ(shown.size(), 5u);
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_LT(shown[i].distanceTo(result.waypoints[i].position), 0.01) << i;
    database->deleteRoute(key);
}

} // namespace
