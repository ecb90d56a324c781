// The route check against the chart: what the engine is asked, the grade of each waypoint and of
// the route, the grade's way to the routes database, the missing links, the texts of the hazard
// kinds, the planning manoeuvre zone width, and a check over the sample chart's wreck.

#include "FakeRoutesDatabase.h"
#include "OwnShipFixture.h"

#include "SimRouteEditor.h"
#include "voyage/Routes.h"
#include "voyage/UKCManager.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <QThread>

#include <atomic>
#include <functional>
#include <set>

namespace vesseltest {
namespace {

using velmora::ecs::Routes;
using velmora::ecs::UKCManager;

// Attribute code under which hazard() stores a priority; the waypoint grading reads it, as the
// grade cases show.
constexpr int kPriority = 56004;

// A routes manager whose check answers with the results a test sets.
class ScriptedRoutesManager : public sim::SimRoutesManager {
public:
    bool checkRoute(ISDKScene* scene, RouteSP route, std::unordered_map<GroundCheckFilters, bool> const& filters,
                    std::vector<int> const& excluded, bool fromEditor, double safetyDepth, double safetyContour,
                    double safetyHeight, double minDistance,
                    std::vector<std::shared_ptr<WaypointCheckResult>>& results) override
    {
        if (!scripted)
            return sim::SimRoutesManager::checkRoute(scene, route, filters, excluded, fromEditor, safetyDepth,
                                                     safetyContour, safetyHeight, minDistance, results);
        // A scripted answer returns those results and true, and no call is recorded.
        results = *scripted;
        return true;
    }
    // Stays set until a test changes it, so each case in the grade test overwrites it.
    std::optional<std::vector<std::shared_ptr<WaypointCheckResult>>> scripted;
};

// The stand-in engine with that routes manager, or none.
class ScriptedSdk : public sim::SimSdkManager {
public:
    // Turning withRoutes off makes the engine report no routes manager, which is one of the
    // missing links tested.
    IRoutesManager* routesManager() override { return withRoutes ? &routes : nullptr; }
    ScriptedRoutesManager routes;
    bool withRoutes = true;
};

// An invalid priority leaves the attribute out, so the object has no priority at all. The position
// lies on the first leg of overTheWreck().
std::shared_ptr<IChartObject> hazard(QVariant priority)
{
    std::map<int, QVariant> attributes;
    if (priority.isValid())
        attributes[kPriority] = priority;
    return std::make_shared<sim::SimChartObject>(159, attributes, std::vector<QGeoCoordinate>{{60.06, 4.87}});
}

// Builds an engine answer with a given status; processWaypointCheck later overwrites that status
// with its grade.
std::shared_ptr<WaypointCheckResult> engineResult(int status, bool geometry = false)
{
    auto result = std::make_shared<WaypointCheckResult>();
    result->status = status;
    result->incorrectGeometry = geometry;
    return result;
}

// Cross-track limits are in nautical miles, as the 0.5 NM against 926 m cases show; 0.05 stays
// under the usual minimum distances.
Waypoint waypoint(double lat, double lon, double xtdPort = 0.05, double xtdStarboard = 0.05)
{
    Waypoint w;
    w.position = QGeoCoordinate(lat, lon);
    w.xtdPort = xtdPort;
    w.xtdStarboard = xtdStarboard;
    return w;
}

// Three waypoints; the first leg runs over the sample chart's wreck at 60°03.6'N 4°52.2'E.
std::shared_ptr<Route> overTheWreck()
{
    // The uid "17" is what setRouteStatus looks the route up by. The minimum distance is in metres
    // and is converted to miles before it reaches the engine.
    auto route = std::make_shared<Route>();
    route->uid = L"17";
    route->name = L"Orvik approach";
    route->checkSettings.minDistance = 100;
    route->waypoints = {waypoint(60.05, 4.87), waypoint(60.07, 4.87), waypoint(60.08, 4.88)};
    return route;
}

class RouteCheckTest : public OwnShipFixture {
protected:
    void SetUp() override
    {
        OwnShipFixture::SetUp();
        // Each accessor returns the member at call time, so a test that replaces m_database or
        // changes the ukc manager is seen by later checks.
        m_routes.setAccess({[this] { return m_database; }, [] { return nullptr; }, [] { return nullptr; },
                            [] { return qint64(1700000000); }});
        m_services.ukcManager = [this] { return m_ukc.get(); };
        m_services.routes = [this] { return &m_routes; };
        m_services.mainScene = [this] { return m_main.sdkScene(); };
        m_services.sdkManager = [this] { return std::shared_ptr<ISdkManager>(m_engine); };
        m_services.ownShip = [this] { return m_ship.get(); };
        m_services.settings = [this] { return m_owner.get(); };
        // These are the safety values the engine must receive, as the first test checks.
        m_ukc->setSafetyDepth(7.5);
        m_ukc->setSafetyContour(0.0);
        m_ukc->setSafetyHeight(31.0);
        // Drops lines logged during set-up so each test sees only its own.
        restartCapture();
    }

    // Lists the route in the store and in the database, unchecked.
    std::shared_ptr<Route> listed(std::shared_ptr<Route> route)
    {
        // The list holds the same object the test keeps, so a grade posted to the list shows on
        // the returned pointer.
        m_database->db->store(*route);
        m_routes.getRoutes()->push_back(route);
        return route;
    }
    std::vector<int> statuses(std::vector<std::shared_ptr<WaypointCheckResult>> const& results) const
    {
        std::vector<int> found;
        for (auto const& result : results)
            found.push_back(result->status);
        return found;
    }
    // The uid must have been stored through listed(); the result of stored() is used without a
    // check.
    int storedGrade(std::wstring const& uid) const { return m_database->db->stored(uid)->checkStatus; }

    std::shared_ptr<FakeRoutesDatabaseManager> m_database = std::make_shared<FakeRoutesDatabaseManager>();
    Routes m_routes{nullptr};
    std::unique_ptr<UKCManager> m_ukc = std::make_unique<UKCManager>(nullptr);
    std::shared_ptr<ScriptedSdk> m_engine = std::make_shared<ScriptedSdk>();
    Routes::CheckServices m_services;
};

TEST_F(RouteCheckTest, TheEngineGetsTheExcludedBuoysTheMinimumDistanceInMilesAndTheSafetyValues)
{
    struct Case {
        bool buoyCheck;
        bool fromEditor;
        std::vector<int> excluded;
    };
    for (Case const& c : {Case{false, true, {18}}, Case{true, false, {}}}) {
        SCOPED_TRACE(c.buoyCheck ? "buoy check on" : "buoy check off");
        auto route = overTheWreck();
        route->checkSettings.isNeedBouyCheck = c.buoyCheck;
        // 926 m arrives as 926 / 1852 = 0.5 NM.
        route->checkSettings.minDistance = 926;
        route->checkSettings.filters[GcRestrictedArea] = false;
        std::vector<std::shared_ptr<WaypointCheckResult>> results;

        ASSERT_TRUE(Routes::checkRoute(m_services, route, c.fromEditor, results));

        sim::SimRouteCheckCall const call = m_engine->routes.routeChecks().back();
        // With the buoy check off, class 18 is excluded; with it on, nothing is.
        EXPECT_EQ(call.excludedClasses, c.excluded);
        EXPECT_EQ(call.fromEditor, c.fromEditor);
        EXPECT_DOUBLE_EQ(call.minDistance, 0.5);
        EXPECT_DOUBLE_EQ(call.safetyDepth, 7.5);
        EXPECT_DOUBLE_EQ(call.safetyContour, 0.0);
        EXPECT_DOUBLE_EQ(call.safetyHeight, 31.0);
        EXPECT_EQ(call.filters, route->checkSettings.filters);
        EXPECT_EQ(call.waypoints, 3u);
    }
}

TEST_F(RouteCheckTest, AWaypointGetsTheHighestGradeThatApplies)
{
    struct Case {
        char const* name;
        double minDistanceMetres;
        Waypoint waypoint;
        bool geometry;
        bool beyond85;
        std::vector<QVariant> priorities; // invalid: the object lacks the attribute
        int grade;
        bool xtdOver;
    };
    // minDistance 926 m is 0.5 NM. A starboard limit of 0.51 exceeds it, giving grade 2 and
    // xtdOver. A port limit of exactly 0.5 does not. With minimum distance 0, any positive limit
    // exceeds it. Several findings give the highest grade: priorities 2 and 1 give 4. The text "1"
    // converts like the number 1. Text that is not a number, or a missing priority, adds nothing.
    Case const cases[] = {
        {"nothing found", 185.2, waypoint(60, 5, 0.05, 0.05), false, false, {}, 1, false},
        {"minimum distance 0 and a positive limit", 0, waypoint(60, 5, 0.01, 0), false, false, {}, 2, true},
        {"starboard limit over the minimum distance", 926, waypoint(60, 5, 0, 0.51), false, false, {}, 2, true},
        {"port limit equal to the minimum distance", 926, waypoint(60, 5, 0.5, 0.05), false, false, {}, 1, false},
        {"incorrect geometry", 185.2, waypoint(60, 5), true, false, {}, 2, false},
        {"a caution alone", 185.2, waypoint(60, 5), false, false, {3}, 1, false},
        {"a warning", 185.2, waypoint(60, 5), false, false, {3, 2}, 3, false},
        {"beyond 85 degrees", 185.2, waypoint(60, 5), false, true, {}, 3, false},
        {"an alarm over a warning", 185.2, waypoint(60, 5), false, false, {2, 1}, 4, false},
        {"an emergency alarm with incorrect geometry", 185.2, waypoint(60, 5), true, false, {4}, 4, false},
        {"a priority given as text converts", 185.2, waypoint(60, 5), false, false, {QString("1")}, 4, false},
        {"a priority that is no number counts for nothing", 185.2, waypoint(60, 5), false, false,
         {QString("alarm"), QVariant()}, 1, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = engineResult(0, c.geometry);
        result->beyond85Latitude = c.beyond85;
        for (QVariant const& priority : c.priorities)
            result->hazards.push_back(hazard(priority));

        // The minimum distance is passed in metres here, while the waypoint's limits are in miles.
        ASSERT_TRUE(Routes::processWaypointCheck(c.waypoint, c.minDistanceMetres, result));
        EXPECT_EQ(result->status, c.grade);
        EXPECT_EQ(result->xtdOverMinDistance, c.xtdOver);
    }
    std::shared_ptr<WaypointCheckResult> none;
    // A null result is refused rather than graded.
    EXPECT_FALSE(Routes::processWaypointCheck(waypoint(60, 5), 0, none));
}

TEST_F(RouteCheckTest, TheRoutesGradeLeavesOutTheLastResultAndReachesListAndDatabaseOnTheGuiThread)
{
    struct Case {
        char const* name;
        std::vector<std::shared_ptr<WaypointCheckResult>> engine;
        std::size_t waypoints;
        std::vector<int> graded;
        int grade;
    };
    // The route grade is the highest waypoint grade leaving out the last result. With {2, 1} it is
    // 2. With {1, 2} it is 1. With {1, 1, 3} it is 1, and the surplus third result keeps the
    // engine's 3 ungraded. With a single result nothing is left, so the grade is 1.
    Case const cases[] = {
        {"2 then 1", {engineResult(0, true), engineResult(0)}, 2, {2, 1}, 2},
        {"only the last is above 1", {engineResult(0), engineResult(0, true)}, 2, {1, 2}, 1},
        {"surplus results keep the engine's status", {engineResult(0), engineResult(4), engineResult(3)}, 2, {1, 1, 3}, 1},
        {"one result", {engineResult(0, true)}, 1, {2}, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto route = overTheWreck();
        route->waypoints.resize(c.waypoints);
        listed(route);
        // The check works on a copy; the listed route changes only when the posted update runs.
        auto const copy = std::make_shared<Route>(*route);
        m_engine->routes.scripted = c.engine;
        std::vector<std::shared_ptr<WaypointCheckResult>> results;

        Routes::CheckTask const check = Routes::prepareCheck(false, m_services);
        // Runs the prepared task on the pool and blocks for its answer, as a real caller off the
        // GUI thread would.
        bool const checked = QtConcurrent::run(QThreadPool::globalInstance(), [&] {
                                 return check(copy, results);
                             }).result();

        ASSERT_TRUE(checked);
        EXPECT_EQ(statuses(results), c.graded);
        // The grade is posted to the GUI thread, so it is not visible until events are processed.
        EXPECT_EQ(route->checkStatus, 0) << "graded off the GUI thread";
        QCoreApplication::processEvents();
        EXPECT_EQ(route->checkStatus, c.grade);
        EXPECT_EQ(storedGrade(route->uid), c.grade);
        // Empties the list so the next case's route is the only one with uid "17".
        m_routes.getRoutes()->clear();
    }
}

// Checks asked one after another run on the pool while the GUI thread goes on changing what they
// read (the safety values; the window's pages, among which the main scene is found): every
// look-up happens on the GUI thread when a check is asked, and each engine check gets the safety
// values in force at its ask.
TEST_F(RouteCheckTest, ACheckTakesWhatItReadsOnTheGuiThreadWhenItIsAsked)
{
    auto const route = listed(overTheWreck());
    auto offGuiThread = std::make_shared<std::atomic<int>>(0);
    // Wraps a look-up so any call made off the GUI thread is counted. The counter is shared
    // through a pointer, so copies of the wrapper add to the same count.
    auto const noted = [offGuiThread](auto lookUp) {
        return [offGuiThread, lookUp] {
            if (QThread::currentThread() != QCoreApplication::instance()->thread())
                ++*offGuiThread;
            return lookUp();
        };
    };
    Routes::CheckServices services = m_services;
    services.ukcManager = noted(m_services.ukcManager);
    services.routes = noted(m_services.routes);
    services.mainScene = noted(m_services.mainScene);
    services.sdkManager = noted(m_services.sdkManager);

    std::multiset<double> asked;
    QList<QFuture<bool>> checks;
    for (int k = 0; k < 16; ++k) {
        // Each check is asked with its own safety depth, from 5 to 20.
        double const depth = 5.0 + k;
        m_ukc->setSafetyDepth(depth);
        asked.insert(depth);
        Routes::CheckTask const check = Routes::prepareCheck(false, services);
        auto const copy = std::make_shared<Route>(*route);
        // The task and copy are captured by value because the loop's locals are gone before the
        // pool runs them.
        checks << QtConcurrent::run(QThreadPool::globalInstance(), [check, copy] {
            std::vector<std::shared_ptr<WaypointCheckResult>> results;
            return check(copy, results);
        });
    }
    // Set after every ask; since the used depths must equal the asked ones, 99 reaches no check.
    m_ukc->setSafetyDepth(99.0);
    for (QFuture<bool>& check : checks)
        EXPECT_TRUE(check.result());
    QCoreApplication::processEvents();

    // A zero count means every look-up ran inside prepareCheck on this thread.
    EXPECT_EQ(offGuiThread->load(), 0);
    std::multiset<double> used;
    // A multiset compares the depths whatever order the pool ran the checks in.
    for (sim::SimRouteCheckCall const& call : m_engine->routes.routeChecks())
        used.insert(call.safetyDepth);
    EXPECT_EQ(used, asked);
}

TEST_F(RouteCheckTest, ACheckAskedWithoutItsCollaboratorsFailsOnThePool)
{
    m_services.mainScene = [] { return nullptr; };
    Routes::CheckTask const check = Routes::prepareCheck(false, m_services);
    // The missing scene is reported when the check is asked, on the GUI thread.
    EXPECT_TRUE(m_log->contains(4, "main scene is nullptr"));
    auto const route = overTheWreck();
    std::vector<std::shared_ptr<WaypointCheckResult>> results;
    EXPECT_FALSE(QtConcurrent::run(QThreadPool::globalInstance(), [&] { return check(route, results); }).result());
    // The failed task never reaches the engine.
    EXPECT_TRUE(m_engine->routes.routeChecks().empty());
}

TEST_F(RouteCheckTest, StoringTheGradeFromResults)
{
    auto route = listed(overTheWreck());
    // {3, 1} gives 3 and {1, 4} gives 1, because the last result is left out. An empty list leaves
    // the grade as it was and still succeeds. An unknown uid fails without logging.
    EXPECT_TRUE(m_routes.setRouteStatus("17", {engineResult(3), engineResult(1)}));
    EXPECT_EQ(route->checkStatus, 3);
    EXPECT_EQ(storedGrade(L"17"), 3);
    EXPECT_TRUE(m_routes.setRouteStatus("17", {engineResult(1), engineResult(4)}));
    EXPECT_EQ(route->checkStatus, 1);
    EXPECT_TRUE(m_routes.setRouteStatus("17", {}));
    EXPECT_EQ(route->checkStatus, 1);
    EXPECT_FALSE(m_routes.setRouteStatus("18", {engineResult(3), engineResult(1)}));
    EXPECT_TRUE(m_log->lines().empty());
}

TEST_F(RouteCheckTest, AGradeThatMissesTheDatabaseIsKeptInMemoryAndReportedAsFailure)
{
    struct Case {
        char const* line;
        std::function<void()> arrange;
    };
    Case const cases[] = {
        {"routesDbManager is nullptr", [this] { m_database.reset(); }},
        {"Failed to get routes database", [this] { m_database->db.reset(); }},
        {"Failed write status to database", [this] { m_database->db = std::make_shared<FakeRoutesDatabase>(); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.line);
        // A new manager each case, because the previous case may have reset or emptied it.
        m_database = std::make_shared<FakeRoutesDatabaseManager>();
        m_routes.getRoutes()->clear();
        auto route = listed(overTheWreck());
        c.arrange();
        restartCapture();

        EXPECT_FALSE(m_routes.setRouteStatus("17", {engineResult(4), engineResult(1)}));
        EXPECT_TRUE(m_log->contains(4, c.line));
        // The grade reaches the listed route even though the database write failed.
        EXPECT_EQ(route->checkStatus, 4);
    }
}

TEST_F(RouteCheckTest, EachMissingLinkEndsTheCheckWithItsLine)
{
    struct Case {
        char const* line;
        std::function<void()> arrange;
    };
    Case const cases[] = {
        {"ukc manager is nullptr", [this] { m_services.ukcManager = [] { return nullptr; }; }},
        {"routes is nullptr", [this] { m_services.routes = {}; }},
        {"main scene is nullptr", [this] { m_services.mainScene = [] { return nullptr; }; }},
        {"sdk manager is nullptr", [this] { m_services.sdkManager = [] { return nullptr; }; }},
        {"routes manager is nullptr", [this] { m_engine->withRoutes = false; }},
    };
    // Each case starts from the full set of services and breaks exactly one link.
    Routes::CheckServices const complete = m_services;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.line);
        m_services = complete;
        m_engine->withRoutes = true;
        c.arrange();
        restartCapture();
        std::vector<std::shared_ptr<WaypointCheckResult>> results;
        std::size_t const asked = m_engine->routes.routeChecks().size();

        EXPECT_FALSE(Routes::checkRoute(m_services, overTheWreck(), false, results));
        EXPECT_TRUE(m_log->contains(4, c.line));
        // The recorded call count is unchanged, so the engine was never asked.
        EXPECT_EQ(m_engine->routes.routeChecks().size(), asked);
    }
}

TEST_F(RouteCheckTest, AFailedEngineCheckGradesAndStoresNothing)
{
    auto route = listed(overTheWreck());
    m_engine->routes.setRouteCheckFailing(true);
    std::vector<std::shared_ptr<WaypointCheckResult>> results;
    EXPECT_FALSE(Routes::checkRoute(m_services, std::make_shared<Route>(*route), false, results));
    QCoreApplication::processEvents();
    // A failed engine check leaves the listed route at 0 and logs nothing.
    EXPECT_EQ(route->checkStatus, 0);
    EXPECT_TRUE(m_log->lines().empty());
}

// The stand-in engine has nothing to check on a route without a leg: such a route is never
// called clear, and keeps "not checked".
TEST_F(RouteCheckTest, ARouteWithoutALegIsNeverCalledClear)
{
    for (std::size_t const count : {std::size_t(0), std::size_t(1)}) {
        SCOPED_TRACE(count);
        auto route = std::make_shared<Route>(*overTheWreck());
        // A distinct uid for each count keeps the two stored routes apart.
        route->uid = L"short-" + std::to_wstring(count);
        route->waypoints.resize(count);
        auto listedRoute = listed(route);
        std::vector<std::shared_ptr<WaypointCheckResult>> results;
        EXPECT_FALSE(Routes::checkRoute(m_services, std::make_shared<Route>(*listedRoute), false, results));
        QCoreApplication::processEvents();
        // With no leg, the check fails and the route keeps RouteNotChecked.
        EXPECT_EQ(listedRoute->checkStatus, RouteNotChecked);
    }
}

TEST_F(RouteCheckTest, TheHazardKindsHaveTheirTextsAndAnyOtherCodeIsNotDefined)
{
    std::vector<QString> const expected = {
        "Navigational hazards",
        "Areas for which special conditions exist",
        "Anchorage area",
        "Caution area",
        "Military practice area",
        "Marine farm/aquaculture",
        "Seaplane landing area",
        "Inshore traffic zone",
        "Offshore production area",
        "Restricted area",
        "Areas to be avoided",
        "PSSA (Particularly Sensitive Sea Area)",
        "Submarine transit lane",
        "Traffic separation zone",
        "Safety contour",
        "User defined areas to be avoided",
        "Anchorage area, cargo transhipment area, fishery zone",
        "Dumping ground, pipeline area, cable area, restricted area",
        "Ferry route, Deep water route centerline",
        "Deep contour, continental shelf, exclusive economic zone",
    };
    // The texts are listed in the order of kGroundCheckFilterCodes; a length mismatch stops the
    // test before any code is looked up.
    ASSERT_EQ(expected.size(), kGroundCheckFilterCodes.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Routes::getTrStringFromHazard(kGroundCheckFilterCodes[i]), expected[i]) << kGroundCheckFilterCodes[i];
    EXPECT_TRUE(m_log->lines().empty());

    // A code outside the list gives "N/D" and a log line naming the code.
    EXPECT_EQ(Routes::getTrStringFromHazard(static_cast<GroundCheckFilters>(301)), "N/D");
    EXPECT_TRUE(m_log->contains(4, "bad filter name: 301"));
}

TEST_F(RouteCheckTest, TheZoneWidthAddsRunDriftedHullAndPositionErrors)
{
    start();
    for (auto const& [code, value] : {std::pair{52030, 12.0}, {52031, 8.0}, {52032, 3.0}, {52033, 3.0}})
        engineShip().setAttribute(static_cast<VesselAttributeCode>(code), value);
    // A drift of 0 leaves only the hull's width term, 6 × cos 0. Together with the other terms,
    // 15.43332 + 6 + √425 ≈ 42.05.
    vessel().setSetting(VesselSettings::MAX_DRIFT_ANGLE, 0);
    double width = 0;
    ASSERT_TRUE(Routes::getManeurZoneWidth(m_services, 5.0, 20, 10.0, width));
    EXPECT_NEAR(width, 42.05, 0.005);
    // A pool thread computes from a copy taken on the GUI thread: later changes do not reach it.
    std::optional<Routes::ZoneInput> const taken = Routes::takeZoneInput(m_services);
    ASSERT_TRUE(taken);

    // A drift of 30° (its sign does not matter) turns the hull: L sin a + |W cos a|.
    vessel().setSetting(VesselSettings::MAX_DRIFT_ANGLE, -30);
    ASSERT_TRUE(Routes::getManeurZoneWidth(m_services, 5.0, 20, 10.0, width));
    double const thirtyDegrees = 30.0 * 0.017453292519943295;
    // At 30° the length term adds 20 × 0.5 = 10 and the width term becomes 6 × cos 30° ≈ 5.196,
    // giving about 51.245.
    EXPECT_NEAR(width, 15.43332 + 20.0 * 0.5 + 6.0 * std::cos(thirtyDegrees) + std::sqrt(425.0), 0.001);
    ASSERT_TRUE(Routes::getManeurZoneWidth(*taken, 5.0, 20, 10.0, width));
    EXPECT_NEAR(width, 42.05, 0.005);
}

TEST_F(RouteCheckTest, WithoutACollaboratorOrTheShipsDimensionsTheWidthIsUnchanged)
{
    struct Case {
        char const* line;
        std::function<void()> arrange;
    };
    // Each case logs its own line. The last case sets nothing, because start() is never called
    // here.
    Case const cases[] = {
        {"sdk is nullptr", [this] { m_services.sdkManager = [] { return nullptr; }; }},
        {"ownshhip is nullptr", [this] { m_services.ownShip = [] { return nullptr; }; }},
        {"settings is nullptr", [this] { m_services.settings = [] { return nullptr; }; }},
        {"maneuvering zone width is not finite", [] {}}, // own ship not bound to the engine: no CCRP
    };
    Routes::CheckServices const complete = m_services;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.line);
        m_services = complete;
        c.arrange();
        restartCapture();
        double width = 7.0;
        EXPECT_FALSE(Routes::getManeurZoneWidth(m_services, 5.0, 20, 10.0, width));
        EXPECT_TRUE(m_log->contains(4, c.line));
        // A failed computation leaves the caller's width untouched.
        EXPECT_EQ(width, 7.0);
    }
}

TEST_F(RouteCheckTest, ARouteOverTheSampleWreckGradesItsWaypointAsAlarm)
{
    auto route = listed(overTheWreck());
    std::vector<std::shared_ptr<WaypointCheckResult>> results;
    ASSERT_TRUE(Routes::checkRoute(m_services, std::make_shared<Route>(*route), false, results));
    // Only the first waypoint, whose leg crosses the wreck, grades 4; the route grade leaves out
    // the last result and becomes 4.
    EXPECT_EQ(statuses(results), (std::vector<int>{4, 1, 1}));
    ASSERT_EQ(results[0]->hazards.size(), 1u);
    int classCode = 0;
    ASSERT_TRUE(results[0]->hazards[0]->getClassCode(classCode));
    EXPECT_EQ(classCode, 159);
    QCoreApplication::processEvents();
    EXPECT_EQ(route->checkStatus, 4);

    // With navigational hazards filtered out, the wreck is no longer reported and every grade
    // falls to 1.
    route->checkSettings.filters[GcNavigationalHazards] = false;
    // The results vector is reused; the check replaces its contents.
    ASSERT_TRUE(Routes::checkRoute(m_services, std::make_shared<Route>(*route), false, results));
    EXPECT_EQ(statuses(results), (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(results[0]->hazards.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(route->checkStatus, 1);
}

} // namespace
} // namespace vesseltest
