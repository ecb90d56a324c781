// Routed events from the dispatcher thread to the receiving component on the GUI thread:
//  - throughput of sensor data (event 14) and alert changes (event 11), hand-over included;
//  - latency from send to the component call at a steady 1,000 and 20,000 events per second.
// The processor is the module's own; only the lookup of the receivers differs: they are the
// benchmark's instead of the application object's. The hand-over is the same queued invocation.
//  - the whole sensor path: the slave workstation's filter in Sensors::setData, the
//    sensorDataReceived announcement, then own ship's SetPosition on the stand-in engine (GNSS
//    positions) or the AIS manager's input (AIS sentences); and the GUI thread's share of a
//    second at 500 data per second (50 sensors at 10 Hz);
//  - the radar settings: an event 47 of four radars with 280 keys each, from the dispatcher
//    thread to a finished RadarSensorSettingsModel::setSettingsMap on the GUI thread, and the
//    event-48 sends per second of RadarSensorSettingsModel::setSetting.

#include "SimChartEngine.h"
#include "SimEventDispatcher.h"
#include "SimSiblings.h"
#include "alerts/AlertModel.h"
#include "core/App.h"
#include "app/EventProcessorEcs.h"
#include "radar/RadarSensorSettingsModel.h"
#include "core/Resources.h"
#include "gui/GuiBase.h"
#include "sensors/MasterSlaveHandler.h"
#include "sensors/Sensors.h"
#include "service/SystemStatusModel.h"
#include "settings/Settings.h"
#include "vessel/OwnShip.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace velmora::ecs;
namespace sensors = velmora::sensors;
using Clock = std::chrono::steady_clock;

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

struct Position : sensors::SensorData {
    sensors::SensorType type() const override { return sensors::Position; }
    sensors::SensorDatatype dataType() const override { return sensors::LatLon; }
    bool isValid() const override { return true; }
    std::string serialize() const override { return sentence; }
};

// Receivers that count their calls; sensor data carries its send time in its time field.
struct Arrivals {
    std::vector<std::int64_t> latenciesNs;
    std::size_t count = 0;
};

struct TimedSensors : sensorsProc::Sensors {
    explicit TimedSensors(Arrivals& arrivals) : Sensors(nullptr), arrivals(arrivals) {}
    void setData(sensors::SensorDataEvent const& event) override
    {
        arrivals.latenciesNs.push_back(nowNs() - event.time);
        ++arrivals.count;
    }
    Arrivals& arrivals;
};

struct CountingAlerts : gui::AlertModel {
    explicit CountingAlerts(Arrivals& arrivals) : arrivals(arrivals) {}
    void onAlertsChanged(velmora::bam::AlertEventInfo const&) override { ++arrivals.count; }
    Arrivals& arrivals;
};

struct BareGui : gui::GuiBase {
    BareGui() : GuiBase(nullptr) {}
    bool initializeWindow(QQmlApplicationEngine*) override { return true; }
};

// With busyNs, the time the GUI thread spends in the deliveries is added up there.
class BenchProcessor : public EventProcessorEcs {
public:
    BenchProcessor(QObject* guiThreadContext, EventTargets targets, std::int64_t* busyNs = nullptr)
        : m_context(guiThreadContext), m_targets(targets), m_busyNs(busyNs)
    {
    }

protected:
    void deliver(Delivery delivery) override
    {
        QMetaObject::invokeMethod(
            m_context,
            [targets = m_targets, busyNs = m_busyNs, delivery = std::move(delivery)] {
                std::int64_t const start = busyNs ? nowNs() : 0;
                delivery(targets);
                if (busyNs)
                    *busyNs += nowNs() - start;
            },
            Qt::QueuedConnection);
    }

private:
    QObject* m_context;
    EventTargets m_targets;
    std::int64_t* m_busyNs;
};

// The module's side of the dispatcher: EcsPlugin::onEvent in short.
class Handler : public velmora::event_dispatch::IEventHandler {
public:
    explicit Handler(EventProcessorBase& processor) : m_processor(processor) {}
    void onEvent(int eventId, velmora::event_dispatch::EventIdentity const& identity,
                 std::any const& payload) override
    {
        m_processor.ProcessEvent(eventId, identity, payload);
    }
    std::shared_ptr<velmora::event_dispatch::ISynchronizationContext>
    getSynchronizationContext() const override
    {
        return {};
    }
    bool isEventAcceptable(int eventId) const override
    {
        return m_processor.isEventAcceptable(eventId);
    }

private:
    EventProcessorBase& m_processor;
};

// One dispatcher thread, the processor, and receivers on this (the GUI) thread.
struct Bridge {
    Bridge()
        : sensors(arrivals), alerts(arrivals), status(nullptr),
          dispatcher(std::make_shared<sim::SimEventDispatcher>())
    {
        gui.alertModel = &alerts;
        gui.systemStatusModel = &status;
        EventTargets targets;
        targets.gui = &gui;
        targets.sensors = &sensors;
        processor = std::make_unique<BenchProcessor>(&context, targets);
        handler = std::make_shared<Handler>(*processor);
        dispatcher->subscribe(handler, 1);
    }
    ~Bridge() { dispatcher->stop(); }

    // Runs the GUI thread's event loop until that many calls arrived.
    void awaitArrivals(std::size_t expected)
    {
        while (arrivals.count < expected)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }

    Arrivals arrivals;
    TimedSensors sensors;
    CountingAlerts alerts;
    gui::SystemStatusModel status;
    BareGui gui;
    QObject context;
    std::unique_ptr<BenchProcessor> processor;
    std::shared_ptr<Handler> handler;
    std::shared_ptr<sim::SimEventDispatcher> dispatcher;
};

sensors::SensorDataEvent position()
{
    sensors::SensorDataEvent event;
    event.datatype = sensors::LatLon;
    event.sensorId = "GPS1";
    auto datum = std::make_shared<Position>();
    datum->sentence = "$GPGLL,5930.000,N,02415.000,E,120000.00,A,A*6C";
    event.data = datum;
    return event;
}

void sendBatches(benchmark::State& state, int eventId, std::function<std::any()> const& payload)
{
    Bridge bridge;
    auto const identity = velmora::event_dispatch::EventIdentity::empty();
    constexpr int kBatch = 1000;
    for (auto _ : state) {
        std::size_t const expected = bridge.arrivals.count + kBatch;
        for (int i = 0; i < kBatch; ++i)
            bridge.dispatcher->send(eventId, payload(), identity);
        bridge.awaitArrivals(expected);
        bridge.arrivals.latenciesNs.clear();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_SensorDataToSensors(benchmark::State& state)
{
    sendBatches(state, 14, [] {
        auto event = position();
        event.time = nowNs();
        return std::any(event);
    });
}
BENCHMARK(BM_SensorDataToSensors)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AlertChangeToAlertModel(benchmark::State& state)
{
    sendBatches(state, 11, [] { return std::any(velmora::bam::AlertEventInfo{2, nullptr}); });
}
BENCHMARK(BM_AlertChangeToAlertModel)->Unit(benchmark::kMillisecond)->UseRealTime();

// Sensor data sent at a steady rate for one second by a thread of its own.
void BM_SensorDataLatencyAtRate(benchmark::State& state)
{
    int const rate = static_cast<int>(state.range(0));
    std::vector<std::int64_t> latencies;
    for (auto _ : state) {
        Bridge bridge;
        bridge.arrivals.latenciesNs.reserve(static_cast<std::size_t>(rate));
        auto const identity = velmora::event_dispatch::EventIdentity::empty();
        auto const start = Clock::now();
        std::thread sender([&] {
            for (int i = 0; i < rate; ++i) {
                std::this_thread::sleep_until(start +
                                              std::chrono::nanoseconds(1'000'000'000LL * i / rate));
                auto event = position();
                event.time = nowNs();
                bridge.dispatcher->send(14, event, identity);
            }
        });
        bridge.awaitArrivals(static_cast<std::size_t>(rate));
        sender.join();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());

        latencies.insert(latencies.end(), bridge.arrivals.latenciesNs.begin(),
                         bridge.arrivals.latenciesNs.end());
    }
    // Over all runs.
    std::sort(latencies.begin(), latencies.end());
    auto const at = [&](double share) {
        auto const index = static_cast<std::size_t>(share * static_cast<double>(latencies.size() - 1));
        return static_cast<double>(latencies[index]) / 1000.0;
    };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = at(1.0);
}
BENCHMARK(BM_SensorDataLatencyAtRate)
    ->Arg(1000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// ---- The whole sensor path -------------------------------------------------------------------

// The engine's AIS input, counted instead of journalled (a journal would grow with the run).
class CountingAis : public sim::SimAisManager {
public:
    bool addSentences(std::vector<std::string> const& sentences) override
    {
        if (onSentences)
            onSentences(sentences.size());
        return true;
    }
    std::function<void(std::size_t)> onSentences;
};

class BenchSdk : public sim::SimSdkManager {
public:
    IAisManager* getAisManager() override { return &ais; }
    CountingAis ais;
};

// The module's sensor processor of a slave workstation (the filter runs for every datum) with
// own ship bound to the stand-in engine and settings over a temporary folder. A datum arrives
// when own ship announces the new position or the AIS manager takes the sentence; its latency
// runs from the send to that moment.
struct SensorPath {
    SensorPath() : dispatcher(std::make_shared<sim::SimEventDispatcher>())
    {
        velmora::ecs::registerResources();
        char const* const folders[] = {"install", "cache", "temp", "users", "config", "share", "data", "logs"};
        for (std::size_t i = 0; i < paths.size(); ++i) {
            paths[i] = dir.filePath(folders[i]).toStdString();
            QDir().mkpath(QString::fromStdString(paths[i]));
        }
        QDir().mkpath(dir.filePath("share/presets"));
        owner = std::make_unique<settings::Settings>(paths, nullptr);
        owner->loadSettings();
        App::GetInstance()->setSdkManager(sdk);
        App::GetInstance()->setAlertManager(alerts);
        ship = std::make_unique<vessel::OwnShip>(nullptr);
        ship->setSettings(owner.get());
        ship->setSceneAccess({[this]() -> gui::GuiBase* { return &gui; },
                              [](QString const&) -> IScene* { return nullptr; }});
        ship->initialize();

        sensors.setAccess({[this] { return ship.get(); }, [this]() -> gui::GuiBase* { return &gui; },
                           [this] { return owner.get(); }, [] { return nullptr; },
                           [this] { return &masterSlave; }});
        sensors.initialize();

        QObject::connect(&sensors, &sensorsProc::Sensors::sensorDataReceived, &context,
                         [this](sensors::SensorDataEvent const& event) { sentAt = event.time; });
        QObject::connect(ship.get(), &vessel::OwnShip::positionChanged, &context,
                         [this](double, double) { arrived(); });
        sdk->ais.onSentences = [this](std::size_t) { arrived(); };

        EventTargets targets;
        targets.gui = &gui;
        targets.sensors = &sensors;
        processor = std::make_unique<BenchProcessor>(&context, targets, &busyNs);
        handler = std::make_shared<Handler>(*processor);
        dispatcher->subscribe(handler, 1);
    }
    ~SensorPath()
    {
        dispatcher->stop();
        ship.reset();
        App::GetInstance()->setSdkManager({});
        App::GetInstance()->setAlertManager({});
    }

    void arrived()
    {
        arrivals.latenciesNs.push_back(nowNs() - sentAt);
        ++arrivals.count;
    }
    void awaitArrivals(std::size_t expected)
    {
        while (arrivals.count < expected)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }

    QTemporaryDir dir;
    velmora::application_settings::ApplicationPaths paths;
    std::unique_ptr<settings::Settings> owner;
    std::shared_ptr<BenchSdk> sdk = std::make_shared<BenchSdk>();
    std::shared_ptr<sim::SimAlertsManager> alerts = std::make_shared<sim::SimAlertsManager>();
    BareGui gui;
    std::unique_ptr<vessel::OwnShip> ship;
    MasterSlaveHandler masterSlave{nullptr};
    sensorsProc::Sensors sensors{nullptr};
    QObject context;
    Arrivals arrivals;
    std::int64_t sentAt = 0;
    std::int64_t busyNs = 0;
    std::unique_ptr<BenchProcessor> processor;
    std::shared_ptr<Handler> handler;
    std::shared_ptr<sim::SimEventDispatcher> dispatcher;
};

// A GNSS fix a little further along each time, so every one moves own ship.
sensors::SensorDataEvent gnssFix(int sequence, std::string sensorId = "GPS1")
{
    auto fix = std::make_shared<sensors::GnssLatLon>();
    fix->latitude = 59.5 + 1e-6 * (sequence % 100000);
    fix->longitude = 24.25;
    fix->modeIndicator = sensors::Autonomous;
    fix->sentence = "$GPGGA,120000.00,5930.000,N,02415.000,E,1,08,0.9,10.0,M,18.0,M,,*6A";
    sensors::SensorDataEvent event;
    event.datatype = sensors::LatLon;
    event.sensorId = std::move(sensorId);
    event.data = fix;
    event.time = nowNs();
    return event;
}

sensors::SensorDataEvent aisSentence(std::string sensorId = "AIS1")
{
    auto record = std::make_shared<sensors::AisTargetSentence>();
    record->sentence = "!AIVDM,1,1,,A,13aG?P0P00PD;88MD5MTDww@2<0L,0*23";
    sensors::SensorDataEvent event;
    event.datatype = sensors::AisTargetsData;
    event.sensorId = std::move(sensorId);
    event.data = record;
    event.time = nowNs();
    return event;
}

void sendPathBatches(benchmark::State& state, std::function<sensors::SensorDataEvent(int)> const& datum)
{
    SensorPath path;
    auto const identity = velmora::event_dispatch::EventIdentity::empty();
    constexpr int kBatch = 1000;
    int sequence = 0;
    for (auto _ : state) {
        std::size_t const expected = path.arrivals.count + kBatch;
        for (int i = 0; i < kBatch; ++i)
            path.dispatcher->send(14, datum(sequence++), identity);
        path.awaitArrivals(expected);
        path.arrivals.latenciesNs.clear();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_SensorPathPosition(benchmark::State& state)
{
    sendPathBatches(state, [](int sequence) { return gnssFix(sequence); });
}
BENCHMARK(BM_SensorPathPosition)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SensorPathAisSentence(benchmark::State& state)
{
    sendPathBatches(state, [](int) { return aisSentence(); });
}
BENCHMARK(BM_SensorPathAisSentence)->Unit(benchmark::kMillisecond)->UseRealTime();

// 50 sensors at 10 Hz for one second, sent by a thread of their own: 25 GNSS receivers and 25
// AIS transponders, evenly spread. gui_share_pct is the part of the second the GUI thread spent
// in the deliveries; gui_us_per_datum the mean time of one.
void BM_SensorPathGuiShareAt500PerSecond(benchmark::State& state)
{
    constexpr int kSensors = 50;
    constexpr int kRate = 500;
    std::vector<std::int64_t> latencies;
    double busySeconds = 0.0;
    double wallSeconds = 0.0;
    for (auto _ : state) {
        SensorPath path;
        path.arrivals.latenciesNs.reserve(kRate);
        auto const identity = velmora::event_dispatch::EventIdentity::empty();
        auto const start = Clock::now();
        std::thread sender([&] {
            for (int i = 0; i < kRate; ++i) {
                std::this_thread::sleep_until(start + std::chrono::nanoseconds(1'000'000'000LL * i / kRate));
                int const sensor = i % kSensors;
                path.dispatcher->send(14,
                                      sensor < kSensors / 2 ? gnssFix(i, "GPS" + std::to_string(sensor))
                                                            : aisSentence("AIS" + std::to_string(sensor)),
                                      identity);
            }
        });
        path.awaitArrivals(kRate);
        sender.join();
        double const seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        wallSeconds += seconds;
        busySeconds += static_cast<double>(path.busyNs) / 1e9;
        latencies.insert(latencies.end(), path.arrivals.latenciesNs.begin(), path.arrivals.latenciesNs.end());
    }
    std::sort(latencies.begin(), latencies.end());
    auto const at = [&](double share) {
        auto const index = static_cast<std::size_t>(share * static_cast<double>(latencies.size() - 1));
        return static_cast<double>(latencies[index]) / 1000.0;
    };
    state.counters["gui_share_pct"] = 100.0 * busySeconds / wallSeconds;
    state.counters["gui_us_per_datum"] =
        1e6 * busySeconds / static_cast<double>(state.iterations() * kRate);
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = at(1.0);
}
BENCHMARK(BM_SensorPathGuiShareAt500PerSecond)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// Four radars of 280 keys each and the global map, as the radar module publishes them.
RadarSettingsMap fourRadars()
{
    RadarSettingsMap map{{-1, {{"RadarCurrentId", 0}, {"OverlayOn", false}}}};
    for (int radar = 0; radar < 4; ++radar) {
        QVariantMap& settings = map[radar];
        for (int key = 1000; key < 1280; ++key)
            settings.insert(gui::RadarSensorSettingsModel::key(key), key % 3 == 0 ? QVariant(key * 0.5) : QVariant(key));
    }
    return map;
}

void BM_RadarSettingsMapToModel(benchmark::State& state)
{
    Bridge bridge;
    gui::RadarSensorSettingsModel* const model = bridge.gui.radarSensorSettingsModel;
    QObject::connect(model, &gui::RadarSensorSettingsModel::radarsListChanged, [&] { ++bridge.arrivals.count; });
    RadarSettingsMap const map = fourRadars();
    auto const identity = velmora::event_dispatch::EventIdentity::empty();
    for (auto _ : state) {
        std::size_t const expected = bridge.arrivals.count + 1;
        bridge.dispatcher->send(47, map, identity);
        bridge.awaitArrivals(expected);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RadarSettingsMapToModel)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RadarSettingSends(benchmark::State& state)
{
    auto const dispatcher = std::make_shared<sim::SimEventDispatcher>();
    App::GetInstance()->setEventDispatcher(dispatcher);
    gui::RadarSensorSettingsModel model;
    model.setSettingsMap(fourRadars());
    int value = 0;
    for (auto _ : state)
        model.setSetting(0, gui::RadarSensorSettingsModel::FilterGain, ++value % 100);
    state.SetItemsProcessed(state.iterations());
    App::GetInstance()->setEventDispatcher({});
    dispatcher->stop();
}
BENCHMARK(BM_RadarSettingSends)->Unit(benchmark::kMicrosecond);

} // namespace
