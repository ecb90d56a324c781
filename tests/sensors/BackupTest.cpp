// Backup archives of the workstation's charts, configuration, routes database and user charts,
// made and restored against the real folders of a temporary system root and a private PostgreSQL
// server: what an archive holds, that a restore brings everything back, and that a restore which
// fails or is refused leaves the live data as it was.

#include "CapturingLogger.h"
#include "HostileMedium.h"
#include "PostgresServer.h"
#include "RenameProbe.h"
#include "core/Archiver.h"
#include "service/Backup.h"
#include "service/BackupParts.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <QRegularExpression>

#include <algorithm>
#include <csignal>
#include <cstdlib>

#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>

using velmora::ecs::Backup;
namespace backupparts = velmora::ecs::backupparts;

namespace {

// Makes the parent folders and truncates. An ASSERT in a void helper returns from the helper only,
// so the calling test goes on after a failure.
void writeFile(QString const& path, QByteArray const& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(data);
}

// A file that cannot be opened reads as "<missing>", so it cannot compare equal to an empty file.
QByteArray readFile(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every file below `folder` with its contents, relative paths as keys.
std::map<QString, QByteArray> treeOf(QString const& folder)
{
    std::map<QString, QByteArray> tree;
    // Hidden and System are added so that dot files and special files are compared too.
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QString const path = files.next();
        tree[QDir(folder).relativeFilePath(path)] = readFile(path);
    }
    return tree;
}

// Each signal's first argument as its BackupStatus number: 0 started, 1 succeeded, 2 failed.
std::vector<int> statuses(QList<QList<QVariant>> const& spy)
{
    std::vector<int> values;
    for (QList<QVariant> const& arguments : spy)
        values.push_back(arguments.at(0).value<Backup::BackupStatus>());
    return values;
}

// Every test gets a temporary root holding the live folders, a fresh Backup, and one PostgreSQL
// server shared by the suite. TMPDIR points at a second temporary folder, so whatever a run leaves
// behind can be listed.
class BackupTest : public CapturedLogTest {
protected:
    // Starts the server once for the whole suite, with a user that logs in with kPassword. Without
    // installed binaries, s_server stays null and every test skips in SetUp.
    static void SetUpTestSuite()
    {
        if (testsupport::PostgresServer::binaryFolder().isEmpty())
            return;
        s_server = new testsupport::PostgresServer;
        // The reason for a failed start is kept so that SetUp can report it in every test.
        s_started = s_server->start(s_reason) && s_server->createPasswordUser(kPassword, s_reason);
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

    void SetUp() override
    {
        CapturedLogTest::SetUp();
        if (!s_server)
            GTEST_SKIP() << "the PostgreSQL server binaries are not installed";
        // A server that failed to start fails each test with its reason, rather than skipping it.
        ASSERT_TRUE(s_started) << s_reason.toStdString();
        // Clears any rename or folder failure that an earlier test planted.
        renameprobe::reset();
        m_oldTmp = qgetenv("TMPDIR");
        m_oldPath = qgetenv("PATH");
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
        qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(m_root.filePath("system")));
        // The schema is rebuilt for each test with two routes and three waypoints. The view goes
        // first because some tests create it over routes, and PostgreSQL refuses to drop a table
        // that a view depends on.
        sql("DROP VIEW IF EXISTS route_names; DROP TABLE IF EXISTS routes, waypoints;"
            "CREATE TABLE routes (id int PRIMARY KEY, name text NOT NULL);"
            "CREATE TABLE waypoints (route int REFERENCES routes(id), seq int, lat double precision);"
            "INSERT INTO routes VALUES (1, 'Harbour approach'), (2, 'Fjord passage');"
            "INSERT INTO waypoints VALUES (1, 1, 59.5), (1, 2, 59.6), (2, 1, 60.1);");
        // The live files for the three file parts, written below the root.
        for (auto const& [path, data] : liveFiles())
            writeFile(m_root.filePath(path), data);
        // The connection of the suite's user, with no password key.
        writeConnection(s_server->user(), {});
        m_backup = std::make_unique<Backup>(nullptr);
    }
    void TearDown() override
    {
        // The component goes first, so its runs end before the environment is restored.
        m_backup.reset();
        renameprobe::reset();
        qputenv("TMPDIR", m_oldTmp);
        qputenv("PATH", m_oldPath);
        qunsetenv("ECS_SYSTEM_ROOT");
        CapturedLogTest::TearDown();
    }

    static std::map<QString, QByteArray> liveFiles()
    {
        return {{"system/usr/share/rivizi-sdk/geodatabase/catalogue.json", R"({"cells":["NO5F1611"]})"},
                {"system/usr/share/rivizi-sdk/enc_storage/NO5F1611/NO5F1611.000", "cell edition 3"},
                {"data/Users/operator/presets.json", R"({"display":"day"})"},
                {"config/application-ecs/ecs.json", R"({"SHOW_LICENSE_ON_START":false})"},
                {"config/sensor_manager/sensors.json", R"([{"name":"GPS1"}])"},
                {"system/usr/share/rivizi-sdk/razazaz_objects/objects.json", R"([{"id":7,"kind":"buoy"}])"},
                {"system/usr/share/rivizi-sdk/manual_updates/NO5F1611.json", R"([{"update":1}])"}};
    }
    // The live state a test compares: every file of the parts' folders.
    std::map<QString, QByteArray> liveState() const
    {
        // Keys carry their top folder, so the same relative name in two parts stays apart.
        std::map<QString, QByteArray> state;
        for (QString const folder : {"system/usr/share/rivizi-sdk", "data/Users", "config"}) {
            for (auto const& [path, data] : treeOf(m_root.filePath(folder)))
                state[folder + "/" + path] = data;
        }
        return state;
    }

    void writeConnection(QString const& user, QString const& password)
    {
        QJsonObject connection{{"host", s_server->host()}, {"port", s_server->port()}, {"user", user}};
        // A null QString writes no password key. The component then uses its built-in default and
        // says so in the log.
        if (!password.isNull())
            connection.insert("password", password);
        writeFile(m_root.filePath("presets/" + Backup::kInstallationFileName), QJsonDocument(connection).toJson());
    }
    velmora::application_settings::ApplicationPaths paths() const
    {
        velmora::application_settings::ApplicationPaths paths;
        // The names must cover every index of ApplicationPaths. Index 4 is config, 5 presets and 6
        // data, the folders locations() and the tests use.
        char const* const names[] = {"install", "cache", "temp", "users", "config", "presets", "data", "logs"};
        for (std::size_t i = 0; i < paths.size(); ++i)
            paths[i] = m_root.filePath(names[i]).toStdString();
        return paths;
    }

    static QString sql(QString const& statement)
    {
        QString rows;
        QString reason;
        // A failed statement is recorded, but its text still comes back, so the test goes on.
        EXPECT_TRUE(s_server->query(statement, rows, reason)) << reason.toStdString();
        return rows;
    }
    // Ordered by id so that the text of two queries compares exactly.
    static QString routeRows() { return sql("SELECT id, name FROM routes ORDER BY id"); }

    // A program of that name first on PATH: records its arguments, then runs `then`.
    void standIn(QString const& tool, QString const& then)
    {
        QString const folder = m_root.filePath("bin");
        QDir().mkpath(folder);
        QString const path = folder + "/" + tool;
        // Each call appends its arguments, one per line, to <root>/arguments, then runs `then`.
        writeFile(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" >> " + m_root.filePath("arguments").toUtf8() + "\n" +
                            then.toUtf8() + "\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The bin folder goes before the PATH saved in SetUp, so a second standIn adds a second
        // script without repeating the folder.
        qputenv("PATH", QFile::encodeName(folder) + ":" + m_oldPath);
    }
    // The server's own binary, so a script can hand on to the real tool.
    QString realTool(QString const& tool) const { return testsupport::PostgresServer::binaryFolder() + "/" + tool; }

    // Makes a backup of the parts and returns the archive's path (empty when it failed).
    QString makeBackup(std::vector<Backup::BackupData> const& parts)
    {
        testsupport::QueuedSpy status(m_backup.get(), &Backup::backupStatusChanged);
        testsupport::QueuedSpy found(m_backup.get(), &Backup::backupFound);
        EXPECT_TRUE(m_backup->makeBackup(parts));
        // Two status signals, started and the end, within 90 seconds.
        EXPECT_TRUE(testsupport::waitFor([&] { return status.size() == 2; }, "the backup's end", 90000));
        m_lastStatuses = statuses(status);
        // The archive's path comes from the first backupFound. With no report, the path is empty.
        return found.isEmpty() ? QString() : found.first().at(0).value<QFileInfo>().absoluteFilePath();
    }
    std::vector<int> restore(QString const& archive)
    {
        testsupport::QueuedSpy status(m_backup.get(), &Backup::restoreStatusChanged);
        EXPECT_TRUE(m_backup->restoreBackup(archive));
        // Waits until the last status is no longer Started. A refusal that emits only 2 ends the
        // wait just as 0 followed by an end does.
        EXPECT_TRUE(testsupport::waitFor(
            [&] { return !status.isEmpty() && status.last().at(0).value<Backup::BackupStatus>() != Backup::Started; },
            "the restore's end", 90000));
        return statuses(status);
    }
    // Changes one thing in each part: a route row, a settings file, a chart cell, a user-chart object.
    void changeEverything()
    {
        sql("UPDATE routes SET name = 'Changed' WHERE id = 1; DELETE FROM waypoints WHERE route = 2;");
        writeFile(m_root.filePath("config/application-ecs/ecs.json"), R"({"SHOW_LICENSE_ON_START":true})");
        writeFile(m_root.filePath("system/usr/share/rivizi-sdk/enc_storage/NO5F1611/NO5F1611.000"), "edition 4");
        // A cell the archive lacks, so a restore must remove it to match the earlier state.
        writeFile(m_root.filePath("system/usr/share/rivizi-sdk/enc_storage/NO4D0605/NO4D0605.000"), "new cell");
        writeFile(m_root.filePath("system/usr/share/rivizi-sdk/razazaz_objects/objects.json"), "[]");
    }
    // Unpacks an archive into <root>/<folder> with GNU tar; the folder's path.
    QString unpacked(QString const& archive, QString const& folder)
    {
        QString const work = m_root.filePath(folder);
        QDir().mkpath(work);
        QProcess unpack;
        unpack.start("tar", {"-xzf", archive, "-C", work});
        EXPECT_TRUE(unpack.waitForFinished(30000) && unpack.exitCode() == 0);
        return work;
    }
    // Packs the four top folders of `work` into an archive of the Backups folder; its path.
    QString packed(QString const& work, QString const& name = "120000-01012026_1.tar")
    {
        QString const archive = m_root.filePath("data/Backups/" + name);
        QProcess pack;
        pack.setWorkingDirectory(work);
        // Only the four part folders are packed; tar exits non-zero if one of them is absent.
        pack.start("tar", {"-czf", archive, "Charts", "Configs", "Routes", "UserCharts"});
        EXPECT_TRUE(pack.waitForFinished(30000));
        EXPECT_EQ(pack.exitCode(), 0) << pack.readAllStandardError().toStdString();
        return archive;
    }
    // Runs the restore of `archive` as the component does, in a child process that ends the
    // `reached`-th time `step` comes (never, for 0: then something else ends it); the journal and
    // the run's folder stay as the cut leaves them.
    void cutRestore(QString const& archive, backupparts::RestoreStep step, int reached)
    {
        // A run folder of its own, passed to the restore in its context.
        std::optional<backupparts::RunFolder> const folder = backupparts::makeRunFolder();
        ASSERT_TRUE(folder);
        backupparts::Context const context{locations(), Backup::installationConnection(m_root.filePath("presets")),
                                           *folder, [step, reached, count = 0](backupparts::RestoreStep at) mutable {
                                               if (at == step && ++count == reached)
                                                   std::raise(SIGKILL);
                                           }};
        // The fast style forks without running the test binary again, so the child keeps this
        // test's root, server connection and environment.
        GTEST_FLAG_SET(death_test_style, "fast");
        // If the restore ends without the kill, _Exit(0) ends the child normally, and the
        // expectation of death by SIGKILL fails.
        EXPECT_EXIT(
            {
                backupparts::restoreArchive(context, archive);
                std::_Exit(0);
            },
            ::testing::KilledBySignal(SIGKILL), "");
        ASSERT_TRUE(journalLeft()) << "the cut left its journal";
    }
    backupparts::Locations locations() const
    {
        // Configuration, data, and the chart engine folder below the system root.
        return {m_root.filePath("config"), m_root.filePath("data"), m_root.filePath("system/usr/share/rivizi-sdk")};
    }
    // Whether a restore's journal lies in the data folder: only a cut restore leaves one.
    bool journalLeft() const { return QFileInfo::exists(m_root.filePath("data/restore_in_progress.json")); }
    // What the runs left in the temporary folder: nothing.
    QStringList tmpEntries() const
    {
        // Hidden entries are listed too, so a run folder whose name starts with a dot would still
        // show.
        return QDir(m_tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    std::string logText() const
    {
        std::string text;
        // Each line with its severity number, for failure messages.
        for (auto const& [severity, line] : m_log->lines())
            text += std::to_string(severity) + " " + line + "\n";
        return text;
    }

    // Contains a colon and a backslash, which a PostgreSQL password file must escape, and a
    // distinctive tail that the tests search the arguments and the log for.
    static constexpr char kPassword[] = "Pa:ss\\w0rd-unique-8121";
    // One server for the whole suite, started in SetUpTestSuite and deleted in TearDownTestSuite.
    static inline testsupport::PostgresServer* s_server = nullptr;
    static inline bool s_started = false;
    static inline QString s_reason;

    testsupport::TempDir m_root;
    testsupport::TempDir m_tmp;
    QByteArray m_oldTmp;
    QByteArray m_oldPath;
    std::unique_ptr<Backup> m_backup;
    // The statuses of the last makeBackup, for tests that check how a run ended.
    std::vector<int> m_lastStatuses;
};

TEST_F(BackupTest, ArchiveHoldsEveryPartUnderItsTopFolder)
{
    m_backup->setApplicationPaths(paths());
    // The name keeps whole seconds, so the lower bound allows two seconds and the upper bound one.
    QDateTime const before = QDateTime::currentDateTimeUtc().addSecs(-1);
    QString const archive = makeBackup({Backup::Charts, Backup::Configs, Backup::Routes, Backup::UserCharts});
    EXPECT_EQ(m_lastStatuses, (std::vector<int>{0, 1}));
    ASSERT_FALSE(archive.isEmpty());
    EXPECT_EQ(QFileInfo(archive).path(), m_root.filePath("data/Backups"));

    // The name carries the UTC time of the run (the test program runs in a zone away from UTC).
    QString const name = QFileInfo(archive).fileName();
    // Six time digits, a dash, eight day-month-year digits, and version 1.
    EXPECT_TRUE(QRegularExpression("^\\d{6}-\\d{8}_1\\.tar$").match(name).hasMatch()) << name.toStdString();
    QDateTime const created = Backup::parseArchiveName(name).created;
    EXPECT_GE(created, before.addSecs(-1));
    EXPECT_LE(created, QDateTime::currentDateTimeUtc().addSecs(1));

    EXPECT_TRUE(readFile(archive).startsWith("\x1f\x8b")) << "gzip-compressed";
    Archiver archiver;
    std::vector<std::wstring> entries;
    // listArchive returns 0 when it succeeds.
    ASSERT_EQ(archiver.listArchive(archive.toStdWString(), entries), 0);
    std::set<QString> files;
    for (std::wstring const& entry : entries)
        files.insert(QString::fromStdWString(entry));
    // Users goes with the charts, sensors.json sits directly under Configs, and the routes part is
    // the single dump file Routes/Routes.
    EXPECT_EQ(files, (std::set<QString>{"Charts/geodatabase/catalogue.json", "Charts/enc_storage/NO5F1611/NO5F1611.000",
                                        "Charts/Users/operator/presets.json", "Configs/application-ecs/ecs.json",
                                        "Configs/sensors.json", "Routes/Routes",
                                        "UserCharts/razazaz_objects/objects.json",
                                        "UserCharts/manual_updates/NO5F1611.json"}));

    // The dump is a custom-format archive that pg_restore reads.
    std::vector<std::uint8_t> dump;
    ASSERT_EQ(archiver.readArchiveFile(archive.toStdWString(), L"Routes/Routes", dump), 0);
    QString const dumpFile = m_root.filePath("dump");
    // The last byte of what readArchiveFile returns is left out of the written dump.
    writeFile(dumpFile, QByteArray(reinterpret_cast<char const*>(dump.data()), int(dump.size()) - 1));
    QProcess list;
    // pg_restore --list reads the dump's table of contents without connecting to a database.
    list.start(realTool("pg_restore"), {"--list", dumpFile});
    ASSERT_TRUE(list.waitForFinished(30000));
    EXPECT_EQ(list.exitCode(), 0);
    EXPECT_TRUE(list.readAllStandardOutput().contains("TABLE DATA public routes"));
    EXPECT_EQ(tmpEntries().join(QLatin1Char(',')).toStdString(), "") << "the staging folder is removed";
}

struct PartListCase {
    char const* name;
    std::vector<Backup::BackupData> parts;
    bool succeeds;
};

class BackupPartListTest : public BackupTest, public ::testing::WithParamInterface<PartListCase> {};

TEST_P(BackupPartListTest, RunEndsAsTheListAllows)
{
    m_backup->setApplicationPaths(paths());
    QString const archive = makeBackup(GetParam().parts);
    EXPECT_EQ(m_lastStatuses, (std::vector<int>{0, GetParam().succeeds ? 1 : 2}));
    EXPECT_EQ(!archive.isEmpty(), GetParam().succeeds);
    // Exactly one file in Backups when the run succeeds, none when it fails.
    EXPECT_EQ(QDir(m_root.filePath("data/Backups")).entryList(QDir::Files | QDir::Hidden).size(),
              GetParam().succeeds ? 1 : 0);
    EXPECT_EQ(tmpEntries().join(QLatin1Char(',')).toStdString(), "");
}

// An empty list and an unknown part both give an archive, the unknown part simply skipped. Any
// part listed twice fails the whole run, and no archive is left.
INSTANTIATE_TEST_SUITE_P(
    Lists, BackupPartListTest,
    ::testing::Values(PartListCase{"Empty", {}, true},
                      PartListCase{"UnknownPartSkipped", {static_cast<Backup::BackupData>(7), Backup::Configs}, true},
                      PartListCase{"ChartsTwice", {Backup::Charts, Backup::Charts}, false},
                      PartListCase{"ConfigTwice", {Backup::Configs, Backup::Configs}, false}),
    [](auto const& info) { return std::string(info.param.name); });

TEST_F(BackupTest, RefusedWithoutPathsAndWhileARunIsUnderWay)
{
    testsupport::QueuedSpy status(m_backup.get(), &Backup::backupStatusChanged);
    // Both calls are refused before the paths are set. They emit nothing, since the spy sees only
    // the later run's two signals.
    EXPECT_FALSE(m_backup->makeBackup({Backup::Configs}));
    EXPECT_FALSE(m_backup->restoreBackup(m_root.filePath("data/Backups/120000-01012026_1.tar")));
    m_backup->setApplicationPaths(paths());
    // The dump waits two seconds, so the run is still going when the next calls are made.
    standIn("pg_dump", "sleep 2; exec " + realTool("pg_dump") + " \"$@\"");
    ASSERT_TRUE(m_backup->makeBackup({Backup::Routes}));
    // While a run is going, both a second backup and a restore are refused.
    EXPECT_FALSE(m_backup->makeBackup({Backup::Configs}));
    EXPECT_FALSE(m_backup->restoreBackup(m_root.filePath("data/Backups/120000-01012026_1.tar")));
    ASSERT_TRUE(testsupport::waitFor([&] { return status.size() == 2; }, "the one run's end"));
    EXPECT_EQ(statuses(status), (std::vector<int>{0, 1}));
}

TEST_F(BackupTest, DumpBeyondTheTimeLimitFailsTheRunAndLeavesNothing)
{
    m_backup->setApplicationPaths(paths());
    // A dump that sleeps for a minute, so the run can only end when the component stops the tool.
    standIn("pg_dump", "exec sleep 60");
    QString const archive = makeBackup({Backup::Configs, Backup::Routes});
    EXPECT_EQ(m_lastStatuses, (std::vector<int>{0, 2}));
    EXPECT_TRUE(archive.isEmpty());
    // The Backups folder holds nothing, not even a hidden partial file.
    EXPECT_TRUE(QDir(m_root.filePath("data/Backups")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    EXPECT_EQ(tmpEntries().join(QLatin1Char(',')).toStdString(), "");
}

// The host's orderly end while pg_dump hangs: the component goes at once, its dump ended with the
// grace that every command has (a dump that ignores SIGTERM is killed at its end), not at the
// tool's own time limit; the run fails and leaves nothing. A dump that floods its error stream is
// ended at its capture limit and says so.
TEST_F(BackupTest, AHangingDumpEndsWithTheComponentAndAFloodingOneAtItsCaptureLimit)
{
    struct Case {
        char const* name;
        char const* script;
    };
    for (Case const& c : {Case{"a dump that hangs", "exec sleep 60"},
                          Case{"a dump that ignores SIGTERM", "trap '' TERM; exec sleep 60"}}) {
        SCOPED_TRACE(c.name);
        restartCapture();
        m_backup = std::make_unique<Backup>(nullptr);
        m_backup->setApplicationPaths(paths());
        // The script writes its shell's pid, then execs. exec keeps the pid, so the file names the
        // dump process itself.
        QString const pid = m_root.filePath("dump.pid");
        QFile::remove(pid);
        standIn("pg_dump", "echo $$ > '" + pid + "'\n" + c.script);
        ASSERT_TRUE(m_backup->makeBackup({Backup::Configs, Backup::Routes}));
        // The trailing newline shows the pid has been written in full.
        ASSERT_TRUE(testsupport::waitFor([&] { return readFile(pid).endsWith('\n'); }, "the dump running"));
        QElapsedTimer ending;
        ending.start();
        // Destroying the component while the dump hangs must return in under a third of
        // kToolTimeLimitMs, and the dump process must be gone.
        m_backup.reset();
        EXPECT_LT(ending.elapsed(), Backup::kToolTimeLimitMs / 3) << "waited for the tool's own time limit";
        EXPECT_TRUE(testsupport::processEnded(readFile(pid).trimmed().toLongLong()));
        EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "failed to backup routes with:pg_dump was ended as the host ends"))
            << logText();
        EXPECT_TRUE(QDir(m_root.filePath("data/Backups")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        EXPECT_EQ(tmpEntries().join(QLatin1Char(',')).toStdString(), "");
    }

    restartCapture();
    m_backup = std::make_unique<Backup>(nullptr);
    m_backup->setApplicationPaths(paths());
    // yes writes to the error stream without end. The capture stops at 65536 bytes, and the run
    // fails, naming the limit.
    standIn("pg_dump", "exec yes >&2");
    EXPECT_TRUE(makeBackup({Backup::Routes}).isEmpty());
    EXPECT_EQ(m_lastStatuses, (std::vector<int>{0, 2}));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR,
                                "failed to backup routes with:pg_dump wrote more than 65536 bytes of error output"))
        << logText();
}

TEST_F(BackupTest, RestoreBringsBackEveryPart)
{
    m_backup->setApplicationPaths(paths());
    QString const archive = makeBackup({Backup::Charts, Backup::Configs, Backup::Routes, Backup::UserCharts});
    ASSERT_FALSE(archive.isEmpty());
    QString const rows = routeRows();
    QString const waypoints = sql("SELECT count(*) FROM waypoints");
    auto const before = liveState();
    changeEverything();
    // These checks make sure the changes really took, so that the restore below has something to
    // undo.
    ASSERT_NE(liveState(), before);
    ASSERT_NE(routeRows(), rows);

    EXPECT_EQ(restore(archive), (std::vector<int>{0, 1}));
    EXPECT_EQ(liveState(), before);
    EXPECT_EQ(routeRows(), rows);
    EXPECT_EQ(sql("SELECT count(*) FROM waypoints"), waypoints);
    EXPECT_EQ(tmpEntries().join(QLatin1Char(',')).toStdString(), "");
}

struct RefusalCase {
    char const* name;
    char const* fileName; // in the Backups folder; nullptr: no file at all
    // A null value here means the file is a byte-for-byte copy of the good archive, under this
    // case's name.
    QByteArray contents;
    std::vector<int> statuses;
    char const* logLine; // nullptr: no error line
};

class BackupRefusalTest : public BackupTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(BackupRefusalTest, RefusedRestoreChangesNothing)
{
    m_backup->setApplicationPaths(paths());
    QString const good = makeBackup({Backup::Charts, Backup::Configs, Backup::Routes, Backup::UserCharts});
    ASSERT_FALSE(good.isEmpty());
    changeEverything();
    auto const before = liveState();
    QString const rows = routeRows();
    // A case without a file name restores a path that is never written.
    QString const path = m_root.filePath("data/Backups/") + (GetParam().fileName ? GetParam().fileName : "none_1.tar");
    if (GetParam().fileName)
        writeFile(path, GetParam().contents.isNull() ? readFile(good) : GetParam().contents);
    // The capture restarts so the log checks see only the restore.
    restartCapture();

    EXPECT_EQ(restore(path), GetParam().statuses);
    if (GetParam().logLine) {
        EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, GetParam().logLine)) << logText();
    } else {
        // A case without logLine expects the restore to log nothing at all.
        EXPECT_TRUE(m_log->lines().empty()) << logText();
    }
    EXPECT_EQ(liveState(), before);
    EXPECT_EQ(routeRows(), rows);
    EXPECT_EQ(tmpEntries().join(QLatin1Char(',')).toStdString(), "");
    EXPECT_FALSE(journalLeft());
}

// A missing file is refused without a start, so only 2 is emitted. Version 2 is newer than the
// system, and "x1" is no number; both are refused with the same line. A name without the version's
// underscore, or with an underscore for its dash, is refused without a log line. Plain text under
// a valid name fails at extraction.
INSTANTIATE_TEST_SUITE_P(
    Archives, BackupRefusalTest,
    ::testing::Values(RefusalCase{"Missing", nullptr, {}, {2}, "Backup file not exist"},
                      RefusalCase{"NewerVersion", "120000-01012026_2.tar", {}, {0, 2},
                                  "Restore failed backup version newer that system"},
                      RefusalCase{"VersionNotANumber", "120000-01012026_x1.tar", {}, {0, 2},
                                  "Restore failed backup version newer that system"},
                      RefusalCase{"NoUnderscore", "120000-01012026.tar", {}, {0, 2}, nullptr},
                      RefusalCase{"TwoUnderscores", "120000_01012026_1.tar", {}, {0, 2}, nullptr},
                      RefusalCase{"NotAnArchive", "120000-01012026_1.tar", "plain text, no archive", {0, 2},
                                  "Failed to extract backup archive"}),
    [](auto const& info) { return std::string(info.param.name); });

// Archives written by GNU tar from a folder that holds the parts beside hostile entries.
struct HostileCase {
    char const* name;
    QStringList tarArguments; // run in <root>/hostile/work
};

class BackupHostileArchiveTest : public BackupTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(BackupHostileArchiveTest, UnsafeEntryRefusesTheWholeArchive)
{
    m_backup->setApplicationPaths(paths());
    QString const good = makeBackup({Backup::Charts, Backup::Configs, Backup::UserCharts});
    ASSERT_FALSE(good.isEmpty());
    QString const work = m_root.filePath("hostile/work");
    QDir().mkpath(work);
    QProcess unpack;
    unpack.start("tar", {"-xzf", good, "-C", work});
    ASSERT_TRUE(unpack.waitForFinished(30000) && unpack.exitCode() == 0);
    // A file one level above work, which the "../escaped" entry reaches.
    writeFile(m_root.filePath("hostile/escaped"), "outside");
    // A link inside Charts/Users that points out of the tree. tar stores it as a link, which is
    // what the LinkOutside case packs.
    QFile::link("/etc", work + "/Charts/Users/outside");
    auto const before = liveState();
    QString const archive = m_root.filePath("data/Backups/120000-01012026_1.tar");
    QProcess pack;
    pack.setWorkingDirectory(work);
    // -P keeps leading slashes and ".." in the names, so those entries stay in the archive as
    // given.
    pack.start("tar", QStringList{"-czPf", archive} + GetParam().tarArguments);
    ASSERT_TRUE(pack.waitForFinished(30000));
    ASSERT_EQ(pack.exitCode(), 0) << pack.readAllStandardError().toStdString();

    EXPECT_EQ(restore(archive), (std::vector<int>{0, 2}));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "Failed to extract backup archive"));
    EXPECT_EQ(liveState(), before);
    // Besides the live folders, the file that ".." points to is untouched.
    EXPECT_EQ(readFile(m_root.filePath("hostile/escaped")), "outside");
    EXPECT_EQ(tmpEntries().join(QLatin1Char(',')).toStdString(), "");
    EXPECT_FALSE(journalLeft());
}

INSTANTIATE_TEST_SUITE_P(
    Entries, BackupHostileArchiveTest,
    ::testing::Values(HostileCase{"DotDot", {"Charts/geodatabase", "Configs", "UserCharts", "../escaped"}},
                      HostileCase{"AbsolutePath", {"Charts/geodatabase", "Configs", "UserCharts", "/etc/hostname"}},
                      HostileCase{"LinkOutside", {"Charts", "Configs", "UserCharts"}}),
    [](auto const& info) { return std::string(info.param.name); });

// A part the archive lacks, or a routes dump that is no dump: the restore is refused before it
// changes anything.
struct IncompleteCase {
    char const* name;
    std::vector<Backup::BackupData> parts;
    bool spoilDump; // the routes dump replaced by text
};

class BackupIncompleteTest : public BackupTest, public ::testing::WithParamInterface<IncompleteCase> {};

TEST_P(BackupIncompleteTest, AnArchiveThatCannotBeRestoredWholeChangesNothing)
{
    m_backup->setApplicationPaths(paths());
    QString archive = makeBackup(GetParam().parts);
    ASSERT_FALSE(archive.isEmpty());
    if (GetParam().spoilDump) {
        // The dump is replaced by text, and the archive is repacked under the same path. The other
        // parts stay valid.
        QString const work = m_root.filePath("spoil");
        QDir().mkpath(work);
        QProcess unpack;
        unpack.start("tar", {"-xzf", archive, "-C", work});
        ASSERT_TRUE(unpack.waitForFinished(30000) && unpack.exitCode() == 0);
        writeFile(work + "/Routes/Routes", "this is not a dump");
        QFile::remove(archive);
        QProcess pack;
        pack.setWorkingDirectory(work);
        pack.start("tar", {"-czf", archive, "Charts", "Configs", "Routes", "UserCharts"});
        ASSERT_TRUE(pack.waitForFinished(30000) && pack.exitCode() == 0);
    }
    changeEverything();
    auto const changed = liveState();
    QString const changedRows = routeRows();

    EXPECT_EQ(restore(archive), (std::vector<int>{0, 2}));
    EXPECT_EQ(liveState(), changed);
    EXPECT_EQ(routeRows(), changedRows);
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "restore refused before anything was changed")) << logText();
    EXPECT_EQ(tmpEntries().join(QLatin1Char(',')).toStdString(), "");
    EXPECT_FALSE(journalLeft());
}

// Archives that lack the routes or the user charts, and one whose routes dump is text.
INSTANTIATE_TEST_SUITE_P(
    Archives, BackupIncompleteTest,
    ::testing::Values(IncompleteCase{"WithoutRoutes", {Backup::Charts, Backup::Configs, Backup::UserCharts}, false},
                      IncompleteCase{"WithoutUserCharts", {Backup::Charts, Backup::Configs, Backup::Routes}, false},
                      IncompleteCase{"RoutesDumpNoDump",
                                     {Backup::Charts, Backup::Configs, Backup::Routes, Backup::UserCharts}, true}),
    [](auto const& info) { return std::string(info.param.name); });

// A failure in the middle of the chart part: while the copies are made beside the live folders,
// and while they are swapped in.
struct ChartFaultCase {
    char const* name;
    void (*inject)(QString const& engineFolder);
};

class BackupChartFaultTest : public BackupTest, public ::testing::WithParamInterface<ChartFaultCase> {};

TEST_P(BackupChartFaultTest, LiveChartFoldersStayComplete)
{
    m_backup->setApplicationPaths(paths());
    QString const archive = makeBackup({Backup::Charts, Backup::Configs, Backup::Routes, Backup::UserCharts});
    ASSERT_FALSE(archive.isEmpty());
    changeEverything();
    auto const changed = liveState();
    // The fault is planted below the chart engine folder before the restore starts.
    GetParam().inject(m_root.filePath("system/usr/share/rivizi-sdk"));

    EXPECT_EQ(restore(archive), (std::vector<int>{0, 2}));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "failed to restore:")) << logText();
    // Every part stays as it was, the configuration swapped in before the charts included.
    EXPECT_EQ(liveState(), changed);
    EXPECT_EQ(readFile(m_root.filePath("config/application-ecs/ecs.json")), R"({"SHOW_LICENSE_ON_START":true})");
    EXPECT_FALSE(journalLeft());
}

// CopyFailsHalfWay makes creating a cell folder inside enc_storage.restoring fail, so the copy
// made beside the live folder stops. SwapFailsHalfWay makes the rename onto enc_storage fail while
// the copies are being swapped in.
INSTANTIATE_TEST_SUITE_P(
    Faults, BackupChartFaultTest,
    ::testing::Values(ChartFaultCase{"CopyFailsHalfWay",
                                     [](QString const& engine) {
                                         renameprobe::failMkdir(engine + "/enc_storage.restoring/NO5F1611");
                                     }},
                      ChartFaultCase{"SwapFailsHalfWay",
                                     [](QString const& engine) { renameprobe::failRenameOnto(engine + "/enc_storage"); }}),
    [](auto const& info) { return std::string(info.param.name); });

TEST_F(BackupTest, FailedDatabaseRestoreLeavesTheDatabaseAsItWas)
{
    m_backup->setApplicationPaths(paths());
    QString const archive = makeBackup({Backup::Routes});
    ASSERT_FALSE(archive.isEmpty());
    changeEverything();
    // A view on the routes that the dump does not know: dropping the table fails half-way.
    sql("CREATE VIEW route_names AS SELECT name FROM routes");
    QString const rows = routeRows();
    QString const waypoints = sql("SELECT count(*) FROM waypoints");

    EXPECT_EQ(restore(archive), (std::vector<int>{0, 2}));
    EXPECT_EQ(routeRows(), rows);
    EXPECT_EQ(sql("SELECT count(*) FROM waypoints"), waypoints);
    // The view still sees the two routes, so the failed restore was undone as a whole, the view
    // included.
    EXPECT_EQ(sql("SELECT count(*) FROM route_names"), "2");
}

TEST_F(BackupTest, AFailedDatabaseRestorePutsEveryRestoredFileBack)
{
    m_backup->setApplicationPaths(paths());
    QString const archive = makeBackup({Backup::Charts, Backup::Configs, Backup::Routes, Backup::UserCharts});
    ASSERT_FALSE(archive.isEmpty());
    changeEverything();
    auto const changed = liveState();
    // The dump is read, but its restore fails half-way: the files were already swapped in.
    sql("CREATE VIEW route_names AS SELECT name FROM routes");
    QString const rows = routeRows();

    EXPECT_EQ(restore(archive), (std::vector<int>{0, 2}));
    // The files were already swapped in when the database failed, and they must all be back.
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "every restored part was put back")) << logText();
    EXPECT_EQ(liveState(), changed);
    EXPECT_EQ(routeRows(), rows);
    EXPECT_EQ(tmpEntries().join(QLatin1Char(',')).toStdString(), "");
}

TEST_F(BackupTest, DatabaseRestoreStoppedAtTheTimeLimitLeavesTheDatabaseAsItWas)
{
    m_backup->setApplicationPaths(paths());
    QString const archive = makeBackup({Backup::Routes});
    ASSERT_FALSE(archive.isEmpty());
    changeEverything();
    QString const rows = routeRows();
    // A session that holds the table keeps the restore waiting beyond its time limit.
    QProcess holder;
    holder.start(s_server->psql(), s_server->psqlArguments());
    ASSERT_TRUE(holder.waitForStarted());
    // ACCESS SHARE conflicts with the ACCESS EXCLUSIVE lock that dropping the table needs, so the
    // restore waits until its time limit.
    holder.write("BEGIN; LOCK TABLE waypoints IN ACCESS SHARE MODE; SELECT 'locked';\n");
    // The reply means the lock is held before the restore begins.
    ASSERT_TRUE(holder.waitForReadyRead(30000));

    EXPECT_EQ(restore(archive), (std::vector<int>{0, 2}));
    // The lock is released only after the restore has ended, and the routes are as before.
    holder.write("ROLLBACK;\n");
    holder.closeWriteChannel();
    EXPECT_TRUE(holder.waitForFinished(30000));
    EXPECT_EQ(routeRows(), rows);
}

TEST_F(BackupTest, PasswordReachesTheToolsOnlyThroughAPrivateFile)
{
    writeConnection(testsupport::PostgresServer::passwordUser(), kPassword);
    // Remade with the password connection file in place.
    m_backup = std::make_unique<Backup>(nullptr);
    m_backup->setApplicationPaths(paths());
    // The pg_dump script appends the mode line of PGPASSFILE to <root>/passfile, then runs the
    // real tool.
    standIn("pg_dump", "ls -l \"$PGPASSFILE\" >> " + m_root.filePath("passfile") + "; exec " + realTool("pg_dump") +
                           " \"$@\"");
    // This script only records pg_restore's arguments.
    standIn("pg_restore", "exec " + realTool("pg_restore") + " \"$@\"");
    QString const archive = makeBackup({Backup::Charts, Backup::Configs, Backup::Routes, Backup::UserCharts});
    ASSERT_FALSE(archive.isEmpty()) << "the password user logged in";
    QString const rows = routeRows();
    changeEverything();
    EXPECT_EQ(restore(archive), (std::vector<int>{0, 1})) << logText();
    EXPECT_EQ(routeRows(), rows);

    QByteArray const arguments = readFile(m_root.filePath("arguments"));
    // The dump uses the custom format, and the restore runs in a single transaction.
    EXPECT_TRUE(arguments.contains("--format=custom") && arguments.contains("--single-transaction"));
    EXPECT_FALSE(arguments.contains("unique-8121"));
    // "-rw-------" means only the owner may read or write the password file.
    EXPECT_TRUE(readFile(m_root.filePath("passfile")).startsWith("-rw-------"));
    for (auto const& [severity, line] : m_log->lines())
        EXPECT_EQ(line.find("unique-8121"), std::string::npos) << line;
    EXPECT_FALSE(m_log->contains(velmora::logger::INFO, "built-in default password"));
    EXPECT_EQ(tmpEntries().join(QLatin1Char(',')).toStdString(), "") << "the password file goes with the run's folder";
}

TEST_F(BackupTest, BuiltInPasswordIsNamedInTheLogWithoutItsValue)
{
    m_backup->setApplicationPaths(paths());
    EXPECT_TRUE(m_log->contains(velmora::logger::INFO, "built-in default password"));
    // The searched text must appear in no log line.
    for (auto const& [severity, line] : m_log->lines())
        EXPECT_EQ(line.find("wombatly"), std::string::npos) << line;
}

TEST_F(BackupTest, ExportNeverReplacesAFileOnTheMediumAndTakesAFreeName)
{
    m_backup->setApplicationPaths(paths());
    QString const archive = makeBackup({Backup::Configs});
    ASSERT_FALSE(archive.isEmpty());
    QString const fresh = m_root.filePath("system/media/usb0");
    QString const holding = m_root.filePath("system/media/usb1");
    QDir().mkpath(fresh);
    // usb1 already holds a file under the archive's name.
    writeFile(holding + "/" + QFileInfo(archive).fileName(), "older file");

    testsupport::QueuedSpy status(m_backup.get(), &Backup::exportStatusChanged);
    ASSERT_TRUE(m_backup->exportBackup(archive, holding));
    ASSERT_TRUE(testsupport::waitFor([&] { return status.size() == 2; }, "the first export's end"));
    ASSERT_TRUE(m_backup->exportBackup(archive, fresh));
    ASSERT_TRUE(testsupport::waitFor([&] { return status.size() == 4; }, "the second export's end"));
    // Each export emits 0, then 1.
    EXPECT_EQ(statuses(status), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(readFile(holding + "/" + QFileInfo(archive).fileName()), "older file");
    // "_1.tar" becomes "_1_2.tar", a name free beside the older file.
    EXPECT_EQ(readFile(holding + "/" + QFileInfo(archive).fileName().replace("_1.tar", "_1_2.tar")), readFile(archive))
        << "the copy takes a free name beside the file";
    EXPECT_EQ(readFile(fresh + "/" + QFileInfo(archive).fileName()), readFile(archive));
    // Only onto a mounted medium.
    EXPECT_FALSE(m_backup->exportBackup(archive, m_root.filePath("config")));
}

TEST_F(BackupTest, DeleteTakesOnlyArchivesOfTheBackupsFolderOrAMedium)
{
    m_backup->setApplicationPaths(paths());
    QString const name = "120000-01012026_1.tar";
    struct Case {
        QString path;
        bool removed;
    } const cases[] = {{m_root.filePath("data/Backups/" + name), true},
                       {m_root.filePath("system/media/usb0/backups/" + name), true},
                       {m_root.filePath("config/" + name), false},
                       {m_root.filePath("data/Backups/notes.tar"), false},
                       {m_root.filePath("data/Backups/../../config/application-ecs/" + name), false}};
    for (Case const& c : cases) {
        writeFile(c.path, "archive");
        EXPECT_EQ(m_backup->deleteBackup(c.path), c.removed) << c.path.toStdString();
        EXPECT_EQ(QFileInfo::exists(c.path), !c.removed) << c.path.toStdString();
    }
    // A second delete of the same path fails.
    EXPECT_FALSE(m_backup->deleteBackup(m_root.filePath("data/Backups/" + name))) << "already gone";
}

TEST_F(BackupTest, SearchReportsArchivesOutsideTheSystemMedium)
{
    m_backup->setApplicationPaths(paths());
    // An archive in Backups, an upper-case ".TAR" and a deeper ".tar.gz" on usb0, a file on
    // mmcblk0p1, a hidden ".tar" and a text file.
    for (QString const path : {"data/Backups/120000-01012026_1.tar", "system/media/usb0/a.TAR",
                               "system/media/usb0/deep/b.tar.gz", "system/media/mmcblk0p1/c.tar",
                               "system/media/usb0/.hidden.tar", "system/media/usb0/notes.txt"})
        writeFile(m_root.filePath(path), "x");
    // The job's status signals wait for this thread: whatever the machine's load, the search is
    // still on at the test's next line, and goes on only while the test waits.
    QObject gui;
    QObject::connect(m_backup.get(), &Backup::searchStatusChanged, &gui, [] {}, Qt::BlockingQueuedConnection);
    testsupport::QueuedSpy status(m_backup.get(), &Backup::searchStatusChanged);
    testsupport::QueuedSpy found(m_backup.get(), &Backup::backupFound);
    ASSERT_TRUE(m_backup->startSearchBackup());
    // A second start while the search runs is refused.
    EXPECT_FALSE(m_backup->startSearchBackup());
    ASSERT_TRUE(testsupport::waitFor([&] { return status.size() == 2; }, "the search's end"));
    EXPECT_EQ(statuses(status), (std::vector<int>{0, 1}));
    std::set<QString> names;
    for (QList<QVariant> const& arguments : found)
        names.insert(arguments.at(0).value<QFileInfo>().fileName());
    // Only the first three names are reported.
    EXPECT_EQ(names, (std::set<QString>{"120000-01012026_1.tar", "a.TAR", "b.tar.gz"}));

    status.clear();
    ASSERT_TRUE(m_backup->startSearchBackup());
    // A search stopped early still ends with 0, then 1.
    EXPECT_TRUE(m_backup->stopSearchBackup());
    ASSERT_TRUE(testsupport::waitFor([&] { return status.size() == 2; }, "the stopped search's end"));
    EXPECT_EQ(statuses(status), (std::vector<int>{0, 1}));
}

// A link inside the archive that stays inside it, but would lead out of the live folder once
// restored there (the live folder lies deeper than the archive's): the restore is refused before
// anything changes, and the log names the entry.
TEST_F(BackupTest, ARestoreOfAnArchiveHoldingALinkIsRefusedNamingTheEntry)
{
    m_backup->setApplicationPaths(paths());
    QString const good = makeBackup({Backup::Charts, Backup::Configs, Backup::Routes, Backup::UserCharts});
    ASSERT_FALSE(good.isEmpty());
    QString const work = unpacked(good, "hostile");
    ASSERT_TRUE(QFile::remove(work + "/Configs/application-ecs/ecs.json"));
    // A relative link replaces the configuration file inside the unpacked tree.
    ASSERT_TRUE(QFile::link("../../escape-common.json", work + "/Configs/application-ecs/ecs.json"));
    changeEverything();
    auto const before = liveState();
    QString const rows = routeRows();
    QString const archive = packed(work);
    restartCapture();

    EXPECT_EQ(restore(archive), (std::vector<int>{0, 2}));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR,
                                "refused archive entry \"Configs/application-ecs/ecs.json\": link")) << logText();
    EXPECT_EQ(liveState(), before);
    // The live file is still a regular file, not a link.
    EXPECT_FALSE(QFileInfo(m_root.filePath("config/application-ecs/ecs.json")).isSymLink());
    EXPECT_EQ(routeRows(), rows);
    EXPECT_EQ(tmpEntries().join(QLatin1Char(',')).toStdString(), "");
}

// A link in the live folders (to a file, to a folder, dangling) stays out of the backup: the
// archive holds files and folders only, and restores.
TEST_F(BackupTest, ABackupCopiesFilesNotLinks)
{
    writeFile(m_root.filePath("outside/secret.json"), "outside");
    ASSERT_TRUE(QFile::link(m_root.filePath("outside/secret.json"), m_root.filePath("config/application-ecs/common_data.json")));
    ASSERT_TRUE(QFile::link(m_root.filePath("outside"), m_root.filePath("data/Users/outside")));
    // A link to a file, one to a folder, and one that points nowhere.
    ASSERT_TRUE(QFile::link(m_root.filePath("nowhere"), m_root.filePath("system/usr/share/rivizi-sdk/enc_storage/ESC")));
    m_backup->setApplicationPaths(paths());
    QString const archive = makeBackup({Backup::Charts, Backup::Configs, Backup::UserCharts});
    ASSERT_FALSE(archive.isEmpty());
    // Each link left out is named in a warning with its full path.
    for (char const* link : {"config/application-ecs/common_data.json", "data/Users/outside",
                             "system/usr/share/rivizi-sdk/enc_storage/ESC"})
        EXPECT_TRUE(m_log->contains(velmora::logger::WARNING, "backup leaves out the link " +
                                                                  m_root.filePath(link).toStdString()))
            << link << "\n" << logText();
    Archiver archiver;
    // Extracting with links refused succeeds, so the archive holds no link.
    EXPECT_EQ(archiver.extractArchive(archive.toStdWString(), m_root.filePath("check").toStdWString(), nullptr,
                                      Archiver::Links::Refused),
              0)
        << archiver.lastResult().message;
    EXPECT_TRUE(QFileInfo(m_root.filePath("check/Configs/application-ecs/ecs.json")).isFile());
    // The real file is there, and the linked one is not.
    EXPECT_FALSE(QFileInfo::exists(m_root.filePath("check/Configs/application-ecs/common_data.json")));
}

// A restore cut by the end of its process at each step: the next start finds the whole old state
// or the whole new one, tells the officer which, and leaves nothing of the run behind.
struct CutCase {
    // What the next start does: puts every original back; puts every file back while the routes
    // database keeps the backup's routes (its own transaction had ended); finishes the restore; only
    // removes what the run extracted, telling the officer nothing (nothing live had changed).
    enum Outcome { PutBack, FilesPutBack, Completed, NothingChanged };
    char const* name;
    backupparts::RestoreStep step; // where the process ends
    int reached;                   // the how-manieth time the step comes
    bool byDatabaseTool;           // ended by the database tool instead, while it runs
    Outcome outcome;
};

class BackupCutTest : public BackupTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(BackupCutTest, TheNextStartFindsTheWholeOldOrTheWholeNewState)
{
    m_backup->setApplicationPaths(paths());
    QString const archive = makeBackup({Backup::Charts, Backup::Configs, Backup::Routes, Backup::UserCharts});
    ASSERT_FALSE(archive.isEmpty());
    auto const archived = liveState();
    QString const archivedRows = routeRows();
    changeEverything();
    auto const before = liveState();
    QString const rowsBefore = routeRows();
    // The tool kills the process that runs the restore: the parent of its tether (the fourth field
    // of the tether's stat line, whose name has no blank).
    if (GetParam().byDatabaseTool)
        standIn("pg_restore", "case \"$1\" in --list) exec " + realTool("pg_restore") +
                                  " \"$@\";; esac; kill -9 \"$(cut -d' ' -f4 /proc/$PPID/stat)\"; exit 1");
    // When the tool does the killing, reached is 0, so the step never raises the signal.
    cutRestore(archive, GetParam().step, GetParam().byDatabaseTool ? 0 : GetParam().reached);
    restartCapture();

    if (GetParam().outcome == CutCase::NothingChanged) {
        // A cut before anything was swapped still leaves its extraction in TMPDIR.
        ASSERT_NE(tmpEntries().join(QLatin1Char(',')).toStdString(), "") << "the cut left what it extracted";
    }
    // The text for the officer, empty when there is nothing to tell.
    QString const told = Backup::recoverCutRestore(paths());
    if (GetParam().outcome == CutCase::NothingChanged) {
        EXPECT_EQ(told, QString());
        EXPECT_TRUE(m_log->contains(velmora::logger::WARNING, "cut before it changed anything")) << logText();
        EXPECT_EQ(liveState(), before);
        EXPECT_EQ(routeRows(), rowsBefore);
    } else if (GetParam().outcome == CutCase::Completed) {
        EXPECT_EQ(told, "A restore from backup was interrupted at its end. The restore was completed.");
        EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "it was completed")) << logText();
        EXPECT_EQ(liveState(), archived);
        EXPECT_EQ(routeRows(), archivedRows);
    } else if (GetParam().outcome == CutCase::FilesPutBack) {
        // The parts are put back in the reverse of their swap order, which begins geodatabase,
        // enc_storage, Users, application-ecs.
        EXPECT_EQ(told.toStdString(), "A restore from backup was interrupted after the routes were restored. Put back as before "
                        "the restore: manual_updates, razazaz_objects, sensors.json, application-ecs, Users, "
                        "enc_storage, geodatabase. The routes are the backup's.");
        EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "the routes are the backup's")) << logText();
        EXPECT_EQ(liveState(), before);
        EXPECT_EQ(routeRows(), archivedRows);
    } else {
        EXPECT_EQ(told, "A restore from backup was interrupted. The data from before the restore was put back.");
        EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "every part was put back")) << logText();
        EXPECT_EQ(liveState(), before);
        EXPECT_EQ(routeRows(), rowsBefore);
    }
    EXPECT_FALSE(journalLeft());
    EXPECT_EQ(tmpEntries().join(QLatin1Char(',')).toStdString(), "") << "the cut run's folder goes";
    // A second call finds nothing to do and returns empty.
    EXPECT_EQ(Backup::recoverCutRestore(paths()), QString()) << "the start after finds nothing to do";
}

// PartSwapped with reached 4 cuts after the fourth part is swapped. DuringTheDatabase is cut by
// the pg_restore script itself. A cut after the database step keeps the backup's routes, and a cut
// before the commit completes the restore.
INSTANTIATE_TEST_SUITE_P(
    Steps, BackupCutTest,
    ::testing::Values(
        CutCase{"DuringTheExtraction", backupparts::RestoreStep::Extracting, 3, false, CutCase::NothingChanged},
        CutCase{"BetweenTheCopies", backupparts::RestoreStep::Copying, 2, false, CutCase::NothingChanged},
        CutCase{"BeforeTheFirstSwap", backupparts::RestoreStep::Swapping, 1, false, CutCase::PutBack},
        CutCase{"AfterTheFirstPartSwap", backupparts::RestoreStep::PartSwapped, 1, false, CutCase::PutBack},
        CutCase{"BetweenLaterPartSwaps", backupparts::RestoreStep::PartSwapped, 4, false, CutCase::PutBack},
        CutCase{"BeforeTheDatabase", backupparts::RestoreStep::Database, 1, false, CutCase::PutBack},
        CutCase{"DuringTheDatabase", backupparts::RestoreStep::Database, 1, true, CutCase::PutBack},
        CutCase{"AfterTheDatabase", backupparts::RestoreStep::DatabaseRestored, 1, false, CutCase::FilesPutBack},
        CutCase{"BeforeTheCommit", backupparts::RestoreStep::Committing, 1, false, CutCase::Completed}),
    [](auto const& info) { return std::string(info.param.name); });

// The data from before a cut restore is never thrown away by the next restore: one asked for
// before the start put things right is refused and leaves the kept originals, which the start then
// puts back.
TEST_F(BackupTest, TheDataFromBeforeACutRestoreSurvivesASecondRefusedRestore)
{
    m_backup->setApplicationPaths(paths());
    QString const archive = makeBackup({Backup::Charts, Backup::Configs, Backup::Routes, Backup::UserCharts});
    ASSERT_FALSE(archive.isEmpty());
    changeEverything();
    auto const before = liveState();
    QString const rows = routeRows();
    // The files are already swapped at this step, and each replaced original is kept beside its
    // part as ".replaced".
    cutRestore(archive, backupparts::RestoreStep::Database, 1);
    QString const kept = m_root.filePath("config/application-ecs.replaced/ecs.json");
    ASSERT_EQ(readFile(kept), R"({"SHOW_LICENSE_ON_START":true})");

    restartCapture();
    // While a cut restore waits to be put right, any restore is refused and leaves the kept
    // originals alone.
    EXPECT_EQ(restore(archive), (std::vector<int>{0, 2}));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "a cut restore is still to be put right")) << logText();
    EXPECT_EQ(readFile(kept), R"({"SHOW_LICENSE_ON_START":true})");

    // Recovery then puts every original back.
    EXPECT_FALSE(Backup::recoverCutRestore(paths()).isEmpty());
    EXPECT_EQ(liveState(), before);
    EXPECT_EQ(routeRows(), rows);
}

// A cut restore whose journal tells less than the truth, or names what is not the run's: the next
// start removes nothing the restore did not place, puts back what it can, says what it did, and a
// later restore works once every original is back.
struct RecoveryCase {
    char const* name;
    backupparts::RestoreStep step; // where the restore is cut, the first time it comes
    int reached;
    // What spoils the journal's text or the live data after the cut (`root` is the test's folder).
    void (*spoil)(QString const& root, QByteArray& journal);
    char const* told;
    bool journalStays;
};

QByteArray withValue(QByteArray const& journal, QString const& key, QJsonValue const& value)
{
    // An input that is not a JSON object gives an empty object, so the result holds only this key.
    QJsonObject content = QJsonDocument::fromJson(journal).object();
    content.insert(key, value);
    return QJsonDocument(content).toJson();
}

// Applies `change` to each object in the "entries" array.
QByteArray withEntries(QByteArray const& journal, std::function<void(QJsonObject&)> const& change)
{
    QJsonObject content = QJsonDocument::fromJson(journal).object();
    QJsonArray entries = content.value("entries").toArray();
    for (int i = 0; i < entries.size(); ++i) {
        QJsonObject entry = entries.at(i).toObject();
        change(entry);
        entries.replace(i, entry);
    }
    return withValue(journal, "entries", entries);
}

class BackupRecoveryTest : public BackupTest, public ::testing::WithParamInterface<RecoveryCase> {
protected:
    // The contents of every file below the parts' folders, wherever it lies.
    std::multiset<QByteArray> contents() const
    {
        std::multiset<QByteArray> all;
        for (auto const& [path, data] : liveState()) {
            if (!path.contains(".restoring"))
                all.insert(data);
        }
        return all;
    }
    // The live state without the restore's entries kept aside.
    std::map<QString, QByteArray> liveStateWithoutKeptAside() const
    {
        std::map<QString, QByteArray> state = liveState();
        for (auto it = state.begin(); it != state.end();)
            it = it->first.contains(".restored") ? state.erase(it) : std::next(it);
        return state;
    }
};

TEST_P(BackupRecoveryTest, NothingTheRestoreDidNotPlaceIsRemovedAndTheOfficerIsToldWhatHappened)
{
    m_backup->setApplicationPaths(paths());
    QString const archive = makeBackup({Backup::Charts, Backup::Configs, Backup::Routes, Backup::UserCharts});
    ASSERT_FALSE(archive.isEmpty());
    auto const archived = liveState();
    changeEverything();
    auto const before = liveState();
    cutRestore(archive, GetParam().step, GetParam().reached);
    QFile journal(m_root.filePath("data/restore_in_progress.json"));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    // The journal is read, spoiled by the case, and written back before recovery.
    QByteArray text = journal.readAll();
    journal.close();
    // Another run's folder without a marker, beside the cut run's.
    writeFile(QDir::tempPath() + "/ecs-backup-Other1/keep.json", "another run's");
    GetParam().spoil(m_root.path(), text);
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly | QIODevice::Truncate));
    journal.write(text);
    journal.close();
    // Contents at the moment of the cut, after the spoiling.
    auto const atCut = contents();
    restartCapture();

    QString const told = Backup::recoverCutRestore(paths());
    EXPECT_EQ(told.toStdString(), GetParam().told) << logText();
    EXPECT_EQ(journalLeft(), GetParam().journalStays);
    // What went is only what the restore placed: the archive's contents.
    auto const after = contents();
    std::multiset<QByteArray> gone;
    // The multiset difference lists contents present at the cut but gone after, and each must be a
    // file of the archive.
    std::set_difference(atCut.begin(), atCut.end(), after.begin(), after.end(), std::inserter(gone, gone.end()));
    for (QByteArray const& data : gone) {
        EXPECT_TRUE(std::any_of(archived.begin(), archived.end(), [&](auto const& file) { return file.second == data; }))
            << "removed, but not placed by the restore: " << data.toStdString();
    }
    EXPECT_EQ(readFile(QDir::tempPath() + "/ecs-backup-Other1/keep.json"), "another run's");
    for (auto const& [path, data] : before) {
        // Maps a live path to where its original is kept. For example,
        // config/application-ecs/ecs.json becomes config/application-ecs.replaced/ecs.json.
        QString const kept = QString(path).replace(QRegularExpression("^(config/application-ecs|config/sensor_manager/"
                                                                      "sensors.json|data/Users|system/usr/share/"
                                                                      "rivizi-sdk/[a-z_]+)"),
                                                   "\\1.replaced");
        // Each original is either back in place or still kept aside.
        EXPECT_TRUE(readFile(m_root.filePath(path)) == data || readFile(m_root.filePath(kept)) == data)
            << "the original of " << path.toStdString() << " is kept";
    }
    QString const toldNext = Backup::recoverCutRestore(paths());
    // The "checked by hand" text comes exactly when the journal stays, and the next start repeats
    // it.
    EXPECT_EQ(toldNext.contains("must be checked by hand"), GetParam().journalStays) << toldNext.toStdString();
    EXPECT_EQ(toldNext.isEmpty(), !GetParam().journalStays) << "the next start finds the same";
    if (GetParam().journalStays) {
        EXPECT_EQ(restore(archive), (std::vector<int>{0, 2})) << "refused until the restore is checked";
        return;
    }
    EXPECT_EQ(liveStateWithoutKeptAside(), before) << "every original is back";
    EXPECT_EQ(restore(archive), (std::vector<int>{0, 1})) << logText();
    EXPECT_EQ(liveStateWithoutKeptAside(), archived);
}

// A torn or empty journal is still undone from the folders found on disk, with the placed copies
// kept as ".restored". A file written into a swapped part, an entry saying its original was not
// kept, or entries without "placed" leave those parts alone and keep the journal. A foreign
// temporaryFolder is ignored.
INSTANTIATE_TEST_SUITE_P(
    Journals, BackupRecoveryTest,
    ::testing::Values(
        RecoveryCase{"TornInItsFirstEntry", backupparts::RestoreStep::PartSwapped, 4,
                     [](QString const&, QByteArray& journal) { journal.truncate(journal.indexOf("\"originalKept\"")); },
                     "A restore from backup was interrupted and its journal could not be read. Put back as before the "
                     "restore: geodatabase, enc_storage, Users, application-ecs. What the restore had placed is kept "
                     "as: geodatabase.restored, enc_storage.restored, Users.restored, application-ecs.restored.",
                     false},
        RecoveryCase{"WithoutEntries", backupparts::RestoreStep::PartSwapped, 1,
                     [](QString const&, QByteArray& journal) { journal = withValue(journal, "entries", QJsonArray()); },
                     "A restore from backup was interrupted and its journal could not be read. Put back as before the "
                     "restore: geodatabase. What the restore had placed is kept as: geodatabase.restored.",
                     false},
        RecoveryCase{"LiveEntryWrittenAfterTheSwap", backupparts::RestoreStep::PartSwapped, 4,
                     [](QString const& root, QByteArray&) {
                         // A file added to the swapped application-ecs after the swap, so that
                         // part holds something the restore did not place.
                         writeFile(root + "/config/application-ecs/written-later.json", "written after the swap");
                     },
                     "A restore from backup was interrupted and could not be undone for: application-ecs. Nothing "
                     "there was removed; the restore must be checked by hand. Put back: Users, enc_storage, "
                     "geodatabase.",
                     true},
        RecoveryCase{"LiveEntryMarkedAsNew", backupparts::RestoreStep::Swapping, 1,
                     [](QString const&, QByteArray& journal) {
                         journal = withEntries(journal, [](QJsonObject& entry) {
                             // Marks the sensors.json entry as having kept no original.
                             if (entry.value("live").toString().endsWith("sensors.json"))
                                 entry.insert("originalKept", false);
                         });
                     },
                     "A restore from backup was interrupted and could not be undone for: sensors.json. Nothing there "
                     "was removed; the restore must be checked by hand.",
                     true},
        RecoveryCase{"WrittenBeforeFingerprints", backupparts::RestoreStep::PartSwapped, 4,
                     [](QString const&, QByteArray& journal) {
                         // Drops the "placed" key from every entry.
                         journal = withEntries(journal, [](QJsonObject& entry) { entry.remove("placed"); });
                     },
                     "A restore from backup was interrupted and could not be undone for: application-ecs, Users, "
                     "enc_storage, geodatabase. Nothing there was removed; the restore must be checked by hand.",
                     true},
        RecoveryCase{"NamingAFolderWithoutItsMarker", backupparts::RestoreStep::Database, 1,
                     [](QString const&, QByteArray& journal) { journal = withValue(journal, "temporaryFolder", "Other1"); },
                     "A restore from backup was interrupted. The data from before the restore was put back.", false}),
    [](auto const& info) { return std::string(info.param.name); });

// A backup cut by the end of its process, while its database dump runs with the password file in
// place: the next start removes the staging copy and the password file.
TEST_F(BackupTest, TheNextStartRemovesWhatACutBackupLeft)
{
    m_backup->setApplicationPaths(paths());
    // The tool kills the process that runs the backup: the parent of its tether.
    standIn("pg_dump", "kill -9 \"$(cut -d' ' -f4 /proc/$PPID/stat)\"; exit 1");
    // No run folder yet; the child sets one once it has made and recorded it.
    backupparts::Context context{locations(), Backup::installationConnection(m_root.filePath("presets")), {}, {}};
    GTEST_FLAG_SET(death_test_style, "fast");
    // The child records a backup run, makes its staging folder, and backs up; the dump then kills
    // it.
    EXPECT_EXIT(
        {
            std::optional<backupparts::RunFolder> const folder = backupparts::makeRunFolder();
            if (!folder || !backupparts::recordBackupRun(context.locations, *folder))
                std::_Exit(1);
            context.run = *folder;
            QDir().mkdir(folder->path + "/staging");
            backupparts::backupAll(context, {Backup::Configs, Backup::Routes}, folder->path + "/staging");
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    QStringList const left = tmpEntries();
    // Exactly the cut run's folder is left, holding the password file and the staging copy.
    ASSERT_EQ(left.size(), 1) << left.join(',').toStdString();
    QString const folder = m_tmp.filePath(left.first());
    ASSERT_TRUE(QFileInfo(folder + "/pgpass").isFile()) << "the cut left the password file";
    ASSERT_TRUE(QFileInfo(folder + "/staging/Configs/application-ecs/ecs.json").isFile()) << "and the staging copy";
    // A run folder without a marker, which recovery must keep.
    writeFile(m_tmp.filePath("ecs-backup-Other1/keep.json"), "another run's");
    restartCapture();

    EXPECT_EQ(Backup::recoverCutRestore(paths()), QString()) << "nothing to tell the officer";
    // Recovery tells the officer nothing but logs the cut, removes the run's folder, and removes
    // the backup record.
    EXPECT_TRUE(m_log->contains(velmora::logger::WARNING, "a backup was cut before it ended")) << logText();
    EXPECT_EQ(tmpEntries().join(',').toStdString(), "ecs-backup-Other1");
    EXPECT_FALSE(QFileInfo::exists(m_root.filePath("data/backup_in_progress.json")));
}

// The password file lies in the run's folder only while a database tool runs.
TEST_F(BackupTest, ThePasswordFileGoesWhenTheToolEnds)
{
    m_backup->setApplicationPaths(paths());
    // A dump that fails at once with status 3.
    standIn("pg_dump", "exit 3");
    backupparts::Context context{locations(), Backup::installationConnection(m_root.filePath("presets")), {}, {}};
    std::optional<backupparts::RunFolder> const folder = backupparts::makeRunFolder();
    ASSERT_TRUE(folder);
    context.run = *folder;
    QDir().mkdir(folder->path + "/staging");
    EXPECT_FALSE(backupparts::backupAll(context, {Backup::Routes}, folder->path + "/staging"));
    EXPECT_TRUE(QFileInfo::exists(m_root.filePath("arguments"))) << "the tool ran";
    // The password file is gone after the tool has ended.
    EXPECT_FALSE(QFileInfo::exists(folder->path + "/pgpass"));
    // No component owns this folder, so the test removes it itself.
    QDir(folder->path).removeRecursively();
}

TEST_F(BackupTest, TheSearchListsNoLinkAsABackup)
{
    m_backup->setApplicationPaths(paths());
    writeFile(m_root.filePath("data/Backups/120000-01012026_1.tar"), "x");
    // A link pointing nowhere in Backups, and on usb0 a link to a real archive.
    ASSERT_TRUE(QFile::link(m_root.filePath("nowhere.tar"), m_root.filePath("data/Backups/120001-01012026_1.tar")));
    QDir().mkpath(m_root.filePath("system/media/usb0"));
    ASSERT_TRUE(QFile::link(m_root.filePath("data/Backups/120000-01012026_1.tar"),
                            m_root.filePath("system/media/usb0/120002-01012026_1.tar")));
    testsupport::QueuedSpy status(m_backup.get(), &Backup::searchStatusChanged);
    testsupport::QueuedSpy found(m_backup.get(), &Backup::backupFound);
    ASSERT_TRUE(m_backup->startSearchBackup());
    ASSERT_TRUE(testsupport::waitFor([&] { return status.size() == 2; }, "the search's end"));
    std::set<QString> names;
    for (QList<QVariant> const& arguments : found)
        names.insert(arguments.at(0).value<QFileInfo>().fileName());
    // Only the real file is reported.
    EXPECT_EQ(names, (std::set<QString>{"120000-01012026_1.tar"}));
}

// The archive lands on the medium under a free name beside links there, and the page hears it.
class BackupExportLinkTest : public BackupTest, public ::testing::WithParamInterface<testsupport::PlantedLink> {};

TEST_P(BackupExportLinkTest, NothingOutsideIsWrittenAndTheArchiveTakesAFreeName)
{
    m_backup->setApplicationPaths(paths());
    QString const archive = makeBackup({Backup::Configs});
    ASSERT_FALSE(archive.isEmpty());
    QString const name = QFileInfo(archive).fileName();
    testsupport::HostileMedium stick(m_root.filePath("system/media/usb0"), m_root.filePath("outside"));
    // A link is planted under the archive's name on the medium.
    stick.plant({name}, GetParam());
    testsupport::QueuedSpy status(m_backup.get(), &Backup::exportStatusChanged);
    testsupport::QueuedSpy exported(m_backup.get(), &Backup::backupExported);
    // The medium is named by its folder below the media root.
    ASSERT_TRUE(m_backup->exportBackup(archive, "usb0"));
    ASSERT_TRUE(testsupport::waitFor([&] { return status.size() == 2; }, "the export's end"));
    EXPECT_EQ(statuses(status), (std::vector<int>{0, 1}));
    QString const numbered = QString(name).replace("_1.tar", "_1_2.tar");
    ASSERT_EQ(exported.size(), 1);
    EXPECT_EQ(exported.first().at(0).toString(), numbered);
    EXPECT_EQ(stick.damage().toStdString(), "");
    // The archive lands as "_1_2.tar", and the stick shows no damage and no other file.
    EXPECT_EQ(stick.files(), QStringList{numbered});
    EXPECT_EQ(readFile(stick.medium() + "/" + numbered), readFile(archive));
}

INSTANTIATE_TEST_SUITE_P(Links, BackupExportLinkTest,
                         ::testing::Values(testsupport::PlantedLink::ToOutsideFile, testsupport::PlantedLink::Dangling),
                         [](auto const& info) { return std::string(testsupport::nameOf(info.param)); });

} // namespace
