// The stand-in scene items ask their window for a frame only when what they show changed: a call
// that leaves the picture as it was (the same rotation, the same markers) costs no frame, a burst
// of changes made before the item answers costs one, a change made before the window's frame for
// something else is drawn in that frame, and own ship's move is drawn.

#include "MotionFixture.h"

#include <QCoreApplication>
#include <QTest>

namespace scenetest {
namespace {

class SceneFramesTest : public MotionFixture {
protected:
    void SetUp() override
    {
        MotionFixture::SetUp();
        settle();
    }
    // Lets the queued redraws reach the items.
    static void settle() { QCoreApplication::processEvents(); }
    int framesOf(sim::SceneFBO const* item) const { return item->framesRequested(); }
};

TEST_F(SceneFramesTest, ACallThatChangesNothingAsksForNoFrame)
{
    struct Case {
        char const* name;
        std::function<void(sim::SimSdkScene&)> call;
    };
    Case const cases[] = {
        {"the same rotation", [](sim::SimSdkScene& scene) { scene.setRotation(-scene.rotation()); }},
        {"the same centre", [](sim::SimSdkScene& scene) { scene.setCenter(scene.view().centre); }},
        {"a plain update", [](sim::SimSdkScene& scene) { scene.update(); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        int const before = framesOf(m_main);
        c.call(mainScene());
        settle();
        EXPECT_EQ(framesOf(m_main), before);
    }
}

TEST_F(SceneFramesTest, ABurstOfChangesAsksForOneFrameAndEachLaterChangeForOneMore)
{
    int const before = framesOf(m_main);
    int const overviewBefore = framesOf(m_overview);
    mainScene().setRotation(10);
    mainScene().setRotation(20);
    mainScene().setCenter(QGeoCoordinate(60.2, 4.9));
    settle();
    EXPECT_EQ(framesOf(m_main), before + 1);
    EXPECT_EQ(framesOf(m_overview), overviewBefore) << "the other scene did not change";

    mainScene().setRotation(30);
    settle();
    EXPECT_EQ(framesOf(m_main), before + 2);
    EXPECT_DOUBLE_EQ(mainScene().view().rotation, -30.0);
}

TEST_F(SceneFramesTest, AChangeMadeBeforeTheWindowsNextFrameIsDrawnInItAndAsksForNoOther)
{
    m_window->resize(800, 600);
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->grabWindow();
    settle();
    int const frames = framesOf(m_main);

    // The item has not yet answered the redraw when the window makes a frame (for another item).
    mainScene().setRotation(40);
    m_window->grabWindow();
    EXPECT_DOUBLE_EQ(m_main->contentShown().view.rotation, -40.0) << "the frame shows the rotated chart";
    settle();
    EXPECT_EQ(framesOf(m_main), frames) << "the redraw answered after the frame asks for no second one";
}

TEST_F(SceneFramesTest, OwnShipsMoveIsDrawnWithTheNextRedraw)
{
    shipAt(QGeoCoordinate(60.10, 4.85));
    mainScene().update();
    settle();
    int const before = framesOf(m_main);
    shipAt(QGeoCoordinate(60.11, 4.85));
    mainScene().update();
    settle();
    EXPECT_EQ(framesOf(m_main), before + 1);
}

} // namespace
} // namespace scenetest
