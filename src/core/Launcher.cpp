#include "Launcher.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace velmora::ecs {

namespace {

struct SpawnedChild {
    pid_t pid = 0;
    int outputFd = -1; // read ends of captured streams, non-blocking
    int errorFd = -1;
    QString error;
};

struct ChildEnd {
    int code = -1;
    Launcher::ExitStatus status = Launcher::ExitStatus::Crashed;
};

QString systemErrorText(int error)
{
    char buffer[256];
    return QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));
}

void closeDescriptor(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// The program that ties a child to this process (src/core/tether): beside the library or program
// that holds this code, as the module's build and installation put it; empty, with a warning once,
// where there is none.
QByteArray const& tetherProgram()
{
    static QByteArray const path = [] {
        Dl_info info{};
        if (::dladdr(reinterpret_cast<void*>(&tetherProgram), &info) == 0 || !info.dli_fname)
            return QByteArray();
        QString const beside =
            QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath() + QStringLiteral("/ecs-child-tether");
        if (QFileInfo(beside).isExecutable())
            return QFile::encodeName(beside);
        qWarning("launcher: no %s: the commands started will not end with this process", qPrintable(beside));
        return QByteArray();
    }();
    return path;
}

// The descriptor on which the tether reports why it could not run the command (an errno as an
// int); it closes once the command runs.
constexpr int kTetherReportFd = STDERR_FILENO + 1;

// How long a command being ended has between SIGTERM and SIGKILL: time for a sudo to pass the
// signal on to its tool and for the tool to end.
constexpr int kEndGraceMs = 2000;

// A signal to the command's process group, which its first process leads; that process stays
// unreaped until the group has been signalled for the last time, so the group's id names no other.
void signalGroup(pid_t leader, int signalNumber)
{
    ::kill(-leader, signalNumber);
}

// The first step of ending a command: SIGTERM to its whole group, SIGKILL follows.
void askGroupToEnd(pid_t leader)
{
    signalGroup(leader, SIGTERM);
    signalGroup(leader, SIGCONT); // a stopped process would not see it
}

// The file actions and attributes of one spawn, released with it.
class SpawnPlan {
public:
    SpawnPlan()
    {
        posix_spawn_file_actions_init(&m_actions);
        posix_spawnattr_init(&m_attributes);
    }
    ~SpawnPlan()
    {
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attributes);
        for (int& fd : m_childEnds)
            closeDescriptor(fd);
        for (int& fd : m_parentEnds)
            closeDescriptor(fd);
        closeDescriptor(m_report);
    }
    SpawnPlan(SpawnPlan const&) = delete;
    SpawnPlan& operator=(SpawnPlan const&) = delete;

    // Routes the child's stream fd; 0 or the error number. A captured stream's read end is kept
    // in parentEnd.
    int route(int fd, Launcher::Stream const& stream, int& parentEnd)
    {
        switch (stream.kind) {
        case Launcher::Stream::Inherit:
            return 0;
        case Launcher::Stream::Capture: {
            if (fd == STDIN_FILENO)
                break;
            int ends[2];
            if (::pipe2(ends, O_CLOEXEC) != 0)
                return errno;
            m_parentEnds.push_back(ends[0]);
            m_childEnds.push_back(ends[1]);
            ::fcntl(ends[0], F_SETFL, ::fcntl(ends[0], F_GETFL) | O_NONBLOCK);
            parentEnd = ends[0];
            // dup2 leaves the copy open across exec; the original closes there.
            return posix_spawn_file_actions_adddup2(&m_actions, ends[1], fd);
        }
        case Launcher::Stream::File: {
            if (fd == STDIN_FILENO)
                break;
            int const flags = O_WRONLY | O_CREAT | (stream.append ? O_APPEND : O_TRUNC);
            return posix_spawn_file_actions_addopen(&m_actions, fd, QFile::encodeName(stream.path).constData(), flags,
                                                    0666);
        }
        case Launcher::Stream::Output:
            if (fd == STDERR_FILENO)
                return posix_spawn_file_actions_adddup2(&m_actions, STDOUT_FILENO, STDERR_FILENO);
            break;
        case Launcher::Stream::Null:
            break;
        }
        return posix_spawn_file_actions_addopen(&m_actions, fd, "/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY,
                                                0);
    }

    SpawnedChild spawn(Launcher::Command const& command)
    {
        SpawnedChild child;
        int error = route(STDIN_FILENO, command.input, child.outputFd);
        if (error == 0)
            error = route(STDOUT_FILENO, command.output, child.outputFd);
        if (error == 0)
            error = route(STDERR_FILENO, command.error, child.errorFd);
        if (error == 0 && !command.workingFolder.isEmpty())
            error = posix_spawn_file_actions_addchdir_np(&m_actions, QFile::encodeName(command.workingFolder).constData());
        QByteArray const& tether = tetherProgram();
        int report = -1;
        if (error == 0 && !tether.isEmpty())
            error = reportChannel(report);
        // Nothing of this process leaks into the child but its three streams (and the tether's
        // report, which closes at the command's exec).
        if (error == 0)
            error = posix_spawn_file_actions_addclosefrom_np(&m_actions, tether.isEmpty() ? kTetherReportFd
                                                                                          : kTetherReportFd + 1);
        if (error == 0)
            error = setAttributes();
        if (error != 0) {
            child.outputFd = child.errorFd = -1;
            child.error = systemErrorText(error);
            return child;
        }

        QByteArray program = QFile::encodeName(command.program);
        std::vector<QByteArray> arguments;
        if (!tether.isEmpty()) {
            // The tether runs the program by its path: the name is looked up on this process's
            // PATH, as posix_spawnp would.
            if (!program.contains('/')) {
                program = QFile::encodeName(QStandardPaths::findExecutable(command.program));
                if (program.isEmpty()) {
                    child.outputFd = child.errorFd = -1;
                    child.error = systemErrorText(ENOENT);
                    return child;
                }
            }
            arguments = {tether, QByteArray::number(::getpid()), QByteArray::number(kEndGraceMs)};
        }
        arguments.push_back(program);
        for (QString const& argument : command.arguments)
            arguments.push_back(argument.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);

        std::vector<QByteArray> variables;
        std::vector<char*> envp;
        char* const* environment = environ;
        if (command.environment) {
            for (QString const& variable : command.environment->toStringList())
                variables.push_back(variable.toLocal8Bit());
            for (QByteArray& variable : variables)
                envp.push_back(variable.data());
            envp.push_back(nullptr);
            environment = envp.data();
        }

        pid_t pid = 0;
        QByteArray const& started = tether.isEmpty() ? program : tether;
        error = started.contains('/')
                    ? posix_spawn(&pid, started.constData(), &m_actions, &m_attributes, argv.data(), environment)
                    : posix_spawnp(&pid, started.constData(), &m_actions, &m_attributes, argv.data(), environment);
        if (error == 0 && report >= 0)
            error = tetheredExecError(pid, report);
        if (error != 0) {
            child.outputFd = child.errorFd = -1;
            child.error = systemErrorText(error);
            return child;
        }
        child.pid = pid;
        m_parentEnds.clear(); // handed to the caller
        return child;
    }

private:
    // The pipe on which the tether reports a failed exec: its write end becomes the child's
    // kTetherReportFd; report is the read end, closed with the plan.
    int reportChannel(int& report)
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return errno;
        m_report = ends[0];
        m_childEnds.push_back(ends[1]);
        report = ends[0];
        return posix_spawn_file_actions_adddup2(&m_actions, ends[1], kTetherReportFd);
    }

    // Waits for the tethered command's start, as posix_spawn waits for the tether's exec: 0 once
    // the command runs, or the error of its start (the tether has then ended and is reaped here).
    int tetheredExecError(pid_t pid, int report)
    {
        // The write end must close here, so that the command's exec ends the read.
        for (int& fd : m_childEnds)
            closeDescriptor(fd);
        // The tether only sets its parent-death signal and spawns; a wait longer than this means
        // a stopped or starved machine, and the command is taken as started.
        constexpr int kExecWaitMs = 5000;
        int reported = 0;
        std::size_t got = 0;
        pollfd readable{report, POLLIN, 0};
        while (got < sizeof reported) {
            int const ready = ::poll(&readable, 1, kExecWaitMs);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                return 0;
            ssize_t const count = ::read(report, reinterpret_cast<char*>(&reported) + got, sizeof reported - got);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                return 0;
            got += static_cast<std::size_t>(count);
        }
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return reported != 0 ? reported : ECHILD;
    }

    // The child leads a process group of its own, so that the end of the command reaches all that
    // it starts (and that stays in its group).
    int setAttributes()
    {
        // The host may block or ignore signals on its threads; a child starts with neither.
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        int error = posix_spawnattr_setsigmask(&m_attributes, &none);
        if (error == 0)
            error = posix_spawnattr_setsigdefault(&m_attributes, &all);
        if (error == 0)
            error = posix_spawnattr_setpgroup(&m_attributes, 0);
        return error == 0 ? posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF
                                                                            | POSIX_SPAWN_SETPGROUP)
                          : error;
    }

    posix_spawn_file_actions_t m_actions;
    posix_spawnattr_t m_attributes;
    std::vector<int> m_childEnds;
    std::vector<int> m_parentEnds;
    int m_report = -1; // the read end of the tether's report
};

SpawnedChild spawnChild(Launcher::Command const& command)
{
    SpawnPlan plan;
    return plan.spawn(command);
}

// A descriptor that becomes readable when the child has ended (it is not reaped by that): its
// pidfd, or where the kernel has none an event that a small thread signals.
int openExitDescriptor(pid_t pid)
{
#ifdef SYS_pidfd_open
    int const pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0)
        return pidfd;
#endif
    int const event = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (event < 0)
        return -1;
    int const signalled = ::fcntl(event, F_DUPFD_CLOEXEC, 0);
    if (signalled < 0) {
        ::close(event);
        return -1;
    }
    std::thread([pid, signalled] {
        siginfo_t info{};
        while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
        }
        std::uint64_t const one = 1;
        while (::write(signalled, &one, sizeof one) < 0 && errno == EINTR) {
        }
        ::close(signalled);
    }).detach();
    return event;
}

ChildEnd reapChild(pid_t pid, bool block)
{
    int status = 0;
    pid_t reaped = 0;
    do {
        reaped = ::waitpid(pid, &status, block ? 0 : WNOHANG);
    } while (reaped < 0 && errno == EINTR);
    if (reaped != pid)
        return {}; // reaped by someone else in this process: the outcome is lost
    if (WIFEXITED(status))
        return {WEXITSTATUS(status), Launcher::ExitStatus::Normal};
    return {WIFSIGNALED(status) ? WTERMSIG(status) : -1, Launcher::ExitStatus::Crashed};
}

// The most a captured stream is read at one wake: the thread goes back to its other work between
// two pieces however fast the command writes.
constexpr int kReadPieceBytes = 64 * 1024;

enum class Piece {
    Open,     // read what there was (maybe nothing); the stream stays open
    Ended,    // the stream is at its end (its descriptor closed)
    OverCap,  // the stream held more than `room`: what fitted was kept
};

// Reads one piece of a non-blocking descriptor into `into`, which may take `room` bytes more.
Piece readPiece(int& fd, QByteArray& into, int room)
{
    char buffer[kReadPieceBytes];
    ssize_t count = 0;
    do {
        count = ::read(fd, buffer, sizeof buffer);
    } while (count < 0 && errno == EINTR);
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return Piece::Open;
    if (count <= 0) {
        closeDescriptor(fd);
        return Piece::Ended;
    }
    into.append(buffer, static_cast<int>(std::min<ssize_t>(count, std::max(room, 0))));
    return count > room ? Piece::OverCap : Piece::Open;
}

// Reads what the ended child left in its pipe: no more than the pipe holds, so that a grandchild
// that keeps writing into it is not read without end. OverCap when it held more than `room`.
Piece readLeft(int& fd, QByteArray& into, int room)
{
    if (fd < 0)
        return Piece::Ended;
    int const capacity = ::fcntl(fd, F_GETPIPE_SZ);
    int const pieces = std::max(1, (capacity > 0 ? capacity : kReadPieceBytes) / kReadPieceBytes);
    for (int piece = 0; piece < pieces && fd >= 0; ++piece) {
        int const before = into.size();
        Piece const read = readPiece(fd, into, room);
        room -= into.size() - before;
        if (read == Piece::OverCap)
            return read;
        if (read == Piece::Open && into.size() == before)
            break; // nothing more waiting
    }
    return Piece::Open;
}

// Ends a command nobody waits for any more (its Launcher gone, with its owner or the host's orderly
// end), as at its time limit: SIGTERM to its group now, SIGKILL to what is left of the group once
// the child has ended or after the grace, and the child's reaping, on a thread of its own: the
// caller does not wait. A host that ends within the grace leaves the rest to the tether, which
// ends the group the same way when its starter ends.
void endInBackground(pid_t pid, int exitFd, int graceMs)
{
    askGroupToEnd(pid);
    std::thread([pid, exitFd, graceMs] {
        // Without a descriptor to watch, the grace is waited whole.
        pollfd ended{exitFd, POLLIN, 0};
        int ready = 0;
        do {
            ready = ::poll(&ended, exitFd >= 0 ? 1 : 0, graceMs);
        } while (ready < 0 && errno == EINTR);
        signalGroup(pid, SIGKILL);
        reapChild(pid, true);
        if (exitFd >= 0)
            ::close(exitFd);
    }).detach();
}

// The descriptor that tells the started child's end; a child that cannot be watched is ended and
// counts as not started.
int watchEnd(SpawnedChild& child)
{
    if (child.pid <= 0)
        return -1;
    int const exitFd = openExitDescriptor(child.pid);
    if (exitFd >= 0)
        return exitFd;
    child.error = systemErrorText(errno);
    closeDescriptor(child.outputFd);
    closeDescriptor(child.errorFd);
    endInBackground(child.pid, -1, kEndGraceMs);
    child.pid = 0;
    return -1;
}

} // namespace

Launcher::Launcher(QObject* parent) : QObject(parent)
{
    // For queued connections and spies of finished().
    static int const registered = qRegisterMetaType<ExitStatus>("velmora::ecs::Launcher::ExitStatus");
    (void)registered;
}

Launcher::~Launcher()
{
    closeOutputs();
    delete m_exitNotifier;
    if (m_pid <= 0) {
        closeDescriptor(m_exitFd);
        return;
    }
    // A command already being ended keeps what is left of its grace.
    int graceMs = kEndGraceMs;
    if (m_ending && m_limit)
        graceMs = m_limit->isActive() ? m_limit->remainingTime() : 0;
    endInBackground(m_pid, m_exitFd, graceMs);
}

bool Launcher::start(Command const& command)
{
    if (m_pid > 0)
        return false;
    m_output.clear();
    m_errorOutput.clear();
    m_timedOut = false;
    m_ending = false;
    m_captureLimitExceeded = 0;
    m_captureLimit = command.captureLimit;
    m_startedReported = false;

    SpawnedChild child = spawnChild(command);
    int const exitFd = watchEnd(child);
    if (child.pid <= 0) {
        QMetaObject::invokeMethod(this, [this, error = child.error] { emit failedToStart(error); }, Qt::QueuedConnection);
        return false;
    }

    m_pid = child.pid;
    m_exitFd = exitFd;
    m_outputFd = child.outputFd;
    m_errorFd = child.errorFd;
    m_exitNotifier = new QSocketNotifier(m_exitFd, QSocketNotifier::Read, this);
    connect(m_exitNotifier, &QSocketNotifier::activated, this, &Launcher::onExited);
    if (m_outputFd >= 0) {
        m_outputNotifier = new QSocketNotifier(m_outputFd, QSocketNotifier::Read, this);
        connect(m_outputNotifier, &QSocketNotifier::activated, this,
                [this] { readFrom(m_outputFd, m_outputNotifier, m_output); });
    }
    if (m_errorFd >= 0) {
        m_errorNotifier = new QSocketNotifier(m_errorFd, QSocketNotifier::Read, this);
        connect(m_errorNotifier, &QSocketNotifier::activated, this,
                [this] { readFrom(m_errorFd, m_errorNotifier, m_errorOutput); });
    }
    m_limit = new QTimer(this);
    m_limit->setSingleShot(true);
    // A coarse timer may fire 5 % early: a tool is given the whole of its time.
    m_limit->setTimerType(Qt::PreciseTimer);
    // First the limit (SIGTERM to the group), then the end of the grace (SIGKILL).
    connect(m_limit, &QTimer::timeout, this, [this] {
        if (m_ending) {
            signalGroup(m_pid, SIGKILL);
            return;
        }
        m_timedOut = true;
        emit timeLimitReached();
        endEarly();
    });
    if (command.timeLimitMs > 0)
        m_limit->start(command.timeLimitMs);
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_startedReported)
                return;
            m_startedReported = true;
            emit started();
        },
        Qt::QueuedConnection);
    return true;
}

bool Launcher::sendSignal(int signalNumber)
{
    return m_pid > 0 && ::kill(-m_pid, signalNumber) == 0;
}

void Launcher::readFrom(int& fd, QSocketNotifier*& notifier, QByteArray& into)
{
    switch (readPiece(fd, into, captureRoom())) {
    case Piece::Open:
        return; // the notifier wakes again for the rest
    case Piece::Ended:
        // The notifier goes (later: it is the sender of this call).
        notifier->setEnabled(false);
        notifier->deleteLater();
        notifier = nullptr;
        return;
    case Piece::OverCap:
        endOverCapture();
        return;
    }
}

int Launcher::captureRoom() const
{
    return m_captureLimit - m_output.size() - m_errorOutput.size();
}

void Launcher::endOverCapture()
{
    // Closed, the streams hold nothing more; a command that writes on meets a closed pipe.
    closeOutputs();
    if (m_captureLimitExceeded != 0)
        return;
    m_captureLimitExceeded = m_captureLimit;
    // A command still running (its limit's timer goes once its end is seen) is ended; one being
    // ended at its time limit already keeps its grace.
    if (m_limit && !m_ending) {
        emit captureLimitReached();
        endEarly();
    }
}

void Launcher::endEarly()
{
    m_ending = true;
    askGroupToEnd(m_pid);
    m_limit->start(kEndGraceMs);
}

void Launcher::closeOutputs()
{
    for (QSocketNotifier** notifier : {&m_outputNotifier, &m_errorNotifier}) {
        if (*notifier) {
            (*notifier)->setEnabled(false);
            (*notifier)->deleteLater();
            *notifier = nullptr;
        }
    }
    closeDescriptor(m_outputFd);
    closeDescriptor(m_errorFd);
}

void Launcher::onExited()
{
    m_exitNotifier->setEnabled(false);
    m_exitNotifier->deleteLater();
    m_exitNotifier = nullptr;
    if (m_limit) {
        m_limit->stop();
        m_limit->deleteLater();
        m_limit = nullptr;
    }
    // What the child wrote before it ended is in the pipes; a grandchild that keeps them open is
    // not waited for.
    bool const overCapture = readLeft(m_outputFd, m_output, captureRoom()) == Piece::OverCap ||
                             readLeft(m_errorFd, m_errorOutput, captureRoom()) == Piece::OverCap;
    if (overCapture)
        endOverCapture();
    closeOutputs();
    // A command being ended leaves nothing of its group running; a command that ended by itself
    // may leave what it started.
    if (m_ending)
        signalGroup(m_pid, SIGKILL);
    ChildEnd const end = reapChild(m_pid, false);
    m_pid = 0;
    closeDescriptor(m_exitFd);
    if (!m_startedReported) {
        m_startedReported = true;
        emit started();
    }
    emit finished(end.code, end.status);
}

Launcher::Result Launcher::run(Command const& command, std::atomic_bool const* stop)
{
    Result result;
    SpawnedChild child = spawnChild(command);
    int exitFd = watchEnd(child);
    if (child.pid <= 0) {
        result.error = child.error;
        return result;
    }
    result.started = true;

    using Clock = std::chrono::steady_clock;
    // The time limit; once the command is being ended, the end of its grace.
    auto deadline = Clock::now() + std::chrono::milliseconds(command.timeLimitMs);
    // How often the stop flag is looked at.
    constexpr int kStopCheckMs = 50;
    bool ended = false;
    bool ending = false; // SIGTERM sent, SIGKILL at the deadline
    bool killed = false;
    auto const endEarly = [&] {
        askGroupToEnd(child.pid);
        ending = true;
        deadline = Clock::now() + std::chrono::milliseconds(kEndGraceMs);
    };
    auto const room = [&] {
        return command.captureLimit - result.standardOutput.size() - result.standardError.size();
    };
    auto const endOverCapture = [&] {
        closeDescriptor(child.outputFd);
        closeDescriptor(child.errorFd);
        if (result.captureLimitExceeded != 0)
            return;
        result.captureLimitExceeded = command.captureLimit;
        if (!ending && !ended)
            endEarly();
    };
    while (!ended) {
        pollfd watched[3] = {{exitFd, POLLIN, 0}, {child.outputFd, POLLIN, 0}, {child.errorFd, POLLIN, 0}};
        bool const timed = !killed && (ending || command.timeLimitMs > 0);
        int waitMs = -1;
        if (timed) {
            auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            waitMs = static_cast<int>(std::max<long long>(0, left));
        }
        if (!ending && stop)
            waitMs = waitMs < 0 ? kStopCheckMs : std::min(waitMs, kStopCheckMs);
        int const ready = ::poll(watched, 3, waitMs);
        if (ready < 0 && errno != EINTR) {
            signalGroup(child.pid, SIGKILL);
            break;
        }
        // One piece of each stream a wake: the limits below are looked at between pieces.
        if (watched[1].revents && readPiece(child.outputFd, result.standardOutput, room()) == Piece::OverCap)
            endOverCapture();
        if (watched[2].revents && child.errorFd >= 0 &&
            readPiece(child.errorFd, result.standardError, room()) == Piece::OverCap)
            endOverCapture();
        ended = watched[0].revents != 0;
        if (ended || killed)
            continue;
        bool const late = timed && Clock::now() >= deadline;
        if (ending && late) {
            signalGroup(child.pid, SIGKILL);
            killed = true;
        } else if (!ending && (late || (stop && *stop))) {
            result.timedOut = true;
            endEarly();
        }
    }
    if (readLeft(child.outputFd, result.standardOutput, room()) == Piece::OverCap ||
        readLeft(child.errorFd, result.standardError, room()) == Piece::OverCap)
        endOverCapture();
    closeDescriptor(child.outputFd);
    closeDescriptor(child.errorFd);
    // A command being ended leaves nothing of its group running.
    if (ending)
        signalGroup(child.pid, SIGKILL);
    ChildEnd const end = reapChild(child.pid, true);
    closeDescriptor(exitFd);
    result.exitCode = end.code;
    result.status = end.status;
    return result;
}

QString Launcher::whyNotDone(QString const& tool, bool started, bool timedOut, int exitCode, ExitStatus status,
                             int captureLimitExceeded)
{
    if (!started)
        return tr("%1 could not be started").arg(tool);
    if (timedOut)
        return tr("%1 did not answer").arg(tool);
    if (captureLimitExceeded != 0)
        return tr("%1 wrote more than %2 bytes of output").arg(tool).arg(captureLimitExceeded);
    if (status != ExitStatus::Normal)
        return tr("%1 ended abnormally").arg(tool);
    if (exitCode != 0)
        return tr("%1 reported a failure (code %2)").arg(tool).arg(exitCode);
    return {};
}

} // namespace velmora::ecs
