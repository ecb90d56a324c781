// The route records: their defaults, the hazard filter codes with their names, and copies that
// never share waypoints or event marks with their source.

#include <velmora/routes/RouteRecords.h>

#include <gtest/gtest.h>

#include <set>

namespace {

// A default route has empty text fields, zero times, version and check status, and no waypoints.
// Its check settings have a filter entry for every hazard code, and each entry starts checked.
TEST(RouteRecordsTest, ADefaultRouteIsUncheckedEmptyAndChecksEveryHazardKind)
{
    Route const route;
    EXPECT_TRUE(route.uid.empty());
    EXPECT_TRUE(route.name.empty());
    EXPECT_TRUE(route.author.empty());
    EXPECT_EQ(route.createdTime, 0);
    EXPECT_EQ(route.changedTime, 0);
    EXPECT_EQ(route.etd, 0);
    EXPECT_EQ(route.version, 0);
    EXPECT_EQ(route.checkStatus, 0);
    EXPECT_TRUE(route.waypoints.empty());

    RouteCheckSettingsParams const& settings = route.checkSettings;
    EXPECT_EQ(settings.catzoc, 0);
    EXPECT_EQ(settings.minDistance, 0);
    EXPECT_EQ(settings.skp, 0.0);
    EXPECT_TRUE(settings.isNeedBouyCheck);
    // The codes fall in four groups: 100; 200 to 212; 300; and 400 to 404. That gives 1 + 13 + 1 +
    // 5 = 20, which matches the size checked below.
    std::set<int> const expectedCodes = {100, 200, 201, 202, 203, 204, 205, 206, 207, 208,
                                         209, 210, 211, 212, 300, 400, 401, 402, 403, 404};
    std::set<int> codes;
    // Each value is checked inside the loop, so an unchecked filter names its own code. The keys
    // are gathered into a set so that a missing or extra code shows up as a set difference.
    for (auto const& [code, checked] : settings.filters) {
        codes.insert(code);
        EXPECT_TRUE(checked) << "filter " << code;
    }
    EXPECT_EQ(settings.filters.size(), 20u);
    EXPECT_EQ(codes, expectedCodes);
}

TEST(RouteRecordsTest, EveryFilterCodeHasItsNameAndNothingElseHasOne)
{
    struct Case {
        int code;
        char const* name;
    };
    Case const cases[] = {
        {100, "NAVIGATIONAL_HAZARDS"},
        {200, "AREAS_SPECIAL_CONDITIONS"},
        {201, "ANCORAGE_AREA"},
        {202, "CAUTION_AREA"},
        {203, "MILITARY_PRACTICE_AREA"},
        {204, "MARINE_FARM_CULTURE"},
        {205, "SEA_PLANE_LANDING_AREA"},
        {206, "INSHORE_TRAFFIC_ZONE"},
        {207, "OFFSHORE_PODUCTION_AREA"},
        {208, "RESTRICTED_AREA"},
        {209, "AREA_STOBEAVIODED"},
        {210, "PARTICULARY_SENSITIVE_SEA_AREA"},
        {211, "SUBMARINE_TRANSIT_LINE"},
        {212, "TRAFFIC_SEPARATION_ZONE"},
        {300, "SAFETY_CONTOUR"},
        {400, "USER_DEFINED_AREAS_FOR_WHICH_SPECIAL_CONDITION_EXIST"},
        {401, "INFORMATION_AREAS"},
        {402, "PROTECTED_AREAS"},
        {403, "SHIP_ROUTING_SYSTEMS_AND_FERRY_ROUTES"},
        {404, "MISCELLANEOUS"},
    };
    // This is a hard assert so that indexing kGroundCheckFilterCodes by the table's positions
    // stays in range. The loop then also pins the order of that array, not just its contents.
    ASSERT_EQ(std::size(cases), kGroundCheckFilterCodes.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(kGroundCheckFilterCodes[i], cases[i].code) << "position " << i;
        char const* name = groundCheckFilterName(static_cast<GroundCheckFilters>(cases[i].code));
        ASSERT_NE(name, nullptr) << cases[i].code;
        EXPECT_STREQ(name, cases[i].name);
    }
    // These are the values just outside each group of codes: below 100, past 212, between 212 and
    // 300, past 300 and past 404. For each of them the name lookup returns nullptr rather than a
    // string.
    for (int const notACode : {0, 99, 213, 299, 301, 405})
        EXPECT_EQ(groundCheckFilterName(static_cast<GroundCheckFilters>(notACode)), nullptr) << notACode;
}

TEST(RouteRecordsTest, ADefaultWaypointFollowsAGreatCircleFromNowhere)
{
    Waypoint const waypoint;
    EXPECT_FALSE(waypoint.position.isValid());
    EXPECT_EQ(waypoint.id, 0);
    EXPECT_TRUE(waypoint.name.empty());
    EXPECT_EQ(waypoint.turnRadius, 0.0);
    EXPECT_EQ(waypoint.plannedSpeed, 0.0);
    EXPECT_EQ(waypoint.legValue1, 5.0);
    EXPECT_EQ(waypoint.legValue2, 2.0);
    EXPECT_EQ(waypoint.legValue3, 0.0);
    EXPECT_EQ(waypoint.xtdPort, 0.0);
    EXPECT_EQ(waypoint.xtdStarboard, 0.0);
    EXPECT_FALSE(waypoint.isStreamUp);
    EXPECT_EQ(waypoint.legGeometry, 1);
    EXPECT_EQ(waypoint.stayTime, 0);
    EXPECT_TRUE(waypoint.eventMarks.empty());

    RouteEventMark const mark(QGeoCoordinate(60.1, 4.7));
    EXPECT_EQ(mark.position, QGeoCoordinate(60.1, 4.7));
    EXPECT_TRUE(mark.description.empty());
    EXPECT_EQ(mark.warningDistance, 0.0);
    EXPECT_EQ(mark.warningTime, 0);
    EXPECT_EQ(mark.id, 0u);

    WaypointSchedule const schedule;
    EXPECT_EQ(schedule.eta, 0);
    EXPECT_EQ(schedule.etd, 0);
    WaypointCheckResult const result;
    // All three flags are combined in one expectation, so a failure here does not say which flag
    // was set.
    EXPECT_FALSE(result.incorrectGeometry || result.beyond85Latitude || result.xtdOverMinDistance);
    EXPECT_TRUE(result.hazards.empty());
}

// Builds a waypoint whose position, name, port offset and single event mark all differ from the
// defaults. A copy that fell back to defaults, or dropped the mark, then fails the comparisons.
Waypoint waypointWithOneMark()
{
    Waypoint waypoint;
    waypoint.position = QGeoCoordinate(60.05, 4.9);
    waypoint.name = L"Velmholm N";
    waypoint.xtdPort = 0.2;
    RouteEventMark mark(QGeoCoordinate(60.04, 4.88));
    mark.description = L"Call pilot";
    mark.warningDistance = 1.5;
    mark.id = 7;
    waypoint.eventMarks.push_back(mark);
    return waypoint;
}

TEST(RouteRecordsTest, CopiesOwnTheirEventMarks)
{
    Waypoint const source = waypointWithOneMark();

    Waypoint copied(source);
    Waypoint assigned;
    assigned = source;
    // Both the copy constructor and copy assignment are exercised. Each copy then changes its
    // mark's description and position and appends a second mark. If either copy shared mark
    // storage with the source, the three checks on the source below would fail.
    for (Waypoint* copy : {&copied, &assigned}) {
        EXPECT_EQ(copy->position, source.position);
        EXPECT_EQ(copy->name, source.name);
        EXPECT_EQ(copy->xtdPort, source.xtdPort);
        ASSERT_EQ(copy->eventMarks.size(), 1u);
        EXPECT_EQ(copy->eventMarks[0].description, L"Call pilot");
        copy->eventMarks[0].description = L"changed";
        copy->eventMarks[0].position = QGeoCoordinate(0, 0);
        copy->eventMarks.emplace_back(QGeoCoordinate(1, 1));
    }
    ASSERT_EQ(source.eventMarks.size(), 1u);
    EXPECT_EQ(source.eventMarks[0].description, L"Call pilot");
    EXPECT_EQ(source.eventMarks[0].position, QGeoCoordinate(60.04, 4.88));

    Route route;
    // The route holds two copies of the same waypoint. Copying the route and then changing one
    // waypoint's marks and one filter flag in the copy must leave the original route's waypoint
    // marks and filter map as they were.
    route.waypoints = {source, source};
    route.checkSettings.filters[GcRestrictedArea] = false;
    Route routeCopy = route;
    routeCopy.waypoints[1].eventMarks.clear();
    routeCopy.checkSettings.filters[GcRestrictedArea] = true;
    EXPECT_EQ(route.waypoints[1].eventMarks.size(), 1u);
    EXPECT_FALSE(route.checkSettings.filters.at(GcRestrictedArea));
}

} // namespace
