/*
 * Maps chart setting changes to engine calls on the "main" and "overview" scenes. The constructor
 * splits one parameter table into a main map and an overview map. onChartSettingChanged first
 * tries applySpecialKey, which handles keys that need several parameters, a scene option, a layer,
 * the viewing dates, the AIS message mask or the fixed scale; only then does it look the key up in
 * the maps. Derived values such as the mask and the dates are rebuilt through the setting reader
 * rather than from the changed value, so each call reads all related keys again. Scenes are looked
 * up through SceneAccess on every call; no member holds a scene.
 */
#include "ChartSceneUpdater.h"

#include "ChartSettings.h"
#include "core/App.h"
#include "core/Log.h"
#include "core/GuiShell.h"
#include "core/MainChartScene.h"

#include <QCoreApplication>
#include <QDate>

#include <cmath>

using namespace velmora::logger;

namespace velmora::ecs::settings {

namespace {

using Key = ChartSettings::E_ChartSettings;

constexpr int kEventMarksLayer = 7;
constexpr int kFixedScaleOption = 2;
// kDisplayModeOption is the same option number 0 that ChartSettings reads and writes as a preset's
// display_mode.
constexpr int kDisplayModeOption = 0;
constexpr int kPortrayalStyleOption = 5;
// Both date parameters are always sent together by setDateDependentObjectsDate.
constexpr unsigned kStartViewingDate = 22;
constexpr unsigned kEndViewingDate = 23;
// Single scene parameter that receives the combined bits from processAsmLayersVisibility.
constexpr unsigned kAsmLayersMask = 3038;
// One key is shared by the add and remove calls, so the removal names the message that was added.
QString const kFixScaleMessageKey = QStringLiteral("fixScale");
QString const kDateFormat = QStringLiteral("dd.MM.yyyy");

// One row per plain key. parameter is the engine's scene parameter number, and overviewToo copies
// the row into the overview map as well.
struct TableRow {
    Key key;
    std::uint32_t parameter;
    bool overviewToo;
};

// Keys 35 and 36 are handled as special keys before the table is looked at.
TableRow const kParameterTable[] = {
    {ChartSettings::SHALLOW_CONTOUR, 0, true},
    {ChartSettings::SAFETY_CONTOUR, 2, false},
    {ChartSettings::DEEP_CONTOUR, 1, true},
    {ChartSettings::SAFETY_DEPTH, 3, false},
    {ChartSettings::COLOR_MODE, 7, true},
    {ChartSettings::SYMBOL_SIZE, 9, true},
    {ChartSettings::SYMBOLIZED_BOUNDARIES, 6, true},
    {ChartSettings::PAPER_CHART_SYMBOLS, 5, true},
    {ChartSettings::DANGER_SYMBOL, 31, false},
    {ChartSettings::SCAMIN, 16, true},
    {ChartSettings::FULL_LIGHT_LINES, 13, false},
    {ChartSettings::SHALLOW_PATTERN, 4, false},
    {ChartSettings::LAT_LON_GRID, 18, false},
    {ChartSettings::DONT_USE_AIO_HATCHES, 62, false},
    {ChartSettings::NATIONAL_LANGUAGE, 48, false},
    {ChartSettings::DANGER_IN_SHALLOW_WATERS, 10, false},
    {ChartSettings::SAFE_HAZARDS_SHOWN, 34, false},
    {ChartSettings::SAFE_DEPTHS_SHOWN, 35, false},
    {ChartSettings::USE_PERIODIC_ATTRIBUTES, 15, false},
    {ChartSettings::HIGHLIGHT_DATE_DEPENDENT_OBJECTS, 47, false},
    {ChartSettings::OWNSHIP_PAST_TRACK, 1006, false},
    {ChartSettings::OWNSHIP_PAST_TRACK_LENGTH, 1010, false},
    {ChartSettings::OWNSHIP_PAST_TRACK_TIME_LABELS, 1007, false},
    {ChartSettings::OWNSHIP_PAST_TRACK_TIME_LABELS_STEP, 1008, false},
    {ChartSettings::OWNSHIP_VELOCITY_VECTOR_OVER_GROUND, 1001, false},
    {ChartSettings::OWNSHIP_VELOCITY_VECTOR_TROUGH_WATER, 1002, false},
    {ChartSettings::OWNSHIP_VELOCITY_VECTOR_LENGTH, 1003, false},
    {ChartSettings::OWNSHIP_VELOCITY_VECTOR_TIME_MARK_STEP, 1004, false},
    {ChartSettings::OWNSHIP_PATH_PREDICTOR, 1005, false},
    {ChartSettings::OWNSHIP_TRUE_SCALE_OUTLINE, 1000, false},
    {ChartSettings::OWNSHIP_HDG_LINE, 1033, false},
    {ChartSettings::OWNSHIP_AUX_HDG_LINE, 1068, false},
    {ChartSettings::AIS_TRUE_SCALE_OUTLINE, 3003, false},
    {ChartSettings::AIS_MMSI_LABEL, 3014, false},
    {ChartSettings::AIS_PATH_PREDICTOR, 3010, false},
    {ChartSettings::AIS_DATA_LABEL, 3015, false},
    {ChartSettings::AIS_PAST_TRACK, 3011, false},
    {ChartSettings::AIS_PAST_TRACK_LENGTH, 3013, false},
    {ChartSettings::AIS_PAST_TRACK_INTERVAL, 3012, false},
    {ChartSettings::AIS_VELOCITY_VECTOR_OVER_GROUND, 3006, false},
    {ChartSettings::AIS_RELATIVE_VECTOR, 3036, false},
    {ChartSettings::AIS_FILTER_ENABLED, 3034, false},
    {ChartSettings::AIS_FILTER_VISIBILITY_BY_RANGE, 3030, false},
    {ChartSettings::AIS_FILTER_VISIBLE_RADIUS, 3031, false},
    {ChartSettings::AIS_SHOW_ACTIVATION_MARK, 3001, false},
    {ChartSettings::AIS_SHOW_DANGER_MARK, 3002, false},
    {ChartSettings::AIS_SHOW_SLEEPING_TARGETS, 3022, false},
    {ChartSettings::AIS_SHOW_BASE_STATION, 3016, false},
    {ChartSettings::AIS_SHOW_SAR_AIR, 3017, false},
    {ChartSettings::AIS_SHOW_SART, 3018, false},
    {ChartSettings::AIS_SHOW_REAL_ATONS, 3019, false},
    {ChartSettings::AIS_SHOW_VIRT_ATONS, 3020, false},
    {ChartSettings::AIS_SHOW_SYNTHETIC_TARGETS, 3039, false},
    {ChartSettings::AIS_SHOW_A_CLASS_TARGETS, 3024, false},
    {ChartSettings::AIS_SHOW_B_CLASS_TARGETS, 3025, false},
    {ChartSettings::ARPA_PAST_TRACK, 2004, false},
    {ChartSettings::ARPA_PAST_TRACK_INTERVAL, 2005, false},
    {ChartSettings::ARPA_PAST_TRACK_LENGTH, 2006, false},
    {ChartSettings::ARPA_VELOCITY_VECTOR_OVER_GROUND, 2000, false},
    {ChartSettings::ARPA_RELATIVE_VECTOR, 2012, false},
    {ChartSettings::ARPA_ASSOCIATED_AS_AIS, 2007, false},
};

// Bit n of the mask is sub-key AIS_SHOW_ASM_TidalWindow + n.
std::vector<std::pair<Key, unsigned>> const& asmBits()
{
    // Built once, on first use. The enum values from AIS_SHOW_ASM_TidalWindow to
    // AIS_SHOW_ASM_SignalStation are consecutive, which gives 11 sub-keys with bits 0 to 10. For
    // example, AIS_SHOW_ASM_Wind is three after TidalWindow and gets 1u << 3 = 8.
    static std::vector<std::pair<Key, unsigned>> const bits = [] {
        std::vector<std::pair<Key, unsigned>> table;
        for (int key = ChartSettings::AIS_SHOW_ASM_TidalWindow;
             key <= ChartSettings::AIS_SHOW_ASM_SignalStation; ++key)
            table.emplace_back(static_cast<Key>(key),
                               1u << (key - ChartSettings::AIS_SHOW_ASM_TidalWindow));
        return table;
    }();
    return bits;
}

// Includes the master key AIS_SHOW_ASM as well as every sub-key, so toggling any of them
// recomputes the whole mask.
bool isAsmKey(int key)
{
    return key >= ChartSettings::AIS_SHOW_ASM && key <= ChartSettings::AIS_SHOW_ASM_SignalStation;
}

// Covers the view type and the start, end and single viewing dates, the four consecutive keys 15
// to 18. Any of them re-sends both date parameters.
bool isViewingDateKey(int key)
{
    return key >= ChartSettings::CHART_OBJECTS_VIEW_TYPE &&
           key <= ChartSettings::CHART_OBJECTS_VIEWING_DATE;
}

} // namespace

// Each lambda asks App for the GUI shell on every call, so lookups follow whichever shell is
// current. The item comes from window 0 and is null when the shell is missing or the cast fails.
ChartSceneUpdater::SceneAccess ChartSceneUpdater::appSceneAccess()
{
    return {[] { return App::GetInstance()->GetGui(); },
            [](QString const& name) -> IScene* {
                gui::GuiShell* gui = App::GetInstance()->GetGui();
                return gui ? qobject_cast<IScene*>(gui->getScene(name, 0)) : nullptr;
            }};
}

// Returns null with a log line when the shell getter is empty or yields null. With no sceneItem
// function, null is handed to gui::mainChartSceneOf.
ISDKScene* ChartSceneUpdater::mainScene(SceneAccess const& access)
{
    if (!access.gui || !access.gui()) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return nullptr;
    }
    return gui::mainChartSceneOf(access.sceneItem ? access.sceneItem(QStringLiteral("main")) : nullptr);
}

// Splits kParameterTable into the two lookup maps. The reader is kept for keys whose effect
// depends on other stored settings. If a key repeats, emplace keeps the first row.
ChartSceneUpdater::ChartSceneUpdater(SettingReader reader)
    : m_read(std::move(reader)), m_access(appSceneAccess())
{
    for (auto const& row : kParameterTable) {
        m_mainTable.emplace(row.key, row.parameter);
        if (row.overviewToo)
            m_overviewTable.emplace(row.key, row.parameter);
    }
}

// Each missing link is logged with its own text and null is returned, so callers need only one
// null check.
ISDKScene* ChartSceneUpdater::sdkScene(QString const& name) const
{
    if (!m_access.gui()) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return nullptr;
    }
    IScene* item = m_access.sceneItem(name);
    if (!item) {
        ECS_LOG_ERROR(ERROR) << "scene is nullptr";
        return nullptr;
    }
    ISDKScene* scene = item->sdkScene();
    if (!scene)
        ECS_LOG_ERROR(ERROR) << "sdkScene is nullptr";
    return scene;
}

// Same chain as sdkScene but silent: a missing shell, item or engine scene gives null.
ISDKScene* ChartSceneUpdater::sdkSceneIfPresent(QString const& name) const
{
    IScene* item = m_access.gui() ? m_access.sceneItem(name) : nullptr;
    return item ? item->sdkScene() : nullptr;
}

// Null entries are skipped, so callers may pass a result of sdkScene unchecked. The number is cast
// straight to the engine's parameter enum.
void ChartSceneUpdater::setPPToScenes(std::vector<ISDKScene*> const& scenes, unsigned parameter,
                                      QVariant const& value)
{
    for (ISDKScene* scene : scenes) {
        if (scene)
            scene->setProperty(static_cast<PortrayalParameterScene>(parameter), value);
    }
}

// Special keys win over the table. For a table key the main scene must exist; without it the
// overview is not updated either. Keys found in neither place, such as SCAMAX or
// CHART_OBJECTS_CURRENT_PRESET, change nothing.
void ChartSceneUpdater::onChartSettingChanged(int key, QVariant const& value) const
{
    if (applySpecialKey(key, value))
        return;
    auto const main = m_mainTable.find(static_cast<std::uint32_t>(key));
    if (main == m_mainTable.end())
        return;
    ISDKScene* mainScene = sdkScene("main");
    if (!mainScene)
        return;
    setPPToScenes({mainScene}, main->second, value);
    // The overview gets the same parameter number as main. A missing overview scene is logged by
    // sdkScene and then skipped by setPPToScenes.
    if (m_overviewTable.count(static_cast<std::uint32_t>(key)))
        setPPToScenes({sdkScene("overview")}, main->second, value);
}

// Returns true when the key belongs here, even if the scene it needed was missing, so
// onChartSettingChanged never falls back to the table for it.
bool ChartSceneUpdater::applySpecialKey(int key, QVariant const& value) const
{
    if (key == ChartSettings::PORTRAYAL_STYLE) {
        // Portrayal style is a scene option, not a parameter. It is set on each scene
        // independently, so a missing main does not stop the overview.
        for (char const* name : {"main", "overview"}) {
            if (ISDKScene* scene = sdkScene(name))
                scene->setOption(kPortrayalStyleOption, value);
        }
    } else if (isViewingDateKey(key)) {
        // The changed value is not used; the dates are read again from the stored settings.
        setDateDependentObjectsDate();
    } else if (key == ChartSettings::EVENTS) {
        if (ISDKScene* scene = sdkScene("main")) {
            // The layer is shown or hidden directly, because its visibility is not a scene
            // parameter.
            if (ILayer* layer = scene->getLayer(kEventMarksLayer))
                layer->setVisible(value.toBool());
        }
    } else if (key == ChartSettings::OWNSHIP_VELOCITY_VECTOR_LENGTH) {
        // Own ship, AIS and ARPA vectors share one length and one time mark step.
        setOnMain({1003, 3007, 2001}, value);
    } else if (key == ChartSettings::OWNSHIP_VELOCITY_VECTOR_TIME_MARK_STEP) {
        // One setting drives the own ship, AIS and ARPA time mark steps at once, like the length
        // branch above.
        setOnMain({1004, 3009, 2003}, value);
    } else if (isAsmKey(key)) {
        // The value is ignored; the mask is rebuilt from all twelve stored AIS message keys.
        setOnMain({kAsmLayersMask}, processAsmLayersVisibility());
    } else if (key == ChartSettings::FIX_CHART_SCALE) {
        applyFixedScale(value);
    } else {
        return false;
    }
    return true;
}

// Sets each listed parameter on main to the same value. Nothing happens if main is missing.
void ChartSceneUpdater::setOnMain(std::vector<unsigned> const& parameters,
                                  QVariant const& value) const
{
    ISDKScene* scene = sdkScene("main");
    if (!scene)
        return;
    for (unsigned parameter : parameters)
        setPPToScenes({scene}, parameter, value);
}

// With the master switch off the mask is 0, whatever the sub-keys say. Otherwise each enabled
// sub-key adds its bit; for example, TidalWindow and Wind on give 1 | 8 = 9.
unsigned ChartSceneUpdater::processAsmLayersVisibility() const
{
    if (!m_read(ChartSettings::AIS_SHOW_ASM).toBool())
        return 0;
    unsigned mask = 0;
    for (auto const& [key, bit] : asmBits()) {
        if (m_read(key).toBool())
            mask |= bit;
    }
    return mask;
}

void ChartSceneUpdater::setDateDependentObjectsDate() const
{
    ISDKScene* scene = sdkScene("main");
    if (!scene)
        return;
    // Parses a stored date string in dd.MM.yyyy form. Text that does not parse gives an invalid
    // QDate, which is sent as is.
    auto const date = [this](Key key) {
        return QVariant(QDate::fromString(m_read(key).toString(), kDateFormat));
    };
    QVariant const viewType = m_read(ChartSettings::CHART_OBJECTS_VIEW_TYPE);
    // View type 0 sets both parameters to 0. Type 1 uses the single viewing date as both start and
    // end. Any other value uses the separate start and end dates.
    if (viewType == QVariant(0)) {
        setPPToScenes({scene}, kStartViewingDate, 0);
        setPPToScenes({scene}, kEndViewingDate, 0);
    } else if (viewType == QVariant(1)) {
        QVariant const day = date(ChartSettings::CHART_OBJECTS_VIEWING_DATE);
        setPPToScenes({scene}, kStartViewingDate, day);
        setPPToScenes({scene}, kEndViewingDate, day);
    } else {
        setPPToScenes({scene}, kStartViewingDate, date(ChartSettings::CHART_OBJECTS_START_VIEWING_DATE));
        setPPToScenes({scene}, kEndViewingDate, date(ChartSettings::CHART_OBJECTS_END_VIEWING_DATE));
    }
}

QString ChartSceneUpdater::fixedScaleMessage(double denominator)
{
    // Scale denominators are whole numbers; print them in full rather than in exponent form.
    bool const whole = std::floor(denominator) == denominator && std::fabs(denominator) < 1e15;
    // Values with a fraction, or at or above 1e15, take the 'g' path, which keeps the qint64 cast
    // in range. For example, 1500000 prints here as 1500000, where 'g' with 6 digits would give
    // 1.5e+06, and 1234.5 prints as 1234.5.
    QString const scale = whole ? QString::number(static_cast<qint64>(denominator))
                                : QString::number(denominator, 'g', 6);
    return QCoreApplication::translate("ChartSettings", "Chart scale fix is enabled. Scale: 1:") +
           scale;
}

// The operator message follows the engine: if setOption refuses the denominator, the message stays
// as it was. A denominator of 0 removes the message and any other value shows it. A value that is
// not numeric converts to 0.
void ChartSceneUpdater::applyFixedScale(QVariant const& value) const
{
    ISDKScene* scene = sdkScene("main");
    if (!scene)
        return;
    double const denominator = value.toDouble();
    if (!scene->setOption(kFixedScaleOption, denominator))
        return;
    gui::GuiShell* gui = m_access.gui();
    if (!gui)
        return;
    if (denominator == 0.0)
        gui->removePermanentMessage(kFixScaleMessageKey);
    else
        gui->addPermanentMessage(kFixScaleMessageKey, fixedScaleMessage(denominator));
}

// Main gets five fixed parameters; the overview gets one parameter plus display mode option 1.
// Parameter 1007 is also where OWNSHIP_PAST_TRACK_TIME_LABELS goes, so a later change of that
// setting overrides the value set here.
void ChartSceneUpdater::loadHardSettings() const
{
    if (ISDKScene* main = sdkScene("main")) {
        setPPToScenes({main}, 1066, true);
        setPPToScenes({main}, 1057, true);
        setPPToScenes({main}, 1009, 0);
        setPPToScenes({main}, 1062, true);
        setPPToScenes({main}, 1007, true);
    }
    if (ISDKScene* overview = sdkScene("overview")) {
        setPPToScenes({overview}, 1006, false);
        overview->setOption(kDisplayModeOption, 1);
    }
}

} // namespace velmora::ecs::settings
