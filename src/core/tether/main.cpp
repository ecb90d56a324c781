// ecs-child-tether PARENT-PID GRACE-MS PROGRAM [ARGUMENT...]
//
// Runs the program so that it ends with the process that started it, however that process ends
// (killed outright included), and with it everything the program started: the launcher
// (Launcher.h) starts every command through it, since posix_spawn runs no code of ours in the
// child that could ask the kernel for a parent-death signal.
//
// This program leads the command's process group (the launcher makes it so) and stays there as the
// program's parent. When its own parent ends, it ends the group: SIGTERM (a sudo passes it on to the
// tool it runs as root, which no signal of ours could reach), then SIGKILL once the program has
// ended or GRACE-MS have passed, whichever comes first. A program that started children and ended
// leaves the group alive; the group is killed while this program still lives, so its id cannot
// have been given to another group meanwhile. The parent-death signal comes when the THREAD that
// started this program ends, not only the process: the launcher's callers start children from
// threads that outlive them.
//
// Otherwise the program's end is this program's end: the same exit code, or the same signal. The
// signals sent to the group, which reach the program directly, leave this program waiting for it.
//
// The program is a path (the launcher looks names up on its own PATH). Why it could not be run is
// written as an errno value (an int) on descriptor 3, which closes once it runs: the launcher
// reports it as a failed start, as posix_spawn would.

#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kReportFd = 3;

[[noreturn]] void fail(int error)
{
    [[maybe_unused]] ssize_t const written = ::write(kReportFd, &error, sizeof error);
    ::_exit(127);
}

bool parseNumber(char const* text, long& number)
{
    char* end = nullptr;
    errno = 0;
    number = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && errno == 0 && number >= 0;
}

// The signal that tells the end of the parent: one nobody sends a command's group.
int parentEndedSignal()
{
    return SIGRTMIN;
}

// Signals that would end or stop this program when sent to the group are ignored here (the
// program gets them with their default action); faults of its own are not.
void ignoreGroupSignals()
{
    for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
        switch (signalNumber) {
        case SIGKILL:
        case SIGSTOP:
        case SIGCHLD:
        case SIGSEGV:
        case SIGBUS:
        case SIGFPE:
        case SIGILL:
        case SIGTRAP:
        case SIGSYS:
        case SIGABRT:
            continue;
        default:
            if (signalNumber != parentEndedSignal())
                ::signal(signalNumber, SIG_IGN); // fails for the numbers the C library keeps
        }
    }
}

// The program with no signal blocked and every disposition at its default; its pid, or fails.
pid_t spawnProgram(char* argv[])
{
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    int const error = posix_spawn(&pid, argv[0], nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        fail(error);
    return pid;
}

// Whether the program has ended (reaped: its status in status).
bool programEnded(pid_t program, int& status)
{
    pid_t reaped = 0;
    do {
        reaped = ::waitpid(program, &status, WNOHANG);
    } while (reaped < 0 && errno == EINTR);
    return reaped == program;
}

// Ends as the program ended.
[[noreturn]] void endAsProgram(int status)
{
    if (WIFSIGNALED(status)) {
        int const signalNumber = WTERMSIG(status);
        // The program left its core, where it was asked for; this program has none to leave.
        rlimit const noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::signal(signalNumber, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signalNumber);
        ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
        ::kill(::getpid(), signalNumber);
        ::_exit(128 + signalNumber);
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
}

// The parent has ended: the whole group ends, this program last.
[[noreturn]] void endGroup(pid_t program, long graceMs)
{
    ::kill(0, SIGTERM);
    ::kill(0, SIGCONT); // a stopped process would not see it
    sigset_t childEnded;
    sigemptyset(&childEnded);
    sigaddset(&childEnded, SIGCHLD);
    timespec deadline{};
    ::clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += graceMs / 1000;
    deadline.tv_nsec += (graceMs % 1000) * 1000000;
    if (deadline.tv_nsec >= 1000000000) {
        ++deadline.tv_sec;
        deadline.tv_nsec -= 1000000000;
    }
    int status = 0;
    while (!programEnded(program, status)) {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        long long const leftNs = (deadline.tv_sec - now.tv_sec) * 1000000000LL + (deadline.tv_nsec - now.tv_nsec);
        if (leftNs <= 0)
            break;
        timespec const left{static_cast<time_t>(leftNs / 1000000000), static_cast<long>(leftNs % 1000000000)};
        ::sigtimedwait(&childEnded, nullptr, &left);
    }
    ::kill(0, SIGKILL);
    ::_exit(128 + SIGKILL);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4)
        return 2;
    ::fcntl(kReportFd, F_SETFD, FD_CLOEXEC);
    long parent = 0;
    long graceMs = 0;
    // Only the leader of a group of its own may end its group: run otherwise, it would end its
    // starter's.
    if (!parseNumber(argv[1], parent) || !parseNumber(argv[2], graceMs) || ::getpgrp() != ::getpid())
        fail(EINVAL);

    // Both signals wait in line until this program asks for them, so that none is missed.
    sigset_t waited;
    sigemptyset(&waited);
    sigaddset(&waited, SIGCHLD);
    sigaddset(&waited, parentEndedSignal());
    ::sigprocmask(SIG_BLOCK, &waited, nullptr);
    if (::prctl(PR_SET_PDEATHSIG, parentEndedSignal()) != 0)
        fail(errno);
    // A parent that ended before the signal was asked for would never send it: this program then
    // ends at once (the parent is gone, nobody reads the report).
    if (::getppid() != static_cast<pid_t>(parent))
        fail(ESRCH);
    ignoreGroupSignals();

    pid_t const program = spawnProgram(argv + 3);
    ::close(kReportFd);
    for (;;) {
        int const signalNumber = ::sigwaitinfo(&waited, nullptr);
        int status = 0;
        if (signalNumber == SIGCHLD && programEnded(program, status))
            endAsProgram(status);
        if (signalNumber == parentEndedSignal())
            endGroup(program, graceMs);
    }
}
