// The routes module on a private PostgreSQL server: importing a large RTZ file (parse, store,
// load back) and the route store's start-up load up to the last routeAdded.

#include "BenchPostgres.h"
#include "RtzFile.h"
#include "SimRoutesDatabaseManager.h"
#include "voyage/Routes.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

sim::RoutesDatabaseSettings settingsOf(testsupport::PostgresServer const& server)
{
    sim::RoutesDatabaseSettings settings;
    settings.host = server.host();
    settings.port = server.port();
    settings.user = server.user();
    return settings;
}

void clear(IRoutesDatabase& db)
{
    std::vector<std::wstring> ids;
    db.getRouteIds(ids);
    for (std::wstring const& id : ids)
        db.deleteRoute(id);
}

Route routeOf(int waypoints, std::wstring const& uid)
{
    Route route;
    route.uid = uid;
    route.name = L"Benchmark " + uid;
    for (int i = 0; i < waypoints; ++i) {
        Waypoint w;
        w.position = QGeoCoordinate(59.8 + 0.0005 * i, 4.2 + 0.001 * (i % 500));
        w.id = i;
        w.name = L"WP" + std::to_wstring(i);
        w.xtdPort = w.xtdStarboard = 0.1;
        w.plannedSpeed = 12;
        if (i % 50 == 0)
            w.eventMarks.emplace_back(w.position);
        route.waypoints.push_back(w);
    }
    return route;
}

void BM_RtzImport(benchmark::State& state)
{
    testsupport::PostgresServer* const pg = benchpostgres::server(state);
    if (!pg)
        return;
    sim::SimRoutesDatabaseManager manager(settingsOf(*pg));
    std::shared_ptr<IRoutesDatabase> const db = manager.database().lock();
    if (!db) {
        state.SkipWithError("routes database unreachable");
        return;
    }
    QTemporaryDir dir;
    QString const file = QDir(dir.path()).filePath("large.rtz");
    sim::rtz::writeFile(file, routeOf(int(state.range(0)), L"source"), false);
    for (auto _ : state) {
        state.PauseTiming();
        clear(*db);
        state.ResumeTiming();
        std::wstring key;
        Route loaded;
        if (!manager.importRoute(file, key, false, L"") || !db->loadRoute(key, loaded) ||
            loaded.waypoints.size() != std::size_t(state.range(0)))
            state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_RtzImport)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RoutesStartupLoad(benchmark::State& state)
{
    testsupport::PostgresServer* const pg = benchpostgres::server(state);
    if (!pg)
        return;
    auto manager = std::make_shared<sim::SimRoutesDatabaseManager>(settingsOf(*pg));
    std::shared_ptr<IRoutesDatabase> const db = manager->database().lock();
    if (!db) {
        state.SkipWithError("routes database unreachable");
        return;
    }
    clear(*db);
    int const count = int(state.range(0));
    for (int i = 0; i < count; ++i)
        db->writeRoute(routeOf(20, std::to_wstring(1700000000 + i)));
    for (auto _ : state) {
        velmora::ecs::Routes routes(nullptr);
        routes.setAccess({[manager] { return std::static_pointer_cast<IRoutesDatabaseManager>(manager); },
                          [] { return nullptr; }, [] { return nullptr; }, [] { return qint64(0); }});
        int added = 0;
        QObject::connect(&routes, &velmora::ecs::Routes::routeAdded, [&added] { ++added; });
        QElapsedTimer limit;
        limit.start();
        routes.asyncLoadRoutes();
        while (added < count && limit.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (added != count)
            state.SkipWithError("not every route arrived");
    }
}
BENCHMARK(BM_RoutesStartupLoad)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
