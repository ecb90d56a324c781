// Backup and restore of a 200 MB chart store and a routes database of 10,000 rows on a private
// PostgreSQL server: the time of one whole run each, and its throughput over the chart bytes.

#include "BenchPostgres.h"
#include "service/Backup.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

using velmora::ecs::Backup;

constexpr int kChartFiles = 200;
constexpr qint64 kChartFileBytes = 1024 * 1024;

struct Workstation {
    QTemporaryDir root;
    velmora::application_settings::ApplicationPaths paths;
    bool ready = false;

    explicit Workstation(testsupport::PostgresServer& server)
    {
        qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(root.filePath("system")));
        qputenv("TMPDIR", QFile::encodeName(root.path()));
        char const* const names[] = {"install", "cache", "temp", "users", "config", "presets", "data", "logs"};
        for (std::size_t i = 0; i < paths.size(); ++i) {
            paths[i] = root.filePath(names[i]).toStdString();
            QDir().mkpath(QString::fromStdString(paths[i]));
        }
        QDir().mkpath(root.filePath("config/application-ecs"));
        QDir().mkpath(root.filePath("data/Users"));
        QDir().mkpath(root.filePath("system/usr/share/rivizi-sdk/geodatabase"));
        // Cell files of random bytes: gzip finds nothing to gain, as with real encrypted cells.
        QByteArray cell(kChartFileBytes, Qt::Uninitialized);
        for (int i = 0; i < kChartFiles; ++i) {
            QString const path = root.filePath(QString("system/usr/share/rivizi-sdk/enc_storage/C%1/C%1.000").arg(i));
            QDir().mkpath(QFileInfo(path).path());
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(cell.data()), cell.size() / 4);
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(cell) != cell.size())
                return;
        }
        QFile connection(root.filePath("presets/" + Backup::kInstallationFileName));
        if (!connection.open(QIODevice::WriteOnly))
            return;
        connection.write(QString(R"({"host":"%1","port":%2,"user":"%3"})")
                             .arg(server.host())
                             .arg(server.port())
                             .arg(server.user())
                             .toUtf8());
        connection.close();
        QString rows;
        QString reason;
        ready = server.query("DROP TABLE IF EXISTS routes; CREATE TABLE routes (id int PRIMARY KEY, name text);"
                             "INSERT INTO routes SELECT g, 'route ' || g FROM generate_series(1, 10000) g",
                             rows, reason);
    }
    ~Workstation()
    {
        qunsetenv("ECS_SYSTEM_ROOT");
        qunsetenv("TMPDIR");
    }
};

// Runs one operation and waits for its final status, without an event loop.
template <typename Signal, typename Start>
int finalStatus(Backup& backup, Signal signal, Start start)
{
    std::atomic<int> status{-1};
    auto const connection = QObject::connect(&backup, signal, &backup, [&](Backup::BackupStatus value) {
        if (value != Backup::Started)
            status = value;
    }, Qt::DirectConnection);
    if (!start())
        status = Backup::Failed;
    while (status < 0)
        QThread::msleep(5);
    QObject::disconnect(connection);
    return status;
}

// The workstation of a benchmark over the private server; null (the benchmark skipped) without one.
std::unique_ptr<Workstation> workstationFor(benchmark::State& state)
{
    testsupport::PostgresServer* const pg = benchpostgres::server(state);
    if (!pg)
        return nullptr;
    auto workstation = std::make_unique<Workstation>(*pg);
    if (!workstation->ready) {
        state.SkipWithError("cannot set up the workstation");
        return nullptr;
    }
    return workstation;
}

void BM_BackupAllParts(benchmark::State& state)
{
    auto const workstation = workstationFor(state);
    if (!workstation)
        return;
    Backup backup(nullptr);
    backup.setApplicationPaths(workstation->paths);
    std::vector<Backup::BackupData> const parts{Backup::Charts, Backup::Configs, Backup::Routes, Backup::UserCharts};
    for (auto _ : state) {
        if (finalStatus(backup, &Backup::backupStatusChanged, [&] { return backup.makeBackup(parts); }) !=
            Backup::Succeeded) {
            state.SkipWithError("the backup failed");
            return;
        }
        state.PauseTiming();
        QDir(workstation->root.filePath("data/Backups")).removeRecursively();
        // A second backup in the same second would meet the first one's name.
        QThread::msleep(1000);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kChartFiles * kChartFileBytes);
}
BENCHMARK(BM_BackupAllParts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_RestoreAllParts(benchmark::State& state)
{
    auto const workstation = workstationFor(state);
    if (!workstation)
        return;
    Backup backup(nullptr);
    backup.setApplicationPaths(workstation->paths);
    QString archive;
    auto const found = QObject::connect(&backup, &Backup::backupFound,
                                        [&](QFileInfo const& file) { archive = file.absoluteFilePath(); });
    if (finalStatus(backup, &Backup::backupStatusChanged, [&] {
            return backup.makeBackup({Backup::Charts, Backup::Configs, Backup::Routes, Backup::UserCharts});
        }) != Backup::Succeeded) {
        state.SkipWithError("the backup failed");
        return;
    }
    QObject::disconnect(found);
    for (auto _ : state) {
        if (finalStatus(backup, &Backup::restoreStatusChanged, [&] { return backup.restoreBackup(archive); }) !=
            Backup::Succeeded) {
            state.SkipWithError("the restore failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * kChartFiles * kChartFileBytes);
}
BENCHMARK(BM_RestoreAllParts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
