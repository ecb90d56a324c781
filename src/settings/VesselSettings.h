/*
 * Exposes own ship's stored settings through an enum of keys that QML can use. getSetting and
 * setSetting forward the enum as an int key to the SettingsStore base. announce overrides the
 * base's hook, turning the int key back into the enum and emitting the typed settingChanged
 * signal. beforeStore is overridden, so each value passes through this class before the base
 * stores it.
 */
#pragma once
// Own ship's data ("vessel.json"): manoeuvring values, hull outline, draughts, AIS static data.

#include "SettingsStore.h"

namespace velmora::ecs::settings {

class VesselSettings : public SettingsStore {
    Q_OBJECT
public:
    // The numeric values are the int keys handed to getValue and setValue, so renumbering or
    // reordering them changes which stored value each name reads.
    enum E_VesselSettings {
        TURN_RADIUS = 0,
        ECONOMIC_SPEED = 1,
        DEVIATION_STBD = 2,
        DEVIATION_PORT = 3,
        MAX_DRIFT_ANGLE = 4,
        BARGE_IS_EXIST = 5,
        BARGE_POSITION = 6,
        VESSEL_CCRP_A = 7,
        VESSEL_CCRP_B = 8,
        VESSEL_CCRP_C = 9,
        VESSEL_CCRP_D = 10,
        VESSEL_HEIGHT_MAX = 11,
        VESSEL_DRAUGHT_CURRENT = 12,
        VESSEL_DRAUGHT_MAX = 13,
        VESSEL_CLEARENCE = 14,
        VESSEL_DRAUGHT_DESIGNED_WATERLINE = 15,
        BARGE_LENGTH = 16,
        BARGE_WIDTH = 17,
        BARGE_HEIGHT_MAX = 18,
        BARGE_DRAUGHT_CURRENT = 19,
        BARGE_DRAUGHT_MAX = 20,
        BARGE_CLEARENCE = 21,
        BARGE_DRAUGHT_DESIGNED_WATERLINE = 22,
        CALL_SIGN = 23,
        SHIP_NAME = 24,
        MMSI = 25,
        IMO = 26,
        PEOPLE_ON_BOARD = 27,
        NAVIGATION_STATUS = 28,
        SHIP_TYPE = 29,
        ANCHOR_X = 30,
        ANCHOR_Y = 31,
        ANCHOR_WATCH_RADIUS = 32,
        ANCHOR_WATCH_LAT = 33,
        ANCHOR_WATCH_LON = 34,
        ANCHOR_WATCH_ENABLED = 35,
        VESSEL_IS_INITIALIZED = 36,
        MANUAL_RMS = 37,
        RMS_FROM_SENSOR = 38,
        LENGTH = 39
    };
    // Q_ENUM registers the enum with the meta-object system, so QML can pass these names to
    // getSetting and setSetting.
    Q_ENUM(E_VesselSettings)

    VesselSettings(QString const& folder, QObject* parent);

    Q_INVOKABLE QVariant getSetting(E_VesselSettings setting) const { return getValue(setting); }
    Q_INVOKABLE void setSetting(E_VesselSettings setting, QVariant value, bool save = true)
    {
        // The value is moved into the base call, and the save flag is passed through unchanged.
        setValue(setting, std::move(value), save);
    }

signals:
    void settingChanged(E_VesselSettings setting, QVariant value);

protected:
    void announce(int key, QVariant const& value) override
    {
        // The cast assumes key is one of the enum's values; nothing here checks it.
        emit settingChanged(static_cast<E_VesselSettings>(key), value);
    }
    void beforeStore(int key, QVariant& value) override;
};

} // namespace velmora::ecs::settings
