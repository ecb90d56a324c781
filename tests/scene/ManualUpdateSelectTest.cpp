// Picking manual-update objects on the chart: a left click on the main scene hands the objects
// under the pick square to the history tree; nothing else does anything in this state.

#include "EditingFixture.h"

#include "charts/ManualUpdates.h"
#include "charts/ManualUpdatesHistoryTreeModel.h"

namespace scenetest {
namespace {

class ManualUpdateSelectTest : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        m_gui.manualUpdates = &m_manualUpdates;
        start();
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
    click(m_main, QPoint(400, 300));
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{1, 2}));
    // Grouped by cell: one branch with both objects.
    ASSERT_EQ(tree()->rowCount(), 1);
    EXPECT_EQ(tree()->item(0)->text(), "VM4VELM1");
    EXPECT_EQ(tree()->item(0)->rowCount(), 2);

    click(m_main, QPoint(50, 50));
    EXPECT_TRUE(ids().empty());
    EXPECT_EQ(tree()->rowCount(), 0);
}

TEST_F(ManualUpdateSelectTest, OtherClicksDoNothing)
{
    QSignalSpy menus(m_window.get(), &VLMWindow::openRadialMenu);
    click(m_main, QPoint(400, 300), Qt::RightButton);
    touch(m_main, QEvent::TouchBegin, {QPointF(400, 300)});
    QTest::qWait(1000); // a long press, held well past its 300 ms on a busy machine too
    touch(m_main, QEvent::TouchEnd, {QPointF(400, 300)});
    click(m_overview, QPoint(150, 100));
    EXPECT_EQ(menus.count(), 0);
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{99}));
}

TEST_F(ManualUpdateSelectTest, MissingLinksAreLoggedAndChangeNothing)
{
    m_sdk->setManualUpdatePresent(false);
    click(m_main, QPoint(400, 300));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "user objects manager nullptr"));
    m_sdk->setManualUpdatePresent(true);
    auto const engine = m_sdk;
    m_sdk.reset();
    click(m_main, QPoint(400, 300));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "sdk nullptr"));
    m_sdk = engine;
    m_gui.manualUpdates = nullptr;
    click(m_main, QPoint(400, 300));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "mu nullptr"));
    EXPECT_EQ(ids(), (std::vector<std::int32_t>{99}));
}

} // namespace
} // namespace scenetest
