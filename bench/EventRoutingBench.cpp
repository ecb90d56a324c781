// Routed events from the dispatcher thread to the receiving component on the GUI thread:
//  - throughput of sensor data (event 14) and alert changes (event 11), hand-over included;
//  - latency from send to the component call at a steady 1,000 and 20,000 events per second.
// The processor is the module's own; only the lookup of the receivers differs: they are the
// benchmark's instead of the application object's. The hand-over is the same queued invocation.

#include "SimEventDispatcher.h"
#include "alerts/AlertModel.h"
#include "core/EventProcessorEcs.h"
#include "gui/GuiBase.h"
#include "sensors/Sensors.h"
#include "service/SystemStatusModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>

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

class BenchProcessor : public EventProcessorEcs {
public:
    BenchProcessor(QObject* guiThreadContext, EventTargets targets)
        : m_context(guiThreadContext), m_targets(targets)
    {
    }

protected:
    void deliver(Delivery delivery) override
    {
        QMetaObject::invokeMethod(
            m_context, [targets = m_targets, delivery = std::move(delivery)] { delivery(targets); },
            Qt::QueuedConnection);
    }

private:
    QObject* m_context;
    EventTargets m_targets;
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

} // namespace
