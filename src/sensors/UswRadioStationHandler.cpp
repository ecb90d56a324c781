/*
 * Keeps the targets of radio position reports and of distress calls, where a call counts only once
 * it is matched by MMSI with its additional information. Records live in m_targets, guarded by the
 * mutex of a context shared with every UswTarget handed out, and each change goes through refresh.
 * Refresh draws the record on the targets layer of the main and overview scenes, recomputes
 * distance and bearing from own ship and, where asked, removes and re-raises its distress alert.
 * Fields are touched under the mutex, while layers and the alert manager are called after it is
 * released. A timer drops silent targets not in distress, and the list is saved as JSON in the
 * data folder, which initialize sets and reads back.
 */
#include "UswRadioStationHandler.h"

#include "core/CheckedSave.h"
#include "core/App.h"
#include "core/JsonFile.h"
#include "core/Log.h"
#include "settings/ChartSettings.h"
#include "settings/Settings.h"
#include "vessel/OwnShip.h"
#include "vessel/Targets.h"

#include <velmora/bam/IAlertManager.h>
#include <velmora/sdk/ISdk.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

using namespace velmora::logger;
using velmora::ecs::App;
using velmora::ecs::readRootFile;
using velmora::ecs::ReadFailure;
using velmora::vlm_sdk::INavmarineTargetsLayer;
namespace settings = velmora::ecs::settings;
namespace vessel = velmora::ecs::vessel;
namespace sensors = velmora::sensors;

QString const UswRadioStationHandler::kFileName = QStringLiteral("uswTargets.json");

namespace {
// The period of timerEvent, which drops silent targets and saves the list; a coarse timer may fire
// somewhat early or late.
constexpr int kTickMs = 15000;
// Far more than the targets the station reports.
constexpr qint64 kMaxFileBytes = 16 << 20;
// A target not in distress is dropped when its last update is older than this.
constexpr std::uint64_t kMaxSilenceSeconds = 60;
constexpr int kTargetsLayer = 14;
constexpr std::int32_t kDistressAlertId = 3097;
constexpr std::int32_t kAlarm = 2;
constexpr std::int32_t kAlertCategory = 1;
char const* const kMainScene = "main";
char const* const kOverviewScene = "overview";

// Distress texts indexed by a call's nature of distress: nature 5 gives "Sinking". processDistress
// falls back to the title for a nature past the end of the table.
char const* const kNatureTexts[] = {
    QT_TRANSLATE_NOOP("UswRadioStationHandler", "Fire, explosion"),
    QT_TRANSLATE_NOOP("UswRadioStationHandler", "Flood"),
    QT_TRANSLATE_NOOP("UswRadioStationHandler", "Collision"),
    QT_TRANSLATE_NOOP("UswRadioStationHandler", "Stranding"),
    QT_TRANSLATE_NOOP("UswRadioStationHandler", "Roll, danger of overturning"),
    QT_TRANSLATE_NOOP("UswRadioStationHandler", "Sinking"),
    QT_TRANSLATE_NOOP("UswRadioStationHandler", "The ship is disabled and drifting"),
    QT_TRANSLATE_NOOP("UswRadioStationHandler", "An unspecified disaster"),
    QT_TRANSLATE_NOOP("UswRadioStationHandler", "The crew leaves the ship"),
    QT_TRANSLATE_NOOP("UswRadioStationHandler", "Pirate/Armed attack"),
    QT_TRANSLATE_NOOP("UswRadioStationHandler", "Person overboard"),
    "",
    QT_TRANSLATE_NOOP("UswRadioStationHandler", "EPIRB transmission (EPIRB)"),
};

// A number for the file: null when not known.
QJsonValue numberOrNull(double value)
{
    // JSON has no NaN, so an unknown value is written as null; numberOrNaN turns it back into NaN
    // on reading.
    return std::isnan(value) ? QJsonValue(QJsonValue::Null) : QJsonValue(value);
}

double numberOrNaN(QJsonValue const& value)
{
    // Null, a string or a missing key all read as NaN, so a course or speed saved as null comes
    // back as it was.
    return value.isDouble() ? value.toDouble() : std::nan("");
}

// An MMSI has at most nine digits.
constexpr std::int64_t kMaxMmsi = 999'999'999;

bool isMmsi(std::int64_t value)
{
    return value >= 0 && value <= kMaxMmsi;
}

// A whole number of the file (a JSON number, or with `digitsToo` a string of decimal digits) in
// [low, high]; none for anything else: a fraction, a value beyond the range, not a number.
std::optional<std::int64_t> wholeNumber(QJsonValue const& value, std::int64_t low, std::int64_t high, bool digitsToo)
{
    // With digitsToo a string such as "00123" gives 123. A string that does not convert, like
    // "12.5", or one outside [low, high] gives none.
    if (value.isString() && digitsToo) {
        bool ok = false;
        qlonglong const number = value.toString().toLongLong(&ok);
        if (ok && number >= low && number <= high)
            return number;
        return std::nullopt;
    }
    // Any other kind (null, bool, array, object) gives none, and so does a string when digitsToo
    // is false.
    if (!value.isDouble())
        return std::nullopt;
    double const number = value.toDouble();
    // Compared before any conversion. A whole number is below high + 1 exactly when it is at most
    // high; for the largest 64-bit integer, high + 1 is 2^63 as a double, the first value beyond.
    if (!(number >= double(low) && number < double(high) + 1.0) || number != std::trunc(number))
        return std::nullopt;
    // With the MMSI range: 999999999.0 gives 999999999, 999999999.5 fails the trunc test, and 1e9
    // fails the range test.
    return static_cast<std::int64_t>(number);
}

// The position of a distress call completed by the minute fractions of its additional
// information.
QGeoCoordinate distressPosition(sensors::DistressInfo const& call, sensors::DistressAdditionalInfo const& more)
{
    auto const degrees = [](std::int32_t whole, std::int32_t minutes, std::int32_t fraction) {
        // Minutes, plus a fraction in ten-thousandths of a minute, become degrees: 59, 30 and 5000
        // give 59 + 30.5 / 60 = 59.508333.
        return double(whole) + (double(minutes) + double(fraction) / 10000.0) * 100.0 / 6000.0;
    };
    double latitude = degrees(call.latitudeDegrees, call.latitudeMinutes, more.latitudeMinuteFraction);
    double longitude = degrees(call.longitudeDegrees, call.longitudeMinutes, more.longitudeMinuteFraction);
    // Quadrant 1 or 3 makes the longitude negative, 2 or 3 the latitude; any other value leaves
    // both positive.
    if (call.quadrant == 1 || call.quadrant == 3)
        longitude = -longitude;
    if (call.quadrant == 2 || call.quadrant == 3)
        latitude = -latitude;
    return QGeoCoordinate(latitude, longitude);
}
} // namespace

UswRadioStationHandler::UswRadioStationHandler(QObject* parent)
    : QObject(parent),
      m_app(App::GetInstance()),
      m_context(std::make_shared<UswTarget::Context>()),
      m_sceneAccess(settings::ChartSceneUpdater::appSceneAccess()),
      m_clock([] { return QDateTime::currentSecsSinceEpoch(); })
{
    // Targets made by makeTarget share this context. The destructor clears this function under the
    // mutex, so the context no longer leads back to a handler that is gone.
    m_context->selectedTarget = [this]() -> std::shared_ptr<ITarget> {
        vessel::Targets* selection = targets();
        return selection ? selection->getSelectedTarget() : nullptr;
    };
    // The timer runs from construction, before initialize; saveJson writes nothing until
    // initialize has set the data folder.
    startTimer(kTickMs, Qt::CoarseTimer);
}

// The handler goes with the application object, after the window and its scenes and after the
// application has let go of the alert manager: the records go without calls to either.
UswRadioStationHandler::~UswRadioStationHandler()
{
    std::lock_guard lock(m_context->mutex);
    m_context->selectedTarget = nullptr;
    m_targets.clear();
}

void UswRadioStationHandler::release()
{
    // Keys are taken out of the records under the mutex and removed only after it is released, so
    // the alert manager is not called with the mutex held. Every record loses its key, even when
    // there is no alert manager.
    std::shared_ptr<velmora::bam::IAlertsManager> const alerts = (m_app ? m_app->getAlertsManager() : nullptr);
    std::vector<std::shared_ptr<velmora::bam::IAlertKey>> keys;
    {
        std::lock_guard lock(m_context->mutex);
        for (Record const& record : m_targets) {
            if (record->alertKey)
                keys.push_back(std::move(record->alertKey));
            record->alertKey.reset();
        }
    }
    if (!alerts)
        return;
    for (auto const& key : keys)
        alerts->remove(key);
}

void UswRadioStationHandler::setTargets(vessel::Targets* targets)
{
    m_targetsSelection = targets;
}

settings::Settings* UswRadioStationHandler::settings() const
{
    // A pointer set on the handler wins over the application's; this holds for ownShip() and
    // targets() too. Without either the result is null, and callers stop there.
    if (m_settings)
        return m_settings;
    return m_app ? m_app->GetSettings() : nullptr;
}

vessel::OwnShip* UswRadioStationHandler::ownShip() const
{
    if (m_ownShip)
        return m_ownShip;
    return m_app ? m_app->GetOwnShip() : nullptr;
}

vessel::Targets* UswRadioStationHandler::targets() const
{
    if (m_targetsSelection)
        return m_targetsSelection;
    return m_app ? m_app->GetTargets() : nullptr;
}

void UswRadioStationHandler::initialize()
{
    settings::Settings* store = settings();
    if (!store) {
        ECS_LOG_ERROR(ERROR) << "settings nullptr";
        return;
    }
    // The folder is kept even when it cannot be created, so later saves still try it.
    m_dataFolder = QString::fromStdString(store->getAppPaths()[4]) + "/usw_radiostation";
    if (!QDir().mkpath(m_dataFolder))
        ECS_LOG_ERROR(ERROR) << "cannot create " << m_dataFolder.toStdString();
    // A failed read ends the start here, so no layer settings are applied or followed.
    if (!readJson()) {
        ECS_LOG_ERROR(ERROR) << "failed to load usw targets";
        return;
    }
    settings::ChartSettings* chart = store->chartSettings();
    if (!chart) {
        ECS_LOG_ERROR(ERROR) << "chartSettings nullptr";
        return;
    }
    // Applied once now, then again whenever one of the three vector settings changes.
    applyTargetsLayerSettings();
    connect(chart, &settings::ChartSettings::settingChanged, this,
            [this](settings::ChartSettings::E_ChartSettings key, QVariant const&) { onTargetsLayerSettingChanged(key); });
}

void UswRadioStationHandler::addDistressInfo(sensors::SensorDataEvent const& event)
{
    // A call and its additional information arrive as separate events. The call is parked in
    // m_distressInfo until the additional information comes for the same MMSI.
    switch (event.datatype) {
    case sensors::DistressInfoData: {
        auto call = std::dynamic_pointer_cast<sensors::DistressInfo>(event.data);
        handleDistressInfo(call);
        break;
    }
    case sensors::DistressAdditionalInfoData: {
        auto more = std::dynamic_pointer_cast<sensors::DistressAdditionalInfo>(event.data);
        handleDistressAdditionalInfo(more);
        break;
    }
    default:
        ECS_LOG(TRACE) << "; Unknow info type";
        break;
    }
}

void UswRadioStationHandler::handleDistressInfo(std::shared_ptr<sensors::DistressInfo>& info)
{
    // Only calls with format specifier "12" and the flag set are parked; a later call from the
    // same MMSI replaces a parked one.
    if (!info || info->formatSpecifier != "12" || !info->flag)
        return;
    m_distressInfo[static_cast<unsigned long>(info->mmsi)] = info;
}

void UswRadioStationHandler::handleDistressAdditionalInfo(std::shared_ptr<sensors::DistressAdditionalInfo>& info)
{
    if (!info)
        return;
    // Additional information without a parked call is dropped. A matched call is taken off the
    // map, so a second piece of additional information for it finds nothing.
    auto const parked = m_distressInfo.find(static_cast<unsigned long>(info->mmsi));
    if (parked == m_distressInfo.end())
        return;
    std::shared_ptr<sensors::DistressInfo> const call = parked->second;
    m_distressInfo.erase(parked);
    QGeoCoordinate const position = distressPosition(*call, *info);
    // A position out of range, such as latitude beyond 90 degrees, drops the call, which is
    // already off the map.
    if (!position.isValid())
        return;

    Record record;
    bool born = false;
    {
        std::lock_guard lock(m_context->mutex);
        // An existing record is updated under the mutex. A new one is built outside it and
        // appended only after refresh, so it is drawn and alerted before getAllTargets can see it.
        record = findLocked(call->mmsi);
        if (record) {
            record->position = position;
            record->natureOfDistress = call->natureOfDistress;
            record->updateTime = now();
        }
    }
    if (!record) {
        record = std::make_shared<UswTargetInfo>(call->mmsi, position, now());
        record->natureOfDistress = call->natureOfDistress;
        born = true;
    }
    // Distress is always processed here: any old alert is removed, and a new one is raised unless
    // the nature is -1.
    refresh(record, true);
    if (born) {
        std::lock_guard lock(m_context->mutex);
        m_targets.push_back(record);
    }
    calcHasDistressTarget();
    saveJson();
}

void UswRadioStationHandler::handlePnvasInfo(sensors::SensorDataEvent const& event)
{
    auto const report = std::dynamic_pointer_cast<sensors::UswRadioTargetInfo>(event.data);
    if (!report)
        return;
    // A report with MMSI -1, or with latitude, course or speed NaN, is dropped; a NaN longitude is
    // caught by isValid below.
    if (report->mmsi == -1 || std::isnan(report->latitude) || std::isnan(report->cog) || std::isnan(report->sog)) {
        ECS_LOG(TRACE) << "; invalid target";
        return;
    }
    if (!isMmsi(report->mmsi)) {
        ECS_LOG(TRACE) << "; invalid target: MMSI " << report->mmsi << " out of range";
        return;
    }
    QGeoCoordinate const position(report->latitude, report->longitude);
    if (!position.isValid())
        return;
    auto const mmsi = static_cast<std::uint64_t>(report->mmsi);
    Record record;
    {
        std::lock_guard lock(m_context->mutex);
        record = findLocked(mmsi);
        if (record) {
            record->position = position;
            record->cog = report->cog;
            record->sog = report->sog;
            record->updateTime = now();
        }
    }
    // A position update of a known target leaves its alert as it is. Only a new target goes
    // through processDistress, which raises an alert only when the record's nature is not -1.
    if (record) {
        refresh(record, false);
        return;
    }
    record = std::make_shared<UswTargetInfo>(mmsi, position, now());
    record->cog = report->cog;
    record->sog = report->sog;
    refresh(record, true);
    std::lock_guard lock(m_context->mutex);
    m_targets.push_back(record);
}

void UswRadioStationHandler::refresh(Record const& record, bool withDistress)
{
    // Order: layers, then distance and bearing, then the alert. Each step takes the mutex itself,
    // so the caller must not hold it.
    updateTargetOnLayers(record);
    calcTargetDistanceBearing(record);
    if (withDistress)
        processDistress(record);
}

UswRadioStationHandler::Record UswRadioStationHandler::findLocked(std::uint64_t mmsi) const
{
    for (Record const& record : m_targets) {
        if (record->mmsi == mmsi)
            return record;
    }
    return nullptr;
}

void UswRadioStationHandler::processDistress(Record const& record)
{
    std::shared_ptr<velmora::bam::IAlertsManager> const alerts = (m_app ? m_app->getAlertsManager() : nullptr);
    if (!alerts) {
        ECS_LOG_ERROR(ERROR) << "alert manager is nullptr";
        return;
    }
    std::shared_ptr<velmora::bam::IAlertKey> key;
    std::int32_t nature = -1;
    std::uint64_t mmsi = 0;
    {
        std::lock_guard lock(m_context->mutex);
        // The old key is taken out under the mutex and removed outside it, so every call, even one
        // that only clears the distress, starts from no alert.
        key = std::move(record->alertKey);
        record->alertKey.reset();
        nature = record->natureOfDistress;
        mmsi = record->mmsi;
    }
    if (key)
        alerts->remove(key);
    // -1 means no distress, and the record is left without an alert.
    if (nature == -1)
        return;

    QString const number = QString::number(mmsi);
    // The key is named "USW" followed by the MMSI, e.g. "USW123456789".
    key = alerts->createAlertKey(std::wstring(), (QStringLiteral("USW") + number).toStdWString(), kDistressAlertId);
    QString const title = QStringLiteral("%1 %2 SOS").arg(QStringLiteral("Vessel"), number);
    // A negative nature becomes a large unsigned value, so, like any nature past the table, it
    // falls back to the title "Vessel <MMSI> SOS"; nature 5 gives "Vessel <MMSI> Sinking".
    QString const text = static_cast<std::uint32_t>(nature) < std::size(kNatureTexts)
        ? QStringLiteral("%1 %2 %3").arg(QStringLiteral("Vessel"), number, tr(kNatureTexts[nature]))
        : title;
    {
        std::lock_guard lock(m_context->mutex);
        // The key is stored under the mutex before the alert is raised, so a later
        // processDistress, retire or release finds it.
        record->alertKey = key;
    }
    if (key)
        alerts->raise(key, kAlarm, kAlertCategory, title.toStdWString(), text.toStdWString(), text.toStdWString());
}

void UswRadioStationHandler::calcTargetDistanceBearing(Record const& record)
{
    vessel::OwnShip* ship = ownShip();
    std::shared_ptr<ISdkManager> const sdk = (m_app ? m_app->getSDKManager() : nullptr);
    // Without own ship or the SDK, distance and bearing keep their old values.
    if (!ship || !sdk)
        return;
    QGeoCoordinate target;
    {
        std::lock_guard lock(m_context->mutex);
        target = record->position;
    }
    double distance = 0, azimuth = 0, unused = 0;
    // The position was copied under the mutex and the geodesic is computed outside it; a failed
    // computation leaves the old values.
    if (!sdk->inverseGeodesic(ship->position(), target, distance, azimuth, unused))
        return;
    std::lock_guard lock(m_context->mutex);
    record->distance = distance;
    record->bearing = azimuth;
}

void UswRadioStationHandler::calcHasDistressTarget()
{
    bool any = false;
    {
        std::lock_guard lock(m_context->mutex);
        for (Record const& record : m_targets)
            any = any || record->inDistress();
    }
    setHasDistressTarget(any);
}

void UswRadioStationHandler::setHasDistressTarget(bool hasDistressTarget)
{
    // Emitted only on a change, so calling this after every update signals nothing while the
    // answer stays the same.
    if (m_hasDistressTarget == hasDistressTarget)
        return;
    m_hasDistressTarget = hasDistressTarget;
    emit hasDistressTargetChanged(hasDistressTarget);
}

void UswRadioStationHandler::stopSelectedTargetDistress()
{
    vessel::Targets* selection = targets();
    if (!selection) {
        ECS_LOG_ERROR(ERROR) << "targets is nullptr";
        return;
    }
    // Only a selected UswTarget counts; any other selection does nothing at all, not even a save.
    auto const target = std::dynamic_pointer_cast<UswTarget>(selection->getSelectedTarget());
    if (!target)
        return;
    if (Record const record = target->info()) {
        {
            std::lock_guard lock(m_context->mutex);
            // -1 marks no distress, and refresh then removes the alert. The target, just updated,
            // may be dropped by the timer once it has been silent for over a minute.
            record->natureOfDistress = -1;
            record->updateTime = now();
        }
        refresh(record, true);
    }
    saveJson();
    calcHasDistressTarget();
}

void UswRadioStationHandler::timerEvent(QTimerEvent*)
{
    std::vector<Record> gone;
    {
        std::lock_guard lock(m_context->mutex);
        std::int64_t const time = now();
        for (auto it = m_targets.begin(); it != m_targets.end();) {
            // A time in the future counts as silent too.
            if (!(*it)->inDistress() && static_cast<std::uint64_t>(time - (*it)->updateTime) > kMaxSilenceSeconds) {
                gone.push_back(*it);
                it = m_targets.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Layers and alerts are told after the mutex is released. The list is saved every tick, but
    // saveJson writes only when the content changed.
    retire(gone);
    calcHasDistressTarget();
    saveJson();
}

void UswRadioStationHandler::retire(std::vector<Record> const& records)
{
    std::shared_ptr<velmora::bam::IAlertsManager> const alerts = (m_app ? m_app->getAlertsManager() : nullptr);
    for (Record const& record : records) {
        // Each retired target is taken off the layers of both scenes, and it loses its alert key
        // even without an alert manager.
        for (char const* scene : {kMainScene, kOverviewScene}) {
            if (INavmarineTargetsLayer* layer = getLayer(scene))
                layer->removeTarget(record->mmsi);
        }
        // Nobody else writes the record once it left the list.
        if (record->alertKey && alerts)
            alerts->remove(record->alertKey);
        record->alertKey.reset();
    }
}

bool UswRadioStationHandler::readJson()
{
    // Before the first save there is no file: no targets yet. A file that is no regular file or far
    // too large (named in the log) holds no targets, as a damaged one; one that cannot be read
    // stops the start, so that no save replaces the targets it holds.
    QByteArray content;
    ReadFailure const failure = readRootFile(m_dataFolder + '/' + kFileName, kMaxFileBytes, content);
    if (failure == ReadFailure::Missing)
        return true;
    if (failure == ReadFailure::Unreadable)
        return false;
    // Targets already in the list are retired first, so the file replaces them rather than adding
    // to them.
    std::vector<Record> gone;
    {
        std::lock_guard lock(m_context->mutex);
        gone.assign(m_targets.begin(), m_targets.end());
        m_targets.clear();
    }
    retire(gone);

    for (Record const& record : parseTargets(content)) {
        // Each loaded target is drawn and its distress alert raised again before it is appended.
        refresh(record, true);
        std::lock_guard lock(m_context->mutex);
        m_targets.push_back(record);
    }
    return true;
}

std::vector<std::shared_ptr<UswTargetInfo>> UswRadioStationHandler::parseTargets(QByteArray content)
{
    // Everything from the first NUL byte on is dropped before parsing.
    content.truncate(content.indexOf('\0') < 0 ? content.size() : content.indexOf('\0'));
    QJsonDocument const document = QJsonDocument::fromJson(content);
    std::vector<Record> records;
    int index = -1;
    // A document that is not an array, or not JSON at all, gives an empty array and so no targets.
    // index counts every element, skipped ones too, so a warning names its position in the file.
    for (QJsonValue const& element : document.array()) {
        ++index;
        QJsonObject const object = element.toObject();
        // Elements that are not objects, or that lack mmsi, lat or lon, are skipped without a
        // warning.
        if (!object.contains("mmsi") || !object.contains("lat") || !object.contains("lon"))
            continue;
        std::optional<std::int64_t> const mmsi = wholeNumber(object.value("mmsi"), 0, kMaxMmsi, true);
        std::optional<std::int64_t> const time =
            object.contains("time")
                ? wholeNumber(object.value("time"), 0, std::numeric_limits<std::int64_t>::max(), false)
                : std::optional<std::int64_t>(0);
        if (!mmsi || !time) {
            ECS_LOG_ERROR(WARNING) << kFileName.toStdString() << ": target " << index << " skipped, its "
                                   << (mmsi ? "\"time\"" : "\"mmsi\"") << " is out of range";
            continue;
        }
        auto record = std::make_shared<UswTargetInfo>(
            std::uint64_t(*mmsi), QGeoCoordinate(object.value("lat").toDouble(), object.value("lon").toDouble()), *time);
        record->cog = numberOrNaN(object.value("cog"));
        record->sog = numberOrNaN(object.value("sog"));
        // A missing distCode means no distress (-1); a present one that is not a number reads as 0
        // through toInt.
        record->natureOfDistress = object.contains("distCode") ? object.value("distCode").toInt() : -1;
        records.push_back(std::move(record));
    }
    return records;
}

QVariantMap UswRadioStationHandler::targetInfoToMap(std::shared_ptr<UswTargetInfo> const& info) const
{
    // Shared by saveJson and getSelectedTargetData, and both hold the mutex while calling it.
    return {{"mmsi", QVariant::fromValue<qulonglong>(info->mmsi)},
            {"cog", info->cog},
            {"sog", info->sog},
            {"distCode", info->natureOfDistress},
            {"time", QVariant::fromValue<qulonglong>(static_cast<qulonglong>(info->updateTime))},
            {"lat", info->position.latitude()},
            {"lon", info->position.longitude()}};
}

bool UswRadioStationHandler::saveJson()
{
    // Before initialize the folder is not known.
    if (m_dataFolder.isEmpty())
        return false;
    QJsonArray array;
    {
        std::lock_guard lock(m_context->mutex);
        for (Record const& record : m_targets) {
            QJsonObject object = QJsonObject::fromVariantMap(targetInfoToMap(record));
            // MMSI and time are written as JSON numbers so that wholeNumber reads them back. A
            // nine-digit MMSI is exact as a double, and times are exact up to 2^53.
            object["mmsi"] = static_cast<double>(record->mmsi);
            object["time"] = static_cast<double>(record->updateTime);
            object["cog"] = numberOrNull(record->cog);
            object["sog"] = numberOrNull(record->sog);
            array.append(object);
        }
    }
    QByteArray const content = QJsonDocument(array).toJson(QJsonDocument::Indented);
    // m_savedContent changes only after a checked save succeeds, so a failed write is tried again
    // on the next call.
    if (content == m_savedContent)
        return true;
    if (!velmora::ecs::saveFileChecked(m_dataFolder + '/' + kFileName, content))
        return false;
    m_savedContent = content;
    return true;
}

std::shared_ptr<UswTarget> UswRadioStationHandler::makeTarget(Record const& record) const
{
    // Each call makes a new UswTarget over the same record and the shared context.
    return std::make_shared<UswTarget>(record, m_context);
}

bool UswRadioStationHandler::getTarget(unsigned long id, std::shared_ptr<ITarget>& target) const
{
    std::lock_guard lock(m_context->mutex);
    // The id is looked up as an MMSI.
    Record const record = findLocked(id);
    if (!record)
        return false;
    target = makeTarget(record);
    return true;
}

void UswRadioStationHandler::getAllTargets(std::vector<std::shared_ptr<ITarget>>& targets) const
{
    std::lock_guard lock(m_context->mutex);
    for (Record const& record : m_targets)
        targets.push_back(makeTarget(record));
}

QVariantMap UswRadioStationHandler::getSelectedTargetData() const
{
    vessel::Targets* selection = targets();
    if (!selection) {
        ECS_LOG_ERROR(ERROR) << "targets is nullptr";
        return {};
    }
    auto const target = std::dynamic_pointer_cast<UswTarget>(selection->getSelectedTarget());
    Record const record = target ? target->info() : nullptr;
    if (!record)
        return {};
    std::lock_guard lock(m_context->mutex);
    QVariantMap data = targetInfoToMap(record);
    data.insert("brg", record->bearing);
    data.insert("dist", record->distance);
    return data;
}

ISDKScene* UswRadioStationHandler::sdkScene(QString const& sceneName, char const* noScene) const
{
    // Without a GUI accessor, or while it gives null, no scene is asked for.
    if (!m_sceneAccess.gui || !m_sceneAccess.gui()) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return nullptr;
    }
    IScene* scene = m_sceneAccess.sceneItem ? m_sceneAccess.sceneItem(sceneName) : nullptr;
    if (!scene) {
        // noScene is the message logged when the named scene is missing.
        ECS_LOG_ERROR(ERROR) << noScene;
        return nullptr;
    }
    ISDKScene* sdkScene = scene->sdkScene();
    if (!sdkScene)
        ECS_LOG_ERROR(ERROR) << "sdk scene is nullptr";
    return sdkScene;
}

INavmarineTargetsLayer* UswRadioStationHandler::layerOf(ISDKScene* scene)
{
    // A scene without the layer, or with a layer of another kind, has none to give.
    return scene ? dynamic_cast<INavmarineTargetsLayer*>(scene->getLayer(kTargetsLayer)) : nullptr;
}

INavmarineTargetsLayer* UswRadioStationHandler::getLayer(QString const& sceneName) const
{
    return layerOf(sdkScene(sceneName, "scene is nullptr"));
}

ISDKScene* UswRadioStationHandler::mainSdkScene() const
{
    return sdkScene(kMainScene, "main scene is nullptr");
}

void UswRadioStationHandler::updateTargetOnLayers(Record const& record)
{
    velmora::vlm_sdk::NavmarineTarget target;
    {
        std::lock_guard lock(m_context->mutex);
        // Fields are copied under the mutex, and the layers are called after it is released.
        target = {record->mmsi, record->position, record->natureOfDistress, record->cog, record->sog};
    }
    // Both scenes get the same target; a scene without its layer is skipped.
    for (char const* scene : {kMainScene, kOverviewScene}) {
        if (INavmarineTargetsLayer* layer = getLayer(scene))
            layer->addOrUpdateTarget(target);
    }
}

void UswRadioStationHandler::setTargetSelection(std::shared_ptr<ITarget> target, bool selected)
{
    INavmarineTargetsLayer* layer = layerOf(mainSdkScene());
    if (!layer)
        return;
    unsigned long id = 0;
    // Id 0 clears the selection, both when deselecting and when the target gives no id.
    if (selected && target && target->getId(id))
        layer->selectTarget(id);
    else
        layer->selectTarget(0);
}

void UswRadioStationHandler::centerOnFirstDistressTarget()
{
    ISDKScene* scene = mainSdkScene();
    if (!scene)
        return;
    QGeoCoordinate centre;
    {
        std::lock_guard lock(m_context->mutex);
        // The first record in list order that is in distress is the one centred on; with none, the
        // view stays where it is.
        for (Record const& record : m_targets) {
            if (record->inDistress()) {
                centre = QGeoCoordinate(record->position.latitude(), record->position.longitude());
                break;
            }
        }
    }
    if (centre.isValid())
        scene->setCenter(centre);
}

void UswRadioStationHandler::applyTargetsLayerSettings()
{
    settings::Settings* store = settings();
    settings::ChartSettings* chart = store ? store->chartSettings() : nullptr;
    if (!chart)
        return;
    // Only the main scene's layer gets the vector settings.
    INavmarineTargetsLayer* layer = layerOf(mainSdkScene());
    if (!layer)
        return;
    layer->setVectorSettings(chart->getSetting(settings::ChartSettings::AIS_VELOCITY_VECTOR_OVER_GROUND).toBool(),
                             chart->getSetting(settings::ChartSettings::AIS_VELOCITY_VECTOR_LENGTH).toInt(),
                             chart->getSetting(settings::ChartSettings::AIS_VELOCITY_VECTOR_TIME_MARK_STEP).toInt());
}

void UswRadioStationHandler::onTargetsLayerSettingChanged(int key)
{
    // Other chart settings are ignored.
    switch (key) {
    case settings::ChartSettings::AIS_VELOCITY_VECTOR_OVER_GROUND:
    case settings::ChartSettings::AIS_VELOCITY_VECTOR_LENGTH:
    case settings::ChartSettings::AIS_VELOCITY_VECTOR_TIME_MARK_STEP:
        applyTargetsLayerSettings();
        break;
    default:
        break;
    }
}
