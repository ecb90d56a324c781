// Leg length and initial bearing by the leg's geometry: rhumb line (0), by the chart engine's
// inverse rhumb-line task on the WGS-84 ellipsoid, or great circle (1), on the sphere
// QGeoCoordinate uses. Expected rhumb lines come from the ellipsoid's isometric latitude and
// meridian arc, expected great circles from the haversine formula, worked out apart from the code
// under test.

#include "SimChartEngine.h"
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
    LegMeasure expected;
};

void PrintTo(LegCase const& leg, std::ostream* out) { *out << leg.name; }

QGeoCoordinate position(LatLon p) { return QGeoCoordinate(p.latitude, p.longitude); }

// The smaller angle between two bearings, so that 359.9999° and 0° count as the same course.
double bearingDifference(double a, double b)
{
    double const difference = std::fabs(std::fmod(a - b, 360.0));
    return std::min(difference, 360.0 - difference);
}

void expectLeg(std::optional<LegMeasure> const& measured, LegMeasure const& expected, double metres)
{
    ASSERT_TRUE(measured.has_value());
    EXPECT_NEAR(measured->lengthMetres, expected.lengthMetres, metres);
    EXPECT_LT(bearingDifference(measured->initialBearing, expected.initialBearing), 1e-6)
        << "bearing " << measured->initialBearing << ", expected " << expected.initialBearing;
    EXPECT_GE(measured->initialBearing, 0.0);
    EXPECT_LT(measured->initialBearing, 360.0);
}

std::string caseName(::testing::TestParamInfo<LegCase> const& info) { return info.param.name; }

class RhumbLineLegTest : public ::testing::TestWithParam<LegCase> {
protected:
    sim::SimSdkManager m_engine;
};

TEST_P(RhumbLineLegTest, IsMeasuredByTheEnginesRhumbLineTask)
{
    LegCase const& leg = GetParam();
    expectLeg(measureLeg(position(leg.from), position(leg.to), kRhumbLine, &m_engine), leg.expected,
              0.01 + 1e-8 * leg.expected.lengthMetres);
}

INSTANTIATE_TEST_SUITE_P(
    Legs, RhumbLineLegTest,
    ::testing::Values(LegCase{"ShortEastWest", {60, 10}, {60, 10.1}, {5580.000157, 90.0}},
                      LegCase{"LongOcean", {40.5, -73.9}, {49.9, -5.2}, {5479928.672324, 79.010056798}},
                      LegCase{"LongEastWest", {45, 0}, {45, 90}, {7096215.158458, 90.0}},
                      LegCase{"AntimeridianEastbound", {-10, 179.5}, {-10, -179.5}, {109639.364068, 90.0}},
                      LegCase{"AntimeridianWestbound", {20, -170}, {25, 170}, {2130262.324762, 285.065040412}},
                      LegCase{"NearPoleAlongParallel", {89, 0}, {89, 90}, {175439.405440, 90.0}},
                      LegCase{"CoincidentPoints", {54.3, 10.15}, {54.3, 10.15}, {0.0, 0.0}},
                      LegCase{"Meridian", {-10, 20}, {50, 20}, {6646701.874919, 0.0}},
                      LegCase{"MeridianSouthbound", {50, 20}, {-10, 20}, {6646701.874919, 180.0}},
                      LegCase{"EquatorWestbound", {0, 0}, {0, -100}, {11131949.079327, 270.0}}),
    caseName);

class GreatCircleLegTest : public ::testing::TestWithParam<LegCase> {};

TEST_P(GreatCircleLegTest, IsMeasuredOnQtsSphereWithOrWithoutAnEngine)
{
    LegCase const& leg = GetParam();
    expectLeg(measureLeg(position(leg.from), position(leg.to), kGreatCircle, nullptr), leg.expected,
              0.001 + 1e-9 * leg.expected.lengthMetres);
}

INSTANTIATE_TEST_SUITE_P(
    Legs, GreatCircleLegTest,
    ::testing::Values(LegCase{"ShortEastWest", {60, 10}, {60, 10.1}, {5559.752086, 89.956698727}},
                      LegCase{"LongOcean", {40.5, -73.9}, {49.9, -5.2}, {5289492.000613, 54.397035941}},
                      LegCase{"LongEastWest", {45, 0}, {45, 90}, {6671703.138496, 54.735610317}},
                      LegCase{"AntimeridianEastbound", {-10, 179.5}, {-10, -179.5}, {109505.707698, 90.086826226}},
                      LegCase{"AntimeridianWestbound", {20, -170}, {25, 170}, {2126064.182903, 288.853863075}},
                      LegCase{"NearPoleAlongParallel", {89, 0}, {89, 90}, {157249.558983, 45.004363545}},
                      LegCase{"NearPoleOverIt", {85, -30}, {89.5, 150}, {611572.787695, 0.0}},
                      LegCase{"CoincidentPoints", {54.3, 10.15}, {54.3, 10.15}, {0.0, 0.0}},
                      LegCase{"Meridian", {-10, 20}, {50, 20}, {6671703.138496, 0.0}},
                      LegCase{"EquatorWestbound", {0, 0}, {0, -100}, {11119505.230826, 270.0}}),
    caseName);

TEST(RouteLegsWaypointTest, TheStartingWaypointsGeometryDecides)
{
    sim::SimSdkManager engine;
    Waypoint start;
    start.position = QGeoCoordinate(45, 0);
    Waypoint end;
    end.position = QGeoCoordinate(45, 90);

    start.legGeometry = kRhumbLine;
    end.legGeometry = kGreatCircle;
    std::optional<LegMeasure> const rhumb = measureLeg(start, end, &engine);
    ASSERT_TRUE(rhumb.has_value());
    EXPECT_NEAR(rhumb->initialBearing, 90.0, 1e-9);
    EXPECT_NEAR(rhumb->lengthMetres, 7096215.158458, 0.1);

    start.legGeometry = kGreatCircle;
    end.legGeometry = kRhumbLine;
    std::optional<LegMeasure> const circle = measureLeg(start, end, &engine);
    ASSERT_TRUE(circle.has_value());
    EXPECT_NEAR(circle->initialBearing, 54.735610317, 1e-6);
    EXPECT_NEAR(circle->lengthMetres, 6671703.138496, 0.01);
}

TEST(RouteLegsWaypointTest, AnUnknownGeometryIsSailedAsAGreatCircle)
{
    std::optional<LegMeasure> const leg = measureLeg(QGeoCoordinate(45, 0), QGeoCoordinate(45, 90), 7, nullptr);
    ASSERT_TRUE(leg.has_value());
    EXPECT_NEAR(leg->initialBearing, 54.735610317, 1e-6);
}

TEST(RouteLegsWaypointTest, ARhumbLineWithoutTheEngineGivesNoMeasureRatherThanAGuess)
{
    EXPECT_FALSE(measureLeg(QGeoCoordinate(45, 0), QGeoCoordinate(45, 90), kRhumbLine, nullptr).has_value());
}

TEST(RouteLegsWaypointTest, AnEndWithoutAPositionGivesNoMeasure)
{
    sim::SimSdkManager engine;
    Waypoint placed;
    placed.position = QGeoCoordinate(54.3, 10.15);
    Waypoint unplaced; // position not set yet
    for (std::int32_t const geometry : {kRhumbLine, kGreatCircle}) {
        placed.legGeometry = geometry;
        unplaced.legGeometry = geometry;
        EXPECT_FALSE(measureLeg(placed, unplaced, &engine).has_value()) << "geometry " << geometry;
        EXPECT_FALSE(measureLeg(unplaced, placed, &engine).has_value()) << "geometry " << geometry;
        EXPECT_FALSE(measureLeg(QGeoCoordinate(91, 0), QGeoCoordinate(0, 0), geometry, &engine).has_value())
            << "geometry " << geometry;
    }
}

} // namespace
