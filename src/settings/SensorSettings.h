#pragma once
// This workstation's identity and voyage data recorder settings.

#include "SettingsStore.h"

namespace velmora::ecs::settings {

class SensorSettings : public SettingsStore {
    Q_OBJECT
public:
    SensorSettings(QString const& folder, QObject* parent)
        : SettingsStore(folder, "sensors.json", ":/common/defaults_settings/sensors.json", parent)
    {
    }
};

} // namespace velmora::ecs::settings
