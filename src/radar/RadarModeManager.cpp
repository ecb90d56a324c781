#include "RadarModeManager.h"

#include "core/ChartWindow.h"
#include "core/GuiShell.h"
#include "core/Log.h"
#include "core/ecsUtils.h"
#include "radar/RadarSensorSettingsModel.h"
#include "settings/ChartSettings.h"
#include "settings/Settings.h"

#include <QQmlContext>
#include <QQuickItem>

#include <algorithm>
#include <cmath>

using namespace velmora::logger;

namespace velmora::ecs {

namespace {

using Radar = gui::RadarSensorSettingsModel;
using settings::EcsSettings;

constexpr int kViewingState = 1;
constexpr double kInchesPerMetre = 39.3700787;

} // namespace

RadarModeManager::RadarModeManager(QObject* parent)
    : QObject(parent),
      m_ranges{{0.125, 1875}, {0.25, 3750},   {0.5, 7500},    {0.75, 11200}, {1.5, 22400},
               {3.0, 45000},  {6.0, 90000},   {12.0, 180000}, {24.0, 360000}},
      m_access(settings::ChartSceneUpdater::appSceneAccess())
{
}

bool RadarModeManager::initialize(QQmlContext* context)
{
    if (!context)
        return false;
    context->setContextProperty("RadarModeMng", this);
    return true;
}

AppModeManager::AppModeEnum RadarModeManager::type() const
{
    return AppModeManager::Radar;
}

// --- Access ---

gui::RadarSensorSettingsModel* RadarModeManager::radarModel() const
{
    gui::GuiShell* gui = m_access.gui ? m_access.gui() : nullptr;
    return gui ? gui->radarSensorSettingsModel : nullptr;
}

ISDKScene* RadarModeManager::mainScene() const
{
    return settings::ChartSceneUpdater::mainScene(m_access);
}

settings::EcsSettings* RadarModeManager::ecs() const
{
    return m_settings ? m_settings->ecsSettings() : nullptr;
}

bool RadarModeManager::saveEcsSetting(EcsSettings::E_EcsSettings key, QVariant const& value)
{
    EcsSettings* store = ecs();
    if (!store)
        return false;
    store->setSetting(key, value, true);
    return true;
}

// --- Scales ---

bool RadarModeManager::sameRange(double a, double b)
{
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

int RadarModeManager::getRefScale(double nm) const
{
    auto const entry = std::find_if(m_ranges.begin(), m_ranges.end(),
                                    [nm](auto const& row) { return sameRange(row.first, nm); });
    if (entry == m_ranges.end())
        return 0;
    return entry->second + entry->second * m_scaleMargin / 100;
}

int RadarModeManager::refScaleToScale(int refScale, double latitude)
{
    return static_cast<int>(refScale * (1.0 / std::cos(latitude * M_PI / 180.0)));
}

double RadarModeManager::storedRange() const
{
    EcsSettings* store = ecs();
    if (!store)
        return 0.0;
    bool ok = false;
    double const nm = store->getSetting(EcsSettings::RADAR_MODE_RANGE).toDouble(&ok);
    return ok && getRefScale(nm) != 0 ? nm : 0.0;
}

// --- Range ---

void RadarModeManager::setRange(double nm, bool save)
{
    if (sameRange(nm, 0.0))
        return;
    ISDKScene* scene = mainScene();
    if (!scene || !radarModel())
        return;
    QGeoCoordinate centre;
    if (!scene->getCenter(centre))
        return;
    m_range = nm;
    emit rangeChanged(m_range);
    scene->setScale(refScaleToScale(getRefScale(nm), centre.latitude()));
    if (save)
        saveEcsSetting(EcsSettings::RADAR_MODE_RANGE, nm);
}

void RadarModeManager::setRangeStep(bool next)
{
    double const current = m_range;
    if ((next && current <= 0.25) || (!next && current >= 24.0))
        return;
    gui::GuiShell* gui = m_access.gui ? m_access.gui() : nullptr;
    Radar* model = gui ? gui->radarSensorSettingsModel : nullptr;
    if (!model)
        return;
    double nm = current;
    if (next) {
        auto const smaller = std::find_if(m_ranges.rbegin(), m_ranges.rend(),
                                          [current](auto const& row) { return row.first < current; });
        if (smaller != m_ranges.rend())
            nm = smaller->first;
    } else {
        auto const larger = std::find_if(m_ranges.begin(), m_ranges.end(),
                                         [current](auto const& row) { return row.first > current; });
        if (larger != m_ranges.end())
            nm = larger->first;
    }
    setRange(nm, true);
    selectRadarRangeIndex(*model, nm);
}

void RadarModeManager::selectRadarRangeIndex(gui::RadarSensorSettingsModel& model, double nm) const
{
    QStringList const list = model.getSetting(Radar::RangeNm_list).toStringList();
    for (int i = 0; i < list.size(); ++i) {
        double const entry = list.at(i).toDouble();
        if (sameRange(entry, nm)) {
            model.setSetting(Radar::RangeNm_id, i);
            return;
        }
        if (i > 0 && entry > nm) {
            model.setSetting(Radar::RangeNm_id, i - 1);
            return;
        }
    }
}

// --- Chart, rings, transmit, palette ---

void RadarModeManager::setIsChartVisible(bool visible)
{
    ISDKScene* scene = mainScene();
    ILayer* chart = scene ? scene->getLayer(kChartLayer) : nullptr;
    // A switch the engine refuses leaves the officer's stored choice as it was.
    if (!chart || !chart->setVisible(visible))
        return;
    saveEcsSetting(EcsSettings::RADAR_MODE_CHART_VISIBLE, visible);
    m_chartVisible = visible;
    emit isChartVisibleChanged();
}

void RadarModeManager::setIsRRVisible(bool visible)
{
    if (visible == m_rangeRingsVisible)
        return;
    saveEcsSetting(EcsSettings::RADAR_MODE_SHOW_RANGES, visible);
    m_rangeRingsVisible = visible;
    emit isRRVisibleChanged();
}

bool RadarModeManager::isTransmitEnabled() const
{
    Radar const* model = radarModel();
    if (!model || model->currentRadarIndex() == -1)
        return false;
    return model->getSetting(Radar::ONWA_transmit).toBool();
}

void RadarModeManager::setIsTransmitEnabled(bool enabled)
{
    if (Radar* model = radarModel())
        model->setSetting(Radar::ONWA_transmit, enabled);
}

bool RadarModeManager::changeMainScenePalette()
{
    ISDKScene* scene = mainScene();
    return scene && scene->setDisplaySetting(1, kDuskPalette);
}

bool RadarModeManager::calcRanges()
{
    gui::GuiShell* gui = m_access.gui ? m_access.gui() : nullptr;
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return false;
    }
    auto* item = qobject_cast<QQuickItem*>(gui->getScene(QStringLiteral("main"), 0));
    if (!item) {
        ECS_LOG_ERROR(ERROR) << "main scene is nullptr";
        return false;
    }
    double const metresHigh = item->height() / (gui->dpi() * kInchesPerMetre);
    for (auto& [nm, refScale] : m_ranges)
        refScale = static_cast<int>(ecsUtils::convertNmToKm(2 * nm) * 1000 / metresHigh);
    return true;
}

// --- Mode ---

bool RadarModeManager::activate()
{
    gui::GuiShell* gui = m_access.gui ? m_access.gui() : nullptr;
    Radar* model = gui ? gui->radarSensorSettingsModel : nullptr;
    if (!gui || !model || !m_ownShipPosition || !m_settings || !m_settings->ecsSettings()
        || !m_settings->chartSettings() || !m_settings->vesselSettings())
        return false;
    // Without a current radar there is no picture to work with, and nothing would take the
    // officer out of the mode again.
    if (model->currentRadarIndex() == -1)
        return false;
    ISDKScene* scene = settings::ChartSceneUpdater::mainScene(m_access);
    if (!scene)
        return false;
    // Activated again while on, the scale and overlay to go back to are still those from before.
    if (!m_radarModeOn) {
        if (!scene->scale(m_scaleBefore))
            m_scaleBefore = 0.0;
        m_overlayBefore = model->isRadarLayerOn();
    }
    QGeoCoordinate const ownShip = m_ownShipPosition();
    if (ownShip.isValid())
        scene->setCenter(ownShip);
    connectWhileOn(*model);

    EcsSettings& store = *m_settings->ecsSettings();
    m_settings->chartSettings()->setSetting(settings::ChartSettings::OWNSHIP_HDG_LINE, true, true);
    changeMainScenePalette();
    // A radar display shows the radar's echoes.
    model->setIsRadarLayerOn(true);
    setIsChartVisible(store.getSetting(EcsSettings::RADAR_MODE_CHART_VISIBLE).toBool());
    setIsRRVisible(store.getSetting(EcsSettings::RADAR_MODE_SHOW_RANGES).toBool());
    setRange(storedRange(), false);
    // The radar's picture starts at the range the mode shows, as after every step.
    selectRadarRangeIndex(*model, m_range);
    store.setSetting(EcsSettings::FIXING_POSITION_X, 0, true);
    store.setSetting(EcsSettings::FIXING_POSITION_Y, 0, true);
    setRadarModeOn(true);
    return true;
}

void RadarModeManager::connectWhileOn(gui::RadarSensorSettingsModel& model)
{
    m_connections << connect(m_settings->ecsSettings(), &EcsSettings::settingChanged, this,
                             [this](EcsSettings::E_EcsSettings key, QVariant const&) {
                                 if (key == EcsSettings::SYSTEM_DISPLAY_PALETTE && m_radarModeOn)
                                     changeMainScenePalette();
                             });
    m_connections << connect(&model, &Radar::currentRadarIndexChanged, this, [this](int index) {
        if (index != -1)
            emit isTransmitEnabledChanged();
        else
            emit currentRadarLost();
    });
    m_connections << connect(&model, &Radar::settingSaved, this,
                             [this, &model](int radarId, int key, QVariant const&) {
                                 if (radarId == model.currentRadarIndex() && key == Radar::ONWA_transmit)
                                     emit isTransmitEnabledChanged();
                             });
}

bool RadarModeManager::deactivate()
{
    if (!m_settings || !m_settings->ecsSettings() || !m_settings->chartSettings())
        return false;
    gui::GuiShell* gui = m_access.gui ? m_access.gui() : nullptr;
    if (!gui) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return false;
    }
    ISDKScene* scene = settings::ChartSceneUpdater::mainScene(m_access);
    if (!scene)
        return false;
    gui::ChartWindow* window = gui->getWindow(0);
    if (!window) {
        ECS_LOG_ERROR(ERROR) << "window is nullptr";
        return false;
    }
    window->activateState(kViewingState);
    // The chart comes back with the ECS display; the officer's radar-mode choice stays stored
    // for the next activation.
    if (ILayer* chart = scene->getLayer(kChartLayer))
        chart->setVisible(true);
    settings::ChartSettings& chart = *m_settings->chartSettings();
    chart.setSetting(settings::ChartSettings::OWNSHIP_HDG_LINE,
                     chart.getSetting(settings::ChartSettings::OWNSHIP_HDG_LINE), true);
    scene->setDisplaySetting(1, m_settings->ecsSettings()->getSetting(EcsSettings::SYSTEM_DISPLAY_PALETTE).toInt());
    // The chart comes back at the scale the officer had before, not at the radar range's.
    if (m_scaleBefore > 0.0)
        scene->setScale(m_scaleBefore);
    m_scaleBefore = 0.0;
    if (Radar* model = gui->radarSensorSettingsModel)
        model->setIsRadarLayerOn(m_overlayBefore);
    for (QMetaObject::Connection const& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    setRadarModeOn(false);
    return true;
}

void RadarModeManager::setRadarModeOn(bool on)
{
    m_radarModeOn = on;
    emit isRadarModeOnChanged();
}

} // namespace velmora::ecs
