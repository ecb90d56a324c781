// The live sentence monitors of the edited sensor and the discrepancies between sensors: the
// trace callback's escaping and bounds, the sorted monitor's times, the monitors fed from the
// stand-in's own thread, the values of each discrepancy kind and the chart's discrepancy symbol.

#include "CapturingLogger.h"
#include "SensorEvents.h"
#include "SimSiblings.h"
#include "StandInScene.h"
#include "core/App.h"
#include "service/SensorsListModel.h"

#include <TestSupport.h>

#include <QSignalSpy>

#include <thread>

namespace {

using velmora::ecs::App;
using velmora::ecs::gui::SensorCallback;
using velmora::ecs::gui::SensorsListModel;
using velmora::sensors::SensorConfig;
using velmora::sensors::SensorType;

// Builds a test configuration of the given type, id and priority and switches it on.
SensorConfig switchedOn(SensorType type, char const* id, std::uint64_t priority)
{
    SensorConfig config = testsupport::sensorConfig(type, id, {}, priority);
    config.active = true;
    return config;
}

class SensorMonitorsTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        // The model reaches the manager through the application singleton, so it is set before
        // each test and cleared after.
        App::GetInstance()->setSensorManager(manager);
    }
    void TearDown() override
    {
        // Both managers are cleared so that no test leaves one in the singleton for the next; the
        // sdk manager is only set by the derived fixture.
        App::GetInstance()->setSensorManager({});
        App::GetInstance()->setSdkManager({});
        CapturedLogTest::TearDown();
    }

    // Member order matters: callback is declared last and so destroyed first, while the model it
    // points to still exists.
    std::shared_ptr<sim::SimSensorManager> manager = std::make_shared<sim::SimSensorManager>();
    SensorsListModel model;
    SensorCallback callback{&model};
};

TEST_F(SensorMonitorsTest, TheLineMonitorsKeepTheNewest128LinesOldestFirst)
{
    QSignalSpy formatted(&model, &SensorsListModel::monitorFormatedChanged);
    // 200 lines into a bound of 128 drop 200 - 128 = 72 oldest, so the first kept line is number
    // 72.
    for (int i = 0; i < 200; ++i)
        callback.formatedTrace("$GPGGA," + std::to_string(i));
    QStringList const lines = model.getFormatedMonitor();
    ASSERT_EQ(lines.size(), 128);
    EXPECT_EQ(lines.front(), "$GPGGA,72");
    EXPECT_EQ(lines.back(), "$GPGGA,199");
    // The signal fires on every line, 200 times, even when the bound drops one.
    EXPECT_EQ(formatted.count(), 200);

    // The raw monitor keeps the same bound of 128.
    for (int i = 0; i < 130; ++i)
        callback.rawTrace({'a'});
    EXPECT_EQ(model.getRawMonitor().size(), 128);
}

TEST_F(SensorMonitorsTest, BytesOutsideThePrintableRangeAreEscaped)
{
    struct Case {
        std::string bytes;
        char const* shown;
    };
    // Control bytes, DEL and bytes from 0x80 up are shown as \x with two upper-case hex digits,
    // while space and ~ are kept. The NUL case needs the explicit length 3, as a C string would
    // end before it.
    Case const cases[] = {{"$A\tB\r\n", "$A\\x09B\\x0D\\x0A"},
                          {std::string("\x80\xFF\xC3", 3), "\\x80\\xFF\\xC3"},
                          {std::string("\0~ ", 3), "\\x00~ "},
                          {"\x7F", "\\x7F"}};
    for (Case const& entry : cases) {
        callback.formatedTrace(entry.bytes);
        EXPECT_EQ(model.getFormatedMonitor().back(), entry.shown);
        callback.rawTrace(std::vector<char>(entry.bytes.begin(), entry.bytes.end()));
        EXPECT_EQ(model.getRawMonitor().back(), entry.shown);
    }
}

TEST_F(SensorMonitorsTest, TheSortedMonitorShowsLocalTimesAndSignalsOnlyOnAChange)
{
    // The test programs run in a fixed time zone; the line shows the local time of the datum.
    QDateTime const local(QDate(2026, 3, 5), QTime(14, 5, 7, 600));
    // The datum's time is built from local wall time, so 14:05:07 is expected in the fixed zone;
    // the 600 ms are not shown.
    auto const received = std::chrono::system_clock::time_point(std::chrono::milliseconds(local.toMSecsSinceEpoch()));
    QSignalSpy sorted(&model, &SensorsListModel::monitorSortChanged);
    std::map<std::string, std::pair<std::chrono::system_clock::time_point, std::string>> const latest{
        {"ZDA", {received, "$GPZDA\r"}}, {"GGA", {received, "$GPGGA"}}};
    // The same map twice: only the first changes the monitor, so only one signal.
    callback.sortedTrace(latest);
    callback.sortedTrace(latest);
    // Lines are sorted by formatter, GGA before ZDA, and the carriage return is escaped as in the
    // other monitors.
    EXPECT_EQ(model.getSortMonitor(), (QStringList{"14:05:07 $GPGGA", "14:05:07 $GPZDA\\x0D"}));
    EXPECT_EQ(sorted.count(), 1);
}

TEST_F(SensorMonitorsTest, TracesFromTheStandInsThreadReachTheMonitorsAndStopWithTheEditor)
{
    manager->setSensorConfigs({testsupport::sensorConfig(SensorType::Heading, "gyro")});
    model.readSensors();
    model.editDevice(0);
    auto const event = testsupport::headingSentence("gyro", "HDT", "$HEHDT,12.0,T*2B");
    QSignalSpy formatted(&model, &SensorsListModel::monitorFormatedChanged);
    manager->noteData(event);
    // Waits for the trace thread so the one sentence has reached all three monitors.
    manager->traces().drain();
    EXPECT_EQ(model.getFormatedMonitor(), QStringList{"$HEHDT,12.0,T*2B"});
    EXPECT_EQ(model.getRawMonitor(), QStringList{"$HEHDT,12.0,T*2B\\x0D\\x0A"});
    ASSERT_EQ(model.getSortMonitor().size(), 1);
    EXPECT_TRUE(model.getSortMonitor().front().endsWith(" $HEHDT,12.0,T*2B"));
    EXPECT_EQ(formatted.count(), 1);

    // Cancelling the edit stops the traces and empties the monitors, so the later sentence is not
    // shown.
    model.editCancel();
    manager->noteData(event);
    manager->traces().drain();
    EXPECT_TRUE(model.getFormatedMonitor().isEmpty());
}

TEST_F(SensorMonitorsTest, AModelGoneWhileTracesRunIsReachedByNoTrace)
{
    manager->setSensorConfigs({testsupport::sensorConfig(SensorType::Heading, "gyro")});
    auto const event = testsupport::headingSentence("gyro", "HDT", "$HEHDT,12.0,T*2B");
    // Sentences keep coming from another thread while models come and go.
    std::atomic<bool> running{true};
    std::thread feeder([&] {
        while (running)
            manager->noteData(event);
    });
    // Each model starts traces by editing and is destroyed with them still running, while the
    // feeder keeps sending.
    for (int i = 0; i < 20; ++i) {
        auto edited = std::make_unique<SensorsListModel>();
        edited->readSensors();
        edited->editDevice(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        edited.reset();
    }
    running = false;
    feeder.join();
    manager->traces().drain();
    // After the last trace, no callback of any destroyed model is still registered for gyro.
    EXPECT_EQ(manager->traces().callbacks("gyro"), 0u);
}

// A scene item over a stand-in engine scene, reached through a GUI shell of its own.
class SensorDiscrepancyTest : public SensorMonitorsTest {
protected:
    void SetUp() override
    {
        SensorMonitorsTest::SetUp();
        App::GetInstance()->setSdkManager(sdk);
        model.setSceneAccess({[this]() -> velmora::ecs::gui::GuiShell* { return withGui ? &gui : nullptr; },
                              [this](velmora::ecs::gui::GuiShell&) -> IScene* { return &scene; }});
        // gps-1 and gyro-1 have priority 0 and are the chosen sources; events from them give no
        // discrepancy signal below.
        manager->setSensorConfigs({switchedOn(SensorType::Position, "gps-1", 0), switchedOn(SensorType::Position, "gps-2", 1),
                                   switchedOn(SensorType::Heading, "gyro-1", 0), switchedOn(SensorType::Heading, "gyro-2", 1)});
        model.readSensors();
    }
    // Builds a position difference whose first position is fixed at 60, 5, whose third is the
    // given position and whose second lies 0.001 degrees north of it.
    static velmora::sensors::SensorDataDifferenceEvent position(char const* id, double latitude, double longitude)
    {
        auto difference = std::make_shared<velmora::sensors::PositionDifference>();
        difference->firstLatitude = 60.0;
        difference->firstLongitude = 5.0;
        difference->secondLatitude = latitude + 0.001;
        difference->secondLongitude = longitude;
        difference->thirdLatitude = latitude;
        difference->thirdLongitude = longitude;
        return {velmora::sensors::LatLon, difference, id};
    }
    // Reads scene property 1011; it stays invalid until the model sets it.
    QVariant property1011() const
    {
        QVariant value;
        scene.sim().getProperty(PortrayalParameterScene(1011), value);
        return value;
    }
    // The discrepancy symbol is the sdk's ownship entry 1; its position is where the model put the
    // symbol.
    QGeoCoordinate symbol() const
    {
        QGeoCoordinate where;
        sdk->ownship().ownship(1)->getPosition(where);
        return where;
    }

    std::shared_ptr<sim::SimSdkManager> sdk = std::make_shared<sim::SimSdkManager>();
    testsupport::StandInGui gui;
    testsupport::StandInScene<> scene;
    bool withGui = true;
};

TEST_F(SensorDiscrepancyTest, HeadingAndSpeedGiveOneValueExceptFromTheChosenSource)
{
    // Each signal carries the sensor id, then a list of values.
    QSignalSpy values(&model, &SensorsListModel::sensorDiscrepancyChanged);
    auto heading = std::make_shared<velmora::sensors::HeadingDifference>();
    heading->difference = 2.5;
    // An event from the chosen heading source gives no signal.
    model.setDiscrepansy({velmora::sensors::Course, heading, "gyro-1"});
    EXPECT_EQ(values.count(), 0);
    model.setDiscrepansy({velmora::sensors::Course, heading, "gyro-2"});
    ASSERT_EQ(values.count(), 1);
    EXPECT_EQ(values.at(0).at(0).toString(), "gyro-2");
    EXPECT_EQ(values.at(0).at(1).toList(), QVariantList{2.5});

    auto speed = std::make_shared<velmora::sensors::SpeedTroughWaterDifference>();
    speed->difference = 0.4;
    // log-2 is not in the configuration, yet its speed difference still gives its one value.
    model.setDiscrepansy({velmora::sensors::STW, speed, "log-2"});
    EXPECT_EQ(values.at(1).at(1).toList(), QVariantList{0.4});
    // Without a record, and a record of one kind in the class of another: an empty list.
    model.setDiscrepansy({velmora::sensors::LatLon, nullptr, "gps-2"});
    EXPECT_TRUE(values.at(2).at(1).toList().isEmpty());
}

TEST_F(SensorDiscrepancyTest, APositionGivesLatitudeLongitudeAzimuthAndMetres)
{
    QSignalSpy values(&model, &SensorsListModel::sensorDiscrepancyChanged);
    // From the chosen position source, again nothing.
    model.setDiscrepansy(position("gps-1", 60.1, 5.0));
    EXPECT_EQ(values.count(), 0);
    // One minute of latitude north: one nautical mile on the sphere, 1852 m near enough.
    model.setDiscrepansy(position("gps-2", 60.0 + 1.0 / 60.0, 5.0));
    ASSERT_EQ(values.count(), 1);
    QVariantList const shown = values.at(0).at(1).toList();
    ASSERT_EQ(shown.size(), 4);
    // The first two values are the second position (the given latitude plus 0.001); the third is
    // an azimuth near 0, since the move is due north.
    EXPECT_NEAR(shown[0].toDouble(), 60.0 + 1.0 / 60.0 + 0.001, 1e-9);
    EXPECT_NEAR(shown[1].toDouble(), 5.0, 1e-9);
    EXPECT_NEAR(shown[2].toDouble(), 0.0, 0.01);
    double distance = 0.0, azimuth = 0.0, back = 0.0;
    ASSERT_TRUE(sdk->inverseGeodesic({60.0, 5.0}, {60.0 + 1.0 / 60.0, 5.0}, distance, azimuth, back));
    // The fourth value is the geodesic distance from first to third position, from the same sdk
    // call, times 1852: nautical miles to metres.
    EXPECT_DOUBLE_EQ(shown[3].toDouble(), distance * 1852.0);

    // Without an sdk manager no azimuth or distance can be found, so only latitude and longitude
    // are shown.
    App::GetInstance()->setSdkManager({});
    model.setDiscrepansy(position("gps-2", 60.02, 5.0));
    EXPECT_EQ(values.at(1).at(1).toList().size(), 2);
}

TEST_F(SensorDiscrepancyTest, ChoosingASensorCentresTheChartAndMovesTheSymbolTheEmptyIdHidesIt)
{
    QSignalSpy chosen(&model, &SensorsListModel::showDiscrepancySensorIdChanged);
    QGeoCoordinate centreBefore;
    scene.sim().getCenter(centreBefore);
    // Before gps-2 has reported a discrepancy, choosing it moves neither chart nor symbol and
    // leaves property 1011 unset.
    QGeoCoordinate const symbolBefore = symbol();
    model.setShowDiscrepancySensorId("gps-2");
    EXPECT_FALSE(property1011().isValid());
    QGeoCoordinate centre;
    scene.sim().getCenter(centre);
    EXPECT_EQ(centre, centreBefore);
    EXPECT_EQ(symbol(), symbolBefore);

    // The symbol goes to the event's third position, the one given, not to the second shown in the
    // values.
    model.setDiscrepansy(position("gps-2", 60.01, 5.02));
    EXPECT_EQ(symbol(), QGeoCoordinate(60.01, 5.02));
    model.setShowDiscrepancySensorId("");
    // The empty id sets property 1011 to false; choosing gps-2 again sets it true and centres the
    // chart on the symbol.
    EXPECT_EQ(property1011(), QVariant(false));
    model.setShowDiscrepancySensorId("gps-2");
    EXPECT_EQ(property1011(), QVariant(true));
    scene.sim().getCenter(centre);
    EXPECT_NEAR(centre.latitude(), 60.01, 1e-9);
    EXPECT_NEAR(centre.longitude(), 5.02, 1e-9);
    model.setShowDiscrepancySensorId("gps-2");
    // Four calls give three signals: setting gps-2 while it is already chosen sends none.
    EXPECT_EQ(chosen.count(), 3);

    // With no GUI shell the call logs an error, yet the chosen id is still cleared.
    withGui = false;
    model.setShowDiscrepancySensorId("");
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "gui is nullptr"));
    EXPECT_EQ(model.showDiscrepancySensorId(), "");
}

TEST_F(SensorDiscrepancyTest, WithoutASensorManagerTheEventIsDropped)
{
    // The model finds no sensor manager in the singleton, so it logs and emits nothing.
    App::GetInstance()->setSensorManager({});
    QSignalSpy values(&model, &SensorsListModel::sensorDiscrepancyChanged);
    model.setDiscrepansy(position("gps-2", 60.01, 5.02));
    EXPECT_EQ(values.count(), 0);
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "sensor manager is nullptr"));
}

// The stand-in's second receiver: a switched-on position sensor that is not the chosen source
// and reads another position is announced as a position discrepancy.
TEST(StandInDiscrepancyTest, TheSecondReceiverDiffersFromTheChosenOne)
{
    sim::SimSensorManager manager;
    manager.setSensorConfigs({switchedOn(SensorType::Position, "gps-1", 0), switchedOn(SensorType::Position, "gps-2", 1)});
    std::vector<velmora::sensors::SensorDataDifferenceEvent> events;
    // Only notifications with id 17 are kept; their payload holds a difference event.
    manager.setNotify([&](int id, std::any const& payload) {
        if (id == 17)
            events.push_back(std::any_cast<velmora::sensors::SensorDataDifferenceEvent>(payload));
    });
    manager.noteData(testsupport::gnssFix(60.0, 5.0, velmora::sensors::Autonomous, "gps-1"));
    // A fix from the chosen source alone gives nothing to compare.
    manager.checkDiscrepancies();
    EXPECT_TRUE(events.empty());
    manager.noteData(testsupport::gnssFix(60.001, 5.0, velmora::sensors::Autonomous, "gps-2"));
    // gps-2 reads 0.001 degrees further north, so one event comes for gps-2, with the chosen fix
    // as first position and its own as third.
    manager.checkDiscrepancies();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].sensorId, "gps-2");
    auto const* difference = dynamic_cast<velmora::sensors::PositionDifference const*>(events[0].difference.get());
    ASSERT_NE(difference, nullptr);
    EXPECT_EQ(difference->firstLatitude, 60.0);
    EXPECT_EQ(difference->thirdLatitude, 60.001);
}

} // namespace
