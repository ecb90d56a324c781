#include "GuiThreadWatch.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

namespace {

qint64 threadProcessorTimeNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

GuiThreadWatch::GuiThreadWatch()
{
    // Made on the GUI thread: "thread-self" is that thread. Its second number is the time spent
    // waiting on a run queue.
    m_schedstat = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    m_clock.start();
    m_lastBusy = threadProcessorTimeNs();
    m_lastReady = readyTimeNs();
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        qint64 const now = m_clock.nsecsElapsed();
        qint64 const busy = threadProcessorTimeNs();
        qint64 const ready = readyTimeNs();
        m_longest = std::max(m_longest, now - m_last - (ready - m_lastReady));
        m_longestBusy = std::max(m_longestBusy, busy - m_lastBusy);
        m_last = now;
        m_lastBusy = busy;
        m_lastReady = ready;
    });
    m_timer.start(2);
}

GuiThreadWatch::~GuiThreadWatch()
{
    if (m_schedstat >= 0)
        ::close(m_schedstat);
}

qint64 GuiThreadWatch::readyTimeNs() const
{
    char text[128] = {};
    if (m_schedstat < 0 || ::pread(m_schedstat, text, sizeof text - 1, 0) <= 0)
        return 0;
    long long running = 0;
    long long waiting = 0;
    return std::sscanf(text, "%lld %lld", &running, &waiting) == 2 ? waiting : 0;
}

} // namespace testsupport
