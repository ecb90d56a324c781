// The targets' two periodic jobs over many AIS targets of the stand-in chart engine: one cycle of
// the target watch (counting, lost checks and capacity decisions, on the worker thread) and one
// refresh of the targets table (GUI thread); and the stand-in AIS manager taking a vessel heard for
// the first time into a book that already holds many.

#include "SimChartEngine.h"
#include "SimSiblings.h"
#include "core/App.h"
#include "core/Resources.h"
#include "vessel/TargetsTableModel.h"
#include "vessel/TargetsTableProxyModel.h"
#include "settings/Settings.h"
#include "vessel/Targets.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

using velmora::ecs::App;

// AIS targets round the sample area: mostly vessels, every 50th an aid to navigation and every
// 500th a SART; every 7th lost.
struct TargetsWorld {
    explicit TargetsWorld(int count)
    {
        velmora::ecs::registerResources();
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
        for (int i = 0; i < count; ++i) {
            unsigned long const mmsi = 257000000UL + static_cast<unsigned long>(i);
            std::shared_ptr<sim::SimTarget> target = sdk->ais().targets().add(sim::SimTarget::Ais, mmsi);
            target->setPosition(QGeoCoordinate(59.9 + 0.3 * (i % 1000) / 1000.0, 4.6 + 0.5 * (i / 1000) / 10.0));
            target->setAttribute(52100, static_cast<int>(mmsi));
            target->setAttribute(52101, i % 500 == 0 ? 6 : (i % 50 == 0 ? 7 : 1));
            target->setAttribute(52060, i % 7 == 0);
            target->setAttribute(52043, QStringLiteral("VESSEL %1").arg(i));
            target->setAttribute(52002, double(i % 360));
            target->setAttribute(52006, 5.0 + i % 15);
        }
        targets = std::make_unique<velmora::ecs::vessel::Targets>(nullptr);
        targets->setSettings(owner.get());
        // The benchmark runs the cycles itself.
        targets->stopWatch();
        table = std::make_unique<velmora::ecs::gui::TargetsTableModel>(nullptr);
        table->setTargets(targets.get());
        table->initialize(nullptr);
    }
    ~TargetsWorld()
    {
        table.reset();
        targets.reset();
        App::GetInstance()->setSdkManager({});
        App::GetInstance()->setAlertManager({});
    }

    QTemporaryDir dir;
    velmora::application_settings::ApplicationPaths paths;
    std::unique_ptr<velmora::ecs::settings::Settings> owner;
    std::shared_ptr<sim::SimSdkManager> sdk = std::make_shared<sim::SimSdkManager>();
    std::shared_ptr<sim::SimAlertsManager> alerts = std::make_shared<sim::SimAlertsManager>();
    std::unique_ptr<velmora::ecs::vessel::Targets> targets;
    std::unique_ptr<velmora::ecs::gui::TargetsTableModel> table;
};

void BM_TargetWatchCycle(benchmark::State& state)
{
    TargetsWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state)
        world.targets->watchCycle();
    state.counters["standingAlerts"] = static_cast<double>(world.alerts->standing().size());
}

void BM_TargetsTableRefresh(benchmark::State& state)
{
    TargetsWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(world.table->refresh());
    state.counters["rows"] = world.table->rowCount();
}

// One header click on the table of range(0) rows, served: every row's name read as its key and
// the rows put in order (the direction turns with each click).
void BM_TargetsTableSort(benchmark::State& state)
{
    TargetsWorld world(static_cast<int>(state.range(0)));
    world.table->refresh();
    velmora::ecs::gui::TargetsTableProxyModel* proxy = world.table->proxy();
    for (auto _ : state) {
        proxy->setSortColumn(1);
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = proxy->rowCount();
}

// A vessel heard for the first time joins a book of range(0) targets; its next report finds her.
void BM_TargetBookAdd(benchmark::State& state)
{
    sim::SimTargetBook book;
    auto const held = static_cast<unsigned long>(state.range(0));
    for (unsigned long id = 1; id <= held; ++id)
        book.add(sim::SimTarget::Ais, id);
    unsigned long next = held;
    for (auto _ : state) {
        ++next;
        book.add(sim::SimTarget::Ais, next);
        benchmark::DoNotOptimize(book.target(next));
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_TargetBookAdd)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TargetWatchCycle)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TargetsTableRefresh)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TargetsTableSort)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
