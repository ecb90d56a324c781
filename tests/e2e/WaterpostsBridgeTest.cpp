// Water-level posts on the simulated bridge: after the start the module asks the shore data
// source once to start, lists its posts and hands them to layer 8 of the main scene.

#include "BridgeFixture.h"
#include "SimChartEngine.h"
#include "SimEventDispatcher.h"

#include <velmora/event_dispatch/Events.h>

#include <QQuickWindow>

namespace {

namespace ev = velmora::event_dispatch;

class WaterpostsBridgeTest : public BridgeTest {
protected:
    sim::SceneFBO* mainScene()
    {
        QQuickWindow* window = session().mainWindow();
        return window ? window->findChild<sim::SceneFBO*>("main") : nullptr;
    }
    std::size_t sentCount(int eventId)
    {
        std::size_t count = 0;
        for (sim::SentEvent const& event : session().bridge().dispatcher()->sentEvents())
            count += event.eventId == eventId ? 1 : 0;
        return count;
    }
};

TEST_F(WaterpostsBridgeTest, ThePostsOfTheDataSourceAreDrawnAfterTheStart)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    sim::SceneFBO* main = mainScene();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(testsupport::waitFor(
        [main] { return !main->simScene().journal().calls("waterpostsLayer.setPosts").empty(); }, "posts on layer 8"));
    auto const calls = main->simScene().journal().calls("waterpostsLayer.setPosts");
    EXPECT_EQ(calls.back().first.toInt(), 3);
    EXPECT_EQ(sentCount(ev::WaterpostsStart), 1u);
    EXPECT_EQ(sentCount(ev::WaterpostsRefreshPosts), 1u);
    // The source reported its network link (event 10), which the module does not take.
    EXPECT_EQ(sentCount(ev::WaterpostsNetworkingStatus), 1u);
    QObject* model = contextObject("WaterpostsModel");
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->property("waterpostsConnect").toBool());
    EXPECT_EQ(model->property("postsList").toStringList().size(), 3);
    EXPECT_NE(contextObject("WaterpostsController"), nullptr);
}

} // namespace
