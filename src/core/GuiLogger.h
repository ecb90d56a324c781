#pragma once
// The live view's child logger: attached to the host's logger while the log page traces, it turns
// every line into a LoggerModel::newLogRecord text with the severity's prefix ("T: " ... "A: ").
//
// Threads: log() runs on whatever thread wrote the line. The host may still hold this logger and
// hand it a line while its model is being destroyed: detach() clears the model pointer under the
// same lock that log() holds while it emits, so no line reaches a destroyed model.

#include <velmora/logger/ILogger.h>

#include <atomic>
#include <mutex>

namespace velmora::ecs::gui {

class LoggerModel;

class GuiLogger : public velmora::logger::ILogger {
public:
    explicit GuiLogger(LoggerModel* model);

    InterfaceInfo const& interfaceInfo() const override;
    void setLogSeverity(int minimum, int maximum) override;
    void log(velmora::logger::LogSeverity severity, std::string const& line) override;
    void flush() override {}
    void setChild(std::weak_ptr<velmora::logger::ILogger> const& child) override;
    std::weak_ptr<velmora::logger::ILogger> getChild() const override;

    // The model is going away: no line reaches it from now on.
    void detach();

    // "T: " for 0 up to "A: " for 6; empty for any other value.
    static char const* prefix(int severity);

private:
    // Recursive: a receiver connected directly on the writing thread may log again.
    std::recursive_mutex m_mutex;
    LoggerModel* m_model;
    std::atomic<int> m_minimum{0};
    mutable std::mutex m_childMutex;
    std::weak_ptr<velmora::logger::ILogger> m_child;
};

} // namespace velmora::ecs::gui
