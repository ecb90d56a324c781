#pragma once
// Chart display settings ("chart.json"); loaded by the main window once both scenes exist.

#include "SettingsStore.h"

namespace velmora::ecs::settings {

class ChartSettings : public SettingsStore {
    Q_OBJECT
public:
    // The chart display keys, 0 to N-1, followed by LENGTH = N; the store's file mechanism
    // works over whatever this enumeration declares.
    enum E_ChartSettings {
        LENGTH = 0
    };
    Q_ENUM(E_ChartSettings)

    ChartSettings(QString const& folder, QString const& sharedDataFolder, QObject* parent);

    Q_INVOKABLE QVariant getSetting(E_ChartSettings setting) const { return getValue(setting); }
    Q_INVOKABLE void setSetting(E_ChartSettings setting, QVariant value, bool save = true)
    {
        setValue(setting, std::move(value), save);
    }

    QString sharedDataFolder() const { return m_sharedDataFolder; }

signals:
    void settingChanged(E_ChartSettings setting, QVariant value);

protected:
    void announce(int key, QVariant const& value) override
    {
        emit settingChanged(static_cast<E_ChartSettings>(key), value);
    }

private:
    QString m_sharedDataFolder;
};

} // namespace velmora::ecs::settings
