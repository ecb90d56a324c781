// Hot paths of the module frame, measured on the simulated bridge:
//  - one event from the dispatcher thread through EcsPlugin::onEvent;
//  - the host's start-up to scenesReady (needs OpenGL: run under xvfb-run).

#include "HostSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

sim::BridgeOptions quietOptions(QTemporaryDir const& root, QStringList without = {})
{
    sim::BridgeOptions options;
    options.rootFolder = root.path();
    options.echoLog = false;
    options.without = std::move(without);
    return options;
}

bool waitFor(std::function<bool()> const& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void BM_EventThroughOnEvent(benchmark::State& state)
{
    QTemporaryDir root;
    qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(root.path()));
    QElapsedTimer clock;
    clock.start();
    // Without the chart engine no window opens; the plugin and its processor still take events.
    sim::HostSession session(quietOptions(root, {"sdk"}), ECS_MODULE_PATH, clock);
    if (!session.start()) {
        state.SkipWithError("module did not load");
        return;
    }
    auto dispatcher = session.bridge().dispatcher();
    velmora::event_dispatch::EventIdentity identity;
    identity.source = "bench";
    std::any const payload = std::string("POWER");
    constexpr int kBatch = 1000;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            dispatcher->send(60, payload, identity);
        dispatcher->waitUntilIdle();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    session.stop();
}
BENCHMARK(BM_EventThroughOnEvent)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartUpToScenesReady(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir root;
        qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(root.path()));
        QElapsedTimer clock;
        clock.start();
        sim::HostSession session(quietOptions(root), ECS_MODULE_PATH, clock);
        if (!session.start() ||
            !waitFor([&] { return session.scenesReadyAfterMs().has_value(); }, 20000)) {
            state.SkipWithError("scenesReady did not come (is there a display?)");
            return;
        }
        state.SetIterationTime(static_cast<double>(*session.scenesReadyAfterMs()) / 1000.0);
        session.stop();
    }
}
BENCHMARK(BM_StartUpToScenesReady)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    sim::SceneFBO::registerQmlType();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
