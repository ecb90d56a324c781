// ecs-child-tether PARENT-PID PROGRAM [ARGUMENT...]
//
// Runs the program so that it ends with the process that started it, however that process ends
// (killed outright included): the launcher (Launcher.h) starts every command through it, since
// posix_spawn runs no code of ours in the child that could ask the kernel for a parent-death
// signal. The signal is kept across exec. It is sent when the THREAD that started this program
// ends, not only the process: the launcher's callers start children from threads that outlive
// them.
//
// The program is a path (the launcher looks names up on its own PATH). Why it could not be run is
// written as an errno value (an int) on descriptor 3, which closes at the program's exec: the
// launcher reports it as a failed start, as posix_spawn would.

#include <sys/prctl.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kReportFd = 3;

[[noreturn]] void fail(int error)
{
    [[maybe_unused]] ssize_t const written = ::write(kReportFd, &error, sizeof error);
    ::_exit(127);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3)
        return 2;
    ::fcntl(kReportFd, F_SETFD, FD_CLOEXEC);
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
        fail(errno);
    // A parent that ended before the signal was asked for would never send it: this program then
    // ends at once (the parent is gone, nobody reads the report).
    char* end = nullptr;
    long const parent = std::strtol(argv[1], &end, 10);
    if (end == argv[1] || *end != '\0' || ::getppid() != static_cast<pid_t>(parent))
        fail(ESRCH);
    ::execv(argv[2], argv + 2);
    fail(errno);
}
