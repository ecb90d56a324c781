// The sensor list as the sensor manager serves it: read at start, sorted by type and priority,
// and left as it was while no sensor manager is there.

#include "SimSiblings.h"
#include "core/App.h"
#include "service/SensorsListModel.h"

#include <TestSupport.h>

#include <QAbstractItemModelTester>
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

// A sensor switched from the program: its row shows the new flag under "enabledRole", the sensor
// manager holds it, and the switch is announced once.
class SetSensorActiveTest : public SensorsListTest {
protected:
    void SetUp() override
    {
        SensorsListTest::SetUp();
        manager = std::make_shared<sim::SimSensorManager>();
        manager->setSensorConfigs({sensor(SensorType::ARPA, "radar-2", 1), sensor(SensorType::Echo, "echo", 0),
                                   sensor(SensorType::ARPA, "radar-1", 0)});
        App::GetInstance()->setSensorManager(manager);
        model.initialize();
    }

    bool enabledRow(int row) const
    {
        int const role = model.roleNames().key("enabledRole", -1);
        return model.data(model.index(row), role).toBool();
    }

    bool managerFlag(std::string const& id) const
    {
        std::vector<SensorConfig> configs;
        manager->getSensorConfigs(configs);
        for (auto const& config : configs)
            if (config.id == id)
                return config.active;
        ADD_FAILURE() << "no sensor " << id;
        return false;
    }

    std::shared_ptr<sim::SimSensorManager> manager;
    SensorsListModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Warning};
};

TEST_F(SetSensorActiveTest, TheRowAndTheManagerTakeTheFlagAndTheSwitchIsAnnounced)
{
    ASSERT_EQ(ids(model.getSensors()), (std::vector<std::string>{"echo", "radar-1", "radar-2"}));
    EXPECT_EQ(model.roleNames().key("enabledRole", -1), 261);
    QSignalSpy switched(&model, &SensorsListModel::sensorSwithed);
    QSignalSpy rowChanged(&model, &SensorsListModel::dataChanged);

    model.setSensorActive(2, true);

    EXPECT_TRUE(enabledRow(2));
    EXPECT_FALSE(enabledRow(1));
    EXPECT_TRUE(managerFlag("radar-2"));
    EXPECT_FALSE(managerFlag("radar-1"));
    EXPECT_EQ(switched.count(), 1);
    ASSERT_EQ(rowChanged.count(), 1);
    EXPECT_EQ(rowChanged.at(0).at(0).value<QModelIndex>().row(), 2);

    model.setSensorActive(2, false);
    EXPECT_FALSE(enabledRow(2));
    EXPECT_FALSE(managerFlag("radar-2"));
    EXPECT_EQ(switched.count(), 2);
}

TEST_F(SetSensorActiveTest, ARefusedChangeStaysInTheRowUntilTheNextReadAndAnnouncesNothing)
{
    manager->refuseConfigChanges(true);
    QSignalSpy switched(&model, &SensorsListModel::sensorSwithed);
    QSignalSpy rowChanged(&model, &SensorsListModel::dataChanged);

    model.setSensorActive(0, true);

    EXPECT_TRUE(enabledRow(0));
    EXPECT_FALSE(managerFlag("echo"));
    EXPECT_EQ(switched.count(), 0);
    EXPECT_EQ(rowChanged.count(), 0);
    model.readSensors();
    EXPECT_FALSE(enabledRow(0));
}

TEST_F(SetSensorActiveTest, RowsOutsideTheListAndAMissingSensorManagerDoNothing)
{
    QSignalSpy switched(&model, &SensorsListModel::sensorSwithed);
    for (int const row : {-1, 3, 1000})
        model.setSensorActive(row, true);
    App::GetInstance()->setSensorManager({});
    model.setSensorActive(0, true);

    EXPECT_EQ(switched.count(), 0);
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(enabledRow(row)) << row;
    EXPECT_FALSE(model.data(model.index(3), 261).isValid());
}

} // namespace
