#pragma once
// Whether GNSS time may set the system clock. A receiver's time is not authenticated and one
// sentence may carry any date, so a time is trusted only when successive fixes agree with each
// other and advance as much as the time that passed between their arrivals, and never when it
// lies before the software was built. Times are compared with the system clock at the datum's
// arrival, so a datum handled late does not set the clock back by its delay. A steady receiver
// may still be wrong by years (a spoofed or badly set one): a confirmed time further than a window
// from the system clock, or from the time last confirmed (the clock at start-up or as the officer
// set it, carried on by a clock that settings do not move), is left to the officer. The second
// measure keeps a receiver from walking the clock a window at a time through automatic settings.
// A time that jumps breaks the agreement, so the new time is confirmed afresh and measured
// against the window again.
//
// Plain C++, no Qt: owned by the time model on the GUI thread.

#include <cstdint>
#include <optional>

namespace velmora::ecs::gui {

struct GnssFix {
    std::int64_t gnssMs = 0;    // the receiver's time, milliseconds since the epoch, UTC
    std::int64_t arrivalMs = 0; // the system clock when the datum arrived
    // How far the system clock had been moved from the time last confirmed when the datum arrived.
    std::int64_t clockMovedMs = 0;
};

class GnssClockCheck {
public:
    enum class Verdict {
        Confirmed,    // this fix and the ones before it agree: its time may be trusted
        BeyondWindow, // confirmed, but further from the system clock or the time last confirmed
                      // than the window: the officer decides
        Unconfirmed,  // not yet enough agreeing fixes (or it disagrees with the one before)
        BeforeBuild,  // a time earlier than the software: never trusted
    };

    // Fixes that must agree in a row, the first included.
    static constexpr int kFixesNeeded = 3;
    // How far a fix's advance may differ from the time between the arrivals (the arrival is
    // stamped after the serial line and the sensor manager); less than the usual second between
    // sentences, so that a receiver repeating one time never agrees with itself.
    static constexpr std::int64_t kAgreementMs = 500;
    // Fixes further apart than this do not confirm each other: the chain starts again.
    static constexpr std::int64_t kLongestGapMs = 60000;

    // How far a confirmed time may lie from the system clock, and from the time last confirmed,
    // unless the officer says otherwise.
    static constexpr std::int64_t kDefaultWindowMs = 24LL * 3600 * 1000;

    // `earliestMs`: no trusted time lies before it (the build time of the software).
    explicit GnssClockCheck(std::int64_t earliestMs = buildTimeMs());

    // The window for the fixes taken from now on (the setting may change at any time).
    void setWindowMs(std::int64_t windowMs) { m_windowMs = windowMs; }
    std::int64_t windowMs() const { return m_windowMs; }

    Verdict take(GnssFix const& fix);

    // The last fix taken, whatever its verdict.
    std::optional<GnssFix> const& lastFix() const { return m_last; }
    // The receiver's time at `nowMs` of the system clock, extrapolated from the fix.
    static std::int64_t gnssTimeAt(GnssFix const& fix, std::int64_t nowMs) { return fix.gnssMs + (nowMs - fix.arrivalMs); }
    // How far the system clock was off the fix when it arrived (positive: the clock is behind).
    static std::int64_t clockErrorMs(GnssFix const& fix) { return fix.gnssMs - fix.arrivalMs; }
    // The time last confirmed, carried on to the fix's arrival.
    static std::int64_t confirmedTimeAt(GnssFix const& fix) { return fix.arrivalMs - fix.clockMovedMs; }

    // The time the software was built (the last commit's time when built from a clone).
    static std::int64_t buildTimeMs();

private:
    std::int64_t m_earliestMs;
    std::int64_t m_windowMs = kDefaultWindowMs;
    std::optional<GnssFix> m_last;
    int m_agreeing = 0;
};

} // namespace velmora::ecs::gui
