#pragma once
// AIS and ARPA target settings ("targets.json"); every change of a key the chart engine needs is
// pushed to its AIS and ARPA managers. The targets worker reads keys through getSetting, which is
// guarded by the store's lock.

#include "SettingsStore.h"

namespace velmora::ecs::settings {

class TargetsSettings : public SettingsStore {
    Q_OBJECT
public:
    enum E_TargetsSettings {
        AIS_SHOW = 0,
        AIS_DONT_CALCULATE_CPA_TCPA = 1,
        AIS_CPA = 2,
        AIS_TCPA = 3,
        AIS_CPA_TCPA_ALERT = 4,
        AIS_AUTOACTIVATION = 5,
        AIS_AUTOACTIVATION_RADIUS = 6,
        AIS_DANGER_ALERT = 7,
        AIS_DANGER_RADIUS = 8,
        AIS_LOST_TARGET_ALERT = 9,
        AIS_LOST_TARGET_RADIUS = 10,
        AIS_REAL_ATON_PURPOSE_SHOW = 11,
        AIS_MAX_CAPACITY_AIS = 12,
        AIS_MAX_CAPACITY_AIS_SYNTH = 13,
        AIS_MAX_CAPACITY_ASM = 14,
        AIS_ATON_ALERT = 15,
        AIS_SART_ALERT = 16,
        AIS_ATON_SART_ALERT_DISTANCE = 17,
        ARPA_Show = 18,
        ARPA_TargetsAssociationEnabled = 19,
        LENGTH = 20
    };
    Q_ENUM(E_TargetsSettings)

    TargetsSettings(QString const& folder, QObject* parent);

    Q_INVOKABLE QVariant getSetting(E_TargetsSettings setting) const { return getValue(setting); }
    Q_INVOKABLE void setSetting(E_TargetsSettings setting, QVariant value, bool save = true)
    {
        setValue(setting, std::move(value), save);
    }

signals:
    void settingChanged(E_TargetsSettings setting, QVariant value);

private slots:
    void onTargetsSettingChanged(E_TargetsSettings setting, QVariant value);

protected:
    void announce(int key, QVariant const& value) override
    {
        emit settingChanged(static_cast<E_TargetsSettings>(key), value);
    }
    bool savesBeforeAnnounce() const override { return true; }
};

} // namespace velmora::ecs::settings
