// The route store over an in-memory routes module: the start-up load, add, save, delete, import,
// the check-status resets and the failure table.

#include "FakeRoutesDatabase.h"

#include "CapturingLogger.h"
#include "settings/VesselSettings.h"
#include "voyage/Routes.h"
#include "voyage/UKCManager.h"

#include <QSignalSpy>

#include <functional>

namespace {

using velmora::ecs::Routes;
using velmora::ecs::UKCManager;
using velmora::ecs::settings::VesselSettings;

// Builds a route with only its key and name set. Every other field keeps the defaults that
// RouteRecordsTest checks.
std::shared_ptr<Route> routeNamed(std::wstring const& uid, std::wstring const& name = L"Route")
{
    auto route = std::make_shared<Route>();
    route->uid = uid;
    route->name = name;
    return route;
}

// The lambdas read the fixture members at each call. A test can therefore reset m_manager or
// m_ukc, or swap in a new manager, and the store sees the change at once. The clock is fixed at
// 1700000000.
class RoutesTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        m_routes = std::make_unique<Routes>(nullptr);
        m_routes->setAccess({[this] { return m_manager; }, [this] { return m_vessel.get(); },
                             [this] { return m_ukc.get(); }, [] { return qint64(1700000000); }});
    }
    void TearDown() override
    {
        m_routes.reset();
        CapturedLogTest::TearDown();
    }

    // Starts the store and waits until the load task has handed over the expected routes.
    void initializeAndLoad(std::size_t expected)
    {
        QSignalSpy added(m_routes.get(), &Routes::routeAdded);
        m_routes->initialize();
        // Waits until routeAdded has fired the expected number of times, then processes pending
        // events so that queued work finishes before the test goes on.
        ASSERT_TRUE(testsupport::waitFor([&] { return std::size_t(added.size()) == expected; },
                                         "routes loaded"));
        QCoreApplication::processEvents();
    }

    std::vector<std::wstring> listedKeys() const
    {
        std::vector<std::wstring> keys;
        for (auto const& route : *m_routes->getRoutes())
            keys.push_back(route->uid);
        return keys;
    }

    std::shared_ptr<FakeRoutesDatabaseManager> m_manager = std::make_shared<FakeRoutesDatabaseManager>();
    testsupport::TempDir m_dir;
    std::unique_ptr<VesselSettings> m_vessel = std::make_unique<VesselSettings>(m_dir.path(), nullptr);
    std::unique_ptr<UKCManager> m_ukc = std::make_unique<UKCManager>(nullptr);
    std::unique_ptr<Routes> m_routes;
};

TEST_F(RoutesTest, TheStartUpLoadAppendsStoredRoutesInOrderAndLeavesOutOneThatFailsSilently)
{
    for (std::wstring const uid : {L"3", L"1", L"2"})
        m_manager->db->store(*routeNamed(uid));
    // Loading key 1 is refused, so only keys 3 and 2 are listed, still in stored order.
    m_manager->db->refuseLoad = {L"1"};
    QSignalSpy added(m_routes.get(), &Routes::routeAdded);

    initializeAndLoad(2);

    EXPECT_EQ(listedKeys(), (std::vector<std::wstring>{L"3", L"2"}));
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(added.at(0).at(0).toString(), "3");
    EXPECT_EQ(added.at(1).at(0).toString(), "2");
    // Leaving out the refused route logs nothing at severity 4, which is the level the failure
    // messages in the other tests are checked at.
    for (auto const& [severity, line] : m_log->lines())
        EXPECT_LT(severity, 4) << line;
}

// Every operation that needs the routes module, with the module absent or its database gone.
TEST_F(RoutesTest, WithoutTheModuleOrItsDatabaseEveryOperationFailsAndChangesNothing)
{
    // There are two ways to lose the module: the manager is missing, or the manager has no
    // database. Each is paired with the five operations below. Each pair starts from a fresh
    // manager and one listed route, key 1 with check status 3, and then breaks access.
    struct Situation {
        char const* log;
        std::function<void()> arrange;
    };
    Situation const situations[] = {
        {"routesDbManager is nullptr", [this] { m_manager.reset(); }},
        {"routesDb is nullptr", [this] { m_manager->db.reset(); }},
    };
    struct Operation {
        char const* name;
        std::function<bool(Routes&)> run;
    };
    Operation const operations[] = {
        {"add", [](Routes& r) { return r.addRoute(routeNamed(L"9")); }},
        {"save", [](Routes& r) { return r.saveRoute("1"); }},
        {"delete", [](Routes& r) { return r.deleteRoute("1"); }},
        {"import", [](Routes& r) { return r.importRoute("/x/route.rtz", false, {}); }},
        {"reset", [](Routes& r) { return r.resetAllRoutesCheckStatus(); }},
    };
    for (Situation const& situation : situations) {
        for (Operation const& operation : operations) {
            SCOPED_TRACE(std::string(situation.log) + " / " + operation.name);
            m_manager = std::make_shared<FakeRoutesDatabaseManager>();
            m_routes->getRoutes()->assign({routeNamed(L"1")});
            m_routes->getRoutes()->front()->checkStatus = 3;
            situation.arrange();
            // The capture restarts so that contains() only sees lines from this operation.
            restartCapture();
            QSignalSpy deleted(m_routes.get(), &Routes::routeDeleted);
            QSignalSpy added(m_routes.get(), &Routes::routeAdded);
            QSignalSpy reset(m_routes.get(), &Routes::allRoutesCheckStatusReseted);

            EXPECT_FALSE(operation.run(*m_routes));

            EXPECT_TRUE(m_log->contains(4, situation.log));
            EXPECT_EQ(listedKeys(), std::vector<std::wstring>{L"1"});
            EXPECT_EQ(m_routes->getRoutes()->front()->checkStatus, 3);
            // No operation may emit any of the three signals when it fails.
            EXPECT_EQ(deleted.size() + added.size() + reset.size(), 0);
        }
        // The load is asynchronous, so it is checked on its own: the test waits for the failure
        // line and then processes events. Key 5 is stored, yet the list stays empty.
        SCOPED_TRACE(std::string(situation.log) + " / load");
        m_manager = std::make_shared<FakeRoutesDatabaseManager>();
        m_manager->db->store(*routeNamed(L"5"));
        m_routes->getRoutes()->clear();
        situation.arrange();
        restartCapture();
        m_routes->asyncLoadRoutes();
        EXPECT_TRUE(testsupport::waitFor([&] { return m_log->contains(4, situation.log); }, situation.log));
        QCoreApplication::processEvents();
        EXPECT_TRUE(m_routes->getRoutes()->empty());
    }
}

TEST_F(RoutesTest, RefusalsOfTheListOrTheDatabaseAreLoggedAndChangeNothing)
{
    m_routes->getRoutes()->assign({routeNamed(L"1")});
    QSignalSpy deleted(m_routes.get(), &Routes::routeDeleted);

    // Key 2 is not listed, so the save fails before any database call is made.
    EXPECT_FALSE(m_routes->saveRoute("2"));
    EXPECT_TRUE(m_log->contains(4, "failed to get route"));
    EXPECT_TRUE(m_manager->db->calls().empty()) << "the database was touched";

    // The database refuses the delete, so key 1 stays listed and no routeDeleted signal is sent.
    m_manager->db->refuseDelete = true;
    EXPECT_FALSE(m_routes->deleteRoute("1"));
    EXPECT_TRUE(m_log->contains(4, "failed to delete route"));
    EXPECT_EQ(listedKeys(), std::vector<std::wstring>{L"1"});
    EXPECT_EQ(deleted.size(), 0);
}

TEST_F(RoutesTest, WithoutTheUkcManagerTheLoadStillStarts)
{
    // With no UKC manager the store logs the fact but still loads.
    m_ukc.reset();
    m_manager->db->store(*routeNamed(L"1"));
    initializeAndLoad(1);
    EXPECT_TRUE(m_log->contains(4, "ukc manager is nullptr"));
    EXPECT_EQ(listedKeys(), std::vector<std::wstring>{L"1"});
}

TEST_F(RoutesTest, AddingAppendsOnlyWhatTheDatabaseTookAndAKeyTwiceIsListedTwice)
{
    QSignalSpy added(m_routes.get(), &Routes::routeAdded);
    m_manager->db->refuseWrite = true;
    // A refused write appends nothing and sends no signal.
    EXPECT_FALSE(m_routes->addRoute(routeNamed(L"7", L"refused")));
    EXPECT_TRUE(m_routes->getRoutes()->empty());
    EXPECT_EQ(added.size(), 0);

    m_manager->db->refuseWrite = false;
    auto const first = routeNamed(L"7", L"first");
    ASSERT_TRUE(m_routes->addRoute(first));
    // A second route with the same key is appended rather than replacing the first, so key 7 is
    // listed twice.
    ASSERT_TRUE(m_routes->addRoute(routeNamed(L"7", L"second")));
    EXPECT_EQ(listedKeys(), (std::vector<std::wstring>{L"7", L"7"}));
    ASSERT_EQ(added.size(), 2);
    EXPECT_EQ(added.at(0).at(0).toString(), "7");

    std::shared_ptr<Route> found;
    // getRoute returns the first listed route with a matching key, so it finds "first" and not
    // "second".
    ASSERT_TRUE(m_routes->getRoute("7", found));
    EXPECT_EQ(found, first);
    std::shared_ptr<Route> untouched = first;
    // On a miss, getRoute returns false and leaves the out pointer as it was.
    EXPECT_FALSE(m_routes->getRoute("8", untouched));
    EXPECT_EQ(untouched, first);
}

// Saving writes once; a refused write leaves the stored route as it was.
TEST_F(RoutesTest, ARefusedSaveKeepsTheStoredRoute)
{
    ASSERT_TRUE(m_routes->addRoute(routeNamed(L"7", L"Bergen")));
    std::shared_ptr<Route> route;
    ASSERT_TRUE(m_routes->getRoute("7", route));
    route->name = L"Stavanger";
    m_manager->db->refuseWrite = true;
    // Clearing the call log means calls() below shows only what the save did: one writeRoute.
    m_manager->db->clearCalls();

    EXPECT_FALSE(m_routes->saveRoute("7"));
    ASSERT_NE(m_manager->db->stored(L"7"), nullptr);
    EXPECT_EQ(m_manager->db->stored(L"7")->name, L"Bergen");
    EXPECT_EQ(m_manager->db->calls(), std::vector<std::string>{"writeRoute"});

    m_manager->db->refuseWrite = false;
    EXPECT_TRUE(m_routes->saveRoute("7"));
    EXPECT_EQ(m_manager->db->stored(L"7")->name, L"Stavanger");
}

TEST_F(RoutesTest, DeletingAnUnlistedKeyTheDatabaseDeletedIsAnnounced)
{
    m_routes->getRoutes()->assign({routeNamed(L"1"), routeNamed(L"2"), routeNamed(L"3")});
    QSignalSpy deleted(m_routes.get(), &Routes::routeDeleted);

    // Key 9 is not listed, but the database delete succeeds, so routeDeleted is still sent for it.
    // Signals follow the order of the calls.
    EXPECT_TRUE(m_routes->deleteRoute("9"));
    EXPECT_TRUE(m_routes->deleteRoute("2"));
    EXPECT_EQ(listedKeys(), (std::vector<std::wstring>{L"1", L"3"}));
    ASSERT_EQ(deleted.size(), 2);
    EXPECT_EQ(deleted.at(0).at(0).toString(), "9");
    EXPECT_EQ(deleted.at(1).at(0).toString(), "2");
}

TEST_F(RoutesTest, ImportStoresUnderAFreeKeyThenListsTheLoadedRoute)
{
    // The clock says 1700000000: listed, and the next second stored.
    m_routes->getRoutes()->assign({routeNamed(L"1700000000")});
    // The new key must be free both in the list (1700000000) and in the store (1700000001), so the
    // import lands on 1700000002.
    m_manager->db->store(*routeNamed(L"1700000001"));
    QSignalSpy added(m_routes.get(), &Routes::routeAdded);

    ASSERT_TRUE(m_routes->importRoute("/media/usb/Fedje.rtz", false, "Fedje_copy"));
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.at(0).at(0).toString(), "1700000002");
    std::shared_ptr<Route> imported;
    ASSERT_TRUE(m_routes->getRoute("1700000002", imported));
    EXPECT_EQ(imported->name, L"Fedje_copy");
    // 1700000002 is now taken, so the next key offered is 1700000003.
    EXPECT_EQ(m_routes->newRouteKey(), "1700000003");

    m_manager->refuseImport = true;
    EXPECT_FALSE(m_routes->importRoute("/media/usb/Other.rtz", false, {}));
    m_manager->refuseImport = false;
    // The import stores the route under 1700000003, but loading it back is refused. importRoute
    // returns false and sends no routeAdded, yet the route stays stored.
    m_manager->db->refuseLoad = {L"1700000003"};
    EXPECT_FALSE(m_routes->importRoute("/media/usb/Other.rtz", false, {}));
    EXPECT_NE(m_manager->db->stored(L"1700000003"), nullptr) << "stored, listed after a restart";
    EXPECT_EQ(added.size(), 1);
}

TEST_F(RoutesTest, VesselDataARouteCheckDependsOnResetsEveryCheckStatus)
{
    struct Case {
        VesselSettings::E_VesselSettings key;
        bool resets;
    };
    // Nine settings reset every check status and three do not. Each case starts again from status
    // 4, both in the list and in the store.
    Case const cases[] = {
        {VesselSettings::MAX_DRIFT_ANGLE, true},         {VesselSettings::VESSEL_CCRP_A, true},
        {VesselSettings::VESSEL_CCRP_B, true},           {VesselSettings::VESSEL_CCRP_C, true},
        {VesselSettings::VESSEL_CCRP_D, true},           {VesselSettings::VESSEL_HEIGHT_MAX, true},
        {VesselSettings::BARGE_LENGTH, true},            {VesselSettings::BARGE_WIDTH, true},
        {VesselSettings::BARGE_HEIGHT_MAX, true},        {VesselSettings::BARGE_IS_EXIST, false},
        {VesselSettings::VESSEL_DRAUGHT_CURRENT, false}, {VesselSettings::BARGE_DRAUGHT_CURRENT, false},
    };
    Route stored = *routeNamed(L"1");
    stored.checkStatus = 4;
    m_manager->db->store(stored);
    initializeAndLoad(1);
    QSignalSpy reset(m_routes.get(), &Routes::allRoutesCheckStatusReseted);

    for (Case const& c : cases) {
        SCOPED_TRACE(int(c.key));
        m_routes->getRoutes()->front()->checkStatus = 4;
        m_manager->db->writeCheckStatus(L"1", 4);
        reset.clear();
        // The signal is emitted by hand. The store must react synchronously, because the checks
        // follow at once with no event processing.
        emit m_vessel->settingChanged(c.key, 1.0);
        EXPECT_EQ(reset.size(), c.resets ? 1 : 0);
        EXPECT_EQ(m_routes->getRoutes()->front()->checkStatus, c.resets ? 0 : 4);
        EXPECT_EQ(m_manager->db->stored(L"1")->checkStatus, c.resets ? 0 : 4);
    }

    m_routes->getRoutes()->front()->checkStatus = 2;
    reset.clear();
    // A change in safety depth from the UKC manager also resets every check status.
    emit m_ukc->safetyDepthChanged();
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(m_routes->getRoutes()->front()->checkStatus, 0);

    m_routes->getRoutes()->front()->checkStatus = 2;
    // With the database reset refused, resetAllRoutesCheckStatus fails and the listed status stays
    // 2. The safety-depth change after it also leaves the status at 2 and emits no reset signal.
    m_manager->db->refuseReset = true;
    reset.clear();
    EXPECT_FALSE(m_routes->resetAllRoutesCheckStatus());
    emit m_ukc->safetyDepthChanged();
    EXPECT_EQ(m_routes->getRoutes()->front()->checkStatus, 2);
    EXPECT_EQ(reset.size(), 0);
}

} // namespace
