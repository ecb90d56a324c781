// The sentence monitor of an edited sensor under load: 1,000 sentences a second arrive through
// the trace callback on a thread of their own (as the sensor manager delivers them), and a
// reader on the GUI thread reloads the formatted monitor on every queued change signal, as the
// page's view does. Reported per simulated second: the GUI thread's time spent reloading
// ("gui_ms_per_s") and the delay from a sentence's arrival to the view holding it
// ("delay_ms_mean", "delay_ms_max").

#include "service/SensorsListModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using velmora::ecs::gui::SensorCallback;
using velmora::ecs::gui::SensorsListModel;

void BM_MonitorAtThousandSentencesASecond(benchmark::State& state)
{
    constexpr int kSentencesPerSecond = 1000;
    for (auto _ : state) {
        SensorsListModel model;
        auto callback = std::make_shared<SensorCallback>(&model);
        QElapsedTimer clock;
        clock.start();
        std::atomic<qint64> sent[kSentencesPerSecond];
        // The view's reload, on the GUI thread (the signal crosses threads queued).
        QObject view;
        qint64 guiNanoseconds = 0;
        double delaySum = 0.0;
        double delayMax = 0.0;
        int seen = -1;
        int reloads = 0;
        QObject::connect(&model, &SensorsListModel::monitorFormatedChanged, &view, [&] {
            QElapsedTimer busy;
            busy.start();
            QStringList const lines = model.getFormatedMonitor();
            int const newest = lines.isEmpty() ? -1 : lines.back().section(',', 1, 1).toInt();
            guiNanoseconds += busy.nsecsElapsed();
            ++reloads;
            for (int i = seen + 1; i <= newest; ++i) {
                double const delay = double(clock.nsecsElapsed() - sent[i].load()) / 1e6;
                delaySum += delay;
                delayMax = std::max(delayMax, delay);
            }
            seen = std::max(seen, newest);
        }, Qt::QueuedConnection);

        std::thread sender([&] {
            auto const start = std::chrono::steady_clock::now();
            for (int i = 0; i < kSentencesPerSecond; ++i) {
                std::this_thread::sleep_until(start + std::chrono::microseconds(i * 1000000 / kSentencesPerSecond));
                sent[i] = clock.nsecsElapsed();
                callback->formatedTrace("$GPGGA," + std::to_string(i) + ",6000.000,N,00500.000,E,1,09,0.9,12.0,M,41.0,M,,*00");
            }
        });
        while (seen < kSentencesPerSecond - 1)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        sender.join();
        callback->detach();
        state.counters["gui_ms_per_s"] = double(guiNanoseconds) / 1e6;
        state.counters["reloads"] = reloads;
        state.counters["delay_ms_mean"] = delaySum / kSentencesPerSecond;
        state.counters["delay_ms_max"] = delayMax;
    }
}
BENCHMARK(BM_MonitorAtThousandSentencesASecond)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
