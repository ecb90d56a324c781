// The check cycle over own ship, the stand-in chart engine and alert manager: a fix starts a
// check, its outcome is drawn, stored and announced, the alerts follow the sample chart's dangers.

#include "OwnShipFixture.h"

#include "SimGroundCheck.h"
#include "settings/ChartSettings.h"
#include "settings/GroundingCheckSettings.h"
#include "voyage/GroundingCheck.h"
#include "voyage/UKCManager.h"

#include <QSignalSpy>

namespace vesseltest {
namespace {

using velmora::ecs::GroundingCheck;
using velmora::ecs::UKCManager;
using velmora::ecs::settings::ChartSettings;
using GS = velmora::ecs::settings::GroundingCheckSettings;

// The fixture wires a GroundingCheck to own ship, a UKC manager, the settings and the main scene,
// then sets the ship heading east at 10 knots. Each test drives it through fixes.
class GroundingCheckCycleTest : public OwnShipFixture {
protected:
    void SetUp() override
    {
        OwnShipFixture::SetUp();
        m_sdk->ownshipManager()->setScenes({m_main.sdkScene()});
        // The tests later read the drawn sector from layer 17.
        m_main.sdkScene()->createCustomLayer(17);
        start();
        m_ukc = std::make_unique<UKCManager>(nullptr);
        m_ukc->setSafetyDepth(10);
        m_ukc->setSafetyContour(10);
        m_ukc->setSafetyHeight(30);
        gc().setSetting(GS::GUARD_ZONE_ANGLE, 30);
        gc().setSetting(GS::DISTANCE_TYPE, 1);
        // Distance type 1 with length 2.0 makes each check's checkDistance 2.0.
        gc().setSetting(GS::DISTANCE_LENGTH_VALUE, 2.0);
        gc().setSetting(GS::DRAW_SECTOR, true);
        m_check = std::make_unique<GroundingCheck>(nullptr);
        m_check->setOwnShip(m_ship.get());
        m_check->setUkcManager(m_ukc.get());
        m_check->setSettings(m_owner.get());
        // Only the name "main" resolves to a scene. Any other name yields nullptr.
        m_check->setSceneAccess({[this]() -> velmora::ecs::gui::GuiBase* { return &m_gui; },
                                 [this](QString const& name) -> IScene* { return name == "main" ? &m_main : nullptr; }});
        ASSERT_TRUE(m_check->initialize());
        // The course and speed are set after initialize() and before any fix, so the first fix
        // already checks along 90°.
        m_ship->setCog(90);
        m_ship->setHdg(90, 0);
        m_ship->setSog(10);
    }
    void TearDown() override
    {
        // The check is shut down and released before m_ukc because it holds m_ukc's raw pointer.
        m_check->shutdown();
        m_check.reset();
        m_ukc.reset();
        OwnShipFixture::TearDown();
    }
    GS& gc() const { return *m_owner->groundingCheckSettings(); }
    // A fix, then the end of its check.
    void fix(double lat, double lon)
    {
        // The spy exists before the fix so that a check finishing at once is counted. The wait
        // also needs isChecking() false, because a fix may leave a second check waiting.
        QSignalSpy finished(m_check.get(), &GroundingCheck::groundingCheckFinished);
        m_ship->SetPosition(lat, lon, 0, 0, 0, 0);
        ASSERT_TRUE(testsupport::waitFor([&] { return finished.count() > 0 && !m_check->isChecking(); },
                                         "the check of the fix finished"));
    }
    std::vector<std::int32_t> standingIds() const
    {
        std::vector<std::int32_t> ids;
        for (sim::StandingAlert const& alert : m_alerts->standing())
            ids.push_back(alert.id);
        return ids;
    }

    std::unique_ptr<UKCManager> m_ukc;
    std::unique_ptr<GroundingCheck> m_check;
};

TEST_F(GroundingCheckCycleTest, HeadingForTheShoalRaisesOnlyTheSafetyContourAlert)
{
    fix(60.0, 4.95);
    ASSERT_EQ(m_sdk->groundCheck().checks().size(), 1u);
    GroundingCheckParameters const sent = m_sdk->groundCheck().checks().front();
    EXPECT_EQ(sent.safetyContour, 10);
    EXPECT_EQ(sent.checkDistance, 2.0);
    // Only 3031 is raised, with no navigational-hazard alert alongside it.
    EXPECT_EQ(standingIds(), std::vector<std::int32_t>{3031});
    sim::StandingAlert const alert = m_alerts->standing().front();
    EXPECT_EQ(alert.priority, 2);
    EXPECT_EQ(alert.title, L"Safety contour");
    EXPECT_EQ(alert.text, L"Crossing safety contour");
    EXPECT_FALSE(m_check->maneurZoneObjects().empty());
    EXPECT_TRUE(m_check->alertObjects().empty());

    std::shared_ptr<GroundingCheckParameters> parameters;
    std::shared_ptr<IGroundingCheckResults> results;
    m_check->getLastGroundingCheckResults(parameters, results);
    ASSERT_NE(parameters, nullptr);
    EXPECT_NE(results, nullptr);
    // Drawn: the result on the scene, the sector on layer 17.
    EXPECT_EQ(m_main.sim().journal().calls("showGroundingCheckResults").size(), 1u);
    EXPECT_GT(m_main.sim().layerDrawings().at(17).polyline.size(), 2);

    // Turned away into deep water the alert ends.
    m_ship->setCog(270);
    m_ship->setHdg(270, 0);
    fix(60.0, 4.95);
    EXPECT_TRUE(standingIds().empty());
}

TEST_F(GroundingCheckCycleTest, AWreckAheadIsANavigationalHazardWhosePriorityFollowsTheSetting)
{
    // The wreck at 58.0, 5.02 lies due east of the fix at 58.0, 5.0, so it is ahead on course 90.
    m_sdk->groundCheck().addObject(std::make_shared<sim::SimChartObject>(
        159, std::map<int, QVariant>{{187, 1.0}}, std::vector<QGeoCoordinate>{{58.0, 5.02}}));
    fix(58.0, 5.0);
    EXPECT_EQ(standingIds(), std::vector<std::int32_t>{3035});
    EXPECT_EQ(m_alerts->standing().front().priority, 1);
    EXPECT_EQ(m_alerts->standing().front().title, L"Nav. hazard");
    EXPECT_EQ(m_check->alertObjects().size(), 1u);

    // With ALERT_PRIORITY 1 the same wreck raises 3036 at priority 0 in place of 3035 at priority
    // 1.
    gc().setSetting(GS::ALERT_PRIORITY, 1);
    fix(58.0, 5.0);
    EXPECT_EQ(standingIds(), std::vector<std::int32_t>{3036});
    EXPECT_EQ(m_alerts->standing().front().priority, 0);
}

TEST_F(GroundingCheckCycleTest, AnEngineFailureStillEndsTheCheckWithAnEmptyResult)
{
    m_sdk->groundCheck().setFailing(true);
    // The capture is restarted so the log check below sees what this check writes.
    restartCapture();
    fix(60.0, 4.95);
    EXPECT_TRUE(m_log->contains(4, "failed to process gc"));
    std::shared_ptr<GroundingCheckParameters> parameters;
    std::shared_ptr<IGroundingCheckResults> results;
    m_check->getLastGroundingCheckResults(parameters, results);
    EXPECT_NE(parameters, nullptr);
    // The parameters are stored even though the engine produced no result.
    EXPECT_EQ(results, nullptr);
}

TEST_F(GroundingCheckCycleTest, WithoutACheckAreaTheEngineIsNotAsked)
{
    // A guard zone angle of 0 leaves no sector to check.
    gc().setSetting(GS::GUARD_ZONE_ANGLE, 0);
    fix(60.0, 4.95);
    EXPECT_TRUE(m_sdk->groundCheck().checks().empty());
    // The sector shows only own ship.
    EXPECT_EQ(m_main.sim().layerDrawings().at(17).polyline.size(), 2);
}

TEST_F(GroundingCheckCycleTest, FixesFasterThanChecksLeaveAtMostOneWaiting)
{
    QSignalSpy finished(m_check.get(), &GroundingCheck::groundingCheckFinished);
    // None of the twenty fixes waits for a check. Each one finds a check running.
    for (int i = 0; i < 20; ++i) {
        m_ship->SetPosition(60.0, 4.95 + i * 1e-5, 0, 0, 0, 0);
        EXPECT_TRUE(m_check->isChecking());
    }
    ASSERT_TRUE(testsupport::waitFor([&] { return !m_check->isChecking(); }, "the checks finished"));
    // The first fix and the latest waiting one.
    EXPECT_EQ(finished.count(), 2);
    // Only two checks reach the engine, so the eighteen fixes in between are replaced rather than
    // queued.
    ASSERT_EQ(m_sdk->groundCheck().checks().size(), 2u);
}

TEST_F(GroundingCheckCycleTest, AfterShutdownNoMoreChecksStart)
{
    fix(60.0, 4.95);
    // shutdown() drops the stored results and the manoeuvre zone objects.
    m_check->shutdown();
    EXPECT_TRUE(m_check->maneurZoneObjects().empty());
    std::shared_ptr<GroundingCheckParameters> parameters;
    std::shared_ptr<IGroundingCheckResults> results;
    m_check->getLastGroundingCheckResults(parameters, results);
    EXPECT_EQ(parameters, nullptr);
    // A fix after shutdown starts no check.
    m_ship->SetPosition(60.0, 4.96, 0, 0, 0, 0);
    EXPECT_FALSE(m_check->isChecking());
}

} // namespace
} // namespace vesseltest
