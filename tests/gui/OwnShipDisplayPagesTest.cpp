// The own-ship display pages: the portrayal page's vector and track steps follow the chosen
// lengths, "Reset" clears own ship's past track before the targets'; the quick settings offer the
// fixing point only in relative motion, Night brings the shallow-water pattern, and the chart
// display presets are chosen there by name beside the presentation library edition.

#include "SettingsPagesFixture.h"

#include "SimChartEngine.h"
#include "core/App.h"
#include "gui/GuiBase.h"
#include "service/SystemInfoModel.h"
#include "settings/TargetsSettings.h"

#include <QFile>
#include <QJSValue>

namespace {

using velmora::ecs::settings::ChartSettings;
using velmora::ecs::settings::EcsSettings;

// Fixture for both own-ship pages: each test builds at most one page into m_page, and TearDown
// deletes it before nulling the OwnShip and Targets context properties that a test may have
// pointed at its own objects.
class OwnShipDisplayPagesTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        // Each test starts with a chart loaded but no scene access; the presets test adds its own
        // scenes through setSceneAccess.
        loadChartWithoutScenes();
    }
    void TearDown() override
    {
        // The page goes first, so it is already gone when the objects its bindings read are unset.
        delete m_page;
        m_page = nullptr;
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("OwnShip", nullptr);
        context->setContextProperty("Targets", nullptr);
        SettingsPagesFixture::TearDown();
    }
    // The values (seconds) a length box offers.
    std::vector<int> offered(char const* box) const
    {
        // Reads the combo box's model, where each entry is a map with a "value" key, and keeps the
        // model's order so the tests compare the order too; an entry without "value" gives 0.
        std::vector<int> values;
        for (QVariant const& entry : child(box)->property("model").toList())
            values.push_back(entry.toMap().value("value").toInt());
        return values;
    }
    void setChart(ChartSettings::E_ChartSettings key, QVariant const& value) { chart()->setSetting(key, value, false); }
};

// Turns minutes into seconds, e.g. {1, 2, 3} gives {60, 120, 180}.
std::vector<int> minutes(std::initializer_list<int> list)
{
    std::vector<int> seconds;
    for (int m : list)
        seconds.push_back(m * 60);
    return seconds;
}

// Appends b to a copy of a, e.g. joined({0, 10}, minutes({1})) gives {0, 10, 60}.
std::vector<int> joined(std::vector<int> a, std::vector<int> const& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(OwnShipDisplayPagesTest, BothPagesLoad)
{
    for (char const* page : {"Vectors.qml", "OperationalSettings.qml"}) {
        SCOPED_TRACE(page);
        ASSERT_NE(createPage(QStringLiteral("OrvaneSettingsPages/") + page), nullptr);
        // Reset after each delete so that the next page, or TearDown, never deletes the same page
        // twice.
        delete m_page;
        m_page = nullptr;
    }
}

TEST_F(OwnShipDisplayPagesTest, TheMarkStepsDivideTheVectorLength)
{
    struct Case {
        int length;
        std::vector<int> steps;
    };
    // Each step divides its length and is shorter than it, with 0 always first. For 360 s, 40 s
    // fits 9 times and 3 min twice. For 30 s, 20 s is left out (30 / 20 = 1.5) and 30 s itself is
    // absent. For 1800 s, 4 min is absent (1800 / 240 = 7.5) and so is 30 min, which equals the
    // length.
    Case const cases[] = {
        {360, joined({0, 10, 20, 30, 40}, minutes({1, 2, 3}))},
        {30, {0, 10}},
        {60, {0, 10, 20, 30}},
        {1800, joined({0, 10, 20, 30, 40, 50}, minutes({1, 2, 3, 5, 6, 10, 15}))},
    };
    // A step of 0 is held by every list, so the page never clears it while the loop changes the
    // length.
    setChart(ChartSettings::OWNSHIP_VELOCITY_VECTOR_TIME_MARK_STEP, 0);
    createPage("OrvaneSettingsPages/Vectors.qml");
    for (Case const& c : cases) {
        SCOPED_TRACE(c.length);
        setChart(ChartSettings::OWNSHIP_VELOCITY_VECTOR_LENGTH, c.length);
        EXPECT_EQ(offered("vectorMarkStepBox"), c.steps);
    }
    // Only the count and the two ends of the length list are checked: 31 entries from 30 s to 1800
    // s.
    std::vector<int> const lengths = offered("vectorLengthBox");
    ASSERT_EQ(lengths.size(), 31u);
    EXPECT_EQ(lengths.front(), 30);
    EXPECT_EQ(lengths.back(), 1800);
}

TEST_F(OwnShipDisplayPagesTest, ASavedMarkStepTheListDoesNotHoldBecomesZero)
{
    // 240 s does not divide 360 s (1.5 times), so the page has to replace the saved step when it
    // is built.
    setChart(ChartSettings::OWNSHIP_VELOCITY_VECTOR_LENGTH, 360);
    setChart(ChartSettings::OWNSHIP_VELOCITY_VECTOR_TIME_MARK_STEP, 240);
    createPage("OrvaneSettingsPages/Vectors.qml");
    // The page writes the replacement back into the chart settings, and does not only change what
    // the box shows.
    EXPECT_EQ(chart()->getSetting(ChartSettings::OWNSHIP_VELOCITY_VECTOR_TIME_MARK_STEP).toInt(), 0);
    EXPECT_EQ(child("vectorMarkStepBox")->property("currentIndex").toInt(), 0);

    setChart(ChartSettings::OWNSHIP_VELOCITY_VECTOR_TIME_MARK_STEP, 120);
    EXPECT_EQ(child("vectorMarkStepBox")->property("currentText").toString(), "2 min");
    setChart(ChartSettings::OWNSHIP_VELOCITY_VECTOR_LENGTH, 300);   // 2 min does not divide 5 min
    EXPECT_EQ(chart()->getSetting(ChartSettings::OWNSHIP_VELOCITY_VECTOR_TIME_MARK_STEP).toInt(), 0);
}

TEST_F(OwnShipDisplayPagesTest, TheTrackTimeMarksDoNotExceedTheTrackLength)
{
    struct Case {
        int length;
        std::vector<int> marks;
    };
    // Unlike the vector steps, a track mark may equal the length: 300 s ends with 5 min and 3600 s
    // with 60 min. For 86400 s the list stops at 120 min, its longest mark, well below the length.
    Case const cases[] = {
        {300, joined({30}, minutes({1, 2, 3, 4, 5}))},
        {3600, joined({30}, minutes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 30, 45, 60}))},
        {86400, joined({30}, minutes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 30, 45, 60, 90, 120}))},
    };
    createPage("OrvaneSettingsPages/Vectors.qml");
    for (Case const& c : cases) {
        SCOPED_TRACE(c.length);
        setChart(ChartSettings::OWNSHIP_PAST_TRACK_LENGTH, c.length);
        EXPECT_EQ(offered("trackMarkStepBox"), c.marks);
    }
    // 5 to 30 min, then whole hours up to 12 h (43200 s), then 15 h (54000), 20 h (72000) and 24 h
    // (86400).
    EXPECT_EQ(offered("trackLengthBox"),
              joined(minutes({5, 10, 15, 20, 30}),
                     {3600, 7200, 10800, 14400, 18000, 21600, 25200, 28800, 32400, 36000, 39600, 43200, 54000,
                      72000, 86400}));
}

TEST_F(OwnShipDisplayPagesTest, ResetClearsOwnShipsPastTrackFirstThenTheTargets)
{
    // Both functions add to one list; assigning the array back to itself makes the var property
    // change, so the pushes are seen from C++.
    QObject* recorder = stand_in("QtObject { property var calls: []\n"
                                 "  function resetPastTrack() { calls.push('ownship'); calls = calls }\n"
                                 "  function resetTargetsPastTrack() { calls.push('targets'); calls = calls; return true } }");
    QQmlContext* context = harness.engine()->rootContext();
    // One recorder stands for both OwnShip and Targets, so a single list records the order of
    // calls across the two.
    context->setContextProperty("OwnShip", recorder);
    context->setContextProperty("Targets", recorder);
    createPage("OrvaneSettingsPages/Vectors.qml");
    click("buttonResetPastTracks");
    EXPECT_EQ(recorder->property("calls").toStringList(), (QStringList{"ownship", "targets"}));
}

TEST_F(OwnShipDisplayPagesTest, TheFixIsOfferedInRelativeMotionOnlyAndResetToTheCentre)
{
    // Motion mode 0 hides both fix buttons and mode 1 shows them. The fixing point starts away
    // from the centre, at (120, -80), so a reset to (0, 0) can be seen.
    ecs()->setSetting(EcsSettings::MOTION_MODE, 0, false);
    ecs()->setSetting(EcsSettings::FIXING_POSITION_X, 120.0, false);
    ecs()->setSetting(EcsSettings::FIXING_POSITION_Y, -80.0, false);
    createPage("OrvaneSettingsPages/OperationalSettings.qml");
    EXPECT_FALSE(visible("buttonSetFix"));
    EXPECT_FALSE(visible("buttonResetFix"));
    ecs()->setSetting(EcsSettings::MOTION_MODE, 1, false);
    EXPECT_TRUE(visible("buttonSetFix"));
    ASSERT_TRUE(visible("buttonResetFix"));
    click("buttonResetFix");
    EXPECT_EQ(ecs()->getSetting(EcsSettings::FIXING_POSITION_X).toDouble(), 0.0);
    EXPECT_EQ(ecs()->getSetting(EcsSettings::FIXING_POSITION_Y).toDouble(), 0.0);
}

TEST_F(OwnShipDisplayPagesTest, ChoosingNightAlsoSetsTheShallowPattern)
{
    // The pattern starts off and the palette at 0, so only index 2 (Night) may turn the pattern
    // on; index 1 must leave it false.
    chart()->setSetting(ChartSettings::SHALLOW_PATTERN, false, false);
    ecs()->setSetting(EcsSettings::SYSTEM_DISPLAY_PALETTE, 0, false);
    createPage("OrvaneSettingsPages/OperationalSettings.qml");
    QObject* box = child("comboBoxPalette");
    for (int index : {1, 2}) {
        box->setProperty("currentIndex", index);
        // Setting currentIndex alone does not emit the ComboBox's activated signal, so the user's
        // choice is sent by hand with the same index.
        QMetaObject::invokeMethod(box, "activated", Q_ARG(int, index));
        EXPECT_EQ(ecs()->getSetting(EcsSettings::SYSTEM_DISPLAY_PALETTE).toInt(), index);
        EXPECT_EQ(chart()->getSetting(ChartSettings::SHALLOW_PATTERN).toBool(), index == 2);
    }
}

// A GuiBase with no parent whose initializeWindow succeeds without making a window; it only serves
// as what the scene accessor returns.
class PagesGui : public velmora::ecs::gui::GuiBase {
public:
    PagesGui() : GuiBase(nullptr) {}
    bool initializeWindow(QQmlApplicationEngine*) override { return true; }
};

QStringList asStrings(QVariant const& value)
{
    // A model set from QML may arrive as a QJSValue holding a JS array, or as a plain variant
    // list; both end up as a string list.
    return value.canConvert<QJSValue>() ? value.value<QJSValue>().toVariant().toStringList() : value.toStringList();
}

TEST_F(OwnShipDisplayPagesTest, TheQuickSettingsOfferThePresetsByNameAndLoadTheChosenOne)
{
    // Full is written before Base with display modes 2 and 0, so the model's order and the mode
    // that is applied show which file was loaded.
    for (auto const& [name, mode] : {std::pair{"Full", 2}, std::pair{"Base", 0}}) {
        QFile file(m_root.path() + "/share/presets/" + name + ".json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"({"version": 1, "display_mode": %1, "display_groups": {}})").arg(mode).toUtf8());
    }
    sim::SceneFBO main;
    PagesGui gui;
    // Only the name "main" resolves to a scene; every other name gets nullptr.
    chart()->setSceneAccess({[&gui]() -> velmora::ecs::gui::GuiBase* { return &gui; },
                             [&main](QString const& name) -> IScene* { return name == "main" ? &main : nullptr; }});
    // The presets are read before the page is built, so its box is filled when the page is
    // created.
    ASSERT_TRUE(chart()->readChartObjectsPresets());
    createPage("OrvaneSettingsPages/OperationalSettings.qml");
    QObject* box = child("comboBoxPresets");
    EXPECT_EQ(asStrings(box->property("model")), (QStringList{"Base", "Full"}));

    // Index 1 is "Full" in the model's order {"Base", "Full"}; its display mode 2 must reach
    // option 0 of the main scene.
    QMetaObject::invokeMethod(box, "activated", Q_ARG(int, 1));
    EXPECT_EQ(chart()->getSetting(ChartSettings::CHART_OBJECTS_CURRENT_PRESET).toString(), "Full");
    QVariant displayMode;
    ASSERT_TRUE(main.simScene().getOption(0, displayMode));
    EXPECT_EQ(displayMode.toInt(), 2);

    chart()->loadPreset("Base");
    EXPECT_EQ(box->property("currentIndex").toInt(), 0) << "the page follows a preset chosen elsewhere";
}

TEST_F(OwnShipDisplayPagesTest, TheQuickSettingsShowThePresentationLibraryEdition)
{
    // While an SDK manager is set, the page shows the library edition; the page is deleted before
    // the manager is cleared again.
    auto const sdk = std::make_shared<sim::SimSdkManager>();
    velmora::ecs::gui::SystemInfoModel info(nullptr);
    harness.engine()->rootContext()->setContextProperty("SystemInfoModel", &info);
    velmora::ecs::App::GetInstance()->setSdkManager(sdk);
    createPage("OrvaneSettingsPages/OperationalSettings.qml");
    EXPECT_EQ(child("presentationLibrary")->property("text").toString(), "Presentation library Ed.: 4.0");
    delete m_page;
    m_page = nullptr;

    velmora::ecs::App::GetInstance()->setSdkManager({});
    // With no manager, getPresLib gives an empty string.
    EXPECT_EQ(info.getPresLib(), QString()) << "no chart engine";
    harness.engine()->rootContext()->setContextProperty("SystemInfoModel", nullptr);
}

} // namespace
