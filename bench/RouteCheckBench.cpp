// The route check of a long route over the stand-in engine's sample chart: the engine's check
// on a pool thread, the grading of every waypoint, and the route's grade stored on the GUI thread.

#include "SimChartEngine.h"
#include "SimRouteEditor.h"
#include "voyage/Routes.h"
#include "voyage/UKCManager.h"

#include <velmora/routes/IRoutes.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Keeps the grades written to it.
class GradesDatabase : public IRoutesDatabase {
public:
    bool getRouteIds(std::vector<std::wstring>&) override { return true; }
    bool writeRoute(Route const&) override { return true; }
    bool loadRoute(std::wstring const&, Route&) override { return false; }
    bool deleteRoute(std::wstring const&) override { return true; }
    bool writeCheckStatus(std::wstring const&, std::int32_t status) override
    {
        grade = status;
        return true;
    }
    bool resetCheckStatus() override { return true; }
    std::int32_t grade = 0;
};

class GradesManager : public IRoutesDatabaseManager {
public:
    std::weak_ptr<IRoutesDatabase> database() override { return db; }
    bool exportRoute(QString const&, Route const&, int) override { return false; }
    bool importRoute(QString const&, std::wstring&, bool, std::wstring const&) override { return false; }
    bool spoolRoute(Route const&, QString const&, bool) override { return false; }
    bool readRouteFile(QString const&, bool, std::int32_t&, std::int64_t&) override { return false; }
    std::shared_ptr<GradesDatabase> db = std::make_shared<GradesDatabase>();
};

// Rows of waypoints to and fro across the sample area, legs of about a quarter mile.
std::shared_ptr<Route> serpentine(int waypoints)
{
    auto route = std::make_shared<Route>();
    route->uid = L"1";
    route->name = L"Serpentine";
    route->checkSettings.minDistance = 185;
    int const perRow = 100;
    for (int i = 0; i < waypoints; ++i) {
        int const row = i / perRow;
        int const column = row % 2 == 0 ? i % perRow : perRow - 1 - i % perRow;
        Waypoint w;
        w.position = QGeoCoordinate(59.85 + 0.05 * row, 4.3 + 0.009 * column);
        w.xtdPort = w.xtdStarboard = 0.1;
        w.legGeometry = i % 2;
        route->waypoints.push_back(w);
    }
    return route;
}

void BM_RouteCheck(benchmark::State& state)
{
    auto sdk = std::make_shared<sim::SimSdkManager>();
    sim::SimSdkScene scene;
    auto database = std::make_shared<GradesManager>();
    velmora::ecs::UKCManager ukc(nullptr);
    ukc.setSafetyContour(10.0);
    ukc.setSafetyDepth(8.0);
    velmora::ecs::Routes routes(nullptr);
    routes.setAccess({[database] { return database; }, [] { return nullptr; }, [] { return nullptr; },
                      [] { return qint64(1700000000); }});
    auto const listed = serpentine(static_cast<int>(state.range(0)));
    routes.getRoutes()->push_back(listed);
    velmora::ecs::Routes::CheckServices services;
    services.ukcManager = [&ukc] { return &ukc; };
    services.routes = [&routes] { return &routes; };
    services.mainScene = [&scene] { return &scene; };
    services.sdkManager = [sdk] { return sdk; };

    std::size_t hazards = 0;
    for (auto _ : state) {
        auto const copy = std::make_shared<Route>(*listed);
        std::vector<std::shared_ptr<WaypointCheckResult>> results;
        bool const checked = QtConcurrent::run(QThreadPool::globalInstance(), [&] {
                                 return velmora::ecs::Routes::checkRoute(services, copy, false, results);
                             }).result();
        QCoreApplication::processEvents();
        if (!checked || database->db->grade == 0) {
            state.SkipWithError("the check failed");
            break;
        }
        hazards = 0;
        for (auto const& result : results)
            hazards += result->hazards.size();
    }
    state.counters["hazards"] = static_cast<double>(hazards);
    state.counters["grade"] = database->db->grade;
}
BENCHMARK(BM_RouteCheck)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
