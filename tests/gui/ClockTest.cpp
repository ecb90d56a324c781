// The clock's text: it changes just past each whole second, or with own ship's fix where the fixes
// follow the whole seconds closely, so that the window draws the fix and the clock in one frame.

#include "gui/CommonModel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

using velmora::ecs::gui::CommonModel;

QDateTime at(char const* time)
{
    return QDateTime(QDate(2026, 5, 4), QTime::fromString(QString::fromLatin1(time), QStringLiteral("hh:mm:ss.zzz")));
}

TEST(ClockTest, TheNextChangeComesJustPastTheSecondOrWithTheFixThatFollowsIt)
{
    struct Case {
        char const* now;
        char const* lastFix; // empty: none
        int ms;
    };
    Case const cases[] = {
        {"12:00:00.400", "", 605},             // no fixes: on the second
        {"12:00:00.998", "", 7},               // just before a second
        {"12:00:00.000", "", 1005},            // on a second
        {"12:00:00.400", "12:00:00.050", 900}, // fixes 50 ms past the seconds: wait for the next one
        {"12:00:01.100", "12:00:00.299", 1200},
        {"12:00:00.400", "12:00:00.300", 605}, // fixes too long after the seconds
        {"12:00:00.400", "11:59:58.050", 605}, // fixes stopped
        {"12:00:00.400", "12:00:01.050", 605}, // a fix from the future says nothing
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.now) + " after a fix at " + c.lastFix);
        QDateTime const lastFix = *c.lastFix ? at(c.lastFix) : QDateTime();
        EXPECT_EQ(CommonModel::msToNextTick(at(c.now), lastFix), c.ms);
    }
}

TEST(ClockTest, AFixAfterTheSecondTurnedChangesTheClockWithIt)
{
    CommonModel clock(nullptr);
    QDateTime now = at("12:00:00.020");
    clock.setClock([&now] { return now; });
    clock.onOwnShipFix();
    EXPECT_EQ(clock.time(), QTime(12, 0, 0).toString(Qt::TextDate));
    QSignalSpy changed(&clock, &CommonModel::timeChanged);

    // Another fix in the same second changes nothing.
    now = at("12:00:00.600");
    clock.onOwnShipFix();
    EXPECT_EQ(changed.count(), 0);

    // The first fix of the next second shows it.
    now = at("12:00:01.040");
    clock.onOwnShipFix();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(clock.time(), QTime(12, 0, 1).toString(Qt::TextDate));
}

// The date is written in the operator's format from the moment it is chosen, not a second later.
TEST(ClockTest, ADateFormatChosenRewritesTheDateAtOnce)
{
    CommonModel clock(nullptr);
    clock.setClock([] { return at("12:00:00.020"); });
    clock.onOwnShipFix();
    EXPECT_EQ(clock.date(), "04.05.2026");
    struct Case {
        int format;
        char const* date;
    };
    for (Case const c : {Case{1, "2026.05.04"}, Case{2, "05.04.2026"}, Case{0, "04.05.2026"}}) {
        clock.setDateFormat(c.format);
        EXPECT_EQ(clock.date(), c.date) << c.format;
        EXPECT_EQ(clock.date(), QDate(2026, 5, 4).toString(clock.getDateFormat())) << c.format;
    }
}

} // namespace
