/*
 * Builds logbook records of the safety-relevant settings and decides when to write them. Three
 * paths end in writeRecord. The planned timer fires 3 s after each local midnight and replans
 * itself. The start-up call writes the first actual record and only then connects the watchers,
 * and each watched change restarts a single-shot 5 s timer whose timeout writes one changed
 * record. getCurrentSettings gathers values from the owner's settings stores, the Sources lookups
 * and the main chart scene; the radar and transducer state kept in members feeds both the records
 * and the change filters.
 */
#include "SettingsRecords.h"

#include "settings/Settings.h"
#include "core/App.h"
#include "settings/ChartAccess.h"
#include "core/Log.h"
#include "core/GuiShell.h"
#include "radar/RadarSensorSettingsModel.h"
#include "service/SensorsListModel.h"
#include "voyage/UKCManager.h"
#include "voyage/VoyageProcessor.h"

#include <velmora/logbook/ILogbook.h>
#include <velmora/routes/RouteRecords.h>

#include <QTimeZone>

#include <algorithm>
#include <cmath>

using namespace velmora::logger;

namespace velmora::ecs::settings {

namespace {

qint64 const kDayMs = 24 * 60 * 60 * 1000;
qint64 const kDailyRecordAfterMidnightMs = 3000;
// Nautical miles to kilometres: 2 nm becomes 3.704 km.
double const kKmPerNm = 1.852;

// Relative comparison: two values count as equal when their difference is within a millionth of a
// millionth of the smaller magnitude; 1.0 and 1.0 + 1e-13 give 0.1 ≤ 1, so they are equal. When
// either value is 0 only an exact match counts.
bool sameOffset(double a, double b)
{
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

template <typename Model>
Model* guiModel(Model* gui::GuiShell::*member)
{
    // Reads a model through a pointer to a GuiShell member; while the application has no GUI shell
    // the result is null.
    gui::GuiShell* gui = App::GetInstance()->GetGui();
    return gui ? gui->*member : nullptr;
}

SettingsRecords::Sources applicationSources()
{
    // Each lambda asks the application afresh when it is called, so a component created after this
    // object is still found later; a missing voyage processor gives an empty route.
    return {[] { return App::GetInstance()->ukcManager(); },
            []() -> std::shared_ptr<Route> {
                voyage::VoyageProcessor* voyage = App::GetInstance()->GetVoyageProcessor();
                return voyage ? voyage->getVoyage() : nullptr;
            },
            [] { return guiModel(&gui::GuiShell::sensorsListModel); },
            [] { return guiModel(&gui::GuiShell::radarSensorSettingsModel); }};
}

// The component a lookup finds; none for a missing lookup.
template <typename Lookup>
auto lookUp(Lookup const& lookup) -> decltype(lookup())
{
    // An empty std::function yields nullptr, which converts to a null pointer or an empty
    // shared_ptr to match the lookup's return type.
    return lookup ? lookup() : nullptr;
}

// The enabled sensors of one type first, each part by ascending priority.
std::vector<sensors::SensorConfig> sensorsOfType(std::vector<sensors::SensorConfig> const& all,
                                                 sensors::SensorType type)
{
    std::vector<sensors::SensorConfig> sensors;
    std::copy_if(all.begin(), all.end(), std::back_inserter(sensors),
                 [type](auto const& sensor) { return sensor.type == type; });
    std::stable_sort(sensors.begin(), sensors.end(), [](auto const& a, auto const& b) {
        // Active sensors come before inactive ones, and each group is ordered by ascending
        // priority; stable_sort keeps the list's own order among equal priorities, so indexes 0
        // and 1 in fillSensorOffsets are the first and second of this order.
        return a.active != b.active ? a.active : a.priority < b.priority;
    });
    return sensors;
}

template <typename Key>
bool isOneOf(Key key, std::initializer_list<Key> keys)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace

SettingsRecords::SettingsRecords(Settings* owner)
    : QObject(owner), m_owner(owner), m_clock([] { return QDateTime::currentDateTime(); }),
      m_mainScene([] { return getSDKScene(QStringLiteral("main")); }), m_sources(applicationSources())
{
    // The daily timer is planned at once with the system clock, and onStartup runs 5 s later from
    // the event loop, so the watchers are connected only after the first record.
    m_settingsChangedTimer.setSingleShot(true);
    m_settingsChangedTimer.setInterval(kChangeDelayMs);
    connect(&m_settingsChangedTimer, &QTimer::timeout, this, &SettingsRecords::onSettingsChanged);
    m_plannedLoggingTimer.setSingleShot(true);
    connect(&m_plannedLoggingTimer, &QTimer::timeout, this, &SettingsRecords::onPlannedSettingsLogging);
    planDailyRecord();
    QTimer::singleShot(kStartupDelayMs, this, &SettingsRecords::onStartup);
}

void SettingsRecords::setClock(Clock clock)
{
    m_clock = std::move(clock);
    planDailyRecord();
}

qint64 SettingsRecords::msecsToDailyRecord(QDateTime const& localNow)
{
    if (!localNow.isValid())
        return kDayMs + kDailyRecordAfterMidnightMs;
    qint64 const sinceMidnight = localNow.time().msecsSinceStartOfDay();
    // At 12:00 local time, 3,000 − 43,200,000 = −43,197,000, and adding one day gives 43,203,000
    // ms; at 00:00:01 the result is 2,000 ms; at exactly 00:00:03 it is 0 and becomes a full day.
    qint64 const toRecord = kDailyRecordAfterMidnightMs - sinceMidnight;
    // Between midnight and the record itself the record of this very day is still ahead.
    return toRecord > 0 ? toRecord : toRecord + kDayMs;
}

void SettingsRecords::planDailyRecord()
{
    // The longest wait is one day plus 3 s, 86,403,000 ms, which still fits an int for QTimer.
    m_plannedLoggingTimer.start(static_cast<int>(msecsToDailyRecord(m_clock())));
}

void SettingsRecords::onStartup()
{
    // The radar state is read before the first record so that record's radarImage matches it; from
    // then on onRadarSettingSaved keeps it current.
    if (gui::RadarSensorSettingsModel const* radar = lookUp(m_sources.radarSettings)) {
        m_radarOverlayOn = radar->isRadarLayerOn();
        m_radarChosen = radar->currentRadarIndex() != -1;
        m_radarImage = m_radarOverlayOn && m_radarChosen;
    }
    onPlannedSettingsLogging();
    // Changes made before this point are covered by the start-up record; the guard in
    // createConnectionsOnSettingsChange keeps a second call from doubling the connections.
    createConnectionsOnSettingsChange();
}

void SettingsRecords::onPlannedSettingsLogging()
{
    writeRecord<LogRecordSettingsActual>(&ILogBook::insertSettingsActual);
    // Replanning after each write keeps one timer for every day; the next delay is measured by the
    // clock after the write.
    planDailyRecord();
}

void SettingsRecords::onSettingsChanged()
{
    // Stopping a still-running change timer lets a direct call stand in for the pending one, so a
    // burst still gives one record.
    m_settingsChangedTimer.stop();
    writeRecord<LogRecordSettingsChanged>(&ILogBook::insertSettingsChanged);
}

template <typename Record, typename Insert>
void SettingsRecords::writeRecord(Insert insert)
{
    std::shared_ptr<ILogBook> const logBook = App::GetInstance()->getLogBook();
    // Without a logbook nothing is built or written.
    if (!logBook)
        return;
    Record record;
    getCurrentSettings(&record);
    QDateTime const now = m_clock();
    record.time = now.toMSecsSinceEpoch();
    // Qt's standardTimeOffset gives seconds without daylight saving; dividing by 60 stores
    // minutes, so 10,800 s becomes 180.
    record.timeZoneOffset = QTimeZone::systemTimeZone().standardTimeOffset(now) / 60;
    // insert is a pointer to an ILogBook member function called on the store; its result only
    // chooses the log line.
    if (((*logBook).*insert)(record))
        ECS_LOG(INFO) << "Actual settings written";
    else
        ECS_LOG_ERROR(ERROR) << "Cannot write actual settings";
}

void SettingsRecords::restartChangeTimer()
{
    // start() on a running single-shot timer starts its 5 s again, so a burst of changes yields
    // one record 5 s after the last of them.
    m_settingsChangedTimer.start();
}

void SettingsRecords::createConnectionsOnSettingsChange()
{
    // Connections are made once; a repeated onStartup does not double them.
    if (m_watching)
        return;
    m_watching = true;
    if (auto* ecs = m_owner->ecsSettings()) {
        connect(ecs, &EcsSettings::settingChanged, this, [this](EcsSettings::E_EcsSettings key) {
            using E = EcsSettings;
            if (isOneOf(key, {E::SYSTEM_DISPLAY_PALETTE, E::SYSTEM_SOUND, E::CHART_ORIENTATION, E::MOTION_MODE}))
                restartChangeTimer();
        });
    }
    if (auto* chart = m_owner->chartSettings()) {
        connect(chart, &ChartSettings::settingChanged, this, [this](ChartSettings::E_ChartSettings key) {
            using E = ChartSettings;
            if (isOneOf(key, {E::SAFETY_CONTOUR, E::SAFETY_DEPTH, E::SCAMIN, E::CHART_OBJECTS_CURRENT_PRESET,
                              E::CHART_OBJECTS_VIEW_TYPE}))
                restartChangeTimer();
        });
    }
    if (auto* vessel = m_owner->vesselSettings()) {
        connect(vessel, &VesselSettings::settingChanged, this, [this](VesselSettings::E_VesselSettings key) {
            using E = VesselSettings;
            // The range test relies on the enum's order: every key declared from VESSEL_CCRP_A to
            // VESSEL_DRAUGHT_CURRENT counts.
            if ((key >= E::VESSEL_CCRP_A && key <= E::VESSEL_DRAUGHT_CURRENT)
                || isOneOf(key, {E::VESSEL_CLEARENCE, E::VESSEL_DRAUGHT_DESIGNED_WATERLINE, E::RMS_FROM_SENSOR}))
                restartChangeTimer();
        });
    }
    if (auto* groundingCheck = m_owner->groundingCheckSettings()) {
        connect(groundingCheck, &GroundingCheckSettings::settingChanged, this,
                [this](GroundingCheckSettings::E_GroundingCheckSettings key) {
                    using E = GroundingCheckSettings;
                    if (isOneOf(key, {E::ALERT_USE_CATZOC_MANUAL_INPUT, E::ALERT_CATZOC_MANUAL_INPUT_VALUE,
                                      E::DISTANCE_TIME_VALUE, E::DISTANCE_LENGTH_VALUE}))
                        restartChangeTimer();
                });
    }
    if (auto* targets = m_owner->targetsSettings()) {
        connect(targets, &TargetsSettings::settingChanged, this, [this](TargetsSettings::E_TargetsSettings key) {
            if (isOneOf(key, {TargetsSettings::AIS_SHOW, TargetsSettings::AIS_AUTOACTIVATION_RADIUS}))
                restartChangeTimer();
        });
    }
    if (auto* echo = m_owner->echoSettings()) {
        connect(echo, &EchoSettings::settingChanged, this, [this](EchoSettings::E_EchoSettings key) {
            // Echo changes go through a comparison of the transducer offset rather than restarting
            // the timer on every write, so only a changed offset leads to a record.
            if (isOneOf(key, {EchoSettings::ECHOSOUNDERS_PARAMS, EchoSettings::CURRENT_ECHOSOUNDER}))
                onEchoParametersChanged();
        });
    }
    // The lookups run once, here; sources set later through setSources do not move these
    // connections.
    if (auto* sensors = lookUp(m_sources.sensorsList))
        connect(sensors, &gui::SensorsListModel::sensorParametersChanged, this, &SettingsRecords::restartChangeTimer);
    if (auto* radar = lookUp(m_sources.radarSettings)) {
        connect(radar, &gui::RadarSensorSettingsModel::settingSaved, this, &SettingsRecords::onRadarSettingSaved);
        // A radar chosen by the radar module's settings map is announced only by this signal.
        connect(radar, &gui::RadarSensorSettingsModel::currentRadarIndexChanged, this, [this](int radarId) {
            // Fed into the same path as a saved setting, with −1 as the radar id so it passes the
            // id check.
            onRadarSettingSaved(-1, gui::RadarSensorSettingsModel::RadarCurrentId, radarId);
        });
    }
}

void SettingsRecords::onRadarSettingSaved(int radarId, int radarEn, QVariant const& value)
{
    using Radar = gui::RadarSensorSettingsModel;
    // Saved settings with any other id are ignored; only id −1, which the current-radar signal
    // above also uses, changes the remembered state.
    if (radarId != -1)
        return;
    if (radarEn == Radar::OverlayOn)
        m_radarOverlayOn = !value.isNull() && value.toBool();
    else if (radarEn == Radar::RadarCurrentId)
        m_radarChosen = !value.isNull() && value.toInt() != -1;
    else
        return;
    bool const radarImage = m_radarOverlayOn && m_radarChosen;
    // The timer restarts only when the combined flag flips: with the overlay on, choosing a radar
    // turns radarImage from false to true and leads to a record; toggling the overlay while no
    // radar is chosen does not.
    if (radarImage == m_radarImage)
        return;
    m_radarImage = radarImage;
    restartChangeTimer();
}

void SettingsRecords::onEchoParametersChanged()
{
    double const offset = currentTransducerOffset();
    // m_transducerOffset also holds the value last written by getCurrentSettings, so an offset
    // that is already recorded does not restart the timer.
    if (sameOffset(offset, m_transducerOffset))
        return;
    m_transducerOffset = offset;
    restartChangeTimer();
}

double SettingsRecords::currentTransducerOffset() const
{
    EchoSettings* echo = m_owner->echoSettings();
    if (!echo)
        return 0.0;
    QString const current = echo->getSetting(EchoSettings::CURRENT_ECHOSOUNDER).toString();
    // A missing "ze" parameter gives 0.0, as does a missing echo store above.
    return echo->getParameters(current).value(QStringLiteral("ze"), 0.0).toDouble();
}

void SettingsRecords::getCurrentSettings(LogRecordSettings* record)
{
    if (!record)
        return;
    if (auto const* vessel = m_owner->vesselSettings()) {
        using E = VesselSettings;
        record->currentDraught = vessel->getSetting(E::VESSEL_DRAUGHT_CURRENT).toDouble();
        record->draughtByCwl = vessel->getSetting(E::VESSEL_DRAUGHT_DESIGNED_WATERLINE).toDouble();
        record->underKeelAllowance = vessel->getSetting(E::VESSEL_CLEARENCE).toDouble();
        record->verticalDimensionCwl = vessel->getSetting(E::VESSEL_HEIGHT_MAX).toDouble();
        record->ccrpToBow = vessel->getSetting(E::VESSEL_CCRP_A).toDouble();
        record->ccrpToStern = vessel->getSetting(E::VESSEL_CCRP_B).toDouble();
        record->ccrpToPort = vessel->getSetting(E::VESSEL_CCRP_C).toDouble();
        record->ccrpToStarboard = vessel->getSetting(E::VESSEL_CCRP_D).toDouble();
        // 'a' when RMS_FROM_SENSOR is set, 'm' otherwise.
        record->rmsInputMode = vessel->getSetting(E::RMS_FROM_SENSOR).toBool() ? 'a' : 'm';
        if (UKCManager const* ukc = lookUp(m_sources.ukcManager))
            record->waterLevelCorrection = ukc->waterLevel();
    }
    if (auto const* chart = m_owner->chartSettings()) {
        // The chart object groups come from the main scene, not from this store, but they are
        // filled only when the chart store exists.
        getChartObjectSettings(record);
        record->scamin = chart->getSetting(ChartSettings::SCAMIN).toBool();
        record->conditionalTime = chart->getSetting(ChartSettings::CHART_OBJECTS_VIEW_TYPE).toBool();
        // The UKC manager supplies the safety contour and depth; without it those fields keep the
        // record's own values and an error is logged.
        if (UKCManager const* ukc = lookUp(m_sources.ukcManager)) {
            record->safetyContour = ukc->safetyContour();
            record->safetyDepth = ukc->safetyDepth();
        } else {
            ECS_LOG_ERROR(ERROR) << "ukc manager is nullptr";
        }
    }
    if (auto const* targets = m_owner->targetsSettings()) {
        record->ais = targets->getSetting(TargetsSettings::AIS_SHOW).toBool();
        record->targetActivationDistance =
            targets->getSetting(TargetsSettings::AIS_AUTOACTIVATION_RADIUS).toDouble() * kKmPerNm;
    }
    if (auto const* ecs = m_owner->ecsSettings()) {
        using E = EcsSettings;
        record->palette = static_cast<std::uint16_t>(ecs->getSetting(E::SYSTEM_DISPLAY_PALETTE).toInt());
        record->orientation = static_cast<std::uint16_t>(ecs->getSetting(E::CHART_ORIENTATION).toUInt());
        // The motion flag is inverted: a false MOTION_MODE records true motion.
        record->trueMotion = !ecs->getSetting(E::MOTION_MODE).toBool();
        record->sound = ecs->getSetting(E::SYSTEM_SOUND).toBool();
    }
    if (auto const* common = m_owner->commonData()) {
        QVariantMap const scales = common->getCommonData(CommonData::SCENES_SCALES).toMap();
        if (scales.contains(QStringLiteral("main")))
            record->scale = static_cast<std::uint32_t>(scales.value(QStringLiteral("main")).toDouble());
    }
    if (std::shared_ptr<Route> const route = lookUp(m_sources.activeRoute)) {
        // Kept in metres' precision: 1500 m is 1.5 km.
        record->permissibleDistanceToProhibitedAreas = route->checkSettings.minDistance / 1000.0;
        // The wide route name passes through QString, and toStdString stores it as UTF-8.
        record->activatedRoute = QString::fromStdWString(route->name).toStdString();
    }
    if (auto const* groundingCheck = m_owner->groundingCheckSettings()) {
        using E = GroundingCheckSettings;
        bool const manualCatzoc = groundingCheck->getSetting(E::ALERT_USE_CATZOC_MANUAL_INPUT).toBool();
        record->catzocInputMode = manualCatzoc ? 'm' : 'a';
        record->hazardDetectionDistance = groundingCheck->getSetting(E::DISTANCE_LENGTH_VALUE).toDouble() * kKmPerNm;
        // The time value is multiplied by 60 and truncated, so 6.5 becomes 390.
        record->hazardDetectionTime =
            static_cast<std::int32_t>(groundingCheck->getSetting(E::DISTANCE_TIME_VALUE).toDouble() * 60);
        // The CATZOC value is written only in manual mode; otherwise the record keeps its own
        // value.
        if (manualCatzoc)
            record->catzocValue = groundingCheck->getSetting(E::ALERT_CATZOC_MANUAL_INPUT_VALUE).toInt();
    }
    fillSensorOffsets(record);
    if (m_owner->echoSettings()) {
        // Refreshing the remembered offset here makes the next echo change compare against what
        // was just recorded.
        m_transducerOffset = currentTransducerOffset();
        record->transducerOffsetCwl = m_transducerOffset;
    }
    // Always written from the state kept since start-up, even when no radar model exists.
    record->radarImage = m_radarImage;
}

void SettingsRecords::fillSensorOffsets(LogRecordSettings* record) const
{
    gui::SensorsListModel const* list = lookUp(m_sources.sensorsList);
    // Without the sensor list every offset keeps the record's own value.
    if (!list)
        return;
    using Offset = std::optional<double> LogRecordSettings::*;
    struct Pair {
        sensors::SensorType type;
        std::size_t index;
        Offset along;
        Offset across;
    };
    // Each entry maps the first or second sensor of a type, in sensorsOfType's order, to the
    // record's along and across offset members.
    static Pair const kPairs[] = {
        {sensors::Position, 0, &LogRecordSettings::gps1Along, &LogRecordSettings::gps1Across},
        {sensors::Position, 1, &LogRecordSettings::gps2Along, &LogRecordSettings::gps2Across},
        {sensors::ARPA, 0, &LogRecordSettings::radar1Along, &LogRecordSettings::radar1Across},
        {sensors::ARPA, 1, &LogRecordSettings::radar2Along, &LogRecordSettings::radar2Across},
        {sensors::Echo, 0, &LogRecordSettings::transducerAlong, &LogRecordSettings::transducerAcross},
    };
    std::vector<sensors::SensorConfig> const all = list->getSensors();
    for (Pair const& pair : kPairs) {
        std::vector<sensors::SensorConfig> const sensors = sensorsOfType(all, pair.type);
        // A type with fewer sensors than the index leaves those two fields untouched; with a
        // single Position sensor only gps1 is filled.
        if (pair.index >= sensors.size())
            continue;
        // positionX goes to the along offset and positionY to the across offset.
        record->*pair.along = static_cast<double>(sensors[pair.index].positionX);
        record->*pair.across = static_cast<double>(sensors[pair.index].positionY);
    }
}

void SettingsRecords::getChartObjectSettings(LogRecordSettings* record)
{
    if (!record)
        return;
    // A missing scene lookup or scene leaves both group lists untouched.
    ISDKScene* scene = m_mainScene ? m_mainScene() : nullptr;
    if (!scene)
        return;
    std::vector<DisplayGroupsTree> trees;
    if (!scene->getDisplayGroupsTrees(trees))
        return;
    if (trees.size() < 3)
        ECS_LOG_ERROR(FATAL) << "getDisplayGroupsTrees retured less than three display group trees!";
    // Flattens one tree, top groups included, and collects the keys of the groups whose visible
    // flag equals the one asked for.
    auto const keys = [&trees](std::size_t tree, bool visible) {
        std::vector<std::string> found;
        // A tree index beyond the returned list yields an empty key list.
        if (tree >= trees.size())
            return found;
        std::vector<DisplayGroup> groups;
        for (DisplayGroup const& group : trees[tree].groups)
            treeToVec(group, groups, false);
        for (DisplayGroup const& group : groups) {
            if (group.visible == visible)
                found.push_back(QString::fromStdWString(group.key).toStdString());
        }
        return found;
    };
    // The hidden groups of trees 0 and 2 together form the excluded list; the visible groups of
    // tree 1 form the added list.
    std::vector<std::string> excluded = keys(0, false);
    std::vector<std::string> const excludedTexts = keys(2, false);
    excluded.insert(excluded.end(), excludedTexts.begin(), excludedTexts.end());
    record->groupsExcludedFromStandard = std::move(excluded);
    record->groupsAddedToStandard = keys(1, true);
}

void SettingsRecords::treeToVec(DisplayGroup const& group, std::vector<DisplayGroup>& list, bool leaveOutRoot)
{
    // The copy drops its children, so the flat list holds each group once without nested
    // duplicates; the children are still visited from the original.
    if (!leaveOutRoot)
        list.push_back({group.key, group.displayName, group.visible, {}});
    for (DisplayGroup const& child : group.children)
        treeToVec(child, list, false);
}

} // namespace velmora::ecs::settings
