// Radar mode: the range table and its scales, range steps and the radar's own range index,
// entering and leaving the mode on a stand-in main scene, the chart and ring switches, transmit.

#include "RadarSettingsFixture.h"
#include "StandInScene.h"
#include "TestSupport.h"
#include "core/ChartWindow.h"
#include "radar/AppModeManager.h"
#include "radar/RadarModeManager.h"
#include "radar/RadarSensorSettingsModel.h"
#include "settings/ChartSettings.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QSignalSpy>

#include <cmath>

using velmora::ecs::AppModeManager;
using velmora::ecs::RadarModeManager;
using velmora::ecs::gui::RadarSensorSettingsModel;
using velmora::ecs::settings::ChartSettings;
using velmora::ecs::settings::EcsSettings;
using Radar = RadarSensorSettingsModel;

namespace {

// The root window as the mode sees it: it only records the interaction states asked for.
class TestWindow : public velmora::ecs::gui::ChartWindow {
public:
    // Only the requested state is recorded; the tests compare it after the mode is left.
    void activateState(int state) override { states.push_back(state); }
    void deactivateState() override {}
    velmora::ecs::gui::StateMachine* stateMachine() const override { return nullptr; }
    velmora::ecs::gui::InteractionStates* interactionStates() const override { return nullptr; }
    void setCursorGeoPosition(QGeoCoordinate const&) override {}
    std::vector<int> states;
};

class TestGui : public testsupport::StandInGui {
public:
    // Only window 0 exists, so clearing window lets a test take the window away.
    velmora::ecs::gui::ChartWindow* getWindow(unsigned n) const override { return n == 0 ? window : nullptr; }
    QObject* getScene(QString const& name, unsigned n) const override
    {
        // sceneItem starts null, so calcRanges fails unless a test supplies an item.
        return name == "main" && n == 0 ? sceneItem : nullptr;
    }
    double dpi() const override { return screenDpi; }
    velmora::ecs::gui::ChartWindow* window = nullptr;
    QQuickItem* sceneItem = nullptr;
    double screenDpi = 96.0;
};

class RadarModeManagerTest : public RadarSettingsFixture {
protected:
    void SetUp() override
    {
        RadarSettingsFixture::SetUp();
        loadSettings();
        // Radar 0 is current and has no ranges of its own, so the mode can start but a range step
        // sends no range index.
        radarModel().setSettingsMap(radarWithRanges({}));
        m_gui.window = &m_window;
        m_mode = makeMode();
        // A scene the mode can tell from the one it chooses.
        m_main.sim().setCenter(QGeoCoordinate(0, 5));
        m_main.sim().setScale(5000);
    }

    // A new Settings over the same directory reads back what earlier instances wrote, which
    // TheChoicesSurviveARestart uses as a restart.
    void loadSettings()
    {
        velmora::application_settings::ApplicationPaths paths;
        paths[4] = m_dir.path().toStdString();
        m_settings = std::make_unique<velmora::ecs::settings::Settings>(paths, nullptr);
        ASSERT_TRUE(m_settings->loadSettings());
    }
    std::unique_ptr<RadarModeManager> makeMode()
    {
        auto mode = std::make_unique<RadarModeManager>(nullptr);
        mode->setSettings(m_settings.get());
        // The lambdas read m_hasGui and m_hasScene at each call, so a test can remove the gui or
        // the main scene after the mode is built.
        mode->setSceneAccess({[this] { return m_hasGui ? &m_gui : nullptr; },
                              [this](QString const& name) -> IScene* {
                                  return name == "main" && m_hasScene ? &m_main : nullptr;
                              }});
        // Read at each call, so changing m_ownShip before activate() changes where the scene is
        // centred.
        mode->setOwnShipPosition([this] { return m_ownShip; });
        return mode;
    }

    // Radar 0, current, with a list of its own ranges (texts).
    static RadarSettingsMap radarWithRanges(QStringList const& ranges)
    {
        // Entry -1 holds the shared values: current radar 0 and the list of handler types. Entry 0
        // is the radar itself, with transmit off and the given range texts.
        return {{-1, {{"RadarCurrentId", 0}, {"RadarHandlerType_list", QStringList{"RIB-6", "RPU"}}}},
                {0, {{"DisplayedName", "X-band"}, {"RadarHandlerType", 2}, {"RangeNm_list", ranges},
                     {"ONWA_transmit", false}}}};
    }
    // The radar settings model the gui exposes, which the mode reads for the current radar.
    Radar& radarModel() { return *m_gui.radarSensorSettingsModel; }

    EcsSettings& ecs() const { return *m_settings->ecsSettings(); }
    ChartSettings& chart() const { return *m_settings->chartSettings(); }
    QJsonObject ecsFile() const
    {
        QFile file(ecs().filePath());
        // Parsed from disk on each call, so it shows what was stored, not only what was set in
        // memory.
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }
    sim::SimSdkScene& scene() { return m_main.sim(); }
    double sceneScale() const { return m_main.sim().view().scale; }
    // The palettes the main scene was given, in order.
    std::vector<int> palettes() const
    {
        std::vector<int> result;
        // Keeps the value of each setDisplaySetting call whose first argument is 1, the calls the
        // tests treat as palette changes.
        for (sim::EngineCall const& call : m_main.sim().journal().calls("setDisplaySetting"))
            if (call.first.toInt() == 1)
                result.push_back(call.second.toInt());
        return result;
    }
    // The RangeNm_id values sent to the radar.
    std::vector<int> sentRangeIds() const
    {
        std::vector<int> ids;
        // Takes only the RangeNm_id entries from everything sent to the radars, in send order.
        for (auto const& [radar, key, value] : sentSettings())
            if (key == Radar::RangeNm_id)
                ids.push_back(value.toInt());
        return ids;
    }

    testsupport::TempDir m_dir;
    std::unique_ptr<velmora::ecs::settings::Settings> m_settings;
    TestWindow m_window;
    TestGui m_gui;
    // The main scene has the chart layer, so chart switches can succeed; the bare scene in
    // RingsWriteOnlyOnAChangeTheChartAlways has none.
    testsupport::StandInScene<> m_main{{RadarModeManager::kChartLayer}};
    bool m_hasGui = true;
    bool m_hasScene = true;
    QGeoCoordinate m_ownShip{54.5, 12.25};
    std::unique_ptr<RadarModeManager> m_mode;
};

// Each scale is the table's reference scale, with the 10 % margin included, converted at the given
// latitude. A range outside the table, or 0, gives scale 0.
TEST_F(RadarModeManagerTest, ScalesComeFromTheTableWithTheMarginAndTheLatitude)
{
    struct Case {
        double nm;
        double latitude;
        int scale;
    };
    Case const cases[] = {
        {6.0, 0.0, 99000},  // 90000 and 10 %
        {3.0, 60.0, 98999}, // twice 49500, less one by truncation
        {0.125, 0.0, 2062}, {0.75, 0.0, 12320}, {1.5, 0.0, 24640}, {24.0, 0.0, 396000},
        {2.0, 0.0, 0},      // not in the table
        {0.0, 0.0, 0},
    };
    for (Case const& c : cases)
        EXPECT_EQ(RadarModeManager::refScaleToScale(m_mode->getRefScale(c.nm), c.latitude), c.scale) << c.nm;
    // Nine ranges in the table; the step cases below visit them all: 0.125, 0.25, 0.5, 0.75, 1.5,
    // 3, 6, 12 and 24.
    EXPECT_EQ(m_mode->ranges().size(), 9u);
    EXPECT_EQ(m_mode->marginOffset(), 10);
}

TEST_F(RadarModeManagerTest, ARangeIsAppliedAtTheSceneCentreAndARangeOutsideTheTableIsRefused)
{
    scene().setCenter(QGeoCoordinate(60.0, 5.0));
    QSignalSpy ranges(m_mode.get(), &RadarModeManager::rangeChanged);
    // true also stores the range in the file; false only applies it, as the unchanged 3.0 after
    // setRange(2.0, false) shows.
    m_mode->setRange(3.0, true);
    EXPECT_DOUBLE_EQ(sceneScale(), 98999);
    EXPECT_EQ(ecsFile()["RADAR_MODE_RANGE"].toDouble(), 3.0);

    // Outside the table the scale is 0, which the engine refuses: the scene keeps its scale, the
    // mode its new range.
    m_mode->setRange(2.0, false);
    EXPECT_DOUBLE_EQ(sceneScale(), 98999);
    // The scene's journal shows the refused 0 was really passed to setScale.
    EXPECT_EQ(scene().journal().calls("setScale").back().first.toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(m_mode->range(), 2.0);
    EXPECT_EQ(ecsFile()["RADAR_MODE_RANGE"].toDouble(), 3.0);
    // Both calls signal, the one whose scale was refused included.
    ASSERT_EQ(ranges.count(), 2);

    // Zero is no range at all.
    m_mode->setRange(0.0, true);
    EXPECT_DOUBLE_EQ(m_mode->range(), 2.0);
    EXPECT_EQ(ranges.count(), 2);
}

// Without the main scene, or without the gui, setRange logs an error and leaves range, file and
// scale untouched. The file keeps its default of 3.0.
TEST_F(RadarModeManagerTest, ARangeNeedsTheSceneAndItsCentre)
{
    m_hasScene = false;
    m_mode->setRange(6.0, true);
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "main scene is nullptr"));
    m_hasScene = true;
    m_hasGui = false;
    m_mode->setRange(6.0, true);
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "gui is nullptr"));
    EXPECT_DOUBLE_EQ(m_mode->range(), 0.0);
    EXPECT_EQ(ecsFile()["RADAR_MODE_RANGE"], QJsonValue(3.0)) << "the default";
    EXPECT_DOUBLE_EQ(sceneScale(), 5000);
}

TEST_F(RadarModeManagerTest, StepsMoveAlongTheTableAndStopAtItsEnds)
{
    struct Case {
        double from;
        bool next; // true: the next smaller range ("+")
        double to;
    };
    // Examples: 2.0 is not in the table and steps to its neighbours 1.5 and 3.0. 100 steps down to
    // 24 and 0.01 steps up to 0.125. A "+" step from 0.25 stays at 0.25, and a "-" step from 24
    // stays at 24.
    Case const cases[] = {
        {2.0, true, 1.5},    {2.0, false, 3.0},    {24.0, false, 24.0}, {0.25, true, 0.25},
        {0.125, true, 0.125}, {0.25, false, 0.5},  {12.0, false, 24.0}, {0.75, true, 0.5},
        {100.0, true, 24.0},  {0.01, false, 0.125},
    };
    for (Case const& c : cases) {
        m_mode->setRange(c.from, false);
        m_mode->setRangeStep(c.next);
        EXPECT_DOUBLE_EQ(m_mode->range(), c.to) << c.from << (c.next ? " +" : " -");
    }
}

TEST_F(RadarModeManagerTest, AtTheEndsAStepChangesNothingAtAll)
{
    // The first call stores 24; the second only applies 0.25. The file must still read 24
    // afterwards.
    m_mode->setRange(24.0, true);
    m_mode->setRange(0.25, false);
    QSignalSpy ranges(m_mode.get(), &RadarModeManager::rangeChanged);
    forgetSent();
    m_mode->setRangeStep(true);
    m_mode->setRange(24.0, false);
    m_mode->setRangeStep(false);
    // The two end steps change nothing, so the only signal comes from setRange.
    EXPECT_EQ(ranges.count(), 1) << "only the direct setRange";
    EXPECT_TRUE(nothingSent());
    EXPECT_EQ(ecsFile()["RADAR_MODE_RANGE"].toDouble(), 24.0);
}

// The radar's own list (0.25, 0.5, 1, 2) is separate from the mode's table. A step sends the radar
// an index into its own list when the new range maps onto it.
TEST_F(RadarModeManagerTest, AStepSelectsTheRadarsOwnRangeIndex)
{
    radarModel().setSettingsMap(radarWithRanges({"0.25", "0.5", "1", "2"}));
    struct Case {
        double from;
        bool next;
        double newRange;
        std::vector<int> ids;
    };
    // Examples: 0.75 and 0.5 both send index 1, and 0.125 sends index 0. 24, beyond the radar's
    // list, sends nothing, though the mode still moves and stores the range.
    Case const cases[] = {
        {0.5, false, 0.75, {1}},
        {0.75, true, 0.5, {1}},
        {0.0, false, 0.125, {0}},
        {12.0, false, 24.0, {}},
    };
    for (Case const& c : cases) {
        // A fresh mode per case, so the range left by the previous case does not count.
        m_mode = makeMode();
        m_mode->setRange(c.from, false);
        forgetSent();
        m_mode->setRangeStep(c.next);
        EXPECT_DOUBLE_EQ(m_mode->range(), c.newRange) << c.from;
        EXPECT_EQ(sentRangeIds(), c.ids) << c.from;
        EXPECT_EQ(ecsFile()["RADAR_MODE_RANGE"].toDouble(), c.newRange);
    }
}

TEST_F(RadarModeManagerTest, ActivationCentresHoldsDuskAndRestoresTheStoredChoices)
{
    // Stored choices and values that activation must either restore or override.
    ecs().setSetting(EcsSettings::RADAR_MODE_CHART_VISIBLE, false, true);
    ecs().setSetting(EcsSettings::RADAR_MODE_SHOW_RANGES, true, true);
    ecs().setSetting(EcsSettings::RADAR_MODE_RANGE, 6.0, true);
    ecs().setSetting(EcsSettings::SYSTEM_DISPLAY_PALETTE, 0, true);
    ecs().setSetting(EcsSettings::FIXING_POSITION_X, 120, true);
    ecs().setSetting(EcsSettings::FIXING_POSITION_Y, 80, true);
    chart().setSetting(ChartSettings::OWNSHIP_HDG_LINE, false, true);
    QSignalSpy on(m_mode.get(), &RadarModeManager::isRadarModeOnChanged);

    ASSERT_TRUE(m_mode->activate());
    EXPECT_TRUE(m_mode->isRadarModeOn());
    EXPECT_EQ(on.count(), 1);
    QGeoCoordinate centre;
    ASSERT_TRUE(scene().getCenter(centre));
    EXPECT_NEAR(centre.latitude(), 54.5, 1e-9);
    EXPECT_NEAR(centre.longitude(), 12.25, 1e-9);
    // The heading line is switched on although it was stored off.
    EXPECT_TRUE(chart().getSetting(ChartSettings::OWNSHIP_HDG_LINE).toBool());
    EXPECT_EQ(palettes(), std::vector<int>{1});
    EXPECT_FALSE(scene().isChartShown());
    EXPECT_FALSE(m_mode->isChartVisible());
    EXPECT_TRUE(m_mode->isRRVisible());
    EXPECT_DOUBLE_EQ(m_mode->range(), 6.0);
    EXPECT_DOUBLE_EQ(sceneScale(), RadarModeManager::refScaleToScale(99000, 54.5));
    // Activation writes 0 into both fixing-position values.
    EXPECT_EQ(ecsFile()["FIXING_POSITION_X"].toInt(), 0);
    EXPECT_EQ(ecsFile()["FIXING_POSITION_Y"].toInt(), 0);

    // The window applies a new palette; the mode puts the main scene back to dusk.
    ecs().setSetting(EcsSettings::SYSTEM_DISPLAY_PALETTE, 2, true);
    // A palette change while on makes the mode resend palette 1 to the main scene.
    EXPECT_EQ(palettes(), (std::vector<int>{1, 1}));

    ASSERT_TRUE(m_mode->deactivate());
    EXPECT_FALSE(m_mode->isRadarModeOn());
    EXPECT_EQ(on.count(), 2);
    // Leaving asks the window for a single interaction state, recorded as 1.
    EXPECT_EQ(m_window.states, std::vector<int>{1});
    // Leaving gives the main scene the palette stored last, 2 here.
    EXPECT_EQ(palettes(), (std::vector<int>{1, 1, 2}));
    EXPECT_TRUE(chart().getSetting(ChartSettings::OWNSHIP_HDG_LINE).toBool());
    // The ECS display has its chart again; the radar-mode choice stays for the next time.
    EXPECT_TRUE(scene().isChartShown());
    EXPECT_FALSE(ecsFile()["RADAR_MODE_CHART_VISIBLE"].toBool());

    // Off, a palette change is the window's alone.
    ecs().setSetting(EcsSettings::SYSTEM_DISPLAY_PALETTE, 0, true);
    EXPECT_EQ(palettes(), (std::vector<int>{1, 1, 2}));
}

TEST_F(RadarModeManagerTest, WithoutAValidOwnShipPositionTheSceneIsNotCentred)
{
    m_ownShip = QGeoCoordinate();
    ASSERT_TRUE(m_mode->activate());
    // With an invalid position no setCenter reaches the scene, and the range falls back to the
    // stored default of 3.0.
    EXPECT_TRUE(scene().journal().calls("setCenter").size() == 1u) << "only the fixture's";
    EXPECT_DOUBLE_EQ(m_mode->range(), 3.0) << "the default range";
    EXPECT_TRUE(m_mode->isRadarModeOn());
}

TEST_F(RadarModeManagerTest, TheChoicesSurviveARestart)
{
    ASSERT_TRUE(m_mode->activate());
    m_mode->setIsChartVisible(false);
    m_mode->setIsRRVisible(true);
    // Radar mode starts at the default 3.0, so one "-" step gives 6.0 and stores it.
    m_mode->setRangeStep(false); // 3 -> 6
    ASSERT_TRUE(m_mode->deactivate());

    // The same directory is read into new Settings, and a new mode is built on them.
    loadSettings();
    m_mode = makeMode();
    ASSERT_TRUE(m_mode->activate());
    EXPECT_FALSE(m_mode->isChartVisible());
    EXPECT_FALSE(scene().isChartShown());
    EXPECT_TRUE(m_mode->isRRVisible());
    EXPECT_DOUBLE_EQ(m_mode->range(), 6.0);
}

TEST_F(RadarModeManagerTest, AStoredRangeOutsideTheTableOrNoNumberReadsAsNone)
{
    // Values of another type and infinite ones the store itself refuses.
    for (double const stored : {2.0, 0.0, -3.0, 1e300, 0.1}) {
        m_mode = makeMode();
        ecs().setSetting(EcsSettings::RADAR_MODE_RANGE, stored, true);
        ASSERT_TRUE(m_mode->activate());
        EXPECT_DOUBLE_EQ(m_mode->range(), 0.0) << stored;
        // One step to a larger range selects the smallest.
        m_mode->setRangeStep(false);
        // From no range, a "-" step goes to the smallest table entry, 0.125.
        EXPECT_DOUBLE_EQ(m_mode->range(), 0.125);
    }
}

TEST_F(RadarModeManagerTest, ActivationNeedsEveryPieceAndTheScene)
{
    ecs().setSetting(EcsSettings::FIXING_POSITION_X, 120, true);
    // An empty own-ship function makes activation fail before anything changes.
    m_mode->setOwnShipPosition({});
    EXPECT_FALSE(m_mode->activate());
    m_mode = makeMode();
    m_hasScene = false;
    EXPECT_FALSE(m_mode->activate());
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "main scene is nullptr"));
    EXPECT_FALSE(m_mode->isRadarModeOn());
    // Neither failed activation sends a palette or resets the fixing position.
    EXPECT_TRUE(palettes().empty());
    EXPECT_EQ(ecsFile()["FIXING_POSITION_X"].toInt(), 120);
}

TEST_F(RadarModeManagerTest, LeavingWithoutTheWindowFailsAndTheModeStaysOn)
{
    ASSERT_TRUE(m_mode->activate());
    m_gui.window = nullptr;
    // Without window 0, deactivate logs an error and returns false; the mode stays on with the
    // chart still hidden.
    EXPECT_FALSE(m_mode->deactivate());
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "window is nullptr"));
    EXPECT_TRUE(m_mode->isRadarModeOn());
    EXPECT_FALSE(scene().isChartShown());
}

TEST_F(RadarModeManagerTest, RingsWriteOnlyOnAChangeTheChartAlways)
{
    QSignalSpy rings(m_mode.get(), &RadarModeManager::isRRVisibleChanged);
    QSignalSpy charts(m_mode.get(), &RadarModeManager::isChartVisibleChanged);
    QSignalSpy written(&ecs(), &EcsSettings::settingChanged);
    // false equals the current value, so nothing is signalled or written.
    m_mode->setIsRRVisible(false);
    EXPECT_EQ(rings.count(), 0);
    EXPECT_EQ(written.count(), 0);
    m_mode->setIsRRVisible(true);
    EXPECT_EQ(rings.count(), 1);
    EXPECT_TRUE(ecsFile()["RADAR_MODE_SHOW_RANGES"].toBool());

    m_mode->setIsChartVisible(false);
    EXPECT_EQ(charts.count(), 1);
    EXPECT_EQ(ecsFile()["RADAR_MODE_CHART_VISIBLE"], QJsonValue(false));
    auto const switches = scene().journal().calls("layerVisible").size();
    // Setting the same chart value again still signals and switches the layer once more.
    m_mode->setIsChartVisible(false);
    EXPECT_EQ(charts.count(), 2);
    EXPECT_EQ(scene().journal().calls("layerVisible").size(), switches + 1);

    // Without the chart layer nothing changes.
    testsupport::StandInScene<> bare;
    // This scene lacks the chart layer, so showing the chart is refused with no signal and the
    // mode keeps false.
    m_mode->setSceneAccess({[this] { return &m_gui; }, [&bare](QString const&) -> IScene* { return &bare; }});
    m_mode->setIsChartVisible(true);
    EXPECT_EQ(charts.count(), 2);
    EXPECT_FALSE(m_mode->isChartVisible());
}

TEST_F(RadarModeManagerTest, TransmitFollowsTheCurrentRadar)
{
    ASSERT_TRUE(m_mode->activate());
    QSignalSpy transmit(m_mode.get(), &RadarModeManager::isTransmitEnabledChanged);
    EXPECT_FALSE(m_mode->isTransmitEnabled());
    m_mode->setIsTransmitEnabled(true);
    // The transmit flag goes to the current radar, 0, under ONWA_transmit.
    EXPECT_EQ(sentSettings().back(), (Sent{0, Radar::ONWA_transmit, true}));
    EXPECT_TRUE(m_mode->isTransmitEnabled());
    EXPECT_EQ(transmit.count(), 1);
    // Another key or another radar is not transmit.
    radarModel().setSetting(0, Radar::FilterGain, 40);
    radarModel().setSetting(1, Radar::ONWA_transmit, false);
    EXPECT_EQ(transmit.count(), 1);

    // Without a current radar, transmit reads false, and no signal is emitted for it.
    radarModel().setCurrentRadarIndex(-1);
    EXPECT_FALSE(m_mode->isTransmitEnabled());
    EXPECT_EQ(transmit.count(), 1);

    // Off, the mode does not follow.
    radarModel().setCurrentRadarIndex(0);
    // Radar 0 becomes current again with transmit still true, which is signalled.
    EXPECT_EQ(transmit.count(), 2);
    ASSERT_TRUE(m_mode->deactivate());
    // After leaving, setting transmit no longer signals.
    m_mode->setIsTransmitEnabled(false);
    EXPECT_EQ(transmit.count(), 2);
}

TEST_F(RadarModeManagerTest, ARefusedChartSwitchWritesAndAnnouncesNothing)
{
    ASSERT_TRUE(m_mode->activate());
    ASSERT_FALSE(m_mode->isChartVisible());
    QSignalSpy charts(m_mode.get(), &RadarModeManager::isChartVisibleChanged);
    QSignalSpy written(&ecs(), &EcsSettings::settingChanged);
    // The scene now refuses layer switches, so the mode keeps its value and writes nothing.
    scene().refuseLayerSwitches(true);
    m_mode->setIsChartVisible(true);
    EXPECT_EQ(charts.count(), 0);
    EXPECT_EQ(written.count(), 0);
    EXPECT_FALSE(m_mode->isChartVisible());
    EXPECT_FALSE(scene().isChartShown());
    EXPECT_EQ(ecsFile()["RADAR_MODE_CHART_VISIBLE"], QJsonValue(false));

    scene().refuseLayerSwitches(false);
    m_mode->setIsChartVisible(true);
    EXPECT_EQ(charts.count(), 1);
    EXPECT_TRUE(ecsFile()["RADAR_MODE_CHART_VISIBLE"].toBool());
}

TEST_F(RadarModeManagerTest, ScreenScalesLetTheRangeDiameterFillTheSceneHeight)
{
    QQuickItem item;
    item.setHeight(1000);
    m_gui.sceneItem = &item;
    m_gui.screenDpi = 100;
    // calcRanges rebuilds each range's reference scale from the scene item's height and the screen
    // dpi.
    ASSERT_TRUE(m_mode->calcRanges());
    // The scene is 1000 / (100 x 39.3700787) = 0.254 m high; 2 x range in metres over that.
    struct Case {
        double nm;
        int refScale;
    };
    // For example, 3 nm is 5556 m, so the diameter of 11112 m over 0.254 m gives 43748.
    Case const cases[] = {{0.125, 1822}, {3.0, 43748}, {24.0, 349984}};
    auto const ranges = m_mode->ranges();
    for (Case const& c : cases) {
        auto const row = std::find_if(ranges.begin(), ranges.end(), [&](auto const& r) { return r.first == c.nm; });
        ASSERT_NE(row, ranges.end());
        EXPECT_NEAR(row->second, c.refScale, 1) << c.nm;
    }

    // Without the scene item, and then without the gui, calcRanges fails and logs which was
    // missing.
    m_gui.sceneItem = nullptr;
    EXPECT_FALSE(m_mode->calcRanges());
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "main scene is nullptr"));
    m_hasGui = false;
    EXPECT_FALSE(m_mode->calcRanges());
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "gui is nullptr"));
}

TEST_F(RadarModeManagerTest, WithoutACurrentRadarTheModeDoesNotStart)
{
    radarModel().setCurrentRadarIndex(-1);
    // No current radar means no activation, so no palette is sent and the chart stays shown.
    EXPECT_FALSE(m_mode->activate());
    EXPECT_FALSE(m_mode->isRadarModeOn());
    EXPECT_TRUE(palettes().empty());
    EXPECT_TRUE(scene().isChartShown());
}

TEST_F(RadarModeManagerTest, TheModeShowsTheRadarEchoesAndLeavingPutsTheOverlayBack)
{
    for (bool const before : {false, true}) {
        SCOPED_TRACE(before);
        // The radar layer is forced on for the mode, then set back to its earlier value, whether
        // that was on or off.
        radarModel().setIsRadarLayerOn(before);
        ASSERT_TRUE(m_mode->activate());
        EXPECT_TRUE(radarModel().isRadarLayerOn());
        ASSERT_TRUE(m_mode->deactivate());
        EXPECT_EQ(radarModel().isRadarLayerOn(), before);
    }
}

TEST_F(RadarModeManagerTest, LeavingGivesBackTheScaleOfBefore)
{
    ASSERT_TRUE(m_mode->activate());
    ASSERT_NE(sceneScale(), 5000);
    m_mode->setRangeStep(false);
    // Activating again while on must not overwrite the scale saved at the first activation; 5000
    // comes back on leaving.
    ASSERT_TRUE(m_mode->activate()) << "again while on";
    ASSERT_TRUE(m_mode->deactivate());
    EXPECT_DOUBLE_EQ(sceneScale(), 5000);
}

// The officer is never held in radar mode without a radar: losing the current radar leaves the
// mode with the chart, the palette and the scale of before.
TEST_F(RadarModeManagerTest, LosingTheCurrentRadarLeavesTheMode)
{
    // Palette 2 is stored, so it is the palette the scene must get back when the mode is left.
    ecs().setSetting(EcsSettings::SYSTEM_DISPLAY_PALETTE, 2, true);
    AppModeManager modes(nullptr);
    modes.setSettings(m_settings.get());
    // Passing no QML context still creates the radar mode that radarMode() returns.
    modes.initialize(nullptr);
    RadarModeManager* radar = modes.radarMode();
    ASSERT_NE(radar, nullptr);
    radar->setSceneAccess({[this] { return &m_gui; }, [this](QString const&) -> IScene* { return &m_main; }});
    radar->setOwnShipPosition([this] { return m_ownShip; });
    ASSERT_TRUE(modes.activateMode(AppModeManager::Radar));
    ASSERT_FALSE(scene().isChartShown());
    ASSERT_EQ(palettes().back(), 1);

    // A map whose current radar is -1 takes the manager back to ECS. The chart, palette 2 and
    // scale 5000 return, and 0 is stored.
    radarModel().setSettingsMap({{-1, {{"RadarCurrentId", -1}}}});
    EXPECT_EQ(modes.mode(), AppModeManager::ECS);
    EXPECT_FALSE(radar->isRadarModeOn());
    EXPECT_TRUE(scene().isChartShown());
    EXPECT_EQ(palettes().back(), 2);
    EXPECT_DOUBLE_EQ(sceneScale(), 5000);
    EXPECT_EQ(ecsFile()["APPLICATION_MODE"].toInt(), 0);

    // Off, another loss changes nothing.
    radarModel().setSettingsMap(radarWithRanges({}));
    // The mode is already ECS, so losing the radar again leaves the mode as it is.
    radarModel().setCurrentRadarIndex(-1);
    EXPECT_EQ(modes.mode(), AppModeManager::ECS);
}

TEST_F(RadarModeManagerTest, TheModeSwitchHandsItsSettingsToTheRadarMode)
{
    velmora::ecs::AppModeManager modes(nullptr);
    modes.initialize(nullptr);
    // Settings arrive after initialize, and the radar mode created there still gets them.
    modes.setSettings(m_settings.get());
    RadarModeManager* radar = modes.radarMode();
    ASSERT_NE(radar, nullptr);
    radar->setSceneAccess({[this] { return &m_gui; }, [this](QString const&) -> IScene* { return &m_main; }});
    // An invalid own-ship position still lets the mode start, only without centring.
    radar->setOwnShipPosition([] { return QGeoCoordinate(); });
    ASSERT_TRUE(modes.activateMode(velmora::ecs::AppModeManager::Radar));
    EXPECT_TRUE(radar->isRadarModeOn());
    ASSERT_TRUE(modes.activateMode(velmora::ecs::AppModeManager::ECS));
    EXPECT_FALSE(radar->isRadarModeOn());
}

} // namespace
