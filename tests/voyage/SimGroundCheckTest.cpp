// The stand-in engine's ground-check manager over the sample chart: what is dangerous for the
// safety values, the CATZOC of the quality area, and the filter by kind.

#include "SimGroundCheck.h"
#include "TestSupport.h"

namespace {

// A check area around the sample chart's overhead cable, bridge and restricted area.
std::shared_ptr<GroundingCheckParameters> around(double depth, double contour, double height)
{
    auto parameters = std::make_shared<GroundingCheckParameters>();
    parameters->checkArea = {{60.01, 4.84}, {60.01, 5.03}, {60.10, 5.03}, {60.10, 4.84}, {60.01, 4.84}};
    parameters->safetyDepth = depth;
    parameters->safetyContour = contour;
    parameters->safetyHeight = height;
    return parameters;
}

std::multiset<int> classesOf(IGroundingCheckResults const& results)
{
    std::list<std::shared_ptr<IChartObject>> objects;
    results.getObjects(objects);
    std::multiset<int> classes;
    for (auto const& object : objects) {
        int code = 0;
        object->getClassCode(code);
        classes.insert(code);
    }
    return classes;
}

class SimGroundCheckTest : public testsupport::Test {
protected:
    sim::SimGroundCheckManager m_manager;
};

TEST_F(SimGroundCheckTest, OverheadObjectsAreDangerousBelowTheSafetyHeight)
{
    std::shared_ptr<IGroundingCheckResults> results;
    ASSERT_TRUE(m_manager.check(around(0, 0, 30), results));
    EXPECT_EQ(classesOf(*results).count(sim::kClassCable), 1u);
    EXPECT_EQ(classesOf(*results).count(sim::kClassBridge), 0u);
    EXPECT_EQ(classesOf(*results).count(sim::kClassRestrictedArea), 1u);
    ASSERT_TRUE(m_manager.check(around(0, 0, 45), results));
    EXPECT_EQ(classesOf(*results).count(sim::kClassBridge), 1u);
    ASSERT_TRUE(m_manager.check(around(0, 0, 20), results));
    EXPECT_EQ(classesOf(*results).count(sim::kClassCable), 0u);
}

TEST_F(SimGroundCheckTest, DepthsAreDangerousBelowTheSafetyValues)
{
    std::shared_ptr<IGroundingCheckResults> results;
    ASSERT_TRUE(m_manager.check(around(0, 0, 0), results));
    EXPECT_EQ(classesOf(*results).count(sim::kClassDepthArea), 0u);
    EXPECT_EQ(classesOf(*results).count(sim::kClassWreck), 0u);
    // The 4.2 m wreck counts from a safety depth of 5 m; the shallow areas from a contour of 10 m.
    ASSERT_TRUE(m_manager.check(around(5, 10, 0), results));
    EXPECT_EQ(classesOf(*results).count(sim::kClassWreck), 1u);
    EXPECT_GT(classesOf(*results).count(sim::kClassDepthArea), 0u);
    // Filtered to navigational hazards only.
    results->filter({{GcNavigationalHazards, true}, {GcSafetyContour, false}});
    EXPECT_EQ(classesOf(*results).count(sim::kClassDepthArea), 0u);
    EXPECT_EQ(classesOf(*results).count(sim::kClassRestrictedArea), 0u);
    EXPECT_EQ(classesOf(*results).count(sim::kClassWreck), 1u);
}

TEST_F(SimGroundCheckTest, CatzocOfTheQualityArea)
{
    std::shared_ptr<IChartObject> area;
    int catzoc = -1;
    EXPECT_TRUE(m_manager.getCatzoc({60.0, 5.0}, area, catzoc));
    EXPECT_EQ(catzoc, 3);
    EXPECT_NE(area, nullptr);
    EXPECT_FALSE(m_manager.getCatzoc({50.0, 5.0}, area, catzoc));
    EXPECT_EQ(catzoc, 6);
}

TEST_F(SimGroundCheckTest, AFailingEngineChecksNothing)
{
    m_manager.setFailing(true);
    std::shared_ptr<IGroundingCheckResults> results;
    EXPECT_FALSE(m_manager.check(around(5, 10, 30), results));
    EXPECT_EQ(results, nullptr);
}

} // namespace
