// One tracking tick of the voyage processor on the GUI thread: own ship's prediction, the stand-in
// engine's voyage computation and the three alert passes, on a long route with many event marks.

#include "SimChartEngine.h"
#include "SimRouteEditor.h"
#include "SimSiblings.h"
#include "core/App.h"
#include "core/Resources.h"
#include "settings/Settings.h"
#include "vessel/OwnShip.h"
#include "voyage/VoyageProcessor.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

using velmora::ecs::App;
using velmora::ecs::voyage::VoyageProcessor;

// A zigzag route northwards, one waypoint every 0.02° of latitude, with marks spread over it.
Route longRoute(int waypoints, int marks)
{
    Route route;
    route.uid = L"1700000000";
    for (int i = 0; i < waypoints; ++i) {
        Waypoint waypoint;
        // Latitude rises 0.02 degrees per waypoint while longitude alternates between 4.80 and
        // 4.81; 1,000 waypoints reach from 50.0 to 69.98.
        waypoint.position = QGeoCoordinate(50.0 + 0.02 * i, 4.80 + (i % 2) * 0.01);
        waypoint.turnRadius = 0.1;
        waypoint.xtdPort = waypoint.xtdStarboard = 0.2;
        // Odd waypoints get leg geometry 1 and even ones get 0, so both kinds occur along the
        // route.
        waypoint.legGeometry = i % 2;
        route.waypoints.push_back(waypoint);
    }
    for (int m = 0; m < marks; ++m) {
        // The index m * waypoints / marks spreads the marks evenly: with 1,000 waypoints and 100
        // marks they fall on waypoints 0, 10, ..., 990. Each mark is placed at its waypoint's
        // position.
        RouteEventMark mark(route.waypoints[std::size_t(m * waypoints / marks)].position);
        // Ids start at 1, so no mark has id 0.
        mark.id = std::uint64_t(m + 1);
        mark.warningDistance = 2.0;
        mark.warningTime = 10;
        route.waypoints[std::size_t(m * waypoints / marks)].eventMarks.push_back(mark);
    }
    return route;
}

struct VoyageWorld {
    VoyageWorld(int waypoints, int marks)
    {
        velmora::ecs::registerResources();
        // The folder names are matched to paths by index, so paths must hold no more than these
        // eight entries.
        char const* const folders[] = {"install", "cache", "temp", "users", "config", "share", "data", "logs"};
        for (std::size_t i = 0; i < paths.size(); ++i) {
            paths[i] = dir.filePath(folders[i]).toStdString();
            QDir().mkpath(QString::fromStdString(paths[i]));
        }
        QDir().mkpath(dir.filePath("share/presets"));
        owner = std::make_unique<velmora::ecs::settings::Settings>(paths, nullptr);
        owner->loadSettings();
        App::GetInstance()->setSdkManager(sdk);
        App::GetInstance()->setAlertManager(alerts);
        ship = std::make_unique<velmora::ecs::vessel::OwnShip>(nullptr);
        ship->setSettings(owner.get());
        ship->initialize();
        // Halfway along the route, a little off its track, heading north at 12 knots.
        ship->SetPosition(50.0 + 0.02 * waypoints / 2 + 0.005, 4.805, 0, 0, 0, 0);
        ship->setCog(10);
        ship->setSog(12);
        processor = std::make_unique<VoyageProcessor>(nullptr);
        VoyageProcessor::Services services;
        // The service lambdas read the owned pointers each time they are called, so they stay
        // valid as long as the world exists.
        services.settings = [this] { return owner.get(); };
        services.ownShip = [this] { return ship.get(); };
        processor->setServices(services);
        processor->initialize();
        auto const route = std::make_shared<Route>(longRoute(waypoints, marks));
        // The engine starts the voyage at waypoint 0 before the processor is given the same shared
        // route.
        sdk->routes().startVoyage(route, 0);
        processor->setVoyage(route);
    }
    ~VoyageWorld()
    {
        // The processor goes first because it reaches the ship and the settings through the
        // services.
        processor.reset();
        ship.reset();
        App::GetInstance()->setSdkManager({});
        App::GetInstance()->setAlertManager({});
    }
    // The slot is invoked by name and runs synchronously on the calling thread, so trackVoyage
    // must stay invokable through the meta-object system.
    void tick() { QMetaObject::invokeMethod(processor.get(), "trackVoyage", Qt::DirectConnection); }

    QTemporaryDir dir;
    velmora::application_settings::ApplicationPaths paths;
    std::unique_ptr<velmora::ecs::settings::Settings> owner;
    std::shared_ptr<sim::SimSdkManager> sdk = std::make_shared<sim::SimSdkManager>();
    std::shared_ptr<sim::SimAlertsManager> alerts = std::make_shared<sim::SimAlertsManager>();
    std::unique_ptr<velmora::ecs::vessel::OwnShip> ship;
    std::unique_ptr<VoyageProcessor> processor;
};

void BM_VoyageTick(benchmark::State& state)
{
    VoyageWorld world(static_cast<int>(state.range(0)), 100);
    int announced = 0;
    // Each emission of the parameters signal is counted; this connection has no context object.
    QObject::connect(world.processor.get(), &VoyageProcessor::voyageParametersChanged, [&announced] { ++announced; });
    for (auto _ : state)
        world.tick();
    // If no tick emitted the signal, the run is reported as an error instead of a timing.
    if (announced == 0)
        state.SkipWithError("the engine computed no voyage state");
    state.counters["standingAlerts"] = static_cast<double>(world.alerts->standing().size());
}
// The argument sets the number of waypoints; the number of marks stays at 100.
BENCHMARK(BM_VoyageTick)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
