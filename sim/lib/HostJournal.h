#pragma once
// What the module asked of the host and the stand-in modules, in order (the newest entries);
// read by tests.

#include "RecentRecords.h"

#include <mutex>
#include <string>
#include <vector>

namespace sim {

class HostJournal {
public:
    void record(std::string entry)
    {
        std::lock_guard lock(m_mutex);
        m_entries.push(std::move(entry));
    }
    std::vector<std::string> entries() const
    {
        std::lock_guard lock(m_mutex);
        return m_entries.toVector();
    }

private:
    mutable std::mutex m_mutex;
    RecentRecords<std::string> m_entries;
};

} // namespace sim
