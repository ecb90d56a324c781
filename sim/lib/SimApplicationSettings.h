#pragma once
// The simulated bridge's application settings: the eight application folders under one root
// folder, and the logger settings record saved to "logger.json" there.

#include <velmora/application_settings/IApplicationSettings.h>

#include <QString>

#include <functional>
#include <memory>

namespace sim {

class SimLoggerSettings : public velmora::application_settings::LoggerSettings {
public:
    explicit SimLoggerSettings(QString filePath);
    void save() override;
    // Reads the saved record; keeps the defaults when there is none or it is damaged.
    void load();
    // Called after every save (the host applies the new settings).
    std::function<void()> onSaved;

private:
    QString m_filePath;
};

class SimApplicationSettings : public velmora::application_settings::IApplicationSettings {
public:
    // Folder names below the root, by position.
    static char const* const kFolderNames[8];

    explicit SimApplicationSettings(QString const& rootFolder);

    InterfaceInfo const& interfaceInfo() const override;
    velmora::application_settings::ApplicationPaths const& getApplicationPaths() const override;
    std::weak_ptr<velmora::application_settings::LoggerSettings> getLoggerSettings() override;

    std::shared_ptr<SimLoggerSettings> loggerSettings() const { return m_loggerSettings; }

private:
    velmora::application_settings::ApplicationPaths m_paths;
    std::shared_ptr<SimLoggerSettings> m_loggerSettings;
};

} // namespace sim
