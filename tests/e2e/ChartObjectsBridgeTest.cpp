// The chart objects page on the simulated bridge, used as the officer uses it: a group switched
// on the page leaves or joins the main chart, and cancelling a customisation of the group trees
// puts the chart back as it was when "Customize display" was pressed.

#include "BridgeFixture.h"
#include "QuickItems.h"

#include <QAbstractItemModel>

namespace {

class ChartObjectsBridgeTest : public BridgeTest {
protected:
    void SetUp() override
    {
        BridgeTest::SetUp();
        start();
        ASSERT_TRUE(waitForScenesReady());
        ASSERT_TRUE(agreeToLicence());
        QQuickWindow* window = session().mainWindow();
        ASSERT_NE(window, nullptr);
        m_main = window->findChild<sim::SceneFBO*>("main");
        ASSERT_NE(m_main, nullptr);
        openChartObjectsPage();
    }

    sim::SimSdkScene& scene() { return m_main->simScene(); }
    QQuickItem* item(char const* name) { return testsupport::findItem(session().mainWindow()->contentItem(), name); }
    void click(char const* name)
    {
        QQuickItem* clicked = item(name);
        ASSERT_NE(clicked, nullptr) << name;
        ASSERT_TRUE(QMetaObject::invokeMethod(clicked, "clicked")) << name;
    }
    bool ticked(char const* name) { return item(name)->property("checked").toBool(); }

    // Opens the settings panel on "Charts", "Chart objects" as the menu does.
    void openChartObjectsPage()
    {
        ASSERT_TRUE(openSettingsPage("Charts", "Chart\nobjects"));
        ASSERT_TRUE(testsupport::waitFor([&] { return item("groupSoundings") != nullptr; }, "the chart objects page"));
    }

    // Clicks the box of a top-level row in the tree of that tab of the open dialog.
    void clickTreeRow(uint tab, int row)
    {
        QObject* objects = contextObject("ChartObjectsModel");
        ASSERT_NE(objects, nullptr);
        QMetaObject::invokeMethod(objects, "selectDisplayGroupTree", Q_ARG(uint, tab));
        QObject* treeObject = nullptr;
        QMetaObject::invokeMethod(objects, "getDisplayGroupTreeModel", Q_RETURN_ARG(QObject*, treeObject));
        auto* tree = qobject_cast<QAbstractItemModel*>(treeObject);
        ASSERT_NE(tree, nullptr);
        ASSERT_LT(row, tree->rowCount()) << "tab " << tab;
        ASSERT_TRUE(QMetaObject::invokeMethod(tree, "onGroupCheckboxClicked", Q_ARG(QModelIndex, tree->index(row, 0))));
    }

    sim::SceneFBO* m_main = nullptr;
};

TEST_F(ChartObjectsBridgeTest, SoundingsSwitchedOnThePageJoinAndLeaveTheChart)
{
    // The standard preset leaves the soundings out and fixes its sections (a click there changes
    // nothing): the officer saves a preset of his own first, which opens them.
    ASSERT_FALSE(scene().view().soundings);
    EXPECT_TRUE(item("presetFixedHint")->isVisible());
    click("groupSoundings");
    EXPECT_FALSE(scene().view().soundings);
    EXPECT_FALSE(ticked("groupSoundings"));
    click("buttonSaveAs");
    QQuickItem* dialog = item("newPresetDialog");
    ASSERT_TRUE(dialog->isVisible());
    dialog->setProperty("editText", "Harbour");
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "apply"));
    EXPECT_EQ(item("comboBoxPreset")->property("currentText").toString(), "Harbour");
    ASSERT_FALSE(item("presetFixedHint")->isVisible());

    EXPECT_FALSE(ticked("groupSoundings"));
    click("groupSoundings");
    EXPECT_TRUE(scene().isDisplayGroupVisible("viewing_group.33010"));
    EXPECT_TRUE(scene().view().soundings);
    EXPECT_TRUE(ticked("groupSoundings"));

    click("groupSoundings");
    EXPECT_FALSE(scene().isDisplayGroupVisible("viewing_group.33010"));
    EXPECT_FALSE(scene().view().soundings);
    EXPECT_FALSE(ticked("groupSoundings"));
}

TEST_F(ChartObjectsBridgeTest, CancellingTheCustomisationPutsTheChartBack)
{
    // The standard preset: soundings and light descriptions left out.
    ASSERT_FALSE(scene().view().soundings);
    ASSERT_FALSE(scene().view().names);

    click("buttonCustomize");
    ASSERT_TRUE(item("treeDialog")->isVisible());
    // The stand-in's trees: "Standard" holds the soundings third, "Text" the light descriptions
    // second.
    clickTreeRow(0, 2);
    clickTreeRow(2, 1);
    ASSERT_TRUE(scene().view().soundings);
    ASSERT_TRUE(scene().view().names);

    click("buttonTreeCancel");
    EXPECT_FALSE(item("treeDialog")->isVisible());
    EXPECT_FALSE(scene().view().soundings);
    EXPECT_FALSE(scene().view().names);
    EXPECT_FALSE(ticked("groupSoundings"));
    EXPECT_EQ(item("comboBoxPreset")->property("currentText").toString(), "Standard");
}

} // namespace
