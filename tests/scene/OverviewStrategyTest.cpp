// The overview scene: own ship followed course up by course over ground a third of the height
// below the centre, tracking switched off when the course is lost, the loupe's display mode and
// hidden groups while the loupe is the state, and north up otherwise.

#include "MotionFixture.h"
#include "scene/OverviewSceneMotionModeStrategy.h"

namespace scenetest {
namespace {

using velmora::ecs::gui::OverviewSceneMotionModeStrategy;

class OverviewStrategyTest : public MotionFixture {
protected:
    void SetUp() override
    {
        MotionFixture::SetUp();
        start();
    }
    std::unique_ptr<OverviewSceneMotionModeStrategy> strategy()
    {
        // Each call builds a new strategy on the overview scene, so a test arranges the ship first
        // and the strategy starts from that state.
        return std::make_unique<OverviewSceneMotionModeStrategy>(&overviewScene(), nullptr, motionServices());
    }
    sim::SimSdkScene& overviewScene() const { return m_overview->simScene(); }
    // The tracking switch lives in the settings store. The strategy reads it and, when the course
    // is lost, writes it back off.
    void setTracking(bool on) { ecs().setSetting(EcsSettings::OVERVIEW_OWNSHIP_TRACKING_ENABLED, on, true); }
    bool tracking() const { return ecs().getSetting(EcsSettings::OVERVIEW_OWNSHIP_TRACKING_ENABLED).toBool(); }

    static inline QGeoCoordinate const kShip{60.10, 4.85};
};

TEST_F(OverviewStrategyTest, TheOffsetIsAThirdOfTheHeightBelowTheCentre)
{
    auto const subject = strategy();
    // The offset stays 0 until sceneResized gives the strategy a height.
    EXPECT_EQ(subject->ownShipOffsetY(), 0) << "before the first resize";
    m_overview->setSize(QSizeF(300, 301));
    subject->sceneResized();
    // Height 301 divided by 3 is 100.33, kept as a whole −100 pixels; negative means below the
    // centre.
    EXPECT_EQ(subject->ownShipOffsetY(), -100);
}

TEST_F(OverviewStrategyTest, TrackingFollowsOwnShipCourseUpAThirdBelowTheCentre)
{
    shipAt(kShip);
    m_ship->setCog(30);
    auto const subject = strategy();
    setTracking(true);
    ASSERT_TRUE(subject->isTracking());

    m_ship->setHdg(5, 0);   // before the first resize own ship sits at the centre
    QPointF ship = pixelOf(overviewScene(), kShip);
    EXPECT_NEAR(ship.x(), 150, 0.1);
    EXPECT_NEAR(ship.y(), 100, 0.1);

    // The 301-pixel height puts the vertical centre at 150.5.
    m_overview->setSize(QSizeF(300, 301));
    subject->sceneResized();
    m_ship->setCog(40);
    // In course up the scene turns by minus the course, so course 40 gives −40.
    EXPECT_DOUBLE_EQ(overviewScene().rotation(), -40);
    ship = pixelOf(overviewScene(), kShip);
    EXPECT_NEAR(ship.x(), 150, 0.1);
    EXPECT_NEAR(ship.y(), 150.5 + 100, 0.1) << "100 pixels below the centre";
}

TEST_F(OverviewStrategyTest, ALostCourseSwitchesTrackingOffAndTurnsNorthUp)
{
    shipAt(kShip);
    m_ship->setCog(30);
    auto const subject = strategy();
    setTracking(true);
    // Losing the course switches the stored setting off, stops tracking and turns the scene north
    // up.
    m_ship->setCog(kNaN);
    EXPECT_FALSE(tracking());
    EXPECT_FALSE(subject->isTracking());
    EXPECT_DOUBLE_EQ(overviewScene().rotation(), 0);
    // Saved: a fresh read of the store agrees.
    ASSERT_TRUE(m_owner->loadSettings());
    EXPECT_FALSE(tracking());
}

TEST_F(OverviewStrategyTest, WithoutACourseYetTrackingFollowsNorthUpUntilTheFirstCourse)
{
    shipAt(kShip);
    m_ship->setCog(kNaN);
    auto const subject = strategy();
    std::size_t const before = count(overviewScene(), "setRotation");
    // Switching tracking on without a course turns the scene once, to north up.
    setTracking(true);
    auto const rotations = callsAfter(overviewScene(), "setRotation", before);
    ASSERT_EQ(rotations.size(), 1u);
    EXPECT_DOUBLE_EQ(rotations[0].first.toDouble(), 0.0);

    m_ship->setHdg(50, 0);   // at start-up the heading comes before the first course
    // A new position with a heading but no course keeps tracking: the view's centre follows own
    // ship while the scene stays north up.
    shipAt(QGeoCoordinate(60.11, 4.86));
    EXPECT_TRUE(tracking()) << "no course has been lost";
    EXPECT_TRUE(subject->isTracking());
    EXPECT_DOUBLE_EQ(overviewScene().rotation(), 0);
    EXPECT_NEAR(overviewScene().view().centre.distanceTo(QGeoCoordinate(60.11, 4.86)), 0, 0.5);

    // The first course turns the scene course up. Only losing a course the ship once had switches
    // tracking off.
    m_ship->setCog(60);
    EXPECT_DOUBLE_EQ(overviewScene().rotation(), -60);
    m_ship->setCog(kNaN);
    EXPECT_FALSE(tracking()) << "the course was lost";
}

TEST_F(OverviewStrategyTest, TrackingStartsAtTheFirstPositionAndLastsThroughOtherStates)
{
    m_ship->setNoPosition();
    auto const subject = strategy();
    setTracking(true);
    EXPECT_FALSE(subject->isTracking()) << "no position yet";
    m_ship->setCog(20);
    shipAt(kShip);
    // The first position starts tracking and applies the known course at once.
    EXPECT_TRUE(subject->isTracking());
    EXPECT_DOUBLE_EQ(overviewScene().rotation(), -20);

    // State 4 leaves tracking to the setting. Turning the setting off turns the scene north up,
    // and later courses are ignored.
    m_machine->activateState(4);
    EXPECT_TRUE(subject->isTracking()) << "the setting still asks for it";
    setTracking(false);
    EXPECT_FALSE(subject->isTracking());
    EXPECT_DOUBLE_EQ(overviewScene().rotation(), 0);
    m_ship->setCog(25);
    EXPECT_DOUBLE_EQ(overviewScene().rotation(), 0);
}

TEST_F(OverviewStrategyTest, TheLoupeSetsItsDisplayAndPutsTheOverviewsBackWhenItEnds)
{
    char const* const hidden[] = {"viewing_group.21040", "viewing_group.21030", "viewing_group.31010",
                                  "viewing_group.31011", "viewing_group.31030", "texts.51"};
    // Setting display option 0 to 1 before the loupe gives the value the loupe's end must restore.
    overviewScene().setOption(0, 1);
    bool const buildingsBefore = overviewScene().isDisplayGroupVisible("viewing_group.31011");
    ASSERT_TRUE(buildingsBefore) << "the stand-in shows buildings";
    shipAt(kShip);
    m_ship->setCog(70);
    auto const subject = strategy();
    std::size_t const groupsBefore = count(overviewScene(), "showDisplayGroup");
    std::size_t const optionsBefore = count(overviewScene(), "setOption");

    // Entering state 7 sets option 0 to 5 once, and hides the six groups in the listed order, each
    // with false.
    m_machine->activateState(7);
    auto const options = callsAfter(overviewScene(), "setOption", optionsBefore);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].first.toInt(), 0);
    EXPECT_EQ(options[0].second.toInt(), 5);
    auto const groups = callsAfter(overviewScene(), "showDisplayGroup", groupsBefore);
    ASSERT_EQ(groups.size(), std::size(hidden));
    for (std::size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i].first.toString(), hidden[i]);
        EXPECT_FALSE(groups[i].second.toBool());
    }
    EXPECT_FALSE(overviewScene().isDisplayGroupVisible("viewing_group.31011"));
    EXPECT_DOUBLE_EQ(overviewScene().rotation(), 0) << "nothing runs until own ship changes";
    // The next course change then turns the overview course up.
    m_ship->setCog(80);
    EXPECT_DOUBLE_EQ(overviewScene().rotation(), -80);

    // Leaving the loupe for state 1 restores option 0 to 1, the groups to their former visibility,
    // and the scene to north up.
    m_machine->activateState(1);
    QVariant mode;
    ASSERT_TRUE(overviewScene().getOption(0, mode));
    EXPECT_EQ(mode.toInt(), 1);
    EXPECT_EQ(overviewScene().isDisplayGroupVisible("viewing_group.31011"), buildingsBefore);
    EXPECT_DOUBLE_EQ(overviewScene().rotation(), 0);
}

TEST_F(OverviewStrategyTest, TheFirstStateAnnouncementResetsTheOverview)
{
    shipAt(kShip);
    m_ship->setCog(70);
    auto const subject = strategy();
    // Announced first, state 4 resets the overview to north up and not tracking, even though a
    // course of 70 is known.
    m_machine->activateState(4);
    EXPECT_DOUBLE_EQ(overviewScene().rotation(), 0);
    EXPECT_FALSE(subject->isTracking());
}

} // namespace
} // namespace scenetest
