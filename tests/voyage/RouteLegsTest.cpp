// Leg length and initial bearing by the leg's geometry: rhumb line (0) or great circle (1).
// Expected values come from the spherical rhumb-line and haversine formulas on the earth radius
// QGeoCoordinate uses, worked out apart from the code under test.

#include "voyage/RouteLegs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>

using velmora::ecs::LegMeasure;
using velmora::ecs::measureLeg;

namespace {

constexpr std::int32_t kRhumbLine = 0;
constexpr std::int32_t kGreatCircle = 1;

struct LatLon {
    double latitude;
    double longitude;
};

struct LegCase {
    char const* name;
    LatLon from;
    LatLon to;
    LegMeasure rhumbLine;
    LegMeasure greatCircle;
};

void PrintTo(LegCase const& leg, std::ostream* out) { *out << leg.name; }

QGeoCoordinate position(LatLon p) { return QGeoCoordinate(p.latitude, p.longitude); }

// The smaller angle between two bearings, so that 359.9999° and 0° count as the same course.
double bearingDifference(double a, double b)
{
    double const difference = std::fabs(std::fmod(a - b, 360.0));
    return std::min(difference, 360.0 - difference);
}

void expectLeg(std::optional<LegMeasure> const& measured, LegMeasure const& expected)
{
    ASSERT_TRUE(measured.has_value());
    EXPECT_NEAR(measured->lengthMetres, expected.lengthMetres,
                0.001 + 1e-9 * expected.lengthMetres);
    EXPECT_LT(bearingDifference(measured->initialBearing, expected.initialBearing), 1e-6)
        << "bearing " << measured->initialBearing << ", expected " << expected.initialBearing;
    EXPECT_GE(measured->initialBearing, 0.0);
    EXPECT_LT(measured->initialBearing, 360.0);
}

class RouteLegsTest : public ::testing::TestWithParam<LegCase> {};

TEST_P(RouteLegsTest, MeasuresTheLegAlongItsGeometry)
{
    LegCase const& leg = GetParam();
    std::optional<LegMeasure> const rhumb =
        measureLeg(position(leg.from), position(leg.to), kRhumbLine);
    std::optional<LegMeasure> const circle =
        measureLeg(position(leg.from), position(leg.to), kGreatCircle);
    {
        SCOPED_TRACE("rhumb line");
        expectLeg(rhumb, leg.rhumbLine);
    }
    {
        SCOPED_TRACE("great circle");
        expectLeg(circle, leg.greatCircle);
    }
    ASSERT_TRUE(rhumb && circle);
    EXPECT_GE(rhumb->lengthMetres, circle->lengthMetres - 0.001)
        << "no rhumb line is shorter than the great circle between the same points";
}

INSTANTIATE_TEST_SUITE_P(
    Legs, RouteLegsTest,
    ::testing::Values(
        LegCase{"ShortEastWest", {60, 10}, {60, 10.1},
                {5559.752615, 90.0}, {5559.752086, 89.956698727}},
        LegCase{"LongOcean", {40.5, -73.9}, {49.9, -5.2},
                {5465315.679357, 78.974345099}, {5289492.000613, 54.397035941}},
        LegCase{"LongEastWest", {45, 0}, {45, 90},
                {7076409.796941, 90.0}, {6671703.138496, 54.735610317}},
        LegCase{"AntimeridianEastbound", {-10, 179.5}, {-10, -179.5},
                {109505.749610, 90.0}, {109505.707698, 90.086826226}},
        LegCase{"AntimeridianWestbound", {20, -170}, {25, 170},
                {2127665.250607, 285.147669150}, {2126064.182903, 288.853863075}},
        LegCase{"NearPoleAlongParallel", {89, 0}, {89, 90},
                {174655.912203, 90.0}, {157249.558983, 45.004363545}},
        LegCase{"NearPoleOverIt", {85, -30}, {89.5, 150},
                {846290.528143, 53.753527498}, {611572.787695, 0.0}},
        LegCase{"CoincidentPoints", {54.3, 10.15}, {54.3, 10.15}, {0.0, 0.0}, {0.0, 0.0}},
        LegCase{"Meridian", {-10, 20}, {50, 20}, {6671703.138496, 0.0}, {6671703.138496, 0.0}},
        LegCase{"MeridianSouthbound", {50, 20}, {-10, 20},
                {6671703.138496, 180.0}, {6671703.138496, 180.0}},
        LegCase{"EquatorWestbound", {0, 0}, {0, -100},
                {11119505.230826, 270.0}, {11119505.230826, 270.0}}),
    [](::testing::TestParamInfo<LegCase> const& info) { return std::string(info.param.name); });

TEST(RouteLegsWaypointTest, TheStartingWaypointsGeometryDecides)
{
    Waypoint start;
    start.position = QGeoCoordinate(45, 0);
    Waypoint end;
    end.position = QGeoCoordinate(45, 90);

    start.legGeometry = kRhumbLine;
    end.legGeometry = kGreatCircle;
    std::optional<LegMeasure> const rhumb = measureLeg(start, end);
    ASSERT_TRUE(rhumb.has_value());
    EXPECT_NEAR(rhumb->initialBearing, 90.0, 1e-9);
    EXPECT_NEAR(rhumb->lengthMetres, 7076409.796941, 0.01);

    start.legGeometry = kGreatCircle;
    end.legGeometry = kRhumbLine;
    std::optional<LegMeasure> const circle = measureLeg(start, end);
    ASSERT_TRUE(circle.has_value());
    EXPECT_NEAR(circle->initialBearing, 54.735610317, 1e-6);
    EXPECT_NEAR(circle->lengthMetres, 6671703.138496, 0.01);
}

TEST(RouteLegsWaypointTest, AnUnknownGeometryIsSailedAsAGreatCircle)
{
    std::optional<LegMeasure> const leg =
        measureLeg(QGeoCoordinate(45, 0), QGeoCoordinate(45, 90), 7);
    ASSERT_TRUE(leg.has_value());
    EXPECT_NEAR(leg->initialBearing, 54.735610317, 1e-6);
}

TEST(RouteLegsWaypointTest, AnEndWithoutAPositionGivesNoMeasure)
{
    Waypoint placed;
    placed.position = QGeoCoordinate(54.3, 10.15);
    Waypoint unplaced; // position not set yet
    for (std::int32_t const geometry : {kRhumbLine, kGreatCircle}) {
        placed.legGeometry = geometry;
        unplaced.legGeometry = geometry;
        EXPECT_FALSE(measureLeg(placed, unplaced).has_value()) << "geometry " << geometry;
        EXPECT_FALSE(measureLeg(unplaced, placed).has_value()) << "geometry " << geometry;
        EXPECT_FALSE(measureLeg(QGeoCoordinate(91, 0), QGeoCoordinate(0, 0), geometry).has_value())
            << "geometry " << geometry;
    }
}

} // namespace
