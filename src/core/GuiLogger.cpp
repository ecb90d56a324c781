#include "GuiLogger.h"

#include "LoggerModel.h"

namespace velmora::ecs::gui {

GuiLogger::GuiLogger(LoggerModel* model) : m_model(model) {}

InterfaceInfo const& GuiLogger::interfaceInfo() const
{
    static InterfaceInfo const info{"1", "0df9b510-10ad-11ec-b130-b7c7517dbf27", "ILogger", "v0.0.1",
                                    "Logger shared interface", {}};
    return info;
}

void GuiLogger::setLogSeverity(int minimum, int)
{
    m_minimum = minimum;
}

char const* GuiLogger::prefix(int severity)
{
    static char const* const prefixes[] = {"T: ", "D: ", "I: ", "W: ", "E: ", "F: ", "A: "};
    return severity >= 0 && severity <= 6 ? prefixes[severity] : "";
}

void GuiLogger::log(velmora::logger::LogSeverity severity, std::string const& line)
{
    // Severities outside 0 to 6 are not lines of this system.
    if (severity < m_minimum || severity > 6)
        return;
    std::lock_guard lock(m_mutex);
    if (m_model)
        emit m_model->newLogRecord(QString::fromLatin1(prefix(severity)) + QString::fromStdString(line));
}

void GuiLogger::setChild(std::weak_ptr<velmora::logger::ILogger> const& child)
{
    std::lock_guard lock(m_childMutex);
    m_child = child;
}

std::weak_ptr<velmora::logger::ILogger> GuiLogger::getChild() const
{
    std::lock_guard lock(m_childMutex);
    return m_child;
}

void GuiLogger::detach()
{
    std::lock_guard lock(m_mutex);
    m_model = nullptr;
}

} // namespace velmora::ecs::gui
