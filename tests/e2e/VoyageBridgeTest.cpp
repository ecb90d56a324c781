// A voyage on the simulated bridge: a stored sample route, its key left in the common data as by an
// earlier run, is activated again at start; the engine's answer (event 36) comes through the
// dispatcher thread; with the ship set off the route the cross-track alarm stands, and the end of
// the voyage takes every voyage alert away. During the voyage the strip, the "Route" page and the
// cross-track channel show the route and own ship.

#include "BridgeFixture.h"
#include "SimChartEngine.h"
#include "SimRouteEditor.h"
#include "SimRoutesDatabaseManager.h"
#include "SimShip.h"
#include "SimSiblings.h"

#include <PostgresServer.h>
#include <QuickItems.h>

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

#include <velmora/event_dispatch/Events.h>

namespace {

class VoyageBridgeTest : public BridgeTest {
protected:
    QObject* contextObject(char const* name)
    {
        QQuickWindow* window = session().mainWindow();
        QQmlContext* context = window ? QQmlEngine::contextForObject(window) : nullptr;
        return context ? context->contextProperty(name).value<QObject*>() : nullptr;
    }
    // The key the route store logged for the route of that name; empty until then.
    std::string loadedKey(std::string const& name)
    {
        std::string const marker = "route loaded: ";
        for (sim::LoggedLine const& line : logger().linesContaining(marker)) {
            std::size_t const at = line.text.find(marker);
            std::string const rest = line.text.substr(at + marker.size());
            std::size_t const blank = rest.find(' ');
            if (blank != std::string::npos && rest.substr(blank + 1) == name)
                return rest.substr(0, blank);
        }
        return {};
    }
    // The route's key, and its name as the module keeps it beside the key (none: a record
    // written before the name was kept).
    void storeActiveRoute(std::string const& uid, QString const& name = QString())
    {
        QString const path = configFolder() + "/common_data.json";
        QFile file(path);
        QJsonObject data;
        if (file.open(QIODevice::ReadOnly))
            data = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        data.insert("ACTIVATED_ROUTE_ID", QString::fromStdString(uid));
        if (!name.isEmpty())
            data.insert("ACTIVATED_ROUTE_NAME", name);
        ASSERT_TRUE(QDir().mkpath(configFolder()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(data).toJson());
    }
    std::vector<std::string> voyageAlerts()
    {
        std::vector<std::string> keys;
        for (sim::StandingAlert const& alert : session().bridge().alerts()->alertsManager()->standing()) {
            for (char const* mnemonic : {"XTDError.", "XTDPredictError.", "TurnCourse.", "TwolIn.", "ActiveVoyageEvent_"}) {
                if (alert.key.rfind(mnemonic, 0) == 0)
                    keys.push_back(alert.key);
            }
        }
        return keys;
    }
    // The voyage summary the strips read: the route's rows with the engine's depths, and the
    // tracking steps' values.
    void expectVoyageSummary(QString const& routeName)
    {
        auto* summary = qobject_cast<QAbstractItemModel*>(contextObject("VoyageModel"));
        ASSERT_NE(summary, nullptr);
        auto call = [summary](char const* method, auto result) {
            using Result = decltype(result);
            EXPECT_TRUE(QMetaObject::invokeMethod(
                summary, method, QReturnArgument<Result>(QMetaType::typeName(qMetaTypeId<Result>()), result)))
                << method;
            return result;
        };
        EXPECT_EQ(call("voyageName", QString()), routeName);
        ASSERT_GT(summary->rowCount(), 1);
        int const depthRole = summary->roleNames().key("DepthRole");
        EXPECT_TRUE(testsupport::waitFor(
            [&] {
                for (int row = 0; row < summary->rowCount(); ++row) {
                    if (summary->data(summary->index(row, 0), depthRole).toDouble() > 0.0)
                        return true;
                }
                return false;
            },
            "the depths under the waypoints", 60000));
        EXPECT_TRUE(testsupport::waitFor([&] { return call("nextWpIndex", 0) > 0; }, "a tracking step", 60000));
        EXPECT_GT(call("distanceToEnd", 0.0), 0.0);
        EXPECT_GT(call("voyageDistance", 0.0), 0.0);
    }
    // Starts the bridge with the sample route "Sound south" (stored under its file's stem) left
    // active in the common data, as a ship restarts its voyage. Null when the voyage did not start.
    QObject* startWithActiveRoute(std::string const& key = "Sound_south", std::string const& name = "Sound south")
    {
        auto const failed = [](::testing::AssertionResult const& result) {
            if (!result)
                ADD_FAILURE() << result.message();
            return !result;
        };
        storeActiveRoute(key);
        if (::testing::Test::HasFatalFailure())
            return nullptr;
        start({}, true);
        if (failed(waitForScenesReady()))
            return nullptr;
        QObject* voyage = contextObject("VoyageProcessor");
        if (!voyage || failed(testsupport::waitFor([&] { return voyage->property("isVoyageActivated").toBool(); },
                                                   "the voyage started", 60000)))
            return nullptr;
        EXPECT_EQ(loadedKey(name), key);
        return voyage;
    }
    // Sets the sailing ship this far before the waypoint of the active route with that index, on
    // the leg to it (the ship sails on her own course from there), and waits for the turn alarm.
    ::testing::AssertionResult turnAlarmBefore(unsigned waypoint, double metres, std::wstring const& text)
    {
        std::shared_ptr<sim::SimSdkManager> const engine = session().bridge().chartEngine()->manager();
        std::shared_ptr<Route const> const route = engine ? engine->routes().activeRoute() : nullptr;
        if (!route || waypoint == 0 || waypoint >= route->waypoints.size())
            return ::testing::AssertionFailure() << "no such waypoint of the active route";
        QGeoCoordinate const turn = route->waypoints[waypoint].position;
        QGeoCoordinate const target =
            turn.atDistanceAndAzimuth(metres, turn.azimuthTo(route->waypoints[waypoint - 1].position));
        QGeoCoordinate ship;
        engine->ownship().ownship(0)->getPosition(ship);
        if (!ship.isValid())
            return ::testing::AssertionFailure() << "own ship has no position";
        velmora::event_dispatch::EventIdentity identity;
        identity.source = "test";
        session().bridge().dispatcher()->send(sim::ShipOffset::kEventId,
                                              sim::ShipOffset{ship.azimuthTo(target), ship.distanceTo(target)},
                                              identity);
        std::wstring shown;
        ::testing::AssertionResult result = testsupport::waitFor(
            [&] {
                for (sim::StandingAlert const& alert : session().bridge().alerts()->alertsManager()->standing()) {
                    if (alert.key.rfind("TurnCourse.", 0) == 0)
                        shown = alert.text;
                }
                return shown == text;
            },
            "the turn alarm", 60000);
        if (!result)
            result << " (the turn alarm read \"" << QString::fromStdWString(shown).toStdString() << "\")";
        return result;
    }
    // The waypoints of the voyage summary; none without it.
    QStringList voyageWaypoints()
    {
        QStringList waypoints;
        if (QObject* summary = contextObject("VoyageModel"))
            QMetaObject::invokeMethod(summary, "getWpList", Q_RETURN_ARG(QStringList, waypoints));
        return waypoints;
    }
    QQuickItem* item(char const* name)
    {
        QQuickWindow* window = session().mainWindow();
        return window ? testsupport::findItem(window->contentItem(), QString::fromLatin1(name)) : nullptr;
    }
    // The route the main scene draws as the active one; empty when none is drawn.
    QList<QGeoCoordinate> activeRouteDrawn()
    {
        QQuickWindow* window = session().mainWindow();
        auto* main = window ? window->findChild<sim::SceneFBO*>("main") : nullptr;
        if (!main)
            return {};
        std::map<int, sim::LayerDrawing> const drawings = main->simScene().layerDrawings();
        auto const found = drawings.find(sim::SimRoutesManager::kActiveRouteDrawing);
        if (found == drawings.end() || !found->second.visible
            || found->second.stroke != sim::LayerDrawing::Stroke::ActiveRoute)
            return {};
        return found->second.polyline;
    }
    // The routes list's eye of the named route (its ShowRole); invalid while the route is not listed.
    static QVariant routeEye(QAbstractItemModel const& list, QString const& name)
    {
        constexpr int kNameRole = 257;
        constexpr int kShowRole = 263;
        for (int row = 0; row < list.rowCount(); ++row) {
            if (list.data(list.index(row, 0), kNameRole).toString() == name)
                return list.data(list.index(row, 0), kShowRole);
        }
        return {};
    }
    bool engineAnswered(int eventId)
    {
        for (sim::SentEvent const& event : session().bridge().dispatcher()->sentEvents()) {
            if (event.eventId == eventId && event.identity.source == "engine")
                return true;
        }
        return false;
    }
};

TEST_F(VoyageBridgeTest, AStoredRouteIsActivatedAtStartTrackedOffItsTrackAndEnded)
{
    if (testsupport::PostgresServer::binaryFolder().isEmpty())
        GTEST_SKIP() << "no PostgreSQL server binaries: no stored routes";
    QObject* voyage = startWithActiveRoute();
    ASSERT_NE(voyage, nullptr);
    EXPECT_TRUE(engineAnswered(velmora::event_dispatch::VoyageActivated));
    EXPECT_TRUE(voyageAlerts().empty()) << "on track";
    expectVoyageSummary("Sound south");
    // The monitored route is on the chart as the active route without being shown from the list.
    std::shared_ptr<sim::SimSdkManager> const engine = session().bridge().chartEngine()->manager();
    ASSERT_NE(engine, nullptr);
    std::shared_ptr<Route const> const active = engine->routes().activeRoute();
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(engine->routes().shownRoutes().empty());
    QList<QGeoCoordinate> const drawn = activeRouteDrawn();
    ASSERT_EQ(drawn.size(), static_cast<int>(active->waypoints.size()));
    EXPECT_EQ(drawn.front(), active->waypoints.front().position);
    EXPECT_EQ(drawn.back(), active->waypoints.back().position);
    // The routes list's eye says so.
    auto* const list = qobject_cast<QAbstractItemModel*>(contextObject("RoutesListModel"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(testsupport::waitFor([&] { return routeEye(*list, "Sound south") == QVariant(true); },
                                     "the active route's eye open"));

    velmora::event_dispatch::EventIdentity identity;
    identity.source = "test";
    session().bridge().dispatcher()->send(sim::ShipOffset::kEventId, sim::ShipOffset{90.0, 600.0}, identity);
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            auto const keys = voyageAlerts();
            return std::find(keys.begin(), keys.end(), "XTDError.3024") != keys.end();
        },
        "the cross-track alarm", 60000));

    ASSERT_TRUE(QMetaObject::invokeMethod(voyage, "deactivateVoyage"));
    ASSERT_TRUE(testsupport::waitFor([&] { return !voyage->property("isVoyageActivated").toBool(); },
                                     "the voyage ended", 60000));
    EXPECT_TRUE(engineAnswered(velmora::event_dispatch::VoyageDeactivated));
    EXPECT_TRUE(voyageAlerts().empty());
    EXPECT_TRUE(activeRouteDrawn().empty()) << "no active route once the voyage ended";
    EXPECT_EQ(routeEye(*list, "Sound south"), QVariant(false));
    EXPECT_FALSE(voyage->property("isVoyageStatusProcessing").toBool());
}

// Saved in the route editor with its first waypoint deleted, the monitored route is the one the
// bridge follows at once: the engine monitors and draws the saved waypoints, and the strip and the
// voyage summary show them, with the voyage running on.
TEST_F(VoyageBridgeTest, TheMonitoredRouteSavedWithoutItsFirstWaypointIsTheRouteFollowed)
{
    if (testsupport::PostgresServer::binaryFolder().isEmpty())
        GTEST_SKIP() << "no PostgreSQL server binaries: no stored routes";
    QObject* voyage = startWithActiveRoute();
    ASSERT_NE(voyage, nullptr);
    // The sample route is written back as it was for the tests after this one (the database
    // outlives the bridge).
    sim::SimRoutesDatabaseManager databaseManager(sim::RoutesDatabaseSettings::fromEnvironment());
    std::shared_ptr<IRoutesDatabase> const database = databaseManager.database().lock();
    ASSERT_NE(database, nullptr);
    Route original;
    ASSERT_TRUE(database->loadRoute(L"Sound_south", original));
    struct WriteBack {
        IRoutesDatabase& database;
        Route const& route;
        ~WriteBack() { EXPECT_TRUE(database.writeRoute(route)); }
    } const writeBack{*database, original};
    std::shared_ptr<sim::SimSdkManager> const engine = session().bridge().chartEngine()->manager();
    ASSERT_NE(engine, nullptr);
    auto const monitored = [&engine] {
        std::vector<QGeoCoordinate> positions;
        if (std::shared_ptr<Route const> const active = engine->routes().activeRoute()) {
            for (Waypoint const& waypoint : active->waypoints)
                positions.push_back(waypoint.position);
        }
        return positions;
    };
    std::vector<QGeoCoordinate> const before = monitored();
    ASSERT_EQ(before.size(), 3u);
    auto* list = qobject_cast<QAbstractItemModel*>(contextObject("RoutesListModel"));
    QObject* editor = contextObject("RoutesEditModel");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(editor, nullptr);
    int row = -1;
    for (int index = 0; index < list->rowCount(); ++index) {
        if (list->data(list->index(index, 0), 257).toString() == "Sound south")
            row = index;
    }
    ASSERT_GE(row, 0);
    ASSERT_TRUE(QMetaObject::invokeMethod(list, "btnEditRouteClicked", Q_ARG(int, row)));
    EXPECT_TRUE(editor->property("editsMonitoredRoute").toBool());
    ASSERT_TRUE(QMetaObject::invokeMethod(editor, "btnDeleteWpClicked", Q_ARG(QVariantList, QVariantList{0})));
    bool saved = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(editor, "btnSaveEditRouteClicked", Q_RETURN_ARG(bool, saved)));

    std::vector<QGeoCoordinate> const expected(before.begin() + 1, before.end());
    ASSERT_TRUE(testsupport::waitFor([&] { return monitored() == expected; }, "the saved route monitored", 60000));
    ASSERT_TRUE(testsupport::waitFor([&] { return !voyage->property("isVoyageStatusProcessing").toBool(); },
                                     "the restart answered", 60000));
    EXPECT_TRUE(voyage->property("isVoyageActivated").toBool());
    EXPECT_TRUE(testsupport::waitFor([&] { return activeRouteDrawn().size() == 2; }, "the saved route drawn", 60000));
    EXPECT_EQ(voyageWaypoints().size(), 2);
    QQuickItem* marks = item("voyageMarks");
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(marks->property("count").toInt(), 2) << "the strip shows the saved waypoints";
}

// A start that finds the route of the last voyage no longer stored says so in the information
// dialog, which opens only once the licence agreement that covers the window at start is closed:
// a timed message would fold away under it unread.
TEST_F(VoyageBridgeTest, AStartWithoutTheStoredActiveRouteSaysSoOnceTheLicenceAgreementIsClosed)
{
    storeActiveRoute("Gone_route", "Gone route");
    start();
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_TRUE(testsupport::waitFor([&] { return !logger().linesContaining("Failed to activate voyage Gone_route").empty(); },
                                     "the start-up attempts given up", 60000));
    QTest::qWait(200);
    QQuickItem* licence = item("dialogLicense");
    ASSERT_NE(licence, nullptr);
    ASSERT_TRUE(licence->isVisible());
    QQuickItem* information = item("infoDialog");
    EXPECT_TRUE(!information || !information->isVisible()) << "not under the licence agreement";

    ASSERT_TRUE(agreeToLicence());
    ASSERT_TRUE(testsupport::waitFor([&] { return (information = item("infoDialog")) && information->isVisible(); },
                                     "the information opened"));
    EXPECT_EQ(information->property("title").toString(),
              "Failed to activate existing route: the route \"Gone route\" monitored before the last shutdown is no "
              "longer stored. Route monitoring is off.");
}

TEST_F(VoyageBridgeTest, TheStripThePageAndTheChannelShowTheActiveRouteAndOwnShip)
{
    if (testsupport::PostgresServer::binaryFolder().isEmpty())
        GTEST_SKIP() << "no PostgreSQL server binaries: no stored routes";
    ASSERT_NE(startWithActiveRoute(), nullptr);
    QStringList const waypoints = voyageWaypoints();
    ASSERT_GT(waypoints.size(), 1);

    // The strip: a mark per waypoint, own ship on the bar once the first parameters came.
    QQuickItem* strip = item("voyageWidget");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_GT(strip->height(), 0);
    QQuickItem* marks = item("voyageMarks");
    ASSERT_NE(marks, nullptr);
    EXPECT_EQ(marks->property("count").toInt(), waypoints.size());
    EXPECT_TRUE(testsupport::waitFor([&] { return item("voyageShip") && item("voyageShip")->isVisible(); },
                                     "own ship on the strip", 60000));
    // The strip shows the voyage at both screen sizes: the waypoints in their order along the
    // whole strip, all within it and within the window, and own ship between the first and the last.
    QQuickWindow* window = session().mainWindow();
    for (QSize const size : {QSize(1920, 1080), QSize(1280, 800)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        window->showNormal();
        window->resize(size);
        ASSERT_TRUE(testsupport::waitFor([&] { return window->size() == size; }, "the window at its size"));
        QTest::qWait(100);
        auto sceneRect = [](QQuickItem* shown) {
            return shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height()));
        };
        QRectF const bar = sceneRect(strip);
        EXPECT_TRUE(QRectF(0, 0, size.width(), size.height()).contains(bar));
        EXPECT_GT(bar.width(), size.width() / 2.0);
        double previous = -1.0;
        QRectF first;
        QRectF last;
        for (int index = 0; index < waypoints.size(); ++index) {
            QQuickItem* mark = item(("voyageMark" + std::to_string(index)).c_str());
            ASSERT_NE(mark, nullptr) << index;
            QRectF const place = sceneRect(mark);
            EXPECT_TRUE(bar.adjusted(-1, -1, 1, 1).contains(place)) << index;
            EXPECT_GT(place.center().x(), previous) << index;
            previous = place.center().x();
            (index == 0 ? first : last) = place;
        }
        EXPECT_LT(first.center().x() - bar.left(), bar.width() * 0.05) << "the route starts at the strip's start";
        EXPECT_LT(bar.right() - last.center().x(), bar.width() * 0.05) << "and ends at its end";
        QRectF const ship = sceneRect(item("voyageShip"));
        EXPECT_GE(ship.center().x(), first.center().x() - 1.0);
        EXPECT_LE(ship.center().x(), last.center().x() + 1.0);
    }
    // Opened, the table has a column for every waypoint, the last one's too, inside the strip,
    // and its depth and speed bars say what a full bar stands for.
    ASSERT_NE(item("voyageBarArea"), nullptr);
    strip->setProperty("isExpanded", true);
    ASSERT_TRUE(testsupport::waitFor([&] { return item("voyageLeg0") != nullptr; }, "the table", 60000));
    QRectF const table = strip->mapRectToScene(QRectF(0, 0, strip->width(), strip->height()));
    for (int index = 0; index < waypoints.size(); ++index) {
        SCOPED_TRACE(index);
        QQuickItem* column = item(("voyageLeg" + std::to_string(index)).c_str());
        ASSERT_NE(column, nullptr);
        EXPECT_TRUE(column->isVisible());
        QRectF const place = column->mapRectToScene(QRectF(0, 0, column->width(), column->height()));
        EXPECT_GT(place.width(), 0.0);
        EXPECT_TRUE(table.adjusted(-1, -1, 1, 1).contains(place));
        QQuickItem* depthScale = testsupport::findItem(column, "legDepthScale");
        ASSERT_NE(depthScale, nullptr);
        QString const scale = depthScale->property("text").toString();
        EXPECT_TRUE(scale.startsWith("max ")) << scale.toStdString();
    }
    strip->setProperty("isExpanded", false);
    window->showFullScreen();

    // The channel: the leg's limits around own ship.
    QQuickItem* channel = item("routeChannelWidget");
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(testsupport::waitFor([&] { return channel->property("hasChannel").toBool(); }, "the channel", 60000));
    EXPECT_TRUE(channel->property("isShipNormal").toBool()) << "on track";

    // The "Route" page of the side panel.
    QQuickItem* pages = item("stackOverview");
    ASSERT_NE(pages, nullptr);
    pages->setProperty("currentIndex", 5);
    ASSERT_TRUE(testsupport::waitFor([&] { return item("voyageRouteName") != nullptr; }, "the Route page", 60000));
    EXPECT_EQ(item("voyageRouteName")->property("text").toString(), "Sound south");
    EXPECT_TRUE(testsupport::waitFor(
        [&] { return item("voyageBearingToWp")->property("text").toString() != "N/D"; }, "the bearing", 60000));
}

// At a waypoint without a turn radius ("Sound E" of "Sound south") the turn begins where the ship
// passes it; from there the next leg is the leg sailed, and the turn alarm names its course.
TEST_F(VoyageBridgeTest, TheTurnAlarmAtAWaypointWithoutARadiusNamesTheNextLegsCourse)
{
    if (testsupport::PostgresServer::binaryFolder().isEmpty())
        GTEST_SKIP() << "no PostgreSQL server binaries: no stored routes";
    ASSERT_NE(startWithActiveRoute(), nullptr);
    EXPECT_TRUE(turnAlarmBefore(1, 60.0, L"Wheel-over line: turn on course 34.4\u00b0"));
}

// At a turn with a radius ("North bank" of "Velmholm round", 0.3 NM) the wheel-over line comes
// first: from there the next leg is the leg sailed, and the turn alarm names its course, not the
// course of the leg being left (6.3°).
TEST_F(VoyageBridgeTest, TheTurnAlarmAtTheWheelOverLineNamesTheNextLegsCourse)
{
    if (testsupport::PostgresServer::binaryFolder().isEmpty())
        GTEST_SKIP() << "no PostgreSQL server binaries: no stored routes";
    ASSERT_NE(startWithActiveRoute("Velmholm_round", "Velmholm round"), nullptr);
    EXPECT_TRUE(turnAlarmBefore(4, 450.0, L"Wheel-over line: turn on course 76.6\u00b0"));
}

// "Sound south" stays 15 minutes at "Sound E": the strip's table, its popup and the "Route" page
// read one schedule in which "Sound W" is reached the leg's time after the ship left "Sound E",
// and the speed bars are scaled to the route's own planned speed.
TEST_F(VoyageBridgeTest, TheScheduleTakesInTheStayAndTheBarsTheRoutesSpeed)
{
    if (testsupport::PostgresServer::binaryFolder().isEmpty())
        GTEST_SKIP() << "no PostgreSQL server binaries: no stored routes";
    ASSERT_NE(startWithActiveRoute(), nullptr);
    auto* summary = qobject_cast<QAbstractItemModel*>(contextObject("VoyageModel"));
    ASSERT_NE(summary, nullptr);
    ASSERT_EQ(summary->rowCount(), 3);
    int const etaRole = summary->roleNames().key("EtaRole");
    int const distanceRole = summary->roleNames().key("DistanceRole");
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return summary->data(summary->index(2, 0), etaRole).toString() != "N/D"; }, "the engine's times", 60000));

    QQuickItem* strip = item("voyageWidget");
    ASSERT_NE(strip, nullptr);
    strip->setProperty("isExpanded", true);
    ASSERT_TRUE(testsupport::waitFor([&] { return item("voyageLeg2") != nullptr; }, "the table", 60000));
    auto const cellText = [&](int column, char const* cell) {
        QQuickItem* found = testsupport::findItem(item(("voyageLeg" + std::to_string(column)).c_str()), cell);
        return found ? found->property("text").toString() : QString();
    };
    // In the date format the operator chose.
    auto const dated = [](QString const& text) {
        QDateTime const dayFirst = QDateTime::fromString(text, QStringLiteral("dd.MM.yyyy hh:mm"));
        return dayFirst.isValid() ? dayFirst : QDateTime::fromString(text, QStringLiteral("yyyy.MM.dd hh:mm"));
    };
    QDateTime const arrivedE = dated(cellText(1, "legEta"));
    QDateTime const leftE = dated(cellText(1, "legEtd"));
    QDateTime const arrivedW = dated(cellText(2, "legEta"));
    ASSERT_TRUE(arrivedE.isValid() && leftE.isValid() && arrivedW.isValid())
        << cellText(1, "legEta").toStdString() << " | " << cellText(1, "legEtd").toStdString() << " | "
        << cellText(2, "legEta").toStdString();
    EXPECT_EQ(cellText(1, "legStay"), "00d 00h 15min");
    // Whole minutes, each cut to its own minute: a minute either way.
    EXPECT_NEAR(arrivedE.secsTo(leftE), 15 * 60, 60);
    double const legMiles = summary->data(summary->index(1, 0), distanceRole).toDouble();
    double const legSeconds = legMiles / sim::SimShip::stateAt(0).speed * 3600.0;
    EXPECT_NEAR(leftE.secsTo(arrivedW), legSeconds, 90) << "Sound W is reached the leg's time after leaving Sound E";

    // The popup of "Sound W" and the "Route" page's ETA at the end read the same arrival.
    strip->setProperty("selectedPoint", 2);
    QQuickItem* popupEta = item("popupEta");
    ASSERT_NE(popupEta, nullptr);
    EXPECT_EQ(popupEta->property("text").toString(), "ETA: " + cellText(2, "legEta"));
    strip->setProperty("selectedPoint", -1);

    // The speed bars stand for the route's speed (10 kn on each leg), and a leg at that speed
    // fills its bar, no more.
    for (int column = 0; column < 2; ++column) {
        SCOPED_TRACE(column);
        QQuickItem* scale = testsupport::findItem(item(("voyageLeg" + std::to_string(column)).c_str()), "legSpeedScale");
        ASSERT_NE(scale, nullptr);
        EXPECT_EQ(scale->property("text").toString(), "max " + cellText(column, "legSpeed"));
        QQuickItem* bar = scale->parentItem();
        ASSERT_NE(bar, nullptr);
        EXPECT_DOUBLE_EQ(bar->property("share").toDouble(), 1.0);
    }
    strip->setProperty("isExpanded", false);

    QQuickItem* pages = item("stackOverview");
    ASSERT_NE(pages, nullptr);
    pages->setProperty("currentIndex", 5);
    ASSERT_TRUE(testsupport::waitFor([&] { return item("voyageEtaTime") != nullptr; }, "the Route page", 60000));
    QTime const end = QTime::fromString(item("voyageEtaTime")->property("text").toString(), QStringLiteral("hh:mm"));
    ASSERT_TRUE(end.isValid()) << item("voyageEtaTime")->property("text").toString().toStdString();
    EXPECT_LE(std::abs(arrivedW.time().secsTo(end)), 60) << "the Route page's ETA is the arrival at Sound W";
}

} // namespace
