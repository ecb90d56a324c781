/*
 * Keeps shared application data, such as the bottom panel height and the last own ship position,
 * in common_data.json. Changes are stored without announcement and only mark the data dirty. Once
 * initialize has started the timer, dirty data is saved at most once per second, and the
 * destructor saves whatever is still pending.
 */
#include "CommonData.h"

#include "core/Log.h"

#include <cmath>

using namespace velmora::logger;

namespace velmora::ecs::settings {

namespace {

int const kSaveIntervalMs = 1000;
// If either coordinate equals this value, both are dropped, so a half-known position is never
// stored.
double const kNoPosition = 99999;

SettingsStore::Description commonDataDescription()
{
    SettingsStore::Description d;
    d.fileName = QStringLiteral("common_data.json");
    d.defaultResource = QStringLiteral(":/common/defaults_settings/common_data.json");
    SettingsStore::Texts& t = d.texts;
    t.notFound = "Common data not found. Creating from resources.";
    t.created = "Default common data created";
    t.createFailed = "Cannot create default common data";
    t.openToLoadFailed = "Failed to open file to load common data";
    t.defaultOpenFailed = "Failed to open default common data";
    t.openToSaveFailed = "Failed to open file to save commonData";
    t.saveFailed = "Failed to save commonData";
    t.filePathChanged = "common_Data current file path: ";
    return d;
}

// Rejects values that do not convert to a number, as well as NaN and infinities.
bool isFinitePosition(QVariant const& value)
{
    bool ok = false;
    double const degrees = value.toDouble(&ok);
    return ok && std::isfinite(degrees);
}

} // namespace

CommonData::CommonData(QString const& folder, QObject* parent)
    : SettingsStore(folder, commonDataDescription(), QMetaEnum::fromType<E_CommonData>(), parent)
{
    registerTypes<CommonData, E_CommonData>("CommonData");
    // Pixels: the window keeps the bottom panel between its own least and greatest height.
    setRanges({{BASEMENT_WIDGET_HEIGHT, {0, 4320}}});
}

CommonData::~CommonData()
{
    saveIfChanged();
}

void CommonData::saveCommonData()
{
    m_dirty = false;
    saveSettings();
}

// The flag is cleared before saving, so a change made in the meantime is saved on the next tick.
void CommonData::saveIfChanged()
{
    if (m_dirty.exchange(false))
        saveSettings();
}

void CommonData::setCommonData(E_CommonData data, QVariant value)
{
    // A position without a fix would come back as a false position at the next start.
    if ((data == VESSEL_LAST_LAT || data == VESSEL_LAST_LON) && !isFinitePosition(value))
        return;
    // An equal valid value changes nothing and does not mark the data dirty. An invalid value is
    // always stored.
    if (getValue(data) == value && value.isValid())
        return;
    storeQuietly(data, value);
    m_dirty = true;
}

void CommonData::storeLastOwnShipPosition(double latitude, double longitude)
{
    if (latitude == kNoPosition || longitude == kNoPosition)
        return;
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        return;
    setCommonData(VESSEL_LAST_LAT, latitude);
    setCommonData(VESSEL_LAST_LON, longitude);
}

void CommonData::initialize()
{
    // UniqueConnection keeps repeated calls from connecting twice, and start restarts the
    // one-second timer.
    connect(&m_saveTimer, &QTimer::timeout, this, &CommonData::saveIfChanged, Qt::UniqueConnection);
    m_saveTimer.start(kSaveIntervalMs);
}

} // namespace velmora::ecs::settings
