#pragma once
// Grounding-check settings.

#include "SettingsStore.h"

namespace velmora::ecs::settings {

class GroundingCheckSettings : public SettingsStore {
    Q_OBJECT
public:
    GroundingCheckSettings(QString const& folder, QObject* parent)
        : SettingsStore(folder, "groundingCheck.json", ":/Selka/defaults_settings/groundingCheck.json", parent)
    {
    }
};

} // namespace velmora::ecs::settings
