#pragma once
// The module's line writer. A LOG lives for one statement: the pieces streamed into it make one
// line, which is handed to the host's logger when the statement ends. Lines written before the
// host's logger is attached are dropped.

#include <velmora/logger/ILogger.h>

#include <QByteArray>
#include <QString>

#include <memory>
#include <sstream>
#include <string>

namespace velmora::logger {

class LOG {
public:
    explicit LOG(LogSeverity severity);
    explicit LOG(int severity) : LOG(static_cast<LogSeverity>(severity)) {}
    ~LOG();
    LOG(LOG const&) = delete;
    LOG& operator=(LOG const&) = delete;

    LOG& operator<<(QString const& text);
    LOG& operator<<(QByteArray const& bytes);
    LOG& operator<<(bool value);
    template <typename T>
    LOG& operator<<(T const& value)
    {
        m_stream << value;
        return *this;
    }

    // The host's logger; assigned once when the host hands over its interface manager.
    static std::weak_ptr<ILogger> m_logger;

private:
    LogSeverity m_severity;
    std::ostringstream m_stream;
};

} // namespace velmora::logger

// Tag of the line header; a source file may define its own before including this header.
#ifndef ECS_LOG_TAG
#define ECS_LOG_TAG "Ecs"
#endif

// "[Tag] path:line function() message"
#define ECS_LOG(severity)                                                                  \
    ::velmora::logger::LOG(severity) << "[" ECS_LOG_TAG "] " << __FILE__ << ":" << __LINE__ \
                                     << " " << __func__ << "() "
// Short form for one-phrase error messages: one more blank before the message.
#define ECS_LOG_ERROR(severity) ECS_LOG(severity) << " "
