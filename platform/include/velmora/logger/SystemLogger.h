#pragma once
// The system-log writer shared by the product family's modules in one process: one writer,
// created on first use, with the identity under which its lines appear. A host may put its own
// writer in place before it loads the modules.

#include <syslog.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace system_logger {

class node450_logger {
public:
    virtual ~node450_logger() = default;

    void setIdentity(std::string identity)
    {
        std::lock_guard lock(m_mutex);
        m_identity = std::move(identity);
    }
    std::string identity() const
    {
        std::lock_guard lock(m_mutex);
        return m_identity;
    }
    // One line at a syslog priority (LOG_NOTICE, ...); called from any thread.
    virtual void write(int priority, std::string const& line)
    {
        // The line is the argument, never the format: a '%' in it is written as it stands.
        syslog(priority, "%s", line.c_str());
    }

private:
    mutable std::mutex m_mutex;
    std::string m_identity;
};

namespace detail {
inline std::shared_ptr<node450_logger>& slot()
{
    static std::shared_ptr<node450_logger> writer;
    return writer;
}
} // namespace detail

// The process-wide writer.
inline node450_logger& impl()
{
    std::shared_ptr<node450_logger>& writer = detail::slot();
    auto current = std::atomic_load(&writer);
    if (!current) {
        std::shared_ptr<node450_logger> created = std::make_shared<node450_logger>();
        if (std::atomic_compare_exchange_strong(&writer, &current, created))
            current = created;
    }
    return *current;
}

// Puts a writer in place of the process-wide one (for a host or a test). The one it replaces
// stays alive for the rest of the process: a caller may still be writing through impl().
inline void install(std::shared_ptr<node450_logger> writer)
{
    static std::mutex retiredMutex;
    static std::vector<std::shared_ptr<node450_logger>> retired;
    std::shared_ptr<node450_logger> old = std::atomic_exchange(&detail::slot(), std::move(writer));
    std::lock_guard lock(retiredMutex);
    retired.push_back(std::move(old));
}

} // namespace system_logger
