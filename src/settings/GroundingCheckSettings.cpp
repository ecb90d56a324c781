/*
 * Builds the grounding-check store on SettingsStore and keeps two derived flags. The constructor
 * hands the base class a description (the JSON file, the default resource to copy from, and log
 * texts), the enum as its key set, and bounds for the three numeric keys. After every load,
 * `calcSpecialAndUserAreasChecked` checks two fixed runs of filter keys and stores whether each
 * run is fully switched on. The two setters emit only on a real change, so recomputing with an
 * unchanged result sends no signal.
 */
#include "GroundingCheckSettings.h"

namespace velmora::ecs::settings {

namespace {

// Built on each call and passed by value into the base constructor; nothing here keeps a copy.
SettingsStore::Description groundingCheckDescription()
{
    SettingsStore::Description d;
    d.fileName = QStringLiteral("groundingCheck.json");
    d.defaultResource = QStringLiteral(":/Selka/defaults_settings/groundingCheck.json");
    SettingsStore::Texts& t = d.texts;
    t.notFound = "Alerts Settings not found. Creating from resources.";
    t.created = "Default alerts settings created";
    t.createFailed = "Cannot create default alerts settings";
    t.openToLoadFailed = "Failed to open file to load alerts Settings";
    t.defaultOpenFailed = "Failed to open default alerts settings";
    t.openToSaveFailed = "Failed to open file to save alerts Settings";
    t.saveFailed = "Failed to save alerts Settings";
    t.saved = "Alerts settings saved";
    t.filePathChanged = "grounding check settings current file path: ";
    return d;
}

} // namespace

GroundingCheckSettings::GroundingCheckSettings(QString const& folder, QObject* parent)
    : SettingsStore(folder, groundingCheckDescription(), QMetaEnum::fromType<E_GroundingCheckSettings>(), parent)
{
    // Registers this class and its enum under the given name, so QML can address keys by
    // enumerator.
    registerTypes<GroundingCheckSettings, E_GroundingCheckSettings>("GroundingCheckSettings");
    // Degrees, minutes and nautical miles.
    setRanges({{GUARD_ZONE_ANGLE, {0, 70}},
               {DISTANCE_TIME_VALUE, {0.1, 60}},
               {DISTANCE_LENGTH_VALUE, {0, 24}}});
}

// Returns false because it rewrites no stored value; SensorSettings::afterLoad, by contrast,
// returns true after it corrects the device name.
bool GroundingCheckSettings::afterLoad()
{
    calcSpecialAndUserAreasChecked();
    return false;
}

// The range is inclusive at both ends. A missing or non-boolean value reads as false and ends the
// scan early. If first > last, the loop never runs and the result is true.
bool GroundingCheckSettings::allOn(int first, int last) const
{
    for (int key = first; key <= last; ++key) {
        if (!getValue(key).toBool())
            return false;
    }
    return true;
}

void GroundingCheckSettings::calcSpecialAndUserAreasChecked()
{
    // Checks keys 14..25, twelve filters. Key 26 and key 27 fall outside both runs.
    bool const special = allOn(FILTER_ANCHORAGE_AREA, FILTER_TRAFFIC_SEPARATION_ZONE);
    // Checks keys 28..31, four filters.
    bool const user = allOn(FILTER_INFORMATION_AREAS, FILTER_MISCELLANEOUS);
    setSpecalAreasFullCheck(special);
    setUserAreaFullCheck(user);
}

void GroundingCheckSettings::setSpecalAreasFullCheck(bool specalAreasFullCheck)
{
    // Guards against re-emitting an unchanged value, so property bindings see no spurious NOTIFY.
    if (m_specalAreasFullCheck == specalAreasFullCheck)
        return;
    m_specalAreasFullCheck = specalAreasFullCheck;
    emit specalAreasFullCheckChanged(m_specalAreasFullCheck);
}

void GroundingCheckSettings::setUserAreaFullCheck(bool userAreaFullCheck)
{
    if (m_userAreaFullCheck == userAreaFullCheck)
        return;
    m_userAreaFullCheck = userAreaFullCheck;
    emit userAreaFullCheckChanged(m_userAreaFullCheck);
}

} // namespace velmora::ecs::settings
