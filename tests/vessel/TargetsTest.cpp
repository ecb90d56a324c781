// The selected target and its owners' marks, tracker acquisition through the radar, activation
// and past tracks, over the stand-in chart engine.

#include "TargetsFixture.h"

#include <velmora/radar/IRadarPlugin.h>

namespace vesseltest {
namespace {

using Signal = std::pair<int, int>;

class TargetsTest : public TargetsFixture {
protected:
    void SetUp() override
    {
        TargetsFixture::SetUp();
        // The two AIS ids differ only in their last digit, so the AIS owner's set of marks shows
        // which of the two vessels a step has marked or cleared.
        m_vessel = ais().add(sim::SimTarget::Ais, 273000001);
        m_other = ais().add(sim::SimTarget::Ais, 273000002);
        m_track = arpa().add(sim::SimTarget::Arpa, 7);
        // The radio station is not made through a book's add: it is put straight into
        // m_radio.targets under its id, and that map is what the radio case of the leave test
        // clears.
        m_radioTarget = std::make_shared<sim::SimTarget>(sim::SimTarget::RadioStation, 257000009);
        m_radio.targets[257000009] = m_radioTarget;
    }
    // Turns each recorded targetSelected emission into its first two arguments as ints, so a whole
    // run of selections compares in one EXPECT_EQ. A clear shows as {-1, 0}.
    static std::vector<Signal> selections(QSignalSpy const& spy)
    {
        std::vector<Signal> received;
        for (QList<QVariant> const& arguments : spy)
            received.emplace_back(arguments[0].toInt(), arguments[1].toInt());
        return received;
    }

    std::shared_ptr<sim::SimTarget> m_vessel;
    std::shared_ptr<sim::SimTarget> m_other;
    std::shared_ptr<sim::SimTarget> m_track;
    std::shared_ptr<sim::SimTarget> m_radioTarget;
};

TEST_F(TargetsTest, SelectingTheSelectedTargetClearsItAndOnceMoreSelectsItAgain)
{
    QSignalSpy selected(m_targets.get(), &Targets::targetSelected);
    EXPECT_EQ(m_targets->isTargetSelected(), -1);

    // The first selection of an AIS vessel marks her in the AIS owner, posts one notice for her id
    // and makes the selected kind 0.
    m_targets->selectTarget(m_vessel);
    EXPECT_EQ(ais().selected(), std::set<unsigned long>{273000001});
    EXPECT_EQ(ais().notices(), std::vector<unsigned long>{273000001});
    EXPECT_EQ(m_targets->isTargetSelected(), 0);

    // Selecting the target that is already selected toggles it off. The owner unmarks it, the
    // getter returns null and the kind reverts to -1.
    m_targets->selectTarget(m_vessel);
    EXPECT_TRUE(ais().selected().empty());
    EXPECT_EQ(m_targets->getSelectedTarget(), nullptr);
    EXPECT_EQ(m_targets->isTargetSelected(), -1);

    m_targets->selectTarget(m_vessel);
    EXPECT_EQ(ais().selected(), std::set<unsigned long>{273000001});
    // Three emissions trace the toggle: select as kind 0, clear as {-1, 0}, select again.
    EXPECT_EQ(selections(selected), (std::vector<Signal>{{0, 273000001}, {-1, 0}, {0, 273000001}}));
}

TEST_F(TargetsTest, AnotherTargetUnmarksThePreviousOneInItsOwnerFirst)
{
    // The first selection happens before the spies exist, so its own emission stays out of the
    // recorded run.
    m_targets->selectTarget(m_vessel);
    QSignalSpy selected(m_targets.get(), &Targets::targetSelected);
    QSignalSpy offers(m_targets.get(), &Targets::setAISActivateVisible);

    // A target of another owner is unmarked in the AIS owner before the ARPA owner marks track 7,
    // and the kind becomes 1.
    m_targets->selectTarget(m_track);
    EXPECT_TRUE(ais().selected().empty());
    EXPECT_EQ(arpa().selected(), std::set<unsigned long>{7});
    EXPECT_EQ(arpa().notices(), std::vector<unsigned long>{7});
    EXPECT_EQ(m_targets->isTargetSelected(), 1);

    m_targets->selectTarget(m_radioTarget);
    EXPECT_TRUE(arpa().selected().empty());
    // The radio owner logs marks as (id, on) pairs instead of keeping a set, so the unmark in the
    // next step appears as a second, false entry.
    EXPECT_EQ(m_radio.marks, (std::vector<std::pair<unsigned long, bool>>{{257000009, true}}));
    EXPECT_EQ(m_targets->isTargetSelected(), 2);

    m_targets->selectTarget(m_other);
    EXPECT_EQ(m_radio.marks.back(), std::make_pair(257000009UL, false));
    EXPECT_EQ(ais().selected(), std::set<unsigned long>{273000002});

    // Each change emits {-1, 0} before the new kind and id, so three changes give six emissions.
    EXPECT_EQ(selections(selected), (std::vector<Signal>{{-1, 0}, {1, 7}, {-1, 0}, {2, 257000009}, {-1, 0},
                                                          {0, 273000002}}));
    // Every selection withdraws an activation offer first, and the selection itself makes none.
    ASSERT_EQ(offers.count(), 3);
    // Each withdrawn offer carries false, three zeros and false.
    for (QList<QVariant> const& offer : offers)
        EXPECT_EQ(offer, (QList<QVariant>{false, 0, 0, 0, false}));
}

TEST_F(TargetsTest, AnEmptySelectionIsAnnouncedButLeavesTheOwnersMarks)
{
    m_targets->selectTarget(m_vessel);
    QSignalSpy selected(m_targets.get(), &Targets::targetSelected);
    QSignalSpy offers(m_targets.get(), &Targets::setAISActivateVisible);
    // A null selection emits a clear and makes isTargetSelected report -1. It sends no withdrawal
    // and leaves the vessel marked in her owner.
    m_targets->selectTarget(nullptr);
    EXPECT_EQ(selections(selected), (std::vector<Signal>{{-1, 0}}));
    EXPECT_EQ(offers.count(), 0);
    EXPECT_EQ(ais().selected(), std::set<unsigned long>{273000001});
    EXPECT_EQ(m_targets->isTargetSelected(), -1);
}

TEST_F(TargetsTest, ATargetWithoutAnIdIsKeptUnannouncedAndDroppedByTheNextWatchCycle)
{
    // A target whose id is not known is kept as the selection, but it is neither announced nor
    // marked in its owner.
    m_vessel->setIdKnown(false);
    QSignalSpy selected(m_targets.get(), &Targets::targetSelected);
    m_targets->selectTarget(m_vessel);
    EXPECT_EQ(selected.count(), 0);
    EXPECT_TRUE(ais().selected().empty());
    EXPECT_EQ(m_targets->getSelectedTarget(), m_vessel);

    // Only the background watch cycle drops such a target. waitFor polls for the clear instead of
    // calling watchCycle.
    ASSERT_TRUE(testsupport::waitFor([&] { return selected.count() == 1; }, "the worker drops the selection"));
    EXPECT_EQ(selections(selected), (std::vector<Signal>{{-1, 0}}));
    EXPECT_EQ(m_targets->getSelectedTarget(), nullptr);
}

TEST_F(TargetsTest, ASelectedTargetThatLeavesItsOwnerIsDeselectedWithinOneCycle)
{
    struct Case {
        char const* name;
        std::shared_ptr<sim::SimTarget> target;
        std::function<void()> leave;
    };
    // Each owner is paired with the way its selected target leaves it: removal by id for the two
    // books, and emptying the map for the radio.
    Case const cases[] = {
        {"AIS", m_vessel, [this] { ais().remove(273000001); }},
        {"ARPA", m_track, [this] { arpa().remove(7); }},
        {"radio station", m_radioTarget, [this] { m_radio.targets.clear(); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        m_targets->selectTarget(c.target);
        // A cycle that runs while the target is still present must leave the selection as it is.
        m_targets->watchCycle();
        EXPECT_EQ(m_targets->getSelectedTarget(), c.target);
        QSignalSpy selected(m_targets.get(), &Targets::targetSelected);
        c.leave();
        // After the target leaves, a single cycle emits exactly one clear and empties the
        // selection.
        m_targets->watchCycle();
        EXPECT_EQ(selections(selected), (std::vector<Signal>{{-1, 0}}));
        EXPECT_EQ(m_targets->getSelectedTarget(), nullptr);
    }
}

TEST_F(TargetsTest, ClickedPositionIsMeasuredFromOwnShipAndHandedToTheRadar)
{
    // Own ship is at 60 N 25 E with heading 350, and the scale is 25000, so the expected fields
    // below can be checked against those inputs.
    m_ship->SetPosition(60.0, 25.0, 0, 0, 0, 0);
    m_ship->setHdg(350.0, 0);
    m_main.sim().setScale(25000);
    QGeoCoordinate const clicked(60.05, 25.1);
    // The vessel's echo at the click is what lets the radar accept the acquisition. The next test
    // shows a click over open water being refused.
    m_vessel->setPosition(clicked); // her echo is what the radar acquires
    ASSERT_TRUE(m_targets->aquireTrackerTarget(clicked, 0.3));

    auto const calls = m_radar->trackerCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].operation, "acquire");
    EXPECT_EQ(calls[0].radarIndex, -1);
    ClickedPosInfo const& info = calls[0].info;
    double distance = 0;
    double azimuth = 0;
    double back = 0;
    // Distance and true bearing are expected to equal the SDK's own inverse geodesic from own ship
    // to the click, not fixed numbers.
    ASSERT_TRUE(m_sdk->inverseGeodesic(m_ship->position(), clicked, distance, azimuth, back));
    EXPECT_DOUBLE_EQ(info.latitude, 60.05);
    EXPECT_DOUBLE_EQ(info.longitude, 25.1);
    EXPECT_DOUBLE_EQ(info.distance, distance);
    EXPECT_DOUBLE_EQ(info.trueBearing, azimuth);
    // About 45 degrees true less a heading of 350 is about 55 degrees to starboard.
    EXPECT_NEAR(info.relativeBearing, azimuth + 10.0, 1e-9);
    EXPECT_DOUBLE_EQ(info.sceneScale, 25000);
    EXPECT_DOUBLE_EQ(info.searchRadius, 0.3);

    // The radar now tracks a target there; cancelling within the radius drops it.
    ASSERT_EQ(arpa().size(), 2u);
    // The cancel point is 0.001 degrees of latitude north of the acquired track, which is still
    // within the 0.3 radius, so the new track is dropped.
    EXPECT_TRUE(m_targets->cancelTrackerTarget(QGeoCoordinate(60.051, 25.1), 0.3));
    EXPECT_EQ(arpa().size(), 1u);
    EXPECT_EQ(m_radar->trackerCalls().back().operation, "cancel");
}

TEST_F(TargetsTest, AnAcquiredTrackBecomesTheSelectedTargetAndOpenWaterAcquiresNothing)
{
    m_ship->SetPosition(60.0, 25.0, 0, 0, 0, 0);
    m_ship->setHdg(10.0, 0);
    m_main.sim().setScale(25000);
    // The vessel is selected beforehand, so the test can see the selection survive a refused
    // acquisition and then be replaced by a successful one.
    m_targets->selectTarget(m_other);
    QSignalSpy selected(m_targets.get(), &Targets::targetSelected);

    // Nothing of the traffic within the radius: the radar refuses and the selection stays.
    EXPECT_FALSE(m_targets->aquireTrackerTarget(QGeoCoordinate(60.05, 25.1), 0.3));
    // One entry means only the pre-existing track 7 remains.
    EXPECT_EQ(arpa().size(), 1u);
    EXPECT_EQ(m_targets->getSelectedTarget(), m_other);
    EXPECT_TRUE(selected.isEmpty());

    m_vessel->setPosition(QGeoCoordinate(60.05, 25.1));
    // The click is 0.001 degrees of latitude off the vessel's echo but inside the radius, so the
    // radar acquires her.
    ASSERT_TRUE(m_targets->aquireTrackerTarget(QGeoCoordinate(60.051, 25.1), 0.3));
    ASSERT_EQ(arpa().size(), 2u);
    std::shared_ptr<ITarget> const track = m_targets->getSelectedTarget();
    ASSERT_TRUE(track);
    unsigned long id = 0;
    ASSERT_TRUE(track->getId(id));
    EXPECT_NE(id, 7u) << "the new track, not the one the radar already had";
    // Type 1 is the same kind that isTargetSelected reported for the ARPA track in the earlier
    // test.
    EXPECT_EQ(track->getType(), 1);
    EXPECT_EQ(arpa().selected(), std::set<unsigned long>{id});
    EXPECT_TRUE(ais().selected().empty()) << "the vessel selected before is unmarked";
    EXPECT_EQ(selections(selected).back(), (Signal{1, int(id)}));
}

TEST_F(TargetsTest, AcquisitionWithoutHeadingOrRadarAsksNothing)
{
    m_ship->SetPosition(60.0, 25.0, 0, 0, 0, 0);
    // SetPosition alone leaves the heading as NaN. Acquisition checks the heading before it asks
    // the radar, and logs at level 4.
    EXPECT_TRUE(std::isnan(m_ship->hdg()));
    EXPECT_FALSE(m_targets->aquireTrackerTarget(QGeoCoordinate(60.05, 25.1), 0.3));
    EXPECT_TRUE(m_log->contains(4, "hdg is not valid"));
    EXPECT_TRUE(m_radar->trackerCalls().empty());

    m_ship->setHdg(10.0, 0);
    // With the radar plugin removed, cancelling is refused as well and is logged at the same
    // level.
    app()->setRadarPlugin({});
    EXPECT_FALSE(m_targets->cancelTrackerTarget(QGeoCoordinate(60.05, 25.1), 0.3));
    EXPECT_TRUE(m_log->contains(4, "radarPlugin in nullptr"));
    EXPECT_TRUE(m_radar->trackerCalls().empty());
}

TEST_F(TargetsTest, ActivationWidensTheViewsIdUnlessItAnswersAnOffer)
{
    // The int -5 is sign-extended to unsigned long: 2^64 - 5 = 0xFFFFFFFFFFFFFFFB.
    m_targets->setTargetActive(-5, true);
    ASSERT_EQ(ais().activations().size(), 1u);
    EXPECT_EQ(ais().activations()[0], std::make_pair(0xFFFFFFFFFFFFFFFBUL, true));

    // A synthetic target (bit 61) is offered under its cut id; the answer acts on the full id.
    unsigned long const synthetic = (1UL << 61) | 273000003UL;
    std::shared_ptr<sim::SimTarget> target = ais().add(sim::SimTarget::Ais, synthetic);
    // The chart is centred on the synthetic target's position and the target is selected, so
    // onAISClicked has a selected target to offer.
    m_main.sim().setCenter(QGeoCoordinate(60.0, 25.0));
    target->setPosition(QGeoCoordinate(60.0, 25.0));
    m_targets->selectTarget(target);
    QSignalSpy offers(m_targets.get(), &Targets::setAISActivateVisible);
    m_targets->onAISClicked(false);
    ASSERT_EQ(offers.count(), 1);
    EXPECT_TRUE(offers[0][0].toBool());
    // The fourth offer argument is the id with bit 61 cut, 273000003. The fifth is true for this
    // synthetic target.
    EXPECT_EQ(offers[0][3].toInt(), 273000003);
    EXPECT_TRUE(offers[0][4].toBool());
    // Answering with the cut id activates the full synthetic id, whereas the -5 call above was
    // only widened.
    m_targets->setTargetActive(offers[0][3].toInt(), true);
    EXPECT_EQ(ais().activations().back(), std::make_pair(synthetic, true));

    // Once active (the attribute tells it) the offer is to deactivate.
    m_targets->onAISClicked(false);
    ASSERT_EQ(offers.count(), 2);
    // The first argument is now false: the offer is to deactivate.
    EXPECT_FALSE(offers[1][0].toBool());
}

TEST_F(TargetsTest, PastTracksOfAllTargetsAreClearedAndAMissingArpaManagerIsReported)
{
    // With the ARPA manager present, the reset succeeds and every target's past track is reset
    // once.
    EXPECT_TRUE(m_targets->resetTargetsPastTrack());
    EXPECT_EQ(m_vessel->pastTrackResets(), 1);
    EXPECT_EQ(m_track->pastTrackResets(), 1);

    // Without the ARPA manager, the AIS targets are still reset but track 7 is not. The call
    // returns false and logs at level 4.
    m_sdk->setArpaPresent(false);
    EXPECT_FALSE(m_targets->resetTargetsPastTrack());
    EXPECT_EQ(m_vessel->pastTrackResets(), 2);
    EXPECT_EQ(m_other->pastTrackResets(), 2);
    EXPECT_EQ(m_track->pastTrackResets(), 1);
    EXPECT_TRUE(m_log->contains(4, "arpa sdk is nullptr"));
}

} // namespace
} // namespace vesseltest
