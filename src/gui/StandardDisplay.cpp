/*
 * Switches a standard display mode on and off. Turning it on loads the "Standard" chart preset,
 * sets fixed display-group visibilities, and overwrites chart, ECS, target, grounding-check and
 * radar-layer settings. Each overwrite is recorded as a Change holding a reader, a restorer, the
 * value before and the value written. Lost-target alerts are removed and kept. Turning it off
 * replays the Changes newest first, restoring only settings that still hold the written value,
 * raises the kept alerts again and reloads the remembered preset. The enabled flag and that preset
 * live in CommonData, reached through the owner accessor on each call. The Changes and removed
 * alerts live only in this object.
 */
#include "StandardDisplay.h"

#include "core/App.h"
#include "core/Log.h"
#include "gui/GuiBase.h"
#include "radar/RadarSensorSettingsModel.h"
#include "settings/Settings.h"

#include <velmora/bam/IAlertManager.h>

#include <QPointer>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

QString const kStandardPreset = QStringLiteral("Standard");
// Alerts with this id are removed while the mode is on and raised again when it is turned off.
std::int32_t const kLostTargetAlert = 3052;

struct GroupVisibility {
    char const* group;
    bool visible;
};

// Applied by activate but not recorded as Changes, so deactivate does not set these groups back
// one by one.
GroupVisibility const kStandardGroups[] = {
    {"viewing_group.31010", false},  {"viewing_group.31011", false},  {"viewing_group.31030", false},
    {"viewing_group.31031", false},  {"viewing_group.31032", false},  {"viewing_group.31033", false},
    {"viewing_group.21010", true},   {"viewing_group.33022", false},  {"texts.11", true},
    {"texts.50", true},              {"viewing_group.101000", false}, {"viewing_group.101010", false},
    {"viewing_group.101020", false}, {"viewing_group.101030", false}, {"viewing_group.101040", false},
};

} // namespace

StandardDisplay::StandardDisplay(OwnerAccess owner, QObject* parent)
    : QObject(parent), m_owner(std::move(owner)), m_radar([]() -> RadarSensorSettingsModel* {
          GuiBase* gui = appGui();
          return gui ? gui->radarSensorSettingsModel : nullptr;
      })
{
}

bool StandardDisplay::isEnabled() const
{
    // Reads as off while the settings or their common data are missing.
    settings::Settings* settings = m_owner();
    if (!settings || !settings->commonData())
        return false;
    return settings->commonData()->getCommonData(settings::CommonData::STANDART_DISPLAY_ENABLED).toBool();
}

bool StandardDisplay::setEnabled(bool enabled)
{
    settings::Settings* settings = m_owner();
    if (!settings) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return false;
    }
    settings::CommonData* common = settings->commonData();
    if (!common) {
        ECS_LOG_ERROR(ERROR) << "commonSettings is nullptr";
        return false;
    }
    if (enabled) {
        settings::ChartSettings* chart = settings->chartSettings();
        if (!chart) {
            ECS_LOG_ERROR(ERROR) << "chartSettings nullptr";
            return false;
        }
        // Switched on again, the preset in force is "Standard": the operator's stays remembered.
        if (!isEnabled()) {
            common->setCommonData(settings::CommonData::PREVIOUS_PRESET,
                                  chart->getSetting(settings::ChartSettings::CHART_OBJECTS_CURRENT_PRESET));
        }
    }
    // The flag is stored and the signal emitted only when the switch succeeded.
    if (!(enabled ? activate() : deactivate()))
        return false;
    common->setCommonData(settings::CommonData::STANDART_DISPLAY_ENABLED, enabled);
    emit enabledChanged(enabled);
    return true;
}

template <typename Store, typename Key>
void StandardDisplay::write(Store* store, Key key, QVariant const& value)
{
    // With QPointer the lambdas do nothing once the store is destroyed. A read then gives an
    // invalid QVariant, which never equals the written value, so restoreChanges skips it.
    QPointer<Store> guarded(store);
    Change change{[guarded, key] { return guarded ? guarded->getSetting(key) : QVariant(); },
                  [guarded, key](QVariant const& before) {
                      if (guarded)
                          guarded->setSetting(key, before, true);
                  },
                  store->getSetting(key), value};
    store->setSetting(key, value, false);
    // The Change is recorded after the write, with the value read just before it.
    m_changes.push_back(std::move(change));
}

bool StandardDisplay::activate()
{
    settings::Settings* settings = m_owner();
    if (!settings) {
        ECS_LOG_ERROR(ERROR) << "settings nullptr";
        return false;
    }
    using Chart = settings::ChartSettings;
    using Ecs = settings::EcsSettings;
    using Targets = settings::TargetsSettings;
    using GroundingCheck = settings::GroundingCheckSettings;
    Chart* chart = settings->chartSettings();
    Ecs* ecs = settings->ecsSettings();
    GroundingCheck* groundingCheck = settings->groundingCheckSettings();
    Targets* targets = settings->targetsSettings();
    // All four stores are checked before the preset is loaded, so a missing one leaves every
    // setting untouched and no Change recorded.
    for (auto const& [missing, message] : {std::pair{!chart, "chartSettings nullptr"}, std::pair{!ecs, "ecsSettings nullptr"},
                                           std::pair{!groundingCheck, "gc Settings nullptr"},
                                           std::pair{!targets, "targets Settings nullptr"}}) {
        if (missing) {
            ECS_LOG_ERROR(ERROR) << message;
            return false;
        }
    }

    // Loaded first, so every write below comes after the preset's load.
    chart->loadPreset(kStandardPreset);
    for (GroupVisibility const& group : kStandardGroups)
        chart->setDisplayGroupVisibility(QString::fromLatin1(group.group), group.visible);
    write(groundingCheck, GroundingCheck::ALERT_PRIORITY, 1);
    write(targets, Targets::ARPA_TargetsAssociationEnabled, true);
    switchOffRadarLayer();
    write(targets, Targets::AIS_LOST_TARGET_RADIUS, 12.0);
    removeLostTargetAlerts();
    write(targets, Targets::AIS_TCPA, 1440);
    write(targets, Targets::AIS_CPA, 4.0);
    write(ecs, Ecs::SYSTEM_DISPLAY_BRIGHT_DAY, 1.0);
    write(ecs, Ecs::SYSTEM_DISPLAY_BRIGHT_DUSK, 0.5);
    write(ecs, Ecs::SYSTEM_DISPLAY_BRIGHT_NIGHT, 0.2);
    for (auto const& [key, value] : std::initializer_list<std::pair<Chart::E_ChartSettings, QVariant>>{
             {Chart::CHART_OBJECTS_VIEW_TYPE, 0}, {Chart::LAT_LON_GRID, false}, {Chart::SCAMIN, false},
             {Chart::SHALLOW_PATTERN, false}, {Chart::FULL_LIGHT_LINES, false}, {Chart::DANGER_SYMBOL, true},
             {Chart::COLOR_MODE, 1}, {Chart::PAPER_CHART_SYMBOLS, 1}, {Chart::SYMBOLIZED_BOUNDARIES, 0}})
        write(chart, key, value);
    write(ecs, Ecs::CHART_ORIENTATION, 0);
    write(ecs, Ecs::MOTION_MODE, 0);
    write(ecs, Ecs::RESET_DISPLAY_EDGE_PERCENT, 10);
    for (auto const& [key, value] : std::initializer_list<std::pair<Chart::E_ChartSettings, QVariant>>{
             {Chart::OWNSHIP_PAST_TRACK, true}, {Chart::OWNSHIP_PAST_TRACK_LENGTH, 43200},
             {Chart::OWNSHIP_PAST_TRACK_TIME_LABELS, false}, {Chart::OWNSHIP_PAST_TRACK_TIME_LABELS_STEP, 1800},
             {Chart::OWNSHIP_VELOCITY_VECTOR_LENGTH, 360}, {Chart::OWNSHIP_VELOCITY_VECTOR_OVER_GROUND, true},
             {Chart::OWNSHIP_VELOCITY_VECTOR_TROUGH_WATER, false}, {Chart::AIS_PAST_TRACK, false},
             {Chart::ARPA_PAST_TRACK, false}, {Chart::AIS_TRUE_SCALE_OUTLINE, false},
             {Chart::OWNSHIP_TRUE_SCALE_OUTLINE, false}})
        write(chart, key, value);
    write(ecs, Ecs::USER_CHART_OBJECTS_VISIBLE, true);
    write(targets, Targets::ARPA_Show, true);
    write(targets, Targets::AIS_SHOW, true);
    write(ecs, Ecs::NAVMARINE_TARGETS_SHOW, true);
    // Plain ints here; write turns each into a QVariant.
    for (auto const& [key, value] : std::initializer_list<std::pair<Ecs::E_EcsSettings, int>>{
             {Ecs::UNITS_DISTANCE, 0}, {Ecs::UNITS_VESSEL_SPEED, 1}, {Ecs::UNITS_COURSE_SPEED, 1},
             {Ecs::UNITS_WIND_SPEED, 0}, {Ecs::UNITS_SMALL_DISTANCE, 1}, {Ecs::UNITS_HORIZONTAL_MEASUREMENTS, 0},
             {Ecs::UNITS_VERTICAL_MEASUREMENTS, 0}, {Ecs::UNITS_DEPTH, 0}})
        write(ecs, key, value);
    return true;
}

void StandardDisplay::switchOffRadarLayer()
{
    // An empty accessor or a missing model skips the radar step, and no Change is recorded for it.
    RadarSensorSettingsModel* radar = m_radar ? m_radar() : nullptr;
    if (!radar)
        return;
    QPointer<RadarSensorSettingsModel> guarded(radar);
    Change change{[guarded] { return guarded ? QVariant(guarded->isRadarLayerOn()) : QVariant(); },
                  [guarded](QVariant const& before) {
                      if (guarded)
                          guarded->setIsRadarLayerOn(before.toBool());
                  },
                  radar->isRadarLayerOn(), false};
    radar->setIsRadarLayerOn(false);
    m_changes.push_back(std::move(change));
}

void StandardDisplay::removeLostTargetAlerts()
{
    std::shared_ptr<bam::IAlertsManager> const alerts = App::GetInstance()->getAlertsManager();
    if (!alerts)
        return;
    std::vector<std::shared_ptr<bam::IAlert>> lost;
    for (auto const& alert : alerts->getAlerts(std::string())) {
        if (alert && alert->id() == kLostTargetAlert)
            lost.push_back(alert);
    }
    for (auto const& alert : lost) {
        // Only alerts that the manager reports as removed are kept for later restoring.
        if (alerts->removeAlert(alert->key()))
            m_removedAlerts.push_back(alert);
    }
}

void StandardDisplay::restoreLostTargetAlerts()
{
    std::vector<std::shared_ptr<bam::IAlert>> removed;
    // Swapping empties the member first, so each alert is raised again at most once. Without a
    // manager the kept alerts are dropped with a warning.
    removed.swap(m_removedAlerts);
    std::shared_ptr<bam::IAlertsManager> const alerts = App::GetInstance()->getAlertsManager();
    if (!alerts) {
        if (!removed.empty())
            ECS_LOG_ERROR(WARNING) << "lost target alerts not restored: no alert manager";
        return;
    }
    // An alert raised anew under the same key while the standard display was on stays as it is.
    for (auto const& alert : removed)
        alerts->raiseAlert(alert);
}

void StandardDisplay::restoreChanges()
{
    // Newest first, so that a key written twice ends with the value from before the first write.
    for (auto change = m_changes.rbegin(); change != m_changes.rend(); ++change) {
        // Example: a key holding 5 is written 7, then 9, giving Changes (5→7) and (7→9). Replayed
        // newest first, it reads 9 and restores 7, then reads 7 and restores 5. If the operator
        // had set it to 8 meanwhile, neither Change matches and 8 stays.
        if (change->read() == change->written)
            change->restore(change->before);
    }
    // Cleared even where restores were skipped, so a later deactivate does not replay them.
    m_changes.clear();
}

bool StandardDisplay::deactivate()
{
    settings::Settings* settings = m_owner();
    if (!settings) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return false;
    }
    settings::ChartSettings* chart = settings->chartSettings();
    if (!chart) {
        ECS_LOG_ERROR(ERROR) << "chartSettings nullptr";
        return false;
    }
    settings::CommonData* common = settings->commonData();
    if (!common) {
        ECS_LOG_ERROR(ERROR) << "common Settings nullptr";
        return false;
    }
    // The settings and alerts are restored before the remembered preset is loaded. A failed load
    // still returns false after both restores have happened.
    restoreChanges();
    restoreLostTargetAlerts();
    bool const loaded = chart->loadPreset(common->getCommonData(settings::CommonData::PREVIOUS_PRESET).toString());
    if (!loaded)
        ECS_LOG_ERROR(ERROR) << "failed to load prev preset";
    return loaded;
}

} // namespace velmora::ecs::gui
