#pragma once
// AIS and ARPA target settings.

#include "SettingsStore.h"

namespace velmora::ecs::settings {

class TargetsSettings : public SettingsStore {
    Q_OBJECT
public:
    TargetsSettings(QString const& folder, QObject* parent)
        : SettingsStore(folder, "targets.json", ":/Selka/defaults_settings/targets.json", parent)
    {
    }
};

} // namespace velmora::ecs::settings
