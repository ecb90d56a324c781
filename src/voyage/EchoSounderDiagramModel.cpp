/*
 * Turns echo sounder readings into depth samples and feeds them to a time diagram, and raises
 * depth alerts from them. A DBT reading (metres, feet or fathoms) or a DPT reading (depth, offset,
 * range) becomes a sample holding depths below the waterline, the transducer and the keel, taken
 * from the sounder parameters and the vessel's sinkage. Each sample is appended to its own
 * history, which is trimmed to kHistoryMs. The selected sentence decides which history the diagram
 * draws, which reading triggers the alert check and which sample sets the current depth. Changes
 * to the echo, vessel and chart settings reload parameters and recompute the control,
 * safety-contour and clearance lines in the chosen depth reference.
 */
#include "EchoSounderDiagramModel.h"

#include "core/App.h"
#include "core/Log.h"
#include "settings/ChartSettings.h"
#include "settings/Settings.h"
#include "settings/VesselSettings.h"

#include <velmora/bam/IAlertManager.h>
#include <velmora/sensors/ISensorManager.h>

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace velmora::ecs::gui {

namespace {

using settings::ChartSettings;
using settings::EchoSettings;
using settings::VesselSettings;

// Metres per foot and per fathom: 10 ft gives 3.048 m.
constexpr double kFeet = 0.3048;
constexpr double kFathoms = 1.8288;
// Added to each depth threshold, so that a depth equal to the threshold raises its alert.
constexpr double kMargin = 0.0001;

// Equal within a relative 1e-12; a NaN is never equal.
bool fuzzyEqual(double a, double b)
{
    // Scales the difference instead of dividing, so zero equals only an exact zero, and 1 against
    // 1+1e-13 gives 0.1 <= 1, which counts as equal. Since a NaN never compares equal, a NaN
    // stored over a NaN is still announced.
    return std::abs(a - b) * 1000000000000. <= std::min(std::abs(a), std::abs(b));
}

// Compare, store, announce.
template <typename Model, typename T, typename... Args>
void store(Model* model, T& member, T value, void (Model::*changed)(Args...))
{
    // Floating values use the relative comparison and other types use ==; an unchanged value emits
    // nothing.
    bool same;
    if constexpr (std::is_floating_point_v<T>)
        same = fuzzyEqual(member, value);
    else
        same = member == value;
    if (same)
        return;
    member = value;
    // A signal with no parameters is emitted bare; any other is emitted with the new value.
    if constexpr (sizeof...(Args) == 0)
        emit(model->*changed)();
    else
        emit(model->*changed)(value);
}

// The first unit that isn't NaN wins, in the order metres, feet, fathoms: (NaN, 10, 2) gives
// 3.048. With all three NaN, sampleAt returns a sample with only its time set.
double toMetres(double meters, double feet, double fathoms)
{
    if (!std::isnan(meters))
        return meters;
    if (!std::isnan(feet))
        return feet * kFeet;
    if (!std::isnan(fathoms))
        return fathoms * kFathoms;
    return std::nan("");
}

// Millimetres, halves away from zero.
double toMillimetres(double value)
{
    // Rounds to whole millimetres of a metre value, e.g. 0.1236 becomes 0.124, so the offset
    // comparison ignores differences below a millimetre.
    return std::round(value * 1000.0) / 1000.0;
}

// keyName names the alert key. id and level go to the alert manager, and format carries %1 for the
// current echo sounder's name and is marked for translation.
struct AlertText {
    char const* keyName;
    std::int32_t id;
    std::int32_t level;
    wchar_t const* shortText;
    char const* format;
};

AlertText const kMinimalClearance{"EchoSounder_Minimal_clearance", 3024, 2, L"Min clearance",
                                  QT_TRANSLATE_NOOP("EchoSounderDiagramModel", "%1 minimal under keel clearance")};
AlertText const kDangerClearance{"EchoSounder_Danger_clearance", 3025, 1, L"Danger clearance",
                                 QT_TRANSLATE_NOOP("EchoSounderDiagramModel", "%1 Insufficient UKC")};
AlertText const kSafetyDepth{"EchoSounder_Safety_depth", 3024, 2, L"Saf depth dng",
                             QT_TRANSLATE_NOOP("EchoSounderDiagramModel", "%1 depth less than Safety Contour")};
AlertText const kControlDepth{"EchoSounder_Control_depth", 3005, 1, L"Ctrl dtp",
                              QT_TRANSLATE_NOOP("EchoSounderDiagramModel", "%1 control depth")};
AlertText const kDifferentDepth{"EchoSounder_Different_depth", 3005, 1, L"Echo offset",
                                QT_TRANSLATE_NOOP("EchoSounderDiagramModel", "%1 echo offset difference")};

} // namespace

// What one evaluation works with.
struct EchoSounderDiagramModel::AlertContext {
    // Gathered once per evaluation, so the four alert updates see one settings state and one
    // sample.
    std::shared_ptr<bam::IAlertsManager> alerts;
    EchoSettings* echo = nullptr;
    VesselSettings* vessel = nullptr;
    ChartSettings* chart = nullptr;
    QString echoName;
    Sample sample; // the last sample of the selected sentence

    // Makes the key on first use and stores it in the model member passed by reference, so every
    // later evaluation reuses the same key.
    std::shared_ptr<bam::IAlertKey> const& key(std::shared_ptr<bam::IAlertKey>& key, AlertText const& text) const
    {
        if (!key)
            key = alerts->createAlertKey(L"", QString::fromLatin1(text.keyName).toStdWString(), text.id);
        return key;
    }
    bool isOn(EchoSettings::E_EchoSettings setting) const { return echo->getSetting(setting).toBool(); }
    // Raises when `condition` holds, else ends.
    void update(std::shared_ptr<bam::IAlertKey>& alertKey, AlertText const& text, bool condition) const
    {
        std::shared_ptr<bam::IAlertKey> const& made = key(alertKey, text);
        // A false condition ends the alert instead of removing it.
        if (!condition) {
            alerts->end(made);
            return;
        }
        // The untranslated text is the message and its translation the description, both with the
        // echo sounder's name in place of %1.
        QString const message = QString::fromLatin1(text.format).arg(echoName);
        QString const description =
            QCoreApplication::translate("EchoSounderDiagramModel", text.format).arg(echoName);
        alerts->raise(made, text.level, 0, text.shortText, message.toStdWString(), description.toStdWString());
    }
    // Updates the alert while its switch is on, removes it otherwise.
    void updateSwitched(std::shared_ptr<bam::IAlertKey>& alertKey, AlertText const& text,
                        EchoSettings::E_EchoSettings setting, bool condition) const
    {
        // With the switch off the alert is removed; while it stays off, the condition plays no
        // part.
        if (isOn(setting))
            update(alertKey, text, condition);
        else
            alerts->remove(key(alertKey, text));
    }
};

double EchoSounderDiagramModel::Sample::depthOf(int type) const
{
    // 0 is below the waterline, 1 below the transducer and 2 below the keel; any other type reads
    // 0.0.
    switch (type) {
    case 0:
        return belowWaterline;
    case 1:
        return belowTransducer;
    case 2:
        return belowKeel;
    default:
        return 0.0;
    }
}

EchoSounderDiagramModel::EchoSounderDiagramModel(QObject* parent) : IChartModel(parent) {}

// The alert keys are released; the alerts themselves stay with the alert manager.
EchoSounderDiagramModel::~EchoSounderDiagramModel() = default;

settings::Settings* EchoSounderDiagramModel::settingsStore() const
{
    // An injected settings store or clock takes precedence over the application's store or the
    // wall clock in milliseconds.
    return m_settings ? m_settings : App::GetInstance()->GetSettings();
}

std::int64_t EchoSounderDiagramModel::now() const
{
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

void EchoSounderDiagramModel::initialize()
{
    if (settings::Settings* settings = settingsStore()) {
        if (EchoSettings* echo = settings->echoSettings()) {
            // Echo settings changes go through setEchoSettings, and the current values are loaded
            // at once.
            connect(echo, &EchoSettings::settingChanged, this, &EchoSounderDiagramModel::setEchoSettings);
            initializeEchoSettings();
        }
        if (VesselSettings* vessel = settings->vesselSettings()) {
            connect(
                vessel, &VesselSettings::settingChanged, this,
                [this](VesselSettings::E_VesselSettings key, QVariant const&) {
                    // A draught change reloads the sinkage before the lines are recomputed,
                    // because the lines use m_zo. The vessel and chart handlers are direct
                    // connections, so they run in the emitting thread.
                    if (key == VesselSettings::VESSEL_DRAUGHT_CURRENT ||
                        key == VesselSettings::VESSEL_DRAUGHT_DESIGNED_WATERLINE) {
                        loadSinkage();
                        calcControlDepths();
                    } else if (key == VesselSettings::VESSEL_CLEARENCE) {
                        calcControlDepths();
                    }
                },
                Qt::DirectConnection);
        }
        if (ChartSettings* chart = settings->chartSettings()) {
            connect(
                chart, &ChartSettings::settingChanged, this,
                [this](ChartSettings::E_ChartSettings key, QVariant const&) {
                    if (key == ChartSettings::SAFETY_CONTOUR)
                        calcControlDepths();
                },
                Qt::DirectConnection);
        }
    }
    // Runs even without a settings store, in which case the clearance and contour lines come out
    // NaN.
    calcControlDepths();
}

void EchoSounderDiagramModel::initializeEchoSettings()
{
    settings::Settings* settings = settingsStore();
    EchoSettings* echo = settings ? settings->echoSettings() : nullptr;
    if (!echo)
        return;
    // Sounder parameters and sinkage are loaded before the lines are recomputed, because the lines
    // are built from ze, zk and zo.
    loadSounderParameters();
    loadSinkage();
    setClearenceEnabled(echo->getSetting(EchoSettings::ALARMS_DEPTH_CLEARENCE).toBool());
    setSafetyContourEnabled(echo->getSetting(EchoSettings::ALARMS_DEPTH_SAFETY_DEPTH).toBool());
    setControlDepthEnabled(echo->getSetting(EchoSettings::ALARMS_DEPTH_INTERSECTION_CONTROL_DEPTH).toBool());
    setControlDepth(echo->getSetting(EchoSettings::ALARMS_DEPTH_CONTROL_DEPTH).toDouble());
    calcControlDepths();
}

void EchoSounderDiagramModel::loadSounderParameters()
{
    settings::Settings* settings = settingsStore();
    EchoSettings* echo = settings ? settings->echoSettings() : nullptr;
    if (!echo)
        return;
    // The parameters belong to the current echo sounder by name; a missing entry reads 0, and
    // sentIndex is stored as a double and truncated.
    QVariantMap const parameters =
        echo->getParameters(echo->getSetting(EchoSettings::CURRENT_ECHOSOUNDER).toString());
    setZe(parameters.value("ze").toDouble());
    setZk(parameters.value("zk").toDouble());
    setZt(parameters.value("zt").toDouble());
    setZl(parameters.value("zl").toDouble());
    setZv(parameters.value("zv").toDouble());
    setCalculateSentence(static_cast<int>(parameters.value("sentIndex").toDouble()));
}

// The sinkage below the design waterline; 0 without vessel settings.
void EchoSounderDiagramModel::loadSinkage()
{
    settings::Settings* settings = settingsStore();
    VesselSettings* vessel = settings ? settings->vesselSettings() : nullptr;
    if (!vessel) {
        setZo(0.0);
        return;
    }
    // The sinkage is the current draught minus the design-waterline draught: 8.5 and 8.0 give 0.5.
    setZo(vessel->getSetting(VesselSettings::VESSEL_DRAUGHT_CURRENT).toDouble() -
          vessel->getSetting(VesselSettings::VESSEL_DRAUGHT_DESIGNED_WATERLINE).toDouble());
}

void EchoSounderDiagramModel::setEchoSettings(EchoSettings::E_EchoSettings key, QVariant const& value)
{
    // The enabling switches only update their properties; the control depth and any change of
    // sounder also recompute the lines.
    switch (key) {
    case EchoSettings::ALARMS_DEPTH_CLEARENCE:
        setClearenceEnabled(value.toBool());
        break;
    case EchoSettings::ALARMS_DEPTH_SAFETY_DEPTH:
        setSafetyContourEnabled(value.toBool());
        break;
    case EchoSettings::ALARMS_DEPTH_INTERSECTION_CONTROL_DEPTH:
        setControlDepthEnabled(value.toBool());
        break;
    case EchoSettings::ALARMS_DEPTH_CONTROL_DEPTH:
        setControlDepth(value.toDouble());
        calcControlDepths();
        break;
    case EchoSettings::CURRENT_ECHOSOUNDER:
    case EchoSettings::ECHOSOUNDERS_PARAMS:
        loadSounderParameters();
        calcControlDepths();
        break;
    default:
        break;
    }
}

void EchoSounderDiagramModel::calcControlDepths()
{
    // Clearance and contour stay NaN when their settings object is missing, and so do the lines
    // built from them.
    double clearance = kNaN;
    double contour = kNaN;
    if (settings::Settings* settings = settingsStore()) {
        if (VesselSettings* vessel = settings->vesselSettings())
            clearance = vessel->getSetting(VesselSettings::VESSEL_CLEARENCE).toDouble();
        if (ChartSettings* chart = settings->chartSettings())
            contour = chart->getSetting(ChartSettings::SAFETY_CONTOUR).toDouble();
    }
    double control = kNaN;
    double safety = kNaN;
    double clearanceLine = kNaN;
    switch (m_depthType) {
    case 0:
        control = m_controlDepth;
        safety = contour;
        clearanceLine = m_ze + m_zo + std::abs(m_zk) + clearance;
        break;
    case 1:
        control = m_controlDepth;
        safety = contour - (m_ze + m_zo);
        clearanceLine = std::abs(m_zk) + clearance;
        break;
    case 2:
        control = m_controlDepth;
        safety = contour - (m_ze + m_zo + std::abs(m_zk));
        clearanceLine = clearance;
        break;
    default:
        break;
    }
    setControlLineDepth(control);
    setSafetyContourLineDepth(safety);
    setClearenceLineDepth(clearanceLine);
}

// ---- samples ----

EchoSounderDiagramModel::Sample EchoSounderDiagramModel::sampleAt(double belowTransducer) const
{
    // The time is set even for a lost reading, so the history keeps a sample of that moment.
    Sample sample;
    sample.time = now();
    if (std::isnan(belowTransducer))
        return sample;
    sample.belowTransducer = belowTransducer;
    // With a transducer depth of 12, zk 2, ze 1.5 and zo 0.5, the keel depth is 10 and the
    // waterline depth 14.
    sample.belowKeel = belowTransducer - m_zk;
    sample.belowWaterline = m_ze + belowTransducer + m_zo;
    return sample;
}

void EchoSounderDiagramModel::append(History& history, Sample const& sample)
{
    history.push_back(sample);
    // Trimming stops at the first sample inside the window, which relies on the samples being
    // appended in time order.
    std::int64_t const oldest = sample.time - kHistoryMs;
    while (!history.empty() && history.front().time < oldest)
        history.pop_front();
}

void EchoSounderDiagramModel::addDbtPoint(double meters, double feet, double fathoms)
{
    m_lastDbt = sampleAt(toMetres(meters, feet, fathoms));
    append(m_dbtHistory, m_lastDbt);
    // Alerts are checked only for the selected sentence's reading; the current depth is
    // recalculated for either.
    if (dbtSelected())
        calcAlerts();
    calcCurrentDepth();
}

void EchoSounderDiagramModel::addDptPoint(double depth, double offset, double range)
{
    m_lastDpt = sampleAt(depth);
    m_lastDpt.offset = offset;
    m_lastDpt.range = range;
    append(m_dptHistory, m_lastDpt);
    if (!dbtSelected())
        calcAlerts();
    calcCurrentDepth();
}

void EchoSounderDiagramModel::calcCurrentDepth()
{
    Sample const& sample = selectedSample();
    // The raw transducer depth is announced on every reading; the current depth changes only for
    // types 0 to 2.
    emit depthFromSensorChanged(sample.belowTransducer);
    if (m_depthType >= 0 && m_depthType <= 2)
        setCurrentDepth(sample.depthOf(m_depthType));
}

QVariantList EchoSounderDiagramModel::getEchoData() const
{
    Sample const& selected = selectedSample();
    // Fixed order of eight values for the view, with the sixth always NaN.
    return {m_lastDbt.belowTransducer, m_lastDpt.belowTransducer, m_lastDpt.offset, m_lastDpt.range,
            selected.belowWaterline,   kNaN,                        selected.belowTransducer, selected.belowKeel};
}

// ---- diagram ----

QVector<QVector<ChartPoint>> EchoSounderDiagramModel::getPointsLists() const
{
    // The selected sentence's history, newest first.
    History const& history = dbtSelected() ? m_dbtHistory : m_dptHistory;
    QVector<ChartPoint> points;
    points.reserve(static_cast<int>(history.size()));
    for (auto sample = history.rbegin(); sample != history.rend(); ++sample) {
        double const depth = sample->depthOf(m_depthType);
        // Samples deeper than the depth scale are left out of the plot.
        if (depth > m_depthScale)
            continue;
        // x is the time in seconds scaled by the multiplier (60000 ms at multiplier 2 gives 120),
        // and y is the negative depth, so deeper is lower.
        points << ChartPoint(static_cast<double>(sample->time) * m_multiplier / 1000.0, -depth, true,
                             QColor(0, 0, 0, 0), QColor(Qt::black));
    }
    return {points};
}

void EchoSounderDiagramModel::getIntervalX(double& min, double& max)
{
    std::int64_t const time = now();
    // Dividing by k matches the x scale of the points; the window spans kHistoryMs back from now.
    double const k = 1000.0 / m_multiplier;
    max = static_cast<double>(time) / k;
    min = static_cast<double>(time - kHistoryMs) / k;
    m_labelsX.clear();
    std::int64_t const last = time / 1000;
    // Labels fall on each whole minute after the window start: a start of 125000 ms gives minute
    // 2, so the first label is at 180 s.
    for (std::int64_t s = (time - kHistoryMs) / 60000 * 60 + 60; s <= last; s += 60)
        m_labelsX << QDateTime::fromSecsSinceEpoch(s).toString(QStringLiteral("hh:mm:ss"));
}

void EchoSounderDiagramModel::getIntervalY(double& min, double& max)
{
    // The surface is the top. Without depth room the bottom is the depth scale and there are no
    // labels.
    max = 0.0;
    m_labelsY.clear();
    if (!hasDepthRoom()) {
        min = -m_depthScale;
        return;
    }
    // The bottom extends below the scale by the indent's share of the height: height 500, indent
    // 100 and scale 50 give (100/400+1)*-50 = -62.5. The five labels then run 50, 40, 30, 20, 10
    // m.
    min = (m_bottomIndent / (m_height - m_bottomIndent) + 1.0) * -m_depthScale;
    for (int n = 5; n >= 1; --n)
        m_labelsY << QString::number(n * m_depthScale / 5.0, 'g', 6) + QLatin1Char(' ') + tr("m");
}

void EchoSounderDiagramModel::getGradationX(double& step, double& origin, bool& align)
{
    std::int64_t const seconds = now() / 1000;
    // One grid step per minute in x units, starting at the next whole minute.
    step = 60.0 * m_multiplier;
    origin = static_cast<double>(seconds / 60 * 60 + 60) * m_multiplier;
    align = true;
}

void EchoSounderDiagramModel::getGradationY(double& step, double& origin, bool& align)
{
    // Five steps from the depth scale up to the surface.
    step = m_depthScale / 5.0;
    origin = -m_depthScale;
    align = true;
}

void EchoSounderDiagramModel::getAxesPosition(double& yOfXAxis, double& xOfYAxis)
{
    // The x axis sits a third of the way into the indent band: with the numbers above,
    // (0.25/3+1)*-50 is about -54.17.
    yOfXAxis = hasDepthRoom() ? (m_bottomIndent / (m_height - m_bottomIndent) / 3.0 + 1.0) * -m_depthScale
                              : -m_depthScale;
    // The visible share of the diagram is capped at 1, or taken as 1 for a zero width. A right
    // border of 300 on a width of 600 puts the y axis half of kHistoryMs before now.
    double const shown = m_diagramWidth > 0.0 ? std::min(1.0, m_rightBorder / m_diagramWidth) : 1.0;
    xOfYAxis = ((shown - 1.0) * kHistoryMs + static_cast<double>(now())) * m_multiplier / 1000.0;
}

void EchoSounderDiagramModel::emitViewSignals()
{
    // Only dataChanged is emitted with true.
    emit intervalsChanged(false);
    emit paramsChanged(false);
    emit axesChanged(false);
    emit dataChanged(true);
}

void EchoSounderDiagramModel::getInitData(double width, double height, double bInd, double depthScale,
                                          double multiplier)
{
    m_diagramWidth = width;
    // The right border starts at the full width, so the whole window is shown.
    m_rightBorder = width;
    m_height = height;
    m_bottomIndent = bInd;
    m_depthScale = depthScale;
    m_multiplier = multiplier;
    emitViewSignals();
}

void EchoSounderDiagramModel::getInitData(double width, double height, double bInd, double depthScale)
{
    // Without a multiplier the time axis is drawn at scale 1.
    getInitData(width, height, bInd, depthScale, 1.0);
}

void EchoSounderDiagramModel::onDepthScaleChanged(int depthScale)
{
    m_depthScale = depthScale;
    emitViewSignals();
}

void EchoSounderDiagramModel::onBottomIndChanged(int bInd)
{
    m_bottomIndent = bInd;
    emit intervalsChanged(false);
    emit axesChanged(true);
}

void EchoSounderDiagramModel::onMultiplierChanged(int mult)
{
    // The width scales with the multiplier, so 600 at multiplier 1 becomes 1200 at 2; a zero
    // multiplier leaves the width as it is.
    if (m_multiplier != 0.0)
        m_diagramWidth = m_diagramWidth / m_multiplier * mult;
    m_multiplier = mult;
    emit paramsChanged(false);
    emit axesChanged(true);
}

void EchoSounderDiagramModel::onContentXChanged(int rightBorder)
{
    m_rightBorder = rightBorder;
    emit intervalsChanged(false);
    emit axesChanged(true);
}

void EchoSounderDiagramModel::onHeightChanged(int height)
{
    m_height = height;
    emit intervalsChanged(false);
    emit axesChanged(true);
}

void EchoSounderDiagramModel::onDataUpdate()
{
    emitViewSignals();
}

// ---- depth alerts ----

bool EchoSounderDiagramModel::echoSounderConfigured() const
{
    std::shared_ptr<sensors::ISensorManager> const manager = App::GetInstance()->getSensorManager();
    if (!manager)
        return false;
    std::vector<sensors::SensorConfig> configs;
    manager->getSensorConfigs(configs);
    // Any echo-type sensor config counts, active or not.
    return std::any_of(configs.begin(), configs.end(),
                       [](sensors::SensorConfig const& config) { return config.type == sensors::Echo; });
}

void EchoSounderDiagramModel::calcAlerts()
{
    // Returns silently without an echo sounder, a settings store, an alert manager, echo settings
    // or vessel settings. Chart settings are optional and only the safety contour needs them.
    if (!echoSounderConfigured())
        return;
    settings::Settings* settings = settingsStore();
    AlertContext context;
    context.alerts = App::GetInstance()->getAlertsManager();
    if (!settings || !context.alerts)
        return;
    context.echo = settings->echoSettings();
    context.vessel = settings->vesselSettings();
    if (!context.echo || !context.vessel)
        return;
    context.chart = settings->chartSettings();
    context.echoName = context.echo->getCurrentEchoName();
    // The selected sentence's last sample, taken once for all four updates.
    context.sample = selectedSample();
    updateClearance(context);
    updateSafetyContour(context);
    updateControlDepth(context);
    updateOffsetDifference(context);
}

void EchoSounderDiagramModel::updateClearance(AlertContext const& context)
{
    double const clearance = context.vessel->getSetting(VesselSettings::VESSEL_CLEARENCE).toDouble();
    double const approach = context.echo->getSetting(EchoSettings::ALARMS_DEPTH_CLEARENCE_APPROACH_DEPTH).toDouble();
    double const keel = context.sample.belowKeel;
    // The minimal alert rises when the keel depth is at most the clearance, and the danger alert
    // when it is at most the clearance plus the approach depth. With clearance 1, approach 2 and
    // keel depth 2.5, only the danger alert rises; a NaN depth ends both.
    context.updateSwitched(m_minimalClearanceKey, kMinimalClearance, EchoSettings::ALARMS_DEPTH_CLEARENCE,
                           clearance + kMargin >= keel);
    context.updateSwitched(m_dangerClearanceKey, kDangerClearance, EchoSettings::ALARMS_DEPTH_CLEARENCE_APPROACH,
                           clearance + approach + kMargin >= keel);
}

void EchoSounderDiagramModel::updateSafetyContour(AlertContext const& context)
{
    // With the switch off the alert is removed even when chart settings are missing. With the
    // switch on and no chart settings, the alert is left as it is.
    if (!context.isOn(EchoSettings::ALARMS_DEPTH_SAFETY_DEPTH)) {
        context.alerts->remove(context.key(m_safetyDepthKey, kSafetyDepth));
        return;
    }
    if (!context.chart)
        return;
    double const contour = context.chart->getSetting(ChartSettings::SAFETY_CONTOUR).toDouble();
    // A NaN waterline depth makes the condition false, which ends the alert.
    context.update(m_safetyDepthKey, kSafetyDepth, context.sample.belowWaterline <= contour + kMargin);
}

void EchoSounderDiagramModel::updateControlDepth(AlertContext const& context)
{
    double const control = context.echo->getSetting(EchoSettings::ALARMS_DEPTH_CONTROL_DEPTH).toDouble();
    // Compares the setting's control depth with m_currentDepth, which is in the chosen depth
    // reference, rather than with the sample; an unknown current depth ends the alert.
    context.updateSwitched(m_controlDepthKey, kControlDepth, EchoSettings::ALARMS_DEPTH_INTERSECTION_CONTROL_DEPTH,
                           !std::isnan(m_currentDepth) && control + kMargin >= m_currentDepth);
}

void EchoSounderDiagramModel::updateOffsetDifference(AlertContext const& context)
{
    // The key is made even while DBT is selected, so that the alert can be removed there.
    std::shared_ptr<bam::IAlertKey> const& key = context.key(m_differentDepthKey, kDifferentDepth);
    if (dbtSelected()) {
        context.alerts->remove(key);
        return;
    }
    // A lost depth carries no offset: there is nothing to compare, so no difference.
    if (std::isnan(m_lastDpt.belowTransducer)) {
        context.alerts->end(key);
        return;
    }
    double const offset = toMillimetres(m_lastDpt.offset);
    double const ze = toMillimetres(m_ze);
    double const zk = toMillimetres(m_zk);
    bool matches;
    // An offset of zero matches only when ze and zk are both zero. A positive offset must equal
    // ze, and a negative one must have a magnitude equal to zk: -2.0004 rounds to -2.0 and matches
    // a zk of 2.0.
    if (offset == 0.0)
        matches = ze == 0.0 && zk == 0.0;
    else if (offset > 0.0)
        matches = offset == ze;
    else
        matches = std::abs(offset) == zk; // a NaN offset never matches
    context.update(m_differentDepthKey, kDifferentDepth, !matches);
}

void EchoSounderDiagramModel::terminateAlerts()
{
    // Removes only the alerts whose keys were made and keeps the keys for later evaluations.
    std::shared_ptr<bam::IAlertsManager> const alerts = App::GetInstance()->getAlertsManager();
    if (!alerts)
        return;
    for (std::shared_ptr<bam::IAlertKey> const* key :
         {&m_minimalClearanceKey, &m_dangerClearanceKey, &m_safetyDepthKey, &m_controlDepthKey, &m_differentDepthKey}) {
        if (*key)
            alerts->remove(*key);
    }
}

void EchoSounderDiagramModel::onSensorDeleted(sensors::SensorType type)
{
    // Only echo sensor deletions count; alerts are removed once no active echo config is left, and
    // nothing happens without a sensor manager.
    if (type != sensors::Echo)
        return;
    std::shared_ptr<sensors::ISensorManager> const manager = App::GetInstance()->getSensorManager();
    if (!manager)
        return;
    std::vector<sensors::SensorConfig> configs;
    manager->getSensorConfigs(configs);
    bool const activeLeft = std::any_of(configs.begin(), configs.end(), [](sensors::SensorConfig const& config) {
        return config.type == sensors::Echo && config.active;
    });
    if (!activeLeft)
        terminateAlerts();
}

// ---- properties ----

void EchoSounderDiagramModel::setControlDepth(double value) { store(this, m_controlDepth, value, &EchoSounderDiagramModel::controlDepthChanged); }
// Each setter goes through store, so an unchanged value emits nothing; the setters themselves
// recompute no lines or alerts.
void EchoSounderDiagramModel::setSafetyContourEnabled(bool value) { store(this, m_safetyContourEnabled, value, &EchoSounderDiagramModel::safetyContourEnabledChanged); }
void EchoSounderDiagramModel::setClearenceEnabled(bool value) { store(this, m_clearenceEnabled, value, &EchoSounderDiagramModel::clearenceEnabledChanged); }
void EchoSounderDiagramModel::setControlDepthEnabled(bool value) { store(this, m_controlDepthEnabled, value, &EchoSounderDiagramModel::controlDepthEnabledChanged); }
void EchoSounderDiagramModel::setCalculateSentence(int value) { store(this, m_calculateSentence, value, &EchoSounderDiagramModel::calculateSentenceChanged); }
void EchoSounderDiagramModel::setZe(double value) { store(this, m_ze, value, &EchoSounderDiagramModel::zeChanged); }
void EchoSounderDiagramModel::setZk(double value) { store(this, m_zk, value, &EchoSounderDiagramModel::zkChanged); }
void EchoSounderDiagramModel::setClearenceLineDepth(double value) { store(this, m_clearenceLineDepth, value, &EchoSounderDiagramModel::clearenceLineDepthChanged); }
void EchoSounderDiagramModel::setSafetyContourLineDepth(double value) { store(this, m_safetyContourLineDepth, value, &EchoSounderDiagramModel::safetyContourLineDepthChanged); }
void EchoSounderDiagramModel::setControlLineDepth(double value) { store(this, m_controlLineDepth, value, &EchoSounderDiagramModel::controlLineDepthChanged); }
void EchoSounderDiagramModel::setZt(double value) { store(this, m_zt, value, &EchoSounderDiagramModel::ztChanged); }
void EchoSounderDiagramModel::setZl(double value) { store(this, m_zl, value, &EchoSounderDiagramModel::zlChanged); }
void EchoSounderDiagramModel::setZv(double value) { store(this, m_zv, value, &EchoSounderDiagramModel::zvChanged); }
void EchoSounderDiagramModel::setZo(double value) { store(this, m_zo, value, &EchoSounderDiagramModel::zoChanged); }
void EchoSounderDiagramModel::setIsActiveEcho(bool value) { store(this, m_isActiveEcho, value, &EchoSounderDiagramModel::isActiveEchoChanged); }
void EchoSounderDiagramModel::setTemperature(double value) { store(this, m_temperature, value, &EchoSounderDiagramModel::temperatureChanged); }
void EchoSounderDiagramModel::setCurrentDepth(double value) { store(this, m_currentDepth, value, &EchoSounderDiagramModel::currentDepthChanged); }

void EchoSounderDiagramModel::setDepthType(int value)
{
    if (value == m_depthType)
        return;
    m_depthType = value;
    emit depthTypeChanged(value);
    // The lines depend on the depth type, so they are recomputed after each real change.
    calcControlDepths();
    ECS_LOG(logger::INFO) << "depthType from echo: " << value;
}

} // namespace velmora::ecs::gui
