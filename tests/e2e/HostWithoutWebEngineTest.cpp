// The web views on a bridge whose host did not prepare the web engine before its application (as
// this program's main does not): the module leaves the engine unstarted, and the chart data report
// and the route print preview say why they show nothing instead of starting it on the GUI thread.

#include "WebViewsFixture.h"

namespace {

class HostWithoutWebEngineTest : public WebViewsTest {};

TEST_F(HostWithoutWebEngineTest, WithoutAPreparedEngineTheWebViewsSayWhyTheyShowNothingAndTheHostLives)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_TRUE(agreeToLicence());
    expectEachSaysWhy("The host of this application did not prepare the web engine before it started.");
    EXPECT_EQ(logged(velmora::logger::INFO, "web engine not started: the host did not prepare it").size(), 1u);
    EXPECT_TRUE(session().mainWindow()->isVisible());
}

} // namespace
