// The grounding check's geometry and judgement over the stand-in geodesy: the check area, the
// sector, the alert zone with its CCRP offset, the CATZOC accuracy and the hazard evaluation.

#include "SimChartEngine.h"
#include "SimGroundCheck.h"
#include "TestSupport.h"
#include "voyage/GroundingCheck.h"

#include <cmath>
#include <limits>

namespace {

using velmora::ecs::GroundingCheck;
using velmora::ecs::GroundingCheckOutcome;
using velmora::ecs::GroundingCheckSettingsCache;
using velmora::ecs::GroundingCheckSnapshot;

// Quiet NaN marks a value as missing: STW in the baseline snapshot, and COG, heading or c in the
// cases that remove them.
double const kNaN = std::numeric_limits<double>::quiet_NaN();
// Own ship's position; every distance and azimuth the tests check is measured from here unless
// stated.
QGeoCoordinate const kShip(60.0, 5.0);

class GroundingCheckGeometryTest : public testsupport::Test {
protected:
    // Baseline every test starts from and then changes one thing. SOG 12 kn over 6 minutes gives
    // the 1.2 NM check distance. The 30 degree sector gives a 15 degree half angle. fixedDistance
    // false makes the distance come from speed and time.
    GroundingCheckSnapshot snapshot() const
    {
        GroundingCheckSnapshot s;
        s.sdk = m_sdk;
        s.gcManager = &m_sdk->groundCheck();
        s.position = kShip;
        s.cog = 90;
        s.hdg = 90;
        s.sog = 12;
        s.stw = kNaN;
        s.a = 100;
        s.b = 20;
        s.c = 10;
        s.d = 10;
        s.settings.sectorAngle = 30;
        s.settings.fixedDistance = false;
        s.settings.timeMinutes = 6;
        // Alert zone width in metres: 200 puts each start point 100 m abeam, as the alert zone
        // test shows with its 95 and 105 m.
        s.zoneWidths[0] = 200;
        return s;
    }
    GroundingCheck::Direct direct() const
    {
        return [sdk = m_sdk](QGeoCoordinate const& from, double bearing, double distance, QGeoCoordinate& to) {
            return sdk->directGeodesic(from, bearing, distance, to);
        };
    }
    // Distance in metres and azimuth from the first to the second point.
    std::pair<double, double> inverse(QGeoCoordinate const& from, QGeoCoordinate const& to) const
    {
        // The engine answers in nautical miles, so the distance is scaled by 1852 to metres. A
        // negative azimuth is moved into 0–360, for example −10 to 350, so it compares with
        // bearings like 355.
        double distance = 0, azimuth = 0, back = 0;
        m_sdk->inverseGeodesic(from, to, distance, azimuth, back);
        return {distance * 1852.0, azimuth < 0 ? azimuth + 360 : azimuth};
    }
    std::shared_ptr<sim::SimSdkManager> m_sdk = std::make_shared<sim::SimSdkManager>();
};

TEST_F(GroundingCheckGeometryTest, TheCheckAreaReachesTheDistanceRunInTheLookAheadTime)
{
    // createCheckGeometry reads the course from the parameters, not from the snapshot, so it is
    // set first.
    GroundingCheckParameters parameters;
    parameters.course = 90;
    ASSERT_TRUE(GroundingCheck::createCheckGeometry(snapshot(), direct(), parameters));
    EXPECT_NEAR(parameters.checkDistance, 1.2, 1e-12);
    // 12 kn for 6 min is 1.2 NM; the half width is tan(15°) × 1.2 ≈ 0.3215 NM.
    EXPECT_NEAR(parameters.halfWidth, std::tan(15 * M_PI / 180) * 1.2, 1e-12);
    // Closed: the first point repeated at the end.
    ASSERT_GT(parameters.checkArea.size(), 4u);
    EXPECT_EQ(parameters.checkArea.front(), parameters.checkArea.back());
}

TEST_F(GroundingCheckGeometryTest, NoCheckAreaWithoutWhatItIsMadeOf)
{
    struct Case {
        char const* name;
        std::function<void(GroundingCheckSnapshot&)> change;
    };
    // Each case takes away one input the check area needs; the rest of the baseline stays as it
    // is.
    Case const cases[] = {
        {"speed 0", [](GroundingCheckSnapshot& s) { s.sog = 0; }},
        {"no SOG and STW", [](GroundingCheckSnapshot& s) { s.sog = kNaN; s.stw = kNaN; }},
        {"sector 0", [](GroundingCheckSnapshot& s) { s.settings.sectorAngle = 0; }},
        {"fixed distance 0", [](GroundingCheckSnapshot& s) { s.settings.fixedDistance = true; s.settings.distanceNm = 0; }},
        {"look-ahead time 0", [](GroundingCheckSnapshot& s) { s.settings.timeMinutes = 0; }},
        {"no position", [](GroundingCheckSnapshot& s) { s.position = QGeoCoordinate(); }},
        {"no CCRP", [](GroundingCheckSnapshot& s) { s.c = kNaN; }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        GroundingCheckSnapshot s = snapshot();
        c.change(s);
        GroundingCheckParameters parameters;
        parameters.course = 90;
        EXPECT_FALSE(GroundingCheck::createCheckGeometry(s, direct(), parameters));
        // A refused geometry leaves the area empty rather than half built.
        EXPECT_TRUE(parameters.checkArea.empty());
        // A whole check over it never asks the engine.
        GroundingCheckOutcome const outcome = GroundingCheck::groundingCheckTask(s);
        // A null results pointer means the engine was never asked for this snapshot.
        EXPECT_EQ(outcome.results, nullptr);
    }
    // Across all seven cases the engine records no check at all.
    EXPECT_TRUE(m_sdk->groundCheck().checks().empty());
}

TEST_F(GroundingCheckGeometryTest, TheApexLiesAtTheMiddleOfTheStern)
{
    GroundingCheckSnapshot s = snapshot();
    s.settings.fixedDistance = true;
    s.settings.distanceNm = 1.0;
    // B = 0 and C = D: the apex is own ship's position, so the port corner lies a half width abeam.
    s.b = 0;
    GroundingCheckParameters parameters;
    parameters.course = 90;
    ASSERT_TRUE(GroundingCheck::createCheckGeometry(s, direct(), parameters));
    // The check area's first point is its port corner. The course is 90, so port lies due north at
    // azimuth 0.
    auto [distance, azimuth] = inverse(kShip, parameters.checkArea.front());
    EXPECT_NEAR(distance, parameters.halfWidth * 1852, 0.5);
    EXPECT_NEAR(azimuth, 0, 0.01);

    // B = 0 with C 5 m and D 15 m: B' = 0.01 m puts the apex 5 m to starboard, almost abeam.
    s.c = 5;
    s.d = 15;
    // The same parameters are reused; the second call replaces the first area.
    ASSERT_TRUE(GroundingCheck::createCheckGeometry(s, direct(), parameters));
    std::tie(distance, azimuth) = inverse(kShip, parameters.checkArea.front());
    // The corner comes 5 m closer than a half width, because the apex has moved 5 m away from it.
    EXPECT_NEAR(distance, parameters.halfWidth * 1852 - 5, 0.5);
}

TEST_F(GroundingCheckGeometryTest, WithoutCogTheCourseIsTheHeading)
{
    GroundingCheckSnapshot s = snapshot();
    // With COG missing, heading 45 becomes the course both in the outcome and in the check sent to
    // the engine.
    s.cog = kNaN;
    s.hdg = 45;
    GroundingCheckOutcome const outcome = GroundingCheck::groundingCheckTask(s);
    EXPECT_EQ(outcome.parameters->course, 45);
    ASSERT_EQ(m_sdk->groundCheck().checks().size(), 1u);
    EXPECT_EQ(m_sdk->groundCheck().checks().front().course, 45);
}

TEST_F(GroundingCheckGeometryTest, TheSectorHasAPointEveryFiveDegreesAtLeastThreeParts)
{
    struct Case {
        double angle;
        double course;
        std::size_t points;
    };
    // The point count is the ship at both ends plus the arc points. The arc has one part per 5
    // degrees but never fewer than 3. 12° gives max(2.4, 3) = 3 parts, so 4 arc points and 6 in
    // all. 70° gives 14 parts and 17 points. 20° gives 4 parts and 7 points.
    for (Case const c : {Case{12, 90, 6}, Case{70, 90, 17}, Case{20, 355, 7}}) {
        SCOPED_TRACE(c.angle);
        GroundingCheckSnapshot s = snapshot();
        s.settings.drawSector = true;
        s.settings.sectorAngle = c.angle;
        GroundingCheckParameters parameters;
        parameters.course = c.course;
        // sectorPoints takes the radius from the parameters, so it is given directly here.
        parameters.checkDistance = 1.0;
        std::list<QGeoCoordinate> const sector = GroundingCheck::sectorPoints(s, direct(), parameters);
        ASSERT_EQ(sector.size(), c.points);
        EXPECT_EQ(sector.front(), kShip);
        EXPECT_EQ(sector.back(), kShip);
        // The second element is the first arc point and the second to last is the last arc point;
        // the ship closes the list at both ends.
        auto const arcStart = inverse(kShip, *std::next(sector.begin())).second;
        auto const arcEnd = inverse(kShip, *std::prev(sector.end(), 2)).second;
        // Adding 360 before fmod keeps the start bearing positive: course 355, angle 20 gives 345.
        // For the end, fmod folds 365 to 5.
        EXPECT_NEAR(arcStart, std::fmod(c.course - c.angle / 2 + 360, 360), 0.01);
        EXPECT_NEAR(arcEnd, std::fmod(c.course + c.angle / 2, 360), 0.01);
        if (c.course == 355) {
            // Across north: every arc point lies between 345 and 5 degrees.
            for (auto it = std::next(sector.begin()); it != std::prev(sector.end()); ++it) {
                double const azimuth = inverse(kShip, *it).second;
                EXPECT_TRUE(azimuth >= 344.99 || azimuth <= 5.01) << azimuth;
            }
        }
    }
    // Sector off: nothing to draw.
    GroundingCheckParameters parameters;
    // The baseline snapshot never turns drawSector on, so the sector list is empty.
    EXPECT_TRUE(GroundingCheck::sectorPoints(snapshot(), direct(), parameters).empty());
}

TEST_F(GroundingCheckGeometryTest, TheAlertZoneLiesOverTheHullAndReachesTheCheckDistance)
{
    GroundingCheckSnapshot s = snapshot();
    s.c = 5;
    s.d = 15;
    GroundingCheckParameters parameters;
    parameters.checkDistance = 1.0;
    std::list<QGeoCoordinate> zone;
    QGeoCoordinate port, starboard;
    std::optional<int> catzoc;
    // With the baseline settings no CATZOC value is produced.
    ASSERT_TRUE(GroundingCheck::createAlertsGeometry(s, direct(), parameters, zone, port, starboard, catzoc));
    EXPECT_FALSE(catzoc.has_value());
    // The zone comes back as six points.
    ASSERT_EQ(zone.size(), 6u);
    // 5 m to starboard: port start 100 - 5 m to port, starboard start 100 + 5 m to starboard.
    EXPECT_NEAR(inverse(kShip, port).first, 95, 0.01);
    EXPECT_NEAR(inverse(kShip, port).second, 0, 0.01);
    EXPECT_NEAR(inverse(kShip, starboard).first, 105, 0.01);
    EXPECT_NEAR(inverse(kShip, starboard).second, 180, 0.01);
    // The third point is the far end on the port side. It lies 1852 m from the port start, which
    // is the 1.0 NM check distance.
    QGeoCoordinate const portFar = *std::next(zone.begin(), 2);
    EXPECT_NEAR(inverse(port, portFar).first, 1852, 0.01);

    // Without a heading the hull lies along the course.
    s.hdg = kNaN;
    // The expected 5 equals (d − c) / 2 = (15 − 5) / 2 from this snapshot.
    EXPECT_DOUBLE_EQ(GroundingCheck::calculateCCRPoffset(s, 90, kNaN), 5);
    // A heading 90 degrees off the course turns the bow's offset abeam.
    EXPECT_NEAR(GroundingCheck::calculateCCRPoffset(s, 0, 90), 40, 1e-9);
}

TEST_F(GroundingCheckGeometryTest, CatzocSetsThePositionAccuracy)
{
    struct Case {
        bool manual;
        double manualValue;
        int catzoc;
        int accuracy;
    };
    // Without a manual value: CATZOC 4 gives 500, 1 gives 5, and 7 or −1 give 1000. A manual 30
    // gives 30 with CATZOC 4 but 20 with CATZOC 2. CATZOC 0 gives 0.
    for (Case const c : {Case{false, 0, 4, 500}, Case{true, 30, 4, 30}, Case{true, 30, 2, 20}, Case{false, 0, 7, 1000},
                         Case{false, 0, -1, 1000}, Case{false, 0, 1, 5}, Case{false, 0, 0, 0}}) {
        SCOPED_TRACE(c.catzoc);
        GroundingCheckSettingsCache settings;
        settings.useCatzoc = true;
        settings.useCatzocManual = c.manual;
        settings.catzocManual = c.manualValue;
        EXPECT_EQ(GroundingCheck::catzocAccuracy(settings, c.catzoc), c.accuracy);
    }
    GroundingCheckSettingsCache off;
    // A default settings cache has CATZOC off and yields 0 whatever the CATZOC is.
    EXPECT_EQ(GroundingCheck::catzocAccuracy(off, 4), 0);
}

} // namespace
