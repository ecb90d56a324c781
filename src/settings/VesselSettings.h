#pragma once
// Own vessel's dimensions and equipment.

#include "SettingsStore.h"

namespace velmora::ecs::settings {

class VesselSettings : public SettingsStore {
    Q_OBJECT
public:
    VesselSettings(QString const& folder, QObject* parent)
        : SettingsStore(folder, "vessel.json", ":/Selka/defaults_settings/vessel.json", parent)
    {
    }
};

} // namespace velmora::ecs::settings
