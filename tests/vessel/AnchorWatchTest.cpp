// The anchor watch: the circle laid around the anchor on the main scene, the alert cycle at every
// fix with its escalation, deactivation and the restore after a restart.

#include "OwnShipFixture.h"

#include <QSignalSpy>

namespace vesseltest {
namespace {

using VS = VesselSettings;

// Metres per degree of latitude. It turns a northward distance into a latitude offset: 150 m gives
// about 0.00135°.
double const kLatMetre = 111134.861111;

// Each test starts with zero anchor offsets and no saved watch. The alert clock returns m_now, so
// a test moves time by adding to it, in the same unit as escalationMs.
class AnchorWatchTest : public OwnShipFixture {
protected:
    void SetUp() override
    {
        OwnShipFixture::SetUp();
        vessel().setSetting(VS::ANCHOR_X, 0.0);
        vessel().setSetting(VS::ANCHOR_Y, 0.0);
        vessel().setSetting(VS::ANCHOR_WATCH_ENABLED, false);
        m_alerts->setClock([this] { return m_now; });
    }
    // Scene calls of the anchor watch, as "property id" or "updateAnchorWatch".
    std::vector<std::string> sceneCalls() const
    {
        // Keeps only updateAnchorWatch calls and setProperty calls whose id is 1041 or above, the
        // latter written as their number, in journal order.
        std::vector<std::string> calls;
        for (sim::EngineCall const& call : m_main.sim().journal().calls()) {
            if (call.operation == "updateAnchorWatch")
                calls.push_back(call.operation);
            else if (call.operation == "setProperty" && call.first.toInt() >= 1041)
                calls.push_back(std::to_string(call.first.toInt()));
        }
        return calls;
    }
    QVariant property(int id) const
    {
        QVariant value;
        // Reads the main scene's current value for a scene parameter id.
        m_main.sim().getProperty(static_cast<PortrayalParameterScene>(id), value);
        return value;
    }
    // Own ship at (60, 25) heading 0, watching a circle of 100 m around its position.
    void watchAtAnchor()
    {
        start();
        m_ship->setHdg(0, 0);
        m_ship->SetPosition(60.0, 25.0, 0, 0, 0, 0);
        ASSERT_TRUE(m_ship->activateAnchorWatch(100));
        m_alerts->clearCalls();
    }
    // Puts own ship due north of (60, 25). For example, 150 m lies outside the 100 m circle and 50
    // m lies inside.
    void fixAt(double metresNorth) { m_ship->SetPosition(60.0 + metresNorth / kLatMetre, 25.0, 0, 0, 0, 0); }

    std::int64_t m_now = 0;
};

TEST_F(AnchorWatchTest, WithoutAHeadingTheWatchIsRefused)
{
    start();
    m_ship->SetPosition(60.0, 25.0, 0, 0, 0, 0);
    double const savedRadius = vessel().getSetting(VS::ANCHOR_WATCH_RADIUS).toDouble();
    // A NaN heading and a heading of 361 are both refused. Nothing is announced, the saved radius
    // is left as it was, and nothing reaches the scene.
    for (double heading : {kNaN, 361.0}) {
        m_ship->setHdg(heading, 0);
        QSignalSpy enabled(m_ship.get(), &OwnShip::anchorWatchEnabledChanged);
        EXPECT_FALSE(m_ship->activateAnchorWatch(300));
        EXPECT_EQ(enabled.count(), 0);
        EXPECT_EQ(vessel().getSetting(VS::ANCHOR_WATCH_RADIUS).toDouble(), savedRadius);
        EXPECT_TRUE(sceneCalls().empty());
    }
}

TEST_F(AnchorWatchTest, TheCircleLiesAroundTheAnchorTurnedWithTheHeading)
{
    struct Case {
        char const* name;
        double heading;
        double anchorX;
        double anchorY;
        double dLat;
        double dLon;
    };
    // Metres per degree of longitude at latitude 60, about 55660.7 m. Fifty metres east is then
    // about 0.000898°.
    double const lonMetre = 111321.377778 * std::cos(60.0 * M_PI / 180.0);
    // ANCHOR_X is taken forward along the heading and ANCHOR_Y to starboard, and both are
    // truncated toward zero to whole metres. At heading 90, "forward" is east, so the offset lands
    // on the longitude.
    Case const cases[] = {
        {"50 m forward, heading 0", 0, 50, 0, 50 / kLatMetre, 0},
        {"50 m forward, heading 90", 90, 50, 0, 0, 50 / lonMetre},
        {"10.7 m counts as 10", 0, 10.7, 0, 10 / kLatMetre, 0},
        {"-10.7 m counts as -10", 0, -10.7, 0, -10 / kLatMetre, 0},
        {"20 m to starboard, heading 0", 0, 0, 20, 0, 20 / lonMetre},
    };
    start();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        vessel().setSetting(VS::ANCHOR_X, c.anchorX);
        vessel().setSetting(VS::ANCHOR_Y, c.anchorY);
        m_ship->setHdg(c.heading, 0);
        m_ship->SetPosition(60.0, 25.0, 0, 0, 0, 0);
        QSignalSpy enabled(m_ship.get(), &OwnShip::anchorWatchEnabledChanged);
        ASSERT_TRUE(m_ship->activateAnchorWatch(250));
        EXPECT_NEAR(vessel().getSetting(VS::ANCHOR_WATCH_LAT).toDouble(), 60.0 + c.dLat, 1e-10);
        EXPECT_NEAR(vessel().getSetting(VS::ANCHOR_WATCH_LON).toDouble(), 25.0 + c.dLon, 1e-10);
        EXPECT_NEAR(property(1044).toDouble(), 60.0 + c.dLat, 1e-10);
        EXPECT_NEAR(property(1043).toDouble(), 25.0 + c.dLon, 1e-10);
        EXPECT_EQ(vessel().getSetting(VS::ANCHOR_WATCH_RADIUS).toDouble(), 250.0);
        EXPECT_TRUE(vessel().getSetting(VS::ANCHOR_WATCH_ENABLED).toBool());
        ASSERT_EQ(enabled.count(), 1);
        // Activation announces {true, true}. A restore after a restart announces {true, false},
        // and deactivation announces {false, false}.
        EXPECT_EQ(enabled[0], (QVariantList{true, true}));
    }
    std::vector<std::string> const calls = sceneCalls();
    ASSERT_GE(calls.size(), 6u);
    // Property 1061 is set to false first, then the radius, latitude, longitude and 1041 (true),
    // and only then is updateAnchorWatch called.
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 6),
              (std::vector<std::string>{"1061", "1042", "1044", "1043", "1041", "updateAnchorWatch"}));
    EXPECT_EQ(property(1061), false);
    EXPECT_EQ(property(1041), true);
    EXPECT_EQ(property(1042).toDouble(), 250.0);
}

TEST_F(AnchorWatchTest, LeavingTheCircleRaisesTheAlertOnceAndReturningEndsIt)
{
    watchAtAnchor();
    fixAt(150);
    fixAt(160);
    fixAt(170);
    // The first fix outside looks up filtered alerts, removes 3031 and raises 3032 with escalation
    // to 3031. Later fixes outside only look, so the alert is raised once.
    EXPECT_EQ(alertCalls(), (std::vector<std::string>{"getFilteredAlerts 0", "remove 3031", "raiseWithEscalation 3032",
                                                      "getFilteredAlerts 0", "getFilteredAlerts 0"}));
    auto const calls = m_alerts->calls();
    ASSERT_GE(calls.size(), 3u);
    sim::AlertCall const raise = calls[2];
    EXPECT_EQ(raise.priority, 1);
    EXPECT_EQ(raise.category, 0);
    EXPECT_EQ(raise.title, L"Anchor watch");
    EXPECT_EQ(raise.text, L"Anchor watch");
    EXPECT_EQ(raise.displayText, L"Anchor watch");
    EXPECT_EQ(raise.escalationCategory, 0);
    // The escalation to 3031 is due 120000 after the raise, measured on the clock set in SetUp.
    EXPECT_EQ(raise.escalationMs, 120000);
    EXPECT_EQ(raise.escalationName, L"Anchor watch");
    EXPECT_EQ(raise.escalationId, 3031);
    ASSERT_EQ(m_alerts->standing().size(), 1u);

    m_alerts->clearCalls();
    fixAt(50);
    // Returning inside ends 3032 and then 3031, and leaving again raises 3032 anew.
    EXPECT_EQ(alertCalls(), (std::vector<std::string>{"end 3032", "end 3031"}));
    EXPECT_TRUE(m_alerts->standing().empty());
    fixAt(150);
    EXPECT_EQ(alertCalls().back(), "raiseWithEscalation 3032");
}

TEST_F(AnchorWatchTest, TheAlertEscalatesAfterTwoMinutesOutsideUnlessOwnShipReturns)
{
    watchAtAnchor();
    fixAt(150);
    // At 119999 after the raise only 3032 stands. The next unit of time brings the escalated 3031,
    // standing after 3032.
    m_now += 119999;
    fixAt(150);
    ASSERT_EQ(m_alerts->standing().size(), 1u);
    m_now += 1;
    fixAt(150);
    std::vector<std::int32_t> ids;
    for (auto const& alert : m_alerts->standing())
        ids.push_back(alert.id);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{3032, 3031}));
    // Still outside: the escalated alert stands and nothing new is raised.
    m_alerts->clearCalls();
    fixAt(160);
    EXPECT_EQ(alertCalls(), (std::vector<std::string>{"getFilteredAlerts 0"}));

    // Returning inside clears both alerts. Time spent inside afterwards, even 200000 later, raises
    // nothing.
    fixAt(0);
    EXPECT_TRUE(m_alerts->standing().empty());
    fixAt(150);
    fixAt(0);
    m_now += 200000;
    fixAt(0);
    EXPECT_TRUE(m_alerts->standing().empty());
}

// Fixes come every second: without a watch only the first looks for alerts standing from before,
// and none is ended that does not stand.
TEST_F(AnchorWatchTest, WhileNoWatchIsSetOnlyTheFirstFixLooksForStandingAlerts)
{
    start();
    m_ship->setHdg(0, 0);
    m_ship->SetPosition(60.0, 25.0, 0, 0, 0, 0);
    m_ship->SetPosition(61.0, 25.0, 0, 0, 0, 0);
    m_ship->SetPosition(62.0, 25.0, 0, 0, 0, 0);
    // Only the first fix queries 3032 and 3031. The later two fixes make no alert calls at all.
    EXPECT_EQ(alertCalls(), (std::vector<std::string>{"query 3032", "query 3031"}));
}

TEST_F(AnchorWatchTest, DeactivationTakesTheCircleAndTheAlertsAway)
{
    watchAtAnchor();
    fixAt(150);
    m_now += 120000;
    fixAt(150);
    ASSERT_EQ(m_alerts->standing().size(), 2u);
    m_alerts->clearCalls();
    QSignalSpy enabled(m_ship.get(), &OwnShip::anchorWatchEnabledChanged);
    // The alerts are removed in the order 3032 then 3031. The enabled setting and property 1041
    // both go false, updateAnchorWatch is the last scene call, and the circle is gone from the
    // scene.
    EXPECT_TRUE(m_ship->deactivateAnchorWatch());
    EXPECT_EQ(alertCalls(), (std::vector<std::string>{"remove 3032", "remove 3031"}));
    EXPECT_TRUE(m_alerts->standing().empty());
    ASSERT_EQ(enabled.count(), 1);
    EXPECT_EQ(enabled[0], (QVariantList{false, false}));
    EXPECT_FALSE(vessel().getSetting(VS::ANCHOR_WATCH_ENABLED).toBool());
    EXPECT_EQ(property(1041), false);
    EXPECT_EQ(sceneCalls().back(), "updateAnchorWatch");
    EXPECT_FALSE(m_main.sim().anchorCircle().has_value());
    // Without a watch the next fix outside raises nothing.
    fixAt(150);
    EXPECT_TRUE(m_alerts->standing().empty());

    // Again, with no watch on: the same answer.
    EXPECT_TRUE(m_ship->deactivateAnchorWatch());
    // A second deactivation with no watch still returns true and announces again.
    EXPECT_EQ(enabled.count(), 2);
}

TEST_F(AnchorWatchTest, AMissingSceneOrShellIsNamedAndRefuses)
{
    start();
    m_ship->setHdg(0, 0);
    m_ship->SetPosition(60.0, 25.0, 0, 0, 0, 0);
    vessel().setSetting(VS::ANCHOR_WATCH_ENABLED, false);

    // Without the main scene, activation fails with a logged line. The radius of 300 is still
    // saved, and deactivation also fails.
    m_withMainScene = false;
    QSignalSpy enabled(m_ship.get(), &OwnShip::anchorWatchEnabledChanged);
    EXPECT_FALSE(m_ship->activateAnchorWatch(300));
    EXPECT_TRUE(m_log->contains(4, "main scene is nullptr"));
    // Centre and radius are kept; the watch stays off.
    EXPECT_EQ(vessel().getSetting(VS::ANCHOR_WATCH_RADIUS).toDouble(), 300.0);
    EXPECT_FALSE(vessel().getSetting(VS::ANCHOR_WATCH_ENABLED).toBool());
    EXPECT_FALSE(m_ship->deactivateAnchorWatch());

    // Without the GUI, deactivation fails and names the GUI. Neither refusal announces anything.
    m_withGui = false;
    restartCapture();
    EXPECT_FALSE(m_ship->deactivateAnchorWatch());
    EXPECT_TRUE(m_log->contains(4, "gui is nullptr"));
    EXPECT_EQ(enabled.count(), 0);
}

TEST_F(AnchorWatchTest, ARestartSetsTheSavedCircleUpAgainAndAnnouncesIt)
{
    // A saved, enabled watch is restored after start(). No scene call has happened by the first
    // fix, so the test waits for the announcement {true, false}. The circle then carries the saved
    // centre and radius.
    vessel().setSetting(VS::ANCHOR_WATCH_LAT, 60.01);
    vessel().setSetting(VS::ANCHOR_WATCH_LON, 25.02);
    vessel().setSetting(VS::ANCHOR_WATCH_RADIUS, 150.0);
    vessel().setSetting(VS::ANCHOR_WATCH_ENABLED, true);
    QSignalSpy enabled(m_ship.get(), &OwnShip::anchorWatchEnabledChanged);
    start();
    m_ship->SetPosition(59.0, 24.0, 0, 0, 0, 0);
    EXPECT_TRUE(sceneCalls().empty());
    ASSERT_TRUE(testsupport::waitFor([&] { return enabled.count() > 0; }, "anchor watch restored"));
    EXPECT_EQ(enabled[0], (QVariantList{true, false}));
    std::optional<sim::AnchorCircle> const circle = m_main.sim().anchorCircle();
    ASSERT_TRUE(circle.has_value());
    EXPECT_EQ(circle->centre, QGeoCoordinate(60.01, 25.02));
    EXPECT_EQ(circle->radius, 150.0);
    EXPECT_TRUE(vessel().getSetting(VS::ANCHOR_WATCH_ENABLED).toBool());
    // Own ship lies far outside: the next fix raises the alert.
    m_ship->SetPosition(59.0, 24.0, 0, 0, 0, 0);
    EXPECT_EQ(alertCalls().back(), "raiseWithEscalation 3032");
}

TEST_F(AnchorWatchTest, AFailedRestoreSavesTheWatchOff)
{
    // With no main scene the restore fails. The enabled setting is saved as false, the error is
    // logged, and nothing is announced.
    vessel().setSetting(VS::ANCHOR_WATCH_ENABLED, true);
    m_withMainScene = false;
    QSignalSpy enabled(m_ship.get(), &OwnShip::anchorWatchEnabledChanged);
    start();
    ASSERT_TRUE(testsupport::waitFor([&] { return !vessel().getSetting(VS::ANCHOR_WATCH_ENABLED).toBool(); },
                                     "anchor watch saved off"));
    EXPECT_TRUE(m_log->contains(4, "main scene is nullptr"));
    EXPECT_EQ(enabled.count(), 0);
}

} // namespace
} // namespace vesseltest
