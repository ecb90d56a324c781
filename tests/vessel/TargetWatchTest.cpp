// The target watch: capacity alerts by kind of AIS target and the lost-target alerts of aids to
// navigation and AIS-SARTs, one cycle at a time.

#include "TargetsFixture.h"

namespace vesseltest {
namespace {

// High bits ORed into an id by addTargets; the capacity case expects 19 ids with only this bit to
// give "95" on the synthetic limit of 20.
constexpr unsigned long kSynthetic = 1UL << 61;
// With kSynthetic also set, as in the capacity case, 20 such ids reach "100" on the ASM limit yet
// leave the synthetic limit at "95", so they count only against the ASM limit.
constexpr unsigned long kAsm = 1UL << 62;
// The capacity case adds 40 ids with this bit and still expects no plain AIS alert against a limit
// of 20.
constexpr unsigned long kNoCount = 1UL << 63;

class TargetWatchTest : public TargetsFixture {
protected:
    // Ids are first, first+1, … ORed with flags; the flags sit far above any id used here, so ids
    // of different flag groups stay apart.
    void addTargets(unsigned long flags, int count, unsigned long first = 200000000)
    {
        for (int i = 0; i < count; ++i)
            ais().add(sim::SimTarget::Ais, flags | (first + static_cast<unsigned long>(i)));
    }
    // The capacity alerts standing for one limit key: "95", "100" or "".
    std::string capacityState(int key) const
    {
        // "100+95" means both alerts stand at once; the plain cases expect only "100" at or past
        // the limit.
        bool const full = standing("ais100_" + std::to_string(key) + ".3042").has_value();
        bool const nearly = standing("ais95_" + std::to_string(key) + ".3043").has_value();
        return full ? (nearly ? "100+95" : "100") : (nearly ? "95" : "");
    }
    // Mmsi is stored as int, which holds the nine-digit ids used here; the returned target lets a
    // test change its attributes later.
    std::shared_ptr<sim::SimTarget> lostStation(unsigned long mmsi, int kind, QVariant distance)
    {
        std::shared_ptr<sim::SimTarget> target = ais().add(sim::SimTarget::Ais, mmsi);
        target->setAttribute(sim::SimTarget::Mmsi, static_cast<int>(mmsi));
        target->setAttribute(sim::SimTarget::StationKind, kind);
        target->setAttribute(sim::SimTarget::Lost, true);
        target->setAttribute(sim::SimTarget::DistanceNm, distance);
        return target;
    }
    // Counts every "raise" recorded by the alert manager stub since the fixture was set up, not
    // per cycle; the bool adds as 0 or 1.
    int raisesOf(std::wstring const& name) const
    {
        int raises = 0;
        for (sim::AlertCall const& call : m_alerts->calls())
            raises += call.operation == "raise" && call.name == name;
        return raises;
    }
};

// The cases put the 95 alert at 95% of the limit rounded down: 23 of 25 (23.75), 19 of 20, 950 of
// 1000, with one fewer giving nothing.
TEST_F(TargetWatchTest, PlainAisTargetsAgainstTheirLimit)
{
    struct Case {
        int limit;
        int targets;
        char const* alerts;
    };
    Case const cases[] = {
        {1000, 949, ""}, {1000, 950, "95"}, {1000, 1000, "100"}, {1000, 1001, "100"},
        {25, 22, ""},    {25, 23, "95"},    {25, 24, "95"},      {25, 25, "100"},
        {20, 18, ""},    {20, 19, "95"},    {20, 20, "100"}, // the least limit the store keeps
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + " / " + std::to_string(c.targets));
        // Cleared each case so the counts of earlier cases do not add up.
        ais().clear();
        setTargetSetting(TargetsSettings::AIS_MAX_CAPACITY_AIS, c.limit);
        addTargets(0, c.targets);
        m_targets->watchCycle();
        EXPECT_EQ(capacityState(TargetsSettings::AIS_MAX_CAPACITY_AIS), c.alerts);
    }
    // The last case left the limit at 20, so it is set back before the texts are checked.
    setTargetSetting(TargetsSettings::AIS_MAX_CAPACITY_AIS, 1000);
    ais().clear();
    addTargets(0, 1000);
    m_targets->watchCycle();
    auto const alert = standing("ais100_12.3042");
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->priority, 1);
    EXPECT_EQ(alert->title, L"Targets limit");
    EXPECT_EQ(alert->text, L"AIS targets capacity has been exceeded - 100%");
    ais().clear();
    // 960 lies between 950 and 1000, so the 100 alert raised just before gives way to the 95 alert
    // alone.
    addTargets(0, 960);
    m_targets->watchCycle();
    auto const nearly = standing("ais95_12.3043");
    ASSERT_TRUE(nearly);
    EXPECT_EQ(nearly->priority, 0);
    EXPECT_EQ(nearly->text, L"AIS targets capacity is about to be exceeded - 95%");
}

TEST_F(TargetWatchTest, SyntheticAndAsmTargetsCountOnlyAgainstTheirOwnLimits)
{
    for (auto key : {TargetsSettings::AIS_MAX_CAPACITY_AIS, TargetsSettings::AIS_MAX_CAPACITY_AIS_SYNTH,
                     TargetsSettings::AIS_MAX_CAPACITY_ASM})
        setTargetSetting(key, 20);
    addTargets(kSynthetic, 19, 100);
    addTargets(kAsm | kSynthetic, 20, 200);
    addTargets(kNoCount, 40, 300);
    m_targets->watchCycle();
    EXPECT_EQ(capacityState(TargetsSettings::AIS_MAX_CAPACITY_AIS), "");
    EXPECT_EQ(capacityState(TargetsSettings::AIS_MAX_CAPACITY_AIS_SYNTH), "95");
    EXPECT_EQ(capacityState(TargetsSettings::AIS_MAX_CAPACITY_ASM), "100");
    EXPECT_EQ(standing("ais95_13.3043")->text, L"AIS synth targets capacity is about to be exceeded - 95%");
    EXPECT_EQ(standing("ais100_14.3042")->text, L"AIS ASM capacity has been exceeded - 100%");
}

TEST_F(TargetWatchTest, LostAidsAndSartsWithinTheDistanceRaiseOnce)
{
    // The cases expect a target exactly at this distance to alert and one at 10.000001 not to.
    setTargetSetting(TargetsSettings::AIS_ATON_SART_ALERT_DISTANCE, 10.0);
    struct Case {
        char const* name;
        int kind;
        QVariant distance;
        bool atonAlert;
        bool sartAlert;
        bool raised;
    };
    Case const cases[] = {
        {"AtoN at the limit", 7, 10.0, true, true, true},
        {"virtual AtoN at the limit", 8, 10.0, true, true, true},
        {"AtoN just beyond", 7, 10.000001, true, true, false},
        {"AtoN without its switch", 7, 1.0, false, true, false},
        {"SART near", 6, 1.0, true, true, true},
        {"SART without its switch", 6, 1.0, true, false, false},
        {"SART at an unknown distance", 6, std::nan(""), true, true, true},
        {"vessel", 2, 1.0, true, true, false},
        {"AtoN without a distance", 7, QVariant(), true, true, false},
    };
    // Each case takes a fresh id, so its alert key and raise count stay apart from the lost
    // targets of earlier cases, which remain in the book.
    unsigned long mmsi = 992000001;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        setTargetSetting(TargetsSettings::AIS_ATON_ALERT, c.atonAlert);
        setTargetSetting(TargetsSettings::AIS_SART_ALERT, c.sartAlert);
        lostStation(++mmsi, c.kind, c.distance);
        // Two cycles over the same lost target must still give one raise, which raisesOf checks.
        m_targets->watchCycle();
        m_targets->watchCycle();
        std::string const key = "Lost" + std::to_string(mmsi) + ".3052";
        ASSERT_EQ(standing(key).has_value(), c.raised);
        EXPECT_EQ(raisesOf(L"Lost" + std::to_wstring(mmsi)), c.raised ? 1 : 0);
        if (c.raised) {
            EXPECT_EQ(standing(key)->title, L"Lost target");
            EXPECT_EQ(standing(key)->text, L"Lost target " + std::to_wstring(mmsi));
            EXPECT_EQ(standing(key)->priority, 1);
        }
    }
}

TEST_F(TargetWatchTest, TheAlertOfATargetThatLeavesIsRemovedAndALaterLossRaisesAgain)
{
    lostStation(992100001, 7, 2.0);
    m_targets->watchCycle();
    ASSERT_TRUE(standing("Lost992100001.3052"));

    // No longer lost but still known: the alert stays.
    ais().target(992100001)->setAttribute(sim::SimTarget::Lost, false);
    m_targets->watchCycle();
    EXPECT_TRUE(standing("Lost992100001.3052"));

    // Removing the target from the book is what takes its alert down.
    ais().remove(992100001);
    m_targets->watchCycle();
    EXPECT_FALSE(standing("Lost992100001.3052"));

    lostStation(992100001, 7, 2.0);
    m_targets->watchCycle();
    EXPECT_TRUE(standing("Lost992100001.3052"));
    // One raise from the first loss and one from the loss after removal.
    EXPECT_EQ(raisesOf(L"Lost992100001"), 2);
}

TEST_F(TargetWatchTest, WithoutTheAlertManagerNothingIsDoneNotEvenTheSelectionUpkeep)
{
    std::shared_ptr<sim::SimTarget> vessel = ais().add(sim::SimTarget::Ais, 273000001);
    m_targets->selectTarget(vessel);
    // With no alert manager the cycle leaves the selection on a target already gone from the book;
    // once the manager is back, the next cycle clears it.
    app()->setAlertManager({});
    ais().remove(273000001);
    m_targets->watchCycle();
    EXPECT_EQ(m_targets->getSelectedTarget(), vessel);
    app()->setAlertManager(m_alerts);
    m_targets->watchCycle();
    EXPECT_EQ(m_targets->getSelectedTarget(), nullptr);
}

} // namespace
} // namespace vesseltest
