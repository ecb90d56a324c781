#pragma once
// The stand-in system-log writer: keeps the lines written through system_logger::impl() (with
// their syslog priority) instead of writing them to syslog, and passes each on to an optional
// listener (the bridge's log). Any thread.

#include "RecentRecords.h"

#include <velmora/logger/SystemLogger.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

class SimSystemLogger : public system_logger::node450_logger {
public:
    struct Line {
        int priority;
        std::string text;
    };
    using Listener = std::function<void(Line const& line)>;

    explicit SimSystemLogger(Listener listener = {}) : m_listener(std::move(listener)) {}

    void write(int priority, std::string const& line) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_lines.push({priority, line});
        }
        if (m_listener)
            m_listener({priority, line});
    }
    std::vector<Line> lines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines.toVector();
    }

private:
    Listener const m_listener;
    mutable std::mutex m_mutex;
    RecentRecords<Line> m_lines;
};

} // namespace sim
