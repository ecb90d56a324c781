// Which reported objects lie in the alert zone and what each of them is: a depth area (crossing
// the safety contour), an area with special conditions or a navigational hazard.

#include "SimGroundCheck.h"
#include "TestSupport.h"
#include "voyage/GroundingCheck.h"

namespace {

using velmora::ecs::GroundingCheck;
using velmora::ecs::GroundingCheckOutcome;

// A square alert zone of 0.01 degrees.
std::list<QGeoCoordinate> const kZone = {{0, 0}, {0.01, 0}, {0.01, 0.01}, {0, 0.01}, {0, 0}};

// Without coordinates, the object sits at the zone's centre, so it always meets the zone.
std::shared_ptr<sim::SimChartObject> object(int classCode, std::map<int, QVariant> attributes,
                                            std::vector<QGeoCoordinate> coordinates = {{0.005, 0.005}})
{
    return std::make_shared<sim::SimChartObject>(classCode, std::move(attributes), std::move(coordinates));
}

// Wraps the objects as the engine's reported results, with an empty second list, and judges them
// against the fixed square zone. A fresh outcome each call keeps cases apart.
GroundingCheckOutcome evaluate(std::list<std::shared_ptr<IChartObject>> objects)
{
    sim::SimGroundingCheckResults const results(std::move(objects), {});
    GroundingCheckOutcome outcome;
    GroundingCheck::processAlertHazards(kZone, results, outcome);
    return outcome;
}

class HazardEvaluationTest : public testsupport::Test {};

TEST_F(HazardEvaluationTest, WhereAnObjectMeetsTheZone)
{
    struct Case {
        char const* name;
        std::vector<QGeoCoordinate> coordinates;
        bool hit;
    };
    // A point on the boundary counts as a hit. Lines are judged by their segments, not as the
    // polygon their ends would close.
    Case const cases[] = {
        {"point inside", {{0.005, 0.005}}, true},
        {"point on the boundary", {{0, 0.005}}, true},
        {"point outside", {{0.02, 0.005}}, false},
        {"area overlapping", {{0.005, 0.005}, {0.005, 0.02}, {0.02, 0.02}, {0.02, 0.005}, {0.005, 0.005}}, true},
        {"area outside", {{0.02, 0.02}, {0.02, 0.03}, {0.03, 0.03}, {0.02, 0.02}}, false},
        {"two-point cable across", {{0.005, -0.01}, {0.005, 0.02}}, true},
        {"line passing by", {{0.02, -0.01}, {0.02, 0.02}, {0.03, 0.02}}, false},
        // Closed over its ends this line would enclose the zone, but only its middle crosses it.
        {"bent line around the zone", {{-0.01, -0.01}, {-0.01, 0.02}, {0.02, 0.02}, {0.02, -0.01}}, false},
        {"bent line through the zone", {{-0.01, -0.01}, {0.005, 0.005}, {0.02, -0.01}}, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses class 159, so only the geometry decides the hit.
        GroundingCheckOutcome const outcome = evaluate({object(159, {}, c.coordinates)});
        // The evaluation runs whenever the zone has points, even when nothing meets it.
        EXPECT_TRUE(outcome.evaluated);
        EXPECT_EQ(outcome.zoneObjects.size(), c.hit ? 1u : 0u);
    }
}

TEST_F(HazardEvaluationTest, EachObjectCountsForOneAlert)
{
    struct Case {
        char const* name;
        std::shared_ptr<sim::SimChartObject> object;
        bool contour;
        bool special;
        bool hazard;
    };
    // The case names give each class and attribute combination's meaning. An obstruction or
    // mooring counts as a hazard only with the listed attribute values. An attribute that is
    // missing or has another value leaves the object as neither hazard nor special area.
    Case const cases[] = {
        {"depth area", object(42, {}), true, false, false},
        {"wreck", object(159, {}), false, false, true},
        {"obstruction, foul ground", object(86, {{42, 4}}), false, false, true},
        {"obstruction, other kind", object(86, {{42, 1}}), false, false, false},
        {"obstruction, kind unknown", object(86, {}), false, false, false},
        {"mooring dolphin", object(84, {{40, 6}}), false, false, true},
        {"mooring buoy", object(84, {{40, 7}}), false, false, true},
        {"mooring, other kind", object(84, {{40, 1}}), false, false, false},
        {"restricted area", object(112, {}), false, true, false},
        {"wreck with restriction 28", object(159, {{56, 28}}), false, true, false},
        {"wreck with status 4", object(159, {{131, 4}}), false, true, false},
        {"sounding", object(129, {}), false, false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        GroundingCheckOutcome const outcome = evaluate({c.object});
        // Every object here sits at the zone's centre, so each one is listed in the zone whatever
        // its kind.
        EXPECT_EQ(outcome.zoneObjects.size(), 1u);
        EXPECT_EQ(outcome.crossesSafetyContour, c.contour);
        EXPECT_EQ(outcome.specialArea, c.special);
        EXPECT_EQ(outcome.alertObjects.size(), c.hazard ? 1u : 0u);
    }
}

TEST_F(HazardEvaluationTest, NoZoneNoEvaluation)
{
    // The object would meet a zone, but an empty zone stops the evaluation first.
    sim::SimGroundingCheckResults const results({object(159, {})}, {});
    GroundingCheckOutcome outcome;
    GroundingCheck::processAlertHazards({}, results, outcome);
    EXPECT_FALSE(outcome.evaluated);
    // With no evaluation, the outcome's lists are not refilled either.
    EXPECT_FALSE(outcome.listsRefilled);
}

} // namespace
