// Safety values in force: derived from own ship and the water level in UKC mode, the operator's
// entries otherwise, pushed to both scenes; the mismatch message; the water-level countdown with
// its warning and alarm.

#include "OwnShipFixture.h"

#include "settings/ChartSettings.h"
#include "settings/EcsSettings.h"
#include "voyage/UKCManager.h"

#include <QSignalSpy>
#include <QTimer>

namespace vesseltest {
namespace {

using velmora::ecs::UKCManager;
using velmora::ecs::settings::ChartSettings;
using velmora::ecs::settings::EcsSettings;

constexpr int kSafetyHeightCode = 52034;
constexpr int kSafetyDepthCode = 52035;
// The exact text the manager is expected to show under UKCManager::kNoUkcSafety among the GUI's
// permanent messages; it is compared character for character.
char const kMismatchText[] = "UKC safety parameters do not match the entered values";

// Fixture with one UKCManager wired to the fixture's settings, own ship, GUI, two scenes (m_main
// and m_overview) and a clock the test moves by hand, so each test drives time and timer expiry
// itself.
class UKCManagerTest : public OwnShipFixture {
protected:
    void SetUp() override
    {
        // Runs before anything here touches m_owner, m_ship or the engine, all of which come from
        // the base fixture.
        OwnShipFixture::SetUp();
        // The chart store's own scene writes are not under test here.
        chart().setSceneAccess({[]() -> velmora::ecs::gui::GuiBase* { return nullptr; },
                                [](QString const&) -> IScene* { return nullptr; }});
        // Settings must load before the manager is made, because makeManager hands it this
        // settings owner and the tests rely on the chart defaults, such as the safety depth 30.0,
        // being present.
        ASSERT_TRUE(chart().loadSettings());
        start();
        // initialize() is left to each test, so a test can write the water level, its duration or
        // the mode before the manager first reads them.
        m_ukc = makeManager();
    }
    // A manager over the fixture's settings, own ship, scenes and clock.
    std::unique_ptr<UKCManager> makeManager()
    {
        auto manager = std::make_unique<UKCManager>(nullptr);
        manager->setSettings(m_owner.get());
        manager->setOwnShip(m_ship.get());
        // Scene lookup by name: "main" and "overview" map to the two test scenes and any other
        // name to nullptr, so the property checks see exactly what the manager pushed to each
        // scene.
        manager->setSceneAccess({[this]() -> velmora::ecs::gui::GuiBase* { return &m_gui; },
                                 [this](QString const& name) -> IScene* {
                                     return name == "main" ? &m_main : name == "overview" ? &m_overview : nullptr;
                                 }});
        // The clock returns m_now, which the tests advance in seconds (60 for a one-minute
        // duration, 300 for the wait after the warning); no real time has to pass.
        manager->setClock([this] { return m_now; });
        return manager;
    }
    void TearDown() override
    {
        // The manager holds raw pointers to the base fixture's settings, own ship and scenes, so
        // it is destroyed before the base teardown removes them.
        m_ukc.reset();
        OwnShipFixture::TearDown();
    }

    // Own ship's safety depth and height as the engine holds them, announced.
    void shipSafety(double depth, double height)
    {
        engineShip().setAttribute(static_cast<VesselAttributeCode>(kSafetyDepthCode), depth);
        engineShip().setAttribute(static_cast<VesselAttributeCode>(kSafetyHeightCode), height);
        // Emitted by hand so the manager re-reads the values just written into the engine's
        // own-ship record.
        emit m_ship->verticalDimensionsChanged();
    }
    EcsSettings& ecs() const { return *m_owner->ecsSettings(); }
    ChartSettings& chart() const { return *m_owner->chartSettings(); }
    static double property(TestScene const& scene, int code)
    {
        QVariant value;
        // An unset property gives kNaN, which fails any EXPECT_DOUBLE_EQ against a number instead
        // of matching a leftover value.
        return scene.sim().getProperty(static_cast<PortrayalParameterScene>(code), value) ? value.toDouble() : kNaN;
    }
    // Whether the mismatch stands is judged only by the presence of the kNoUkcSafety key among the
    // permanent messages.
    bool mismatchShown() const { return m_gui.permanentMessages().contains(UKCManager::kNoUkcSafety); }
    std::vector<std::int32_t> standingIds() const
    {
        std::vector<std::int32_t> ids;
        for (sim::StandingAlert const& alert : m_alerts->standing())
            ids.push_back(alert.id);
        return ids;
    }
    // Calls the timer slot directly, so a test expires the countdown at once instead of waiting
    // out the 60 s or 300 s interval; it runs even while the timer is inactive.
    void expire() { QMetaObject::invokeMethod(m_ukc.get(), "onTimerTimeout"); }
    // The manager's QTimer child; the tests read its active state and interval from it.
    QTimer* timer() const { return m_ukc->findChild<QTimer*>(); }

    TestScene m_overview;
    std::int64_t m_now = 1'700'000'000;
    std::unique_ptr<UKCManager> m_ukc;
};

TEST_F(UKCManagerTest, UkcModeDerivesTheValuesFromOwnShipAndTheWaterLevelAndPushesThemToBothScenes)
{
    ecs().setSetting(EcsSettings::EXCEEDING_WATER_LEVEL, 1.5);
    m_ukc->initialize();
    shipSafety(8.0, 30.0);
    // 8.0 - 1.5 = 6.5: in UKC mode the entered water level is taken off own ship's safety depth,
    // and the contour takes the same value, while the height gains it (30.0 + 1.5 = 31.5).
    EXPECT_DOUBLE_EQ(m_ukc->safetyDepth(), 6.5);
    EXPECT_DOUBLE_EQ(m_ukc->safetyContour(), 6.5);
    // Higher water leaves less room under a bridge.
    EXPECT_DOUBLE_EQ(m_ukc->safetyHeight(), 31.5);
    // Both scenes get the same values; property 3 follows the safety depth and property 2 the
    // contour, as the later single-scene checks with 7.5 and 5.0 confirm.
    for (TestScene const* scene : {&m_main, &m_overview}) {
        EXPECT_DOUBLE_EQ(property(*scene, 3), 6.5);
        EXPECT_DOUBLE_EQ(property(*scene, 2), 6.5);
    }
    // A new water level follows at once.
    ecs().setSetting(EcsSettings::EXCEEDING_WATER_LEVEL, 0.5);
    // 8.0 - 0.5 = 7.5, reached without any further call because the manager follows the
    // water-level setting itself.
    EXPECT_DOUBLE_EQ(m_ukc->safetyDepth(), 7.5);
    EXPECT_DOUBLE_EQ(property(m_overview, 3), 7.5);
}

TEST_F(UKCManagerTest, UnknownOwnShipSafetyValuesLeaveTheEnteredValuesInForce)
{
    chart().setSetting(ChartSettings::SAFETY_DEPTH, 12.0);
    chart().setSetting(ChartSettings::SAFETY_CONTOUR, 10.0);
    ecs().setSetting(EcsSettings::EXCEEDING_WATER_LEVEL, 1.5);
    // Both NaN, set before initialize(), so the manager starts with own ship's values unknown.
    shipSafety(kNaN, kNaN);
    restartCapture();
    m_ukc->initialize();
    EXPECT_DOUBLE_EQ(m_ukc->safetyDepth(), 12.0);
    EXPECT_DOUBLE_EQ(m_ukc->safetyContour(), 10.0);
    EXPECT_DOUBLE_EQ(property(m_main, 3), 12.0);
    EXPECT_TRUE(m_log->contains(3, "own ship's safety depth or safety height is unknown"));
    // With no derivable depth the UKC value reads NaN, and the chart entries 12.0 and 10.0 stay in
    // force and reach the scene.
    EXPECT_TRUE(std::isnan(m_ukc->getUKCSafetyDepth()));
    // Once own ship knows them, the derived values take over.
    shipSafety(8.0, 30.0);
    EXPECT_DOUBLE_EQ(m_ukc->safetyDepth(), 6.5);
}

TEST_F(UKCManagerTest, OperatorModeShowsTheMismatchWhileTheEntriesExceedTheDerivedValues)
{
    ecs().setSetting(EcsSettings::UKC_MANAGEMENT_ENABLED, false);
    ecs().setSetting(EcsSettings::EXCEEDING_WATER_LEVEL, 1.5);
    m_ukc->initialize();
    shipSafety(8.0, 30.0);
    // The chart's default safety depth 30.0 lies above the derived 6.5.
    EXPECT_DOUBLE_EQ(m_ukc->safetyDepth(), 30.0);
    EXPECT_DOUBLE_EQ(property(m_main, 3), 30.0);
    ASSERT_TRUE(mismatchShown());
    EXPECT_EQ(m_gui.permanentMessages().value(UKCManager::kNoUkcSafety), kMismatchText);

    // The operator's safety height follows VESSEL_HEIGHT_MAX here: 40.0 is not below the derived
    // 31.5, and depth 6.0 and contour 5.0 are not above 6.5, so no mismatch remains.
    vessel().setSetting(VesselSettings::VESSEL_HEIGHT_MAX, 40.0);
    shipSafety(8.0, 30.0);
    chart().setSetting(ChartSettings::SAFETY_DEPTH, 6.0);
    chart().setSetting(ChartSettings::SAFETY_CONTOUR, 5.0);
    EXPECT_FALSE(mismatchShown());
    EXPECT_DOUBLE_EQ(m_ukc->safetyContour(), 5.0);
    EXPECT_DOUBLE_EQ(property(m_overview, 2), 5.0);

    // A safety height below the derived 31.5 is a mismatch too.
    vessel().setSetting(VesselSettings::VESSEL_HEIGHT_MAX, 31.0);
    // 31.0 lies below the derived 31.5, so re-announcing own ship's values brings the message
    // back.
    shipSafety(8.0, 30.0);
    EXPECT_TRUE(mismatchShown());

    // Switching management on removes the message.
    ecs().setSetting(EcsSettings::UKC_MANAGEMENT_ENABLED, true);
    // In UKC mode the derived 6.5 replaces the operator's 6.0, and the message goes.
    EXPECT_FALSE(mismatchShown());
    EXPECT_DOUBLE_EQ(m_ukc->safetyDepth(), 6.5);
}

TEST_F(UKCManagerTest, SwitchingManagementOffRemovesBothWaterLevelAlerts)
{
    ecs().setSetting(EcsSettings::WATER_LEVEL_DURATION, 1);
    m_ukc->initialize();
    shipSafety(8.0, 30.0);
    // No level was entered, yet the first expiry raises the warning 3025 alone, since expire()
    // calls the slot directly.
    expire();
    EXPECT_EQ(standingIds(), (std::vector<std::int32_t>{3025}));
    ecs().setSetting(EcsSettings::UKC_MANAGEMENT_ENABLED, true);
    // Switching management on leaves the warning standing; only switching it off clears it.
    EXPECT_EQ(standingIds().size(), 1u);
    ecs().setSetting(EcsSettings::UKC_MANAGEMENT_ENABLED, false);
    EXPECT_TRUE(standingIds().empty());

    ecs().setSetting(EcsSettings::UKC_MANAGEMENT_ENABLED, true);
    // A new level restarts the countdown; two expiries 300 s apart then replace the warning with
    // the alarm 3024.
    ecs().setSetting(EcsSettings::EXCEEDING_WATER_LEVEL, 1.5);
    expire();
    m_now += 300;
    expire();
    EXPECT_EQ(standingIds(), (std::vector<std::int32_t>{3024}));
    ecs().setSetting(EcsSettings::UKC_MANAGEMENT_ENABLED, false);
    EXPECT_TRUE(standingIds().empty());
}

TEST_F(UKCManagerTest, FuzzyEqualWritesAnnounceNothing)
{
    QSignalSpy depth(m_ukc.get(), &UKCManager::safetyDepthChanged);
    QSignalSpy contour(m_ukc.get(), &UKCManager::safetyContourChanged);
    QSignalSpy height(m_ukc.get(), &UKCManager::safetyHeightChanged);
    QSignalSpy level(m_ukc.get(), &UKCManager::waterLevelChanged);
    // Each first write differs from the manager's current value and announces once.
    m_ukc->setSafetyDepth(6.5);
    m_ukc->setSafetyContour(6.5);
    m_ukc->setSafetyHeight(31.5);
    m_ukc->setWaterLevel(1.5);
    // An offset of 1e-14 and a relative change of 1e-13 fall inside the manager's tolerance, like
    // the exact repeats, so none of these four writes signals.
    m_ukc->setSafetyDepth(6.5 + 1e-14);
    m_ukc->setSafetyContour(6.5 * (1 + 1e-13));
    m_ukc->setSafetyHeight(31.5);
    m_ukc->setWaterLevel(1.5);
    EXPECT_EQ(depth.count(), 1);
    EXPECT_EQ(contour.count(), 1);
    EXPECT_EQ(height.count(), 1);
    EXPECT_EQ(level.count(), 1);
    // A NaN is never equal.
    m_ukc->setSafetyDepth(kNaN);
    m_ukc->setSafetyDepth(kNaN);
    // 1 from the first write plus one for each NaN write, because two NaN values never compare
    // equal.
    EXPECT_EQ(depth.count(), 3);
}

TEST_F(UKCManagerTest, TheWaterLevelGoesOutOfDateThenToZeroAndANewLevelStartsAgain)
{
    ecs().setSetting(EcsSettings::WATER_LEVEL_DURATION, 1);
    ecs().setSetting(EcsSettings::EXCEEDING_WATER_LEVEL, 1.5);
    m_ukc->initialize();
    ASSERT_TRUE(timer()->isActive());
    // A duration of 1 runs the countdown on a 60000 ms interval and reports one minute left.
    EXPECT_EQ(timer()->interval(), 60000);
    EXPECT_EQ(m_ukc->getWlControlTimeRemainigMin(), 1u);

    m_now += 60;
    // 60 s on the clock uses up the whole minute, before any expiry.
    EXPECT_EQ(m_ukc->getWlControlTimeRemainigMin(), 0u);
    expire();
    ASSERT_EQ(m_alerts->standing().size(), 1u);
    sim::StandingAlert const warning = m_alerts->standing().front();
    EXPECT_EQ(warning.id, 3025);
    EXPECT_EQ(warning.priority, 1);
    EXPECT_EQ(warning.title, L"Lvl corr. OOD");
    EXPECT_EQ(warning.text, L"Water level correction out of date");
    EXPECT_EQ(m_ukc->getWlControlTimeRemainigMin(), 0u);
    // After the warning the timer waits 300000 ms, that is 300 s, before zeroing the level.
    EXPECT_EQ(timer()->interval(), 300000);

    m_now += 300;
    expire();
    // The zeroing writes 0.0 into the setting itself, and the alarm 3024 replaces the warning.
    EXPECT_EQ(ecs().getSetting(EcsSettings::EXCEEDING_WATER_LEVEL).toDouble(), 0.0);
    EXPECT_EQ(m_ukc->waterLevel(), 0.0);
    ASSERT_EQ(m_alerts->standing().size(), 1u);
    sim::StandingAlert const alarm = m_alerts->standing().front();
    EXPECT_EQ(alarm.id, 3024);
    EXPECT_EQ(alarm.priority, 2);
    EXPECT_EQ(alarm.title, L"Lvl corr. 0");
    EXPECT_EQ(alarm.text, L"Water level correction set to zero");

    // A fresh entry clears the alarm and restarts the one-minute countdown on the 60000 ms
    // interval.
    ecs().setSetting(EcsSettings::EXCEEDING_WATER_LEVEL, 2.0);
    EXPECT_TRUE(m_alerts->standing().empty());
    EXPECT_EQ(m_ukc->getWlControlTimeRemainigMin(), 1u);
    EXPECT_EQ(timer()->interval(), 60000);

    // The remaining time never goes below zero.
    m_now += 600;
    EXPECT_EQ(m_ukc->getWlControlTimeRemainigMin(), 0u);
}

// The zero the control set is nobody's entry: nothing counts it down, the page reads as before the
// first entry ("not started"), and the alarm of the zeroing is the last word until the officer
// enters a level.
TEST_F(UKCManagerTest, ALevelZeroedByTheControlEndsTheControlUntilTheOfficerEntersOne)
{
    ecs().setSetting(EcsSettings::WATER_LEVEL_DURATION, 1);
    ecs().setSetting(EcsSettings::EXCEEDING_WATER_LEVEL, 1.5);
    m_ukc->initialize();
    m_now += 60;
    expire();
    m_now += 300;
    // Calls are cleared just before the zeroing expiry, so the count below sees that expiry and
    // everything after it.
    m_alerts->clearCalls();
    expire();
    ASSERT_EQ(m_ukc->waterLevel(), 0.0);
    EXPECT_EQ(standingIds(), (std::vector<std::int32_t>{3024}));

    EXPECT_FALSE(timer()->isActive()) << "a countdown of the zero would warn and zero again";
    // The zeroing also clears WATER_LEVEL_IS_INITIALIZED, the same state in which a freshly
    // initialized manager runs no countdown.
    EXPECT_FALSE(ecs().getSetting(EcsSettings::WATER_LEVEL_IS_INITIALIZED).toBool());
    EXPECT_EQ(m_ukc->getWlControlTimeRemainigMin(), 0u);
    m_now += 3600;
    EXPECT_EQ(m_ukc->getWlControlTimeRemainigMin(), 0u);
    int raised = 0;
    for (sim::AlertCall const& call : m_alerts->calls())
        raised += call.operation == "raise";
    EXPECT_EQ(raised, 1) << "the alarm of the zeroing only";

    // A later start of the bridge counts nothing down either.
    {
        // A second manager over the same settings, destroyed at the end of this block, before the
        // entry below.
        std::unique_ptr<UKCManager> const restarted = makeManager();
        restarted->initialize();
        EXPECT_FALSE(restarted->findChild<QTimer*>()->isActive());
    }

    // The officer's entry, even of 0, starts the control again.
    ecs().setSetting(EcsSettings::EXCEEDING_WATER_LEVEL, 0.0);
    // An entry of 0.0 equals the level already in force, yet it still clears the alarm and starts
    // the countdown.
    EXPECT_TRUE(m_alerts->standing().empty());
    EXPECT_TRUE(timer()->isActive());
    EXPECT_EQ(m_ukc->getWlControlTimeRemainigMin(), 1u);
}

TEST_F(UKCManagerTest, WithoutAnEnteredWaterLevelNoCountdownRuns)
{
    // Precondition: the fixture's settings start with no water level entered.
    ASSERT_FALSE(ecs().getSetting(EcsSettings::WATER_LEVEL_IS_INITIALIZED).toBool());
    m_ukc->initialize();
    EXPECT_FALSE(timer()->isActive());
    EXPECT_EQ(m_ukc->getWlControlTimeRemainigMin(), 0u);
}

} // namespace
} // namespace vesseltest
