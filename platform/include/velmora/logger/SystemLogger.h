#pragma once
// The system-log writer shared by the product family's modules in one process: one writer,
// created on first use, with the identity under which its lines appear. The process's program
// owns it and publishes it under the C name "system_logger_process_writer"; a module loaded into
// the program finds it there, and a program that publishes none (a test) uses its own. A host may
// put its own writer in place before it loads the modules.

#include <dlfcn.h>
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

// This program's own writer (the one a program publishes).
inline node450_logger& local()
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

// The process-wide writer: the program's published one, else this binary's own.
inline node450_logger& impl()
{
    using Published = node450_logger* (*)();
    static Published const published = reinterpret_cast<Published>(dlsym(RTLD_DEFAULT, "system_logger_process_writer"));
    node450_logger* const writer = published ? published() : nullptr;
    return writer ? *writer : local();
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
