#include "StandInSudo.h"
#include "TestSupport.h"
#include "core/Launcher.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using velmora::ecs::Launcher;
using Stream = Launcher::Stream;

namespace {

// A fork handler that keeps every forked child from reaching exec while it is armed, as a
// library's handler does that locks a mutex another thread held at the fork.
std::atomic_bool launcherTestForkTrap{false};

void armForkTrap()
{
    static bool const registered = [] {
        pthread_atfork(nullptr, nullptr, [] {
            while (launcherTestForkTrap)
                ::pause();
        });
        return true;
    }();
    (void)registered;
    launcherTestForkTrap = true;
}

class LauncherTest : public testsupport::Test {
protected:
    void TearDown() override
    {
        launcherTestForkTrap = false;
        testsupport::Test::TearDown();
    }

    static Launcher::Command shell(QString const& script)
    {
        Launcher::Command command;
        command.program = QStringLiteral("sh");
        command.arguments = QStringList{QStringLiteral("-c"), script};
        command.output.kind = Stream::Capture;
        command.error.kind = Stream::Capture;
        return command;
    }
};

struct Outcome {
    int code;
    Launcher::ExitStatus status;
};

// Starts the command and runs the event loop until its end; the outcome.
std::optional<Outcome> runToEnd(Launcher& launcher, Launcher::Command const& command)
{
    std::optional<Outcome> outcome;
    QObject::connect(&launcher, &Launcher::finished, &launcher,
                     [&outcome](int code, Launcher::ExitStatus status) { outcome = Outcome{code, status}; });
    if (!launcher.start(command))
        return std::nullopt;
    testsupport::waitFor([&] { return outcome.has_value(); }, "the child's end", 10000);
    return outcome;
}

TEST_F(LauncherTest, ReportsStartOutputAndExitCodeFromTheEventLoop)
{
    Launcher launcher;
    QSignalSpy started(&launcher, &Launcher::started);
    auto const outcome = runToEnd(launcher, shell(QStringLiteral("echo out; echo err >&2; exit 3")));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->code, 3);
    EXPECT_EQ(outcome->status, Launcher::ExitStatus::Normal);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(launcher.standardOutput(), "out\n");
    EXPECT_EQ(launcher.standardError(), "err\n");
    EXPECT_FALSE(launcher.isRunning());

    Launcher::Command merged = shell(QStringLiteral("echo one; echo two >&2; echo three"));
    merged.error.kind = Stream::Output;
    Launcher::Result const result = Launcher::run(merged);
    EXPECT_EQ(result.standardOutput, "one\ntwo\nthree\n");
    EXPECT_TRUE(result.standardError.isEmpty());
}

TEST_F(LauncherTest, AChildEndedByASignalCrashedWithItsNumber)
{
    Launcher launcher;
    auto const outcome = runToEnd(launcher, shell(QStringLiteral("kill -TERM $$")));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, Launcher::ExitStatus::Crashed);
    EXPECT_EQ(outcome->code, SIGTERM);
}

TEST_F(LauncherTest, AFailedStartIsReportedAfterStartReturns)
{
    struct Case {
        char const* program;
        char const* workingFolder;
        char const* error;
    };
    Case const cases[] = {
        {"/nonexistent/tool", "", "No such file or directory"},
        {"/dev/null", "", "Permission denied"},
        {"no-such-tool-on-path", "", "No such file or directory"},
        {"sh", "/nonexistent/folder", "No such file or directory"},
    };
    for (Case const& c : cases) {
        Launcher launcher;
        QSignalSpy failed(&launcher, &Launcher::failedToStart);
        QSignalSpy finished(&launcher, &Launcher::finished);
        Launcher::Command command;
        command.program = QString::fromLatin1(c.program);
        command.workingFolder = QString::fromLatin1(c.workingFolder);
        EXPECT_FALSE(launcher.start(command)) << c.program;
        EXPECT_EQ(failed.count(), 0) << "reported from inside start()";
        ASSERT_TRUE(failed.wait(5000)) << c.program;
        EXPECT_EQ(failed.at(0).at(0).toString(), QString::fromLatin1(c.error)) << c.program;
        EXPECT_EQ(finished.count(), 0);

        Launcher::Result const result = Launcher::run(command);
        EXPECT_FALSE(result.started) << c.program;
        EXPECT_EQ(result.error, QString::fromLatin1(c.error));
    }
}

TEST_F(LauncherTest, EnvironmentWorkingFolderAndFileOutputAreTheCommands)
{
    testsupport::TempDir dir;
    QString const log = dir.filePath(QStringLiteral("out.txt"));
    {
        QFile file(log);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("before\n");
    }
    Launcher::Command command = shell(QStringLiteral("echo \"$LAUNCHER_PROBE\"; pwd; echo \"${HOME:-none}\""));
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("LAUNCHER_PROBE"), QStringLiteral("a b"));
    command.environment = environment;
    command.workingFolder = dir.path();
    command.output = Stream::toFile(log, true);

    Launcher::Result const result = Launcher::run(command);
    ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLocal8Bit(file.readAll()),
              QStringLiteral("before\na b\n%1\nnone\n").arg(QDir(dir.path()).canonicalPath()));
}

TEST_F(LauncherTest, TheChildGetsNoOtherDescriptorAndNoBlockedSignal)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0); // without close-on-exec, as a careless library opens files
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &term, &before);
    // The shell's own descriptors, listed by a child of it: no pipeline, whose ends the shell holds
    // for a moment while its children start, and no last command the shell would exec itself.
    Launcher::Result const descriptors = Launcher::run(shell(QStringLiteral("ls /proc/$$/fd; true")));
    // Not a shell: a shell clears its signal mask itself.
    Launcher::Command grep;
    grep.program = QStringLiteral("grep");
    grep.arguments = QStringList{QStringLiteral("SigBlk"), QStringLiteral("/proc/self/status")};
    grep.output.kind = Stream::Capture;
    Launcher::Result const mask = Launcher::run(grep);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::close(ends[0]);
    ::close(ends[1]);
    EXPECT_EQ(descriptors.standardOutput.simplified().toStdString(), "0 1 2");
    EXPECT_EQ(mask.standardOutput.toStdString(), "SigBlk:\t0000000000000000\n");
}

// Tools that hang, as shell scripts that print the ids of the processes they leave running, and
// the signal that ends them: SIGTERM to their whole process group, then SIGKILL.
struct HangingTool {
    char const* name;
    char const* script;
    int endedBy;
};
HangingTool const kHangingTools[] = {
    {"a tool that hangs", "echo $$; exec sleep 600", SIGTERM},
    {"a tool whose child hangs", "sleep 600 & echo $$ $!; wait", SIGTERM},
    {"a tool that ignores SIGTERM, as its child does", "trap '' TERM; sleep 600 & echo $$ $!; wait", SIGKILL},
    {"a sudo that passes SIGTERM on to its tool outside its group", testsupport::StandInSudo::kRelayingToAHangingTool,
     SIGTERM},
};

// The processes a hanging tool printed; each is killed, and the test fails, where it still runs.
void expectAllEnded(QByteArray const& printed)
{
    QList<QByteArray> const pids = printed.simplified().split(' ');
    ASSERT_FALSE(printed.trimmed().isEmpty()) << "the tool printed no process";
    for (QByteArray const& text : pids) {
        qint64 const pid = text.toLongLong();
        ASSERT_GT(pid, 0) << printed.toStdString();
        EXPECT_TRUE(testsupport::waitFor([pid] { return testsupport::processEnded(pid); }, "the process's end", 5000))
            << "process " << pid << " runs on";
        if (!testsupport::processEnded(pid))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
}

TEST_F(LauncherTest, TheTimeLimitEndsTheToolAndAllItStarted)
{
    for (HangingTool const& tool : kHangingTools) {
        SCOPED_TRACE(tool.name);
        Launcher::Command command = shell(QString::fromLatin1(tool.script));
        // Time for the shell to start and print, on a loaded machine.
        command.timeLimitMs = 3000;
        {
            Launcher launcher;
            QSignalSpy limit(&launcher, &Launcher::timeLimitReached);
            auto const outcome = runToEnd(launcher, command);
            ASSERT_TRUE(outcome);
            EXPECT_EQ(limit.count(), 1);
            EXPECT_TRUE(launcher.timedOut());
            EXPECT_EQ(outcome->status, Launcher::ExitStatus::Crashed);
            EXPECT_EQ(outcome->code, tool.endedBy);
            expectAllEnded(launcher.standardOutput());
        }

        Launcher::Result const result = Launcher::run(command);
        EXPECT_TRUE(result.started);
        EXPECT_TRUE(result.timedOut);
        EXPECT_EQ(result.status, Launcher::ExitStatus::Crashed);
        EXPECT_EQ(result.exitCode, tool.endedBy);
        expectAllEnded(result.standardOutput);
    }
}

TEST_F(LauncherTest, RunEndsSoonAfterTheStopFlag)
{
    std::atomic_bool stop{false};
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop = true;
    });
    auto const begin = std::chrono::steady_clock::now();
    Launcher::Result const result = Launcher::run(shell(QStringLiteral("exec sleep 30")), &stop);
    stopper.join();
    EXPECT_TRUE(result.timedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(10));
}

// A Launcher that goes with its owner while its command runs ends the command as its time limit
// would, SIGTERM first (a sudo passes it on to its tool), and without waiting for it: a command
// that ignores SIGTERM still runs when the destructor has returned, and goes at the grace's end.
TEST_F(LauncherTest, ALauncherGoneEndsItsChild)
{
    for (HangingTool const& tool : kHangingTools) {
        SCOPED_TRACE(tool.name);
        pid_t pid = 0;
        QByteArray printed;
        {
            Launcher launcher;
            ASSERT_TRUE(launcher.start(shell(QString::fromLatin1(tool.script))));
            pid = launcher.processId();
            ASSERT_GT(pid, 0);
            ASSERT_TRUE(testsupport::waitFor([&] { return launcher.standardOutput().endsWith('\n'); },
                                             "the tool's processes", 10000));
            printed = launcher.standardOutput();
        }
        if (tool.endedBy == SIGKILL) {
            qint64 const child = printed.simplified().split(' ').last().toLongLong();
            EXPECT_FALSE(testsupport::processEnded(child)) << "killed before its grace";
        }
        expectAllEnded(printed);
        // Reaped by the launcher's reaper: the id then names no process of ours.
        EXPECT_TRUE(
            testsupport::waitFor([pid] { return ::kill(pid, 0) != 0 && errno == ESRCH; }, "the child's end", 5000));
    }
}

// Commands that write more than their caller may keep: on either stream, without end or far past
// the limit before they hang. Each is ended at its capture limit as at its time limit, keeps
// exactly the limit and no byte more, and the end is told, in words by whyNotDone.
// The thread reading the output turns to its event loop between pieces of a bounded size: it
// answers while the command writes.
struct Flood {
    char const* name;
    char const* script;
};
Flood const kFloods[] = {
    {"a tool that writes without end", "exec yes"},
    {"a tool that writes without end on its error stream", "exec cat /dev/zero >&2"},
    {"a tool that writes far past the limit, then hangs", "head -c 33554432 /dev/zero; exec sleep 600"},
};
// Some megabytes, and no whole number of pieces.
constexpr int kFloodLimit = 3 * 1024 * 1024 + 7;
// The most one wake may read.
constexpr int kPieceBytes = 64 * 1024;

TEST_F(LauncherTest, ACommandWritingPastItsCaptureLimitIsEndedThereAndTheEventLoopAnswersMeanwhile)
{
    QString const told = QStringLiteral("the tool wrote more than %1 bytes of output").arg(kFloodLimit);
    for (Flood const& flood : kFloods) {
        SCOPED_TRACE(flood.name);
        Launcher::Command command = shell(QString::fromLatin1(flood.script));
        command.captureLimit = kFloodLimit;
        {
            Launcher launcher;
            QSignalSpy reached(&launcher, &Launcher::captureLimitReached);
            QSignalSpy limit(&launcher, &Launcher::timeLimitReached);
            // The captured size at each turn of the event loop while the command runs.
            std::vector<int> turns;
            std::function<void()> turn = [&] {
                if (!launcher.isRunning())
                    return;
                turns.push_back(launcher.standardOutput().size() + launcher.standardError().size());
                QMetaObject::invokeMethod(&launcher, turn, Qt::QueuedConnection);
            };
            std::optional<Outcome> outcome;
            QObject::connect(&launcher, &Launcher::finished, &launcher,
                             [&outcome](int code, Launcher::ExitStatus status) { outcome = Outcome{code, status}; });
            ASSERT_TRUE(launcher.start(command));
            turn();
            ASSERT_TRUE(testsupport::waitFor([&] { return outcome.has_value(); }, "the end at the limit", 10000));
            EXPECT_EQ(launcher.standardOutput().size() + launcher.standardError().size(), kFloodLimit);
            EXPECT_EQ(launcher.captureLimitExceeded(), kFloodLimit);
            EXPECT_FALSE(launcher.timedOut());
            EXPECT_EQ(outcome->status, Launcher::ExitStatus::Crashed);
            EXPECT_EQ(launcher.whyNotDone(QStringLiteral("the tool"), outcome->code, outcome->status), told);
            EXPECT_EQ(reached.count(), 1);
            EXPECT_EQ(limit.count(), 0);

            int steps = 0;
            int largestStep = 0;
            for (std::size_t at = 1; at < turns.size(); ++at) {
                steps += turns[at] > turns[at - 1] ? 1 : 0;
                largestStep = std::max(largestStep, turns[at] - turns[at - 1]);
            }
            EXPECT_GE(steps, kFloodLimit / kPieceBytes / 2) << "the event loop did not answer while reading";
            EXPECT_LE(largestStep, kPieceBytes) << "read more than a piece at one wake";
        }

        Launcher::Result const result = Launcher::run(command);
        EXPECT_EQ(result.standardOutput.size() + result.standardError.size(), kFloodLimit);
        EXPECT_EQ(result.captureLimitExceeded, kFloodLimit);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.status, Launcher::ExitStatus::Crashed);
        EXPECT_EQ(Launcher::whyNotDone(QStringLiteral("the tool"), result), told);
    }
}

// A tool that writes past the limit while it ignores SIGTERM is ended at the grace's end, as a tool
// at its time limit; what it wrote within the limit is kept, and a tool that writes less than the
// limit is not ended.
TEST_F(LauncherTest, TheCaptureLimitEndsAToolIgnoringSigtermAfterTheGraceAndSparesOneWithinIt)
{
    Launcher::Command ignoring = shell(QStringLiteral("trap '' TERM PIPE; echo begun; head -c 200000 /dev/zero; exec sleep 600"));
    ignoring.captureLimit = 100000;
    Launcher::Result const ended = Launcher::run(ignoring);
    EXPECT_EQ(ended.status, Launcher::ExitStatus::Crashed);
    EXPECT_EQ(ended.exitCode, SIGKILL);
    EXPECT_EQ(ended.captureLimitExceeded, 100000);
    EXPECT_TRUE(ended.standardOutput.startsWith("begun\n"));
    EXPECT_EQ(ended.standardOutput.size(), 100000);

    Launcher::Command within = shell(QStringLiteral("head -c 99999 /dev/zero; echo"));
    within.captureLimit = 100000;
    Launcher::Result const whole = Launcher::run(within);
    EXPECT_TRUE(whole.succeeded());
    EXPECT_EQ(whole.captureLimitExceeded, 0);
    EXPECT_EQ(whole.standardOutput.size(), 100000);
    EXPECT_EQ(Launcher::whyNotDone(QStringLiteral("the tool"), whole), QString());
}

TEST_F(LauncherTest, ForkHandlersDoNotRunInTheChild)
{
    armForkTrap();
    Launcher launcher;
    auto const outcome = runToEnd(launcher, shell(QStringLiteral("echo started")));
    ASSERT_TRUE(outcome);
    EXPECT_EQ(launcher.standardOutput(), "started\n");

    Launcher::Result const result = Launcher::run(shell(QStringLiteral("exit 4")));
    EXPECT_EQ(result.exitCode, 4);
}

} // namespace

namespace {

// A host that ends takes the launcher's commands with it, and all they started, whether they were
// started on an event loop or by run() on a worker thread: none is left to go on with the host's
// work without the host. Killed outright (SIGKILL: nothing of it runs any more), its commands end
// by its tether; ended in order (SIGTERM: its event loop quits and its launcher goes), first by
// the launcher's reaper, SIGTERM before SIGKILL there too, so that a sudo passes it on.
void expectCommandsEndWholeWithTheHost(int hostEnd)
{
    for (HangingTool const& tool : kHangingTools) {
        for (char const* way : {"object", "run"}) {
            SCOPED_TRACE(std::string(tool.name) + ", " + way);
            Launcher host;
            ASSERT_TRUE(host.start(
                {QStringLiteral(LAUNCHER_CHILD_HOST), {QString::fromLatin1(way), QString::fromLatin1(tool.script)}}));
            // The host, the tether of its command, the shell (unless it became the sleep) and the
            // sleep, which it starts last.
            QMap<qint64, QString> processes;
            ASSERT_TRUE(testsupport::waitFor(
                [&] {
                    processes = testsupport::runningDescendants(host.processId());
                    return processes.values().contains(QStringLiteral("sleep"));
                },
                "the host's command", 20000));
            QSignalSpy ended(&host, &Launcher::finished);
            ASSERT_TRUE(host.sendSignal(hostEnd));
            ASSERT_TRUE(ended.wait(10000));
            if (hostEnd != SIGKILL) {
                EXPECT_EQ(ended.at(0).at(1).value<Launcher::ExitStatus>(), Launcher::ExitStatus::Normal);
                EXPECT_EQ(ended.at(0).at(0).toInt(), 0) << "the host did not end in order";
            }
            for (qint64 const pid : processes.keys()) {
                EXPECT_TRUE(testsupport::waitFor([pid] { return testsupport::processEnded(pid); }, "the process's end",
                                                 10000))
                    << processes.value(pid).toStdString() << " runs on";
                if (!testsupport::processEnded(pid))
                    ::kill(static_cast<pid_t>(pid), SIGKILL);
            }
        }
    }
}

TEST_F(LauncherTest, CommandsEndWholeWithAHostKilledOutright)
{
    expectCommandsEndWholeWithTheHost(SIGKILL);
}

TEST_F(LauncherTest, CommandsEndWholeWithAHostsOrderlyEnd)
{
    expectCommandsEndWholeWithTheHost(SIGTERM);
}

} // namespace
