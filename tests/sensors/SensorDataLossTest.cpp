// The stand-in sensor manager's data-loss watch: a position sensor whose fixes stop being valid for
// its timeout has lost its position (sensor trouble, kind 0, LAT/LON) until a valid fix comes again.

#include "SimSensorManager.h"

#include <SensorEvents.h>
#include <TestSupport.h>

#include <velmora/event_dispatch/Events.h>

#include <any>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace velmora::sensors;
using namespace std::chrono_literals;

using testsupport::gnssFix;

class SensorDataLossTest : public testsupport::Test {
protected:
    void SetUp() override
    {
        testsupport::Test::SetUp();
        SensorConfig gnss;
        gnss.type = Position;
        gnss.id = "gnss-1";
        gnss.name = "GPS1";
        gnss.active = true;
        gnss.timeout = 5000;
        SensorConfig gyro;
        gyro.type = Heading;
        gyro.id = "gyro-1";
        gyro.name = "Gyro";
        gyro.active = true;
        m_manager.setSensorConfigs({gnss, gyro});
        m_manager.setClock([this] { return m_now; });
        m_manager.setNotify([this](int eventId, std::any const& payload) {
            if (auto const* trouble = std::any_cast<SensorTrouble>(&payload))
                m_troubles.push_back(std::to_string(eventId) + " " + trouble->sensorId + " " +
                                     std::to_string(trouble->kind) + " " + std::to_string(int(trouble->datatype)));
        });
    }
    void after(std::chrono::milliseconds elapsed)
    {
        m_now += elapsed;
        m_manager.checkDataLoss();
    }

    sim::SimSensorManager m_manager;
    std::chrono::steady_clock::time_point m_now{std::chrono::hours(1)};
    std::vector<std::string> m_troubles;
};

TEST_F(SensorDataLossTest, FixesThatStopBeingValidLoseThePositionAfterTheSensorsTimeout)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        char const* name;
        SensorDataEvent invalid;
    };
    Case const cases[] = {{"mode not valid", gnssFix(54.2, 10.9, DataNotValid)},
                          {"no fix", gnssFix(54.2, 10.9, NotValid)},
                          {"latitude beyond 90", gnssFix(-91.0, 10.9)},
                          {"longitude beyond 180", gnssFix(54.2, 181.0)},
                          {"latitude not a number", gnssFix(nan, 10.9)}};
    for (Case const& c : cases) {
        m_troubles.clear();
        m_manager.noteData(gnssFix(54.2, 10.9));
        for (int second = 0; second < 5; ++second) {
            m_manager.noteData(c.invalid);
            after(1s);
        }
        EXPECT_TRUE(m_troubles.empty()) << c.name << ": not yet beyond the timeout";
        m_manager.noteData(c.invalid);
        after(1ms);
        EXPECT_EQ(m_troubles, std::vector<std::string>{"23 GPS1 0 0"}) << c.name;
        after(10s);
        EXPECT_EQ(m_troubles.size(), 1u) << c.name << ": announced once";
        m_manager.noteData(gnssFix(54.3, 10.8));
        EXPECT_EQ(m_troubles, (std::vector<std::string>{"23 GPS1 0 0", "24 GPS1 0 0"})) << c.name;
    }
}

TEST_F(SensorDataLossTest, OnlyAPositionSensorThatDeliveredAndStaysOnIsWatched)
{
    after(60s);
    EXPECT_TRUE(m_troubles.empty()) << "a sensor that never delivered a fix";
    m_manager.noteData(gnssFix(54.2, 10.9));
    for (int second = 0; second < 60; ++second) {
        m_manager.noteData(gnssFix(54.2, 10.9));
        after(1s);
    }
    EXPECT_TRUE(m_troubles.empty()) << "fixes every second";
    ASSERT_TRUE(m_manager.setSensorActive("gnss-1", false));
    m_troubles.clear();
    after(60s);
    EXPECT_TRUE(m_troubles.empty()) << "a sensor switched off is not watched";
}

} // namespace
