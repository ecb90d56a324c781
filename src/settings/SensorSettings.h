#pragma once
// This workstation's identity on the bridge network and its VDR output ("sensors.json"). The
// device name and location are read on the event dispatcher's thread; the store's lock guards
// every map access.

#include "SettingsStore.h"

namespace velmora::ecs::settings {

class SensorSettings : public SettingsStore {
    Q_OBJECT
public:
    enum E_SensorSettings {
        VDR_IMAGE_FORMAT = 0,
        VDR_SFI = 1,
        VDR_ACTIVE_INTERVAL = 2,
        VDR_START_SHIFT = 3,
        DEVICE_NAME = 4,
        LOCATION = 5,
        LENGTH = 6
    };
    Q_ENUM(E_SensorSettings)

    SensorSettings(QString const& folder, QObject* parent);

    Q_INVOKABLE QVariant getSetting(E_SensorSettings setting) const { return getValue(setting); }
    Q_INVOKABLE void setSetting(E_SensorSettings setting, QVariant value, bool save = true);

    // Appends ".1" to a name without a full stop; true when it changed the name.
    static bool fixDeviceName(QString& name);
    // Derives the VDR start shift from the device number (".1" 8 s, ".2" 12 s); saves it when
    // the device name was set with saving.
    void loadDefaultSettingsForEcdis(QString const& deviceName, bool save = true);

signals:
    void settingChanged(E_SensorSettings setting, QVariant value);

protected:
    void announce(int key, QVariant const& value) override
    {
        emit settingChanged(static_cast<E_SensorSettings>(key), value);
    }
    bool sanitize(int key, QVariant& value) const override;
    bool afterLoad() override;
};

} // namespace velmora::ecs::settings
