#include "SystemStatusModel.h"

#include "core/App.h"
#include "core/Log.h"
#include "settings/Settings.h"

#include <velmora/bam/IAlertManager.h>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

using Chart = settings::ChartSettings;
using Targets = settings::TargetsSettings;

QString const kNoEncMessageKey = QStringLiteral("LookPaperChart");
QString const kLatAbove85MessageKey = QStringLiteral("latAbove85");
QString const kSse27MessageKey = QStringLiteral("SSE_27");

// Stores a value and announces it, only on a real change.
template <typename T, typename Announce>
void assign(T& flag, T const& value, Announce announce)
{
    if (flag == value)
        return;
    flag = value;
    announce();
}

} // namespace

SystemStatusModel::SystemStatusModel(QObject* parent) : QObject(parent) {}

bool SystemStatusModel::initialize()
{
    return initialize(App::GetInstance()->GetSettings());
}

bool SystemStatusModel::initialize(settings::Settings* settings)
{
    if (!settings) {
        ECS_LOG_ERROR(ERROR) << "settings is nullptr";
        return false;
    }
    m_settings = settings;
    followTargetsSettings(settings);
    followChartSettings(settings);
    return true;
}

void SystemStatusModel::followTargetsSettings(settings::Settings* settings)
{
    Targets* targets = settings->targetsSettings();
    if (!targets)
        return;
    setIsAisAutoActivationEnabled(targets->getSetting(Targets::AIS_AUTOACTIVATION).toBool());
    connect(targets, &Targets::settingChanged, this, [this](Targets::E_TargetsSettings key, QVariant const& value) {
        if (key == Targets::AIS_AUTOACTIVATION)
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
    setFilterAisClassA(chart->getSetting(Chart::AIS_SHOW_A_CLASS_TARGETS).toBool());
    setFilterAisClassB(chart->getSetting(Chart::AIS_SHOW_B_CLASS_TARGETS).toBool());
    setIsAisShowSleepingTargetsEnabled(chart->getSetting(Chart::AIS_SHOW_SLEEPING_TARGETS).toBool());
    connect(chart, &Chart::settingChanged, this,
            [this](Chart::E_ChartSettings key, QVariant const& value) { onChartSettingChanged(key, value); });
}

void SystemStatusModel::onChartSettingChanged(int key, QVariant const& value)
{
    if (key == Chart::AIS_SHOW_SLEEPING_TARGETS)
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
    if (cellName.isEmpty())
        emit permanentMessageRequested(kNoEncMessageKey, tr("No ENC, use paper chart"));
    else
        emit permanentMessageWithdrawn(kNoEncMessageKey);
    emit encInUseChanged();
}

void SystemStatusModel::setIsEncUnderOwnshipOfficial(bool official)
{
    assign(m_isEncUnderOwnshipOfficial, official, [this] { emit isEncUnderOwnshipOfficialChanged(); });
}

void SystemStatusModel::setIsScreenLatAbove85(bool above)
{
    assign(m_isScreenLatAbove85, above, [this] {
        if (m_isScreenLatAbove85)
            emit permanentMessageRequested(kLatAbove85MessageKey, tr("The screen is beyond 85° latitude"));
        else
            emit permanentMessageWithdrawn(kLatAbove85MessageKey);
        emit isScreenLatAbove85Changed();
    });
}

void SystemStatusModel::setSse27EncName(QString const& cellName)
{
    assign(m_sse27EncName, cellName, [this] {
        if (m_sse27EncName.isEmpty())
            emit permanentMessageWithdrawn(kSse27MessageKey);
        else
            emit permanentMessageRequested(
                kSse27MessageKey,
                tr("SSE 27 - ENC.%1 is not up to date.A New Edition, Re-issue or Update for this cell is missing "
                   "and therefore MUST NOT be used for Primary NAVIGATION")
                    .arg(m_sse27EncName));
        emit sse27EncNameChanged();
    });
}

} // namespace velmora::ecs::gui
