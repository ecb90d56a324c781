/*
 * Drives the main window's shortcuts manager with key presses and mouse clicks and checks what
 * each binding does: settings values, signals of GuiBase and VLMWindow, events recorded by the
 * fixture's dispatcher, log lines, and the sensor, alert and radar state. The window, the GUI and
 * the dispatcher are reached through static accessors, so state one test changes is still there
 * for the next unless it is undone. For that reason SetUp resets the bindings and TearDown closes
 * the password dialog. Tests that swap the sensor or alert manager, fill the radar settings map,
 * change modes or start man overboard restore these themselves before they end.
 */
#include "ShortcutsFixture.h"

#include "settings/ChartAccess.h"
#include "alerts/SARModel.h"
#include "gui/GuiBase.h"
#include "gui/ShortcutHandlers.h"
#include "gui/VLMWindow.h"
#include "radar/AppModeManager.h"
#include "radar/RadarModeManager.h"
#include "radar/RadarSensorSettingsModel.h"
#include "settings/Settings.h"
#include "vessel/OwnShip.h"
#include "SimLogBook.h"
#include "SimSensorManager.h"
#include "service/SensorsListModel.h"

#include <QDir>
#include <QMetaEnum>
#include <QFile>
#include <QAbstractItemModel>
#include <QQmlContext>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <functional>
#include <limits>

using velmora::ecs::gui::GuiBase;
using velmora::ecs::gui::ShortcutsManager;
using velmora::ecs::gui::VLMWindow;
using velmora::ecs::settings::ChartSettings;
using velmora::ecs::settings::EcsSettings;

namespace shortcutstest {
namespace {

// The shell's own manager on the main window, with the default bindings.
class ShortcutActionsTest : public ShortcutsTest {
protected:
    void SetUp() override
    {
        // Each test starts from the default bindings, whatever an earlier test rebound (for
        // example the mouse button).
        ShortcutsTest::SetUp();
        ASSERT_NE(app().GetGui()->shortcutsManager, nullptr);
        ASSERT_TRUE(manager().reset());
    }
    void TearDown() override
    {
        // Runs after every test, shown or not, so a dialog one test left open does not take the
        // keys pressed by the next.
        closePasswordDialog();
        ShortcutsTest::TearDown();
    }
    // The window's password dialog, opened by the service actions, takes the typed keys while shown.
    static void closePasswordDialog()
    {
        QObject* dialog = testsupport::madeItem(&window(), "adminPassDialog");
        ASSERT_NE(dialog, nullptr);
        // The dialog is closed by its own method, and the wait ends once its visible property is
        // false.
        QMetaObject::invokeMethod(dialog, "close");
        ASSERT_TRUE(testsupport::waitFor([dialog] { return !dialog->property("visible").toBool(); },
                                         "password dialog closed"));
    }

    static GuiBase& gui() { return *velmora::ecs::gui::appGui(); }
    static ShortcutsManager& manager() { return *gui().shortcutsManager; }
    static EcsSettings& ecs() { return *app().GetSettings()->ecsSettings(); }
    // The key is an int and the modifiers an unsigned int, so both Qt values and the fixture's
    // kCtrl and kAlt combinations can be passed.
    static void press(int key, unsigned int modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&window(), static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    }
    // Man overboard, asked by `ask`: refused with a message while own ship has no position, started
    // once she has one, and a second request neither ends it nor says anything.
    static void expectManOverboardOnlyWithAPosition(std::function<void()> const& ask)
    {
        velmora::ecs::gui::SARModel* sar = gui().sarModel;
        velmora::ecs::vessel::OwnShip* ship = app().GetOwnShip();
        ASSERT_NE(sar, nullptr);
        ASSERT_NE(ship, nullptr);
        // Counts the info dialogs, which must be exactly one: the refusal while there is no
        // position.
        QSignalSpy dialogs(&gui(), &GuiBase::showInfoDialog);
        // The position is cleared first, so the first request must be refused.
        ship->setNoPosition();
        ask();
        ASSERT_EQ(dialogs.count(), 1);
        EXPECT_EQ(dialogs[0][0], "Position of the vessel is required to activate POB");
        EXPECT_FALSE(sar->isMOBActive());

        ship->SetPosition(60.1, 4.9, 0, 0, 0, 0);
        ask();
        EXPECT_TRUE(sar->isMOBActive());
        ask(); // already active: nothing, and it is not ended
        EXPECT_TRUE(sar->isMOBActive());
        EXPECT_EQ(dialogs.count(), 1);
        // Man overboard is ended and the result checked, so it is not still active in a later
        // test.
        EXPECT_TRUE(sar->deactivateMOB());
    }
};

TEST_F(ShortcutActionsTest, PaletteKeysSwitchTheDisplayPalette)
{
    // Alt with F2, F3 and F1 gives palettes 1, 2 and 0; F1 comes last, so the palette ends at 0.
    std::tuple<int, int> const cases[] = {{Qt::Key_F2, 1}, {Qt::Key_F3, 2}, {Qt::Key_F1, 0}};
    for (auto const& [key, palette] : cases) {
        press(key, kAlt);
        // The key is streamed into the message, so a failure shows which case it was.
        EXPECT_EQ(ecs().getSetting(EcsSettings::SYSTEM_DISPLAY_PALETTE).toInt(), palette) << key;
    }
}

TEST_F(ShortcutActionsTest, WidgetKeysOpenTheirWidgetsAndTheMenu)
{
    QSignalSpy widgets(&gui(), &GuiBase::openWidget);
    QSignalSpy menu(&gui(), &GuiBase::openMenu);
    // Without Alt, F1 and F2 open widgets instead of switching the palette.
    press(Qt::Key_F1);
    press(Qt::Key_F2);
    press(Qt::Key_J, kAlt);
    press(Qt::Key_F6);
    press(Qt::Key_Super_L);
    // Four presses open widgets in order Help, Settings, TargetsTableWidget and Routes; the Super
    // key only opens the menu.
    ASSERT_EQ(widgets.count(), 4);
    EXPECT_EQ(widgets[0][0], "Help");
    EXPECT_EQ(widgets[1][0], "Settings");
    EXPECT_EQ(widgets[2][0], "TargetsTableWidget");
    EXPECT_EQ(widgets[3][0], "Routes");
    EXPECT_EQ(menu.count(), 1);
}

TEST_F(ShortcutActionsTest, ZoomKeysStepTheMainSceneScaleAndOrientationTurns)
{
    auto& root = window();
    QSignalSpy decrease(&root, &VLMWindow::decreaseSceneScale);
    QSignalSpy increase(&root, &VLMWindow::increaseSceneScale);
    // Plus raises the scale and Minus lowers it, once each, for the scene named main.
    press(Qt::Key_Plus);
    press(Qt::Key_Minus);
    ASSERT_EQ(decrease.count(), 1);
    ASSERT_EQ(increase.count(), 1);
    EXPECT_EQ(decrease[0][0], "main");
    EXPECT_EQ(increase[0][0], "main");

    // Orientation is set to 0 first, so Alt+H is expected to move it to 1.
    ecs().setSetting(EcsSettings::CHART_ORIENTATION, 0, true);
    press(Qt::Key_H, kAlt);
    EXPECT_EQ(ecs().getSetting(EcsSettings::CHART_ORIENTATION).toInt(), 1);
}

TEST_F(ShortcutActionsTest, MouseButtonRunsItsAction)
{
    QSignalSpy widgets(&gui(), &GuiBase::openWidget);
    // Binds the action at index 0 to the middle button; its click opens Help as F1 does, and
    // SetUp's reset undoes the binding for the next test.
    ASSERT_TRUE(manager().setMouseButtons(0, Qt::MiddleButton));
    QTest::mouseClick(&window(), Qt::MiddleButton);
    ASSERT_EQ(widgets.count(), 1);
    EXPECT_EQ(widgets[0][0], "Help");
}

TEST_F(ShortcutActionsTest, HiddenActionsRunWhenPressed)
{
    QString const defaultConfig = root() + "/presets/configs/default.config";
    QDir().mkpath(root() + "/presets/configs");
    // The default config is written first, so the test can see that one of the presses removes it.
    writeFile(defaultConfig, "{}");
    press(Qt::Key_F4);
    press(Qt::Key_F5);
    press(Qt::Key_P, kCtrl | kAlt);
    // F4 and F5 run the ActivateMob and AdminPriveleges actions once each, and the manager logs no
    // warning for any of the three presses.
    EXPECT_EQ(loggedSince(velmora::logger::TRACE, "doRequest() ActivateMob"), 1u);
    EXPECT_EQ(loggedSince(velmora::logger::TRACE, "doRequest() AdminPriveleges"), 1u);
    EXPECT_FALSE(QFile::exists(defaultConfig));
    EXPECT_EQ(loggedSince(velmora::logger::WARNING, "[ShortcutsManager]"), 0u);
    // The POB key started man overboard: ended here, so that it stands in no later test.
    if (gui().sarModel && gui().sarModel->isMOBActive()) {
        EXPECT_TRUE(gui().sarModel->deactivateMOB());
    }
}

TEST_F(ShortcutActionsTest, ResetGuiForgetsTheScreenScalingAndTheOverviewWidth)
{
    QString const graphic = velmora::ecs::settings::Settings::graphicFilePath();
    QDir().mkpath(QFileInfo(graphic).path());
    // The graphic settings file and a width of 220 are set, so Ctrl+Alt+G can be seen to remove
    // the file and bring the width back to 150.
    writeFile(graphic, "{}");
    ecs().setSetting(EcsSettings::OVERVIEW_WIDGET_WIDTH, 220, true);
    press(Qt::Key_G, kCtrl | kAlt);
    EXPECT_FALSE(QFile::exists(graphic));
    EXPECT_EQ(ecs().getSetting(EcsSettings::OVERVIEW_WIDGET_WIDTH).toInt(), 150);
}

TEST_F(ShortcutActionsTest, FixScaleReleasesAFixedScale)
{
    auto& chart = *app().GetSettings()->chartSettings();
    // A fixed scale of 25000 is set, so Alt+F can be seen to bring it back to 0.
    chart.setSetting(ChartSettings::FIX_CHART_SCALE, 25000.0, true);
    press(Qt::Key_F, kAlt);
    EXPECT_EQ(chart.getSetting(ChartSettings::FIX_CHART_SCALE).toDouble(), 0.0);
}

TEST_F(ShortcutActionsTest, TheShellPublishesItsShortcutsModelOnItsManager)
{
    QObject* model = app().GetRootContext()->contextProperty("ShortcutsModel").value<QObject*>();
    ASSERT_NE(model, nullptr);
    // With the default bindings the published model has 30 rows.
    EXPECT_EQ(qobject_cast<QAbstractItemModel*>(model)->rowCount(), 30);
}

TEST_F(ShortcutActionsTest, AheadCentresTheMainSceneOnOwnShip)
{
    QGeoCoordinate const position(59.9, 10.7);
    app().GetOwnShip()->SetPosition(position.latitude(), position.longitude(), 0, 0, 0, 0);
    // F8 moves the centre of the main scene to within 1e-6 degrees of own ship's position.
    press(Qt::Key_F8);
    QGeoCoordinate centre;
    ASSERT_TRUE(velmora::ecs::getSDKScene("main")->getCenter(centre));
    EXPECT_NEAR(centre.latitude(), position.latitude(), 1e-6);
    EXPECT_NEAR(centre.longitude(), position.longitude(), 1e-6);
}

TEST_F(ShortcutActionsTest, RangeRingsDoNothingInChartMode)
{
    // In chart mode Alt+Y is traced once and logs no warning.
    press(Qt::Key_Y, kAlt);
    EXPECT_EQ(loggedSince(velmora::logger::TRACE, "doRequest() RangeRings"), 1u);
    EXPECT_EQ(loggedSince(velmora::logger::WARNING, "RangeRings"), 0u);
}

TEST_F(ShortcutActionsTest, RangeRingsSwitchTheRingsOfRadarMode)
{
    velmora::ecs::AppModeManager& modes = *app().GetAppModeManager();
    velmora::ecs::RadarModeManager* radar = modes.radarMode();
    ASSERT_NE(radar, nullptr);
    // In chart mode the press leaves the rings hidden.
    press(Qt::Key_Y, kAlt);
    EXPECT_FALSE(radar->isRRVisible()) << "chart mode";
    // Radar mode needs a current radar.
    velmora::ecs::gui::RadarSensorSettingsModel* radars = gui().radarSensorSettingsModel;
    ASSERT_NE(radars, nullptr);
    RadarSettingsMap map;
    // The -1 entry of the settings map holds the current radar id; radar mode cannot be entered
    // without it.
    map[-1].insert("RadarCurrentId", 1);
    radars->setSettingsMap(map);
    ASSERT_TRUE(modes.activateMode(velmora::ecs::AppModeManager::Radar));
    press(Qt::Key_Y, kAlt);
    EXPECT_TRUE(radar->isRRVisible());
    // Showing the rings also stores the setting RADAR_MODE_SHOW_RANGES.
    EXPECT_TRUE(ecs().getSetting(EcsSettings::RADAR_MODE_SHOW_RANGES).toBool());
    press(Qt::Key_Y, kAlt);
    EXPECT_FALSE(radar->isRRVisible());
    // Back to ECS mode with an empty map, so no later test finds radar mode or a current radar.
    ASSERT_TRUE(modes.activateMode(velmora::ecs::AppModeManager::ECS));
    radars->setSettingsMap({});
}

TEST_F(ShortcutActionsTest, ServiceModeAsksForThePasswordOrEndsTheApplication)
{
    QSignalSpy widgets(&gui(), &GuiBase::openWidget);
    // Without privileges Ctrl+Alt+S opens the password dialog and nothing else.
    gui().setIsAdminPrivilegesEnabled(false);
    press(Qt::Key_S, kCtrl | kAlt);
    ASSERT_EQ(widgets.count(), 1);
    EXPECT_EQ(widgets[0][0], "adminPassDialog");
    closePasswordDialog();

    ASSERT_TRUE(gui().grantAdminPrivileges("Wendal=3"));
    std::size_t const sent = s_dispatcher->sentEvents().size();
    press(Qt::Key_S, kCtrl | kAlt);
    // Privileges are withdrawn right after the press, so no later test inherits them.
    gui().setIsAdminPrivilegesEnabled(false);
    auto const events = s_dispatcher->sentEvents();
    ASSERT_EQ(events.size(), sent + 1);
    // With privileges the press sends one event, id 43 with int payload 0 and an empty source, and
    // opens no widget.
    EXPECT_EQ(events.back().eventId, 43);
    EXPECT_EQ(std::any_cast<int>(events.back().payload), 0);
    EXPECT_EQ(events.back().identity.source, "");
    EXPECT_EQ(widgets.count(), 1);
}

TEST_F(ShortcutActionsTest, PrivilegesActionOfTheBaseBuilderWithdrawsOrAsks)
{
    QSignalSpy widgets(&gui(), &GuiBase::openWidget);
    // The handler is built directly, not taken from the manager, and is not a hidden action.
    velmora::ecs::gui::AdminPrivelegesHandler const action({Qt::Key_F5, 0, 70, 0});
    EXPECT_FALSE(action.isHide());
    ASSERT_TRUE(gui().grantAdminPrivileges("Wendal=3"));
    action.doRequest();
    // With privileges granted, the first request withdraws them without a dialog; the second, now
    // without them, asks for the password.
    EXPECT_FALSE(gui().isAdminPrivilegesEnabled());
    EXPECT_EQ(widgets.count(), 0);
    action.doRequest();
    ASSERT_EQ(widgets.count(), 1);
    EXPECT_EQ(widgets[0][0], "adminPassDialog");
}

TEST_F(ShortcutActionsTest, PobActionOfTheBaseBuilderNeedsOwnShipsPosition)
{
    velmora::ecs::gui::ActivateMobHandler const action({Qt::Key_F9, 0, 50, 0});
    // The base handler and the F4 key below go through the same checks, the first called directly
    // and the second by a press.
    expectManOverboardOnlyWithAPosition([&action] { action.doRequest(); });
}

TEST_F(ShortcutActionsTest, PobKeyOfThisBridgeStartsManOverboard)
{
    expectManOverboardOnlyWithAPosition([] { press(Qt::Key_F4); });
}

TEST_F(ShortcutActionsTest, StandardDisplayKeyTogglesTheStandardDisplay)
{
    ASSERT_FALSE(gui().getSTDDisplayEnabled());
    press(Qt::Key_F7, Qt::ShiftModifier);
    // Shift+F7 turns the standard display on.
    EXPECT_TRUE(gui().getSTDDisplayEnabled());
    // Switching off goes back to the operator's previous chart preset; this installation has
    // none, which the standard display reports itself.
    press(Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_TRUE(!gui().getSTDDisplayEnabled()
                || loggedSince(velmora::logger::ERROR, "failed to load prev preset") == 1);
    // Both presses are traced, whichever way the second one ended.
    EXPECT_EQ(loggedSince(velmora::logger::TRACE, "doRequest() StandardDisplay"), 2u);
}

// ARPA on/off: the last ARPA sensor of priority 0 tells the state; on switches the priority-0
// ones on, off switches every ARPA sensor off.
TEST_F(ShortcutActionsTest, ArpaKeySwitchesTheArpaSensorsOfTheSensorList)
{
    // Builds an ARPA sensor config with the given id, priority and active flag.
    auto arpa = [](char const* id, std::uint64_t priority, bool active) {
        velmora::sensors::SensorConfig config;
        config.type = velmora::sensors::SensorType::ARPA;
        config.id = id;
        config.priority = priority;
        config.active = active;
        return config;
    };
    auto sensors = std::make_shared<sim::SimSensorManager>();
    // arpa-2 is the last priority-0 sensor and is off, so the first press switches on the
    // priority-0 sensors and leaves arpa-3, priority 1, off: {true, true, false}.
    sensors->setSensorConfigs({arpa("arpa-1", 0, true), arpa("arpa-2", 0, false), arpa("arpa-3", 1, false)});
    app().setSensorManager(sensors);
    // The list model is read again after each direct change, so the action sees the current
    // configs.
    gui().sensorsListModel->readSensors();
    auto flags = [&] {
        std::vector<velmora::sensors::SensorConfig> configs;
        sensors->getSensorConfigs(configs);
        std::vector<bool> result;
        for (auto const& config : configs)
            result.push_back(config.active);
        return result;
    };
    press(Qt::Key_F11, Qt::ShiftModifier);
    EXPECT_EQ(flags(), (std::vector<bool>{true, true, false}));
    // Now arpa-2 is on, so the next press switches every ARPA sensor off, including arpa-3 with
    // priority 1.
    sensors->setSensorActive("arpa-3", true);
    gui().sensorsListModel->readSensors();
    press(Qt::Key_F11, Qt::ShiftModifier);
    EXPECT_EQ(flags(), (std::vector<bool>{false, false, false}));
    // Without a sensor manager the press logs no EnableArpa warning.
    app().setSensorManager({});
    press(Qt::Key_F11, Qt::ShiftModifier);
    EXPECT_EQ(loggedSince(velmora::logger::WARNING, "EnableArpa: "), 0u);
}

TEST_F(ShortcutActionsTest, EventMarkKeyAddsAMarkAsTheButtonDoes)
{
    app().GetOwnShip()->SetPosition(60.1, 4.85, 0, 0, 0, 0);
    auto const stored = [] {
        std::vector<LogRecordOperationalMark> marks;
        std::uint64_t count = 0;
        // Reads every operational mark with a time from 0 to the largest int64.
        logbook().getOperationalMarks(0, std::numeric_limits<std::int64_t>::max(), marks, count);
        return marks;
    };
    std::size_t const before = stored().size();
    press(Qt::Key_J, kCtrl);
    // The press may return before the mark is stored, so the count is polled until it grows by
    // one.
    ASSERT_TRUE(testsupport::waitFor([&] { return stored().size() == before + 1; }, "the stored mark"));
    // The new mark is read as the first entry of the list.
    LogRecordOperationalMark const mark = stored().front();
    EXPECT_NEAR(mark.latitude, 60.1, 1e-9);
    EXPECT_NEAR(mark.longitude, 4.85, 1e-9);
    EXPECT_EQ(loggedSince(velmora::logger::WARNING, "AddEventMark: "), 0u);
    EXPECT_EQ(loggedSince(velmora::logger::ERROR, "AddEventMark: "), 0u);
}

TEST_F(ShortcutActionsTest, AckAlertKeyAcknowledgesTheMostDangerousAlertOnly)
{
    auto alerts = std::make_shared<sim::SimAlertsManager>();
    // Two alerts with ids 1 and 2; after Ctrl+A only id 2 must be acknowledged.
    alerts->raise("depth", 1, 1);
    alerts->raise("xtd", 2, 2);
    app().setAlertManager(alerts);
    press(Qt::Key_A, kCtrl);
    std::deque<std::shared_ptr<velmora::bam::IAlert>> const listed = alerts->getAlerts(std::shared_ptr<velmora::bam::IAlertFilter>());
    ASSERT_EQ(listed.size(), 2u);
    for (auto const& alert : listed)
        EXPECT_EQ(alert->isAcknowledged(), alert->id() == 2) << alert->key();
    EXPECT_EQ(loggedSince(velmora::logger::TRACE, "doRequest() AckAlert"), 1u);
    EXPECT_EQ(loggedSince(velmora::logger::WARNING, "AckAlert"), 0u);
    // The alert manager is removed again, so it does not reach later tests.
    app().setAlertManager({});
}

TEST_F(ShortcutActionsTest, SilenceAlertsKeySilencesTheAlertManager)
{
    auto alerts = std::make_shared<sim::SimAlertsManager>();
    alerts->raise("depth", 1);
    app().setAlertManager(alerts);
    // The sound is not silenced before the press, so the change is seen to come from Ctrl+Shift+A.
    ASSERT_FALSE(alerts->getStatus()->soundSilenced);
    press(Qt::Key_A, kCtrl | Qt::ShiftModifier);
    EXPECT_TRUE(alerts->getStatus()->soundSilenced);
    EXPECT_EQ(loggedSince(velmora::logger::TRACE, "doRequest() SilenceAlertsHandler"), 1u);
    EXPECT_EQ(loggedSince(velmora::logger::WARNING, "SilenceAlertsHandler"), 0u);
    app().setAlertManager({});
}

TEST_F(ShortcutActionsTest, RadarOverlayKeySwitchesTheOverlayOnTheMainScene)
{
    auto* radar = gui().radarSensorSettingsModel;
    ASSERT_NE(radar, nullptr);
    bool const before = radar->isRadarLayerOn();
    auto const overlayOnScene = [] {
        QVariant value;
        // The overlay is read back from the main scene through scene parameter 61.
        velmora::ecs::getSDKScene("main")->getProperty(static_cast<PortrayalParameterScene>(61), value);
        return value;
    };
    press(Qt::Key_Q, kAlt);
    EXPECT_EQ(radar->isRadarLayerOn(), !before);
    EXPECT_EQ(overlayOnScene(), QVariant(!before));
    // A second press restores the starting state on both the model and the scene, so the test
    // leaves it as it found it.
    press(Qt::Key_Q, kAlt);
    EXPECT_EQ(radar->isRadarLayerOn(), before);
    EXPECT_EQ(overlayOnScene(), QVariant(before));
}

TEST_F(ShortcutActionsTest, RadarFilterKeysStepTheCurrentRadarWithinTheirLimits)
{
    using Radar = velmora::ecs::gui::RadarSensorSettingsModel;
    Radar* radar = gui().radarSensorSettingsModel;
    ASSERT_NE(radar, nullptr);
    int const radarId = 2;
    struct Case {
        int key;
        unsigned int modifiers;
        Radar::E_RadarSettings setting;
        int before;
        int after; // equal to before: nothing is sent
    };
    // Alt raises and Ctrl lowers by one within 0 to 100; at a limit the value stays and no event
    // is sent, as with gain at 100 or at 0.
    Case const cases[] = {
        {Qt::Key_G, kAlt, Radar::FilterGain, 99, 100},  {Qt::Key_G, kAlt, Radar::FilterGain, 100, 100},
        {Qt::Key_G, kCtrl, Radar::FilterGain, 50, 49},  {Qt::Key_G, kCtrl, Radar::FilterGain, 0, 0},
        {Qt::Key_K, kAlt, Radar::FilterRain, 10, 11},   {Qt::Key_K, kCtrl, Radar::FilterRain, 10, 9},
        {Qt::Key_T, kAlt, Radar::FilterSea, 0, 1},      {Qt::Key_T, kCtrl, Radar::FilterSea, 100, 99},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting << " from " << c.before);
        // A fresh map for each case: current radar 2, holding the setting under its enum key name
        // with the start value.
        RadarSettingsMap map;
        map[-1].insert("RadarCurrentId", radarId);
        map[radarId].insert(QMetaEnum::fromType<Radar::E_RadarSettings>().valueToKey(c.setting), c.before);
        radar->setSettingsMap(map);
        ASSERT_EQ(radar->currentRadarIndex(), radarId);
        std::size_t const sent = s_dispatcher->sentEvents().size();
        press(c.key, c.modifiers);
        EXPECT_EQ(radar->getSetting(radarId, c.setting).toInt(), c.after);
        auto const events = s_dispatcher->sentEvents();
        if (c.after == c.before) {
            EXPECT_EQ(events.size(), sent);
            continue;
        }
        ASSERT_EQ(events.size(), sent + 1);
        // A change sends one event, id 48, carrying a RadarSettingMsg with the radar, the setting
        // and the new value.
        EXPECT_EQ(events.back().eventId, 48);
        auto const message = std::any_cast<RadarSettingMsg>(events.back().payload);
        EXPECT_EQ(message.radarId, radarId);
        EXPECT_EQ(message.key, c.setting);
        EXPECT_EQ(message.value.toInt(), c.after);
    }
    radar->setSettingsMap({});
}

TEST_F(ShortcutActionsTest, RadarRangeKeysSendTheirCommandsOnlyWithARadar)
{
    using Radar = velmora::ecs::gui::RadarSensorSettingsModel;
    Radar* radar = gui().radarSensorSettingsModel;
    ASSERT_NE(radar, nullptr);
    RadarSettingsMap map;
    map[-1].insert("RadarCurrentId", 3);
    radar->setSettingsMap(map);
    std::size_t const sent = s_dispatcher->sentEvents().size();
    press(Qt::Key_Plus, kCtrl);
    press(Qt::Key_Minus, kCtrl);
    auto events = s_dispatcher->sentEvents();
    ASSERT_EQ(events.size(), sent + 2);
    // Ctrl+Plus sends RangeUp and Ctrl+Minus sends RangeDown for radar 3, each without a value.
    auto const up = std::any_cast<RadarSettingMsg>(events[sent].payload);
    auto const down = std::any_cast<RadarSettingMsg>(events[sent + 1].payload);
    EXPECT_EQ(up.radarId, 3);
    EXPECT_EQ(up.key, Radar::RangeUp);
    EXPECT_FALSE(up.value.isValid());
    EXPECT_EQ(down.key, Radar::RangeDown);

    // Without a radar only the log lines remain (leaving the radar told the radar module itself).
    radar->setSettingsMap({});
    ASSERT_EQ(radar->currentRadarIndex(), -1);
    std::size_t const withoutRadar = s_dispatcher->sentEvents().size();
    // Ctrl+Plus and Alt+G with no current radar send nothing.
    for (auto const& [key, modifiers] : {std::pair{int(Qt::Key_Plus), kCtrl}, std::pair{int(Qt::Key_G), kAlt}})
        press(key, modifiers);
    EXPECT_EQ(s_dispatcher->sentEvents().size(), withoutRadar);
    // Two ArpaRangeUp traces, because the press made with a radar is counted too; Alt+G is traced
    // once as ArpaGainIn.
    EXPECT_EQ(loggedSince(velmora::logger::TRACE, "doRequest() ArpaRangeUp"), 2u);
    EXPECT_EQ(loggedSince(velmora::logger::TRACE, "doRequest() ArpaGainIn"), 1u);
}

} // namespace
} // namespace shortcutstest
