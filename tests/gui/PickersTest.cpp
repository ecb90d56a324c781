// Date and time pickers: calendar acceptance and seconds, range selection and acceptance, linked
// months and the clock dial's rings.

#include "HarnessTest.h"

#include <QDateTime>
#include <QTest>

#include <cmath>

namespace {

// Fixture for the date and time pickers: builds QML pickers and calls their functions with
// QVariant arguments.
class PickersTest : public guitest::HarnessTest {
protected:
    // Expected values are built in local time, the same as the pickers, so they hold in any time
    // zone the tests run in.
    static qint64 localSeconds(int year, int month, int day, int hour, int minute, int second = 0)
    {
        return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime).toSecsSinceEpoch();
    }
    // Calls a QML function with at most five arguments, since the array holds five. Unused slots
    // stay default-constructed QGenericArgument, which invokeMethod ignores, and the var return
    // value is taken and thrown away.
    static void invoke(QObject* object, char const* method, QVariantList const& arguments)
    {
        QVariant unused;
        QGenericArgument args[5];
        for (int i = 0; i < arguments.size(); ++i)
            args[i] = Q_ARG(QVariant, arguments[i]);
        EXPECT_TRUE(QMetaObject::invokeMethod(object, method, Q_RETURN_ARG(QVariant, unused), args[0], args[1],
                                              args[2], args[3], args[4]))
            << method;
    }
};

TEST_F(PickersTest, CalendarGivesMidnightForADateAndTheClockTimeWithTime)
{
    QObject* calendar = create("CalendarSelka.qml");
    ASSERT_TRUE(calendar);
    // Months are 0-based here, so 1 is February; 2024 is a leap year, so the 29th exists.
    invoke(calendar, "setDate", {29, 1, 2024});
    EXPECT_EQ(calendar->property("stringDateSelected").toString(), "29.02.2024");
    // While isTime is false the seconds are those of midnight; after isTime and setTime they are
    // those of 10:15 on the same day.
    EXPECT_EQ(call(calendar, "getSecondsScienceEpoch").toLongLong(), localSeconds(2024, 2, 29, 0, 0));
    calendar->setProperty("isTime", true);
    invoke(calendar, "setTime", {10, 15});
    EXPECT_EQ(call(calendar, "getSecondsScienceEpoch").toLongLong(), localSeconds(2024, 2, 29, 10, 15));

    // A date without its year is refused and the selected date stays 29.02.2024.
    call(calendar, "setDateFromString", "5.3");
    EXPECT_EQ(calendar->property("stringDateSelected").toString(), "29.02.2024");
    call(calendar, "setDateFromString", "05.03.2024");
    EXPECT_EQ(calendar->property("stringDateSelected").toString(), "05.03.2024");
}

TEST_F(PickersTest, CalendarAcceptsOnlyMomentsFromItsEarliestOne)
{
    QObject* calendar = create("CalendarSelka.qml", {{"isTime", true}});
    ASSERT_TRUE(calendar);
    QDate const today = QDate::currentDate();
    // The earliest moment is 01:00 today; 00:30 comes before it, while 01:00 itself is accepted,
    // so the bound is inclusive.
    calendar->setProperty("minDateSeconds", QDateTime(today, QTime(1, 0)).toSecsSinceEpoch());
    invoke(calendar, "setTime", {0, 30});
    EXPECT_FALSE(calendar->property("goodDate").toBool());
    EXPECT_FALSE(calendar->findChild<QObject*>("applyButton")->property("enabled").toBool());
    invoke(calendar, "setTime", {1, 0});
    EXPECT_TRUE(calendar->property("goodDate").toBool());
    EXPECT_TRUE(calendar->findChild<QObject*>("applyButton")->property("enabled").toBool());
}

TEST_F(PickersTest, RangeAcceptanceAndWholeDays)
{
    QObject* picker = create("Calendars.qml");
    ASSERT_TRUE(picker);
    // Without times a one-day range is acceptable: it starts at 00:00:00 and its stop is moved to
    // 23:59:59, so the range covers the whole day.
    invoke(picker, "setStartDateFromString", {"05.03.2024", ""});
    invoke(picker, "setStopDateFromString", {"05.03.2024", ""});
    EXPECT_TRUE(picker->property("isAcceptable").toBool());
    EXPECT_EQ(picker->property("startSecondsSinceEpoch").toLongLong(), localSeconds(2024, 3, 5, 0, 0, 0));
    EXPECT_EQ(picker->property("stopSecondsSinceEpoch").toLongLong(), localSeconds(2024, 3, 5, 23, 59, 59));

    picker->setProperty("isTime", true);
    struct Case { char const* start; char const* stop; bool acceptable; };
    // A stop before the start is refused and an equal one is accepted; the last case leaves the
    // start at 09:30, which the check after the loop reads.
    for (Case const& c : {Case{"12:00", "11:59", false}, Case{"12:00", "12:00", true}, Case{"09:30", "10:00", true}}) {
        invoke(picker, "setStartDateFromString", {"05.03.2024", c.start});
        invoke(picker, "setStopDateFromString", {"05.03.2024", c.stop});
        EXPECT_EQ(picker->property("isAcceptable").toBool(), c.acceptable) << c.start << " " << c.stop;
    }
    EXPECT_EQ(picker->property("startSecondsSinceEpoch").toLongLong(), localSeconds(2024, 3, 5, 9, 30));
}

TEST_F(PickersTest, RangeDaySelection)
{
    QObject* picker = create("Calendars.qml");
    ASSERT_TRUE(picker);
    // chooseDay takes a QDateTime; only the day of March 2024 changes between calls.
    auto choose = [&](int day) { invoke(picker, "chooseDay", {QDateTime(QDate(2024, 3, day), QTime(0, 0))}); };
    choose(10);
    EXPECT_EQ(picker->property("startDateString").toString(), "10.03.2024");
    EXPECT_EQ(picker->property("isEndSet").toInt(), 0);
    // A day before the chosen start replaces the start and sets no end, so the range is not yet
    // acceptable.
    choose(4);
    EXPECT_EQ(picker->property("startDateString").toString(), "04.03.2024");
    EXPECT_FALSE(picker->property("isAcceptable").toBool());
    choose(12);
    EXPECT_EQ(picker->property("stopDateString").toString(), "12.03.2024");
    EXPECT_TRUE(picker->property("isAcceptable").toBool());
    // After a complete range, the next day chosen starts a new range.
    choose(20);
    EXPECT_EQ(picker->property("startDateString").toString(), "20.03.2024");
    EXPECT_EQ(picker->property("isEndSet").toInt(), 0);
    // Choosing the start day again ends the range on that day, giving an acceptable one-day range.
    choose(20);
    EXPECT_EQ(picker->property("isEndSet").toInt(), 1);
    EXPECT_TRUE(picker->property("isAcceptable").toBool());
}

TEST_F(PickersTest, LinkedMonthsAcrossYearEnds)
{
    QObject* picker = create("Calendars.qml");
    ASSERT_TRUE(picker);
    auto months = [&] {
        // The picker keeps months 0-based, so one is added to show them as calendar months.
        return QString("%1/%2 %3/%4")
            .arg(picker->property("leftMonth").toInt() + 1).arg(picker->property("leftYear").toInt())
            .arg(picker->property("rightMonth").toInt() + 1).arg(picker->property("rightYear").toInt());
    };
    invoke(picker, "showLeft", {11, 2024});
    EXPECT_EQ(months(), "12/2024 1/2025");
    invoke(picker, "showLeft", {12, 2024});
    EXPECT_EQ(months(), "1/2025 2/2025");
    invoke(picker, "showLeft", {10, 2024});
    // Showing November on the right pulls the left calendar back to October, so the left stays one
    // month before the right.
    invoke(picker, "showRight", {10, 2024});
    EXPECT_EQ(months(), "10/2024 11/2024");
}

// The header boxes of the two calendars: a choice that would put the left calendar after the right one
// (or the right one before the left one) shows the other calendar's month.
TEST_F(PickersTest, RangeMonthAndYearBoxes)
{
    QObject* picker = create("Calendars.qml");
    ASSERT_TRUE(picker);
    auto months = [&] {
        return QString("%1/%2 %3/%4")
            .arg(picker->property("leftMonth").toInt() + 1).arg(picker->property("leftYear").toInt())
            .arg(picker->property("rightMonth").toInt() + 1).arg(picker->property("rightYear").toInt());
    };
    QObject* left = picker->findChild<QObject*>("leftCalendar");
    QObject* right = picker->findChild<QObject*>("rightCalendar");
    ASSERT_TRUE(left && right);
    auto choose = [&](QObject* calendar, char const* box, int index) {
        QObject* combo = calendar->findChild<QObject*>(box);
        ASSERT_TRUE(combo) << box;
        QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, index));
    };
    // Year boxes start at 1990: the year in a case becomes the index year - 1990, e.g. 2026 gives
    // 36.
    int const firstYear = 1990;

    // Months 0-based as the picker keeps them (3 is April); `value` a month box index or a year.
    struct Case { int leftMonth, leftYear, rightMonth, rightYear; bool onLeft; char const* box; int value; char const* shown; };
    for (Case const& c : {
             // Left April 2024 and right July 2024: June (index 5) stays before July and is taken,
             // while September (index 8) would pass July, so the left calendar shows July.
             Case{3, 2024, 6, 2024, true, "monthBox", 5, "6/2024 7/2024"},   // earlier than the right: taken
             Case{3, 2024, 6, 2024, true, "monthBox", 8, "7/2024 7/2024"},   // later: the right calendar's month
             Case{3, 2024, 6, 2025, true, "monthBox", 8, "9/2024 7/2025"},   // another year: taken
             Case{3, 2024, 6, 2025, true, "yearBox", 2026, "7/2025 7/2025"}, // later year: the right's month and year
             Case{3, 2024, 6, 2025, true, "yearBox", 2020, "4/2020 7/2025"},
             Case{3, 2024, 6, 2024, false, "monthBox", 1, "4/2024 4/2024"},  // earlier than the left: the left's
             Case{3, 2024, 6, 2024, false, "monthBox", 10, "4/2024 11/2024"},
             Case{3, 2024, 6, 2024, false, "yearBox", 2023, "4/2024 4/2024"},
             Case{3, 2024, 6, 2024, false, "yearBox", 2026, "4/2024 7/2026"},
         }) {
        picker->setProperty("leftMonth", c.leftMonth);
        picker->setProperty("leftYear", c.leftYear);
        picker->setProperty("rightMonth", c.rightMonth);
        picker->setProperty("rightYear", c.rightYear);
        // Year cases hold the year itself, month cases the box index.
        bool const isYear = QByteArray(c.box) == "yearBox";
        choose(c.onLeft ? left : right, c.box, isYear ? c.value - firstYear : c.value);
        EXPECT_EQ(months(), QString(c.shown)) << c.box << " " << c.value << (c.onLeft ? " left" : " right");
    }
    // The boxes show what the calendar shows, also after a corrected choice.
    EXPECT_EQ(right->findChild<QObject*>("yearBox")->property("currentText").toString(), "2026");
    // With the right calendar in June, September is corrected to June, and the left month box must
    // show "June" instead of the index that was chosen.
    picker->setProperty("leftMonth", 3);
    picker->setProperty("leftYear", 2024);
    picker->setProperty("rightMonth", 5);
    picker->setProperty("rightYear", 2024);
    choose(left, "monthBox", 8);
    EXPECT_EQ(left->findChild<QObject*>("monthBox")->property("currentText").toString(), "June");
}

TEST_F(PickersTest, RangeShownAgainOnOneMonthMovesTheRightCalendarOn)
{
    QObject* picker = create("Calendars.qml");
    ASSERT_TRUE(picker);
    auto rightMonth = [&] {
        return QString("%1/%2").arg(picker->property("rightMonth").toInt() + 1).arg(picker->property("rightYear").toInt());
    };
    // Both calendars are set to December 2024 while the picker is hidden; showing it again moves
    // the right calendar on to January 2025 and leaves the left where it is.
    picker->setProperty("visible", false);
    picker->setProperty("leftMonth", 11);
    picker->setProperty("leftYear", 2024);
    picker->setProperty("rightMonth", 11);
    picker->setProperty("rightYear", 2024);
    picker->setProperty("visible", true);
    // The move happens after the picker is shown, so the test polls for it.
    EXPECT_TRUE(testsupport::waitFor([&] { return rightMonth() == "1/2025"; }, "the right calendar moves on"));
    EXPECT_EQ(picker->property("leftMonth").toInt(), 11);

    // Different months stay as they are.
    picker->setProperty("visible", false);
    // The right calendar is now March 2025, which differs from the left's December 2024. The wait
    // gives any move time to happen before the check that none did.
    picker->setProperty("rightMonth", 2);
    picker->setProperty("visible", true);
    QTest::qWait(300);
    EXPECT_EQ(rightMonth(), "3/2025");
}

TEST_F(PickersTest, ClockDialRings)
{
    QObject* dial = create("Clockface.qml", {{"width", 240}, {"height", 240}});
    ASSERT_TRUE(dial);
    struct Case { int hour; int isPm; };
    // Hours 12 and 1 are on the outer ring (isPm 0); 0, 13 and 23 are on the inner one (isPm 1).
    for (Case const& c : {Case{12, 0}, Case{0, 1}, Case{13, 1}, Case{1, 0}, Case{23, 1}}) {
        invoke(dial, "setTime", {c.hour, 5});
        EXPECT_EQ(dial->property("isPm").toInt(), c.isPm) << c.hour;
    }
    // clear(false) gives the latest time, 23:59.
    invoke(dial, "clear", {false});
    EXPECT_EQ(dial->property("hours").toInt(), 23);
    EXPECT_EQ(dial->property("minutes").toInt(), 59);
    // The mark nearest to a point: 12 at the top of the outer ring, "00" at the top of the inner one.
    struct Point { double x; double y; int hour; };
    // On a 240 px dial the outer ring has a radius of about 100 px and the inner one about 60 px.
    // (120, 22) is 98 px above the centre, so it is 12; (120, 62) is 58 px above, so it is 0.
    // (218, 120) on the right is 3 and (178, 120) is 15.
    for (Point const& p : {Point{120, 22, 12}, Point{120, 62, 0}, Point{218, 120, 3}, Point{178, 120, 15}}) {
        QVariant chosen;
        QMetaObject::invokeMethod(dial, "hourAt", Q_RETURN_ARG(QVariant, chosen), Q_ARG(QVariant, p.x), Q_ARG(QVariant, p.y));
        EXPECT_EQ(chosen.toMap().value("hour").toInt(), p.hour) << p.x << "," << p.y;
    }
}

// A point of a 240 px dial: mark `index` of `count` on the ring of the given share of the diameter.
QPointF dialPoint(int index, int count, double share)
{
    // Index 0 lies at the top (-pi/2) and the index grows clockwise because screen y points down,
    // e.g. index 3 of 12 gives angle 0, the point (120 + radius, 120).
    double const angle = 2 * M_PI * index / count - M_PI / 2;
    // The radius is half of share times 240, e.g. 10/12 gives 100 px and 6/12 gives 60 px.
    double const radius = 240 * share / 2;
    return {120 + radius * std::cos(angle), 120 + radius * std::sin(angle)};
}

// Drives the dials through their press, move and release functions with points built by dialPoint.
class DialTest : public PickersTest {
protected:
    QObject* dial = nullptr;
    void make(char const* file)
    {
        dial = create(file, {{"width", 240}, {"height", 240}});
        ASSERT_TRUE(dial);
    }
    void pointer(char const* what, QPointF const& at)
    {
        invoke(dial, what, {at.x(), at.y()});
    }
    int value(char const* name) const { return dial->property(name).toInt(); }
    // outer12 is (120, 20), inner00 is (120, 60) and outer3 is (220, 120).
    QPointF const outer12 = dialPoint(0, 12, 10. / 12);
    QPointF const inner00 = dialPoint(0, 12, 6. / 12);
    QPointF const outer3 = dialPoint(3, 12, 10. / 12);
};

TEST_F(DialTest, HoursDragOnlyFromTheCurrentMark)
{
    make("Clockface.qml");
    invoke(dial, "setTime", {3, 0});
    // Held on the current mark: a drag that follows the pointer over both rings.
    pointer("press", outer3 + QPointF(-2, 1));
    ASSERT_TRUE(testsupport::waitFor([&] { return dial->property("dragging").toBool(); }, "the drag starts"));
    pointer("move", outer12);
    EXPECT_EQ(value("hours"), 12);
    EXPECT_EQ(value("isPm"), 0);
    pointer("move", inner00);
    EXPECT_EQ(value("hours"), 0);
    EXPECT_EQ(value("isPm"), 1);
    // Mark 8 on the inner ring is hour 20 (8 + 12).
    pointer("move", dialPoint(8, 12, 6. / 12));
    EXPECT_EQ(value("hours"), 20);
    pointer("release", dialPoint(8, 12, 6. / 12));
    EXPECT_FALSE(dial->property("dragging").toBool());
    EXPECT_EQ(value("hours"), 20);
    EXPECT_TRUE(testsupport::waitFor([&] { return value("isHours") == 0; }, "the minutes face after the drag"));

    // Held on another mark: nothing is chosen and the face stays.
    invoke(dial, "setTime", {3, 0});
    // The hours face is set again because the drag above turned to the minutes face.
    dial->setProperty("isHours", 1);
    // 12 is not the current mark 3, so a held press is refused and the moves after it change
    // nothing.
    pointer("press", outer12);
    ASSERT_TRUE(testsupport::waitFor([&] { return dial->property("holdRejected").toBool(); }, "the hold is refused"));
    pointer("move", outer12);
    pointer("release", outer12);
    EXPECT_EQ(value("hours"), 3);
    QTest::qWait(300);
    EXPECT_EQ(value("isHours"), 1);

    // A click (released before 50 ms) chooses the nearest mark and turns to the minutes face.
    pointer("press", outer12);
    pointer("release", outer12);
    EXPECT_EQ(value("hours"), 12);
    EXPECT_FALSE(dial->property("dragging").toBool());
    EXPECT_TRUE(testsupport::waitFor([&] { return value("isHours") == 0; }, "the minutes face after a click"));
}

TEST_F(DialTest, MinutesClickTakesFiveMinuteMarksAndDragAllMarks)
{
    make("Clockface.qml");
    invoke(dial, "setTime", {10, 7});
    dial->setProperty("isHours", 0);
    // Minute marks lie on a ring of 80 px radius. A click at minute 23 takes the nearest
    // five-minute mark, 25.
    pointer("press", dialPoint(23, 60, 8. / 12));
    pointer("release", dialPoint(23, 60, 8. / 12));
    EXPECT_EQ(value("minutes"), 25);

    // 25 is now the current mark, so holding there starts a drag that takes any minute, here 43.
    pointer("press", dialPoint(25, 60, 8. / 12));
    ASSERT_TRUE(testsupport::waitFor([&] { return dial->property("dragging").toBool(); }, "the drag starts"));
    pointer("move", dialPoint(43, 60, 8. / 12));
    EXPECT_EQ(value("minutes"), 43);
    pointer("release", dialPoint(43, 60, 8. / 12));
    // Without seconds the minutes face stays.
    QTest::qWait(300);
    // timeState 1 is the minutes face; Clockface has no seconds face to go on to.
    EXPECT_EQ(value("timeState"), 1);
    EXPECT_EQ(value("hours"), 10);

    // From 43 the five-minute mark 45 is nearer to a press on it than 43 itself: no drag.
    pointer("press", dialPoint(45, 60, 8. / 12));
    ASSERT_TRUE(testsupport::waitFor([&] { return dial->property("holdRejected").toBool(); }, "the hold is refused"));
    pointer("release", dialPoint(45, 60, 8. / 12));
    EXPECT_EQ(value("minutes"), 43);
}

TEST_F(DialTest, SecondsFaceFollowsTheMinutesFace)
{
    make("ClockfaceSeconds.qml");
    // clear(false) gives the latest time and clear(true) the earliest; hour 0 lies on the inner
    // ring, so isPm is 1.
    invoke(dial, "clear", {false});
    EXPECT_EQ(QString("%1:%2:%3").arg(value("hours")).arg(value("minutes")).arg(value("seconds")), "23:59:59");
    invoke(dial, "clear", {true});
    EXPECT_EQ(QString("%1:%2:%3").arg(value("hours")).arg(value("minutes")).arg(value("seconds")), "0:0:0");
    EXPECT_EQ(value("isPm"), 1);

    // Turning to timeState 1 also leaves the hours face, so isHours reads 0.
    dial->setProperty("timeState", 1);
    EXPECT_EQ(value("isHours"), 0);
    pointer("press", dialPoint(10, 60, 8. / 12));
    pointer("release", dialPoint(10, 60, 8. / 12));
    EXPECT_EQ(value("minutes"), 10);
    // A minutes click on this dial goes on to the seconds face, timeState 2.
    ASSERT_TRUE(testsupport::waitFor([&] { return value("timeState") == 2; }, "the seconds face"));
    // A click at second 39 takes the nearest five-second mark, 40, and leaves the minutes at 10.
    pointer("press", dialPoint(39, 60, 8. / 12));
    pointer("release", dialPoint(39, 60, 8. / 12));
    EXPECT_EQ(value("seconds"), 40);
    EXPECT_EQ(value("minutes"), 10);
    // Going back to the hours face brings timeState back to 0.
    dial->setProperty("isHours", 1);
    EXPECT_EQ(value("timeState"), 0);
}

TEST_F(PickersTest, SecondsPanelText)
{
    QObject* panel = create("MyClockSeconds.qml", {{"width", 300}, {"height", 360}});
    ASSERT_TRUE(panel);
    invoke(panel, "setStartTime", {7, 5, 9});
    // Each part is padded to two digits.
    EXPECT_EQ(panel->property("startTimeString").toString(), "07:05:09");
    QObject* dial = panel->property("dial").value<QObject*>();
    ASSERT_TRUE(dial);
    // The panel's text follows the dial's seconds, so a change on the dial alone shows in it.
    dial->setProperty("seconds", 42);
    EXPECT_EQ(panel->property("startTimeString").toString(), "07:05:42");
    invoke(panel, "clear", {false});
    EXPECT_EQ(panel->property("startTimeString").toString(), "23:59:59");
}

TEST_F(PickersTest, RangeLabelFromSeconds)
{
    QObject* label = create("CalendarRangeLabel.qml", {{"isTime", true}});
    ASSERT_TRUE(label);
    // The stop moment is 23:59 and the stop seconds come back as given, without the 59 seconds a
    // date-only stop gets.
    invoke(label, "setRangeFromSeconds", {localSeconds(2024, 3, 5, 8, 15), localSeconds(2024, 3, 7, 23, 59)});
    EXPECT_EQ(label->property("startDate").toString(), "05.03.2024");
    EXPECT_EQ(label->property("startTime").toString(), "08:15");
    EXPECT_EQ(label->property("stopDate").toString(), "07.03.2024");
    EXPECT_EQ(label->property("stopSecondsSinceEpoch").toLongLong(), localSeconds(2024, 3, 7, 23, 59));
}

// The logbook's picker (500 wide, times scale) with dates and times: the range and its times never
// lie over the buttons, and both stay inside the picker, on the bridge's scales.
TEST_F(PickersTest, TheRangeFooterKeepsTheDatesOffTheButtons)
{
    // The dates and the buttons are checked at each of the bridge's scales, with the picker's size
    // scaled the same way.
    for (double const scale : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(scale);
        harness.root()->setProperty("sf", scale);
        auto* picker = qobject_cast<QQuickItem*>(
            create("Calendars.qml", {{"isTime", true}, {"width", 500 * scale}, {"height", 300 * scale}}));
        ASSERT_TRUE(picker);
        // Choosing 5 and then 27 March completes a range, so the footer shows both dates with
        // their times.
        invoke(picker, "chooseDay", {QDateTime(QDate(2024, 3, 5), QTime(0, 0))});
        invoke(picker, "chooseDay", {QDateTime(QDate(2024, 3, 27), QTime(0, 0))});
        ASSERT_TRUE(picker->property("isEndSet").toBool());
        auto rect = [&](char const* name) {
            // Maps each item's own rectangle into the picker's coordinates; a missing item gives
            // an empty rectangle, which the asserts below refuse.
            QQuickItem* item = testsupport::findItem(picker, name);
            return item ? item->mapRectToItem(picker, QRectF(0, 0, item->width(), item->height())) : QRectF();
        };
        QRectF const dates = rect("rangeDates");
        QRectF const buttons = rect("rangeButtons");
        QRectF const whole(0, 0, picker->width(), picker->height());
        ASSERT_FALSE(dates.isEmpty());
        ASSERT_FALSE(buttons.isEmpty());
        EXPECT_FALSE(dates.intersects(buttons));
        EXPECT_TRUE(whole.contains(dates));
        EXPECT_TRUE(whole.contains(buttons));
        EXPECT_TRUE(rect("rangeFooter").contains(dates.united(buttons)));
        delete picker;
    }
    // The harness root is shared between tests, so the scale goes back to 1.
    harness.root()->setProperty("sf", 1.0);
}

// A range already shown (the logbook's) follows a new date format at once, not only with its next range.
TEST_F(PickersTest, TheRangeLabelFollowsTheDateFormatAtOnce)
{
    // Formats 0, 1 and 2 are dd.MM.yyyy, yyyy.MM.dd and MM.dd.yyyy, as the cases show.
    harness.common().setDateFormat(0);
    QObject* label = create("CalendarRangeLabel.qml", {{"isTime", true}});
    ASSERT_TRUE(label);
    invoke(label, "setRangeFromSeconds", {localSeconds(2024, 3, 5, 8, 15), localSeconds(2024, 3, 7, 23, 59)});
    label->setProperty("stopTime", "23:59");
    struct Case {
        int format;
        char const* fifth;
        char const* seventh;
    };
    // The loop ends on format 0, the one the test began with, so later tests start from it; the
    // times must stay the same at every switch.
    for (Case const& c : {Case{1, "2024.03.05", "2024.03.07"}, Case{2, "03.05.2024", "03.07.2024"},
                          Case{0, "05.03.2024", "07.03.2024"}}) {
        SCOPED_TRACE(c.format);
        harness.common().setDateFormat(c.format);
        EXPECT_EQ(label->property("startDate").toString(), c.fifth);
        EXPECT_EQ(label->property("stopDate").toString(), c.seventh);
        EXPECT_EQ(label->property("startTime").toString(), "08:15");
        EXPECT_EQ(label->property("stopTime").toString(), "23:59");
    }
    delete label;
}

// Every date the pickers show or read back is in the officer's date format: 5 March 2024 and the
// text of 7 March read back in it.
TEST_F(PickersTest, DatesShownAndReadInTheOfficersDateFormat)
{
    struct Case {
        int format;
        char const* fifth;
        char const* seventh;
    };
    for (Case const& c : {Case{0, "05.03.2024", "07.03.2024"}, Case{1, "2024.03.05", "2024.03.07"},
                          Case{2, "03.05.2024", "03.07.2024"}}) {
        SCOPED_TRACE(c.format);
        harness.common().setDateFormat(c.format);

        QObject* calendar = create("CalendarSelka.qml");
        ASSERT_TRUE(calendar);
        // Month 2 is March, since months are 0-based; the 7 March text is then read back in the
        // current format and must give midnight of that day.
        invoke(calendar, "setDate", {5, 2, 2024});
        EXPECT_EQ(calendar->property("stringDateSelected").toString(), c.fifth);
        call(calendar, "setDateFromString", c.seventh);
        EXPECT_EQ(call(calendar, "getSecondsScienceEpoch").toLongLong(), localSeconds(2024, 3, 7, 0, 0));

        QObject* picker = create("Calendars.qml");
        ASSERT_TRUE(picker);
        invoke(picker, "chooseDay", {QDateTime(QDate(2024, 3, 5), QTime(0, 0))});
        EXPECT_EQ(picker->property("startDateString").toString(), c.fifth);
        // A stop read from a date-only text covers the whole day, up to 23:59:59.
        invoke(picker, "setStopDateFromString", {c.seventh, ""});
        EXPECT_EQ(picker->property("stopDateString").toString(), c.seventh);
        EXPECT_EQ(picker->property("stopSecondsSinceEpoch").toLongLong(), localSeconds(2024, 3, 7, 23, 59, 59));

        QObject* label = create("CalendarRangeLabel.qml");
        ASSERT_TRUE(label);
        invoke(label, "setRangeFromSeconds", {localSeconds(2024, 3, 5, 8, 15), localSeconds(2024, 3, 7, 23, 59)});
        EXPECT_EQ(label->property("startDate").toString(), c.fifth);
        EXPECT_EQ(label->property("stopDate").toString(), c.seventh);

        QObject* dialog = create("Dialogs/RangePickerDialog.qml");
        ASSERT_TRUE(dialog);
        // The dialog's label shows today's date, written with the pattern of the current format.
        EXPECT_EQ(dialog->property("rangeLabel").value<QObject*>()->property("text").toString(),
                  QDate::currentDate().toString(c.format == 2 ? "MM.dd.yyyy" : c.format == 1 ? "yyyy.MM.dd" : "dd.MM.yyyy"));
        // Every object made in a pass is deleted before the next format is set.
        for (QObject* made : {calendar, picker, label, dialog})
            delete made;
    }
}

} // namespace
