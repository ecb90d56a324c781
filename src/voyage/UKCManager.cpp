/*
 * Keeps the safety depth, contour and height used by the charts, and tracks how old the entered
 * water-level correction is. In UKC mode the values come from own ship's safety depth and height
 * shifted by the water level, and the contour equals the depth. With the mode off, the operator's
 * chart and vessel settings are applied and compared with the derived values, and a permanent GUI
 * message shows while they disagree. initialize must run once: it creates the alert keys, reads
 * the stored level and mode, applies the values and only then connects to setting, own-ship and
 * timer changes. The timer runs the countdown: a warning when the entered duration ends, then five
 * minutes later the level is set to zero with an alarm.
 */
#include "UKCManager.h"

#include "core/App.h"
#include "core/Log.h"
#include "core/GuiShell.h"
#include "settings/ChartSettings.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"
#include "settings/VesselSettings.h"
#include "vessel/OwnShip.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace velmora::ecs {

namespace {

using logger::ERROR;
using logger::WARNING;
using settings::ChartSettings;
using settings::EcsSettings;
using settings::VesselSettings;

// Alert identifiers given to the manager when initialize makes the two keys. kZeroingDelayMs is
// 300000 ms, five minutes between the warning and the zeroing.
constexpr std::int32_t kWarningId = 3025;
constexpr std::int32_t kAlarmId = 3024;
constexpr int kZeroingDelayMs = 300000;
constexpr unsigned kSafetyContourProperty = 2;
constexpr unsigned kSafetyDepthProperty = 3;

// Equal within a relative 1e-12; a NaN is never equal.
bool fuzzyEqual(double a, double b)
{
    // The difference is scaled up and compared with the smaller magnitude. 100 and 100.00000000001
    // differ by 1e-11; times 1e12 that is 10, which is not above 100, so they are equal. Zero
    // equals only zero, because the smaller magnitude is then 0.
    return std::abs(a - b) * 1000000000000. <= std::min(std::abs(a), std::abs(b));
}

// Compare, store, announce.
template <typename Signal>
void storeDouble(UKCManager* manager, double& member, double value, Signal changed)
{
    // A NaN is never equal, so storing NaN always assigns and emits.
    if (fuzzyEqual(member, value))
        return;
    member = value;
    // changed is a pointer to a signal member; it is called on manager to emit that signal.
    emit(manager->*changed)();
}

} // namespace

QString const UKCManager::kNoUkcSafety = QStringLiteral("NoUKCSafety");

// The timer is parented to the manager, so it is deleted with it. Only restartWLcontrol and
// onTimerTimeout start it.
UKCManager::UKCManager(QObject* parent)
    : QObject(parent), m_timer(new QTimer(this)), m_sceneAccess(settings::ChartSceneUpdater::appSceneAccess())
{
}

settings::Settings* UKCManager::settingsStore() const
{
    // An injected store wins. Otherwise each call asks the application again, so the result can be
    // null and callers check it.
    return m_settings ? m_settings : App::GetInstance()->GetSettings();
}

vessel::OwnShip* UKCManager::ownShip() const
{
    return m_ownShip ? m_ownShip : App::GetInstance()->GetOwnShip();
}

std::shared_ptr<bam::IAlertsManager> UKCManager::alerts() const
{
    // Keys are made at the start; a manager that came later has none to use.
    if (!m_warningKey || !m_alarmKey)
        return {};
    return App::GetInstance()->getAlertsManager();
}

std::int64_t UKCManager::now() const
{
    // Both sources give seconds since the epoch, so getWlControlTimeRemainigMin divides by 60 to
    // get minutes.
    return m_clock ? m_clock() : QDateTime::currentSecsSinceEpoch();
}

void UKCManager::setSafetyContour(double contour)
{
    storeDouble(this, m_safetyContour, contour, &UKCManager::safetyContourChanged);
}

void UKCManager::setSafetyDepth(double depth)
{
    storeDouble(this, m_safetyDepth, depth, &UKCManager::safetyDepthChanged);
}

void UKCManager::setSafetyHeight(double height)
{
    storeDouble(this, m_safetyHeight, height, &UKCManager::safetyHeightChanged);
}

void UKCManager::setWaterLevel(double level)
{
    storeDouble(this, m_waterLevel, level, &UKCManager::waterLevelChanged);
}

void UKCManager::setUkcEnabled(bool enabled)
{
    if (m_ukcEnabled == enabled)
        return;
    m_ukcEnabled = enabled;
    emit ukcEnabledChanged();
}

void UKCManager::initialize()
{
    // Keys are created only once, even if initialize runs again. Without a manager they stay null,
    // alerts() then returns nothing, and every alert step is skipped.
    if (auto manager = App::GetInstance()->getAlertsManager()) {
        if (!m_warningKey)
            m_warningKey = manager->createAlertKey(L"", L"Water level correction out of date", kWarningId);
        if (!m_alarmKey)
            m_alarmKey = manager->createAlertKey(L"", L"Water level correction set to zero", kAlarmId);
    } else {
        ECS_LOG_ERROR(ERROR) << "alerts manager in nullptr";
    }
    settings::Settings* store = settingsStore();
    if (!store) {
        ECS_LOG_ERROR(ERROR) << "settings in nullptr";
        return;
    }
    // Kept in a member because startUKC, the timer and the setting handlers use it later. Any
    // early return below leaves the manager unconnected, so it never reacts to later changes.
    m_ecsSettings = store->ecsSettings();
    if (!m_ecsSettings) {
        ECS_LOG_ERROR(ERROR) << "ecs settings in nullptr";
        return;
    }
    ChartSettings* chart = store->chartSettings();
    if (!chart) {
        ECS_LOG_ERROR(ERROR) << "chart settings in nullptr";
        return;
    }
    vessel::OwnShip* ship = ownShip();
    if (!ship) {
        ECS_LOG_ERROR(ERROR) << "ownship in nullptr";
        return;
    }
    // The level and mode are read before startUKC, so the first derived values already use the
    // stored level. Going through the setters announces the values to property readers.
    setWaterLevel(m_ecsSettings->getSetting(EcsSettings::EXCEEDING_WATER_LEVEL).toDouble());
    setUkcEnabled(m_ecsSettings->getSetting(EcsSettings::UKC_MANAGEMENT_ENABLED).toBool());
    // With management off, the operator's entries are applied and compared here. startUKC then
    // calls setSafetyUKC, which in that mode only refreshes the comparison.
    if (!m_ukcEnabled)
        setSafetyNonUKC();
    startUKC();

    // The connections come after the first apply, so the start-up values are not handled twice.
    connect(chart, &ChartSettings::settingChanged, this,
            [this](ChartSettings::E_ChartSettings key, QVariant value) { onChartSettingsChanged(key, value); });
    connect(m_ecsSettings, &EcsSettings::settingChanged, this,
            [this](EcsSettings::E_EcsSettings key, QVariant value) { onEcsSettingsChanged(key, value); });
    connect(ship, &vessel::OwnShip::verticalDimensionsChanged, this, &UKCManager::onOwnshipVerticalDimensionsChanged);
    connect(m_timer, &QTimer::timeout, this, &UKCManager::onTimerTimeout);
}

bool UKCManager::calculateSafetyUKC(double& depth, double& height) const
{
    vessel::OwnShip* ship = ownShip();
    if (!ship) {
        ECS_LOG_ERROR(ERROR) << "ownship is nullptr";
        return false;
    }
    double const shipDepth = ship->safetyDepth();
    double const shipHeight = ship->safetyHeight();
    // An unknown value taken as 0 would make every depth danger vanish: report no values instead.
    if (std::isnan(shipDepth) || std::isnan(shipHeight)) {
        ECS_LOG_ERROR(WARNING) << "own ship's safety depth or safety height is unknown";
        return false;
    }
    // Example: a ship safety depth of 12 m and a water level of 1.5 m give a depth of 10.5 m; the
    // height becomes the ship's height plus 1.5 m.
    depth = shipDepth - m_waterLevel;
    // Higher water leaves less room under a bridge.
    height = shipHeight + m_waterLevel;
    return true;
}

double UKCManager::getUKCSafetyDepth() const
{
    vessel::OwnShip* ship = ownShip();
    return ship ? ship->safetyDepth() - m_waterLevel : std::nan("");
}

bool UKCManager::canSwitchUKCEnabled() const
{
    return App::GetInstance()->applicationType() == App::Selka_ECDIS;
}

void UKCManager::updateScenesSafety(double depth, double contour) const
{
    // Scenes are reached through the GUI; without it nothing is pushed.
    if (!m_sceneAccess.gui()) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return;
    }
    for (QString const& name : {QStringLiteral("main"), QStringLiteral("overview")}) {
        IScene* item = m_sceneAccess.sceneItem(name);
        if (!item)
            continue;
        // A scene item without an SDK scene ends the whole loop, so a failure on the main scene
        // leaves the overview scene unchanged as well. A missing item is only skipped.
        ISDKScene* scene = item->sdkScene();
        if (!scene) {
            ECS_LOG_ERROR(ERROR) << "sdk scene is nullptr";
            return;
        }
        if (!scene->setProperty(static_cast<PortrayalParameterScene>(kSafetyDepthProperty), QVariant(depth)))
            ECS_LOG_ERROR(ERROR) << "Failed to set " << name << " scene safety depth";
        if (!scene->setProperty(static_cast<PortrayalParameterScene>(kSafetyContourProperty), QVariant(contour)))
            ECS_LOG_ERROR(ERROR) << "Failed to set " << name << " scene safety contour";
    }
}

void UKCManager::setSafetyUKC()
{
    double depth = 0;
    double height = 0;
    if (!calculateSafetyUKC(depth, height)) {
        ECS_LOG_ERROR(ERROR) << "failed to calculate safety";
        // Until own ship knows its values, the operator's entries protect the ship.
        if (m_ukcEnabled && ownShip())
            setSafetyNonUKC();
        return;
    }
    if (m_ukcEnabled) {
        // In UKC mode the contour takes the derived depth, both in the scenes and in the property.
        updateScenesSafety(depth, depth);
        setSafetyDepth(depth);
        setSafetyHeight(height);
        setSafetyContour(depth);
    } else {
        // With management off, the operator's values stay in force and the derived ones are only
        // compared.
        processNoUKCSafetyEqual(depth, height);
    }
}

void UKCManager::setSafetyNonUKC()
{
    settings::Settings* store = settingsStore();
    if (!store) {
        ECS_LOG_ERROR(ERROR) << "settings in nullptr";
        return;
    }
    ChartSettings* chart = store->chartSettings();
    if (!chart) {
        ECS_LOG_ERROR(ERROR) << "chart settings in nullptr";
        return;
    }
    VesselSettings* vesselSettings = store->vesselSettings();
    if (!vesselSettings) {
        ECS_LOG_ERROR(ERROR) << "vessel Settings in nullptr";
        return;
    }
    double const depth = chart->getSetting(ChartSettings::SAFETY_DEPTH).toDouble();
    double const contour = chart->getSetting(ChartSettings::SAFETY_CONTOUR).toDouble();
    double const height = vesselSettings->getSetting(VesselSettings::VESSEL_HEIGHT_MAX).toDouble();
    // The scenes are updated before the properties, and the comparison below reads the members
    // just stored.
    updateScenesSafety(depth, contour);
    setSafetyDepth(depth);
    setSafetyHeight(height);
    setSafetyContour(contour);
    if (m_ukcEnabled)
        return; // stand-in values of UKC mode: no comparison with themselves
    double derivedDepth = 0;
    double derivedHeight = 0;
    if (!calculateSafetyUKC(derivedDepth, derivedHeight)) {
        ECS_LOG_ERROR(ERROR) << "failed to calculate safety";
        return;
    }
    processNoUKCSafetyEqual(derivedDepth, derivedHeight);
}

void UKCManager::processNoUKCSafetyEqual(double depth, double height) const
{
    gui::GuiShell* gui = m_sceneAccess.gui();
    if (!gui)
        return;
    // Example: an entered depth of 12 against a derived 10.5 shows the message. An entered depth
    // and contour of 10, with an entered height at least the derived height, removes it. Equal
    // values count as matching.
    if (m_safetyDepth > depth || height > m_safetyHeight || m_safetyContour > depth)
        gui->addPermanentMessage(kNoUkcSafety, tr("UKC safety parameters do not match the entered values"));
    else
        gui->removePermanentMessage(kNoUkcSafety);
}

void UKCManager::startUKC()
{
    if (!m_ecsSettings) {
        ECS_LOG_ERROR(ERROR) << "ecs settings in nullptr";
        return;
    }
    // The countdown resumes only if a level was entered. After endWLcontrol the flag is false, and
    // no timer runs until the officer enters a level.
    if (m_ecsSettings->getSetting(EcsSettings::WATER_LEVEL_IS_INITIALIZED).toBool())
        restartWLcontrol(m_ecsSettings->getSetting(EcsSettings::WATER_LEVEL_DURATION).toInt());
    setSafetyUKC();
}

void UKCManager::onEcsSettingsChanged(int setting, QVariant value)
{
    switch (setting) {
    case EcsSettings::WATER_LEVEL_DURATION:
        // A new duration restarts the count from now and ends any standing warning or alarm.
        restartWLcontrol(value.toInt());
        break;
    case EcsSettings::UKC_MANAGEMENT_ENABLED:
        setUkcEnabled(value.toBool());
        if (!m_ukcEnabled) {
            // When management is switched off, the alerts are removed, not just ended.
            removeUKCAlerts();
            setSafetyNonUKC();
        } else {
            setSafetyUKC();
            if (gui::GuiShell* gui = m_sceneAccess.gui())
                gui->removePermanentMessage(kNoUkcSafety);
        }
        break;
    case EcsSettings::EXCEEDING_WATER_LEVEL:
        // A newly entered level, including the zero written by onTimerTimeout, starts a fresh
        // countdown and reapplies the safety values.
        setWaterLevel(value.toDouble());
        if (m_ecsSettings) {
            restartWLcontrol(m_ecsSettings->getSetting(EcsSettings::WATER_LEVEL_DURATION).toInt());
            setSafetyUKC();
        }
        break;
    default:
        break;
    }
}

void UKCManager::onChartSettingsChanged(int key, QVariant)
{
    // Entered chart values matter only with management off; in UKC mode the contour and depth come
    // from own ship.
    if ((key == ChartSettings::SAFETY_CONTOUR || key == ChartSettings::SAFETY_DEPTH) && !m_ukcEnabled)
        setSafetyNonUKC();
}

void UKCManager::onOwnshipVerticalDimensionsChanged()
{
    if (m_ukcEnabled)
        setSafetyUKC();
    else
        setSafetyNonUKC();
}

void UKCManager::restartWLcontrol(int minutes)
{
    if (auto manager = alerts()) {
        manager->end(m_alarmKey);
        manager->end(m_warningKey);
    }
    // Minutes become milliseconds: 30 gives 1,800,000 ms. Both alerts are ended first, so a new
    // entry clears a standing warning or alarm.
    m_timer->start(minutes * 60000);
    // Recorded after the start, so the remaining time counts from this call.
    m_countdownStart = now();
}

void UKCManager::onTimerTimeout()
{
    auto manager = alerts();
    if (!manager) {
        ECS_LOG_ERROR(ERROR) << "alert manager is nullptr";
        return;
    }
    // First timeout: no warning is active, so it is raised and the timer restarts for the
    // five-minute zeroing delay. Second timeout, with the warning still standing: the level is
    // zeroed.
    if (!manager->query(m_warningKey)) {
        m_timer->start(kZeroingDelayMs);
        riseWarning();
        return;
    }
    if (!m_ecsSettings)
        return;
    // Announced at once: the water level and the safety values follow here.
    m_ecsSettings->setSetting(EcsSettings::EXCEEDING_WATER_LEVEL, QVariant(0), true);
    endWLcontrol();
    riseAlarm();
}

void UKCManager::endWLcontrol()
{
    // A zero nobody entered has nothing to go out of date: counting it down would warn and zero
    // again every cycle. The control rests as before the first entry until the officer enters one.
    m_timer->stop();
    m_countdownStart = 0;
    // Clearing the flag stops startUKC from resuming the countdown at the next start.
    m_ecsSettings->setSetting(EcsSettings::WATER_LEVEL_IS_INITIALIZED, false, true);
}

void UKCManager::riseWarning()
{
    if (auto manager = alerts())
        manager->raise(m_warningKey, 1, 1, L"Lvl corr. OOD", L"Water level correction out of date",
                       tr("Water level correction is outdated").toStdWString());
    // Zeroing the start makes the remaining time read 0 while the warning stands.
    m_countdownStart = 0;
}

void UKCManager::riseAlarm()
{
    auto manager = alerts();
    if (!manager)
        return;
    // The warning is removed before the alarm is raised, so only one of the two stands.
    manager->remove(m_warningKey);
    manager->raise(m_alarmKey, 2, 1, L"Lvl corr. 0", L"Water level correction set to zero",
                   tr("Water level correction is zeroed").toStdWString());
}

qulonglong UKCManager::getWlControlTimeRemainigMin() const
{
    if (m_countdownStart == 0 || !m_ecsSettings)
        return 0;
    // Example: a 30-minute duration started 125 s ago gives 2 elapsed minutes and 28 remaining.
    // Once the elapsed minutes reach the duration, the result is 0.
    std::int64_t const elapsedMinutes = (now() - m_countdownStart) / 60;
    double const remaining =
        m_ecsSettings->getSetting(EcsSettings::WATER_LEVEL_DURATION).toDouble() - double(elapsedMinutes);
    return remaining > 0 ? static_cast<qulonglong>(remaining) : 0;
}

void UKCManager::removeUKCAlerts() const
{
    if (auto manager = alerts()) {
        // Unlike restartWLcontrol, which ends the alerts, this removes them.
        manager->remove(m_alarmKey);
        manager->remove(m_warningKey);
    }
}

} // namespace velmora::ecs
