// The printed route documents: the summary values, the waypoint table with its columns, units and
// first and last waypoint rules, the only-named filter, the column choice and the event marks, over
// the stand-in chart engine (which measures rhumb-line legs). Time zone UTC (test main).

#include "PrintedTables.h"
#include "SimChartEngine.h"
#include "TestSupport.h"
#include "planning/RoutePrintDocuments.h"

#include <QDateTime>

#include <cmath>

namespace planningtest {
namespace {

using namespace velmora::ecs::gui;

// Text the tests expect in a date cell whose time is unset, such as the first waypoint's ETA, the
// last waypoint's ETD or a route ETD of zero.
QString const kNoDate = QStringLiteral("--.--.---- --:--");
// Text the tests expect for a stay time that is not shown, both for the first and last waypoints
// and for any negative number of seconds.
QString const kNoTime = QStringLiteral("__d __h __m");

// Latitude steps along a meridian that QGeoCoordinate (a sphere of 6371.0072 km) measures as
// exactly one nautical mile (0.999 minutes of latitude on that sphere).
double const kMileOfLatitude = 1852.0 / 6371007.2 * 180.0 / M_PI;

// Epoch seconds of a UTC moment on the given day of the month these tests use; with UTC as the
// test time zone the printed time of day equals the arguments, so at(10, 8, 0) prints as 08:00.
qint64 at(int day, int hour, int minute)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), Qt::UTC).toSecsSinceEpoch();
}

// Builds a waypoint `miles` nautical miles north of latitude 60 on the meridian 5°E, so that legs
// between these waypoints are whole miles with a heading of 0.0.
Waypoint waypoint(char const* name, double miles, double speed, bool streamUp, int stayTime)
{
    Waypoint point;
    // One step of kMileOfLatitude prints as 0.999 minutes, which is why the waypoint at one mile
    // shows 60°00.999'N and not 60°01.000'N.
    point.position = QGeoCoordinate(60.0 + miles * kMileOfLatitude, 5.0);
    // An empty name is kept empty, so the document labels that waypoint as "WP" followed by its
    // position counted from one.
    point.name = QString::fromUtf8(name).toStdWString();
    // With every waypoint sharing these values the tests can check unit factors: 0.5 NM prints as
    // 5.00 cables or 926.0 m (0.5 × 1852), and 0.1 prints as 1.00 cables or 185.2 m.
    point.turnRadius = 0.5;
    point.xtdPort = 0.1;
    point.xtdStarboard = 0.2;
    point.plannedSpeed = speed;
    point.isStreamUp = streamUp;
    // Legs of geometry 1 print as "GC" and are measured without the engine;
    // RhumbLineLegsNeedTheEngine sets 0 to get the rhumb-line case.
    point.legGeometry = 1;
    // Stay time in seconds; 3725 s prints as "0d 1h 2m" because the 5 leftover seconds are
    // dropped.
    point.stayTime = stayTime;
    return point;
}

// The mark's position is its own and need not match the waypoint; warningDistance is in nautical
// miles (0.5 prints as 0.50 NM or 0.93 km) and warningTime prints as a plain number.
RouteEventMark mark(double latitude, double longitude, char const* description, double distance, int minutes)
{
    RouteEventMark event(QGeoCoordinate(latitude, longitude));
    event.description = QString::fromUtf8(description).toStdWString();
    event.warningDistance = distance;
    event.warningTime = minutes;
    return event;
}

// "North Sea", version 3: Alpha, an unnamed waypoint and Gamma, a mile apart northwards, with an
// event mark on the unnamed waypoint and one on Gamma.
Route northSea()
{
    Route route;
    route.name = L"North Sea";
    route.author = L"Officer";
    route.version = 3;
    // These two times fill the "Modified" and "ETD" cells of the summary.
    route.changedTime = at(10, 0, 51);
    route.etd = at(10, 8, 0);
    // The speeds give the km/h checks (10 × 1.852 = 18.52, 25 × 1.852 = 46.30); isStreamUp true
    // prints "↓" and false prints "↑". The stay times of Alpha and Gamma are nonzero and still
    // print kNoTime, which tests the first and last waypoint rules.
    route.waypoints = {waypoint("Alpha", 0, 10, true, 100), waypoint("", 1, 25, false, 3725),
                       waypoint("Gamma", 2, 12, false, 60)};
    // 60.01° is 0.6 minutes past 60°, so this mark prints as 60°00.600'N and 005°00.600'E, away
    // from its waypoint's own position.
    route.waypoints[1].eventMarks = {mark(60.01, 5.01, "Call VTS <ch 16>", 0.5, 10)};
    route.waypoints[2].eventMarks = {mark(60.25, 5.25, "Pilot", 1.25, 5)};
    return route;
}

// One {ETA, ETD} pair per waypoint in route order. The first ETA of 0 prints kNoDate, and the last
// pair has a real ETD that the document still prints as kNoDate.
std::vector<WaypointSchedule> const kSchedule = {
    {0, at(10, 8, 0)}, {at(10, 9, 0), at(10, 10, 2)}, {at(10, 11, 0), at(10, 11, 0)}};

// Judged by the headers the tests expect, this set prints NM, cables and knots, and kKmMetresKmh
// prints km, metres and km/h.
PrintUnits const kNmCablesKnots{0, 0, 1};
PrintUnits const kKmMetresKmh{1, 1, 0};

// Keeps the raw HTML of the last document in m_document, so that a test can search the markup as
// well as the tables parsed from it.
class RouteDocumentTest : public testsupport::Test {
protected:
    std::vector<PrintedTable> print(Route const& route, RouteDocumentOptions const& options = {},
                                    PrintUnits const& units = kNmCablesKnots)
    {
        // Every fixture print uses kSchedule, so ETA and ETD cells vary only with the route and
        // the options.
        m_document = routeDocument(route, kSchedule, options, units, &m_engine);
        return printedTables(m_document);
    }

    sim::SimSdkManager m_engine;
    QString m_document;
};

// Seconds under a full minute are dropped (59 gives 0m), and any negative count gives the
// placeholder in place of a negative duration.
TEST(SecondsToStringTest, DaysHoursAndMinutes)
{
    struct Case {
        int seconds;
        char const* text;
    };
    for (Case const& c : {Case{3725, "0d 1h 2m"}, Case{86400 + 3600 + 60 + 1, "1d 1h 1m"}, Case{0, "0d 0h 0m"},
                          Case{59, "0d 0h 0m"}, Case{10 * 86400 + 23 * 3600 + 59 * 60, "10d 23h 59m"},
                          Case{-1, "__d __h __m"}, Case{-90061, "__d __h __m"}}) {
        EXPECT_EQ(secondsToString(c.seconds), c.text) << c.seconds;
    }
}

TEST(WaypointNameTest, NameOrPosition)
{
    // A default waypoint has an empty name, so index 4 is labelled "WP 5", its position counted
    // from one.
    Waypoint point;
    EXPECT_EQ(waypointName(point, 4), "WP 5");
    point.name = L"Skarv";
    EXPECT_EQ(waypointName(point, 4), "Skarv");
}

TEST(RouteSummaryTest, ColumnsFollowTheDistanceUnit)
{
    // Without units there is no summary header at all; with units the last title carries the
    // distance unit.
    EXPECT_EQ(routeColumns(std::nullopt), QStringList());
    EXPECT_EQ(routeColumns(kNmCablesKnots), (QStringList{"Name", "Author", "Modified", "Version", "ETD", "Length(NM)"}));
    EXPECT_EQ(routeColumns(kKmMetresKmh).last(), "Length(km)");
}

TEST(RouteSummaryTest, ValuesWithDatesAndLength)
{
    sim::SimSdkManager engine;
    Route route = northSea();
    // Two one-mile legs sum to "2.000", printed with three decimals.
    EXPECT_EQ(routeInfo(route, kNmCablesKnots, &engine),
              (QStringList{"North Sea", "Officer", "10.12.2026 00:51", "3", "10.12.2026 08:00", "2.000"}));
    // Exactly 1.852 km to the mile: 3.704, not 3.705.
    EXPECT_EQ(routeInfo(route, kKmMetresKmh, &engine).last(), "3.704");
    // Dated as the operator writes dates.
    for (auto const& [dateFormat, etd] : {std::pair{1, "2026.12.10 08:00"}, std::pair{2, "12.10.2026 08:00"}}) {
        // dateFormat changes only the order of the date fields; the time stays at the end in each
        // format.
        PrintUnits units = kNmCablesKnots;
        units.dateFormat = dateFormat;
        EXPECT_EQ(routeInfo(route, units, &engine).at(4), etd) << dateFormat;
    }

    // Zero means unset, and the two cells differ: the modified time reads "N/D", while the ETD
    // uses the same placeholder as the waypoint table.
    route.changedTime = 0;
    route.etd = 0;
    QStringList const unset = routeInfo(route, kNmCablesKnots, &engine);
    EXPECT_EQ(unset[2], "N/D");
    EXPECT_EQ(unset[4], kNoDate);
}

TEST(RouteSummaryTest, FewerThanTwoWaypointsHaveNoLength)
{
    Route route = northSea();
    route.waypoints.resize(1);
    // With fewer than two waypoints there is no leg, so the length is "0.000" even with no engine
    // given; an empty route gives the same result in km.
    EXPECT_EQ(routeInfo(route, kNmCablesKnots, nullptr).last(), "0.000");
    route.waypoints.clear();
    EXPECT_EQ(routeInfo(route, kKmMetresKmh, nullptr).last(), "0.000");
}

// A rhumb line is measured by the chart engine: without one the length is not known, and the
// document says so rather than printing a wrong figure.
TEST(RouteSummaryTest, RhumbLineLegsNeedTheEngine)
{
    sim::SimSdkManager engine;
    Route route = northSea();
    // Only the first leg is set to rhumb line, and that alone is enough to make the whole length
    // "N/D" when there is no engine.
    route.waypoints[0].legGeometry = 0;
    EXPECT_EQ(routeInfo(route, kNmCablesKnots, nullptr).last(), "N/D");
    double const length = routeInfo(route, kNmCablesKnots, &engine).last().toDouble();
    // The engine measures the rhumb leg itself, so the result is checked to within 0.01 NM and not
    // as exact text.
    EXPECT_NEAR(length, 2.0, 0.01);
}

TEST_F(RouteDocumentTest, WaypointTableWithFirstAndLastWaypointRules)
{
    std::vector<PrintedTable> const tables = print(northSea());
    // There is one table each for the summary, the waypoints and the events, each starting with a
    // header row.
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_TRUE(m_document.contains("ROUTE INFORMATION"));
    EXPECT_EQ(tables[0].title, "Description");
    EXPECT_EQ(tables[0].rows.at(1),
              (QStringList{"North Sea", "Officer", "10.12.2026 00:51", "3", "10.12.2026 08:00", "2.000"}));

    PrintedTable const& waypoints = tables[1];
    EXPECT_EQ(waypoints.title, "Route waypoints");
    ASSERT_EQ(waypoints.rows.size(), 4u);
    EXPECT_EQ(waypoints.rows[0],
              (QStringList{"Name", "Latitude", "Longitude", "Turn radius(cbl)", "XTD PORT(cbl)", "XTD STB(cbl)",
                           "Speed(kn)", "Leg geometry", "Leg distance(NM)", "Leg direction (°)", "Stream",
                           "Stay time", "ETA", "ETD"}));
    // Alpha's row applies the first waypoint rule: its stay time and ETA are placeholders, and its
    // ETD is the scheduled departure.
    EXPECT_EQ(waypoints.rows[1],
              (QStringList{"Alpha", "60°00.000'N", "005°00.000'E", "5.00", "1.00", "2.00", "10.00", "GC", "1.00",
                           "0.0", "↓", kNoTime, kNoDate, "10.12.2026 08:00"}));
    // The unnamed middle waypoint is labelled by its position, and it is the only row that shows
    // all of stay time, ETA and ETD.
    EXPECT_EQ(waypoints.rows[2],
              (QStringList{"WP 2", "60°00.999'N", "005°00.000'E", "5.00", "1.00", "2.00", "25.00", "GC", "1.00",
                           "0.0", "↑", "0d 1h 2m", "10.12.2026 09:00", "10.12.2026 10:02"}));
    // Gamma's leg distance is "0.00" because no leg follows it, and its ETD is a placeholder under
    // the last waypoint rule.
    EXPECT_EQ(waypoints.rows[3],
              (QStringList{"Gamma", "60°01.999'N", "005°00.000'E", "5.00", "1.00", "2.00", "12.00", "GC", "0.00",
                           "0.0", "↑", kNoTime, "10.12.2026 11:00", kNoDate}));

    PrintedTable const& events = tables[2];
    EXPECT_EQ(events.title, "Events");
    ASSERT_EQ(events.rows.size(), 3u);
    // The label column has no title; in the parsed table its header cell reads "&nbsp;".
    EXPECT_EQ(events.rows[0],
              (QStringList{"&nbsp;", "Latitude", "Longitude", "Description", "Warning distance(NM)", "Warning time"}));
    // An event row is labelled by its waypoint's first printed cell, and it shows the mark's own
    // position. The description text keeps its angle brackets here, as the cells are read back as
    // text.
    EXPECT_EQ(events.rows[1], (QStringList{"WP 2", "60°00.600'N", "005°00.600'E", "Call VTS <ch 16>", "0.50", "10"}));
    EXPECT_EQ(events.rows[2], (QStringList{"Gamma", "60°15.000'N", "005°15.000'E", "Pilot", "1.25", "5"}));
}

TEST_F(RouteDocumentTest, MetricUnitsUseExactFactors)
{
    std::vector<PrintedTable> const tables = print(northSea(), {}, kKmMetresKmh);
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables[0].rows.at(0).last(), "Length(km)");
    EXPECT_EQ(tables[0].rows.at(1).last(), "3.704");
    QStringList const headers = tables[1].rows.at(0);
    EXPECT_EQ(headers[3], "Turn radius(m)");
    EXPECT_EQ(headers[6], "Speed(km/h)");
    EXPECT_EQ(headers[8], "Leg distance(km)");
    QStringList const first = tables[1].rows.at(1);
    // Metric cells: a turn radius of 0.5 NM becomes 926.0 m, a port XTD of 0.1 becomes 185.2 m, 10
    // kn becomes 18.52 km/h, a 1 NM leg becomes 1.85 km, and a 0.5 NM warning becomes 0.93 km.
    EXPECT_EQ(first[3], "926.0");
    EXPECT_EQ(first[4], "185.2");
    EXPECT_EQ(first[6], "18.52");
    EXPECT_EQ(first[8], "1.85");
    EXPECT_EQ(tables[1].rows.at(2)[6], "46.30");
    EXPECT_EQ(tables[2].rows.at(0)[4], "Warning distance(km)");
    EXPECT_EQ(tables[2].rows.at(1)[4], "0.93");
}

TEST_F(RouteDocumentTest, OnlyNamedWaypointsDropTheOthersAndTheirMarks)
{
    RouteDocumentOptions options;
    options.isOnlyNamed = true;
    std::vector<PrintedTable> const tables = print(northSea(), options);
    ASSERT_EQ(tables.size(), 3u);
    // Only the header, Alpha and Gamma remain; the unnamed waypoint is dropped, and its event mark
    // goes with it.
    ASSERT_EQ(tables[1].rows.size(), 3u);
    EXPECT_EQ(tables[1].rows[1].first(), "Alpha");
    EXPECT_EQ(tables[1].rows[2].first(), "Gamma");
    // Alpha's leg still runs to the unnamed waypoint.
    EXPECT_EQ(tables[1].rows[1][8], "1.00");
    ASSERT_EQ(tables[2].rows.size(), 2u);
    EXPECT_EQ(tables[2].rows[1].first(), "Gamma");
    // No "WP " label appears anywhere in the markup, so the dropped waypoint is absent from every
    // table.
    EXPECT_FALSE(m_document.contains("WP "));
}

TEST_F(RouteDocumentTest, LeftOutColumnsKeepTheOthersInOrder)
{
    RouteDocumentOptions options;
    // Indices follow the full header list: 1 and 2 are Latitude and Longitude, and 11 is Stay
    // time.
    for (int column : {1, 2, 11})
        options.columnInclude[static_cast<std::size_t>(column)] = false;
    std::vector<PrintedTable> const tables = print(northSea(), options);
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables[1].rows.at(0),
              (QStringList{"Name", "Turn radius(cbl)", "XTD PORT(cbl)", "XTD STB(cbl)", "Speed(kn)", "Leg geometry",
                           "Leg distance(NM)", "Leg direction (°)", "Stream", "ETA", "ETD"}));
    // Every row, the header included, loses the same three cells, so 14 − 3 = 11.
    for (QStringList const& row : tables[1].rows)
        EXPECT_EQ(row.size(), 11);
    EXPECT_EQ(tables[1].rows.at(2), (QStringList{"WP 2", "5.00", "1.00", "2.00", "25.00", "GC", "1.00", "0.0", "↑",
                                                 "10.12.2026 09:00", "10.12.2026 10:02"}));
}

// The event marks are labelled by the first printed cell; without the name column that is the
// latitude, and with no column at all the waypoint's name.
TEST_F(RouteDocumentTest, EventMarkLabels)
{
    RouteDocumentOptions options;
    options.columnInclude[NameColumn] = false;
    std::vector<PrintedTable> tables = print(northSea(), options);
    ASSERT_EQ(tables.size(), 3u);
    // With the name column left out, the unnamed waypoint's event is labelled by its latitude.
    EXPECT_EQ(tables[2].rows.at(1).first(), "60°00.999'N");

    options.columnInclude.fill(false);
    tables = print(northSea(), options);
    ASSERT_EQ(tables.size(), 3u);
    // With every column off, the waypoint table has no rows at all, not even a header, while the
    // events table keeps its header and falls back to waypoint names.
    EXPECT_EQ(tables[1].rows.size(), 0u);
    EXPECT_EQ(tables[2].rows.at(1).first(), "WP 2");
    EXPECT_EQ(tables[2].rows.at(2).first(), "Gamma");
}

TEST_F(RouteDocumentTest, ScheduleShorterThanTheRouteLeavesTimesOpen)
{
    Route route = northSea();
    // An empty schedule and default options; every column is included, so EtaColumn and EtdColumn
    // index the full row.
    m_document = routeDocument(route, {}, {}, kNmCablesKnots, &m_engine);
    std::vector<PrintedTable> const tables = printedTables(m_document);
    ASSERT_EQ(tables.size(), 3u);
    // Starts at 1 to skip the header; every waypoint row, the first and last included, shows
    // kNoDate in both time cells.
    for (std::size_t row = 1; row < tables[1].rows.size(); ++row) {
        EXPECT_EQ(tables[1].rows[row][EtaColumn], kNoDate);
        EXPECT_EQ(tables[1].rows[row][EtdColumn], kNoDate);
    }
}

// Route files of other ships may carry markup: it reaches the document as text.
TEST_F(RouteDocumentTest, TextsFromRouteFilesAreNotMarkup)
{
    Route route = northSea();
    route.name = L"<b>x</b>";
    route.waypoints[0].name = L"<img src=x onerror=alert(1)>";
    print(route);
    // Route and waypoint names, and event descriptions from the route, appear as entities in the
    // markup, so none of them can open a tag.
    EXPECT_FALSE(m_document.contains("<b>x"));
    EXPECT_FALSE(m_document.contains("<img"));
    EXPECT_TRUE(m_document.contains("&lt;b&gt;x&lt;/b&gt;"));
    EXPECT_TRUE(m_document.contains("Call VTS &lt;ch 16&gt;"));
}

TEST(RouteListDocumentTest, OneSummaryRowPerRoute)
{
    sim::SimSdkManager engine;
    Route second = northSea();
    second.name = L"Sound south";
    second.waypoints.resize(1);
    // The second route has one waypoint, and the test expects its length to be "0.000" in the list
    // as well.
    std::vector<PrintedTable> const tables = printedTables(routeListDocument({northSea(), second}, kNmCablesKnots, &engine));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].title, "");
    ASSERT_EQ(tables[0].rows.size(), 3u);
    // A single untitled table: the header equals routeColumns for the units, followed by one row
    // per route in the order given.
    EXPECT_EQ(tables[0].rows[0], routeColumns(kNmCablesKnots));
    EXPECT_EQ(tables[0].rows[1].first(), "North Sea");
    EXPECT_EQ(tables[0].rows[2], (QStringList{"Sound south", "Officer", "10.12.2026 00:51", "3", "10.12.2026 08:00", "0.000"}));
}

TEST(RouteFileNameTest, NameVersionAndSafeCharacters)
{
    struct Case {
        std::wstring name;
        int version;
        char const* prefix;
    };
    // Each listed character (space, dot, slash, colon, asterisk, question mark, quote, backslash)
    // becomes an underscore, one for one, while letters such as ø, hyphens and underscores stay.
    // The version and a closing underscore follow, so an empty name gives "_5_".
    for (Case const& c : {Case{L"North Sea", 3, "North_Sea_3_"}, Case{L"Two  blanks", 1, "Two__blanks_1_"},
                          Case{L"../../etc/passwd", 2, "______etc_passwd_2_"}, Case{L"Løype-7_a", 0, "Løype-7_a_0_"},
                          Case{L"a:b*c?\"d\\e", 4, "a_b_c__d_e_4_"}, Case{L"", 5, "_5_"}}) {
        Route route;
        route.name = c.name;
        route.version = c.version;
        // The name is added to a failure message so the failing case can be identified.
        EXPECT_EQ(routeFileNamePrefix(route), QString::fromUtf8(c.prefix)) << QString::fromStdWString(c.name).toStdString();
    }
}

} // namespace
} // namespace planningtest
