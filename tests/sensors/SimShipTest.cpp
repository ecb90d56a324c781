// The simulated ship: its track, the NMEA sentences its sensors send and the depth its sounder reads
// under it, clear water ahead of it all round; and that its data reach the module's own ship on the
// simulated bridge.

#include "SimGroundCheck.h"
#include "SimShip.h"

#include <TestSupport.h>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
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
    EXPECT_NEAR(start.position.longitude(), 4.66, 1e-9);
    auto const later = sim::SimShip::stateAt(600);
    EXPECT_NEAR(start.position.distanceTo(later.position), 600 * 14.0 * 1852.0 / 3600.0, 1.0)
        << "ten minutes at 14 knots on the first leg";
    EXPECT_NEAR(later.course, start.position.azimuthTo(QGeoCoordinate(60.12, 4.645)), 0.5);
    EXPECT_DOUBLE_EQ(later.speed, 14.0);
    EXPECT_NEAR(later.rateOfTurn, 0.0, 1e-6) << "straight on a leg";
}

// The rate of turn looks back only over the track sailed since the start: the loop's last leg,
// which the ship has not sailed yet, gives no turn while the heading stays on the first leg.
TEST(SimShipTest, TheRateOfTurnAtTheStartIsTakenOnlyOverTheTrackSailed)
{
    double const firstCourse = sim::SimShip::stateAt(0).course;
    for (double const seconds : {0.0, 1.0, 30.0, 59.0, 60.0, 300.0}) {
        SCOPED_TRACE(seconds);
        sim::SimShip::State const state = sim::SimShip::stateAt(seconds);
        EXPECT_NEAR(state.course, firstCourse, 1e-6) << "still on the first leg";
        EXPECT_NEAR(state.rateOfTurn, 0.0, 1e-6);
    }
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
        {"gnss-1", LatLon}, {"gnss-1", CogSog}, {"gnss-1", Hdop},           {"gnss-1", Datum}, {"gnss-1", DateTime},
        {"gyro-1", Course}, {"gyro-1", ROT},    {"log-1", STW},             {"echo-1", Depth},
        {"echo-1", Depth},  {"echo-1", WaterTemperature}};
    EXPECT_EQ(sources, expected);

    auto const fix = std::dynamic_pointer_cast<GnssLatLon>(data[0].data);
    ASSERT_NE(fix, nullptr);
    auto const state = sim::SimShip::stateAt(60);
    EXPECT_DOUBLE_EQ(fix->latitude, state.position.latitude());
    EXPECT_TRUE(QRegularExpression(R"(^\$GPGGA,\d{6}\.\d\d,600\d\.\d{4},N,004\d\d\.\d{4},E,1,09,0\.9,)")
                    .match(QString::fromStdString(fix->sentence))
                    .hasMatch())
        << fix->sentence;
}

TEST(SimShipTest, TheEchoSounderReadsTheSoundedDepthUnderTheShip)
{
    auto const chart = sim::SimChartData::sample();
    sim::SimShip ship(nullptr, bridgeSensors(), chart);
    QGeoCoordinate const position = sim::SimShip::stateAt(60).position;
    double const depth = ship.soundedDepth(position);
    EXPECT_FALSE(std::isnan(depth));
    EXPECT_GE(depth, chart->chartedDepth(position)) << "never shallower than the chart's least depth there";
    EXPECT_TRUE(std::isnan(ship.soundedDepth(QGeoCoordinate(10.0, 10.0)))) << "off the chart";
    // The transducer sits below the waterline: both sentences give the depth below it, and DPT
    // the distance from it up to the waterline, which together give the water's depth.
    double const belowTransducer = depth - sim::SimShip::kTransducerDepth;
    int sentences = 0;
    for (SensorDataEvent const& event : ship.dataAt(60)) {
        auto const echo = std::dynamic_pointer_cast<EchoDepth>(event.data);
        if (!echo)
            continue;
        ++sentences;
        if (echo->kind == EchoDepth::DBT) {
            EXPECT_DOUBLE_EQ(echo->depthMeters, belowTransducer);
            EXPECT_NEAR(echo->depthFeet * 0.3048, belowTransducer, 1e-9);
        } else {
            EXPECT_DOUBLE_EQ(echo->depth, belowTransducer);
            EXPECT_DOUBLE_EQ(echo->offset, sim::SimShip::kTransducerDepth);
            EXPECT_NE(echo->sentence.find(",6.200,"), std::string::npos) << echo->sentence;
            EXPECT_DOUBLE_EQ(echo->depth + echo->offset, depth);
        }
    }
    EXPECT_EQ(sentences, 2) << "DBT and DPT";
}

TEST(SimShipTest, ASoundingIsReadOnItAndTheReadingStaysWithinTheDepthArea)
{
    auto const chart = sim::SimChartData::sample();
    ASSERT_FALSE(chart->soundings().empty());
    for (sim::Sounding const& sounding : chart->soundings()) {
        double const read = chart->soundedDepth(sounding.position);
        double const least = chart->chartedDepth(sounding.position);
        // The sounding itself, unless its depth lies outside the depth area's range.
        EXPECT_GE(read, least) << sounding.position.toString().toStdString();
        EXPECT_LE(read, std::max(least, sounding.depth)) << sounding.position.toString().toStdString();
    }
    EXPECT_DOUBLE_EQ(chart->soundedDepth(QGeoCoordinate(60.0507, 4.6354)), 73.1) << "a sounding in open water";
}

// A first start raises no depth alert: with the module's defaults (23 m keel clearance, no
// approach margin) and the bridge's sounder parameters (the transducer's offsets) the water under
// the keel stays deeper than the clearance round the whole track, and the DPT offset agrees with
// the sounder's parameters.
TEST(SimShipTest, AlongTheWholeTrackTheWaterUnderTheKeelIsDeeperThanTheDefaultClearance)
{
    constexpr double kDefaultClearance = 23.0; // VESSEL_CLEARENCE of the module's vessel defaults
    constexpr double kLoopSeconds = 4 * 3600;  // longer than one loop of the track at 14 knots
    sim::SimShip ship(nullptr, bridgeSensors(), sim::SimChartData::sample());
    double shallowest = std::numeric_limits<double>::infinity();
    int soundings = 0;
    for (double seconds = 0; seconds < kLoopSeconds; seconds += 10) {
        for (SensorDataEvent const& event : ship.dataAt(seconds)) {
            auto const echo = std::dynamic_pointer_cast<EchoDepth>(event.data);
            if (!echo)
                continue;
            ++soundings;
            if (echo->kind == EchoDepth::DPT) {
                EXPECT_EQ(echo->offset, sim::SimShip::kTransducerDepth) << "at " << seconds << " s";
                shallowest = std::min(shallowest, echo->depth);
            } else {
                shallowest = std::min(shallowest, echo->depthMeters);
            }
        }
    }
    ASSERT_GT(soundings, 0);
    EXPECT_GT(shallowest - sim::SimShip::kTransducerAboveKeel, kDefaultClearance + 1.0) << "under the keel";
}

// A first start raises no grounding alert: with the module's default safety values (7 m draught
// and 23 m clearance give a 30 m safety depth and contour) the chart holds nothing dangerous in a
// generous zone ahead of the ship (six minutes at 14 knots, a mile wide) anywhere round the loop.
TEST(SimShipTest, AlongTheWholeTrackTheGroundingCheckFindsNoDangerAhead)
{
    constexpr double kSafety = 30.0;
    constexpr double kAheadMetres = 1.6 * 1852.0;
    constexpr double kHalfWidthMetres = 0.5 * 1852.0;
    constexpr double kLoopSeconds = 4 * 3600; // longer than one loop of the track at 14 knots
    sim::SimGroundCheckManager engine(sim::SimChartData::sample());
    for (double seconds = 0; seconds < kLoopSeconds; seconds += 30) {
        sim::SimShip::State const state = sim::SimShip::stateAt(seconds);
        QGeoCoordinate const port = state.position.atDistanceAndAzimuth(kHalfWidthMetres, state.course - 90);
        QGeoCoordinate const starboard = state.position.atDistanceAndAzimuth(kHalfWidthMetres, state.course + 90);
        auto parameters = std::make_shared<GroundingCheckParameters>();
        parameters->checkArea = {port, port.atDistanceAndAzimuth(kAheadMetres, state.course),
                                 starboard.atDistanceAndAzimuth(kAheadMetres, state.course), starboard, port};
        parameters->safetyDepth = kSafety;
        parameters->safetyContour = kSafety;
        parameters->safetyHeight = kSafety;
        parameters->course = state.course;
        std::shared_ptr<IGroundingCheckResults> results;
        ASSERT_TRUE(engine.check(parameters, results));
        std::list<std::shared_ptr<IChartObject>> found;
        ASSERT_TRUE(results->getObjects(found));
        for (std::shared_ptr<IChartObject> const& object : found) {
            int code = 0;
            object->getClassCode(code);
            ADD_FAILURE() << "class " << code << " ahead at " << seconds << " s, "
                          << state.position.toString().toStdString();
        }
    }
}

} // namespace

namespace {

std::shared_ptr<sim::SimSensorManager> radioOnly(bool active)
{
    auto manager = std::make_shared<sim::SimSensorManager>();
    SensorConfig radio;
    radio.type = DSCRadio;
    radio.id = "dsc-1";
    radio.active = active;
    manager->setSensorConfigs({radio});
    return manager;
}

// The data of one kind at that second, each checked for its sentence.
std::vector<SensorDataEvent> radioData(sim::SimShip const& ship, double seconds, SensorDatatype kind)
{
    std::vector<SensorDataEvent> found;
    for (SensorDataEvent const& event : ship.dataAt(seconds)) {
        EXPECT_EQ(event.sensorId, "dsc-1");
        EXPECT_EQ(event.data->sentence, sim::SimShip::sentence(event.data->sentence.substr(1, event.data->sentence.rfind('*') - 1)));
        if (event.datatype == kind)
            found.push_back(event);
    }
    return found;
}

TEST(SimShipTest, TheRadioHearsTheTrafficAndPassesOnADistressCallOnlyWhenAsked)
{
    sim::SimShip ship(nullptr, radioOnly(true), sim::SimChartData::sample());
    std::vector<SensorDataEvent> const reports = radioData(ship, 0, UswRadioTargetInfoData);
    ASSERT_EQ(reports.size(), 3u);
    auto const first = std::dynamic_pointer_cast<UswRadioTargetInfo>(reports[0].data);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->mmsi, 257112340);
    EXPECT_DOUBLE_EQ(first->latitude, 60.12);
    EXPECT_DOUBLE_EQ(first->sog, 12.4);
    // Ten seconds later the vessel has sailed 12.4 knots' worth on its course.
    auto const later = std::dynamic_pointer_cast<UswRadioTargetInfo>(radioData(ship, 10, UswRadioTargetInfoData).at(0).data);
    QGeoCoordinate const start(60.12, 4.86);
    QGeoCoordinate const moved(later->latitude, later->longitude);
    EXPECT_NEAR(start.distanceTo(moved), 12.4 * 1852.0 * 10 / 3600, 0.5);
    EXPECT_NEAR(start.azimuthTo(moved), 215.0, 0.5);
    EXPECT_TRUE(radioData(ship, 11, UswRadioTargetInfoData).empty());

    // Unasked, the radio passes on no distress call at all.
    for (double second = 0; second < 20; ++second) {
        EXPECT_TRUE(radioData(ship, second, DistressInfoData).empty()) << second;
        EXPECT_TRUE(radioData(ship, second, DistressAdditionalInfoData).empty()) << second;
    }
    ship.passDistressCall();
    std::vector<SensorDataEvent> const calls = radioData(ship, 0, DistressInfoData);
    ASSERT_EQ(calls.size(), 1u);
    auto const call = std::dynamic_pointer_cast<DistressInfo>(calls[0].data);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->formatSpecifier, "12");
    EXPECT_TRUE(call->flag);
    EXPECT_EQ(call->mmsi, 257223450u);
    std::vector<SensorDataEvent> const more = radioData(ship, 1, DistressAdditionalInfoData);
    ASSERT_EQ(more.size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<DistressAdditionalInfo>(more[0].data)->mmsi, 257223450u);
    EXPECT_TRUE(radioData(ship, 1, DistressInfoData).empty());
    EXPECT_TRUE(radioData(ship, 2, DistressAdditionalInfoData).empty());

    sim::SimShip silent(nullptr, radioOnly(false), sim::SimChartData::sample());
    silent.passDistressCall();
    EXPECT_TRUE(silent.dataAt(0).empty());
    EXPECT_TRUE(silent.dataAt(10).empty());
}

} // namespace
