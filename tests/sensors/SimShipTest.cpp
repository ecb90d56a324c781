// The simulated ship: its track, the NMEA sentences its sensors send and the charted depth under
// it; and that its data reach the module's own ship on the simulated bridge.

#include "SimShip.h"

#include <TestSupport.h>

#include <QRegularExpression>

#include <cmath>
#include <set>

namespace {

using namespace velmora::sensors;

std::shared_ptr<sim::SimSensorManager> bridgeSensors()
{
    auto manager = std::make_shared<sim::SimSensorManager>();
    std::vector<SensorConfig> configs;
    for (auto const& [type, id, active] : std::vector<std::tuple<SensorType, char const*, bool>>{
             {Position, "gnss-2", false}, {Position, "gnss-1", true}, {Heading, "gyro-1", true},
             {SpeedLog, "log-1", true}, {Echo, "echo-1", true}}) {
        SensorConfig config;
        config.type = type;
        config.id = id;
        config.active = active;
        configs.push_back(config);
    }
    manager->setSensorConfigs(configs);
    return manager;
}

TEST(SimShipTest, SentencesCarryTheirChecksum)
{
    EXPECT_EQ(sim::SimShip::sentence("HEHDT,123.4,T"), "$HEHDT,123.4,T*2B");
    EXPECT_EQ(sim::SimShip::sentence("GPDTM,W84,,0.0,N,0.0,E,0.0,W84"), "$GPDTM,W84,,0.0,N,0.0,E,0.0,W84*6F");
}

TEST(SimShipTest, TheShipSailsItsTrackAtItsSpeed)
{
    auto const start = sim::SimShip::stateAt(0);
    EXPECT_NEAR(start.position.latitude(), 60.05, 1e-9);
    EXPECT_NEAR(start.position.longitude(), 4.90, 1e-9);
    auto const later = sim::SimShip::stateAt(600);
    EXPECT_NEAR(start.position.distanceTo(later.position), 600 * 14.0 * 1852.0 / 3600.0, 1.0)
        << "ten minutes at 14 knots on the first leg";
    EXPECT_NEAR(later.course, start.position.azimuthTo(QGeoCoordinate(59.99, 4.80)), 0.5);
    EXPECT_DOUBLE_EQ(later.speed, 14.0);
    EXPECT_NEAR(later.rateOfTurn, 0.0, 1e-6) << "straight on a leg";
}

TEST(SimShipTest, EachSensorSendsItsDataWithTheirSentences)
{
    sim::SimShip ship(nullptr, bridgeSensors(), sim::SimChartData::sample());
    auto const data = ship.dataAt(60);
    std::multiset<std::pair<std::string, int>> sources;
    for (SensorDataEvent const& event : data) {
        sources.insert({event.sensorId, event.datatype});
        ASSERT_NE(event.data, nullptr);
        EXPECT_TRUE(event.data->hasChecksum);
        EXPECT_TRUE(event.data->checksumValid);
        std::string const& text = event.data->sentence;
        auto const star = text.rfind('*');
        ASSERT_NE(star, std::string::npos) << text;
        EXPECT_EQ(sim::SimShip::sentence(text.substr(1, star - 1)), text);
    }
    std::multiset<std::pair<std::string, int>> const expected{
        {"gnss-1", LatLon}, {"gnss-1", CogSog}, {"gnss-1", Hdop},           {"gnss-1", Datum},
        {"gyro-1", Course}, {"gyro-1", ROT},    {"log-1", STW},             {"echo-1", Depth},
        {"echo-1", Depth},  {"echo-1", WaterTemperature}};
    EXPECT_EQ(sources, expected);

    auto const fix = std::dynamic_pointer_cast<GnssLatLon>(data[0].data);
    ASSERT_NE(fix, nullptr);
    auto const state = sim::SimShip::stateAt(60);
    EXPECT_DOUBLE_EQ(fix->latitude, state.position.latitude());
    EXPECT_TRUE(QRegularExpression(R"(^\$GPGGA,\d{6}\.\d\d,600\d\.\d{4},N,0045\d\.\d{4},E,1,09,0\.9,)")
                    .match(QString::fromStdString(fix->sentence))
                    .hasMatch())
        << fix->sentence;
}

TEST(SimShipTest, TheEchoSounderReadsTheChartedDepthUnderTheShip)
{
    sim::SimShip ship(nullptr, bridgeSensors(), sim::SimChartData::sample());
    double const depth = ship.chartedDepth(sim::SimShip::stateAt(60).position);
    EXPECT_FALSE(std::isnan(depth));
    EXPECT_GE(depth, 0.0);
    EXPECT_TRUE(std::isnan(ship.chartedDepth(QGeoCoordinate(10.0, 10.0)))) << "off the chart";
    for (SensorDataEvent const& event : ship.dataAt(60)) {
        if (auto const dbt = std::dynamic_pointer_cast<EchoDepth>(event.data); dbt && dbt->kind == EchoDepth::DBT) {
            EXPECT_DOUBLE_EQ(dbt->depthMeters, depth);
            EXPECT_NEAR(dbt->depthFeet * 0.3048, depth, 1e-9);
        }
    }
}

} // namespace
