/*
 * Writes snapshots of safety-relevant settings to the logbook, read from the owner's stores and
 * from the main scene's display groups. One single-shot timer, planned by the clock, fires 3 s
 * after each local midnight, writes an actual-settings record and plans the next. A second
 * single-shot timer is restarted by each watched store change and writes a changed-settings record
 * when it runs out. Watchers are connected only at the start-up record, so store signals in the
 * first kStartupDelayMs start no timer.
 */
#include "SettingsRecords.h"

#include "Settings.h"
#include "core/App.h"
#include "core/ChartAccess.h"
#include "core/Log.h"

#include <velmora/logbook/ILogbook.h>

#include <QTimeZone>

#include <algorithm>
#include <cmath>

using namespace velmora::logger;

namespace velmora::ecs::settings {

namespace {

qint64 const kDayMs = 24 * 60 * 60 * 1000;
// The daily record falls this many milliseconds after local midnight, at 00:00:03.
qint64 const kDailyRecordAfterMidnightMs = 3000;
// Distance settings in nautical miles are multiplied by this for the record: 2.0 becomes 3.704.
double const kKmPerNm = 1.852;

// Relative comparison, true when the difference is at most a 1e-12 share of the smaller magnitude.
// Two zeros match, but zero and a non-zero value never do, because the smaller magnitude is then
// 0. Any NaN makes it false, so a NaN offset always counts as a change.
bool sameOffset(double a, double b)
{
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

template <typename Key>
bool isOneOf(Key key, std::initializer_list<Key> keys)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

} // namespace

// Parented to the owner, so it is deleted with it. The scene getter looks the main scene up on
// each call, so a scene created later is still found. The daily timer is planned at once, and the
// start-up record follows kStartupDelayMs later.
SettingsRecords::SettingsRecords(Settings* owner)
    : QObject(owner), m_owner(owner), m_clock([] { return QDateTime::currentDateTime(); }),
      m_mainScene([] { return getSDKScene(QStringLiteral("main")); })
{
    // Restarted by each watched change, so a burst of changes less than kChangeDelayMs apart gives
    // one record, 5 s after the last.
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
    // A new clock can put midnight at another distance, so the daily timer is restarted from it.
    planDailyRecord();
}

qint64 SettingsRecords::msecsToDailyRecord(QDateTime const& localNow)
{
    if (!localNow.isValid())
        return kDayMs + kDailyRecordAfterMidnightMs;
    qint64 const sinceMidnight = localNow.time().msecsSinceStartOfDay();
    // At 23:59:00, sinceMidnight is 86,340,000, toRecord is -86,337,000 and the result is 63,000
    // ms. At 00:00:01 the result is 2,000 ms. At exactly 00:00:03.000 toRecord is 0, so the next
    // record is a whole day away.
    qint64 const toRecord = kDailyRecordAfterMidnightMs - sinceMidnight;
    // Between midnight and the record itself the record of this very day is still ahead.
    return toRecord > 0 ? toRecord : toRecord + kDayMs;
}

void SettingsRecords::planDailyRecord()
{
    // The largest result, a day plus 3 s (86,403,000 ms), fits in the int that QTimer takes.
    m_plannedLoggingTimer.start(static_cast<int>(msecsToDailyRecord(m_clock())));
}

void SettingsRecords::onStartup()
{
    onPlannedSettingsLogging();
    // Watching starts only after the first record is written.
    createConnectionsOnSettingsChange();
}

void SettingsRecords::onPlannedSettingsLogging()
{
    writeRecord<LogRecordSettingsActual>(&ILogBook::insertSettingsActual);
    // Planned after the write, from the clock's time at that point, so each daily record plans the
    // next one.
    planDailyRecord();
}

void SettingsRecords::onSettingsChanged()
{
    // A direct call takes the place of a pending delayed record instead of being followed by a
    // second one.
    m_settingsChangedTimer.stop();
    writeRecord<LogRecordSettingsChanged>(&ILogBook::insertSettingsChanged);
}

template <typename Record, typename Insert>
void SettingsRecords::writeRecord(Insert insert)
{
    // Without a logbook the record is skipped; the daily timer is still planned again by its
    // caller.
    std::shared_ptr<ILogBook> const logBook = App::GetInstance()->getLogBook();
    if (!logBook)
        return;
    Record record;
    getCurrentSettings(&record);
    QDateTime const now = m_clock();
    record.time = now.toMSecsSinceEpoch();
    // Standard offset in minutes, with daylight saving left out: a zone at UTC+3 gives 10800 s /
    // 60 = 180.
    record.timeZoneOffset = QTimeZone::systemTimeZone().standardTimeOffset(now) / 60;
    if (((*logBook).*insert)(record))
        ECS_LOG(INFO) << "Actual settings writed";
    else
        ECS_LOG_ERROR(ERROR) << "Cannot write actual settings";
}

void SettingsRecords::restartChangeTimer()
{
    // QTimer::start restarts a running timer, which pushes the record back by kChangeDelayMs from
    // this change.
    m_settingsChangedTimer.start();
}

void SettingsRecords::createConnectionsOnSettingsChange()
{
    // Connects only once, however often it is called.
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
            // Every key declared from VESSEL_CCRP_A through VESSEL_DRAUGHT_CURRENT counts, so this
            // depends on the enum's declaration order.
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
            // Echo keys go through the offset check, so a change that leaves the current sounder's
            // "ze" as it was writes no record.
            if (isOneOf(key, {EchoSettings::ECHOSOUNDERS_PARAMS, EchoSettings::CURRENT_ECHOSOUNDER}))
                onEchoParametersChanged();
        });
    }
}

void SettingsRecords::onEchoParametersChanged()
{
    double const offset = currentTransducerOffset();
    // Compared with the offset last seen, which getCurrentSettings also refreshes, so only a new
    // offset restarts the timer.
    if (sameOffset(offset, m_transducerOffset))
        return;
    m_transducerOffset = offset;
    restartChangeTimer();
}

double SettingsRecords::currentTransducerOffset() const
{
    EchoSettings* echo = m_owner->echoSettings();
    // Gives 0.0 without an echo store, or when the current sounder's parameters have no "ze".
    if (!echo)
        return 0.0;
    QString const current = echo->getSetting(EchoSettings::CURRENT_ECHOSOUNDER).toString();
    return echo->getParameters(current).value(QStringLiteral("ze"), 0.0).toDouble();
}

void SettingsRecords::getCurrentSettings(LogRecordSettings* record)
{
    if (!record)
        return;
    // Each group is filled only when its store exists; the fields of a missing store keep the
    // record's own initial values.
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
        record->rmsInputMode = vessel->getSetting(E::RMS_FROM_SENSOR).toBool() ? 'a' : 'm';
    }
    if (auto const* chart = m_owner->chartSettings()) {
        getChartObjectSettings(record);
        record->scamin = chart->getSetting(ChartSettings::SCAMIN).toBool();
        record->conditionalTime = chart->getSetting(ChartSettings::CHART_OBJECTS_VIEW_TYPE).toBool();
        // The safety contour and depth in force are those of the chart display.
        record->safetyContour = chart->getSetting(ChartSettings::SAFETY_CONTOUR).toDouble();
        record->safetyDepth = chart->getSetting(ChartSettings::SAFETY_DEPTH).toDouble();
    }
    if (auto const* targets = m_owner->targetsSettings()) {
        record->ais = targets->getSetting(TargetsSettings::AIS_SHOW).toBool();
        record->targetActivationDistance =
            targets->getSetting(TargetsSettings::AIS_AUTOACTIVATION_RADIUS).toDouble() * kKmPerNm;
    }
    if (auto const* ecs = m_owner->ecsSettings()) {
        using E = EcsSettings;
        record->palette = static_cast<std::int16_t>(ecs->getSetting(E::SYSTEM_DISPLAY_PALETTE).toInt());
        record->orientation = static_cast<std::uint16_t>(ecs->getSetting(E::CHART_ORIENTATION).toUInt());
        // A false MOTION_MODE is recorded as true motion.
        record->trueMotion = !ecs->getSetting(E::MOTION_MODE).toBool();
        record->sound = ecs->getSetting(E::SYSTEM_SOUND).toBool();
    }
    if (auto const* common = m_owner->commonData()) {
        QVariantMap const scales = common->getCommonData(CommonData::SCENES_SCALES).toMap();
        if (scales.contains(QStringLiteral("main")))
            record->scale = static_cast<std::int32_t>(scales.value(QStringLiteral("main")).toDouble());
    }
    if (auto const* groundingCheck = m_owner->groundingCheckSettings()) {
        using E = GroundingCheckSettings;
        bool const manualCatzoc = groundingCheck->getSetting(E::ALERT_USE_CATZOC_MANUAL_INPUT).toBool();
        record->catzocInputMode = manualCatzoc ? 'm' : 'a';
        record->hazardDetectionDistance = groundingCheck->getSetting(E::DISTANCE_LENGTH_VALUE).toDouble() * kKmPerNm;
        // Multiplied by 60 and truncated: 6.5 gives 390.
        record->hazardDetectionTime =
            static_cast<std::int32_t>(groundingCheck->getSetting(E::DISTANCE_TIME_VALUE).toDouble() * 60);
        // The CATZOC value is set only in manual mode.
        if (manualCatzoc)
            record->catzocValue = groundingCheck->getSetting(E::ALERT_CATZOC_MANUAL_INPUT_VALUE).toInt();
    }
    if (m_owner->echoSettings()) {
        // Refreshing the remembered offset here keeps the echo watcher comparing against the value
        // last logged.
        m_transducerOffset = currentTransducerOffset();
        record->transducerOffsetCwl = m_transducerOffset;
    }
    record->radarImage = m_radarImage;
}

void SettingsRecords::getChartObjectSettings(LogRecordSettings* record)
{
    if (!record)
        return;
    // Without a scene, or without trees from it, both group lists of the record stay untouched.
    ISDKScene* scene = m_mainScene ? m_mainScene() : nullptr;
    if (!scene)
        return;
    std::vector<DisplayGroupsTree> trees;
    if (!scene->getDisplayGroupsTrees(trees))
        return;
    // Trees missing at the end give empty lists through the index check in keys.
    if (trees.size() < 3)
        ECS_LOG_ERROR(FATAL) << "getDisplayGroupsTrees retured less than three display group trees!";
    auto const keys = [&trees](std::size_t tree, bool visible) {
        std::vector<std::string> found;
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
    // Trees 0 and 2 report the groups switched off, and tree 1 the groups switched on. Keys are
    // converted from wide strings to UTF-8.
    std::vector<std::string> excluded = keys(0, false);
    std::vector<std::string> const excludedTexts = keys(2, false);
    excluded.insert(excluded.end(), excludedTexts.begin(), excludedTexts.end());
    record->groupsExcludedFromStandard = std::move(excluded);
    record->groupsAddedToStandard = keys(1, true);
}

void SettingsRecords::treeToVec(DisplayGroup const& group, std::vector<DisplayGroup>& list, bool leaveOutRoot)
{
    // Pre-order and flat: each group is copied without its children, and then every descendant
    // follows. leaveOutRoot drops only the top group, never its descendants.
    if (!leaveOutRoot)
        list.push_back({group.key, group.displayName, group.visible, {}});
    for (DisplayGroup const& child : group.children)
        treeToVec(child, list, false);
}

} // namespace velmora::ecs::settings
