#pragma once
// Gives the allocator's free memory back to the system at a steady pace, on a thread of its own.
//
// The bridge's threads allocate and free small blocks all the time (sentences, events, target
// updates). The allocator keeps what was freed inside its arenas, and across a dozen threads those
// free pages add up: a bridge with a thousand AIS targets grew by minutes while its live heap stood
// still. A trim every half minute returns every whole free page of every arena; what is in use stays.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

namespace sim {

class HeapTrimmer {
public:
    static constexpr std::chrono::milliseconds kDefaultInterval{30'000};

    explicit HeapTrimmer(std::chrono::milliseconds interval = kDefaultInterval);
    // Stops the thread at once, whatever is left of its interval.
    ~HeapTrimmer();
    HeapTrimmer(HeapTrimmer const&) = delete;
    HeapTrimmer& operator=(HeapTrimmer const&) = delete;

    // The trims done so far.
    std::size_t trims() const;

private:
    void run(std::chrono::milliseconds interval);

    mutable std::mutex m_mutex; // guards m_stopping and m_trims
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::size_t m_trims = 0;
    std::thread m_thread;
};

} // namespace sim
