#pragma once
// The host's logger.

#include <velmora/interface_manager/IBaseInterface.h>

#include <cstdint>
#include <memory>
#include <string>

namespace velmora::logger {

enum LogSeverity : std::int32_t {
    TRACE = 0,
    DEBUG = 1,
    INFO = 2,
    WARNING = 3,
    ERROR = 4,
    FATAL = 5,
    ALERT = 6,
};

class ILogger : public ISharedInterface {
public:
    // Lines outside [minimum, maximum] are dropped by the logger.
    virtual void setLogSeverity(int minimum, int maximum) = 0;
    // Called from any thread; each call is one whole line.
    virtual void log(LogSeverity severity, std::string const& line) = 0;
    virtual void flush() = 0;
    // Every logged line is passed on to the attached child; an empty reference detaches.
    virtual void setChild(std::weak_ptr<ILogger> const& child) = 0;
    virtual std::weak_ptr<ILogger> getChild() const = 0;
};

} // namespace velmora::logger
