// ecs-host's exit status tells a supervisor whether the module ran.

#include "HostileMedium.h"
#include "SimLogBook.h"
#include "TestSupport.h"
#include "core/Launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QThread>

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <functional>
#include <limits>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace {

using velmora::ecs::Launcher;

struct HostRun {
    int exitCode = -1;
    QString output;
    // From the first output line holding the awaited text to the host's end; -1 when none came.
    qint64 msFromLineToExit = -1;
};

// The host's environment: the exit status is under test here, not the leaks of the graphics
// libraries at exit.
QProcessEnvironment hostEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    return environment;
}

// Started through the launcher: this process holds the bridge tests' threads and libraries,
// whose fork handlers could hang a forked child.
Launcher::Command hostCommand(QStringList const& arguments, QProcessEnvironment const& environment)
{
    Launcher::Command command{QStringLiteral(ECS_HOST_PATH), arguments, environment};
    command.output.kind = Launcher::Stream::Capture;
    command.error.kind = Launcher::Stream::Output;
    return command;
}

// Runs the host to its end (killed after `timeLimitMs`, two minutes unless given). The output is
// read as it comes, so that the time from the line holding `awaitedText` to the end can be told;
// `whileRunning` is called as it comes too.
HostRun runHost(QString const& root, QStringList const& arguments, QString const& awaitedText = {},
                int timeLimitMs = 120000, QProcessEnvironment const& environment = hostEnvironment(),
                std::function<void(Launcher&)> const& whileRunning = {})
{
    Launcher::Command command = hostCommand(QStringList{"--root", root} + arguments, environment);
    command.timeLimitMs = timeLimitMs;
    Launcher host;
    std::optional<std::pair<int, Launcher::ExitStatus>> end;
    QObject::connect(&host, &Launcher::finished, &host,
                     [&end](int code, Launcher::ExitStatus status) { end.emplace(code, status); });
    QObject::connect(&host, &Launcher::failedToStart, &host,
                     [&end](QString const&) { end.emplace(-1, Launcher::ExitStatus::Crashed); });
    HostRun run;
    QElapsedTimer sinceLine;
    if (host.start(command)) {
        while (!end) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(20);
            if (!awaitedText.isEmpty() && !sinceLine.isValid()
                && QString::fromLocal8Bit(host.standardOutput()).contains(awaitedText))
                sinceLine.start();
            if (whileRunning && !end)
                whileRunning(host);
        }
    }
    run.output = QString::fromLocal8Bit(host.standardOutput());
    run.exitCode = end && end->second == Launcher::ExitStatus::Normal ? end->first : -1;
    if (sinceLine.isValid())
        run.msFromLineToExit = sinceLine.elapsed();
    return run;
}

// Stops the host with its daemons for eight seconds once its module has started, as `kill -STOP`
// or a stall of the machine would, and continues it. With `sharedProcessor` the host's threads are
// first held to one processor, beside a loop that keeps that processor busy until the host ends.
class HostStall {
public:
    explicit HostStall(bool sharedProcessor) : m_sharedProcessor(sharedProcessor) {}
    ~HostStall()
    {
        m_busy = false;
        if (m_loop.joinable())
            m_loop.join();
    }
    HostStall(HostStall const&) = delete;
    HostStall& operator=(HostStall const&) = delete;

    void operator()(Launcher& host)
    {
        if (!m_stopped.isValid() && host.standardOutput().contains("scenesReady after ")) {
            if (m_sharedProcessor)
                shareOneProcessor(host.processId());
            if (host.sendSignal(SIGSTOP))
                m_stopped.start();
        } else if (m_stopped.isValid() && !m_continued && m_stopped.hasExpired(kStallMs)) {
            m_continued = host.sendSignal(SIGCONT);
        }
    }
    bool continued() const { return m_continued; }

private:
    static constexpr qint64 kStallMs = 8000;

    void shareOneProcessor(pid_t host)
    {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
        int processor = CPU_SETSIZE - 1;
        while (processor > 0 && !CPU_ISSET(processor, &allowed))
            --processor;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(processor, &one);
        // Every thread of the host; those it starts later take the affinity of their starter.
        for (QString const& thread : QDir(QStringLiteral("/proc/%1/task").arg(host)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            sched_setaffinity(thread.toInt(), sizeof one, &one);
        m_busy = true;
        m_loop = std::thread([this, one] {
            sched_setaffinity(0, sizeof one, &one);
            while (m_busy.load(std::memory_order_relaxed)) {
            }
        });
    }

    bool const m_sharedProcessor;
    QElapsedTimer m_stopped;
    bool m_continued = false;
    std::atomic<bool> m_busy{false};
    std::thread m_loop;
};

// The texts of the alarm records of the logbook kept in that root that are of that alert (any with
// 0) and begin with that text.
QStringList loggedAlarms(QString const& root, int alertId, QString const& beginning = {})
{
    sim::SimLogBook logbook(QDir(root).filePath("data/logbook.sqlite"));
    std::vector<LogRecordAlarm> records;
    std::uint64_t count = 0;
    EXPECT_TRUE(logbook.getAlarms(0, std::numeric_limits<std::uint64_t>::max(), 0, 1, records, count));
    QStringList texts;
    for (LogRecordAlarm const& record : records) {
        QString const text = QString::fromStdString(record.text);
        if ((alertId == 0 || record.alertId == alertId) && text.startsWith(beginning))
            texts << text;
    }
    return texts;
}

// The keys of the alerts of a report that stand at the host's end and begin with one of those.
QStringList standingAlerts(QString const& reportPath, QStringList const& beginnings)
{
    QFile file(reportPath);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList keys;
    for (QJsonValue const& alert : QJsonDocument::fromJson(file.readAll()).object().value("alerts").toArray()) {
        QString const key = alert.toObject().value("key").toString();
        if (std::any_of(beginnings.begin(), beginnings.end(), [&](QString const& b) { return key.startsWith(b); }))
            keys << key;
    }
    return keys;
}

// The stand-in sensor manager's alarms of data lost: their alert and their keys.
constexpr int kDataLostAlert = 3001;
QStringList const kLostDataAlarms{"SensorDataLost_", "NoSensor_"};

// The processes, other than the ones given, whose environment names this home folder.
QList<qint64> processesWithHome(QString const& home)
{
    QList<qint64> found;
    QByteArray const variable = "HOME=" + QFile::encodeName(home);
    for (QString const& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        qint64 const pid = entry.toLongLong(&number);
        QFile environment(QStringLiteral("/proc/%1/environ").arg(entry));
        if (number && !testsupport::processEnded(pid) && environment.open(QIODevice::ReadOnly)
            && environment.readAll().split('\0').contains(variable))
            found << pid;
    }
    return found;
}

// The bus daemons (the system bus and a private session bus) and NetworkManager's stand-in end with
// the host, however it ends: quitting on SIGTERM or SIGINT as --quit-after does (their folder goes
// too), or killed outright (the next host removes the folder that one left). The module's start
// (where Qt first asks for a session bus) finds the private session bus: nothing launches one of
// its own (dbus-launch records what it launched below the home folder), and no process of the run
// outlives it.
TEST(HostExitTest, TheHostsDaemonsEndWithItHoweverItEnds)
{
    testsupport::TempDir root;
    testsupport::TempDir temp;
    for (int const signal : {SIGKILL, SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        QProcessEnvironment environment = hostEnvironment();
        environment.insert("TMPDIR", temp.path());
        testsupport::TempDir home;
        environment.insert("HOME", home.path());
        environment.insert("ECS_START_TRACE", "1");
        Launcher host;
        std::optional<std::pair<int, Launcher::ExitStatus>> end;
        QObject::connect(&host, &Launcher::finished, &host,
                         [&end](int code, Launcher::ExitStatus status) { end.emplace(code, status); });
        ASSERT_TRUE(host.start(hostCommand({"--root", root.path(), "--quit-after", "120"}, environment)));
        pid_t const pid = host.processId();
        QMap<qint64, QString> daemons;
        ASSERT_TRUE(testsupport::waitFor(
            [&] {
                daemons = testsupport::runningDescendants(pid);
                QList<QString> const names = daemons.values();
                return names.count("dbus-daemon") == 2 && names.contains("python3")
                       && host.standardOutput().contains("start step module started");
            },
            "the bus daemons, NetworkManager's stand-in and the module's start", 60000));
        ASSERT_TRUE(host.sendSignal(signal));
        ASSERT_TRUE(testsupport::waitFor([&] { return end.has_value(); }, "the host's end", 60000));
        QString const output = QString::fromLocal8Bit(host.standardOutput());
        EXPECT_TRUE(testsupport::waitFor(
            [&] {
                for (qint64 const daemon : daemons.keys()) {
                    if (!testsupport::processEnded(daemon))
                        return false;
                }
                return true;
            },
            "the end of the host's daemons", 10000));
        EXPECT_FALSE(QFileInfo::exists(home.filePath(".dbus"))) << "a session bus launched";
        EXPECT_TRUE(testsupport::waitFor([&] { return processesWithHome(home.path()).isEmpty(); },
                                         "the end of every process of the run", 10000));
        if (signal == SIGKILL)
            continue;
        EXPECT_EQ(end->second, Launcher::ExitStatus::Normal);
        EXPECT_EQ(end->first, 0) << output.toStdString();
        EXPECT_TRUE(output.contains("ecs-host: quitting on a signal")) << output.toStdString();
        QStringList const folders = QDir(temp.path()).entryList({"ecs-host-bus-*"}, QDir::Dirs);
        EXPECT_TRUE(folders.isEmpty()) << folders.join(' ').toStdString();
    }
}

// A stand-in `xrandr` first on PATH while the object lives, as the given script.
class DisplayToolStandIn {
public:
    explicit DisplayToolStandIn(QByteArray const& script)
    {
        QFile file(m_bin.filePath("xrandr"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + script);
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_bin.path()) + ":" + m_path);
    }
    ~DisplayToolStandIn() { qputenv("PATH", m_path); }
    DisplayToolStandIn(DisplayToolStandIn const&) = delete;
    DisplayToolStandIn& operator=(DisplayToolStandIn const&) = delete;

private:
    QByteArray const m_path = qgetenv("PATH");
    testsupport::TempDir m_bin;
};

// Events that make the module set the monitor's brightness through `xrandr`, once each.
QString brightnessEvents(QString const& folder, int count)
{
    QString const path = folder + "/events.txt";
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < count; ++i)
        file.write(QStringLiteral("%1 60 buttons string BRIGHT_UP\n").arg(i).toUtf8());
    return path;
}

// An installation into an empty folder puts the module and its tether side by side, and a host
// started on the installed module ties the module's commands to it: killed outright, it takes a
// tool that started a child and hangs with it, child included. The module alone, without its
// tether, says so once, however many commands it runs.
TEST(HostExitTest, TheInstalledModuleTiesItsCommandsToTheHost)
{
    testsupport::TempDir prefix;
    {
        Launcher install;
        Launcher::Command command{QStringLiteral(ECS_CMAKE_COMMAND),
                                  {"--install", QStringLiteral(ECS_BUILD_FOLDER), "--prefix", prefix.path()}};
        command.output.kind = Launcher::Stream::Capture;
        command.error.kind = Launcher::Stream::Output;
        QSignalSpy installed(&install, &Launcher::finished);
        ASSERT_TRUE(install.start(command));
        ASSERT_TRUE(testsupport::waitFor([&] { return !installed.isEmpty(); }, "the installation", 120000));
        ASSERT_EQ(installed.at(0).at(0).toInt(), 0) << install.standardOutput().toStdString();
    }
    QString const module = prefix.filePath("libapplication-ecs.so");
    QString const tether = prefix.filePath("ecs-child-tether");
    EXPECT_EQ(QDir(prefix.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"ecs-child-tether", "libapplication-ecs.so"}));
    EXPECT_TRUE(QFileInfo(tether).isExecutable());

    {
        DisplayToolStandIn const hanging("sleep 600 &\nwait\n");
        testsupport::TempDir root;
        Launcher host;
        QSignalSpy ended(&host, &Launcher::finished);
        ASSERT_TRUE(host.start(hostCommand({"--root", root.path(), "--module", module, "--events",
                                            brightnessEvents(root.path(), 1), "--quit-after", "300"},
                                           hostEnvironment())));
        // The tool, its sleep and the installed tether that runs the tool.
        QMap<qint64, QString> processes;
        ASSERT_TRUE(testsupport::waitFor(
            [&] {
                processes = testsupport::runningDescendants(host.processId());
                return processes.values().contains("sleep");
            },
            "the display tool's child", 120000))
            << host.standardOutput().toStdString();
        QStringList programs;
        for (qint64 const pid : processes.keys())
            programs << QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        EXPECT_TRUE(programs.contains(tether)) << programs.join(' ').toStdString();
        ASSERT_TRUE(host.sendSignal(SIGKILL));
        ASSERT_TRUE(ended.wait(30000));
        // The tool's time limit (ten seconds) passed before the host's end: what ended the tool is
        // not known then.
        ASSERT_FALSE(host.standardOutput().contains("the display tool did not answer"));
        for (qint64 const pid : processes.keys()) {
            EXPECT_TRUE(testsupport::waitFor([pid] { return testsupport::processEnded(pid); }, "the process's end", 10000))
                << processes.value(pid).toStdString() << " runs on";
            if (!testsupport::processEnded(pid))
                ::kill(static_cast<pid_t>(pid), SIGKILL);
        }
    }

    testsupport::TempDir alone;
    ASSERT_TRUE(QFile::copy(module, alone.filePath("libapplication-ecs.so")));
    DisplayToolStandIn const working("[ $# -eq 0 ] && echo 'DP-2 connected primary 1920x1200+0+0'\nexit 0\n");
    testsupport::TempDir root;
    HostRun const run = runHost(root.path(), {"--module", alone.filePath("libapplication-ecs.so"), "--events",
                                              brightnessEvents(root.path(), 2), "--quit-after", "20"});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    QString const told = QStringLiteral("launcher: no %1: the commands started will not end with this process")
                             .arg(alone.filePath("ecs-child-tether"));
    EXPECT_EQ(run.output.count(told), 1) << run.output.toStdString();
}

TEST(HostExitTest, ModuleThatDidNotStartEndsTheHostWithAFailure)
{
    struct Case {
        char const* name;
        QStringList arguments;
        std::function<void(QString const&)> prepare;
    };
    std::vector<Case> const cases{
        {"no chart engine", {"--without", "sdk"}, [](QString const&) {}},
        {"settings cannot be stored",
         {},
         [](QString const& root) {
             // A file where the module's configuration folder belongs.
             QDir().mkpath(root + "/config");
             QFile file(root + "/config/application-ecs");
             file.open(QIODevice::WriteOnly);
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir root;
        c.prepare(root.path());
        HostRun const run = runHost(root.path(), c.arguments + QStringList{"--quit-after", "1"});
        EXPECT_NE(run.exitCode, 0) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains("ecs-host: the module did not start"))
            << run.output.toStdString();
    }
}

TEST(HostExitTest, ModuleThatStartedEndsTheHostCleanly)
{
    testsupport::TempDir root;
    HostRun const run = runHost(root.path(), {"--quit-after", "2"});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("did not start")) << run.output.toStdString();
}

// The recorder's files; and, on the same run, the sailing ship's sensors after a stall of the host
// and the scripted voyage's start. Stopped for eight seconds once its module started and then
// continued, the host takes its own stall for no sensor's silence: its sensors speak on, and no
// alarm of data lost is raised nor left standing. The scripted voyage starts with the ship on
// the loop's first leg, where she turned nowhere: no turn alarm.
TEST(HostExitTest, TheRecorderGotItsFilesAndNoneIsLeftOnDiskAtQuit)
{
    testsupport::TempDir root;
    QString const report = root.filePath("report.json");
    HostStall stall(false);
    // At least one slot of 15 s falls within the run, with room for a slow start and the stall.
    HostRun const run = runHost(root.path(),
                                {"--quit-after", "35", "--report", report, "--events", QStringLiteral(ECS_VOYAGE_EVENTS)},
                                {}, 120000, hostEnvironment(), [&stall](Launcher& host) { stall(host); });
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(stall.continued()) << "the host was stopped and continued\n" << run.output.toStdString();
    EXPECT_EQ(loggedAlarms(root.path(), kDataLostAlert).join("; ").toStdString(), "") << "no alarm of data lost raised";
    EXPECT_EQ(standingAlerts(report, kLostDataAlarms).join("; ").toStdString(), "");
    EXPECT_EQ(loggedAlarms(root.path(), 0, "Wheel-over line: turn").join("; ").toStdString(), "") << "no turn";
    EXPECT_EQ(standingAlerts(report, {"TurnCourse."}).join("; ").toStdString(), "");
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject const written = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_GE(written.value("filesWritten").toInt(), 1) << "a screenshot and a chart list go to vdr-1";
    for (auto const alert : written.value("alerts").toArray())
        EXPECT_NE(alert.toObject().value("id").toInt(), 3002) << "every file was reported written";
    QDir const screenshots(root.filePath("opt/velmora/orvane/var/screenshots"));
    EXPECT_TRUE(screenshots.exists());
    EXPECT_TRUE(screenshots.entryList(QDir::Files).isEmpty()) << screenshots.entryList(QDir::Files).join(' ').toStdString();
}

// A recorder that answers each file with a failed write status (the events line) brings "Lost VDR"
// about; the files are cleared from the disk all the same. On the same run the host, held to one
// processor beside busy work, is stopped for eight seconds and continued: no alarm of data lost.
TEST(HostExitTest, ARecorderThatFailsItsWritesRaisesLostVdr)
{
    testsupport::TempDir root;
    QString const events = root.filePath("events.txt");
    QFile lines(events);
    ASSERT_TRUE(lines.open(QIODevice::WriteOnly));
    lines.write("0 1003 host recorder-writes false\n");
    lines.close();
    QString const report = root.filePath("report.json");
    HostStall stall(true);
    HostRun const run = runHost(root.path(), {"--events", events, "--quit-after", "35", "--report", report}, {},
                                120000, hostEnvironment(), [&stall](Launcher& host) { stall(host); });
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(stall.continued()) << "the host was stopped and continued\n" << run.output.toStdString();
    EXPECT_EQ(loggedAlarms(root.path(), kDataLostAlert).join("; ").toStdString(), "") << "no alarm of data lost raised";
    EXPECT_EQ(standingAlerts(report, kLostDataAlarms).join("; ").toStdString(), "");
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject const written = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_GE(written.value("filesWritten").toInt(), 1);
    QJsonArray const alerts = written.value("alerts").toArray();
    auto const lostVdr = std::find_if(alerts.begin(), alerts.end(), [](QJsonValue const& alert) {
        return alert.toObject().value("id").toInt() == 3002;
    });
    ASSERT_NE(lostVdr, alerts.end()) << QJsonDocument(alerts).toJson().toStdString();
    EXPECT_EQ(lostVdr->toObject().value("text").toString(), "Lost VDR");
    QDir const screenshots(root.filePath("opt/velmora/orvane/var/screenshots"));
    EXPECT_TRUE(screenshots.entryList(QDir::Files).isEmpty()) << screenshots.entryList(QDir::Files).join(' ').toStdString();
}

// The module's exit request, sent as the shut-down dialog sends it: "Turn off" ends the host
// cleanly before its --quit-after; "Reboot" starts the module again and the host runs on.
TEST(HostExitTest, TurnOffEndsTheHostAndRebootStartsTheModuleAgain)
{
    struct Case {
        char const* name;
        int code;
        QStringList expectedLines;
        bool endsSoon;
    };
    std::vector<Case> const cases{
        {"turn off", 2, {"host: exit request 2 (turn off): the bridge turns off"}, true},
        {"reboot", 1, {"host: exit request 1 (reboot): the module restarts", "host: the module started again"}, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir root;
        QString const events = root.filePath("events.txt");
        QFile file(events);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("3 43 module int %1\n").arg(c.code).toUtf8());
        file.close();
        QString const report = root.filePath("report.json");
        // Turned off, the host ends long before this; rebooted, it runs on until then.
        HostRun const run = runHost(root.path(), {"--events", events, "--quit-after", "60", "--report", report},
                                    c.expectedLines.first());
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        for (QString const& line : c.expectedLines)
            EXPECT_TRUE(run.output.contains(line)) << line.toStdString() << "\n" << run.output.toStdString();
        EXPECT_EQ(run.output.count("scenesReady after "), 1) << "one run of the host" << run.output.toStdString();
        EXPECT_TRUE(QFile::exists(report)) << "the report is written at the end of either";
        if (c.endsSoon) {
            // A host that logged the request and ignored it would end only at its --quit-after,
            // tens of seconds later; the bound leaves a loaded machine the release and the report.
            ASSERT_GE(run.msFromLineToExit, 0);
            EXPECT_LT(run.msFromLineToExit, 20000) << "the host ended long after the request";
        }
    }
}

// Every file below the folder (hidden ones too) with its content, by its path there.
QMap<QString, QByteArray> filesBelow(QString const& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        QFile file(entries.next());
        files.insert(QDir(folder).relativeFilePath(file.fileName()),
                     file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)"));
    }
    return files;
}

// One bridge per data folder: a second host started on the root of a running one finds the data
// folder taken, touches nothing there (the restore and the backup the first one runs, as their
// journal, record and temporary folders show them, stay as they are), says why and ends with a
// failure; the first runs on and ends cleanly.
TEST(HostExitTest, ASecondBridgeOnTheDataFolderOfARunningOneTouchesNothing)
{
    testsupport::TempDir root;
    testsupport::TempDir temp;
    QProcessEnvironment environment = hostEnvironment();
    environment.insert("TMPDIR", temp.path());
    environment.insert("ECS_START_TRACE", "1");
    Launcher first;
    std::optional<std::pair<int, Launcher::ExitStatus>> end;
    QObject::connect(&first, &Launcher::finished, &first,
                     [&end](int code, Launcher::ExitStatus status) { end.emplace(code, status); });
    ASSERT_TRUE(first.start(hostCommand({"--root", root.path(), "--quit-after", "120"}, environment)));
    ASSERT_TRUE(testsupport::waitFor([&] { return first.standardOutput().contains("start step module started"); },
                                     "the first bridge's start", 120000))
        << first.standardOutput().toStdString();

    // The first bridge's restore and backup, each part-way.
    QString const data = root.filePath("data");
    auto const write = [](QString const& path, QByteArray const& content) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(content);
    };
    write(temp.filePath("ecs-backup-restoreRun/.run-marker"), "restoremarker");
    write(temp.filePath("ecs-backup-restoreRun/Configs/application-ecs/ecs.json"), "{}");
    write(data + "/restore_in_progress.json",
          R"({"temporaryFolder": "restoreRun", "folderMarker": "restoremarker", "state": "preparing", "entries": []})");
    write(temp.filePath("ecs-backup-backupRun/.run-marker"), "backupmarker");
    write(temp.filePath("ecs-backup-backupRun/Routes/Routes"), "routes");
    write(data + "/backup_in_progress.json", R"({"temporaryFolder": "backupRun", "folderMarker": "backupmarker"})");
    // The data folder's files of the runs and of the lock (the folder holds others, which the first
    // bridge may write meanwhile).
    auto const runFiles = [&data] {
        QMap<QString, QByteArray> files = filesBelow(data);
        for (QString const& name : files.keys()) {
            if (!name.endsWith("_in_progress.json") && !name.endsWith(".lock"))
                files.remove(name);
        }
        return files;
    };
    QMap<QString, QByteArray> const dataBefore = runFiles();
    ASSERT_TRUE(dataBefore.contains("restore_in_progress.json") && dataBefore.contains("backup_in_progress.json"));
    QMap<QString, QByteArray> const runsBefore = filesBelow(temp.filePath("ecs-backup-restoreRun"));
    QMap<QString, QByteArray> const backupBefore = filesBelow(temp.filePath("ecs-backup-backupRun"));

    HostRun const second = runHost(root.path(), {"--quit-after", "60"}, {}, 120000, environment);
    EXPECT_NE(second.exitCode, 0) << second.output.toStdString();
    EXPECT_TRUE(second.output.contains("ecs-host: the module did not start")) << second.output.toStdString();
    EXPECT_TRUE(second.output.contains(QStringLiteral("the data folder %1 is in use by another bridge (process ")
                                           .arg(data)))
        << second.output.toStdString();
    EXPECT_EQ(runFiles(), dataBefore);
    EXPECT_EQ(filesBelow(temp.filePath("ecs-backup-restoreRun")), runsBefore);
    EXPECT_EQ(filesBelow(temp.filePath("ecs-backup-backupRun")), backupBefore);

    ASSERT_FALSE(end.has_value()) << "the first bridge ended: " << first.standardOutput().toStdString();
    ASSERT_TRUE(first.sendSignal(SIGTERM));
    ASSERT_TRUE(testsupport::waitFor([&] { return end.has_value(); }, "the first bridge's end", 60000));
    EXPECT_EQ(*end, std::make_pair(0, Launcher::ExitStatus::Normal)) << first.standardOutput().toStdString();
}

// A replay shows only what its capture holds: the report lists the capture's vessel and none of
// the traffic scenario's.
TEST(HostExitTest, AReplayShowsOnlyTheCapturesTargets)
{
    testsupport::TempDir root;
    QString const capture = root.filePath("capture.nmea");
    QFile file(capture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("!AIVDM,1,1,,B,15M67FC000G?ufbE`FepT@3n00Sa,0*5C\r\n");
    file.close();
    QString const report = root.filePath("report.json");
    HostRun const run = runHost(root.path(), {"--nmea", capture, "--quit-after", "10", "--report", report});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    QFile written(report);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QJsonObject const content = QJsonDocument::fromJson(written.readAll()).object();
    EXPECT_EQ(content.value("nmea").toObject().value("delivered").toInt(), 1);
    QStringList mmsis;
    for (QJsonValue const& target : content.value("aisTargets").toArray())
        mmsis << QString::number(qint64(target.toObject().value("mmsi").toDouble()));
    // The capture's vessel appears once the module has taken the sentence; nothing else does.
    mmsis.removeAll("366053209");
    EXPECT_TRUE(mmsis.isEmpty()) << mmsis.join(' ').toStdString();
}

// A named pipe in place of one of the bridge's own files: the module and the stand-ins look at
// each file before they open it and never open a pipe (its open would hold the start until someone
// writes to it, and SIGTERM would not end the wait), so the bridge starts and ends on time, and the
// log names the file. Each file is then treated as a damaged one.
TEST(HostExitTest, APipeAmongTheBridgesFilesHoldsNothing)
{
    char const* const files[] = {
        "data/restore_in_progress.json",
        "data/backup_in_progress.json",
        "config/application-ecs/users/Default/shortcuts.json",
        "config/usw_radiostation/uswTargets.json",
        "presets/routes_database.json",
        "data/Odometer/Odometer",
        "config/sensor_manager/sensors.json",
        "logger.json",
    };
    for (char const* file : files) {
        SCOPED_TRACE(file);
        testsupport::TempDir root;
        QString const path = root.filePath(file);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(testsupport::makeSpecialFile(path, testsupport::SpecialFile::NamedPipe));
        // A start held in a pipe's open is ended here rather than waited for.
        HostRun const run = runHost(root.path(), {"--quit-after", "2"}, {}, 60000);
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        QStringList const named = run.output.split('\n').filter(path).filter("not a regular file, not read");
        EXPECT_FALSE(named.isEmpty()) << run.output.toStdString();
    }
}

} // namespace
