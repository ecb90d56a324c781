// ecs-host's exit status tells a supervisor whether the module ran.

#include "HostileMedium.h"
#include "SimLogBook.h"
#include "TestSupport.h"
#include "core/Launcher.h"

#include <QCoreApplication>
#include <QCryptographicHash>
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

#include <sys/stat.h>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <tuple>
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

// What a run waits for before it ends the host with SIGTERM (which ends it as --quit-after does),
// asked with the output so far as the run goes. Empty: the host ends on its own.
using EndCondition = std::function<bool(QString const& output)>;

// Runs the host to its end (killed after `timeLimitMs`, two minutes unless given). The output is
// read as it comes, so that the time from the line holding `awaitedText` to the end can be told.
HostRun runHost(QString const& root, QStringList const& arguments, QString const& awaitedText = {},
                int timeLimitMs = 120000, QProcessEnvironment const& environment = hostEnvironment(),
                EndCondition const& endWhen = {})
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
    bool ended = false;
    if (host.start(command)) {
        while (!end) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(20);
            QString const output = QString::fromLocal8Bit(host.standardOutput());
            if (!awaitedText.isEmpty() && !sinceLine.isValid() && output.contains(awaitedText))
                sinceLine.start();
            if (endWhen && !ended && !end && endWhen(output))
                ended = host.sendSignal(SIGTERM);
        }
    }
    run.output = QString::fromLocal8Bit(host.standardOutput());
    run.exitCode = end && end->second == Launcher::ExitStatus::Normal ? end->first : -1;
    if (sinceLine.isValid())
        run.msFromLineToExit = sinceLine.elapsed();
    return run;
}

// Stops the host with its daemons for eight seconds, as `kill -STOP` or a stall of the machine
// would, and continues it; asked again and again from the first call on. With `sharedProcessor`
// the host's threads are first held to one processor, beside a loop that keeps that processor busy
// until this object ends.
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
        if (!m_stopped.isValid()) {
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

// Whether one slot of the recorder has passed: its files (a chart list, a screenshot) are written
// into the screenshots folder, handed to the recorder, and taken away once it answered. Asked
// again and again: true once a file was seen there and the folder is empty again.
class RecorderSlotWatch {
public:
    explicit RecorderSlotWatch(QString const& root) : m_folder(root + "/opt/velmora/orvane/var/screenshots") {}
    bool passed()
    {
        bool const empty = QDir(m_folder).entryList(QDir::Files).isEmpty();
        m_seen = m_seen || !empty;
        return m_seen && empty;
    }

private:
    QString m_folder;
    bool m_seen = false;
};

// The report the host wrote at its end.
QJsonObject reportAt(QString const& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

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
// The runs that quit do so once a slot of the recorder has passed: the recorder got its files and
// none is left on disk at quit. A recorder that answers each file with a failed write status (the
// events line) brings "Lost VDR" about, and the files are cleared from the disk all the same.
// Those runs are first stopped for eight seconds and continued (one of them held to one busy
// processor), and one sails the scripted voyage.
TEST(HostExitTest, TheHostsDaemonsEndWithItHoweverItEnds)
{
    struct Case {
        int signal;
        bool recorderWrites;
        bool stall;           // stopped for eight seconds once its module started
        bool sharedProcessor; // held to one busy processor first
        bool scriptedVoyage;  // the voyage of the events file sailed
    };
    testsupport::TempDir temp;
    for (Case const c : {Case{SIGKILL, true, false, false, false}, Case{SIGTERM, true, true, false, true},
                         Case{SIGINT, false, true, true, false}}) {
        SCOPED_TRACE(c.signal);
        testsupport::TempDir root;
        QProcessEnvironment environment = hostEnvironment();
        environment.insert("TMPDIR", temp.path());
        testsupport::TempDir home;
        environment.insert("HOME", home.path());
        environment.insert("ECS_START_TRACE", "1");
        QString const report = root.filePath("report.json");
        QStringList arguments{"--root", root.path(), "--quit-after", "120", "--report", report};
        if (!c.recorderWrites) {
            QString const events = root.filePath("events.txt");
            QFile lines(events);
            ASSERT_TRUE(lines.open(QIODevice::WriteOnly));
            lines.write("0 1003 host recorder-writes false\n");
            lines.close();
            arguments << "--events" << events;
        }
        if (c.scriptedVoyage)
            arguments << "--events" << QStringLiteral(ECS_VOYAGE_EVENTS);
        Launcher host;
        std::optional<std::pair<int, Launcher::ExitStatus>> end;
        QObject::connect(&host, &Launcher::finished, &host,
                         [&end](int code, Launcher::ExitStatus status) { end.emplace(code, status); });
        ASSERT_TRUE(host.start(hostCommand(arguments, environment)));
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
        HostStall stall(c.sharedProcessor);
        if (c.stall) {
            ASSERT_TRUE(testsupport::waitFor([&] { return stall(host), stall.continued(); },
                                             "the host stopped for eight seconds and continued", 30000));
        }
        if (c.signal != SIGKILL) {
            // A slot that began after the stall: the sensor watch has looked again since.
            RecorderSlotWatch slot(root.path());
            ASSERT_TRUE(testsupport::waitFor([&] { return slot.passed(); }, "a slot of the recorder", 60000))
                << host.standardOutput().toStdString();
        }
        ASSERT_TRUE(host.sendSignal(c.signal));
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
        if (c.signal == SIGKILL)
            continue;
        EXPECT_EQ(end->second, Launcher::ExitStatus::Normal);
        EXPECT_EQ(end->first, 0) << output.toStdString();
        EXPECT_TRUE(output.contains("ecs-host: quitting on a signal")) << output.toStdString();
        QStringList const folders = QDir(temp.path()).entryList({"ecs-host-bus-*"}, QDir::Dirs);
        EXPECT_TRUE(folders.isEmpty()) << folders.join(' ').toStdString();

        QJsonObject const written = reportAt(report);
        EXPECT_GE(written.value("filesWritten").toInt(), 1) << "a screenshot and a chart list go to vdr-1";
        QJsonArray const alerts = written.value("alerts").toArray();
        auto const lostVdr = std::find_if(alerts.begin(), alerts.end(), [](QJsonValue const& alert) {
            return alert.toObject().value("id").toInt() == 3002;
        });
        if (c.recorderWrites) {
            EXPECT_EQ(lostVdr, alerts.end()) << "every file was reported written";
        } else {
            ASSERT_NE(lostVdr, alerts.end()) << QJsonDocument(alerts).toJson().toStdString();
            EXPECT_EQ(lostVdr->toObject().value("text").toString(), "Lost VDR");
        }
        QDir const screenshots(root.filePath("opt/velmora/orvane/var/screenshots"));
        EXPECT_TRUE(screenshots.exists());
        EXPECT_TRUE(screenshots.entryList(QDir::Files).isEmpty()) << screenshots.entryList(QDir::Files).join(' ').toStdString();

        // The host takes its own stall for no sensor's silence: its sensors spoke on, and no alarm
        // of data lost was raised nor left standing. The scripted voyage starts with the ship on
        // the loop's first leg, where she turned nowhere: no turn alarm.
        if (c.stall) {
            EXPECT_EQ(loggedAlarms(root.path(), kDataLostAlert).join("; ").toStdString(), "") << "no alarm of data lost raised";
            EXPECT_EQ(standingAlerts(report, kLostDataAlarms).join("; ").toStdString(), "");
        }
        if (c.scriptedVoyage) {
            EXPECT_EQ(loggedAlarms(root.path(), 0, "Wheel-over line: turn").join("; ").toStdString(), "") << "no turn";
            EXPECT_EQ(standingAlerts(report, {"TurnCourse."}).join("; ").toStdString(), "");
        }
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
    testsupport::TempDir root;
    // Each brightness set is recorded; the host ends once both were made.
    QString const sets = root.filePath("brightness-sets");
    DisplayToolStandIn const working("[ $# -eq 0 ] && echo 'DP-2 connected primary 1920x1200+0+0'\n[ $# -gt 0 ] && echo set >> '"
                                     + QFile::encodeName(sets) + "'\nexit 0\n");
    EndCondition const bothSet = [&sets](QString const&) {
        QFile recorded(sets);
        return recorded.open(QIODevice::ReadOnly) && recorded.readAll().count('\n') >= 2;
    };
    HostRun const run = runHost(root.path(), {"--module", alone.filePath("libapplication-ecs.so"), "--events",
                                              brightnessEvents(root.path(), 2), "--quit-after", "60"},
                                {}, 120000, hostEnvironment(), bothSet);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("ecs-host: quitting on a signal")) << "both brightness sets made";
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

// The module's exit request, sent as the shut-down dialog sends it: "Turn off" ends the host
// cleanly before its --quit-after; "Reboot" starts the module again and the host runs on, to the
// SIGTERM it is sent once the module started again.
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
        // Turned off, the host ends long before this.
        EndCondition const restarted = [](QString const& output) {
            return output.contains("host: the module started again");
        };
        HostRun const run = runHost(root.path(), {"--events", events, "--quit-after", "60", "--report", report},
                                    c.expectedLines.first(), 120000, hostEnvironment(),
                                    c.endsSoon ? EndCondition() : restarted);
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_EQ(run.output.contains("ecs-host: quitting on a signal"), !c.endsSoon) << run.output.toStdString();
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

// Every entry below the folder (hidden ones too, links not followed), by its path there: its kind
// and identity, its size and time of change, and a file's checksum or a link's target. A file
// replaced by the same bytes lists otherwise.
QMap<QString, QString> listingBelow(QString const& folder)
{
    QMap<QString, QString> listing;
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        QString const path = entries.next();
        struct stat status = {};
        QString entry = QStringLiteral("gone");
        if (::lstat(QFile::encodeName(path).constData(), &status) == 0) {
            entry = QStringLiteral("mode %1 inode %2 size %3 changed %4.%5")
                        .arg(status.st_mode, 0, 8)
                        .arg(status.st_ino)
                        .arg(status.st_size)
                        .arg(status.st_mtim.tv_sec)
                        .arg(status.st_mtim.tv_nsec, 9, 10, QLatin1Char('0'));
            QFile file(path);
            if (S_ISREG(status.st_mode) && file.open(QIODevice::ReadOnly))
                entry += " sha1 " + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
            else if (S_ISLNK(status.st_mode))
                entry += " to " + QFileInfo(path).symLinkTarget();
        }
        listing.insert(QDir(folder).relativeFilePath(path), entry);
    }
    return listing;
}

// The entries that differ between two listings, for the failure's words.
QStringList changedEntries(QMap<QString, QString> const& before, QMap<QString, QString> const& after)
{
    QStringList changed;
    for (QString const& path : before.keys() + after.keys()) {
        if (before.value(path) != after.value(path) && !changed.contains(path))
            changed << path + ": " + before.value(path, "(none)") + " -> " + after.value(path, "(none)");
    }
    return changed;
}

// One bridge per data folder: a second host started on the root of a running one finds the data
// folder taken, says why in the module's words and ends with a failure, and changes not one entry
// below the root: not the restore and the backup the first one runs (as their journal, record and
// temporary folders show them), not the volume level the officer set, not the voyage to resume
// (the second asks for one), not the routes database's connection (the second's is another), not
// the programs the first runs. The first, stopped meanwhile so that the listing holds still, runs
// on and ends cleanly.
TEST(HostExitTest, ASecondBridgeOnTheDataFolderOfARunningOneTouchesNothing)
{
    testsupport::TempDir root;
    testsupport::TempDir temp;
    testsupport::TempDir elsewhere;
    QProcessEnvironment environment = hostEnvironment();
    environment.insert("TMPDIR", temp.path());
    environment.insert("ECS_START_TRACE", "1");
    environment.insert("ECS_ROUTES_DB_PORT", "5432");
    Launcher first;
    std::optional<std::pair<int, Launcher::ExitStatus>> end;
    QObject::connect(&first, &Launcher::finished, &first,
                     [&end](int code, Launcher::ExitStatus status) { end.emplace(code, status); });
    ASSERT_TRUE(first.start(hostCommand({"--root", root.path(), "--quit-after", "120"}, environment)));
    ASSERT_TRUE(testsupport::waitFor([&] { return first.standardOutput().contains("start step module started"); },
                                     "the first bridge's start", 120000))
        << first.standardOutput().toStdString();

    // The first bridge's restore and backup, each part-way, and the level the officer set.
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
    write(root.filePath("paudio-volume.level"), "20");
    // The first bridge's host, as its lock names it.
    QFile lock(data + "/application-ecs.lock");
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    qint64 const holder = lock.readAll().trimmed().toLongLong();
    lock.close();
    ASSERT_TRUE(holder == first.processId() || testsupport::runningDescendants(first.processId()).contains(holder))
        << holder;
    ASSERT_TRUE(first.sendSignal(SIGSTOP));
    QMap<QString, QString> const rootBefore = listingBelow(root.path());
    ASSERT_TRUE(rootBefore.contains("data/restore_in_progress.json") && rootBefore.contains("data/backup_in_progress.json")
                && rootBefore.contains("data/application-ecs.lock") && rootBefore.contains("sim-bin/sudo"));
    QMap<QString, QString> const runsBefore = listingBelow(temp.filePath("ecs-backup-restoreRun"));
    QMap<QString, QString> const backupBefore = listingBelow(temp.filePath("ecs-backup-backupRun"));

    QProcessEnvironment anotherPort = environment;
    anotherPort.insert("ECS_ROUTES_DB_PORT", "15432");
    HostRun const second = runHost(root.path(),
                                   {"--quit-after", "60", "--voyage", "Sound_south", "--log", elsewhere.filePath("host.log")},
                                   {}, 120000, anotherPort);
    EXPECT_NE(second.exitCode, 0) << second.output.toStdString();
    EXPECT_TRUE(second.output.contains(QStringLiteral("ecs-host: the data folder %1 is in use by another bridge "
                                                      "(process %2): this bridge does not start and changes nothing there")
                                           .arg(data)
                                           .arg(holder)))
        << second.output.toStdString();
    QStringList const changed = changedEntries(rootBefore, listingBelow(root.path()));
    EXPECT_TRUE(changed.isEmpty()) << changed.join('\n').toStdString();
    EXPECT_EQ(changedEntries(runsBefore, listingBelow(temp.filePath("ecs-backup-restoreRun"))), QStringList());
    EXPECT_EQ(changedEntries(backupBefore, listingBelow(temp.filePath("ecs-backup-backupRun"))), QStringList());

    ASSERT_TRUE(first.sendSignal(SIGCONT));
    ASSERT_FALSE(end.has_value()) << "the first bridge ended: " << first.standardOutput().toStdString();
    ASSERT_TRUE(first.sendSignal(SIGTERM));
    ASSERT_TRUE(testsupport::waitFor([&] { return end.has_value(); }, "the first bridge's end", 60000));
    EXPECT_EQ(*end, std::make_pair(0, Launcher::ExitStatus::Normal)) << first.standardOutput().toStdString();
}

// A replay shows only what its capture holds: the report lists the capture's vessel and none of
// the traffic scenario's. The module started, and the host ends cleanly at its --quit-after.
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
    // A module that started ends the host cleanly at its --quit-after.
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_FALSE(run.output.contains("did not start")) << run.output.toStdString();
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

// The bridge's own files that the module and the stand-ins read at start.
char const* const kFilesReadAtStart[] = {
    "data/restore_in_progress.json",
    "data/backup_in_progress.json",
    "config/application-ecs/users/Default/shortcuts.json",
    "config/usw_radiostation/uswTargets.json",
    "presets/routes_database.json",
    "data/Odometer/Odometer",
    "config/sensor_manager/sensors.json",
    "logger.json",
};

// The files the stand-ins write below the root, at start or after (they read each at start).
char const* const kFilesWrittenByStandIns[] = {
    "data/logbook.sqlite",
    "navtex/messages.sqlite",
    "config/sensor_manager/sensors.json",
    "usr/share/rivizi-sdk/geodatabase/enc_index.json",
    "data/markers.json",
    "data/edited_route.json",
};

// The lines of the log file that name the path (none does but to say why it was refused).
QStringList linesNaming(QString const& log, QString const& path)
{
    return log.split('\n').filter(path);
}

// The files below the root whose links rightly stop a start in words, which the bridge then does
// not write: the data folder's lock, the host's maintenance tool and its "sudo", and the module's
// settings files.
bool stopsTheStart(QString const& file)
{
    return file == QLatin1String("data/application-ecs.lock") || file == QLatin1String("sim-bin/sudo")
           || file == QLatin1String("opt/velmora/orvane/bin/vlm-maintenance")
           || file.startsWith(QLatin1String("config/application-ecs/current_config/"));
}

// The files of a root that a start leaves alone when each is a link to nowhere, and so names
// nowhere: the chart stick, made once; the chart store's cells, found through its index (itself a
// link then); the volume command's level and record of runs (the command, a link too, is not
// installed); the radio station's targets, read as missing; what the recorder left in the
// variable-data folder; and the files kept aside by an earlier start.
bool isLeftAloneAtStart(QString const& file)
{
    for (char const* folder : {"media/ENC_STICK/", "usr/share/rivizi-sdk/enc_storage/", "opt/velmora/orvane/var/"}) {
        if (file.startsWith(QLatin1String(folder)))
            return true;
    }
    return file.startsWith(QLatin1String("paudio-volume.")) || file == QLatin1String("config/usw_radiostation/uswTargets.json")
           || file.contains(QLatin1String(".damaged-"));
}

// Every file and link below the root, by its path there.
QStringList filesBelow(QString const& root)
{
    QStringList files;
    QDirIterator entries(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (entries.hasNext())
        files << QDir(root).relativeFilePath(entries.next());
    return files;
}

// In place of every one of the bridge's own files, one kind a start: a named pipe in place of the
// files read at start and of the stores, a link to a file or to a device outside the root in place
// of the files the stand-ins write. Nothing is opened that is not a regular file (a pipe's open
// would hold the start until someone writes to it, and SIGTERM would not end the wait) nor saved
// through a link (its target outside the root, a device's node, would be replaced): the bridge
// starts and ends on time, nothing outside the root changes, and the bridge's log file names each
// file refused. A store refused is kept aside and started anew, and the officer is told.
// The start with links to a device comes on the root of the one before: every other file that
// start made (but those whose links stop a start) is then a link to a path outside that does not
// exist. An open that creates its file would follow it: none is made, and the log names each file
// refused, the host's refusal of its volume command among them.
TEST(HostExitTest, NothingInPlaceOfTheBridgesFilesHoldsTheStartOrIsWrittenThrough)
{
    struct Case {
        testsupport::HostileEntry kind;
        QStringList files;
        QString words;      // in each line naming a refused file, when given
        QString storeWords; // how the log names a store put in its place
        bool onTheRootBefore = false;
    };
    QStringList const read(std::begin(kFilesReadAtStart), std::end(kFilesReadAtStart));
    QStringList const written(std::begin(kFilesWrittenByStandIns), std::end(kFilesWrittenByStandIns));
    QStringList readOrStores = read;
    for (char const* store : {"data/logbook.sqlite", "navtex/messages.sqlite"})
        readOrStores << store;
    std::vector<Case> const cases{
        {testsupport::HostileEntry::NamedPipe, readOrStores, "not a regular file", " is not a regular file, kept as "},
        {testsupport::HostileEntry::LinkToOutsideFile, written, {}, " is a link, kept as "},
        {testsupport::HostileEntry::LinkToDevice, written, {}, " is a link, kept as ", true},
    };
    std::unique_ptr<testsupport::TempDir> root;
    for (Case const& c : cases) {
        SCOPED_TRACE(testsupport::nameOf(c.kind));
        if (!c.onTheRootBefore)
            root = std::make_unique<testsupport::TempDir>();
        testsupport::TempDir outside;
        testsupport::TempDir logs;
        QStringList dangling;
        if (c.onTheRootBefore) {
            for (QString const& file : filesBelow(root->path())) {
                if (!stopsTheStart(file) && !c.files.contains(file)) {
                    ASSERT_TRUE(QFile::remove(root->filePath(file))) << file.toStdString();
                    ASSERT_TRUE(testsupport::plantHostileEntry(root->filePath(file), testsupport::HostileEntry::DanglingLink,
                                                               outside.path()))
                        << file.toStdString();
                    dangling << file;
                }
            }
            for (char const* file : {"media/SAMPLE_STICK/README.txt", "usr/share/rivizi-sdk/manual_updates/manual_updates.db3",
                                     "usr/share/rivizi-sdk/razazaz_objects/razazaz_objects.db3",
                                     "usr/local/sbin/paudio-volume"})
                ASSERT_TRUE(dangling.contains(file)) << file << " was not made by the start before";
        }
        for (QString const& file : c.files) {
            QFile::remove(root->filePath(file));
            ASSERT_TRUE(testsupport::plantHostileEntry(root->filePath(file), c.kind, outside.path())) << file.toStdString();
        }
        std::map<QString, QString> const outsideBefore = testsupport::entriesBelow(outside.path());
        QString const log = logs.filePath("host.log");
        QString const report = logs.filePath("report.json");
        Launcher host;
        std::optional<std::pair<int, Launcher::ExitStatus>> end;
        QObject::connect(&host, &Launcher::finished, &host,
                         [&end](int code, Launcher::ExitStatus status) { end.emplace(code, status); });
        ASSERT_TRUE(host.start(hostCommand({"--root", root->path(), "--log", log, "--report", report, "--quit-after", "300"},
                                           hostEnvironment())));
        auto const logText = [&log] {
            QFile file(log);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        QStringList unnamed;
        // The chart store is read after the module's start: its index is written last.
        EXPECT_TRUE(testsupport::waitFor(
            [&] {
                QString const text = logText();
                unnamed.clear();
                for (QString const& file : c.files) {
                    if (linesNaming(text, root->filePath(file)).filter(c.words).isEmpty())
                        unnamed << file;
                }
                for (QString const& file : dangling) {
                    if (!isLeftAloneAtStart(file) && linesNaming(text, root->filePath(file)).isEmpty())
                        unnamed << file;
                }
                return unnamed.isEmpty() || end.has_value();
            },
            "a line of the bridge's log naming each file refused", 120000))
            << unnamed.join(' ').toStdString();
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(' ').toStdString() << "\n" << logText().toStdString();
        ASSERT_FALSE(end.has_value()) << host.standardOutput().toStdString();
        ASSERT_TRUE(host.sendSignal(SIGTERM));
        EXPECT_TRUE(testsupport::waitFor([&] { return end.has_value(); }, "the host's end", 30000));
        if (!end)
            host.sendSignal(SIGKILL);
        ASSERT_TRUE(testsupport::waitFor([&] { return end.has_value(); }, "the host's end after a kill", 30000));
        EXPECT_EQ(*end, std::make_pair(0, Launcher::ExitStatus::Normal)) << host.standardOutput().toStdString();
        EXPECT_EQ(testsupport::entriesBelow(outside.path()), outsideBefore);

        // Each store put in the way was kept aside: started anew, said in the log and to the officer.
        QFile reportFile(report);
        ASSERT_TRUE(reportFile.open(QIODevice::ReadOnly));
        QJsonArray const alerts = QJsonDocument::fromJson(reportFile.readAll()).object().value("alerts").toArray();
        QStringList keys;
        for (QJsonValue const& alert : alerts)
            keys << alert.toObject().value("key").toString() + ": " + alert.toObject().value("text").toString();
        for (auto const& [file, key, text] :
             {std::tuple{"data/logbook.sqlite", "LogbookStartedAnew.3304",
                         "Logbook started anew: its store could not be opened and is kept aside"},
              std::tuple{"navtex/messages.sqlite", "NavtexStartedAnew.3304",
                         "NAVTEX messages started anew: their store could not be opened and is kept aside"}}) {
            QString const path = root->filePath(file);
            QStringList const told = linesNaming(logText(), path).filter(path + c.storeWords + path + ".damaged-");
            EXPECT_EQ(told.size(), 1) << linesNaming(logText(), path).join('\n').toStdString();
            EXPECT_TRUE(told.join(' ').contains("; the store is started anew")) << told.join('\n').toStdString();
            EXPECT_TRUE(keys.contains(QStringLiteral("%1: %2").arg(key, text))) << keys.join('\n').toStdString();
            EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink()) << "started anew";
        }
        // So were the chart engine's stores, and the host's refusal of its volume command is logged.
        if (c.onTheRootBefore) {
            for (char const* file : {"usr/share/rivizi-sdk/manual_updates/manual_updates.db3",
                                     "usr/share/rivizi-sdk/razazaz_objects/razazaz_objects.db3"}) {
                QString const path = root->filePath(file);
                EXPECT_EQ(linesNaming(logText(), path).filter(path + " is a link, kept as " + path + ".damaged-").size(), 1)
                    << linesNaming(logText(), path).join('\n').toStdString();
                EXPECT_TRUE(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink()) << "started anew";
            }
            QString const volume = root->filePath("usr/local/sbin/paudio-volume");
            EXPECT_EQ(linesNaming(logText(), volume).filter("ecs-host: cannot install the volume command").size(), 1)
                << linesNaming(logText(), volume).join('\n').toStdString();
        }
    }
}

} // namespace
