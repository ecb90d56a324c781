#pragma once
// What a stand-in keeps of the calls it received, for the tests' inspection: the newest records
// only, so that a bridge running for a day holds as much as one running for a minute. The caller
// guards it with its own mutex.

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace sim {

template <typename Record>
class RecentRecords {
public:
    // Enough for any single test's scenario and for looking back over the last minutes of a run.
    static constexpr std::size_t kDefaultCapacity = 10000;

    explicit RecentRecords(std::size_t capacity = kDefaultCapacity) : m_capacity(capacity > 0 ? capacity : 1) {}

    // Keeps the record; the oldest one goes when the capacity is reached.
    void push(Record record)
    {
        if (m_records.size() == m_capacity)
            m_records.pop_front();
        m_records.push_back(std::move(record));
        ++m_pushed;
    }
    void clear()
    {
        m_records.clear();
        m_pushed = 0;
    }
    // Every record pushed since the start or the last clear, kept or not.
    std::size_t pushed() const { return m_pushed; }
    std::size_t size() const { return m_records.size(); }
    bool empty() const { return m_records.empty(); }
    std::size_t capacity() const { return m_capacity; }
    Record& back() { return m_records.back(); }
    Record& operator[](std::size_t index) { return m_records[index]; }
    std::vector<Record> toVector() const { return {m_records.begin(), m_records.end()}; }

    auto begin() { return m_records.begin(); }
    auto end() { return m_records.end(); }
    auto begin() const { return m_records.begin(); }
    auto end() const { return m_records.end(); }
    auto rbegin() { return m_records.rbegin(); }
    auto rend() { return m_records.rend(); }

private:
    std::size_t m_capacity;
    std::deque<Record> m_records;
    std::size_t m_pushed = 0;
};

} // namespace sim
