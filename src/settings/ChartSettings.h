#pragma once
// Chart display settings; loaded by the main window once both scenes exist.

#include "SettingsStore.h"

namespace velmora::ecs::settings {

class ChartSettings : public SettingsStore {
    Q_OBJECT
public:
    ChartSettings(QString const& folder, QObject* parent)
        : SettingsStore(folder, "chart.json", ":/Selka/defaults_settings/chart.json", parent)
    {
    }
};

} // namespace velmora::ecs::settings
