#include "HeapTrimmer.h"

#include <malloc.h>
#include <pthread.h>

namespace sim {

HeapTrimmer::HeapTrimmer(std::chrono::milliseconds interval)
    : m_thread([this, interval] { run(interval); })
{
}

HeapTrimmer::~HeapTrimmer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

std::size_t HeapTrimmer::trims() const
{
    std::lock_guard lock(m_mutex);
    return m_trims;
}

void HeapTrimmer::run(std::chrono::milliseconds interval)
{
    pthread_setname_np(pthread_self(), "sim-heap-trim");
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, interval, [this] { return m_stopping; })) {
        lock.unlock();
        // Each arena is locked only while it is trimmed, so an allocating thread waits at most
        // for one arena's pages.
        malloc_trim(0);
        lock.lock();
        ++m_trims;
    }
}

} // namespace sim
