#pragma once
// A thread of its own that runs small jobs when they fall due, for the stand-ins that answer
// later (a workstation that replies after a while, a synchronisation that takes its time).
// Jobs still waiting when it is destroyed are dropped.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace sim {

class SimScheduler {
public:
    SimScheduler();
    ~SimScheduler();
    SimScheduler(SimScheduler const&) = delete;
    SimScheduler& operator=(SimScheduler const&) = delete;

    // Runs `job` on the scheduler's thread after `delay`. Called from any thread.
    void after(std::chrono::milliseconds delay, std::function<void()> job);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace sim
