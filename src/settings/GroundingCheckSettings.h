/*
 * Declares the store's key enum, two boolean properties and the typed signal. The enum serves both
 * as the base class's key set (through QMetaEnum) and as the type QML passes to
 * `getSetting`/`setSetting`, which forward to the store by integer key. The base class reports
 * each change through `announce`, which turns the integer back into an enumerator for
 * `settingChanged`. The two flags are plain members that are recomputed from the filter keys, not
 * stored in the file.
 */
#pragma once
// Grounding-check settings ("groundingCheck.json") with two derived flags telling whether every
// class of the special-conditions areas and of the user-defined areas is switched on.

#include "SettingsStore.h"

namespace velmora::ecs::settings {

class GroundingCheckSettings : public SettingsStore {
    Q_OBJECT
    Q_PROPERTY(bool specalAreasFullCheck READ specalAreasFullCheck WRITE setSpecalAreasFullCheck
                   NOTIFY specalAreasFullCheckChanged FINAL)
    Q_PROPERTY(bool userAreaFullCheck READ userAreaFullCheck WRITE setUserAreaFullCheck
                   NOTIFY userAreaFullCheckChanged FINAL)
public:
    // Values run contiguously from 0. `allOn` walks numeric runs of these keys, so inserting or
    // reordering an enumerator changes which filters count toward each flag. FILTER_BEGIN and
    // FILTER_END bracket the filter keys, and LENGTH equals the number of keys before it.
    enum E_GroundingCheckSettings {
        ALERT_PRIORITY = 0,
        DRAW_SECTOR = 1,
        DRAW_CHECK_ZONE = 2,
        DRAW_ALERT_BEAMS = 3,
        GUARD_ZONE_ANGLE = 4,
        DISTANCE_TYPE = 5,
        DISTANCE_TIME_VALUE = 6,
        DISTANCE_LENGTH_VALUE = 7,
        ALERT_USE_CATZOC = 8,
        ALERT_USE_CATZOC_MANUAL_INPUT = 9,
        ALERT_CATZOC_MANUAL_INPUT_VALUE = 10,
        FILTER_BEGIN = 11,
        FILTER_NAVIGATIONAL_HAZARDS = 12,
        FILTER_AREAS_WITH_SPECIAL_CONDITIONS = 13,
        FILTER_ANCHORAGE_AREA = 14,
        FILTER_CAUTION_AREA = 15,
        FILTER_MILLITARY_PRACTICE_AREA = 16,
        FILTER_MARINE_FARM_CULTURE = 17,
        FILTER_SEA_PLANE_LANDING_AREA = 18,
        FILTER_INSHORE_TRAFFIC_ZONE = 19,
        FILTER_OFFSHORE_PRODUCTION_AREA = 20,
        FILTER_RESTRICTED_AREA = 21,
        FILTER_AREAS_TO_BE_AVIODED = 22,
        FILTER_PARTICULARLY_SENSITIVE_SEA_AREA = 23,
        FILTER_SUBMARINE_TRANSIT_LANE = 24,
        FILTER_TRAFFIC_SEPARATION_ZONE = 25,
        FILTER_SAFETY_CONTOUR = 26,
        FILTER_USER_DEFINED_AREAS_FOR_WHICH_SPECIAL_CONDITION_EXIST = 27,
        FILTER_INFORMATION_AREAS = 28,
        FILTER_PROTECTED_AREAS = 29,
        FILTER_SHIP_ROUTING_SYSTEMS_AND_FERRY_ROUTES = 30,
        FILTER_MISCELLANEOUS = 31,
        FILTER_END = 32,
        LENGTH = 33
    };
    Q_ENUM(E_GroundingCheckSettings)

    GroundingCheckSettings(QString const& folder, QObject* parent);

    Q_INVOKABLE QVariant getSetting(E_GroundingCheckSettings setting) const { return getValue(setting); }
    // `value` is moved into the store. With `save` false, the value changes in memory without
    // being written to the file.
    Q_INVOKABLE void setSetting(E_GroundingCheckSettings setting, QVariant value, bool save = true)
    {
        setValue(setting, std::move(value), save);
    }

    bool specalAreasFullCheck() const { return m_specalAreasFullCheck; }
    bool userAreaFullCheck() const { return m_userAreaFullCheck; }

signals:
    void settingChanged(E_GroundingCheckSettings setting, QVariant value);
    void specalAreasFullCheckChanged(bool specalAreasFullCheck);
    void userAreaFullCheckChanged(bool userAreaFullCheck);

public slots:
    // Writing a flag directly leaves the filter keys untouched. The next recomputation, after a
    // load or an explicit call, overwrites it from those keys.
    void setSpecalAreasFullCheck(bool specalAreasFullCheck);
    void setUserAreaFullCheck(bool userAreaFullCheck);
    void calcSpecialAndUserAreasChecked();

protected:
    // The base class calls this with its integer key. The cast holds only for keys taken from this
    // enum.
    void announce(int key, QVariant const& value) override
    {
        emit settingChanged(static_cast<E_GroundingCheckSettings>(key), value);
    }
    bool afterLoad() override;

private:
    bool allOn(int first, int last) const;

    // Both flags read false until the first load computes them.
    bool m_specalAreasFullCheck = false;
    bool m_userAreaFullCheck = false;
};

} // namespace velmora::ecs::settings
