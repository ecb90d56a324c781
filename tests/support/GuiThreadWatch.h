#pragma once
// How long the GUI thread was kept from its event loop at most, measured while the watch lives
// as the longest gap between the ticks of a fast timer on that thread: on the clock, less the time
// the thread stood ready to run while the processors served other programs (a loaded machine, not
// the code: the thread's work and waits count), and in the processor time the thread spent within
// the gap.

#include <QElapsedTimer>
#include <QTimer>

namespace testsupport {

class GuiThreadWatch {
public:
    GuiThreadWatch();
    ~GuiThreadWatch();
    GuiThreadWatch(GuiThreadWatch const&) = delete;
    GuiThreadWatch& operator=(GuiThreadWatch const&) = delete;

    qint64 longestBlockMs() const { return m_longest / 1000000; }
    qint64 longestBusyMs() const { return m_longestBusy / 1000000; }

private:
    // The thread's time spent ready to run without a processor, nanoseconds (0 where the system
    // does not count it).
    qint64 readyTimeNs() const;

    QElapsedTimer m_clock;
    QTimer m_timer;
    int m_schedstat = -1;      // the GUI thread's scheduler statistics, open while the watch lives
    qint64 m_last = 0;         // nanoseconds on the clock
    qint64 m_longest = 0;
    qint64 m_lastBusy = 0;     // the thread's processor time, nanoseconds
    qint64 m_longestBusy = 0;
    qint64 m_lastReady = 0;
};

} // namespace testsupport
