/*
 * Holds the own vessel's settings in vessel.json, with ranges for current draught and clearance. A
 * side rule marks the vessel as initialized when a dimension key is first stored.
 */
#include "VesselSettings.h"

#include "core/Log.h"

using namespace velmora::logger;

namespace velmora::ecs::settings {

namespace {

SettingsStore::Description vesselDescription()
{
    SettingsStore::Description d;
    d.fileName = QStringLiteral("vessel.json");
    d.defaultResource = QStringLiteral(":/Selka/defaults_settings/vessel.json");
    SettingsStore::Texts& t = d.texts;
    t.notFound = "Vessel Settings not found. Creating from resources.";
    t.created = "Default vessel settings created";
    t.createFailed = "Cannot create default vessel settings";
    t.openToLoadFailed = "Failed to open file to load vessel Settings";
    t.defaultOpenFailed = "Failed to open file to load default vessel settings";
    t.openToSaveFailed = "Failed to open file to save vessel Settings";
    t.saveFailed = "Failed to save vessel Settings";
    t.saved = "Vessel settings saved";
    t.filePathChanged = "vessel current file path: ";
    return d;
}

} // namespace

VesselSettings::VesselSettings(QString const& folder, QObject* parent)
    : SettingsStore(folder, vesselDescription(), QMetaEnum::fromType<E_VesselSettings>(), parent)
{
    registerTypes<VesselSettings, E_VesselSettings>("VesselSettings");
    // Metres.
    setRanges({{VESSEL_DRAUGHT_CURRENT, {0, 999.9}}, {VESSEL_CLEARENCE, {0, 999.9}}});
}

// The range test relies on the dimension keys lying between VESSEL_CCRP_A and VESSEL_DRAUGHT_MAX
// in the enumeration. The flag is stored with save false because the outer setValue stores the key
// afterwards and, when it saves, writes the whole map including the flag. Checking the flag first
// means it is set only once.
void VesselSettings::beforeStore(int key, QVariant&)
{
    // Own ship's dimensions count as entered once any of them was stored.
    if (key >= VESSEL_CCRP_A && key <= VESSEL_DRAUGHT_MAX && !getValue(VESSEL_IS_INITIALIZED).toBool())
        setValue(VESSEL_IS_INITIALIZED, true, false);
}

} // namespace velmora::ecs::settings
