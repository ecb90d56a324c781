// The event router: every row of its table, its failure lines, and the hand-over of the
// component calls to the GUI thread.

#include "CapturingLogger.h"
#include "EventReceivers.h"
#include "TestSupport.h"
#include "app/EventProcessorEcs.h"
#include "core/Log.h"

#include <velmora/event_dispatch/IEventDispatcher.h>

#include <filesystem>
#include <optional>
#include <thread>

using velmora::ecs::App;
using velmora::event_dispatch::EventIdentity;
using velmora::logger::LOG;
namespace sensors = velmora::sensors;

namespace {

// Keeps the deliveries instead of queueing them, so that a test runs them against its own
// receivers.
class HeldDeliveries : public EventProcessorEcs {
public:
    // Each held delivery is a callable taking EventTargets; route runs them in the order
    // ProcessEvent produced them.
    std::vector<Delivery> held;

protected:
    void deliver(Delivery delivery) override { held.push_back(std::move(delivery)); }
};

// One router log line reduced to its severity and the message after the ProcessEvent() marker, so
// tests compare only what the router wrote.
struct Line {
    int severity;
    std::string message;
    bool operator==(Line const& other) const
    {
        return severity == other.severity && message == other.message;
    }
};

// GoogleTest finds this through argument-dependent lookup, so a mismatching Line prints as
// (severity, "message") instead of raw bytes.
void PrintTo(Line const& line, std::ostream* out)
{
    *out << "(" << line.severity << ", \"" << line.message << "\")";
}

class EventProcessorTest : public CapturedLogTest {
protected:

    // Routes one event, then runs its deliveries against the given receivers.
    void route(int eventId, std::any const& payload, std::optional<velmora::ecs::EventTargets> to,
               std::string const& source = "test")
    {
        // An empty identity carries the current time, number 0 and no source. The source is then
        // set because the router drops the echo of its own components, as the rows with sources
        // master_slave_handler and sar_model show.
        EventIdentity identity = EventIdentity::empty();
        identity.source = source;
        // A new processor per call keeps held limited to this one event's deliveries.
        HeldDeliveries processor;
        // ProcessEvent reports true for every case these tests drive, unknown ids and wrong
        // payloads included; failures show only in the log.
        EXPECT_TRUE(processor.ProcessEvent(eventId, identity, payload));
        // With no targets the deliveries are dropped, leaving only what decoding logged.
        if (!to)
            return;
        for (auto const& delivery : processor.held)
            delivery(*to);
    }

    // The router's lines, each the message after its header; any other line fails the test.
    std::vector<Line> lines() const
    {
        // Every captured line must start with this header and contain the function marker; for a
        // line ending in " ProcessEvent() cast error" the kept message is "cast error".
        std::string const header = "[Ecs] src/app/EventProcessorBase.cpp:";
        std::string const function = " ProcessEvent() ";
        std::vector<Line> found;
        for (auto const& [severity, text] : m_log->lines()) {
            auto const at = text.find(function);
            // rfind at position 0 is a starts-with test.
            EXPECT_EQ(text.rfind(header, 0), 0u) << text;
            EXPECT_NE(at, std::string::npos) << text;
            // Lines without the marker are already failed above and are left out of the result.
            if (at != std::string::npos)
                found.push_back({severity, text.substr(at + function.size())});
        }
        return found;
    }

    // Shared by every recorder a test builds, so calls from different components land in one
    // ordered list.
    receivers::Journal m_journal;
};

// Only the fields the router or a recorder reads are set; SensorsRecorder prints the sensor id.
sensors::SensorDataEvent sensorData(std::string const& sensorId)
{
    sensors::SensorDataEvent event;
    event.datatype = sensors::LatLon;
    event.sensorId = sensorId;
    return event;
}

// An active configuration; SensorsRecorder prints its id.
sensors::SensorConfig sensorConfig(sensors::SensorType type, std::string const& id)
{
    sensors::SensorConfig config;
    config.type = type;
    config.id = id;
    config.active = true;
    return config;
}

// Both DataServerRecorder and RouteTransferRecorder print the message number, which shows which of
// them event 18 reached.
sensors::SensorWriteStatus writeStatus(std::uint64_t messageNumber)
{
    sensors::SensorWriteStatus status;
    status.messageNumber = messageNumber;
    status.success = true;
    return status;
}

// AisRecorder prints timeToGo, so the rendezvous row expects setRendezvousInfo 600.
RendezvousInfo rendezvous()
{
    RendezvousInfo info;
    info.found = true;
    info.timeToGo = 600;
    return info;
}

// One routed case: the expected journal calls in order, with any App::pluginReady announcement
// appended after them; source defaults to test, an outside sender.
struct Row {
    char const* name;
    int eventId;
    std::any payload;
    std::vector<std::string> calls;
    std::string source = "test";
};

// Payload pieces are sized so the recorders' printed counts can be checked. One radar key gives
// setSettingsMap 1, three water marks give setWaterMarks 3, and the interface named IRadar
// reappears as App::pluginReady IRadar.
std::vector<Row> routedRows()
{
    BridgeEvent bridgeEvent;
    bridgeEvent.type = 3;
    RadarSettingsMap radars;
    radars[1]["gain"] = 50;
    velmora::sync::SyncProcessStatusStruct sync;
    sync.status = 2;
    WaterMarkInfo marks;
    marks.marks = {{100, 1.5}, {200, 1.75}, {300, 2.0}};
    auto received = std::make_shared<sensors::BinaryFileData>();
    received->path = "/tmp/route.rtz";
    InterfaceInfo radarInfo{"0", "63bbd514-2d0d-11ed-98dc-432031f00fa4", "IRadar", "v1", "", {}};

    // Rows sharing an id pin each branch. Event 11 with reason 0 also calls
    // SystemStatusModel::alertsChanged, and with reason 1 only AlertModel. Event 36 passes the
    // voyage result through. Events 61 and 65 coming from their own components call nothing,
    // whatever the payload. Events 37, 42, 70 and 75 never read the payload. Events 52, 69, -100
    // and -50 are routed yet call nothing.
    return {
        {"water-level credentials", 6, Credentials{"host", "officer", "secret"},
         {"WaterpostsModel::setCredentials officer"}},
        {"water-level posts", 7, std::vector<WaterPost>(2), {"WaterpostsModel::setPosts 2"}},
        {"water-level marks", 8, marks, {"WaterpostsModel::setWaterMarks 3"}},
        {"water-level connection", 9, Status::WrongParameters,
         {"WaterpostsModel::connectionStatusChanged 2"}},
        {"water-level network", 10, true, {"WaterpostsModel::networkingStatusChanged 1"}},
        {"alert changed", 11, velmora::bam::AlertEventInfo{0, nullptr},
         {"AlertModel::onAlertsChanged 0", "SystemStatusModel::alertsChanged"}},
        {"alert changed for reason 1", 11, velmora::bam::AlertEventInfo{1, nullptr},
         {"AlertModel::onAlertsChanged 1"}},
        {"alert sentence", 12, std::string("$ECALF,1,1,0,,W,A,V,,,,,Route*00"),
         {"DataServer::sendDataToBam $ECALF,1,1,0,,W,A,V,,,,,Route*00"}},
        {"sensor switched", 13,
         sensors::SwitchSensor{sensors::Position, sensors::LatLon, "GPS1", "GPS2"},
         {"Sensors::setSensorSwitched GPS2"}},
        {"sensor data", 14, sensorData("GPS1"), {"Sensors::setData GPS1"}},
        {"received route file", 16, sensors::SensorBinaryDataEvent{received, "RTE1"},
         {"RouteTransferModel::addNewReceivedRoute /tmp/route.rtz"}},
        {"sensor discrepancy", 17, sensors::SensorDataDifferenceEvent{sensors::LatLon, nullptr, "GPS2"},
         {"SensorsListModel::setDiscrepansy GPS2"}},
        {"write status: data server first", 18, writeStatus(7),
         {"DataServer::setSensorsWriteStatus 7", "RouteTransferModel::updateSendRouteStatus 7"}},
        {"port status", 19, std::string("COM1 open"),
         {"SensorsListModel::portConnectionStatusChanged COM1 open"}},
        {"sensor configuration", 20, sensorConfig(sensors::Echo, "ECHO1"),
         {"Sensors::setSensorConfigChanged ECHO1"}},
        {"sensor deleted", 22, sensors::SensorInfo{sensors::Echo, "ECHO1"},
         {"EchoSounderDiagramModel::onSensorDeleted 3"}},
        {"sensor trouble added", 23, sensors::SensorTrouble{"GPS1", 2, sensors::LatLon, ""},
         {"NavigationWidgetModel::sensorStatusAdded GPS1"}},
        {"sensor trouble removed", 24, sensors::SensorTrouble{"GPS1", 2, sensors::LatLon, ""},
         {"NavigationWidgetModel::sensorStatusRemoved GPS1"}},
        {"voyage activated", 36, VoyageStarted, {"VoyageProcessor::onVoyageActivated 0"}},
        {"voyage refused", 36, VoyageNoShipPosition, {"VoyageProcessor::onVoyageActivated 8"}},
        {"voyage ended, payload not read", 37, 42L, {"VoyageProcessor::onVoyageDeactivated"}},
        {"AtoN message read", 38, 5u, {"AisMessagesModel::atonsMessageRead 5"}},
        {"rendezvous", 39, rendezvous(), {"AisModel::setRendezvousInfo 600"}},
        {"route checks reset, payload not read", 42, std::any(),
         {"Routes::resetAllRoutesCheckStatus"}},
        {"plugin ready", 46, radarInfo, {"App::pluginReady IRadar"}},
        {"radar settings", 47, radars, {"RadarSensorSettingsModel::setSettingsMap 1"}},
        {"radar list, nothing to do", 52, std::string("ignored"), {}},
        {"radar index, type test only", 53, 2, {}},
        {"radar information", 55, RadarSettingMsg{1, 12, 3.5},
         {"RadarSensorSettingsModel::setInfo 12"}},
        {"radar settings changed", 56, radars, {"RadarSensorSettingsModel::setSettingsMap 1"}},
        {"radar setting", 57, RadarSettingMsg{1, 4, true},
         {"RadarSensorSettingsModel::setRadarSetting 4"}},
        {"sync status", 59, sync, {"SyncModel::onSyncStatusChanged 2"}},
        {"external button", 60, std::string("POWER"),
         {"ExternalDevices::onReceivedSignalFromExternalButton POWER"}},
        {"external button, UTF-8 text", 60, std::string("Яркость+"),
         {"ExternalDevices::onReceivedSignalFromExternalButton Яркость+"}},
        {"bridge event of another workstation", 61, bridgeEvent,
         {"MasterSlaveHandler::handleBridgeEvent 3 from bridge"}, "bridge"},
        {"own bridge event", 61, bridgeEvent, {}, "master_slave_handler"},
        {"own bridge event, any payload", 61, 42L, {}, "master_slave_handler"},
        {"person overboard", 65, MobEvent{59.5, 24.25, true}, {"SARModel::activateMOB 59.5 24.25"}},
        {"person overboard ended", 65, MobEvent{59.5, 24.25, false}, {"SARModel::deactivateMOB"}},
        {"own person overboard announcement", 65, MobEvent{59.5, 24.25, true}, {}, "sar_model"},
        {"own person overboard ending, any payload", 65, 42L, {}, "sar_model"},
        {"data from master", 66, sensors::SensorStatusEvent{sensors::Depth, true},
         {"Sensors::setDataFromMasterAvaliable 10 1"}},
        {"ENCs updated on the master", 69, std::any(), {}},
        {"NAVTEX message", 70, std::any(), {"NavtexModel::refreshHeaders"}},
        {"radar recording started", 73, std::filesystem::path("/data/radar/rec 1.bin"),
         {"RadarRecordModel::recordingStarted /data/radar/rec 1.bin"}},
        {"radar recording stopped", 75, std::any(), {"RadarRecordModel::recordingStopped"}},
        {"host event -100", -100, 1, {}},
        {"host event -50", -50, 1, {}},
    };
}

TEST_F(EventProcessorTest, EachRowReachesItsOperationWithTheRecord)
{
    App* app = App::GetInstance();
    std::vector<std::string> announced;
    // Event 46 is answered by the App::pluginReady signal, not by a component call, so its
    // announcements are collected here and appended to the journal for the comparison.
    QObject::connect(app, &App::pluginReady, app,
                     [&](InterfaceInfo info) { announced.push_back("App::pluginReady " + info.name); });
    receivers::AllReceivers all(m_journal);

    for (auto const& row : routedRows()) {
        m_journal.calls.clear();
        announced.clear();
        // Passing the real application object lets event 46 reach the signal; the other rows only
        // use the recorders.
        route(row.eventId, row.payload, all.targets(app), row.source);
        auto calls = m_journal.calls;
        calls.insert(calls.end(), announced.begin(), announced.end());
        EXPECT_EQ(calls, row.calls) << row.name;
    }
    // Another workstation's person overboard is logged with its source; the own echo is not.
    EXPECT_EQ(lines(), (std::vector<Line>{{2, "person overboard announced by test at 59.5 24.25"},
                                          {2, "person overboard ended by test"}}));
    // The lambda captures this test's locals and the singleton outlives the test, so the
    // connection must be removed.
    QObject::disconnect(app, &App::pluginReady, app, nullptr);
}

// Every row is routed with all targets empty. Apart from the two person overboard lines, only
// event 13 (sensors missing) and event 19 (gui missing) log anything; every other row stays
// silent.
TEST_F(EventProcessorTest, WithoutReceiversOnlyRows13And19SayWhatIsMissing)
{
    for (auto const& row : routedRows())
        route(row.eventId, row.payload, velmora::ecs::EventTargets{}, row.source);
    EXPECT_EQ(lines(), (std::vector<Line>{{4, "sensors is nullptr"},
                                          {4, "gui is nullptr"},
                                          {2, "person overboard announced by test at 59.5 24.25"},
                                          {2, "person overboard ended by test"}}));

    // A shell without the sensor list model.
    restartCapture();
    receivers::AllReceivers all(m_journal);
    // With the gui present but its sensor list model gone, event 19 names that model instead.
    all.gui.sensorsListModel = nullptr;
    route(19, std::string("COM1 open"), all.targets(nullptr));
    EXPECT_EQ(lines(), (std::vector<Line>{{4, "sensorsListModel is nullptr"}}));
    EXPECT_TRUE(m_journal.calls.empty());
}

// The expected outcome for one id when its payload has the wrong type or none.
struct FailureRow {
    int eventId;
    std::optional<Line> line; // none: the row drops the event silently
    std::string source = "test";
};

TEST_F(EventProcessorTest, APayloadOfAnotherTypeOrNoneGivesTheRowsFailureLine)
{
    // Ids that never read their payload (37, 42, 52, 69, 70, 75 and the host events) have no row.
    // Event 73 is checked here only with its model present. Event 11 alone logs at severity 1,
    // with an Error prefix.
    std::vector<FailureRow> const rows{
        {6, {}},
        {7, {}},
        {8, {}},
        {9, {}},
        {10, {}},
        {11, Line{1, "Error: alert_changed cast error"}},
        {12, Line{4, "cast error"}},
        {13, Line{4, "cast failed"}},
        {14, Line{4, "cast failed"}},
        {16, Line{4, "failed to cast event to BinaryFileData"}},
        {17, Line{4, "cast error"}},
        {18, Line{4, "failed to cast event to SensorWriteStatus"}},
        {19, Line{4, "cast failed"}},
        {20, Line{4, "cast error"}},
        {22, Line{4, "cast error"}},
        {23, Line{4, "failed to cast event to sensors_status_added"}},
        {24, Line{4, "failed to cast event to sensors_status_removed"}},
        {36, {}},
        {38, Line{4, "cast error"}},
        {39, Line{4, "cast error"}},
        {46, Line{4, "cast error"}},
        {47, Line{4, "cast error"}},
        {53, Line{4, "cast error"}},
        {55, Line{4, "cast error"}},
        {56, Line{4, "cast error"}},
        {57, Line{4, "cast error"}},
        {59, Line{4, "cast error"}},
        {60, Line{4, "cast error"}},
        {61, Line{4, "Failed to cast event"}, "bridge"},
        {65, Line{4, "cast error"}},
        {66, Line{4, "cast error"}},
        {73, Line{4, "cast error"}},
    };
    receivers::AllReceivers all(m_journal);
    // An int where a long is expected, a C string where a std::string is: no conversions.
    for (std::any const& payload : {std::any(), std::any(42L), std::any("text")}) {
        for (auto const& row : rows) {
            restartCapture();
            // Event 61 is given the source bridge, since an own bridge event is dropped before its
            // payload is examined and would log nothing.
            route(row.eventId, payload, all.targets(nullptr), row.source);
            std::vector<Line> expected;
            if (row.line)
                expected.push_back(*row.line);
            EXPECT_EQ(lines(), expected) << "event " << row.eventId << " with "
                                         << payload.type().name();
        }
    }
    // No bad payload got through to any receiver.
    EXPECT_TRUE(m_journal.calls.empty());
}

TEST_F(EventProcessorTest, IdsWithoutARowAreLoggedAsUnknown)
{
    // Gaps and edges around the routed ids: -101 lies just below the quiet host event -100, 76
    // just above the last routed id 75, and 15, 21, 40, 43, 48 and 58 fall between routed ids.
    for (int id : {-101, 76, 1000, 15, 21, 40, 43, 48, 58}) {
        restartCapture();
        route(id, std::any(), std::nullopt);
        // Each unknown id gives exactly one severity 4 line carrying the id, for example "Unknown
        // eventId: -101".
        EXPECT_EQ(lines(), (std::vector<Line>{{4, "Unknown eventId: " + std::to_string(id)}}));
    }
}

TEST_F(EventProcessorTest, RecordingStartWithoutItsModelSaysNothingWhateverThePayload)
{
    receivers::AllReceivers all(m_journal);
    all.gui.radarRecordModel = nullptr;
    // Both a long and a real path give no line and no call. The missing radar record model
    // silences the event even where, with the model present, a long would log a cast error.
    route(73, 42L, all.targets(nullptr));
    route(73, std::filesystem::path("/data/rec.bin"), all.targets(nullptr));
    EXPECT_EQ(lines(), std::vector<Line>{});
    EXPECT_TRUE(m_journal.calls.empty());
}

TEST_F(EventProcessorTest, AThrowingReceiverIsLoggedAndTheEventEndsNormally)
{
    receivers::AllReceivers all(m_journal);

    // Journal::add records the call before throwing, so the throwing call still appears in the
    // journal.
    m_journal.throwIn = "Sensors::setData";
    route(14, sensorData("GPS1"), all.targets(nullptr));
    // The other receiver of the same event is still called.
    m_journal.throwIn = "AlertModel::onAlertsChanged";
    route(11, velmora::bam::AlertEventInfo{2, nullptr}, all.targets(nullptr));
    m_journal.throwIn = "DataServer::setSensorsWriteStatus";
    route(18, writeStatus(9), all.targets(nullptr));

    EXPECT_EQ(m_journal.calls,
              (std::vector<std::string>{"Sensors::setData GPS1", "AlertModel::onAlertsChanged 2",
                                        "SystemStatusModel::alertsChanged",
                                        "DataServer::setSensorsWriteStatus 9",
                                        "RouteTransferModel::updateSendRouteStatus 9"}));
    // Event 14 reports the exception inside its cast line as "cast failed (boom)". Events 11 and
    // 18 name the failing operation and go on to their second receiver.
    EXPECT_EQ(lines(), (std::vector<Line>{
                           {4, "cast failed (boom)"},
                           {4, "AlertModel::onAlertsChanged failed: boom"},
                           {4, "DataServer::setSensorsWriteStatus failed: boom"},
                       }));
}

// The real hand-over: decoding and its lines on the calling thread, the component calls later on
// the application object's thread, in arrival order.
// Route exchange with other stations is off on a bridge (nothing switches it on): a write status
// then concerns the data server only, even when a sent route holds the same message number.
TEST_F(EventProcessorTest, WhileRouteExchangeIsOffAWriteStatusReachesOnlyTheDataServer)
{
    receivers::AllReceivers all(m_journal);
    // With route exchange off on the routes list model, event 18 skips the route transfer model
    // even though it is present in the targets.
    all.routesList.setIsRoute450TransferLogicEnabled(false);
    route(18, writeStatus(7), all.targets(nullptr));
    // Removing the routes list model altogether has the same effect on the journal.
    all.gui.routesListModel = nullptr;
    route(18, writeStatus(8), all.targets(nullptr));

    EXPECT_EQ(m_journal.calls, (std::vector<std::string>{"DataServer::setSensorsWriteStatus 7",
                                                         "DataServer::setSensorsWriteStatus 8"}));
}

TEST_F(EventProcessorTest, ComponentCallsRunOnTheGuiThreadInArrivalOrder)
{
    App* app = App::GetInstance(); // holds no components
    EventProcessorEcs processor;
    // The processor is driven from another thread, as a dispatcher would drive it. Decoding
    // happens there, including the cast error for event 12 whose payload is a C string, while the
    // valid events only queue their component calls.
    std::thread dispatcher([&] {
        EventIdentity identity = EventIdentity::empty();
        processor.ProcessEvent(13, identity, sensors::SwitchSensor{});
        processor.ProcessEvent(12, identity, "not a std::string");
        processor.ProcessEvent(19, identity, std::string("COM1 open"));
        processor.ProcessEvent(13, identity, sensors::SwitchSensor{});
    });
    dispatcher.join();
    EXPECT_EQ(lines(), (std::vector<Line>{{4, "cast error"}}));

    // Delivering the application object's posted events runs the three queued calls here in
    // arrival order 13, 19, 13. With no components in the application object, each reports its
    // missing receiver after the earlier cast line.
    QCoreApplication::sendPostedEvents(app);
    EXPECT_EQ(lines(), (std::vector<Line>{{4, "cast error"},
                                          {4, "sensors is nullptr"},
                                          {4, "gui is nullptr"},
                                          {4, "sensors is nullptr"}}));
    app->Release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// can_any_cast assigns only when the any holds exactly the target's type. An int is refused for a
// long, a const char* for a std::string, and an empty any for everything.
TEST(CanAnyCast, CopiesOnlyTheExactTypeAndNeverTouchesTheTargetOnFailure)
{
    using velmora::event_dispatch::can_any_cast;
    std::string text = "before";
    long number = 7;
    sensors::SensorDataEvent event;
    event.sensorId = "kept";

    EXPECT_FALSE(can_any_cast(std::any(), text));
    EXPECT_FALSE(can_any_cast(std::any(), number));
    EXPECT_FALSE(can_any_cast(std::any(), event));
    EXPECT_FALSE(can_any_cast(std::any(1), number));
    EXPECT_FALSE(can_any_cast(std::any(1), text));
    EXPECT_FALSE(can_any_cast(std::any("text"), text));
    EXPECT_FALSE(can_any_cast(std::any(sensors::SwitchSensor{}), event));
    EXPECT_EQ(text, "before");
    EXPECT_EQ(number, 7);
    // These are a fresh event's defaults, so a refused cast wrote nothing into any field.
    EXPECT_EQ(event.datatype, sensors::UnknownDatatype);
    EXPECT_EQ(event.data, nullptr);
    EXPECT_EQ(event.sensorId, "kept");

    EXPECT_TRUE(can_any_cast(std::any(std::string("after")), text));
    EXPECT_EQ(text, "after");
}

TEST(CanAnyCast, SharedFieldsShareTheirPointee)
{
    // A minimal concrete SensorData, only so that data has something to point at.
    struct Datum : sensors::SensorData {
        sensors::SensorType type() const override { return sensors::Position; }
        sensors::SensorDatatype dataType() const override { return sensors::LatLon; }
        bool isValid() const override { return true; }
        std::string serialize() const override { return {}; }
    };
    sensors::SensorDataEvent sent = sensorData("GPS1");
    sent.data = std::make_shared<Datum>();
    std::any const payload = sent;
    // After this the Datum is owned only by the event stored inside payload.
    sent.data.reset();

    sensors::SensorDataEvent copy;
    ASSERT_TRUE(velmora::event_dispatch::can_any_cast(payload, copy));
    auto const* held = std::any_cast<sensors::SensorDataEvent>(&payload);
    EXPECT_EQ(copy.data, held->data);
    // Two owners, the event inside payload and copy, show that the shared_ptr was copied and the
    // Datum was not.
    EXPECT_EQ(copy.data.use_count(), 2);
    EXPECT_EQ(copy.sensorId, "GPS1");
}

TEST(EventIdentity, EmptyIsNowWithoutNumberOrSource)
{
    auto const first = EventIdentity::empty();
    auto const second = EventIdentity::empty();
    // empty() stamps the current system time in microseconds since the epoch, so two calls must
    // not go backwards and both must fall within the last 60 seconds (60'000'000 µs).
    EXPECT_LE(first.timestamp, second.timestamp);
    auto const now = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    EXPECT_LE(second.timestamp, now);
    EXPECT_GT(first.timestamp, now - 60'000'000);
    for (auto const& identity : {first, second}) {
        EXPECT_EQ(identity.number, 0);
        EXPECT_TRUE(identity.source.empty());
    }
}

} // namespace
