// The display-group trees of the customisation dialog over a stand-in main scene: the tree model's
// rows and clicks, the chart-object model's snapshot, its cancel and its mirroring of switches
// made elsewhere.

#include "ChartFixture.h"
#include "charts/ChartObjectsModel.h"
#include "charts/DisplayGroupTreeNode.h"
#include "charts/DisplayGroupsTreeModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using velmora::ecs::gui::ChartObjectsModel;
using velmora::ecs::gui::DisplayGroupsTreeModel;

namespace {

// Builds one group whose label is "label " followed by the key, so group(L"g.b", false) is key
// g.b, label "label g.b", hidden and childless; the expected rows below depend on that label form.
DisplayGroup group(wchar_t const* key, bool visible, std::vector<DisplayGroup> children = {})
{
    return {key, std::wstring(L"label ") + key, visible, std::move(children)};
}

// Names a tree and moves the given top-level groups into it.
DisplayGroupsTree tree(wchar_t const* name, std::vector<DisplayGroup> groups)
{
    DisplayGroupsTree made;
    made.name = name;
    made.groups = std::move(groups);
    return made;
}

// Tree 0: a (b, c (d)), e (b again); tree 1: f; tree 2: g.
std::vector<DisplayGroupsTree> smallTrees()
{
    // The repeated g.b lets the mirroring test tell a key's first occurrence from its second; g.b
    // and g.f start hidden and the others shown, which is the state cancel must bring back.
    return {tree(L"viewing_groups",
                 {group(L"g.a", true, {group(L"g.b", false), group(L"g.c", true, {group(L"g.d", true)})}),
                  group(L"g.e", true, {group(L"g.b", false)})}),
            tree(L"other_groups", {group(L"g.f", false)}), tree(L"texts", {group(L"g.g", true)})};
}

class DisplayGroupsTreeTest : public ChartFixture {
protected:
    // The trees go into the main scene's sim before the model exists, so the first
    // fillDisplayGroupsTrees reads them. The two lookups are lambdas that read m_withGui, m_main
    // and m_overview at each call, so a test can switch the gui off or replace the main scene
    // later without rebuilding the model. Any scene name other than "main" gives the overview
    // scene.
    void SetUp() override
    {
        ChartFixture::SetUp();
        m_main->sim().setDisplayGroupsTrees(smallTrees());
        m_model = std::make_unique<ChartObjectsModel>(nullptr);
        m_model->setChartStoreAccess([this] { return m_settings.get(); });
        m_model->setSceneAccess({[this]() -> velmora::ecs::gui::GuiBase* { return m_withGui ? &m_gui : nullptr; },
                                 [this](QString const& name) -> IScene* {
                                     return name == "main" ? m_main.get() : m_overview.get();
                                 }});
        m_tree = m_model->treeModel();
        // In Fatal mode the tester checks the tree model's consistency after each change and ends
        // the test at the first broken rule.
        m_tester = std::make_unique<QAbstractItemModelTester>(m_tree, QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    void TearDown() override
    {
        // The tester watches m_tree, which came from m_model, so it is destroyed first; the model,
        // whose lambdas reach fixture members, goes before ChartFixture::TearDown runs.
        m_tester.reset();
        m_model.reset();
        ChartFixture::TearDown();
    }

    // Reads a group's state on the engine side, while ticked reads the model's row, so the tests
    // can compare the two.
    bool shown(char const* key) const { return m_main->sim().isDisplayGroupVisible(key); }
    // The row at the path of row numbers in the shown tree.
    QModelIndex at(std::initializer_list<int> rows) const
    {
        // Starts at the invalid root index and steps one level per number: in tree 0, {0, 1, 0} is
        // g.a, then its second child g.c, then g.d; an empty list gives the root.
        QModelIndex found;
        for (int row : rows)
            found = m_tree->index(row, 0, found);
        return found;
    }
    // The row's whole content is one list under Qt::UserRole + 1, the only role the model names:
    // the ticked flag first, then the label.
    QVariantList row(std::initializer_list<int> rows) const { return m_tree->data(at(rows), Qt::UserRole + 1).toList(); }
    // For a row without data the list is empty, value(0) is invalid and the result is false.
    bool ticked(std::initializer_list<int> rows) const { return row(rows).value(0).toBool(); }
    // The preset name announcements without a value that a click sends.
    int presetNotices(QSignalSpy const& spy) const
    {
        // Counts settingChanged calls for CHART_OBJECTS_CURRENT_PRESET whose value argument is
        // invalid; the tests expect one per click that changed the engine and none otherwise.
        int notices = 0;
        for (QList<QVariant> const& call : spy) {
            if (call.at(0).value<ChartSettings::E_ChartSettings>() == ChartSettings::CHART_OBJECTS_CURRENT_PRESET
                && !call.at(1).isValid())
                ++notices;
        }
        return notices;
    }

    std::unique_ptr<ChartObjectsModel> m_model;
    // Not owned by the test: it points at the tree model that m_model hands out.
    DisplayGroupsTreeModel* m_tree = nullptr;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

TEST_F(DisplayGroupsTreeTest, ASelectedTreeShowsItsGroupsAsFlagAndLabel)
{
    ASSERT_TRUE(m_model->fillDisplayGroupsTrees());
    // Filled but with no tree selected yet, the root has no rows although all three trees are
    // held.
    EXPECT_EQ(m_tree->rowCount(), 0);
    EXPECT_EQ(m_tree->getTreesCount(), 3u);
    m_model->selectDisplayGroupTree(0);
    ASSERT_EQ(m_tree->rowCount(), 2);
    EXPECT_EQ(m_tree->rowCount(at({0})), 2);
    EXPECT_EQ(m_tree->rowCount(at({0, 1})), 1);
    EXPECT_EQ(row({0}), (QVariantList{true, "label g.a"}));
    EXPECT_EQ(row({0, 0}), (QVariantList{false, "label g.b"}));
    EXPECT_EQ(row({0, 1, 0}), (QVariantList{true, "label g.d"}));
    // Only the data role carries anything; the display role and the next user role are invalid.
    EXPECT_FALSE(m_tree->data(at({0}), Qt::DisplayRole).isValid());
    EXPECT_FALSE(m_tree->data(at({0}), Qt::UserRole + 2).isValid());
    EXPECT_EQ(m_tree->roleNames(), (QHash<int, QByteArray>{{Qt::UserRole + 1, "dataRole"}}));
    EXPECT_EQ(m_tree->parent(at({0, 1, 0})), at({0, 1}));
    EXPECT_TRUE(m_tree->rootIsParent(at({1})));
    EXPECT_FALSE(m_tree->rootIsParent(at({1, 0})));
    // A node found from an index maps back to that same index.
    EXPECT_EQ(m_tree->getIndexByNode(m_tree->getNodeByIndex(at({0, 1, 0}))), at({0, 1, 0}));
    EXPECT_EQ(m_tree->getNodeByRow(1), m_tree->getNodeByIndex(at({1})));
    // Tree 0 has two top-level rows, so row 2 has no node.
    EXPECT_EQ(m_tree->getNodeByRow(2), nullptr);

    m_model->selectDisplayGroupTree(2);
    ASSERT_EQ(m_tree->rowCount(), 1);
    EXPECT_EQ(row({0}), (QVariantList{true, "label g.g"}));
    // An index beyond the trees keeps the shown one.
    m_model->selectDisplayGroupTree(3);
    EXPECT_EQ(row({0}), (QVariantList{true, "label g.g"}));

    m_model->clearDisplayGroupsTrees();
    EXPECT_EQ(m_tree->rowCount(), 0);
    EXPECT_EQ(m_tree->getTreesCount(), 0u);
}

TEST_F(DisplayGroupsTreeTest, SelectingBeforeAnyTreesIsRefusedWithoutAReset)
{
    QSignalSpy resets(m_tree, &QAbstractItemModel::modelReset);
    // Before any fill there are no trees, so selectTree refuses and neither call resets the model.
    EXPECT_FALSE(m_tree->selectTree(0));
    m_model->selectDisplayGroupTree(0);
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(DisplayGroupsTreeTest, AClickHidesTheWholeSubtreeAndASecondShowsItParentsStay)
{
    ASSERT_TRUE(m_model->fillDisplayGroupsTrees());
    m_model->selectDisplayGroupTree(0);
    QSignalSpy changed(m_model.get(), &ChartObjectsModel::displayGroupsVisibleChanged);
    QSignalSpy settings(m_settings.get(), &ChartSettings::settingChanged);

    // Clicking g.a hides it and its whole subtree (g.b, g.c, g.d) in the engine and unticks their
    // rows; g.e, outside that subtree, stays shown and ticked.
    m_tree->onGroupCheckboxClicked(at({0}));
    for (char const* key : {"g.a", "g.b", "g.c", "g.d"})
        EXPECT_FALSE(shown(key)) << key;
    EXPECT_TRUE(shown("g.e"));
    EXPECT_FALSE(ticked({0}));
    EXPECT_FALSE(ticked({0, 1, 0}));
    EXPECT_TRUE(ticked({1}));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(presetNotices(settings), 1);

    // Showing again shows the whole subtree, the group hidden before as well.
    m_tree->onGroupCheckboxClicked(at({0}));
    for (char const* key : {"g.a", "g.b", "g.c", "g.d"})
        EXPECT_TRUE(shown(key)) << key;
    // g.b was hidden from the start, yet showing g.a shows it too.
    EXPECT_TRUE(ticked({0, 0}));

    // A child switched off leaves its parent alone, even with every child hidden.
    m_tree->onGroupCheckboxClicked(at({0, 0}));
    m_tree->onGroupCheckboxClicked(at({0, 1}));
    EXPECT_TRUE(shown("g.a"));
    EXPECT_TRUE(ticked({0}));
    EXPECT_FALSE(shown("g.d"));
    // Four clicks so far, each counted once by both spies.
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(presetNotices(settings), 4);
    // g.d was switched off as part of g.c's subtree, and the switch is logged at level 0 with key
    // and label.
    EXPECT_TRUE(m_logger->contains(0, "set visibility 0 for group:g.d(label g.d)"));
}

TEST_F(DisplayGroupsTreeTest, AFailedQueryChangesNothingAndARefusedGroupKeepsItsSubtree)
{
    // The dialog shows a group that the engine does not know.
    m_tree->setDisplayGroupsTrees({tree(L"viewing_groups", {group(L"g.unknown", true, {group(L"g.a", true)})})});
    ASSERT_TRUE(m_tree->selectTree(0));
    // This spy is on the tree model's own signal rather than the chart-object model's.
    QSignalSpy changed(m_tree, &DisplayGroupsTreeModel::groupsVisibleChanged);
    QSignalSpy settings(m_settings.get(), &ChartSettings::settingChanged);
    // Asking the engine for g.unknown fails, so the click stops there: the child g.a stays shown
    // and ticked, and neither a signal nor a preset notice follows.
    m_tree->onGroupCheckboxClicked(at({0}));
    EXPECT_TRUE(m_logger->contains(4, "failed to get display group visibility: g.unknown"));
    EXPECT_TRUE(shown("g.a"));
    EXPECT_TRUE(ticked({0, 0}));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(presetNotices(settings), 0);

    // Refilling brings back the small trees in place of the one set by hand.
    ASSERT_TRUE(m_model->fillDisplayGroupsTrees());
    m_model->selectDisplayGroupTree(0);
    m_main->sim().setDisplayGroupRefused("g.c", true);
    // With g.c refusing, g.a and g.b are hidden but g.c and its child g.d stay shown and ticked,
    // so a refused group keeps its whole subtree; the click still counts as one change.
    m_tree->onGroupCheckboxClicked(at({0}));
    EXPECT_TRUE(m_logger->contains(4, "failed to set display group visibility: g.c"));
    EXPECT_FALSE(shown("g.a"));
    EXPECT_FALSE(ticked({0}));
    EXPECT_TRUE(shown("g.c"));
    EXPECT_TRUE(ticked({0, 1}));
    EXPECT_TRUE(shown("g.d"));
    EXPECT_TRUE(ticked({0, 1, 0}));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(presetNotices(settings), 1);
}

TEST_F(DisplayGroupsTreeTest, MirroringSwitchesTheFirstOccurrenceOfTheShownTreeOnly)
{
    ASSERT_TRUE(m_model->fillDisplayGroupsTrees());
    // No tree is shown yet, so there is no row to mirror into.
    EXPECT_FALSE(m_tree->setDisplayGroupVisibility("g.b", true));
    m_model->selectDisplayGroupTree(0);

    // Only the first g.b, under g.a, is ticked; the copy under g.e keeps its old state.
    EXPECT_TRUE(m_tree->setDisplayGroupVisibility("g.b", true));
    EXPECT_TRUE(ticked({0, 0}));
    EXPECT_FALSE(ticked({1, 0}));
    // g.f belongs to tree 1, which is not shown, so the call fails and the engine keeps g.f
    // hidden.
    EXPECT_FALSE(m_tree->setDisplayGroupVisibility("g.f", true));
    EXPECT_FALSE(shown("g.f"));

    // A switch through the chart-object model reaches the shown tree too.
    EXPECT_TRUE(m_model->switchDisplayGroup("g.c"));
    EXPECT_FALSE(shown("g.c"));
    EXPECT_FALSE(ticked({0, 1}));
    EXPECT_FALSE(ticked({0, 1, 0}));
}

TEST_F(DisplayGroupsTreeTest, CancelPutsBackEveryGroupAsItWasAtTheSnapshot)
{
    ASSERT_TRUE(m_model->fillDisplayGroupsTrees());
    m_model->selectDisplayGroupTree(0);
    // The clicks hide the subtrees of g.a and g.e after the snapshot that the fill took.
    m_tree->onGroupCheckboxClicked(at({0}));
    m_tree->onGroupCheckboxClicked(at({1}));
    // Changed meanwhile through another view.
    ASSERT_TRUE(m_main->sim().showDisplayGroup("g.f", true));
    ASSERT_TRUE(m_main->sim().showDisplayGroup("g.g", false));
    m_settings->setSetting(ChartSettings::CHART_OBJECTS_CURRENT_PRESET, "Night", false);
    // The setOption calls so far, so the check after cancel can show that cancelling adds none.
    std::size_t const modeCalls = m_main->sim().journal().calls("setOption").size();
    QSignalSpy changed(m_model.get(), &ChartObjectsModel::displayGroupsVisibleChanged);

    // Cancel restores all seven groups to their state at the fill, including g.f and g.g changed
    // outside the dialog, empties the rows, sends one change signal and leaves the preset setting
    // as it is.
    m_model->btnCancelEditingDisplayGroupsClicked();
    for (auto const& [key, visible] : {std::pair{"g.a", true}, {"g.b", false}, {"g.c", true}, {"g.d", true},
                                       {"g.e", true}, {"g.f", false}, {"g.g", true}})
        EXPECT_EQ(shown(key), visible) << key;
    EXPECT_EQ(m_tree->rowCount(), 0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m_main->sim().journal().calls("setOption").size(), modeCalls);
    EXPECT_EQ(m_settings->getSetting(ChartSettings::CHART_OBJECTS_CURRENT_PRESET).toString(), "Night");
}

TEST_F(DisplayGroupsTreeTest, RefusedTreesKeepTheSnapshotThatCancelRestores)
{
    ASSERT_TRUE(m_model->fillDisplayGroupsTrees());
    // Tree 1 holds only g.f, hidden, which row {0} shows below.
    m_model->selectDisplayGroupTree(1);
    m_main->sim().setDisplayGroupsTreesRefused(true);
    ASSERT_TRUE(m_main->sim().showDisplayGroup("g.f", true));
    ASSERT_TRUE(m_main->sim().showDisplayGroup("g.g", false));

    // The engine refuses the trees, so this fill fails and keeps both the earlier trees and their
    // snapshot.
    EXPECT_FALSE(m_model->fillDisplayGroupsTrees());
    EXPECT_TRUE(m_logger->contains(4, "failed to get display groups trees"));
    // The dialog's rows stay those of the earlier trees.
    EXPECT_EQ(m_tree->getTreesCount(), 3u);
    EXPECT_EQ(row({0}), (QVariantList{false, "label g.f"}));

    // Cancel goes back to the first fill's snapshot, g.f hidden and g.g shown, undoing the direct
    // changes.
    m_model->btnCancelEditingDisplayGroupsClicked();
    EXPECT_FALSE(shown("g.f"));
    EXPECT_TRUE(shown("g.g"));
}

TEST_F(DisplayGroupsTreeTest, MissingLinksAreLoggedAndChangeNothing)
{
    ASSERT_TRUE(m_model->fillDisplayGroupsTrees());
    m_model->selectDisplayGroupTree(0);
    // The gui lookup now gives nullptr: the fill fails, and after the click and cancel g.a is
    // still shown and both rows are still there.
    m_withGui = false;
    EXPECT_FALSE(m_model->fillDisplayGroupsTrees());
    m_tree->onGroupCheckboxClicked(at({0}));
    m_model->btnCancelEditingDisplayGroupsClicked();
    EXPECT_TRUE(m_logger->contains(4, "gui is nullptr"));
    EXPECT_TRUE(shown("g.a"));
    EXPECT_EQ(m_tree->rowCount(), 2);

    m_withGui = true;
    // A TestScene built with nullptr now answers for "main"; the click logs that the sdk scene is
    // missing and leaves the row ticked.
    m_main = std::make_unique<TestScene>(nullptr);
    m_tree->onGroupCheckboxClicked(at({0}));
    EXPECT_TRUE(m_logger->contains(4, "sdk scene is nullptr"));
    EXPECT_TRUE(ticked({0}));
}

TEST_F(DisplayGroupsTreeTest, NodesAreInsertedAndRemovedAtValidPositionsOnly)
{
    ASSERT_TRUE(m_model->fillDisplayGroupsTrees());
    m_model->selectDisplayGroupTree(0);
    // A node with no group behind it; once inserted its row reports no data.
    auto* node = new velmora::ecs::gui::DisplayGroupTreeNode(m_tree, nullptr);
    // The root has two rows here; inserting at 2 is refused while 0 is accepted.
    EXPECT_FALSE(m_tree->insertNode(node, {}, 2));
    EXPECT_TRUE(m_tree->insertNode(node, {}, 0));
    EXPECT_EQ(m_tree->rowCount(), 3);
    EXPECT_EQ(node->pos(), 0);
    EXPECT_FALSE(m_tree->data(at({0}), Qt::UserRole + 1).isValid());
    // Three rows after the insert, so row 3 is refused.
    EXPECT_FALSE(m_tree->removeNode({}, 3));
    EXPECT_TRUE(m_tree->removeNode({}, 0));
    // Row 1 under g.a is g.c; removing it leaves g.b alone.
    EXPECT_TRUE(m_tree->removeNode(at({0}), 1));
    EXPECT_EQ(m_tree->rowCount(at({0})), 1);
    // With the default arguments nothing is removed.
    EXPECT_FALSE(m_tree->removeNode());
}

} // namespace
