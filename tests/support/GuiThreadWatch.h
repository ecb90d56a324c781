#pragma once
// How long the GUI thread was kept from its event loop at most, measured while the watch lives
// as the longest gap between the ticks of a fast timer on that thread.

#include <QElapsedTimer>
#include <QTimer>

namespace testsupport {

class GuiThreadWatch {
public:
    GuiThreadWatch();
    qint64 longestBlockMs() const { return m_longest; }

private:
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

} // namespace testsupport
