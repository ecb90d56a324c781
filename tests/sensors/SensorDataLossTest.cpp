// The stand-in sensor manager's data-loss watch: a sensor whose data of a watched kind stop being
// valid for its timeout has lost that kind (sensor trouble, kind 0) until a valid datum comes
// again; the kind's source is left empty and its alarm sounds meanwhile.

#include "SimEventDispatcher.h"
#include "SimSensorManager.h"
#include "SimSiblings.h"

#include <SensorEvents.h>
#include <TestSupport.h>

#include <velmora/event_dispatch/Events.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <functional>
#include <future>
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
            if (auto const* change = std::any_cast<SwitchSensor>(&payload))
                m_switches.push_back(std::to_string(int(change->sensorType)) + " " + std::to_string(int(change->datatype))
                                     + " " + change->previousSensorId + ">" + change->currentSensorId);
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
    std::vector<std::string> m_switches;
};

std::vector<std::wstring> alarmTexts(sim::SimAlertsManager const& alerts)
{
    std::vector<std::wstring> texts;
    for (sim::StandingAlert const& alert : alerts.standing())
        texts.push_back(alert.text);
    return texts;
}

SensorDataEvent heading(double degrees, GnssModeIndicator mode = Autonomous)
{
    auto record = std::make_shared<CompassHeading>();
    record->heading = degrees;
    record->modeIndicator = mode;
    return testsupport::sensorEvent(Course, std::move(record), "gyro-1");
}

SensorDataEvent courseAndSpeed(std::string sensorId)
{
    auto record = std::make_shared<GnssCogSog>();
    record->cog = 45.0f;
    record->sog = 12.0f;
    record->modeIndicator = Autonomous;
    return testsupport::sensorEvent(CogSog, std::move(record), std::move(sensorId));
}

// Each watched kind a switched-on sensor delivered is lost after its timeout, the others talking
// on: the trouble, the kind left without a source when the sensor was its source (a standby
// receiver is not), and an alarm naming the quantity and the sensor; all end with its next datum.
TEST_F(SensorDataLossTest, EachWatchedKindIsLostWithItsAlarmAndItsSourceLeftEmpty)
{
    auto const alerts = std::make_shared<sim::SimAlertsManager>();
    m_manager.setAlerts(alerts);
    std::vector<SensorConfig> configs;
    m_manager.getSensorConfigs(configs);
    SensorConfig standby = configs[0];
    standby.id = "gnss-2";
    standby.name = "GPS2";
    standby.priority = 1;
    configs.push_back(standby);
    m_manager.setSensorConfigs(configs);
    struct Case {
        char const* name;
        SensorDataEvent silent;
        std::string trouble;
        std::vector<std::string> switches;
        std::wstring alarm;
    };
    Case const cases[] = {
        {"position", gnssFix(54.2, 10.9), "GPS1 0 0", {"0 0 gnss-1>"}, L"Position lost: GPS1"},
        {"course and speed", courseAndSpeed("gnss-1"), "GPS1 0 3", {"0 3 gnss-1>"}, L"COG/SOG lost: GPS1"},
        {"heading", heading(45.0), "Gyro 0 7", {"1 7 gyro-1>"}, L"Heading lost: Gyro"},
        {"standby position", gnssFix(54.2, 10.9, Autonomous, "gnss-2"), "GPS2 0 0", {}, L"Position lost: GPS2"},
    };
    std::vector<SensorDataEvent> const all{gnssFix(54.2, 10.9), courseAndSpeed("gnss-1"), heading(45.0),
                                           gnssFix(54.2, 10.9, Autonomous, "gnss-2")};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        for (SensorDataEvent const& datum : all)
            m_manager.noteData(datum);
        m_troubles.clear();
        m_switches.clear();
        for (int second = 0; second < 6; ++second) {
            for (SensorDataEvent const& datum : all) {
                if (datum.sensorId != c.silent.sensorId || datum.datatype != c.silent.datatype)
                    m_manager.noteData(datum);
            }
            after(1s);
        }
        EXPECT_EQ(m_troubles, std::vector<std::string>{"23 " + c.trouble});
        EXPECT_EQ(m_switches, c.switches);
        EXPECT_EQ(alarmTexts(*alerts), std::vector<std::wstring>{c.alarm});
        after(1ms);
        EXPECT_EQ(m_troubles.size(), 1u) << "announced once";
        EXPECT_EQ(alerts->standing().size(), 1u) << "sounded once";

        m_manager.noteData(c.silent);
        EXPECT_EQ(m_troubles, (std::vector<std::string>{"23 " + c.trouble, "24 " + c.trouble}));
        EXPECT_TRUE(alerts->standing().empty());
    }
    for (int second = 0; second < 6; ++second) {
        m_manager.noteData(heading(45.0, DataNotValid));
        after(1s);
    }
    std::vector<std::wstring> texts = alarmTexts(*alerts);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"COG/SOG lost: GPS1", L"Heading lost: Gyro", L"Position lost: GPS1",
                                                L"Position lost: GPS2"}))
        << "a heading not valid is none";
    ASSERT_TRUE(m_manager.setSensorActive("gnss-2", false));
    EXPECT_EQ(alerts->standing().size(), 3u) << "a sensor switched off is no longer watched";
}

// With every position sensor switched off, the module hears once its start-up is over that no
// sensor supplies the position, and the position alarm sounds, naming the receiver that comes
// first, until a fix comes; switching the last one off later sounds it too.
TEST_F(SensorDataLossTest, WithoutASwitchedOnPositionSensorThePositionHasNoSourceAndItsAlarmSounds)
{
    auto const alerts = std::make_shared<sim::SimAlertsManager>();
    m_manager.setAlerts(alerts);
    ASSERT_TRUE(m_manager.setSensorActive("gnss-1", false));
    EXPECT_EQ(alarmTexts(*alerts), (std::vector<std::wstring>{L"Position lost: GPS1", L"COG/SOG lost: GPS1"}));
    m_switches.clear();
    m_manager.moduleStarted();
    EXPECT_EQ(m_switches, (std::vector<std::string>{"0 0 >", "0 3 >"}));
    EXPECT_EQ(alerts->standing().size(), 2u);

    ASSERT_TRUE(m_manager.setSensorActive("gnss-1", true));
    EXPECT_EQ(alerts->standing().size(), 2u) << "switched on, not yet heard";
    m_manager.noteData(gnssFix(54.2, 10.9));
    EXPECT_EQ(alarmTexts(*alerts), std::vector<std::wstring>{L"COG/SOG lost: GPS1"});
    m_manager.noteData(courseAndSpeed("gnss-1"));
    EXPECT_TRUE(alerts->standing().empty());
    m_switches.clear();
    m_manager.moduleStarted();
    EXPECT_TRUE(m_switches.empty()) << "every kind has a sensor";
}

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

// Once the sensors are powered, a switched-on sensor that never speaks loses every watched kind of
// its type after its timeout, counted from the power-on, or from its switch-on when later; one that
// speaks is watched for what it delivers (a receiver giving fixes without COG/SOG loses nothing).
TEST_F(SensorDataLossTest, APoweredSensorThatNeverSpeaksIsLostAfterItsTimeout)
{
    std::vector<SensorConfig> configs;
    m_manager.getSensorConfigs(configs);
    SensorConfig log;
    log.type = SpeedLog;
    log.id = "log-1";
    log.name = "Log";
    log.active = false;
    configs.push_back(log);
    m_manager.setSensorConfigs(configs);
    auto const alerts = std::make_shared<sim::SimAlertsManager>();
    m_manager.setAlerts(alerts);
    m_manager.sensorsPowered();
    after(0s);
    for (int second = 0; second < 5; ++second) {
        m_manager.noteData(gnssFix(54.2, 10.9));
        after(1s);
    }
    EXPECT_TRUE(m_troubles.empty()) << "within the gyro's timeout";
    m_manager.noteData(gnssFix(54.2, 10.9));
    after(1s);
    EXPECT_EQ(m_troubles, (std::vector<std::string>{"23 Gyro 0 7", "23 Gyro 0 21"}));
    EXPECT_EQ(m_switches, (std::vector<std::string>{"1 7 gyro-1>", "1 21 gyro-1>"}));
    EXPECT_EQ(alarmTexts(*alerts), std::vector<std::wstring>{L"Heading lost: Gyro"});
    m_manager.noteData(heading(45.0));
    EXPECT_EQ(m_troubles.back(), "24 Gyro 0 7");
    EXPECT_TRUE(alerts->standing().empty());

    // Switched on later, the log is watched from the next check on.
    ASSERT_TRUE(m_manager.setSensorActive("log-1", true));
    after(0s);
    m_troubles.clear();
    for (int second = 0; second < 5; ++second) {
        m_manager.noteData(gnssFix(54.2, 10.9));
        m_manager.noteData(heading(45.0));
        after(1s);
    }
    EXPECT_TRUE(m_troubles.empty()) << "within the log's timeout";
    after(1s);
    EXPECT_EQ(m_troubles, (std::vector<std::string>{"23 Log 0 20"}));
    EXPECT_EQ(alarmTexts(*alerts), std::vector<std::wstring>{L"Speed lost: Log"});
}

// A check that comes late (the host was stopped, or kept from the processor) takes its own
// lateness for no sensor's silence: the sensors that spoke before and speak again raise nothing;
// one that stays silent is lost its whole timeout after that check. The first check is late when it
// comes long after the power-on (a start held up).
TEST_F(SensorDataLossTest, ALateCheckTakesNoSensorForSilent)
{
    auto const alerts = std::make_shared<sim::SimAlertsManager>();
    m_manager.setAlerts(alerts);
    auto const speak = [this](bool gyro) {
        m_manager.noteData(gnssFix(54.2, 10.9));
        m_manager.noteData(courseAndSpeed("gnss-1"));
        if (gyro)
            m_manager.noteData(heading(45.0));
    };
    m_manager.sensorsPowered();
    speak(true);
    after(6s);
    EXPECT_TRUE(m_troubles.empty()) << "the first check came six seconds after the power-on";
    for (int second = 0; second < 3; ++second) {
        speak(true);
        after(1s);
    }
    // Stopped for eight seconds; the check comes before the data.
    after(8s);
    EXPECT_TRUE(m_troubles.empty());
    EXPECT_TRUE(alerts->standing().empty());
    for (int second = 0; second < 5; ++second) {
        speak(false);
        after(1s);
    }
    EXPECT_TRUE(m_troubles.empty()) << "the gyro's timeout counts from the late check";
    speak(false);
    after(1s);
    EXPECT_EQ(m_troubles, std::vector<std::string>{"23 Gyro 0 7"});
    EXPECT_EQ(alarmTexts(*alerts), std::vector<std::wstring>{L"Heading lost: Gyro"});
}

// A module that takes each datum only once the gate opens, holding the dispatcher up till then.
class SlowModule : public velmora::event_dispatch::IEventHandler {
public:
    explicit SlowModule(std::shared_future<void> gate) : m_gate(std::move(gate)) {}
    void onEvent(int, velmora::event_dispatch::EventIdentity const&, std::any const& payload) override
    {
        m_gate.wait();
        if (auto const* event = std::any_cast<SensorDataEvent>(&payload))
            headings.push_back(static_cast<CompassHeading const&>(*event->data).heading);
    }
    std::shared_ptr<velmora::event_dispatch::ISynchronizationContext> getSynchronizationContext() const override
    {
        return {};
    }
    bool isEventAcceptable(int eventId) const override
    {
        return eventId == velmora::event_dispatch::SensorDataReceived;
    }
    std::vector<double> headings; // on the dispatcher's thread; read once it is idle

private:
    std::shared_future<void> const m_gate;
};

// The watch hears a sensor when it speaks, not when the dispatcher delivers its data: with the
// dispatcher held up by a slow module, the gyro that speaks every second is not lost, and the
// module still gets every datum in order once the dispatcher goes on.
TEST_F(SensorDataLossTest, ASensorThatSpeaksWhileTheDispatcherIsHeldUpIsNotSilent)
{
    auto const alerts = std::make_shared<sim::SimAlertsManager>();
    m_manager.setAlerts(alerts);
    std::shared_ptr<sim::SimSensorManager> const manager(&m_manager, [](sim::SimSensorManager*) {});
    std::promise<void> release;
    auto const module = std::make_shared<SlowModule>(release.get_future().share());
    sim::SimEventDispatcher dispatcher;
    auto const watch = sim::SensorDataWatch::observing(dispatcher, manager);
    dispatcher.listen(module);
    m_manager.noteData(heading(44.0)); // the gyro is watched from its first datum
    std::vector<double> sent;
    for (int second = 0; second < 8; ++second) {
        sent.push_back(45.0 + second);
        dispatcher.send(velmora::event_dispatch::SensorDataReceived, heading(sent.back()),
                        velmora::event_dispatch::EventIdentity::empty());
        after(1s);
    }
    EXPECT_TRUE(m_troubles.empty());
    EXPECT_TRUE(alerts->standing().empty());
    release.set_value();
    dispatcher.waitUntilIdle();
    EXPECT_EQ(module->headings, sent);
}

// The alert management with a hook run before each alarm is raised.
class HookedAlerts : public sim::SimAlertsManager {
public:
    using sim::SimAlertsManager::raise;
    bool raise(std::shared_ptr<velmora::bam::IAlertKey> const& key, std::int32_t priority, std::int32_t category,
               std::wstring const& title, std::wstring const& text, std::wstring const& displayText) override
    {
        if (auto const hook = std::exchange(beforeRaise, nullptr))
            hook();
        return sim::SimAlertsManager::raise(key, priority, category, title, text, displayText);
    }
    std::function<void()> beforeRaise;
};

// A datum that comes on the dispatcher's thread while the watch raises its kind's alarm is taken
// after the raise, and ends the alarm: an alarm never stands while its data are live.
TEST_F(SensorDataLossTest, ADatumComingWhileItsAlarmIsRaisedEndsTheAlarm)
{
    auto const alerts = std::make_shared<HookedAlerts>();
    m_manager.setAlerts(alerts);
    m_manager.noteData(heading(45.0));
    for (int second = 0; second < 5; ++second)
        after(1s);
    std::future<void> datum;
    alerts->beforeRaise = [&] {
        datum = std::async(std::launch::async, [this] { m_manager.noteData(heading(46.0)); });
        // Taken at once, it would end the alarm before it stood.
        datum.wait_for(100ms);
    };
    after(1s);
    ASSERT_TRUE(datum.valid()) << "the alarm was raised";
    datum.wait();
    EXPECT_EQ(m_troubles, (std::vector<std::string>{"23 Gyro 0 7", "24 Gyro 0 7"}));
    EXPECT_TRUE(alerts->standing().empty());
}

} // namespace
