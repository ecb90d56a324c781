#include "GuiThreadWatch.h"

#include <algorithm>
#include <ctime>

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
    m_clock.start();
    m_lastBusy = threadProcessorTimeNs();
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        qint64 const now = m_clock.elapsed();
        qint64 const busy = threadProcessorTimeNs();
        m_longest = std::max(m_longest, now - m_last);
        m_longestBusy = std::max(m_longestBusy, busy - m_lastBusy);
        m_last = now;
        m_lastBusy = busy;
    });
    m_timer.start(2);
}

} // namespace testsupport
