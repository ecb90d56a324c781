// The data server on the GUI thread: the main window's event filter per event, and one voyage
// data recorder slot (chart list and the hand-over to the sensor manager, and the screen grab where
// it is made on the GUI thread; the grab on the pool and the screenshot's encoding are not counted).
// Run under xvfb-run at 1920 x 1080.

#include "SimSensorManager.h"
#include "StandInScene.h"
#include "core/App.h"
#include "core/Resources.h"
#include "gui/ScreenGrab.h"
#include "sensors/DataServer.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimerEvent>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using velmora::ecs::DataServer;

void BM_DataServerFilter(benchmark::State& state)
{
    DataServer server(nullptr);
    QObject window;
    QMouseEvent const move(QEvent::MouseMove, QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QEvent const paint(QEvent::UpdateRequest);
    bool const mouse = state.range(0) == 1;
    for (auto _ : state) {
        bool const consumed = server.eventFilter(&window, const_cast<QEvent*>(mouse ? &move : &paint));
        benchmark::DoNotOptimize(consumed);
    }
}
BENCHMARK(BM_DataServerFilter)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

void BM_VdrSlot(benchmark::State& state)
{
    QTemporaryDir root;
    qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(root.path()));
    QDir().mkpath(root.filePath("opt/velmora/orvane/var"));
    velmora::ecs::registerResources();
    velmora::application_settings::ApplicationPaths paths;
    char const* const folders[] = {"install", "cache", "temp", "users", "config", "share", "data", "logs"};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        paths[i] = root.filePath(folders[i]).toStdString();
        QDir().mkpath(QString::fromStdString(paths[i]));
    }
    QDir().mkpath(root.filePath("share/presets"));
    velmora::ecs::settings::Settings settings(paths, nullptr);
    if (!settings.loadSettings()) {
        state.SkipWithError("settings cannot be loaded");
        return;
    }
    auto manager = std::make_shared<sim::SimSensorManager>();
    velmora::sensors::SensorConfig vdr;
    vdr.type = velmora::sensors::VDR;
    vdr.id = "vdr-1";
    vdr.active = true;
    manager->setSensorConfigs({vdr});
    velmora::ecs::App* app = velmora::ecs::App::GetInstance();
    app->setSensorManager(manager);

    auto clock = std::chrono::system_clock::now();
    auto steady = std::chrono::steady_clock::now();
    testsupport::StandInScene<> scene;
    testsupport::StandInGui gui;
    DataServer server(nullptr, {[&] { return clock; }, [&] { return steady; }});
    DataServer::Access access;
    access.grabScreen = [] {
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->grabWindow(0).toImage() : QImage();
    };
    // The grab the module makes: on the pool where the screen can be grabbed there (range(0) 1), on
    // the GUI thread otherwise.
    if (state.range(0) == 1)
        access.screenGrabber = [] { return velmora::ecs::gui::primaryScreenGrabber(); };
    access.scenes.gui = [&]() -> velmora::ecs::gui::GuiBase* { return &gui; };
    access.scenes.sceneItem = [&](QString const&) -> IScene* { return &scene; };
    access.settings = [&] { return &settings; };
    server.setAccess(access);

    std::size_t files = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clock += std::chrono::seconds(15);
        steady += std::chrono::seconds(601); // the chart list goes every time
        QTimerEvent tick(server.timerId());
        state.ResumeTiming();
        QCoreApplication::sendEvent(&server, &tick);
        state.PauseTiming();
        while (server.isShotPending())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        server.cleanup();
        state.ResumeTiming();
    }
    files = manager->writtenFiles().size();
    state.counters["filesSent"] = double(files);
    app->setSensorManager({});
    qunsetenv("ECS_SYSTEM_ROOT");
}
BENCHMARK(BM_VdrSlot)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
