// The check GNSS time passes before it may set the clock: successive fixes that agree with each
// other and with the time between their arrivals, never a time before the software was built.

#include "service/GnssClockCheck.h"

#include <gtest/gtest.h>

#include <chrono>

#include <vector>

namespace {

using velmora::ecs::gui::GnssClockCheck;
using velmora::ecs::gui::GnssFix;
using Verdict = GnssClockCheck::Verdict;

// 14.12.2026 12:00:00 UTC and a build a year earlier.
constexpr std::int64_t kNoon = 1797249600000;
constexpr std::int64_t kBuilt = kNoon - 365LL * 86400000;

std::vector<Verdict> verdicts(std::vector<GnssFix> const& fixes)
{
    GnssClockCheck check(kBuilt);
    std::vector<Verdict> answers;
    for (GnssFix const& fix : fixes)
        answers.push_back(check.take(fix));
    return answers;
}

TEST(GnssClockCheckTest, OnlyFixesThatAgreeWithEachOtherAndWithTheElapsedTimeAreTrusted)
{
    constexpr std::int64_t k2099 = 4102488000000; // 31.12.2099 12:00:00
    struct Case {
        char const* what;
        std::vector<GnssFix> fixes;
        std::vector<Verdict> expected;
    };
    auto const U = Verdict::Unconfirmed;
    auto const C = Verdict::Confirmed;
    // The system clock is 10 minutes behind in every case: agreement is between the fixes, not
    // with the clock.
    std::int64_t const behind = 600000;
    std::vector<Case> const cases{
        {"one a second", {{kNoon, kNoon - behind}, {kNoon + 1000, kNoon - behind + 1000},
                          {kNoon + 2000, kNoon - behind + 2000}, {kNoon + 3000, kNoon - behind + 3100}},
         {U, U, C, C}},
        {"one sentence far in the future among good ones",
         {{kNoon, kNoon - behind}, {k2099, kNoon - behind + 1000}, {kNoon + 2000, kNoon - behind + 2000},
          {kNoon + 3000, kNoon - behind + 3000}, {kNoon + 4000, kNoon - behind + 4000}},
         {U, U, U, U, C}},
        {"the future repeated every second still needs three in a row, and is then beyond the window",
         {{k2099, kNoon}, {k2099 + 1000, kNoon + 1000}, {k2099 + 2000, kNoon + 2000}}, {U, U, Verdict::BeyondWindow}},
        {"a frozen receiver repeating its time", {{kNoon, kNoon}, {kNoon, kNoon + 1000}, {kNoon, kNoon + 2000}},
         {U, U, U}},
        {"a time running twice as fast", {{kNoon, kNoon}, {kNoon + 2000, kNoon + 1000}, {kNoon + 4000, kNoon + 2000}},
         {U, U, U}},
        {"too long a gap starts again",
         {{kNoon, kNoon}, {kNoon + 1000, kNoon + 1000}, {kNoon + 62000, kNoon + 62000},
          {kNoon + 63000, kNoon + 63000}, {kNoon + 64000, kNoon + 64000}},
         {U, U, U, U, C}},
        {"arrivals out of order", {{kNoon, kNoon}, {kNoon - 1000, kNoon - 1000}, {kNoon - 2000, kNoon - 2000}},
         {U, U, U}},
        {"within the tolerance", {{kNoon, kNoon}, {kNoon + 1500, kNoon + 1000}, {kNoon + 2500, kNoon + 2000}},
         {U, U, C}},
        {"just beyond it", {{kNoon, kNoon}, {kNoon + 1501, kNoon + 1000}, {kNoon + 2502, kNoon + 2000}},
         {U, U, U}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(verdicts(c.fixes), c.expected);
    }
}

// The window holds from the system clock and from the time last confirmed, which the module's own
// settings of the clock do not move: a receiver cannot walk the clock a window at a time.
TEST(GnssClockCheckTest, AConfirmedTimeFurtherFromTheClockThanTheWindowIsLeftToTheOfficer)
{
    constexpr std::int64_t kHour = 3600000;
    struct Case {
        char const* what;
        std::int64_t windowMs;
        std::int64_t clockErrorMs; // the receiver's time minus the system clock
        Verdict third;
        std::int64_t clockMovedMs = 0; // the system clock minus the time last confirmed
    };
    Case const cases[] = {
        {"a small correction", GnssClockCheck::kDefaultWindowMs, 10000, Verdict::Confirmed},
        {"a day ahead, the default window", GnssClockCheck::kDefaultWindowMs, 24 * kHour, Verdict::Confirmed},
        {"just beyond a day ahead", GnssClockCheck::kDefaultWindowMs, 24 * kHour + 1, Verdict::BeyondWindow},
        {"just beyond a day behind", GnssClockCheck::kDefaultWindowMs, -24 * kHour - 1, Verdict::BeyondWindow},
        {"a year ahead", GnssClockCheck::kDefaultWindowMs, 365 * 24 * kHour, Verdict::BeyondWindow},
        {"two hours in a window of one", kHour, 2 * kHour, Verdict::BeyondWindow},
        {"two hours in a window of three", 3 * kHour, 2 * kHour, Verdict::Confirmed},
        {"a day ahead of a clock already moved a day ahead", GnssClockCheck::kDefaultWindowMs, 24 * kHour - 60000,
         Verdict::BeyondWindow, 24 * kHour - 60000},
        {"an hour ahead of a clock already moved 23 h 30 min ahead", GnssClockCheck::kDefaultWindowMs, kHour,
         Verdict::BeyondWindow, 23 * kHour + 30 * 60000},
        {"back to the time last confirmed from a clock moved a day ahead", GnssClockCheck::kDefaultWindowMs,
         -24 * kHour + 60000, Verdict::Confirmed, 24 * kHour - 60000},
        {"a day behind a clock moved a day behind", GnssClockCheck::kDefaultWindowMs, -24 * kHour + 60000,
         Verdict::BeyondWindow, -24 * kHour + 60000},
        {"beyond the clock's window though at the time last confirmed", GnssClockCheck::kDefaultWindowMs,
         -48 * kHour, Verdict::BeyondWindow, 48 * kHour},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        GnssClockCheck check(kBuilt);
        check.setWindowMs(c.windowMs);
        std::vector<Verdict> answers;
        for (std::int64_t second = 0; second < 3; ++second)
            answers.push_back(
                check.take({kNoon + c.clockErrorMs + second * 1000, kNoon + second * 1000, c.clockMovedMs}));
        EXPECT_EQ(answers, (std::vector<Verdict>{Verdict::Unconfirmed, Verdict::Unconfirmed, c.third}));
    }
}

TEST(GnssClockCheckTest, AConfirmedTimeThatJumpsIsConfirmedAfreshAndMeasuredAgainstTheWindow)
{
    constexpr std::int64_t kYear = 365LL * 86400000;
    struct Case {
        char const* what;
        std::int64_t jumpMs;
        Verdict afterJump;
    };
    for (Case const& c : {Case{"a year ahead", kYear, Verdict::BeyondWindow}, Case{"half a year back", -kYear / 2, Verdict::BeyondWindow},
                          Case{"an hour ahead", 3600000, Verdict::Confirmed}}) {
        SCOPED_TRACE(c.what);
        GnssClockCheck check(kBuilt);
        std::vector<Verdict> answers;
        // Ten good fixes a second apart, then the receiver's time jumps and the sentences go on.
        for (std::int64_t second = 0; second < 13; ++second) {
            std::int64_t const jump = second >= 10 ? c.jumpMs : 0;
            answers.push_back(check.take({kNoon + second * 1000 + jump, kNoon + second * 1000}));
        }
        EXPECT_EQ(answers[9], Verdict::Confirmed);
        EXPECT_EQ(answers[10], Verdict::Unconfirmed) << "the jump breaks the agreement";
        EXPECT_EQ(answers[11], Verdict::Unconfirmed);
        EXPECT_EQ(answers[12], c.afterJump);
    }
}

TEST(GnssClockCheckTest, ATimeBeforeTheBuildIsNeverTrustedAndBreaksTheChain)
{
    std::int64_t const old = kBuilt - 10000;
    EXPECT_EQ(verdicts({{old, kNoon}, {old + 1000, kNoon + 1000}, {old + 2000, kNoon + 2000}}),
              (std::vector<Verdict>{Verdict::BeforeBuild, Verdict::BeforeBuild, Verdict::BeforeBuild}));
    EXPECT_EQ(verdicts({{kNoon, kNoon}, {kNoon + 1000, kNoon + 1000}, {old, kNoon + 2000}, {kNoon + 3000, kNoon + 3000},
                        {kNoon + 4000, kNoon + 4000}, {kNoon + 5000, kNoon + 5000}}),
              (std::vector<Verdict>{Verdict::Unconfirmed, Verdict::Unconfirmed, Verdict::BeforeBuild,
                                    Verdict::Unconfirmed, Verdict::Unconfirmed, Verdict::Confirmed}));
    // The module's own earliest time is its build's, which is not before this code was written.
    EXPECT_GE(GnssClockCheck::buildTimeMs(), 1797200000000);
    EXPECT_LE(GnssClockCheck::buildTimeMs(), std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  std::chrono::system_clock::now().time_since_epoch()).count());
}

TEST(GnssClockCheckTest, TheClockErrorIsTakenAtArrivalNotWhenTheDatumIsHandled)
{
    // The datum arrived with the clock right, and is handled 3 s later.
    GnssFix const fix{kNoon, kNoon};
    EXPECT_EQ(GnssClockCheck::clockErrorMs(fix), 0);
    EXPECT_EQ(GnssClockCheck::gnssTimeAt(fix, kNoon + 3000), kNoon + 3000);
    GnssFix const behind{kNoon, kNoon - 7000};
    EXPECT_EQ(GnssClockCheck::clockErrorMs(behind), 7000);
    EXPECT_EQ(GnssClockCheck::gnssTimeAt(behind, kNoon - 4000), kNoon + 3000);
}

} // namespace
