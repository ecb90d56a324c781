// ecs-host-tether PARENT-PID COMMAND [ARGUMENT...]
//
// Runs the command so that it ends with the process that started it, even when that process is
// killed outright: the simulated bridge's daemons (its message bus, NetworkManager's stand-in)
// must not outlive an ecs-host ended by SIGKILL. The kernel's parent-death signal is kept across
// exec; it is sent when the thread that started this program ends, so the starter runs it from a
// thread that lives as long as the daemon should.

#include <sys/prctl.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fputs("usage: ecs-host-tether PARENT-PID COMMAND [ARGUMENT...]\n", stderr);
        return 2;
    }
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) {
        std::perror("ecs-host-tether: prctl");
        return 2;
    }
    // A parent that ended before the signal was asked for would never send it.
    if (getppid() != static_cast<pid_t>(std::strtol(argv[1], nullptr, 10)))
        return 2;
    execvp(argv[2], argv + 2);
    std::perror("ecs-host-tether: exec");
    return 127;
}
