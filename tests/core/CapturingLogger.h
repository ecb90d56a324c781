/*
 * Collects every (severity, line) pair handed to it behind a mutex, so tests can read what was
 * logged afterwards. Severities are stored as ints, and contains searches for a text fragment at
 * one exact severity. Setting severity, flushing and child links do nothing.
 */
#pragma once
// A host logger for unit tests: keeps every line it is handed.

#include <velmora/logger/ILogger.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

class CapturingLogger : public velmora::logger::ILogger {
public:
    InterfaceInfo const& interfaceInfo() const override
    {
        // One shared default instance, because a reference must outlive the call.
        static InterfaceInfo const info{};
        return info;
    }
    void setLogSeverity(int, int) override {}
    void log(velmora::logger::LogSeverity severity, std::string const& line) override
    {
        // The lock lets several threads log at once without interleaving inside the vector.
        std::lock_guard lock(m_mutex);
        m_lines.emplace_back(severity, line);
    }
    void flush() override {}
    void setChild(std::weak_ptr<velmora::logger::ILogger> const&) override {}
    std::weak_ptr<velmora::logger::ILogger> getChild() const override { return {}; }

    // Returns a copy taken under the lock, so callers can iterate while logging goes on.
    std::vector<std::pair<int, std::string>> lines() const
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    bool contains(int severity, std::string const& fragment) const
    {
        // Iterates over a copy, so the lock isn't held during the search.
        for (auto const& [lineSeverity, text] : lines()) {
            if (lineSeverity == severity && text.find(fragment) != std::string::npos)
                return true;
        }
        return false;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<int, std::string>> m_lines;
};
