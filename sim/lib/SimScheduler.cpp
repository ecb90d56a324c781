/*
 * Runs delayed jobs on one worker thread. after() files each job in a time-ordered multimap under
 * the mutex and wakes the thread. run() sleeps until the earliest due time and runs that job with
 * the mutex released. The destructor sets the stop flag, wakes the thread and joins it.
 */
#include "SimScheduler.h"

#include <pthread.h>

namespace sim {

// m_thread is declared after every other member, so the mutex, queue and flag exist before run()
// starts on the new thread.
SimScheduler::SimScheduler() : m_thread([this] { run(); }) {}

SimScheduler::~SimScheduler()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void SimScheduler::after(std::chrono::milliseconds delay, std::function<void()> job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.emplace(std::chrono::steady_clock::now() + delay, std::move(job));
    }
    m_wake.notify_all();
}

void SimScheduler::run()
{
    pthread_setname_np(pthread_self(), "sim-scheduler");
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_jobs.empty()) {
            m_wake.wait(lock);
            continue;
        }
        auto const due = m_jobs.begin()->first;
        if (std::chrono::steady_clock::now() < due) {
            m_wake.wait_until(lock, due);
            continue;
        }
        std::function<void()> job = std::move(m_jobs.begin()->second);
        m_jobs.erase(m_jobs.begin());
        // The lock is released while the job runs, so a job may call after() without deadlocking,
        // and new jobs can be filed meanwhile.
        lock.unlock();
        job();
        lock.lock();
    }
}

} // namespace sim
