// The two display-group buttons of the single-action bar on the real main window: a click switches
// the groups on the main scene, and the pressed state follows the scene.

#include "MainWindowFixture.h"

#include "charts/ChartObjectsModel.h"
#include "settings/ChartSettings.h"
#include "settings/Settings.h"

#include <QQmlContext>
#include <QQmlEngine>

using velmora::ecs::settings::ChartSettings;

namespace {

class DisplayGroupButtonsTest : public MainWindowTest {
protected:
    static sim::SimSdkScene& mainScene() { return scene("main").simScene(); }
    static bool down(char const* button) { return item(button)->property("down").toBool(); }
    static ChartSettings& chart() { return *app().GetSettings()->chartSettings(); }
};

TEST_F(DisplayGroupButtonsTest, TheModelIsPublishedToTheViews)
{
    QQmlContext* context = qmlContext(&window());
    ASSERT_NE(context, nullptr);
    QObject* const model = shell()->chartObjectsModel;
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(context->contextProperty("ChartObjectsModel").value<QObject*>(), model);
    EXPECT_EQ(model->parent(), shell());
    // Read when the scenes came up (the preset in force shows the pair).
    EXPECT_EQ(down("buttonCatzoc"), mainScene().isDisplayGroupVisible("viewing_group.31010")
                                        || mainScene().isDisplayGroupVisible("viewing_group.31011"));
    EXPECT_EQ(down("buttonShowInfoObjects"), mainScene().isDisplayGroupVisible("viewing_group.31030"));
}

TEST_F(DisplayGroupButtonsTest, CatzocSwitchesBothGroupsOnTheMainSceneAndShowsThem)
{
    // Both shown, both hidden, then back: the button shows pressed while either is shown.
    std::size_t const overviewCalls = scene("overview").simScene().journal().calls("showDisplayGroup").size();
    mainScene().showDisplayGroup("viewing_group.31010", true);
    mainScene().showDisplayGroup("viewing_group.31011", true);
    click(item("buttonCatzoc"));
    EXPECT_FALSE(mainScene().isDisplayGroupVisible("viewing_group.31010"));
    EXPECT_FALSE(mainScene().isDisplayGroupVisible("viewing_group.31011"));
    EXPECT_FALSE(down("buttonCatzoc"));

    click(item("buttonCatzoc"));
    EXPECT_TRUE(mainScene().isDisplayGroupVisible("viewing_group.31010"));
    EXPECT_TRUE(mainScene().isDisplayGroupVisible("viewing_group.31011"));
    EXPECT_TRUE(down("buttonCatzoc"));

    // One of the two shown is enough; each is inverted on its own.
    mainScene().showDisplayGroup("viewing_group.31010", false);
    click(item("buttonCatzoc"));
    EXPECT_TRUE(mainScene().isDisplayGroupVisible("viewing_group.31010"));
    EXPECT_FALSE(mainScene().isDisplayGroupVisible("viewing_group.31011"));
    EXPECT_TRUE(down("buttonCatzoc"));
    // Neither group is one the overview scene follows.
    EXPECT_EQ(scene("overview").simScene().journal().calls("showDisplayGroup").size(), overviewCalls);
    EXPECT_EQ(loggedSince(4, "display group"), 0u);
}

TEST_F(DisplayGroupButtonsTest, InformationObjectsButtonSwitchesItsGroupAndFollowsAPresetChange)
{
    bool const before = mainScene().isDisplayGroupVisible("viewing_group.31030");
    EXPECT_EQ(down("buttonShowInfoObjects"), before);
    click(item("buttonShowInfoObjects"));
    EXPECT_EQ(mainScene().isDisplayGroupVisible("viewing_group.31030"), !before);
    EXPECT_EQ(down("buttonShowInfoObjects"), !before);

    // Changed behind the model's back, the button follows when the preset in force changes.
    mainScene().showDisplayGroup("viewing_group.31030", before);
    EXPECT_EQ(down("buttonShowInfoObjects"), !before);
    QVariant const preset = chart().getSetting(ChartSettings::CHART_OBJECTS_CURRENT_PRESET);
    chart().setSetting(ChartSettings::CHART_OBJECTS_CURRENT_PRESET, "Display groups test", false);
    EXPECT_EQ(down("buttonShowInfoObjects"), before);
    chart().setSetting(ChartSettings::CHART_OBJECTS_CURRENT_PRESET, preset, false);
    EXPECT_EQ(loggedSince(4, "display group"), 0u);
}

} // namespace
