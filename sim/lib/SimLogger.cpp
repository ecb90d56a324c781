/*
 * Writes each log line, time-stamped and named by its severity, to stderr, an append-only file and
 * an attached child, and keeps the newest lines for tests. write does the filtering, keeping and
 * file output under m_mutex, and calls the child only after releasing it. Qt messages of INFO,
 * WARNING and CRITICAL go into the SimLogger given to setQtMessageLogger. Up to 1000 are buffered
 * while no logger exists and replayed to its file when one is set. None of this routing happens
 * until logQtMessages installs the handler.
 */
#include "SimLogger.h"

#include <velmora/InterfaceIds.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QThread>
#include <QtGlobal>

#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sim {

namespace {
char const* const kSeverityNames[] = {"TRACE", "DEBUG", "INFO", "WARNING", "ERROR", "FATAL",
                                      "ALERT"};

char const* severityName(int severity)
{
    // Severities 0 to 6 index the table; any other value prints as UNKNOWN.
    return severity >= 0 && severity <= 6 ? kSeverityNames[severity] : "UNKNOWN";
}

// The log file opened for appending as the module opens a file: the entry is looked at first and
// only a regular file is opened, never through a link and without waiting (a pipe's open would hold
// the start until someone reads it, and SIGTERM would not end the wait); what was opened must
// still be that file. Null, and why in `why`, when refused.
std::FILE* openLogFile(QString const& path, std::string& why)
{
    QByteArray const name = QFile::encodeName(path);
    struct stat entry = {};
    // lstat looks at the entry itself, so a link is seen as a link and not as its target; a
    // missing file is allowed and is created by the open below.
    bool const present = ::lstat(name.constData(), &entry) == 0;
    if (present && S_ISLNK(entry.st_mode)) {
        why = "is a link: nothing is written through it";
        return nullptr;
    }
    if (present && !S_ISREG(entry.st_mode)) {
        why = "is not a regular file: not written";
        return nullptr;
    }
    int const descriptor = ::open(name.constData(),
                                  O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        why = std::string("cannot be opened: ") + std::strerror(errno);
        return nullptr;
    }
    struct stat status = {};
    // Device and inode must match what lstat saw, so an entry replaced between the two calls is
    // refused; a file this open created has nothing to compare against and only needs to be
    // regular.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) ||
        (present && (status.st_dev != entry.st_dev || status.st_ino != entry.st_ino))) {
        ::close(descriptor);
        why = "was swapped for something else while it was opened: not written";
        return nullptr;
    }
    // O_NONBLOCK was needed only for the open; clearing it makes later writes block normally
    // before the descriptor becomes an appending stdio stream.
    int const flags = ::fcntl(descriptor, F_GETFL);
    std::FILE* file = flags >= 0 && ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0
                          ? ::fdopen(descriptor, "a")
                          : nullptr;
    if (!file) {
        ::close(descriptor);
        why = "cannot be opened";
    }
    return file;
}

} // namespace

SimLogger::SimLogger(QString const& logFile, bool echo) : m_echo(echo)
{
    if (logFile.isEmpty())
        return;
    std::string why;
    m_file = openLogFile(logFile, why);
    // A refused file is reported through log itself; with m_file null the warning goes only to
    // stderr when echo is on, to the kept lines and to the child.
    if (!m_file)
        log(velmora::logger::WARNING, "host: the log file " + logFile.toStdString() + " " + why +
                                          "; the lines go to standard error only");
}

SimLogger::~SimLogger()
{
    if (m_file)
        std::fclose(m_file);
}

InterfaceInfo const& SimLogger::interfaceInfo() const
{
    static InterfaceInfo const info{"0", velmora::interface_ids::kLogger, "ILogger", "v1.0.0",
                                    "simulated bridge logger", {}};
    return info;
}

void SimLogger::setLogSeverity(int minimum, int maximum)
{
    std::lock_guard lock(m_mutex);
    m_minimum = minimum;
    m_maximum = maximum;
}

void SimLogger::log(velmora::logger::LogSeverity severity, std::string const& line)
{
    write(severity, line, m_echo);
}

void SimLogger::logToFile(velmora::logger::LogSeverity severity, std::string const& line)
{
    write(severity, line, false);
}

void SimLogger::write(velmora::logger::LogSeverity severity, std::string const& line, bool echo)
{
    std::shared_ptr<velmora::logger::ILogger> child;
    {
        std::lock_guard lock(m_mutex);
        child = m_child.lock();
        // The range is inclusive at both ends; a filtered line is neither kept, written nor passed
        // on, although the child pointer was already taken.
        if (severity < m_minimum || severity > m_maximum)
            return;
        auto const* application = QCoreApplication::instance();
        // A line is kept before any output, flagged with whether it was written on the Qt
        // application's thread; the flag is false when no application object exists.
        m_lines.push(
            {severity, line, application && QThread::currentThread() == application->thread()});
        std::string const stamp =
            QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toStdString();
        if (echo)
            std::fprintf(stderr, "%s %s %s\n", stamp.c_str(), severityName(severity), line.c_str());
        if (m_file) {
            std::fprintf(m_file, "%s %s %s\n", stamp.c_str(), severityName(severity), line.c_str());
            // Flushed after every line so the file holds each line as soon as it is logged.
            std::fflush(m_file);
        }
    }
    // Outside the lock: the child may log back into its own sinks.
    if (child)
        child->log(severity, line);
}

void SimLogger::flush()
{
    std::lock_guard lock(m_mutex);
    if (m_file)
        std::fflush(m_file);
}

void SimLogger::setChild(std::weak_ptr<velmora::logger::ILogger> const& child)
{
    std::lock_guard lock(m_mutex);
    m_child = child;
}

std::weak_ptr<velmora::logger::ILogger> SimLogger::getChild() const
{
    std::lock_guard lock(m_mutex);
    return m_child;
}

std::vector<LoggedLine> SimLogger::lines() const
{
    std::lock_guard lock(m_mutex);
    return m_lines.toVector();
}

std::vector<LoggedLine> SimLogger::linesContaining(std::string const& fragment) const
{
    std::vector<LoggedLine> found;
    // Filters a copy taken under the lock; the match is a case-sensitive substring search.
    for (auto const& line : lines()) {
        if (line.text.find(fragment) != std::string::npos)
            found.push_back(line);
    }
    return found;
}

namespace {

// Far more than an installation writes before its bridge's logger is there.
constexpr std::size_t kMaxEarlyMessages = 1000;

struct QtMessages {
    std::mutex mutex;
    std::weak_ptr<SimLogger> logger;
    std::vector<std::pair<velmora::logger::LogSeverity, std::string>> early;
    QtMessageHandler previous = nullptr;
};

// Never destroyed: a message may come while the process ends.
QtMessages& qtMessages()
{
    static auto* const messages = new QtMessages;
    return *messages;
}

// Set while a message is handed to a logger: whatever the logger's child says meanwhile goes to
// stderr, not round again.
thread_local bool handingOver = false;

std::optional<velmora::logger::LogSeverity> severityOf(QtMsgType type)
{
    switch (type) {
    case QtInfoMsg:
        return velmora::logger::INFO;
    case QtWarningMsg:
        return velmora::logger::WARNING;
    case QtCriticalMsg:
        return velmora::logger::ERROR;
    case QtDebugMsg:
    case QtFatalMsg:
        break;
    }
    return std::nullopt;
}

void handleQtMessage(QtMsgType type, QMessageLogContext const& context, QString const& message)
{
    QtMessages& messages = qtMessages();
    std::optional<velmora::logger::LogSeverity> const severity = severityOf(type);
    std::shared_ptr<SimLogger> logger;
    // Debug and fatal messages skip the logger and go only to the previous handler, as does any
    // message raised while this thread is already handing one over.
    if (severity && !handingOver) {
        std::lock_guard lock(messages.mutex);
        logger = messages.logger.lock();
        // With no logger, the message is buffered up to kMaxEarlyMessages; past that it reaches
        // only the previous handler and never a later log file.
        if (!logger && messages.early.size() < kMaxEarlyMessages)
            messages.early.emplace_back(*severity, message.toStdString());
    }
    // A buffered message also goes to the previous handler at once, which is why the replay later
    // writes it to the file alone.
    if (!logger) {
        if (messages.previous)
            messages.previous(type, context, message);
        return;
    }
    // The logger echoes to stderr itself, so the previous handler is not called for this message.
    handingOver = true;
    logger->log(*severity, message.toStdString());
    handingOver = false;
}

} // namespace

void logQtMessages()
{
    QtMessages& messages = qtMessages();
    std::lock_guard lock(messages.mutex);
    // The replaced handler is kept, so messages the logger does not take still reach it.
    messages.previous = qInstallMessageHandler(handleQtMessage);
}

void setQtMessageLogger(std::weak_ptr<SimLogger> const& logger)
{
    QtMessages& messages = qtMessages();
    std::vector<std::pair<velmora::logger::LogSeverity, std::string>> early;
    std::shared_ptr<SimLogger> const alive = logger.lock();
    {
        std::lock_guard lock(messages.mutex);
        messages.logger = logger;
        // The buffer is taken only when the logger is alive, so an expired pointer leaves the
        // messages waiting for a later logger.
        if (alive)
            early.swap(messages.early);
    }
    // Replayed outside the lock because the logger's child may emit Qt messages, whose handler
    // takes the same mutex; each replayed line still passes the logger's severity range.
    for (auto const& [severity, line] : early)
        alive->logToFile(severity, line);
}

} // namespace sim
