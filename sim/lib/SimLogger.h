#pragma once
// The simulated bridge's logger: every line with a time stamp and its severity to stderr and to a
// log file, filtered by the severity range, and passed on to an attached child. Safe to call
// from any thread. Keeps the lines it logged for inspection by tests.

#include "RecentRecords.h"

#include <velmora/logger/ILogger.h>

#include <QString>


#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

struct LoggedLine {
    int severity;
    std::string text;
    bool onGuiThread = false; // written on the thread of the Qt application object
};

class SimLogger : public velmora::logger::ILogger {
public:
    // An empty file name writes to stderr only; echo false keeps stderr quiet (tests).
    explicit SimLogger(QString const& logFile = {}, bool echo = true);
    ~SimLogger() override;

    InterfaceInfo const& interfaceInfo() const override;
    void setLogSeverity(int minimum, int maximum) override;
    void log(velmora::logger::LogSeverity severity, std::string const& line) override;
    void flush() override;
    void setChild(std::weak_ptr<velmora::logger::ILogger> const& child) override;
    std::weak_ptr<velmora::logger::ILogger> getChild() const override;

    // The lines logged, the newest kKeptLines of them.
    static constexpr std::size_t kKeptLines = 20000;
    std::vector<LoggedLine> lines() const;
    // Lines whose text contains the fragment.
    std::vector<LoggedLine> linesContaining(std::string const& fragment) const;

    // As log, to the log file alone: a line already written to stderr (see logQtMessages).
    void logToFile(velmora::logger::LogSeverity severity, std::string const& line);

private:
    void write(velmora::logger::LogSeverity severity, std::string const& line, bool echo);

    mutable std::mutex m_mutex;
    std::FILE* m_file = nullptr;
    bool m_echo;
    int m_minimum = 0;
    int m_maximum = 6;
    std::weak_ptr<velmora::logger::ILogger> m_child;
    RecentRecords<LoggedLine> m_lines{kKeptLines};
};

// The host program's Qt messages from INFO up go to the bridge's log (its file and stderr) rather
// than to stderr alone: the stand-ins write their refusals so (qWarning), and a bridge's log must
// hold them. Messages that come while no bridge's logger is there (the installation writes before
// the bridge exists) go to stderr at once and to the next logger's file when it comes. Installed
// by the host program alone: a test program keeps its own handler, which fails a test on a
// warning it did not expect.
void logQtMessages();
// The logger that takes the Qt messages from now on: each bridge's, as it is made.
void setQtMessageLogger(std::weak_ptr<SimLogger> const& logger);

} // namespace sim
