#include "SystemStatusModel.h"

#include "core/App.h"
#include "core/GuiShell.h"
#include "core/Log.h"
#include "radar/RadarSensorSettingsModel.h"
#include "settings/Settings.h"

#include <velmora/bam/IAlertManager.h>

#include <cmath>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

using Chart = settings::ChartSettings;
using Targets = settings::TargetsSettings;
using Ecs = settings::EcsSettings;
using Vessel = settings::VesselSettings;

// How the chart objects are displayed by date (chart CHART_OBJECTS_VIEW_TYPE).
constexpr int kViewOfOneDate = 1;
constexpr int kViewOfPeriod = 2;
constexpr char kDateFormat[] = "dd.MM.yyyy";

QDate storedDate(Chart const& chart, Chart::E_ChartSettings key)
{
    return QDate::fromString(chart.getSetting(key).toString(), QLatin1String(kDateFormat));
}

// Stores a value and announces it, only on a real change.
template <typename T, typename Announce>
void assign(T& flag, T const& value, Announce announce)
{
    if (flag == value)
        return;
    flag = value;
    announce();
}

// Doubles are equal within Qt's fuzzy comparison.
template <typename Announce>
void assign(double& number, double value, Announce announce)
{
    if (qFuzzyCompare(number, value))
        return;
    number = value;
    announce();
}

} // namespace

SystemStatusModel::SystemStatusModel(QObject* parent) : QObject(parent) {}

bool SystemStatusModel::initialize()
{
    GuiShell* const gui = App::GetInstance()->GetGui();
    return initialize(App::GetInstance()->GetSettings(), gui ? gui->radarSensorSettingsModel : nullptr);
}

bool SystemStatusModel::initialize(settings::Settings* settings, RadarSensorSettingsModel* radar)
{
    if (!settings) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return false;
    }
    m_settings = settings;
    m_radar = radar;
    checkLayers();
    followTargetsSettings(settings);
    followChartSettings(settings);
    followEcsSettings(settings);
    followRadarLayer(radar);
    followDisplayDate(settings);
    followVesselSettings(settings);
    return true;
}

void SystemStatusModel::followTargetsSettings(settings::Settings* settings)
{
    Targets* targets = settings->targetsSettings();
    if (!targets)
        return;
    setIsAisAutoActivationEnabled(targets->getSetting(Targets::AIS_AUTOACTIVATION).toBool());
    assign(m_isAisEnabled, targets->getSetting(Targets::AIS_SHOW).toBool(),
           [this] { emit isAisEnabledChanged(m_isAisEnabled); });
    connect(targets, &Targets::settingChanged, this, [this](Targets::E_TargetsSettings key, QVariant const& value) {
        if (key == Targets::AIS_SHOW || key == Targets::ARPA_Show)
            checkLayers();
        if (key == Targets::AIS_SHOW)
            assign(m_isAisEnabled, value.toBool(), [this] { emit isAisEnabledChanged(m_isAisEnabled); });
        else if (key == Targets::AIS_AUTOACTIVATION)
            setIsAisAutoActivationEnabled(value.toBool());
    });
}

void SystemStatusModel::followChartSettings(settings::Settings* settings)
{
    Chart* chart = settings->chartSettings();
    if (!chart)
        return;
    checkASM();
    calcIsAtonsFilter();
    readTargetVector();
    setIsAisFilterEnabled(chart->getSetting(Chart::AIS_FILTER_ENABLED).toBool());
    setFilterAisClassA(chart->getSetting(Chart::AIS_SHOW_A_CLASS_TARGETS).toBool());
    setFilterAisClassB(chart->getSetting(Chart::AIS_SHOW_B_CLASS_TARGETS).toBool());
    setIsAisShowSleepingTargetsEnabled(chart->getSetting(Chart::AIS_SHOW_SLEEPING_TARGETS).toBool());
    connect(chart, &Chart::settingChanged, this,
            [this](Chart::E_ChartSettings key, QVariant const& value) { onChartSettingChanged(key, value); });
}

void SystemStatusModel::followEcsSettings(settings::Settings* settings)
{
    Ecs* ecs = settings->ecsSettings();
    if (!ecs)
        return;
    checkWlInitialized();
    checkSafetyDepth();
    connect(ecs, &Ecs::settingChanged, this, [this](Ecs::E_EcsSettings key, QVariant const&) {
        if (key == Ecs::USER_CHART_OBJECTS_VISIBLE) {
            checkLayers();
        } else if (key == Ecs::WATER_LEVEL_IS_INITIALIZED || key == Ecs::UKC_MANAGEMENT_ENABLED) {
            checkWlInitialized();
            checkSafetyDepth();
        }
    });
}

void SystemStatusModel::followRadarLayer(RadarSensorSettingsModel* radar)
{
    if (radar)
        connect(radar, &RadarSensorSettingsModel::isRadarLayerOnChanged, this, [this] { checkLayers(); });
}

void SystemStatusModel::followDisplayDate(settings::Settings* settings)
{
    Chart* chart = settings->chartSettings();
    if (!chart)
        return;
    setIsENCTimeConditional(isEncsTimeConditional());
    connect(chart, &Chart::settingChanged, this, [this](Chart::E_ChartSettings key, QVariant const&) {
        if (key == Chart::SAFETY_DEPTH_INITIALIZED)
            checkSafetyDepth();
        else if (key >= Chart::CHART_OBJECTS_VIEW_TYPE && key <= Chart::CHART_OBJECTS_VIEWING_DATE)
            setIsENCTimeConditional(isEncsTimeConditional());
    });
}

void SystemStatusModel::followVesselSettings(settings::Settings* settings)
{
    Vessel* vessel = settings->vesselSettings();
    if (!vessel)
        return;
    checkOwnshipInitialized();
    connect(vessel, &Vessel::settingChanged, this, [this](Vessel::E_VesselSettings key, QVariant const&) {
        if (key == Vessel::VESSEL_IS_INITIALIZED)
            checkOwnshipInitialized();
    });
}

bool SystemStatusModel::isEncsTimeConditional(QDate const& today) const
{
    Chart const* chart = m_settings ? m_settings->chartSettings() : nullptr;
    if (!chart)
        return false;
    // An unreadable date is an invalid one: it never equals today, and a period with an
    // unreadable end never holds today.
    switch (chart->getSetting(Chart::CHART_OBJECTS_VIEW_TYPE).toInt()) {
    case kViewOfOneDate:
        return storedDate(*chart, Chart::CHART_OBJECTS_VIEWING_DATE) != today;
    case kViewOfPeriod: {
        QDate const start = storedDate(*chart, Chart::CHART_OBJECTS_START_VIEWING_DATE);
        QDate const end = storedDate(*chart, Chart::CHART_OBJECTS_END_VIEWING_DATE);
        return !start.isValid() || !end.isValid() || today < start || today > end;
    }
    default:
        return false;
    }
}

void SystemStatusModel::showMessage(char const* key, bool shown, QString const& text)
{
    if (shown)
        emit permanentMessageRequested(QLatin1String(key), text);
    else
        emit permanentMessageWithdrawn(QLatin1String(key));
}

void SystemStatusModel::checkWlInitialized()
{
    Ecs const* ecs = m_settings ? m_settings->ecsSettings() : nullptr;
    if (!ecs) {
        ECS_LOG_ERROR(ERROR) << (m_settings ? "ecs settings in nullptr" : "settings in nullptr");
        return;
    }
    showMessage(kWaterLevelMessage,
                ecs->getSetting(Ecs::UKC_MANAGEMENT_ENABLED).toBool() &&
                    !ecs->getSetting(Ecs::WATER_LEVEL_IS_INITIALIZED).toBool(),
                tr("The water level is not initialized!"));
}

void SystemStatusModel::checkSafetyDepth()
{
    Ecs const* ecs = m_settings ? m_settings->ecsSettings() : nullptr;
    Chart const* chart = m_settings ? m_settings->chartSettings() : nullptr;
    if (!ecs || !chart) {
        ECS_LOG_ERROR(ERROR) << (!m_settings ? "settings in nullptr"
                                 : !ecs      ? "ecs settings in nullptr"
                                             : "chart settings in nullptr");
        return;
    }
    showMessage(kSafetyDepthMessage,
                !ecs->getSetting(Ecs::UKC_MANAGEMENT_ENABLED).toBool() &&
                    !chart->getSetting(Chart::SAFETY_DEPTH_INITIALIZED).toBool(),
                tr("UKC management is disabled, but the safety depth is not initialized!"));
}

void SystemStatusModel::checkOwnshipInitialized()
{
    Vessel const* vessel = m_settings ? m_settings->vesselSettings() : nullptr;
    if (!vessel) {
        ECS_LOG_ERROR(ERROR) << (m_settings ? "vesselSettings in nullptr" : "settings in nullptr");
        return;
    }
    showMessage(kVesselMessage, !vessel->getSetting(Vessel::VESSEL_IS_INITIALIZED).toBool(),
                tr("Ownship is not initialized! Setup vessel dimensions!"));
}

void SystemStatusModel::checkLayers()
{
    if (!m_settings) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return;
    }
    if (Targets const* targets = m_settings->targetsSettings()) {
        showMessage(kAisLayerMessage, !targets->getSetting(Targets::AIS_SHOW).toBool(), tr("AIS layer is disabled"));
        showMessage(kArpaLayerMessage, !targets->getSetting(Targets::ARPA_Show).toBool(),
                    tr("ARPA layer is disabled"));
    }
    if (Ecs const* ecs = m_settings->ecsSettings())
        showMessage(kUserChartLayerMessage, !ecs->getSetting(Ecs::USER_CHART_OBJECTS_VISIBLE).toBool(),
                    tr("User chart layer is disabled"));
    if (m_radar)
        showMessage(kRadarLayerMessage, !m_radar->isRadarLayerOn(), tr("Radar layer is disabled"));
}

void SystemStatusModel::readTargetVector()
{
    Chart const* chart = m_settings ? m_settings->chartSettings() : nullptr;
    if (!chart)
        return;
    TargetVector vector;
    vector.type = chart->getSetting(Chart::AIS_RELATIVE_VECTOR).toBool() ? 2 : 1;
    vector.length = chart->getSetting(Chart::AIS_VELOCITY_VECTOR_LENGTH).toInt();
    vector.step = chart->getSetting(Chart::AIS_VELOCITY_VECTOR_TIME_MARK_STEP).toInt();
    assign(m_targetVector, vector, [this] { emit targetVectorChanged(); });
}

void SystemStatusModel::onChartSettingChanged(int key, QVariant const& value)
{
    if (key == Chart::AIS_FILTER_ENABLED)
        setIsAisFilterEnabled(value.toBool());
    else if (key >= Chart::AIS_RELATIVE_VECTOR && key <= Chart::AIS_VELOCITY_VECTOR_TIME_MARK_STEP)
        readTargetVector();
    else if (key == Chart::AIS_SHOW_SLEEPING_TARGETS)
        setIsAisShowSleepingTargetsEnabled(value.toBool());
    else if (key == Chart::AIS_SHOW_A_CLASS_TARGETS)
        setFilterAisClassA(value.toBool());
    else if (key == Chart::AIS_SHOW_B_CLASS_TARGETS)
        setFilterAisClassB(value.toBool());
    else if (key >= Chart::AIS_SHOW_BASE_STATION && key <= Chart::AIS_SHOW_VIRT_ATONS)
        calcIsAtonsFilter();
    else if (key >= Chart::AIS_SHOW_ASM && key <= Chart::AIS_SHOW_ASM_SignalStation)
        checkASM();
}

bool SystemStatusModel::allChartKeysOn(int first, int last) const
{
    Chart* chart = m_settings ? m_settings->chartSettings() : nullptr;
    if (!chart)
        return false;
    for (int key = first; key <= last; ++key) {
        if (!chart->getSetting(static_cast<Chart::E_ChartSettings>(key)).toBool())
            return false;
    }
    return true;
}

void SystemStatusModel::checkASM()
{
    setIsAisASMFullShow(allChartKeysOn(Chart::AIS_SHOW_ASM, Chart::AIS_SHOW_ASM_SignalStation));
}

void SystemStatusModel::calcIsAtonsFilter()
{
    setFilterAtons(allChartKeysOn(Chart::AIS_SHOW_BASE_STATION, Chart::AIS_SHOW_VIRT_ATONS));
}

void SystemStatusModel::alertsChanged()
{
    std::shared_ptr<velmora::bam::IAlertsManager> const manager = App::GetInstance()->getAlertsManager();
    if (!manager)
        return;
    if (auto const status = manager->getStatus())
        setIsAlertsSilenced(status->soundSilenced);
}

void SystemStatusModel::setIsAlertsSilenced(bool silenced)
{
    assign(m_isAlertsSilenced, silenced, [this] { emit isAlertsSilencedChanged(m_isAlertsSilenced); });
}

void SystemStatusModel::setFilterAisClassA(bool shown)
{
    assign(m_filterAisClassA, shown, [this] { emit filterAisClassAChanged(m_filterAisClassA); });
}

void SystemStatusModel::setFilterAisClassB(bool shown)
{
    assign(m_filterAisClassB, shown, [this] { emit filterAisClassBChanged(m_filterAisClassB); });
}

void SystemStatusModel::setFilterAtons(bool shown)
{
    assign(m_filterAtons, shown, [this] { emit filterAtonsChanged(m_filterAtons); });
}

void SystemStatusModel::setIsAisAutoActivationEnabled(bool enabled)
{
    assign(m_isAisAutoActivationEnabled, enabled, [this] { emit isAisAutoActivationEnabledChanged(); });
}

void SystemStatusModel::setIsAisShowSleepingTargetsEnabled(bool enabled)
{
    assign(m_isAisShowSleepingTargetsEnabled, enabled, [this] { emit isAisShowSleepingTargetsEnabledChanged(); });
}

void SystemStatusModel::setIsAisASMFullShow(bool shown)
{
    assign(m_isAisASMFullShow, shown, [this] { emit isAisASMFullShowChanged(); });
}

void SystemStatusModel::setIsAisFilterEnabled(bool enabled)
{
    assign(m_isAisFilterEnabled, enabled, [this] { emit isAisFilterEnabledChanged(m_isAisFilterEnabled); });
}

void SystemStatusModel::setFilterAisCPA(double cpa)
{
    assign(m_filterAisCPA, cpa, [this] { emit filterAisCPAChanged(m_filterAisCPA); });
}

void SystemStatusModel::setFilterAisTCPA(double tcpaSeconds)
{
    assign(m_filterAisTCPA, tcpaSeconds, [this] { emit filterAisTCPAChanged(m_filterAisTCPA); });
}

void SystemStatusModel::setIsFilterCPAEnabled(bool enabled)
{
    assign(m_isFilterCPAEnabled, enabled, [this] { emit isFilterCPAEnabledChanged(m_isFilterCPAEnabled); });
}

void SystemStatusModel::setIsFilterTCPAEnabled(bool enabled)
{
    assign(m_isFilterTCPAEnabled, enabled, [this] { emit isFilterTCPAEnabledChanged(m_isFilterTCPAEnabled); });
}

void SystemStatusModel::setIsENCTimeConditional(bool conditional)
{
    assign(m_isENCTimeConditional, conditional, [this] {
        showMessage(kTimeConditionalMessage, m_isENCTimeConditional, tr("Display time conditional"));
        emit isENCTimeConditionalChanged(m_isENCTimeConditional);
    });
}

void SystemStatusModel::setIsMaster(bool master)
{
    assign(m_isMaster, master, [this] { emit isMasterChanged(m_isMaster); });
}

void SystemStatusModel::setIsAnchorWatchEnabled(QVariantList const& watch)
{
    assign(m_anchorWatch, watch, [this] { emit isAnchorWatchEnabledChanged(); });
}

void SystemStatusModel::onAnchorWatchEnabledChanged(bool enabled, bool headingValid)
{
    setIsAnchorWatchEnabled({enabled, headingValid});
}

void SystemStatusModel::onHeadingChanged(double heading)
{
    if (m_anchorWatch.size() != 2 || !m_anchorWatch.first().toBool())
        return;
    setIsAnchorWatchEnabled({true, !std::isnan(heading)});
}

void SystemStatusModel::setOverScaleInfo(bool overscaled, double ratio)
{
    QString const text = overscaled ? QString::number(ratio, 'f', 2) : QString();
    assign(m_overScaledInfo, text, [this] { emit overScaledInfoChanged(); });
}

void SystemStatusModel::setBetterScaleInfo(bool available, QString const& cellName, int scale)
{
    QString const text = available ? cellName + QStringLiteral(" 1:") + QString::number(scale) : QString();
    assign(m_betterScaleInfo, text, [this] { emit isBetterScaleAvailableInfoChanged(); });
}

void SystemStatusModel::setEncInUse(QString const& cellName)
{
    if (m_encInUse && *m_encInUse == cellName)
        return;
    m_encInUse = cellName;
    showMessage(kNoEncMessage, cellName.isEmpty(), tr("No ENC, use paper chart"));
    emit encInUseChanged();
}

void SystemStatusModel::setIsEncUnderOwnshipOfficial(bool official)
{
    assign(m_isEncUnderOwnshipOfficial, official, [this] { emit isEncUnderOwnshipOfficialChanged(); });
}

void SystemStatusModel::setIsScreenLatAbove85(bool above)
{
    assign(m_isScreenLatAbove85, above, [this] {
        showMessage(kLatAbove85Message, m_isScreenLatAbove85, tr("The screen is beyond 85° latitude"));
        emit isScreenLatAbove85Changed();
    });
}

void SystemStatusModel::setSse27EncName(QString const& cellName)
{
    assign(m_sse27EncName, cellName, [this] {
        showMessage(kSse27Message, !m_sse27EncName.isEmpty(),
                    tr("SSE 27 - ENC.%1 is not up to date.A New Edition, Re-issue or Update for this cell is missing "
                       "and therefore MUST NOT be used for Primary NAVIGATION")
                        .arg(m_sse27EncName));
        emit sse27EncNameChanged();
    });
}

} // namespace velmora::ecs::gui
