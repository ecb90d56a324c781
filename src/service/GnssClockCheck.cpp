/*
 * Decides, fix by fix, whether GNSS time may set the clock. take keeps the previous fix and a
 * count of agreeing fixes in a row, resets the count on any time before the build, and grades a
 * confirmed time against the window.
 */
#include "GnssClockCheck.h"

#include <cstdlib>

namespace velmora::ecs::gui {

GnssClockCheck::GnssClockCheck(std::int64_t earliestMs) : m_earliestMs(earliestMs) {}

std::int64_t GnssClockCheck::buildTimeMs()
{
    return static_cast<std::int64_t>(ECS_BUILD_TIME_SECONDS) * 1000;
}

GnssClockCheck::Verdict GnssClockCheck::take(GnssFix const& fix)
{
    std::optional<GnssFix> const previous = m_last;
    m_last = fix;
    if (fix.gnssMs < m_earliestMs) {
        m_agreeing = 0;
        return Verdict::BeforeBuild;
    }
    bool agrees = false;
    if (previous) {
        std::int64_t const elapsed = fix.arrivalMs - previous->arrivalMs;
        std::int64_t const advance = fix.gnssMs - previous->gnssMs;
        agrees = elapsed >= 0 && elapsed <= kLongestGapMs && std::llabs(advance - elapsed) <= kAgreementMs;
    }
    // A disagreeing fix starts a new chain of one, so after a jump kFixesNeeded fresh agreeing
    // fixes are needed.
    m_agreeing = agrees ? m_agreeing + 1 : 1;
    if (m_agreeing < kFixesNeeded)
        return Verdict::Unconfirmed;
    bool const beyond = std::llabs(clockErrorMs(fix)) > m_windowMs ||
                        std::llabs(fix.gnssMs - confirmedTimeAt(fix)) > m_windowMs;
    return beyond ? Verdict::BeyondWindow : Verdict::Confirmed;
}

} // namespace velmora::ecs::gui
