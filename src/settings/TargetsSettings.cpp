/*
 * Keeps the AIS and ARPA target settings in targets.json and forwards each change of a mapped key
 * to the SDK's AIS and ARPA managers. Two static tables translate store keys into manager property
 * codes, and an AIS entry can also send its code to the ARPA manager. The constructor connects the
 * store's own settingChanged to onTargetsSettingChanged, so announcements from loading and from
 * setSetting both reach the managers. Because the store saves before it announces, the file
 * already holds the value when a manager hears of it.
 */
#include "TargetsSettings.h"

#include "core/App.h"
#include "core/Log.h"

#include <velmora/sdk/ISdk.h>

#include <map>

using namespace velmora::logger;

namespace velmora::ecs::settings {

namespace {

// Builds the store's file name, default resource and log texts; both severities keep their default
// of 0.
SettingsStore::Description targetsDescription()
{
    SettingsStore::Description d;
    d.fileName = QStringLiteral("targets.json");
    d.defaultResource = QStringLiteral(":/Selka/defaults_settings/targets.json");
    SettingsStore::Texts& t = d.texts;
    t.notFound = "Targets Settings not found. Creating from resources.";
    t.created = "Default ais settings created";
    t.createFailed = "Cannot create default ais settings";
    t.openToLoadFailed = "Failed to open file to load ais Settings";
    t.defaultOpenFailed = "Failed to open default ais settings";
    t.openToSaveFailed = "Failed to open file to save ais Settings";
    t.saveFailed = "Failed to save ais Settings";
    t.saved = "Ais settings saved";
    t.filePathChanged = "ais current file path: ";
    return d;
}

// One AIS entry: the property code for the AIS manager, and whether that same code also goes to
// the ARPA manager.
struct AisCode {
    AisProperties code;
    bool alsoArpa; // the ARPA manager takes the same code
};

using T = TargetsSettings;

std::map<int, AisCode> const& aisTable()
{
    // Built once on first use as a function-local static. Keys absent from both this and the ARPA
    // table, such as the ATON and SART alert keys, are never forwarded.
    static std::map<int, AisCode> const table{
        {T::AIS_SHOW, {AisProperties(0), false}},
        {T::AIS_DONT_CALCULATE_CPA_TCPA, {AisProperties(2041), true}},
        {T::AIS_CPA, {AisProperties(2014), true}},
        {T::AIS_TCPA, {AisProperties(2015), true}},
        {T::AIS_CPA_TCPA_ALERT, {AisProperties(2073), true}},
        {T::AIS_AUTOACTIVATION, {AisProperties(2074), false}},
        {T::AIS_AUTOACTIVATION_RADIUS, {AisProperties(2017), false}},
        {T::AIS_DANGER_ALERT, {AisProperties(2076), false}},
        {T::AIS_DANGER_RADIUS, {AisProperties(2018), true}},
        {T::AIS_LOST_TARGET_ALERT, {AisProperties(2072), true}},
        {T::AIS_LOST_TARGET_RADIUS, {AisProperties(2019), true}},
        {T::AIS_REAL_ATON_PURPOSE_SHOW, {AisProperties(2042), false}},
        {T::AIS_MAX_CAPACITY_AIS, {AisProperties(2079), false}},
        {T::AIS_MAX_CAPACITY_AIS_SYNTH, {AisProperties(2080), false}},
        {T::AIS_MAX_CAPACITY_ASM, {AisProperties(2081), false}},
    };
    return table;
}

std::map<int, ARPAProperties> const& arpaTable()
{
    // Keys that go to the ARPA manager alone, each with its own code.
    static std::map<int, ARPAProperties> const table{
        {T::ARPA_Show, ARPAProperties(0)},
        {T::ARPA_TargetsAssociationEnabled, ARPAProperties(2064)},
    };
    return table;
}

} // namespace

TargetsSettings::TargetsSettings(QString const& folder, QObject* parent)
    : SettingsStore(folder, targetsDescription(), QMetaEnum::fromType<E_TargetsSettings>(), parent)
{
    registerTypes<TargetsSettings, E_TargetsSettings>("TargetsSettings");
    // Distances in nautical miles, the TCPA in seconds (180 minutes), capacities in targets.
    Range const distance{0, 100};
    Range const capacity{20, 10000};
    // Only these nine keys have a range to clamp to.
    setRanges({{AIS_CPA, distance},
               {AIS_TCPA, {0, 10800}},
               {AIS_AUTOACTIVATION_RADIUS, distance},
               {AIS_DANGER_RADIUS, distance},
               {AIS_LOST_TARGET_RADIUS, distance},
               {AIS_ATON_SART_ALERT_DISTANCE, distance},
               {AIS_MAX_CAPACITY_AIS, capacity},
               {AIS_MAX_CAPACITY_AIS_SYNTH, capacity},
               {AIS_MAX_CAPACITY_ASM, capacity}});
    connect(this, &TargetsSettings::settingChanged, this, &TargetsSettings::onTargetsSettingChanged);
}

// Each manager gets its keys whether or not the other one is present.
void TargetsSettings::onTargetsSettingChanged(E_TargetsSettings setting, QVariant value)
{
    auto const ais = aisTable().find(setting);
    auto const arpa = arpaTable().find(setting);
    if (ais == aisTable().end() && arpa == arpaTable().end())
        return;
    // Without the SDK manager the change is logged and dropped.
    auto const sdk = App::GetInstance()->getSDKManager();
    if (!sdk) {
        ECS_LOG_ERROR(ERROR) << "sdkManager is nullptr";
        return;
    }
    // When arpa is at its end, the early return above guarantees an AIS entry, so reading
    // ais->second never touches the end iterator.
    bool const toArpa = arpa != arpaTable().end() || ais->second.alsoArpa;
    if (ais != aisTable().end()) {
        if (IAisManager* const aisManager = sdk->getAisManager())
            aisManager->setProperty(ais->second.code, value);
        else
            ECS_LOG_ERROR(ERROR) << "Ais manager is nullptr";
    }
    if (!toArpa)
        return;
    IArpaManager* const arpaManager = sdk->getArpaManager();
    if (!arpaManager) {
        ECS_LOG_ERROR(ERROR) << "Arpa manager is nullptr";
        return;
    }
    // A key in the ARPA table uses that table's code; otherwise the AIS code is passed through as
    // an integer. For example, AIS_CPA sends AisProperties(2014) to the AIS manager and
    // ARPAProperties(2014) to the ARPA manager.
    ARPAProperties const code = arpa != arpaTable().end()
        ? arpa->second
        : ARPAProperties(static_cast<int>(ais->second.code));
    arpaManager->setProperty(code, value);
}

} // namespace velmora::ecs::settings
