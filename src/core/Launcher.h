#pragma once
// The module's one way to run an outside command.
//
// The module lives in a host process full of other modules' threads and libraries, and any of
// them may register fork handlers that take locks (SQLite users, GLib, NSS...). A fork() from
// such a process runs every handler in a child that has only the forking thread, where a lock
// held by another thread at that moment is never released: the child hangs before exec, and a
// parent waiting for the exec hangs with it. The launcher therefore starts children with
// posix_spawn, which runs no fork handlers and copies no locks (glibc clones with CLONE_VFORK
// and execs at once), and it never waits for a child on the calling thread unless asked to by
// the blocking run() meant for worker threads.
//
// A command is an argument list, never a shell line. The child starts with no signal blocked,
// default signal dispositions, only its three standard streams open (all else is closed), and:
//  - the program: a path, or a name looked up on this process's PATH;
//  - the environment: this process's own, or the one given;
//  - the working folder: this process's own, or the one given;
//  - each standard stream: /dev/null (default), inherited from this process, captured into
//    memory (output streams) or written to a file.
// What a command may leave in memory is capped: its captured streams hold together at most the
// command's capture limit (a size fit for what its caller reads, a megabyte unless it says). A
// command that writes more is ended as at its time limit, what it wrote past the limit is dropped,
// and its result names the limit, for the caller's log and whyNotDone. A captured stream is read a bounded piece at a
// time, one piece each time it wakes the event loop (or run()'s wait): a command that writes
// without pause keeps neither the thread nor its time limit from their turn.
// Start failures (no such program, a folder or file that cannot be opened) are known at once:
// posix_spawn reports the exec's error to the caller.
//
// A command is its whole process group: the child leads a group of its own, which all that the
// command starts joins (unless it leaves it), and signals go to the group. A command that is
// ended early (its time limit, the stop flag of run(), its Launcher gone with its owner or at the
// host's orderly end, its capture limit) is ended whole, the same way each time: SIGTERM to the group (a sudo passes
// it on to the tool it runs as root, which no signal of ours reaches), SIGKILL to what is left of
// it once the child has ended or a grace of two seconds has passed. Nothing waits for that on the
// calling thread: the limit's steps are timers of the object, a gone Launcher's command is ended
// by a reaper thread. The child is reaped only after that, so the group's id cannot name another
// group meanwhile. A command that ends by itself may leave what it started running.
//
// Every command ends with this process, however it ends (killed outright included): it starts
// through ecs-child-tether (tether/main.cpp, beside the library or program holding this code, as
// the build and the installation put it), which leads the group, runs the command as its own
// child and ends the group as above when the THREAD that started it ends: start children from a
// thread that lives as long as they should (the GUI thread, or the worker that run() keeps
// waiting). The tether ends as its command ends (the same exit code or signal). Without the
// tether beside it (a copy of a program elsewhere) a command is not tied, which is told once in
// the log.
//
// Two ways to run:
//  - a Launcher object (asynchronous, for the GUI thread and any thread with an event loop):
//    start() returns at once; started / failedToStart / finished arrive later from the event
//    loop of the object's thread, never from inside start(). The end of the child is watched by
//    a pidfd (or, on a kernel without one, by a small thread per child) and a QSocketNotifier.
//  - run() (blocking, for worker threads only): starts the command and waits for its end, the
//    time limit or the stop flag, and returns its result.
// Exit codes and statuses are those QProcess gave: a normal exit's code, or for a child ended by
// a signal the status Crashed and the signal's number.
//
// Threads: a Launcher object is used on its own thread only. run() may be called on any thread
// but the GUI thread (it waits).

#include <QByteArray>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <atomic>
#include <optional>
#include <utility>

class QSocketNotifier;
class QTimer;

namespace velmora::ecs {

class Launcher : public QObject {
    Q_OBJECT
public:
    // Where a standard stream of the child goes.
    struct Stream {
        enum Kind {
            Null,    // /dev/null
            Inherit, // this process's own stream
            Capture, // an output stream read into memory (standardOutput(), standardError())
            File,    // an output stream written to path: truncated, or appended to with append
            Output,  // standard error only: where standard output goes, interleaved with it
        };
        Kind kind = Null;
        QString path;
        bool append = false;

        static Stream toFile(QString const& path, bool append = false) { return {File, path, append}; }
    };

    // A megabyte: more than any tool's answer or error text that the module reads.
    static constexpr int kDefaultCaptureLimit = 1 << 20;

    struct Command {
        Command() = default;
        Command(QString program, QStringList arguments,
                std::optional<QProcessEnvironment> environment = std::nullopt)
            : program(std::move(program)), arguments(std::move(arguments)), environment(std::move(environment))
        {
        }

        QString program;     // a path, or a name looked up on PATH
        QStringList arguments;
        std::optional<QProcessEnvironment> environment; // none: this process's environment
        QString workingFolder;                          // empty: this process's working folder
        Stream input;  // Null or Inherit
        Stream output; // standard output
        Stream error;  // standard error
        // Milliseconds the command may run; 0 for no limit. A command that runs longer is ended
        // whole (SIGTERM, then SIGKILL) and its result is marked timed out.
        int timeLimitMs = 0;
        // Bytes the captured streams may hold together. A command that writes more is ended as at
        // its time limit, and its result names the limit (captureLimitExceeded).
        int captureLimit = kDefaultCaptureLimit;
    };

    enum class ExitStatus { Normal, Crashed };
    Q_ENUM(ExitStatus)

    // The outcome of a command run to its end (run()).
    struct Result {
        bool started = false;
        QString error;      // why it did not start: the system's error text
        int exitCode = -1;  // the exit code, or the number of the signal that ended the child
        ExitStatus status = ExitStatus::Crashed;
        bool timedOut = false; // killed at the time limit or because the caller stopped it
        // The capture limit, when the command wrote more than it (and was ended for it); else 0.
        int captureLimitExceeded = 0;
        QByteArray standardOutput;
        QByteArray standardError;

        bool succeeded() const { return started && status == ExitStatus::Normal && exitCode == 0; }
    };

    // Why a command did not do its work, in words for the officer, naming the tool as given ("the
    // system tool"): "... could not be started", "... did not answer" (ended at its time limit),
    // "... wrote more than N bytes of output" (ended at its capture limit N), "... ended
    // abnormally" or "... reported a failure (code N)"; empty when it did its work.
    static QString whyNotDone(QString const& tool, bool started, bool timedOut, int exitCode, ExitStatus status,
                              int captureLimitExceeded = 0);
    static QString whyNotDone(QString const& tool, Result const& result)
    {
        return whyNotDone(tool, result.started, result.timedOut, result.exitCode, result.status,
                          result.captureLimitExceeded);
    }
    // The same for this object's command, which has reported its end by finished.
    QString whyNotDone(QString const& tool, int exitCode, ExitStatus status) const
    {
        return whyNotDone(tool, true, m_timedOut, exitCode, status, m_captureLimitExceeded);
    }
    // "... could not be started": for failedToStart and a start() that returned false.
    static QString notStarted(QString const& tool) { return whyNotDone(tool, false, false, -1, ExitStatus::Crashed); }

    explicit Launcher(QObject* parent = nullptr);
    // A command still running is ended whole as at its time limit (SIGTERM to its group, SIGKILL
    // after the grace) and reaped by a thread of its own: the destructor does not wait for it.
    ~Launcher() override;
    Launcher(Launcher const&) = delete;
    Launcher& operator=(Launcher const&) = delete;

    // Starts the command; false when a child of this object still runs (nothing is reported
    // then) or when the start failed (failedToStart follows). Output captured from an earlier
    // run is dropped.
    bool start(Command const& command);
    bool isRunning() const { return m_pid > 0; }
    // The running child's process id, which is also its command's process group id (the tether's,
    // where the command is tied: the command is its child); 0 when none runs.
    pid_t processId() const { return m_pid > 0 ? m_pid : 0; }
    // Sends a signal to the running command's whole process group (SIGTERM, SIGKILL, SIGSTOP,
    // SIGCONT...); false when none runs. The child is not reaped before its end is reported, so
    // the id cannot name another group meanwhile.
    bool sendSignal(int signalNumber);
    void terminate() { sendSignal(15); }
    void kill() { sendSignal(9); }

    // What the child wrote on a captured stream so far (all of it once finished has come).
    QByteArray standardOutput() const { return m_output; }
    QByteArray standardError() const { return m_errorOutput; }
    // True when the last command was ended at its time limit.
    bool timedOut() const { return m_timedOut; }
    // The capture limit, when the last command wrote more than it; else 0.
    int captureLimitExceeded() const { return m_captureLimitExceeded; }

    // Runs the command to its end on the calling thread (a worker, never the GUI thread). With
    // stop, the command is ended soon after stop becomes true, and the result is marked timed out.
    static Result run(Command const& command, std::atomic_bool const* stop = nullptr);

signals:
    void started();
    void failedToStart(QString const& error);
    // The time limit was reached; the command is being ended, finished follows.
    void timeLimitReached();
    // The command wrote past its capture limit; it is being ended, finished follows.
    void captureLimitReached();
    void finished(int exitCode, velmora::ecs::Launcher::ExitStatus status);

private:
    void onExited();
    void readFrom(int& fd, QSocketNotifier*& notifier, QByteArray& into);
    void closeOutputs();
    // What the captured streams may still take in.
    int captureRoom() const;
    // The command wrote past its capture limit: nothing more is read, and it is ended.
    void endOverCapture();
    // SIGTERM to the command's group now, SIGKILL at the end of the grace.
    void endEarly();

    pid_t m_pid = 0;
    int m_exitFd = -1;
    int m_outputFd = -1;
    int m_errorFd = -1;
    QSocketNotifier* m_exitNotifier = nullptr;
    QSocketNotifier* m_outputNotifier = nullptr;
    QSocketNotifier* m_errorNotifier = nullptr;
    // The time limit; once the command is being ended, the end of its grace.
    QTimer* m_limit = nullptr;
    int m_captureLimit = kDefaultCaptureLimit;
    bool m_startedReported = false;
    bool m_ending = false; // ended early (SIGTERM sent), for whatever reason
    bool m_timedOut = false;
    int m_captureLimitExceeded = 0;
    QByteArray m_output;
    QByteArray m_errorOutput;
};

} // namespace velmora::ecs
