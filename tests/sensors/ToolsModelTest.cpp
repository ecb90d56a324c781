// The geodetic calculator's model over the stand-in chart engine: its answers agree with
// GeographicLib's own for the direct and inverse tasks on both line types, and without the engine
// both tasks answer nothing.

#include "CapturingLogger.h"
#include "SimChartEngine.h"
#include "core/App.h"
#include "core/ecsUtils.h"
#include "service/ToolsModel.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Rhumb.hpp>

#include <cmath>

namespace {

using velmora::ecs::App;
using velmora::ecs::ecsUtils;
using velmora::ecs::gui::ToolsModel;

// A nautical mile in metres: the model takes and gives distances in nautical miles, while
// GeographicLib works in metres, so each distance is converted through this one factor.
constexpr double kMetresPerMile = 1852.0;

// One case runs through both tasks: the inverse task from the first point to the second, and the
// direct task from the first point along a bearing for a distance.
struct Task {
    double lat1, lon1, lat2, lon2; // inverse task
    double direction, distance;    // direct task from the first point, NM
    // True asks for a rhumb line of constant bearing; false asks for a geodesic.
    bool rhumbLine;
};

class ToolsModelTest : public CapturedLogTest, public ::testing::WithParamInterface<Task> {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        // Each case installs the simulated SDK manager before it runs, and TearDown clears it
        // again. That way a later test in the same process, such as the one without an engine,
        // starts with no manager set.
        App::GetInstance()->setSdkManager(m_sdk);
    }
    void TearDown() override
    {
        App::GetInstance()->setSdkManager({});
        CapturedLogTest::TearDown();
    }

    std::shared_ptr<sim::SimSdkManager> m_sdk = std::make_shared<sim::SimSdkManager>();
    ToolsModel m_model;
};

TEST_P(ToolsModelTest, AgreesWithGeographicLib)
{
    Task const t = GetParam();
    double lat = 0, lon = 0, metres = 0, azimuth1 = 0, azimuth2 = 0;
    if (t.rhumbLine) {
        GeographicLib::Rhumb::WGS84().Direct(t.lat1, t.lon1, t.direction, t.distance * kMetresPerMile, lat, lon);
        GeographicLib::Rhumb::WGS84().Inverse(t.lat1, t.lon1, t.lat2, t.lon2, metres, azimuth1);
        // A rhumb line keeps one bearing all the way, so its end azimuth equals its start azimuth.
        // Rhumb::Inverse returns only that one value.
        azimuth2 = azimuth1;
    } else {
        GeographicLib::Geodesic::WGS84().Direct(t.lat1, t.lon1, t.direction, t.distance * kMetresPerMile, lat, lon);
        GeographicLib::Geodesic::WGS84().Inverse(t.lat1, t.lon1, t.lat2, t.lon2, metres, azimuth1, azimuth2);
    }
    // The direct task is compared as formatted strings, so it agrees only to the precision of
    // ecsUtils' formatting. std::remainder folds the longitude into -180..180, so a longitude of
    // 180.5 becomes -179.5.
    EXPECT_EQ(m_model.calcDirectGeoTask(t.lat1, t.lon1, t.direction, t.distance, t.rhumbLine),
              (QStringList{ecsUtils::latToStr(lat), ecsUtils::lonToStr(std::remainder(lon, 360.0))}));
    QVector<double> const inverse = m_model.calcReverseGeoTask(t.lat1, t.lon1, t.lat2, t.lon2, t.rhumbLine);
    // The inverse result is expected to hold the distance in NM, the start azimuth and the end
    // azimuth. The ASSERT stops the test before a shorter vector is indexed.
    ASSERT_EQ(inverse.size(), 3);
    EXPECT_NEAR(inverse[0], metres / kMetresPerMile, 1e-9);
    EXPECT_NEAR(inverse[1], azimuth1, 1e-9);
    EXPECT_NEAR(inverse[2], azimuth2, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Tasks, ToolsModelTest,
                         ::testing::Values(Task{59.5, 24.5, 60.1, 25.2, 45.0, 100.0, true},
                                           Task{59.5, 24.5, 60.1, 25.2, 45.0, 100.0, false},
                                           Task{-33.9, 18.4, -34.6, -58.4, 250.3, 3600.0, true},
                                           Task{-33.9, 18.4, -34.6, -58.4, 250.3, 3600.0, false},
                                           Task{10.0, 179.5, 10.5, -179.5, 90.0, 60.0, true},
                                           Task{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, false}));

// No SetUp installs an SDK manager, so the model has none to use.
class ToolsModelWithoutEngineTest : public CapturedLogTest {};

TEST_F(ToolsModelWithoutEngineTest, AnswersNothing)
{
    ToolsModel model;
    EXPECT_TRUE(model.calcDirectGeoTask(59.5, 24.5, 45.0, 10.0, true).isEmpty());
    EXPECT_TRUE(model.calcReverseGeoTask(59.5, 24.5, 60.0, 25.0, false).isEmpty());
    int lines = 0;
    for (auto const& [severity, line] : m_log->lines())
        lines += severity == 4 && line.find("sdk manager is nullptr") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 2) << "one line per call";
}

} // namespace
