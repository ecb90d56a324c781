// The viewing state's navigation: clicks and drags, wheel and fingers, cursors, the position under
// the pointer and the overlays closing on the operator's next action.

#include "SceneFixture.h"

#include <QCursor>
#include <QPixmap>

namespace scenetest {
namespace {

class NavigationTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        start();
    }
    // Where the chart point now drawn at `at` was drawn before the last pan, relative to `at`.
    QGeoCoordinate geoAt(QPointF pixel) const { return mainScene().view().toGeo(pixel); }
    QPointF pixelOf(QGeoCoordinate const& position) const { return mainScene().view().toPixel(position); }
};

TEST_F(NavigationTest, AClickIsAPressAndReleaseCloserThanTheStartDragDistance)
{
    struct Case {
        QPoint offset;
        int clicks;
    };
    Case const cases[] = {{{3, 0}, 1}, {{2, -1}, 1}, {{0, 9}, 1}, {{10, 0}, 0}, {{6, 4}, 0}, {{-12, 3}, 0}};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x() << "," << c.offset.y());
        QSignalSpy menus(m_window.get(), &VLMWindow::openRadialMenu);
        click(m_main, QPoint(200, 200), Qt::RightButton, c.offset);
        ASSERT_EQ(menus.count(), c.clicks);
        if (c.clicks) {
            EXPECT_EQ(menus.at(0).at(0).toPointF(), QPointF(QPoint(200, 200) + c.offset));
        }
    }
}

TEST_F(NavigationTest, ADoubleClickGivesTwoClicks)
{
    QSignalSpy menus(m_window.get(), &VLMWindow::openRadialMenu);
    mouse(m_main, QEvent::MouseButtonPress, QPoint(100, 100), Qt::RightButton);
    mouse(m_main, QEvent::MouseButtonRelease, QPoint(100, 100), Qt::RightButton);
    mouse(m_main, QEvent::MouseButtonDblClick, QPoint(101, 100), Qt::RightButton);
    mouse(m_main, QEvent::MouseButtonRelease, QPoint(101, 100), Qt::RightButton);
    EXPECT_EQ(menus.count(), 2);
}

TEST_F(NavigationTest, ARightClickOnTheOverviewOpensNothing)
{
    QSignalSpy menus(m_window.get(), &VLMWindow::openRadialMenu);
    click(m_overview, QPoint(100, 100), Qt::RightButton);
    EXPECT_EQ(menus.count(), 0);
}

TEST_F(NavigationTest, ADragPansByTheDifferenceOfEachStep)
{
    mouse(m_main, QEvent::MouseButtonPress, QPoint(300, 300));
    QGeoCoordinate const grabbed = geoAt(QPointF(300, 300));
    move(m_main, QPoint(300, 300));   // the first step only records
    EXPECT_NEAR(pixelOf(grabbed).x(), 300, 0.5);
    move(m_main, QPoint(340, 280));
    move(m_main, QPoint(360, 250));
    // The chart follows the pointer.
    EXPECT_NEAR(pixelOf(grabbed).x(), 360, 0.5);
    EXPECT_NEAR(pixelOf(grabbed).y(), 250, 0.5);
    mouse(m_main, QEvent::MouseButtonRelease, QPoint(360, 250));
    // After the release a new drag starts by recording again.
    QGeoCoordinate const next = geoAt(QPointF(100, 100));
    move(m_main, QPoint(100, 100));
    move(m_main, QPoint(90, 100));
    EXPECT_NEAR(pixelOf(next).x(), 90, 0.5);
}

TEST_F(NavigationTest, ADragOnATurnedSceneStillFollowsThePointer)
{
    mainScene().setRotation(-40);
    QGeoCoordinate const grabbed = geoAt(QPointF(300, 300));
    move(m_main, QPoint(300, 300));
    move(m_main, QPoint(350, 330));
    EXPECT_NEAR(pixelOf(grabbed).x(), 350, 0.5);
    EXPECT_NEAR(pixelOf(grabbed).y(), 330, 0.5);
}

TEST_F(NavigationTest, AStepLandingAtTheOriginIsRecordedAgain)
{
    QGeoCoordinate const centre = geoAt(QPointF(400, 300));
    move(m_main, QPoint(0, 0));
    move(m_main, QPoint(10, 10));   // recorded: (0, 0) means no drag under way
    EXPECT_NEAR(pixelOf(centre).x(), 400, 0.5);
    move(m_main, QPoint(20, 10));
    EXPECT_NEAR(pixelOf(centre).x(), 410, 0.5);
    EXPECT_NEAR(pixelOf(centre).y(), 300, 0.5);
}

TEST_F(NavigationTest, TheWheelZoomsAboutThePointer)
{
    struct Case {
        QPoint delta;
        double factor;
    };
    Case const cases[] = {{{0, 120}, 1.1}, {{120, 0}, 1.1}, {{0, -120}, 0.9}, {{-120, 0}, 0.9}, {{0, 0}, 0.9},
                          {{-120, 120}, 1.1}};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delta.x() << "," << c.delta.y());
        std::size_t const before = zooms(mainScene()).size();
        QGeoCoordinate const held = geoAt(QPointF(250, 150));
        double const scale = mainScene().view().scale;
        wheel(m_main, QPointF(250, 150), c.delta);
        auto const calls = zooms(mainScene());
        ASSERT_EQ(calls.size(), before + 1);
        EXPECT_DOUBLE_EQ(calls.back().first, c.factor);
        EXPECT_EQ(calls.back().second, QPointF(250, 150));
        // The stand-in keeps the point under the pointer in place.
        EXPECT_NEAR(mainScene().view().scale, scale / c.factor, 1e-6);
        EXPECT_NEAR(pixelOf(held).x(), 250, 0.5);
        EXPECT_NEAR(pixelOf(held).y(), 150, 0.5);
    }
}

TEST_F(NavigationTest, InRadarModeTheWheelOnTheMainSceneStepsTheRadarRange)
{
    ASSERT_TRUE(m_modes.activateMode(AppModeManager::Radar));
    m_radar.setRange(6.0, false);
    QSignalSpy ranges(&m_radar, &velmora::ecs::RadarModeManager::rangeChanged);
    wheel(m_main, QPointF(400, 300), QPoint(0, 120));
    wheel(m_main, QPointF(400, 300), QPoint(0, 120));
    wheel(m_main, QPointF(400, 300), QPoint(0, -120));
    EXPECT_TRUE(zooms(mainScene()).empty());
    ASSERT_EQ(ranges.count(), 3);
    EXPECT_DOUBLE_EQ(ranges.at(0).at(0).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(ranges.at(1).at(0).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(ranges.at(2).at(0).toDouble(), 3.0);
    // The overview zooms as ever.
    wheel(m_overview, QPointF(100, 100), QPoint(0, 120));
    EXPECT_EQ(zooms(m_overview->simScene()).size(), 1u);
}

TEST_F(NavigationTest, TheRadarRangeStopsAtTheEndsOfItsTable)
{
    m_radar.setRange(6.0, false);
    for (int i = 0; i < 12; ++i)
        m_radar.setRangeStep(true);
    EXPECT_DOUBLE_EQ(m_radar.range(), 0.25);
    for (int i = 0; i < 12; ++i)
        m_radar.setRangeStep(false);
    EXPECT_DOUBLE_EQ(m_radar.range(), 24.0);
}

TEST_F(NavigationTest, ALongTouchIsARightClickAndItsEndNoClick)
{
    // An object under the finger shows whether the touch end clicks.
    QPointF const at(420, 310);
    mainScene().placeObject(std::make_shared<sim::SimChartObject>(
        1000, 100002, geoAt(at), std::map<int, QVariant>{{1000002, 3}}));
    QSignalSpy menus(m_window.get(), &VLMWindow::openRadialMenu);
    QSignalSpy edits(m_window.get(), &VLMWindow::showPoiEditWidget);

    touch(m_main, QEvent::TouchBegin, {at});
    ASSERT_TRUE(testsupport::waitFor([&menus] { return menus.count() == 1; }, "long press"));
    EXPECT_EQ(menus.at(0).at(0).toPointF(), at);
    touch(m_main, QEvent::TouchEnd, {at});
    EXPECT_EQ(edits.count(), 0);

    // A short tap clicks.
    touch(m_main, QEvent::TouchBegin, {at});
    touch(m_main, QEvent::TouchEnd, {at});
    EXPECT_EQ(edits.count(), 1);
    QTest::qWait(400);
    EXPECT_EQ(menus.count(), 1);
}

TEST_F(NavigationTest, ALongTouchOnTheOverviewOpensNothing)
{
    QSignalSpy menus(m_window.get(), &VLMWindow::openRadialMenu);
    touch(m_overview, QEvent::TouchBegin, {QPointF(100, 100)});
    QTest::qWait(450);
    touch(m_overview, QEvent::TouchEnd, {QPointF(100, 100)});
    EXPECT_EQ(menus.count(), 0);
}

TEST_F(NavigationTest, AFingerMovedDragsAndGivesNoLongPress)
{
    QSignalSpy menus(m_window.get(), &VLMWindow::openRadialMenu);
    QGeoCoordinate const grabbed = geoAt(QPointF(200, 200));
    touch(m_main, QEvent::TouchBegin, {QPointF(200, 200)});
    touch(m_main, QEvent::TouchUpdate, {QPointF(200, 200)});
    touch(m_main, QEvent::TouchUpdate, {QPointF(230, 190)});
    QTest::qWait(400);
    touch(m_main, QEvent::TouchEnd, {QPointF(230, 190)});
    EXPECT_EQ(menus.count(), 0);
    EXPECT_NEAR(pixelOf(grabbed).x(), 230, 0.5);
    EXPECT_NEAR(pixelOf(grabbed).y(), 190, 0.5);
}

TEST_F(NavigationTest, APinchZoomsByTheDistanceRatioAboutTheMidpoint)
{
    touch(m_main, QEvent::TouchBegin, {QPointF(300, 300), QPointF(400, 300)});
    touch(m_main, QEvent::TouchUpdate, {QPointF(250, 300), QPointF(450, 300)});
    touch(m_main, QEvent::TouchUpdate, {QPointF(250, 300), QPointF(350, 300)});
    auto const calls = zooms(mainScene());
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_DOUBLE_EQ(calls[0].first, 2.0);
    EXPECT_EQ(calls[0].second, QPointF(350, 300));
    EXPECT_DOUBLE_EQ(calls[1].first, 0.5);
    EXPECT_EQ(calls[1].second, QPointF(300, 300));
}

TEST_F(NavigationTest, APinchWithoutABeginFirstOnlyRecords)
{
    touch(m_main, QEvent::TouchUpdate, {QPointF(300, 300), QPointF(400, 300)});
    EXPECT_TRUE(zooms(mainScene()).empty());
    touch(m_main, QEvent::TouchUpdate, {QPointF(300, 300), QPointF(450, 300)});
    ASSERT_EQ(zooms(mainScene()).size(), 1u);
    EXPECT_DOUBLE_EQ(zooms(mainScene())[0].first, 1.5);
}

TEST_F(NavigationTest, TwoFingersInRadarModeAndThreeFingersDoNothing)
{
    touch(m_main, QEvent::TouchBegin, {QPointF(300, 300), QPointF(400, 300), QPointF(350, 200)});
    touch(m_main, QEvent::TouchUpdate, {QPointF(250, 300), QPointF(450, 300), QPointF(350, 100)});
    ASSERT_TRUE(m_modes.activateMode(AppModeManager::Radar));
    touch(m_main, QEvent::TouchBegin, {QPointF(300, 300), QPointF(400, 300)});
    touch(m_main, QEvent::TouchUpdate, {QPointF(250, 300), QPointF(450, 300)});
    EXPECT_TRUE(zooms(mainScene()).empty());
}

TEST_F(NavigationTest, TheCursorComesFromThePaletteFolder)
{
    struct Case {
        int palette;
        char const* folder;
    };
    Case const cases[] = {{0, "Day/"}, {1, "Dusk/"}, {2, "Night/"}, {5, "Day/"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.palette);
        ecs().setSetting(EcsSettings::SYSTEM_DISPLAY_PALETTE, c.palette, false);
        m_machine->activateState(6);
        QImage const expected = QPixmap(QStringLiteral(":/common/images/CursorIcons/") + c.folder + "cursor_frame.png")
                                    .scaled(48, 48, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                                    .toImage();
        QCursor const cursor = m_main->cursor();
        EXPECT_EQ(cursor.hotSpot(), QPoint(24, 24));
        EXPECT_EQ(cursor.pixmap().size(), QSize(48, 48));
        EXPECT_EQ(cursor.pixmap().toImage(), expected);
        // The overview takes the cursor when the pointer enters it.
        EXPECT_NE(m_overview->cursor().pixmap().toImage(), expected);
        hover(m_overview, QEvent::HoverEnter, QPointF(20, 20));
        EXPECT_EQ(m_overview->cursor().pixmap().toImage(), expected);
        m_machine->activateState(1);
        m_overview->unsetCursor();
    }
}

TEST_F(NavigationTest, TheNextActionOnAChartClosesEveryOverlay)
{
    std::vector<std::pair<char const*, std::function<void()>>> const actions = {
        {"mouse press", [this] { mouse(m_main, QEvent::MouseButtonPress, QPoint(10, 10)); }},
        {"wheel", [this] { wheel(m_overview, QPointF(10, 10), QPoint(0, 120)); }},
        {"touch begin", [this] { touch(m_main, QEvent::TouchBegin, {QPointF(10, 10)}); }},
    };
    for (auto const& [name, action] : actions) {
        SCOPED_TRACE(name);
        QSignalSpy objectMenu(m_window.get(), &VLMWindow::closeObjectSelectionMenu);
        QSignalSpy radialMenu(m_window.get(), &VLMWindow::closeRadialMenu);
        QSignalSpy button(m_window.get(), &VLMWindow::hideCustomButton);
        action();
        EXPECT_GE(objectMenu.count(), 1);
        EXPECT_EQ(radialMenu.count(), 1);
        EXPECT_EQ(button.count(), 1);
        touch(m_main, QEvent::TouchEnd, {QPointF(10, 10)});
        mouse(m_main, QEvent::MouseButtonRelease, QPoint(10, 10));
    }
}

} // namespace
} // namespace scenetest
