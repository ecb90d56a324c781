#include "Log.h"

namespace velmora::logger {

std::weak_ptr<ILogger> LOG::m_logger;

LOG::LOG(LogSeverity severity) : m_severity(severity) {}

LOG::~LOG()
{
    try {
        if (auto logger = m_logger.lock())
            logger->log(m_severity, m_stream.str());
    } catch (...) {
        // A line that cannot be handed over is lost; the writer never throws.
    }
}

LOG& LOG::operator<<(QString const& text)
{
    return *this << text.toUtf8();
}

LOG& LOG::operator<<(QByteArray const& bytes)
{
    m_stream.write(bytes.constData(), bytes.size());
    return *this;
}

LOG& LOG::operator<<(bool value)
{
    m_stream << (value ? '1' : '0');
    return *this;
}

} // namespace velmora::logger
