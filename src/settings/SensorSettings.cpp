/*
 * Runs the sensor store ("sensors.json") on SettingsStore and hooks in two corrections. `sanitize`
 * runs on values the base class writes or loads: it clamps the VDR active interval to 1..15 and
 * the start shift to 0..14, reporting true when it changed a value. Setting DEVICE_NAME also sets
 * VDR_START_SHIFT from the suffix after the full stop. After a load, a device name without a full
 * stop gets ".1" and is stored without announcement.
 */
#include "SensorSettings.h"

#include "core/App.h"
#include "core/Log.h"

#include <cmath>

using namespace velmora::logger;

namespace velmora::ecs::settings {

namespace {

// Bounds in seconds, inclusive, for the two VDR keys.
int const kMinActiveInterval = 1;
int const kMaxActiveInterval = 15;
int const kMinStartShift = 0;
int const kMaxStartShift = 14;

SettingsStore::Description sensorDescription()
{
    SettingsStore::Description d;
    d.fileName = QStringLiteral("sensors.json");
    d.defaultResource = QStringLiteral(":/common/defaults_settings/sensors.json");
    SettingsStore::Texts& t = d.texts;
    t.notFound = "Sensor Settings not found. Creating from resources.";
    t.created = "Default sensor settings created";
    t.createFailed = "Cannot create default sensor settings";
    t.openToLoadFailed = "Failed to open file to load sensor Settings";
    t.defaultOpenFailed = "Failed to open default sensor settings";
    t.openToSaveFailed = "Failed to open file to save sensor Settings";
    t.saveFailed = "Failed to save sensor Settings";
    t.saved = "sensor settings saved";
    t.filePathChanged = "Sensor current file path: ";
    return d;
}

// Clamps a whole number of seconds into [low, high]; a value that is no number gets `low`.
bool clampSeconds(QVariant& value, int low, int high)
{
    bool ok = false;
    double const seconds = value.toDouble(&ok);
    // An in-range value is left untouched, including fractions such as 2.5, and reports no change.
    if (ok && seconds >= low && seconds <= high)
        return false;
    // Below the range gives low, above it gives high, and a non-number or NaN gives low. With
    // 1..15: 20 becomes 15, 0.5 becomes 1, and "abc" becomes 1.
    int const clamped = ok && !std::isnan(seconds) ? (seconds < low ? low : high) : low;
    ECS_LOG(WARNING) << "VDR value out of range, corrected: " << value.toString() << " -> "
                     << clamped;
    value = clamped;
    return true;
}

} // namespace

SensorSettings::SensorSettings(QString const& folder, QObject* parent)
    : SettingsStore(folder, sensorDescription(), QMetaEnum::fromType<E_SensorSettings>(), parent)
{
    registerTypes<SensorSettings, E_SensorSettings>("SensorSettings");
}

bool SensorSettings::sanitize(int key, QVariant& value) const
{
    // The data server divides by the interval; the device page offers 1..15 s and 0..14 s.
    if (key == VDR_ACTIVE_INTERVAL)
        return clampSeconds(value, kMinActiveInterval, kMaxActiveInterval);
    if (key == VDR_START_SHIFT)
        return clampSeconds(value, kMinStartShift, kMaxStartShift);
    return false;
}

void SensorSettings::setSetting(E_SensorSettings setting, QVariant value, bool save)
{
    // Taken before the move, which leaves `value` unusable afterwards.
    QString const deviceName = value.toString();
    setValue(setting, std::move(value), save);
    if (setting == DEVICE_NAME)
        loadDefaultSettingsForEcdis(deviceName, save);
}

// "NAV" becomes "NAV.1" (true). "NAV.3" stays as it is (false), and so does ".".
bool SensorSettings::fixDeviceName(QString& name)
{
    if (name.contains('.'))
        return false;
    name += ".1";
    return true;
}

void SensorSettings::loadDefaultSettingsForEcdis(QString const& deviceName, bool save)
{
    // Requires exactly two parts: "a.b.c" is logged and ignored. Suffixes other than "1" and "2"
    // return silently and leave the shift unchanged.
    QStringList const parts = deviceName.split('.');
    if (parts.size() != 2) {
        ECS_LOG(FATAL) << "loadDefaultSettingsForEcdis not executed";
        return;
    }
    unsigned shift = 0;
    if (parts[1] == "1")
        shift = 8;
    else if (parts[1] == "2")
        shift = 12;
    else
        return;
    if (!App::GetInstance()->getSensorManager()) {
        ECS_LOG_ERROR(ERROR) << "sensor manager is nullptr";
        return;
    }
    // Goes through setValue, so sanitize also applies. Both 8 and 12 already lie within 0..14.
    setValue(VDR_START_SHIFT, shift, save);
}

bool SensorSettings::afterLoad()
{
    // A quiet store plus a true return, used only when the name was changed.
    QString name = getValue(DEVICE_NAME).toString();
    if (!fixDeviceName(name))
        return false;
    storeQuietly(DEVICE_NAME, name);
    return true;
}

} // namespace velmora::ecs::settings
