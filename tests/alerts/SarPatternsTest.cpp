// The stand-in engine's search-pattern generator: the legs of the expanding square and the
// sector search measured on the ellipsoid, the parallel tracks inside their area, and the
// parameters that give no pattern.

#include "SimSarPatterns.h"

#include <GeographicLib/Geodesic.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Leg {
    double miles;
    double bearing;
};

// Solves the inverse geodesic problem on the WGS84 ellipsoid, so each leg is measured
// independently of how the generator computes its points. Metres divided by 1852 give nautical
// miles, and fmod(azimuth + 360, 360) maps the library's (-180, 180] azimuth into [0, 360); for
// example -90 becomes 270.
Leg leg(QGeoCoordinate const& a, QGeoCoordinate const& b)
{
    double metres = 0;
    double azimuth = 0;
    // Receives the azimuth at b, which no check uses.
    double unused = 0;
    GeographicLib::Geodesic::WGS84().Inverse(a.latitude(), a.longitude(), b.latitude(), b.longitude(), metres, azimuth,
                                             unused);
    return {metres / 1852.0, std::fmod(azimuth + 360.0, 360.0)};
}

// Common search parameters: the commence point, a first leg on 030°, speed 10, radius 1 mile and a
// track spacing of 0.25 mile. Only the pattern type and the side vary from test to test.
SARPatternParams params(int type, int side = 0)
{
    SARPatternParams p;
    p.patternType = type;
    p.side = side;
    p.commencePoint = QGeoCoordinate(60.1, 4.9);
    p.legBearing = 30;
    p.speed = 10;
    p.searchRadius = 1.0;
    p.searchWidth = 0.25;
    return p;
}

TEST(SarPatternsTest, AnExpandingSquareGrowsByOneSpacingEveryTwoLegsAndStaysWithinItsRadius)
{
    // Side 0 adds 90° to the bearing at each turn and side 1 adds 270°, so both turning directions
    // are checked.
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        Route route;
        route.uid = L"42";
        // The route's uid reappears at the end of the generated name.
        ASSERT_TRUE(sim::layOutSarPattern(params(0, side), route));
        EXPECT_EQ(route.name, L"SAR Square 42");
        ASSERT_GE(route.waypoints.size(), 6u);
        EXPECT_EQ(route.waypoints.front().position, QGeoCoordinate(60.1, 4.9));
        for (std::size_t i = 0; i + 1 < route.waypoints.size(); ++i) {
            Leg const l = leg(route.waypoints[i].position, route.waypoints[i + 1].position);
            // Integer division pairs the legs: legs 0 and 1 are 0.25 mile long, legs 2 and 3 are
            // 0.5 and legs 4 and 5 are 0.75.
            EXPECT_NEAR(l.miles, 0.25 * (i / 2 + 1), 1e-6) << i;
            // With side 0, leg 2 runs at 30 + 180 = 210°. With side 1, leg 1 runs at 30 + 270 =
            // 300°.
            double const expected = std::fmod(30 + (side == 0 ? 90.0 : 270.0) * i, 360.0);
            // remainder gives the signed difference in [-180, 180], so a bearing of 359.995
            // against an expected 0 counts as -0.005.
            EXPECT_NEAR(std::remainder(l.bearing - expected, 360.0), 0, 0.01) << i;
            // Every turn point must lie within twice the search radius of the commence point.
            EXPECT_LE(leg(route.waypoints[0].position, route.waypoints[i + 1].position).miles, 2 * 1.0 + 1e-9);
            // The loop stops before the last waypoint, so only the waypoints that begin a leg are
            // checked for the planned speed.
            EXPECT_EQ(route.waypoints[i].plannedSpeed, 10.0);
        }
    }
}

TEST(SarPatternsTest, ASectorSearchRunsThreeTrianglesThroughItsDatum)
{
    Route route;
    ASSERT_TRUE(sim::layOutSarPattern(params(1), route));
    // Ten waypoints: the datum, then three triangles of three legs each.
    ASSERT_EQ(route.waypoints.size(), 10u);
    QGeoCoordinate const datum(60.1, 4.9);
    // Indices 0, 3, 6 and 9 are where each triangle starts and ends, so all of them must be the
    // datum itself.
    for (std::size_t i : {0u, 3u, 6u, 9u})
        EXPECT_EQ(route.waypoints[i].position, datum) << i;
    for (std::size_t i = 0; i + 1 < route.waypoints.size(); ++i) {
        Leg const l = leg(route.waypoints[i].position, route.waypoints[i + 1].position);
        EXPECT_NEAR(l.miles, 1.0, 1e-3) << i;   // every leg one radius long
    }
    // Turns of 120° to the right: the out legs at 030°, 270° and 150°.
    EXPECT_NEAR(leg(datum, route.waypoints[1].position).bearing, 30, 0.01);
    EXPECT_NEAR(leg(datum, route.waypoints[4].position).bearing, 270, 0.01);
    EXPECT_NEAR(leg(datum, route.waypoints[7].position).bearing, 150, 0.01);
}

TEST(SarPatternsTest, ParallelTracksLieInsideTheAreaOneSpacingApart)
{
    SARPatternParams p = params(2);
    // About 2 by 1 miles.
    p.searchArea = {QGeoCoordinate(60.0, 5.0), QGeoCoordinate(60.0, 5.0667), QGeoCoordinate(60.0167, 5.0667),
                    QGeoCoordinate(60.0167, 5.0)};
    Route route;
    ASSERT_TRUE(sim::layOutSarPattern(p, route));
    // rfind with position 0 only matches at the start, so this is a prefix test on the name.
    EXPECT_EQ(route.name.rfind(L"SAR Parallel track", 0), 0u);
    // Each track adds a start and an end, so the count must be even.
    ASSERT_EQ(route.waypoints.size() % 2, 0u);
    ASSERT_GE(route.waypoints.size(), 6u);
    for (Waypoint const& w : route.waypoints) {
        // Every point must lie inside the corners' latitude and longitude bounds, with 1e-4° of
        // slack.
        EXPECT_GE(w.position.latitude(), 60.0 - 1e-4);
        EXPECT_LE(w.position.latitude(), 60.0167 + 1e-4);
        EXPECT_GE(w.position.longitude(), 5.0 - 1e-4);
        EXPECT_LE(w.position.longitude(), 5.0667 + 1e-4);
    }
    // Tracks run along the long side, alternately, one spacing apart.
    for (std::size_t i = 0; i + 3 < route.waypoints.size(); i += 2) {
        Leg const track = leg(route.waypoints[i].position, route.waypoints[i + 1].position);
        Leg const next = leg(route.waypoints[i + 2].position, route.waypoints[i + 3].position);
        EXPECT_GT(track.miles, 1.9);
        // Consecutive tracks must run in opposite directions, to within 1°.
        EXPECT_NEAR(std::fabs(std::remainder(track.bearing - next.bearing, 360.0)), 180, 1);
        // The crossover leg from the end of one track to the start of the next must be one spacing
        // long.
        EXPECT_NEAR(leg(route.waypoints[i + 1].position, route.waypoints[i + 2].position).miles, 0.25, 0.01);
    }
}

TEST(SarPatternsTest, ParametersWithoutAPatternLeaveTheRouteAlone)
{
    struct Case {
        char const* name;
        SARPatternParams p;
    };
    SARPatternParams zeroWidth = params(0);
    zeroWidth.searchWidth = 0;
    SARPatternParams noRadius = params(1);
    noRadius.searchRadius = 0;
    SARPatternParams noPoint = params(0);
    noPoint.commencePoint = QGeoCoordinate();
    SARPatternParams twoPoints = params(2);
    twoPoints.searchArea = {QGeoCoordinate(60, 5), QGeoCoordinate(60.1, 5)};
    SARPatternParams tooFine = params(0);
    // A spacing of 0.001 mile over a radius of 100 miles would need a huge number of legs, and the
    // generator must refuse it.
    tooFine.searchWidth = 0.001;
    tooFine.searchRadius = 100;
    Case const cases[] = {{"width 0", zeroWidth}, {"radius 0", noRadius},   {"no commence point", noPoint},
                          {"two area points", twoPoints}, {"unknown type", params(7)}, {"too many legs", tooFine}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Route route;
        // A preset name shows whether a failing call wrote anything to the route.
        route.name = L"untouched";
        EXPECT_FALSE(sim::layOutSarPattern(c.p, route));
        EXPECT_EQ(route.name, L"untouched");
        EXPECT_TRUE(route.waypoints.empty());
    }
}

} // namespace
