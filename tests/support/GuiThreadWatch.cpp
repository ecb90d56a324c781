#include "GuiThreadWatch.h"

#include <algorithm>

namespace testsupport {

GuiThreadWatch::GuiThreadWatch()
{
    m_clock.start();
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        qint64 const now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    });
    m_timer.start(2);
}

} // namespace testsupport
