/*
 * Hands sensor trace sentences to the registered callbacks on a worker thread of its own. deliver
 * queues a sentence only while its sensor has a callback. run takes one sentence at a time, keeps
 * it as the latest of its formatter for that sensor, and calls every callback's formatted, raw and
 * sorted traces with the lock released. drain waits until the queue is empty and no delivery is
 * running.
 */
#include "SimSensorTraces.h"

#include <algorithm>

namespace sim {

SimSensorTraces::SimSensorTraces() : m_thread([this] { run(); }) {}

// run checks m_stopping before the queue, so sentences still queued at destruction are never
// delivered.
SimSensorTraces::~SimSensorTraces()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void SimSensorTraces::start(std::string const& sensorId,
                            std::shared_ptr<velmora::sensors::ISensorTraceCallback> const& callback)
{
    if (!callback)
        return;
    std::lock_guard lock(m_mutex);
    // A multimap entry: the same callback started twice is called twice for each sentence, and
    // stop removes every copy of it.
    m_callbacks.emplace(sensorId, callback);
}

void SimSensorTraces::stop(std::string const& sensorId,
                           std::shared_ptr<velmora::sensors::ISensorTraceCallback> const& callback)
{
    std::lock_guard lock(m_mutex);
    auto [first, last] = m_callbacks.equal_range(sensorId);
    for (auto it = first; it != last;)
        it = it->second == callback ? m_callbacks.erase(it) : std::next(it);
    // With the last callback gone, the sensor's sorted trace is forgotten, so a later start begins
    // with an empty one.
    if (m_callbacks.count(sensorId) == 0)
        m_sorted.erase(sensorId);
}

std::size_t SimSensorTraces::callbacks(std::string const& sensorId) const
{
    std::lock_guard lock(m_mutex);
    return m_callbacks.count(sensorId);
}

void SimSensorTraces::deliver(std::string const& sensorId, std::string const& formatter, std::string const& sentence,
                              std::chrono::system_clock::time_point received)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_callbacks.count(sensorId) == 0)
            return;
        m_queue.push_back({sensorId, formatter, sentence, received});
    }
    m_wake.notify_one();
}

void SimSensorTraces::drain()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void SimSensorTraces::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping)
            return;
        Sentence const sentence = std::move(m_queue.front());
        m_queue.pop_front();
        std::vector<std::shared_ptr<velmora::sensors::ISensorTraceCallback>> receivers;
        auto [first, last] = m_callbacks.equal_range(sentence.sensorId);
        for (auto it = first; it != last; ++it)
            receivers.push_back(it->second);
        if (receivers.empty()) {
            // Its sensor's last callback stopped after it was queued: dropped, and drain() told
            // when it was the last one.
            if (m_queue.empty())
                m_idle.notify_all();
            continue;
        }
        // The sorted map is copied while the lock is held, because deliver and stop may change it
        // once the lock is released.
        Sorted& sorted = m_sorted[sentence.sensorId];
        sorted[sentence.formatter] = {sentence.received, sentence.text};
        Sorted const latest = sorted;
        // Keeps drain waiting while the callbacks run without the lock, even though the queue may
        // already be empty.
        m_busy = true;
        lock.unlock();
        // Only the raw trace carries the line end; the formatted trace gets the bare sentence.
        std::string const line = sentence.text + "\r\n";
        std::vector<char> const raw(line.begin(), line.end());
        for (auto const& receiver : receivers) {
            receiver->formatedTrace(sentence.text);
            receiver->rawTrace(raw);
            receiver->sortedTrace(latest);
        }
        lock.lock();
        m_busy = false;
        if (m_queue.empty())
            m_idle.notify_all();
    }
}

} // namespace sim
