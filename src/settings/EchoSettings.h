#pragma once
// Echo-sounder settings.

#include "SettingsStore.h"

namespace velmora::ecs::settings {

class EchoSettings : public SettingsStore {
    Q_OBJECT
public:
    EchoSettings(QString const& folder, QObject* parent)
        : SettingsStore(folder, "echo.json", ":/common/defaults_settings/echo.json", parent)
    {
    }

    // Starts the store's run-time work once the components start.
    void initialize() {}
};

} // namespace velmora::ecs::settings
