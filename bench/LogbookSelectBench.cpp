// A one-day select of seeded track records through a logbook table: from refresh to the model
// reset on the GUI thread, "As is" (interval 0) and at 60 s, and the GUI thread's time in the
// reset (taking the worker's list).

#include "SimLogBook.h"
#include "core/App.h"
#include "logbook/LogbookTable.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

using velmora::ecs::gui::LogbookTable;

class TrackTable : public LogbookTable<LogRecordTrack> {
public:
    TrackTable() : LogbookTable(QStringLiteral("BenchTrack refresh"), storeSelect(&ILogBook::getTrack)) {}
    int columnCount(QModelIndex const& = {}) const override { return 1; }
    QVariant data(QModelIndex const&, int) const override { return {}; }
};

constexpr std::int64_t kDayStart = 1'700'006'400'000; // a midnight UTC
constexpr std::int64_t kDayMs = 86'400'000;

std::shared_ptr<sim::SimLogBook> seededStore(std::int64_t count)
{
    static std::shared_ptr<sim::SimLogBook> store;
    static std::int64_t seeded = 0;
    if (store && seeded == count)
        return store;
    if (!store) // let go while the application still stands: the store's connection needs QtSql
        qAddPostRoutine([] { store.reset(); });
    store = std::make_shared<sim::SimLogBook>();
    std::vector<LogRecordTrack> records(std::size_t(count), LogRecordTrack{});
    for (std::int64_t i = 0; i < count; ++i) {
        LogRecordTrack& r = records[std::size_t(i)];
        r.time = kDayStart + i * kDayMs / count;
        r.latitude = 59.0 + double(i) * 1e-6;
        r.longitude = 30.0;
        r.gnssMode = 'A';
        r.sog = 5.0;
        r.cog = 90.0;
        r.hdg = 91.0;
    }
    store->insertTrack(records);
    seeded = count;
    return store;
}

void BM_LogbookSelect(benchmark::State& state)
{
    auto const store = seededStore(state.range(0));
    velmora::ecs::App::GetInstance()->setLogBook(store);
    int const interval = int(state.range(1));
    QString const from = QString::number(kDayStart / 1000);
    QString const to = QString::number((kDayStart + kDayMs - 1) / 1000);
    double guiMs = 0;
    std::int64_t rows = 0;
    for (auto _ : state) {
        TrackTable table;
        QElapsedTimer guiTimer;
        qint64 guiNs = 0;
        bool reset = false;
        QObject::connect(&table, &QAbstractItemModel::modelAboutToBeReset, [&] { guiTimer.start(); });
        QObject::connect(&table, &QAbstractItemModel::modelReset, [&] {
            guiNs = guiTimer.nsecsElapsed();
            reset = true;
        });
        QElapsedTimer total;
        total.start();
        table.refresh(from, to, interval);
        // Sleeps until an event comes, as the GUI thread's event loop does (the overload with a
        // time limit polls, and its spinning took a core from the select on a busy machine).
        while (!reset)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(double(total.nsecsElapsed()) / 1e9);
        guiMs += double(guiNs) / 1e6;
        rows = table.rowCount();
    }
    state.counters["gui_ms"] = benchmark::Counter(guiMs, benchmark::Counter::kAvgIterations);
    state.counters["rows"] = double(rows);
    velmora::ecs::App::GetInstance()->setLogBook({});
}
BENCHMARK(BM_LogbookSelect)->Args({1'000'000, 0})->Args({1'000'000, 60})->Unit(benchmark::kMillisecond)
    ->UseManualTime()->Iterations(3);

} // namespace
