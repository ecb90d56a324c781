#pragma once
// How long the GUI thread was kept from its event loop at most, measured while the watch lives
// as the longest gap between the ticks of a fast timer on that thread: on the clock, and in the
// processor time the thread spent within the gap, which other work on a loaded machine does not
// lengthen.

#include <QElapsedTimer>
#include <QTimer>

namespace testsupport {

class GuiThreadWatch {
public:
    GuiThreadWatch();
    qint64 longestBlockMs() const { return m_longest; }
    qint64 longestBusyMs() const { return m_longestBusy / 1000000; }

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_lastBusy = 0;     // the thread's processor time, nanoseconds
    qint64 m_longestBusy = 0;
};

} // namespace testsupport
