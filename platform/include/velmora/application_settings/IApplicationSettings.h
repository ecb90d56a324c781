#pragma once
// The host's application settings: the application folders and the shared logger settings.

#include <velmora/interface_manager/IBaseInterface.h>

#include <array>
#include <memory>
#include <string>

namespace velmora::application_settings {

// Eight folder paths, used by position:
// 3 password files per user; 4 configuration root; 5 presets and saved configurations;
// 6 data (radar recordings, odometer); 0, 1, 2 and 7 are only handed on to the backup.
using ApplicationPaths = std::array<std::string, 8>;

// Shared logger settings record of the host.
class LoggerSettings {
public:
    virtual ~LoggerSettings() = default;
    std::string loggerType = "console"; // "syslog" or "console"
    int severity = 0;                   // 0 to 6
    virtual void save() = 0;
};

class IApplicationSettings : public ISharedInterface {
public:
    virtual ApplicationPaths const& getApplicationPaths() const = 0;
    virtual std::weak_ptr<LoggerSettings> getLoggerSettings() = 0;
};

} // namespace velmora::application_settings
