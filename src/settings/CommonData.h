#pragma once
// Run-time data kept across restarts.

#include "SettingsStore.h"

namespace velmora::ecs::settings {

class CommonData : public SettingsStore {
    Q_OBJECT
public:
    CommonData(QString const& folder, QObject* parent)
        : SettingsStore(folder, "common_data.json", ":/common/defaults_settings/common_data.json", parent)
    {
    }

    // Starts the store's run-time work once the components start.
    void initialize() {}
};

} // namespace velmora::ecs::settings
