/*
 * EcsSettings is a thin typed layer over SettingsStore. E_EcsSettings names the keys, getSetting
 * and setSetting forward to the store's getValue and setValue, and announce turns each stored
 * change into settingChanged with the enum key. The class overrides the store's beforeStore hook,
 * so that editing one key can set another. onEcsSettingChanged is the class's own listener for
 * that signal, and the two static helpers need no instance.
 */
#pragma once
// General settings of the chart system ("ecs.json"). Its own reactions hand the interface
// language, the visibility of user chart objects and the radar overlay colour to the chart engine.

#include "SettingsStore.h"

namespace velmora::ecs::settings {

class EcsSettings : public SettingsStore {
    Q_OBJECT
public:
    // The numbers are the keys handed to the store and cast back in announce. LENGTH equals the
    // number of keys before it, 62.
    enum E_EcsSettings {
        UNITS_DISTANCE = 0,
        UNITS_SMALL_DISTANCE = 1,
        UNITS_HORIZONTAL_MEASUREMENTS = 2,
        UNITS_VERTICAL_MEASUREMENTS = 3,
        UNITS_HEIGHT = 4,
        UNITS_DEPTH = 5,
        UNITS_VESSEL_SPEED = 6,
        UNITS_COURSE_SPEED = 7,
        UNITS_WIND_SPEED = 8,
        UNITS_TIME_ZONE = 9,
        UNITS_DAYLIGHT_SAVING_TIME = 10,
        UNITS_USE_CORRECTION_FROM_GPS = 11,
        UNITS_SYSTEM_TIME_CORRECTION = 12,
        UNITS_DATE_FORMAT = 13,
        SYSTEM_USING_CODE = 14,
        SYSTEM_DISPLAY_PALETTE = 15,
        SYSTEM_SOUND = 16,
        SYSTEM_VIRTUALKBD = 17,
        SYSTEM_IS_TOUCH_SCREEN = 18,
        SYSTEM_DISPLAY_BRIGHT_DAY = 19,
        SYSTEM_DISPLAY_BRIGHT_DUSK = 20,
        SYSTEM_DISPLAY_BRIGHT_NIGHT = 21,
        EVENT_MARKS_SAVE_SCREENSHOT = 22,
        OVERVIEW_WIDGET_WIDTH = 23,
        LEFT_WIDGET_WIDTH = 24,
        SYSTEM_DISPLAY_TOOLTIPS = 25,
        SYSTEM_LANGUAGE = 26,
        MOB_ACTIVE = 27,
        MOB_LAT = 28,
        MOB_LON = 29,
        NAV_WIDGET_DATA_ORDER_AND_VISIBLE = 30,
        SYNC_TIME_IF_5_SEC_DIFF = 31,
        SHOW_LICENSE_ON_START = 32,
        USER_CHART_OBJECTS_VISIBLE = 33,
        INDICATION_LOCATION = 34,
        NAVMARINE_TARGETS_SHOW = 35,
        SYSTEM_INFO_CONTENT_OPACITY = 36,
        SYSTEM_INFO_CONTENT_FONT_SIZE = 37,
        SYSTEM_INFO_BACKGROUND_OPACITY = 38,
        RADAR_MODE_CHART_VISIBLE = 39,
        RADAR_MODE_SHOW_RANGES = 40,
        RADAR_MODE_RANGE = 41,
        APPLICATION_MODE = 42,
        RADAR_OVERLAY_COLOR = 43,
        CHART_ORIENTATION = 44,
        MOTION_MODE = 45,
        OWNSHIP_TRACKING_ENABLED = 46,
        OVERVIEW_OWNSHIP_TRACKING_ENABLED = 47,
        RESET_DISPLAY_EDGE_PERCENT = 48,
        RESET_DISPLAY_HDG_STAB_DEVIATION = 49,
        SET_FIXING_POSITION = 50,
        FIXING_POSITION_X = 51,
        FIXING_POSITION_Y = 52,
        // Limited to 0–999 nautical miles in the constructor.
        ODOMETER_TRASHHOLD = 53,
        EXCEEDING_WATER_LEVEL = 54,
        WATER_LEVEL_DURATION = 55,
        // Set to true whenever EXCEEDING_WATER_LEVEL or WATER_LEVEL_DURATION is stored.
        WATER_LEVEL_IS_INITIALIZED = 56,
        UKC_MANAGEMENT_ENABLED = 57,
        ROUTE_ALERT_TIME_DEVIATION_ERROR = 58,
        ROUTE_ALERT_TIME_TO_TURN = 59,
        ROUTE_ALERT_TIME_TO_TURN_IS_WARNING = 60,
        // Limited to 1–8784 hours in the constructor, which is 366 days × 24.
        SYNC_TIME_WINDOW_HOURS = 61,
        LENGTH = 62
    };
    Q_ENUM(E_EcsSettings)

    EcsSettings(QString const& folder, QObject* parent);

    Q_INVOKABLE QVariant getSetting(E_EcsSettings setting) const { return getValue(setting); }
    // Unlike EchoSettings::setSetting, this makes no equality check of its own before passing the
    // value and the save flag to the store.
    Q_INVOKABLE void setSetting(E_EcsSettings setting, QVariant value, bool save = true)
    {
        setValue(setting, std::move(value), save);
    }

    // The date pattern of a UNITS_DATE_FORMAT value: 1 year.month.day, 2 month.day.year, any
    // other day.month.year.
    static QString datePattern(int dateFormat);
    // The pattern every view writes dates with: the operator's choice, day.month.year while the
    // settings are not there.
    static QString operatorDatePattern();

signals:
    void settingChanged(E_EcsSettings setting, QVariant value);

public slots:
    // Takes the key as uint and is connected to settingChanged in the constructor.
    bool onEcsSettingChanged(uint setting, QVariant value);

protected:
    // The store's int key is cast back to the enum, so the keys must match the enum values.
    void announce(int key, QVariant const& value) override
    {
        emit settingChanged(static_cast<E_EcsSettings>(key), value);
    }
    void beforeStore(int key, QVariant& value) override;
};

} // namespace velmora::ecs::settings
