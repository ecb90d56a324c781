// Picking manual-update objects on the chart: a left click on the main scene hands the objects
// under the pick square to the history tree; nothing else does anything in this state.

#include "EditingFixture.h"

#include "charts/ManualUpdates.h"
#include "charts/ManualUpdatesHistoryTreeModel.h"

namespace scenetest {
namespace {

// Each test starts in state 13 with the tree seeded with one object of id 99, so a test can tell
// whether the tree's contents were replaced.
class ManualUpdateSelectTest : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        m_gui.manualUpdates = &m_manualUpdates;
        start();
        // State 13 can be entered only after start() has set up the machine.
        ASSERT_TRUE(m_machine->activateState(13));
        // The sample chart's updated light and its neighbour 0.0002° away lie together at the click.
        mainScene().setCenter(QGeoCoordinate(60.101, 4.852));
        MU::MasterObject stale;
        stale.id = 99;
        tree()->setObjects({stale});
    }
    velmora::ecs::gui::ManualUpdatesHistoryTreeModel* tree() const
    {
        return m_manualUpdates.getManualUpdatesHistoryTreeModel();
    }
    // Ids in the tree's object order.
    std::vector<std::int32_t> ids() const
    {
        std::vector<std::int32_t> result;
        for (MU::MasterObject const& object : tree()->objects())
            result.push_back(object.id);
        return result;
    }

    velmora::ecs::gui::ManualUpdates m_manualUpdates;
};

TEST_F(ManualUpdateSelectTest, ALeftClickHandsTheObjectsUnderItToTheHistoryTree)
{
    // The click at (400, 300) replaces object 99 with objects 1 and 2.
    click(m_main, QPoint(400, 300));
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{1, 2}));
    // Grouped by cell: one branch with both objects.
    ASSERT_EQ(tree()->rowCount(), 1);
    QModelIndex const cell = tree()->index(0, 0);
    // UserRole + 1 on a branch gives its cell's name.
    EXPECT_EQ(tree()->data(cell, Qt::UserRole + 1).toString(), "VM4VELM1");
    EXPECT_EQ(tree()->rowCount(cell), 2);

    // A click on an empty spot empties the tree instead of keeping the last pick.
    click(m_main, QPoint(50, 50));
    EXPECT_TRUE(ids().empty());
    EXPECT_EQ(tree()->rowCount(), 0);
}

TEST_F(ManualUpdateSelectTest, OtherClicksDoNothing)
{
    // Neither the right click nor the long press may open the radial menu in this state.
    QSignalSpy menus(m_window.get(), &VLMWindow::openRadialMenu);
    click(m_main, QPoint(400, 300), Qt::RightButton);
    touch(m_main, QEvent::TouchBegin, {QPointF(400, 300)});
    QTest::qWait(1000); // a long press, held well past its 300 ms on a busy machine too
    touch(m_main, QEvent::TouchEnd, {QPointF(400, 300)});
    // A click on the overview scene does not pick either.
    click(m_overview, QPoint(150, 100));
    EXPECT_EQ(menus.count(), 0);
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{99}));
}

TEST_F(ManualUpdateSelectTest, MissingLinksAreLoggedAndChangeNothing)
{
    // Each link is removed in turn and logged with its own message; each of the first two is put
    // back before the next is removed, so one more link is missing at each click.
    m_sdk->setManualUpdatePresent(false);
    click(m_main, QPoint(400, 300));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "user objects manager nullptr"));
    m_sdk->setManualUpdatePresent(true);
    // The engine is kept in a local so m_sdk can be reset and put back.
    auto const engine = m_sdk;
    m_sdk.reset();
    click(m_main, QPoint(400, 300));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "sdk nullptr"));
    m_sdk = engine;
    m_gui.manualUpdates = nullptr;
    click(m_main, QPoint(400, 300));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "mu nullptr"));
    // None of the three clicks touched the seeded tree.
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{99}));
}

// The shell of the fixture's window and scene items.
class WindowGui : public TestGui {
public:
    // The shell knows only the scene named "main" and window 0; tests null them to reach the error
    // paths.
    QObject* getScene(QString const& name, unsigned) const override { return name == "main" ? main : nullptr; }
    velmora::ecs::gui::ChartWindow* getWindow(unsigned n) const override { return n == 0 ? window : nullptr; }

    velmora::ecs::gui::ChartWindow* window = nullptr;
    QObject* main = nullptr;
};

class HistoryTreeOnTheChartTest : public ManualUpdateSelectTest {
protected:
    void SetUp() override
    {
        ManualUpdateSelectTest::SetUp();
        m_windowGui.window = m_window.get();
        m_windowGui.main = m_main;
        // The tree reaches the shell only through this callback, so nulling m_windowGui.window
        // takes effect on the next call.
        tree()->setGuiAccess([this] { return &m_windowGui; });
    }
    WindowGui m_windowGui;
};

TEST_F(HistoryTreeOnTheChartTest, PickingSwitchesNeedTheShellAndItsWindow)
{
    // The window answers nothing: the switches answer true once they reached it.
    EXPECT_TRUE(tree()->activateStatePickToObjectsFromChart());
    EXPECT_TRUE(tree()->deactivateStatePickToObjectsFromChart());
    // Without a window, activation logs the state machine as missing and deactivation logs the
    // window.
    m_windowGui.window = nullptr;
    EXPECT_FALSE(tree()->activateStatePickToObjectsFromChart());
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "state machine is nullptr"));
    EXPECT_FALSE(tree()->deactivateStatePickToObjectsFromChart());
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "window is nullptr"));
    // A callback that gives no shell fails both the switch and clearHighlight, each with its own
    // message.
    tree()->setGuiAccess([] { return nullptr; });
    EXPECT_FALSE(tree()->activateStatePickToObjectsFromChart());
    EXPECT_FALSE(tree()->clearHighlight());
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "gui is nullptr"));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "gui nullptr"));
}

TEST_F(HistoryTreeOnTheChartTest, LocatingCentresTheChartOnTheFirstPointAndAnswersFalse)
{
    MU::MasterObject object;
    object.name = L"LIGHTS";
    object.cell = mainScene().chart()->cells().front();
    object.geometry.points = {QGeoCoordinate(60.2, 4.9), QGeoCoordinate(60.3, 5.0)};
    MU::MasterObject pointless = object;
    // The copy has no points; both land under the same cell branch.
    pointless.geometry.points.clear();
    ASSERT_TRUE(tree()->setObjects({object, pointless}));
    QModelIndex const cell = tree()->index(0, 0);
    QGeoCoordinate const before = [this] { QGeoCoordinate centre; mainScene().getCenter(centre); return centre; }();
    // Locating answers false in every case: the pointless object and the cell branch leave the
    // centre where it was, and only the object with points moves it, to its first point.
    EXPECT_FALSE(tree()->locateSceneToObject(tree()->index(1, 0, cell)));
    EXPECT_FALSE(tree()->locateSceneToObject(cell));
    QGeoCoordinate centre;
    mainScene().getCenter(centre);
    expectNear(centre, before);
    EXPECT_FALSE(tree()->locateSceneToObject(tree()->index(0, 0, cell)));
    mainScene().getCenter(centre);
    expectNear(centre, QGeoCoordinate(60.2, 4.9));
}

TEST_F(HistoryTreeOnTheChartTest, ClearingTheHighlightAsksTheMainScene)
{
    // Counted from the journal's count on entry, so calls made during set-up do not matter.
    std::size_t const before = mainScene().journal().calls("clearHighlight").size();
    EXPECT_TRUE(tree()->clearHighlight());
    EXPECT_EQ(mainScene().journal().calls("clearHighlight").size(), before + 1);
    // reset() clears the highlight once more and empties the tree.
    tree()->reset();
    EXPECT_EQ(mainScene().journal().calls("clearHighlight").size(), before + 2);
    EXPECT_EQ(tree()->rowCount(), 0);
}

} // namespace
} // namespace scenetest
