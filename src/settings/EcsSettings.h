#pragma once
// General settings of the chart system.

#include "SettingsStore.h"

namespace velmora::ecs::settings {

class EcsSettings : public SettingsStore {
    Q_OBJECT
public:
    EcsSettings(QString const& folder, QObject* parent)
        : SettingsStore(folder, "ecs.json", ":/Selka/defaults_settings/ecs.json", parent)
    {
    }
};

} // namespace velmora::ecs::settings
