// The routes module's PostgreSQL store against a private server: every field survives a round
// trip, a refused write keeps the stored route, keys keep their order, check states reset.

#include "CapturingLogger.h"
#include "RouteFixtures.h"
#include "PostgresServer.h"
#include "SimRoutesDatabase.h"
#include "SimRoutesDatabaseManager.h"
#include "RtzFile.h"
#include "voyage/Routes.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QThread>

#include <QtConcurrent/QtConcurrentRun>

#include <map>

namespace {

using routefixtures::expectEqual;
using routefixtures::fullRoute;
using sim::RoutesDatabaseSettings;
using sim::SimRoutesDatabase;

// One PostgreSQL server serves the whole suite. Each test opens its own store on it and first
// deletes every stored route, so every test starts with an empty table whatever the earlier tests
// left.
class RoutesDatabaseTest : public testsupport::Test {
protected:
    static void SetUpTestSuite()
    {
        // Without the server binaries, s_server stays null. SetUp then skips each test instead of
        // failing it.
        if (testsupport::PostgresServer::binaryFolder().isEmpty())
            return;
        s_server = new testsupport::PostgresServer;
        // The start result and its reason are kept, so every test can report why the server did
        // not come up.
        s_started = s_server->start(s_reason);
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override
    {
        testsupport::Test::SetUp();
        if (!s_server)
            GTEST_SKIP() << "the PostgreSQL server binaries are not installed";
        ASSERT_TRUE(s_started) << s_reason.toStdString();
        m_db = std::make_unique<SimRoutesDatabase>(settings());
        ASSERT_TRUE(m_db->open());
        // The cleanup goes through the store itself, using the same calls the tests use. If
        // listing or deleting fails, the test stops here.
        std::vector<std::wstring> ids;
        ASSERT_TRUE(m_db->getRouteIds(ids));
        for (std::wstring const& id : ids)
            ASSERT_TRUE(m_db->deleteRoute(id));
    }

    // Only host, port and user come from the running server. The database name keeps the settings'
    // default.
    static RoutesDatabaseSettings settings()
    {
        RoutesDatabaseSettings settings;
        settings.host = s_server->host();
        settings.port = s_server->port();
        settings.user = s_server->user();
        return settings;
    }

    std::unique_ptr<SimRoutesDatabase> m_db;
    static inline testsupport::PostgresServer* s_server = nullptr;
    static inline bool s_started = false;
    static inline QString s_reason;
};

TEST_F(RoutesDatabaseTest, EveryFieldSurvivesTheRoundTrip)
{
    // The key contains a quote, a semicolon, SQL keywords and a comment marker. The round trip
    // only matches if the store keeps all of it as plain key text.
    Route const written = fullRoute(L"1700000000 'x'); DROP TABLE routes; --");
    ASSERT_TRUE(m_db->writeRoute(written));

    Route loaded;
    ASSERT_TRUE(m_db->loadRoute(written.uid, loaded));
    expectEqual(loaded, written);
    // The one filter that fullRoute leaves unchecked must come back unchecked, and the other 19
    // filter entries must come back too.
    EXPECT_FALSE(loaded.checkSettings.filters.at(GcRestrictedArea));
    EXPECT_EQ(loaded.checkSettings.filters.size(), 20u);

    // A second connection (another program) sees the same.
    SimRoutesDatabase other(settings());
    // A second store object with its own settings must read the route that the first store wrote.
    Route again;
    ASSERT_TRUE(other.loadRoute(written.uid, again));
    expectEqual(again, written);
}

TEST_F(RoutesDatabaseTest, AWriteReplacesTheRouteOfItsKeyInPlaceAndARefusedOneKeepsIt)
{
    // The keys are written in the order 3, 1, 2. The id list below must keep that order after key
    // 1 is rewritten, so a rewrite replaces the route in place rather than moving it to the end.
    for (std::wstring const uid : {L"3", L"1", L"2"})
        ASSERT_TRUE(m_db->writeRoute(fullRoute(uid)));
    Route shorter = fullRoute(L"1");
    shorter.name = L"shorter";
    // Cutting the route down to one waypoint means the rewrite must also drop the old waypoint
    // rows. Any leftover rows would fail expectEqual.
    shorter.waypoints.resize(1);
    ASSERT_TRUE(m_db->writeRoute(shorter));

    std::vector<std::wstring> ids;
    ASSERT_TRUE(m_db->getRouteIds(ids));
    EXPECT_EQ(ids, (std::vector<std::wstring>{L"3", L"1", L"2"}));
    Route loaded;
    ASSERT_TRUE(m_db->loadRoute(L"1", loaded));
    expectEqual(loaded, shorter);

    Route changed = shorter;
    changed.name = L"never stored";
    changed.waypoints.clear();
    // The forced failure must leave the earlier version whole: the name "shorter" and its single
    // waypoint, not the cleared list.
    m_db->failNextWrite();
    EXPECT_FALSE(m_db->writeRoute(changed));
    ASSERT_TRUE(m_db->loadRoute(L"1", loaded));
    expectEqual(loaded, shorter);
}

// Each hook makes exactly one following call fail. The call after it succeeds, and a refused
// delete leaves the route loadable.
TEST_F(RoutesDatabaseTest, TestHooksFailTheNextCallOnly)
{
    ASSERT_TRUE(m_db->writeRoute(fullRoute(L"1")));
    Route loaded;
    m_db->failNextLoad();
    EXPECT_FALSE(m_db->loadRoute(L"1", loaded));
    EXPECT_TRUE(m_db->loadRoute(L"1", loaded));
    m_db->failNextDelete();
    EXPECT_FALSE(m_db->deleteRoute(L"1"));
    EXPECT_TRUE(m_db->loadRoute(L"1", loaded));
    EXPECT_TRUE(m_db->deleteRoute(L"1"));
    EXPECT_FALSE(m_db->loadRoute(L"1", loaded));
    // Loading a key that was never stored returns false.
    EXPECT_FALSE(m_db->loadRoute(L"never stored", loaded));
}

TEST_F(RoutesDatabaseTest, CheckStatesAreWrittenOneByOneAndResetTogether)
{
    ASSERT_TRUE(m_db->writeRoute(fullRoute(L"1")));
    ASSERT_TRUE(m_db->writeRoute(fullRoute(L"2")));
    EXPECT_TRUE(m_db->writeCheckStatus(L"1", 4));
    // Writing a check status for a key with no stored route returns false.
    EXPECT_FALSE(m_db->writeCheckStatus(L"9", 4));
    Route loaded;
    ASSERT_TRUE(m_db->loadRoute(L"1", loaded));
    EXPECT_EQ(loaded.checkStatus, 4);

    // One call sets the check status of every stored route back to 0, including route 2, which
    // never had a status written.
    ASSERT_TRUE(m_db->resetCheckStatus());
    for (std::wstring const uid : {L"1", L"2"}) {
        ASSERT_TRUE(m_db->loadRoute(uid, loaded));
        EXPECT_EQ(loaded.checkStatus, 0);
    }
}

// The start-up load calls from a pool thread while the GUI thread writes.
TEST_F(RoutesDatabaseTest, CallsFromOtherThreadsShareTheStore)
{
    ASSERT_TRUE(m_db->writeRoute(fullRoute(L"1")));
    // The load runs on a pool thread while this thread writes a second route. fullRoute carries
    // three waypoints, so the size check shows that the loaded route came back whole.
    QFuture<bool> const load = QtConcurrent::run([this] {
        Route loaded;
        return m_db->loadRoute(L"1", loaded) && loaded.waypoints.size() == 3;
    });
    EXPECT_TRUE(m_db->writeRoute(fullRoute(L"2")));
    // result() blocks until the pool task has finished.
    EXPECT_TRUE(load.result());
}

// The routes module's files through its manager, over the private server.
TEST_F(RoutesDatabaseTest, ExportThenImportGivesAnEqualRouteUnderAFreeKey)
{
    sim::SimRoutesDatabaseManager manager(settings());
    testsupport::TempDir dir;
    Route const route = fullRoute(L"1700000000");
    ASSERT_TRUE(m_db->writeRoute(route));
    ASSERT_TRUE(manager.exportRoute(dir.path(), route, 0));
    // The exported file is named from the route's name through fileStem, with the .rtz extension
    // added.
    QString const file = dir.filePath(sim::rtz::fileStem(route.name) + ".rtz");
    ASSERT_TRUE(QFileInfo::exists(file));

    // The key is passed in and out. Given a key that is already stored, the import picks another
    // key and writes it back into the variable.
    std::wstring key = L"1700000000"; // taken: the module picks another
    ASSERT_TRUE(manager.importRoute(file, key, false, L""));
    EXPECT_NE(key, L"1700000000");
    Route imported;
    ASSERT_TRUE(m_db->loadRoute(key, imported));
    // Only the key is expected to differ, so it is copied over before the whole route is compared.
    imported.uid = route.uid;
    expectEqual(imported, route);

    std::wstring renamed = L"42";
    // A free key such as "42" is kept as given, and the last argument replaces the route's name.
    ASSERT_TRUE(manager.importRoute(file, renamed, false, L"Fedje_copy"));
    EXPECT_EQ(renamed, L"42");
    ASSERT_TRUE(m_db->loadRoute(L"42", imported));
    EXPECT_EQ(imported.name, L"Fedje_copy");

    // A refused file stores nothing.
    QFile bad(dir.filePath("bad.rtz"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The file declares a document type with an entity. The import refuses it, and the key list
    // before and after must be the same.
    bad.write("<!DOCTYPE route [<!ENTITY a \"a\">]><route version=\"1.1\"/>");
    bad.close();
    std::vector<std::wstring> before;
    std::vector<std::wstring> after;
    ASSERT_TRUE(m_db->getRouteIds(before));
    std::wstring unused;
    EXPECT_FALSE(manager.importRoute(bad.fileName(), unused, false, L""));
    ASSERT_TRUE(m_db->getRouteIds(after));
    EXPECT_EQ(after, before);
}

TEST_F(RoutesDatabaseTest, FilesAreWrittenInsideTheirFolderUnderSafeNames)
{
    sim::SimRoutesDatabaseManager manager(settings());
    testsupport::TempDir dir;
    QDir const folder(dir.filePath("media"));
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    Route route = fullRoute(L"1");
    // The six characters of "../../" each become an underscore, which gives "______x.rtz" inside
    // the folder. No x.rtz appears in the parent folder.
    route.name = L"../../x";
    ASSERT_TRUE(manager.exportRoute(folder.path(), route, 0));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("______x.rtz")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("x.rtz")));
    // Spooling with that same name is refused. The streamed message gives the reason.
    EXPECT_FALSE(manager.spoolRoute(route, folder.path(), false)) << "not one plain path component";

    route.name = L"Fedje";
    ASSERT_TRUE(manager.spoolRoute(route, folder.path(), true));
    // Both outputs start at -1, so a read that leaves them untouched fails the comparisons below.
    std::int32_t version = -1;
    std::int64_t changed = -1;
    ASSERT_TRUE(manager.readRouteFile(folder.filePath("Fedje.rtzp"), true, version, changed));
    EXPECT_EQ(version, route.version);
    EXPECT_EQ(changed, route.changedTime);
    // The target folder does not exist, so the spool fails.
    EXPECT_FALSE(manager.spoolRoute(route, dir.filePath("pulled stick"), false));
    // Exactly two files remain: "______x.rtz" from the export and "Fedje.rtzp" from the spool.
    EXPECT_EQ(folder.entryList(QDir::Files).size(), 2) << "no temporary file is left behind";
}

// The store on the routes module as the bridge runs it.
TEST_F(RoutesDatabaseTest, TheStoreLoadsImportsAndSavesThroughTheModule)
{
    for (std::wstring const uid : {L"3", L"1", L"2"})
        ASSERT_TRUE(m_db->writeRoute(fullRoute(uid)));
    auto manager = std::make_shared<sim::SimRoutesDatabaseManager>(settings());
    velmora::ecs::Routes routes(nullptr);
    // The access functions give the module the shared manager, no vessel settings and no UKC
    // manager, and a clock fixed at 1700000000.
    routes.setAccess({[manager] { return std::static_pointer_cast<IRoutesDatabaseManager>(manager); },
                      [] { return nullptr; }, [] { return nullptr; }, [] { return qint64(1700000000); }});
    QSignalSpy added(&routes, &velmora::ecs::Routes::routeAdded);
    routes.asyncLoadRoutes();
    // asyncLoadRoutes loads on another thread and emits routeAdded once per route. The test waits
    // until all three stored routes have arrived.
    ASSERT_TRUE(testsupport::waitFor([&] { return added.size() == 3; }, "three routes loaded"));
    ASSERT_EQ(routes.getRoutes()->size(), 3u);
    // The loaded list keeps the store's key order, so key 3 comes first.
    EXPECT_EQ(routes.getRoutes()->at(0)->uid, L"3");
    expectEqual(*routes.getRoutes()->at(1), fullRoute(L"1"));

    std::shared_ptr<Route> route;
    ASSERT_TRUE(routes.getRoute("1", route));
    route->name = L"renamed";
    // store() reaches the manager's underlying store, so the forced failure hits the module's own
    // write.
    manager->store()->failNextWrite();
    EXPECT_FALSE(routes.saveRoute("1"));
    Route stored;
    ASSERT_TRUE(m_db->loadRoute(L"1", stored));
    EXPECT_EQ(stored.name, fullRoute(L"1").name) << "a failed save keeps the stored route";
    EXPECT_TRUE(routes.saveRoute("1"));
    ASSERT_TRUE(m_db->loadRoute(L"1", stored));
    EXPECT_EQ(stored.name, L"renamed");

    testsupport::TempDir dir;
    ASSERT_TRUE(manager->exportRoute(dir.path(), *route, 0));
    // The exported file takes its name from the renamed route. The clock's 1700000000 is free,
    // because only keys 1, 2 and 3 are stored, so the import is listed under it.
    ASSERT_TRUE(routes.importRoute(dir.filePath("renamed.rtz"), false, {}));
    EXPECT_EQ(added.last().at(0).toString(), "1700000000");
}

// Killed while saving, the saver leaves the route wholly one version or the other.
TEST_F(RoutesDatabaseTest, AChildKilledWhileSavingLeavesTheRouteWhole)
{
    // In each of 15 rounds the saver child starts and prints its ready line after its first
    // completed write, so the route exists. The test then sleeps 0 to 199 ms at random, kills the
    // child and loads the route. The loaded route must equal the first version exactly, or be the
    // second version with its 40 waypoints; a half-written save would be neither.
    Route first = fullRoute(L"kill-test");
    for (int round = 0; round < 15; ++round) {
        QProcess saver;
        saver.start(ECS_ROUTES_SAVER, {s_server->host(), QString::number(s_server->port()), s_server->user()});
        ASSERT_TRUE(saver.waitForStarted());
        ASSERT_TRUE(saver.waitForReadyRead(30000)) << saver.readAllStandardError().toStdString();
        QThread::msleep(QRandomGenerator::global()->bounded(200));
        saver.kill();
        ASSERT_TRUE(saver.waitForFinished());

        Route loaded;
        ASSERT_TRUE(m_db->loadRoute(L"kill-test", loaded)) << "round " << round;
        if (loaded.name == first.name) {
            expectEqual(loaded, first);
        } else {
            EXPECT_EQ(loaded.name, L"second version");
            EXPECT_EQ(loaded.waypoints.size(), 40u);
        }
    }
}

TEST(RoutesDatabaseSettingsTest, EnvironmentOverridesEachSetting)
{
    char const* const names[] = {"ECS_ROUTES_DB_HOST", "ECS_ROUTES_DB_PORT", "ECS_ROUTES_DB_USER",
                                 "ECS_ROUTES_DB_NAME"};
    // Any values these variables already hold are saved and then unset, so the first read sees
    // only the defaults. The values are restored at the end.
    std::map<char const*, QByteArray> saved;
    for (char const* name : names) {
        if (qEnvironmentVariableIsSet(name))
            saved[name] = qgetenv(name);
        qunsetenv(name);
    }
    RoutesDatabaseSettings const defaults = RoutesDatabaseSettings::fromEnvironment();
    EXPECT_EQ(defaults.host, "127.0.0.1");
    EXPECT_EQ(defaults.port, 5432);
    EXPECT_EQ(defaults.database, "routes_db");

    qputenv("ECS_ROUTES_DB_HOST", "::1");
    // 70000 is above the largest TCP port, 65535, so the default port 5432 stays.
    qputenv("ECS_ROUTES_DB_PORT", "70000");
    qputenv("ECS_ROUTES_DB_USER", "officer");
    qputenv("ECS_ROUTES_DB_NAME", "routes_test");
    RoutesDatabaseSettings const changed = RoutesDatabaseSettings::fromEnvironment();
    EXPECT_EQ(changed.host, "::1");
    EXPECT_EQ(changed.port, 5432) << "a port out of range is ignored";
    EXPECT_EQ(changed.user, "officer");
    EXPECT_EQ(changed.database, "routes_test");
    for (char const* name : names)
        qunsetenv(name);
    // Only the variables that were set before the test get their old values back. The rest stay
    // unset.
    for (auto const& [name, value] : saved)
        qputenv(name, value);
}

} // namespace
