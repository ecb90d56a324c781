// The sensor list as the sensor manager serves it: read at start, sorted by type and priority,
// and left as it was while no sensor manager is there.

#include "SimSiblings.h"
#include "core/App.h"
#include "service/SensorsListModel.h"

#include <TestSupport.h>

#include <QSignalSpy>

#include <memory>

namespace {

using velmora::ecs::App;
using velmora::ecs::gui::SensorsListModel;
using velmora::sensors::SensorConfig;
using velmora::sensors::SensorType;

SensorConfig sensor(SensorType type, char const* id, std::uint64_t priority)
{
    SensorConfig config;
    config.type = type;
    config.id = id;
    config.priority = priority;
    return config;
}

std::vector<std::string> ids(std::vector<SensorConfig> const& sensors)
{
    std::vector<std::string> result;
    for (auto const& config : sensors)
        result.push_back(config.id);
    return result;
}

class SensorsListTest : public testsupport::Test {
protected:
    void TearDown() override
    {
        App::GetInstance()->setSensorManager({});
        testsupport::Test::TearDown();
    }
};

TEST_F(SensorsListTest, ReadsTheManagersSensorsSortedByTypeThenPriority)
{
    auto manager = std::make_shared<sim::SimSensorManager>();
    manager->setSensorConfigs({sensor(SensorType::Echo, "echo", 0), sensor(SensorType::Position, "gnss-2", 1),
                               sensor(SensorType::ARPA, "radar", 0), sensor(SensorType::Position, "gnss-1", 0)});
    App::GetInstance()->setSensorManager(manager);
    SensorsListModel model;
    QSignalSpy changed(&model, &SensorsListModel::sensorsListChanged);
    model.initialize();
    EXPECT_EQ(ids(model.getSensors()), (std::vector<std::string>{"gnss-1", "gnss-2", "echo", "radar"}));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(SensorsListTest, WithoutASensorManagerTheListStaysAsItWas)
{
    SensorsListModel model;
    model.setSensors({sensor(SensorType::Echo, "echo", 0)});
    QSignalSpy changed(&model, &SensorsListModel::sensorsListChanged);
    model.readSensors();
    EXPECT_EQ(ids(model.getSensors()), (std::vector<std::string>{"echo"}));
    EXPECT_EQ(changed.count(), 0);
}

} // namespace
