// Chart installation from removable media: the media scan of the chart data page over a medium
// of 10,000 files in 100 folders and 20 chart archives, and the stand-in engine installing an
// exchange set of 50 cells (the generated cell under 50 names) into a fresh store.

#include "SimChartEngine.h"
#include "SimEncStore.h"
#include "SimIso8211.h"
#include "charts/SencWidgetModel.h"
#include "core/App.h"
#include "core/Archiver.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using velmora::ecs::App;
using velmora::ecs::gui::SencWidgetModel;

void writeFile(QString const& path, QByteArray const& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QByteArray readFile(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void BM_ChartMediaScanOfTenThousandFilesAndTwentyArchives(benchmark::State& state)
{
    QTemporaryDir root;
    QString const medium = root.filePath("media/BENCH_STICK");
    for (int folder = 0; folder < 100; ++folder) {
        for (int file = 0; file < 100; ++file)
            writeFile(QString("%1/folder_%2/note_%3.txt").arg(medium).arg(folder).arg(file), "not a chart\n");
    }
    QString const set = sim::generatedEncFolder() + "/ENC_ROOT";
    for (int archive = 0; archive < 20; ++archive) {
        QString const target = QString("%1/archives/charts_%2.tar.gz").arg(medium).arg(archive);
        QDir().mkpath(QFileInfo(target).absolutePath());
        Archiver().archiveDirectory(set.toStdWString(), target.toStdWString(), true, {});
    }
    qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(root.path()));
    auto const engine = std::make_shared<sim::SimSdkManager>();   // App holds it weakly
    App::GetInstance()->setSdkManager(engine);
    std::int64_t hits = 0;
    {
        SencWidgetModel model;
        QObject::connect(&model, &SencWidgetModel::fileFounded, [&hits](int, QString const&) { ++hits; });
        for (auto _ : state) {
            model.btnScanEncsClicked();
            while (model.isSearching())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
    }
    App::GetInstance()->setSdkManager({});
    qunsetenv("ECS_SYSTEM_ROOT");
    state.counters["hits per scan"] = double(hits) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * (10000 + 100 + 20));
}
BENCHMARK(BM_ChartMediaScanOfTenThousandFilesAndTwentyArchives)->Unit(benchmark::kMillisecond)->UseRealTime();

// An exchange set of the generated cell VM5GENB1 under 50 names: the data set name in its DSID
// rewritten in place (same length), the catalogue listing each with its CRC.
QString writeFiftyCellSet(QString const& folder)
{
    QByteArray const base = readFile(sim::generatedEncFolder() + "/ENC_ROOT/VM5GENB1/VM5GENB1.000");
    std::vector<sim::iso8211::CatalogueEntry> catalogue;
    for (int cell = 0; cell < 50; ++cell) {
        QByteArray const name = QString("VM5BN%1").arg(cell, 3, 10, QChar('0')).toLatin1();
        QByteArray bytes = base;
        bytes.replace("VM5GENB1.000", name + ".000");
        writeFile(folder + "/" + name + "/" + name + ".000", bytes);
        catalogue.push_back({name + "\\" + name + ".000", {}, "BIN", 60.08, 5.04, 60.14, 5.16, sim::iso8211::crcText(bytes)});
    }
    writeFile(folder + "/CATALOG.031", sim::iso8211::writeCatalogue(catalogue));
    return folder;
}

void BM_ChartInstallOfFiftyCells(benchmark::State& state)
{
    QTemporaryDir sets;
    QString const set = writeFiftyCellSet(sets.filePath("ENC_ROOT"));
    sim::SimSdkManager engine;
    std::int64_t installed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir root;
        engine.senc().setStore(std::make_shared<sim::SimEncStore>(root.path(), [](QString const&) {}));
        ChartInstallationResults results;
        state.ResumeTiming();
        engine.senc().install(set.toStdWString(), L"BENCH", results);
        state.PauseTiming();
        for (auto const& cell : results.cells)
            installed += cell.result == InstallSuccess ? 1 : 0;
        engine.senc().setStore({});
        state.ResumeTiming();
    }
    state.counters["cells"] = benchmark::Counter(double(installed), benchmark::Counter::kIsRate);
    state.counters["installed per run"] = double(installed) / double(state.iterations());
}
BENCHMARK(BM_ChartInstallOfFiftyCells)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
