// The module as the host meets it: entry points, identity, interface requests, start-up.

#include "BridgeFixture.h"
#include "EventScript.h"

#include <velmora/InterfaceIds.h>

#include <QFileInfo>
#include <QQmlContext>
#include <QQmlEngine>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace ids = velmora::interface_ids;

namespace {

TEST_F(BridgeTest, EntryPointsBeforeAndAfterInitInterface)
{
    sim::ModuleLoader loader;
    ASSERT_TRUE(loader.open(ECS_MODULE_PATH)) << loader.errorString().toStdString();

    // A non-null pointer goes in so the test can see getInterface reset it to null when no module
    // object exists yet, rather than leave the caller's pointer as it was.
    std::shared_ptr<IBaseInterface> module = std::make_shared<sim::SimMarkers>();
    EXPECT_FALSE(loader.getInterface(module));
    EXPECT_EQ(module, nullptr);

    // The interface description is readable straight after open, before initInterface, and the
    // priority stays 1 both before and after initialisation.
    InterfaceInfo info;
    loader.getInterfaceInfo(info);
    EXPECT_EQ(info.kind, "0");
    EXPECT_EQ(info.id, "b07ae9f6-1488-11ec-8a6e-cb39452469db");
    EXPECT_EQ(info.name, "IApplicationEcs");
    EXPECT_EQ(info.version, "v0.0.0");
    EXPECT_EQ(info.description, "ECS gui application module");
    EXPECT_EQ(info.tags, std::vector<std::string>{"selka-application"});
    EXPECT_EQ(loader.getInterfacePriority(), 1);

    // initInterface runs twice here: the second call must not build a new module object, so both
    // getInterface calls hand out the same shared pointer.
    loader.initInterface();
    std::shared_ptr<IBaseInterface> first;
    ASSERT_TRUE(loader.getInterface(first));
    loader.initInterface();
    std::shared_ptr<IBaseInterface> second;
    ASSERT_TRUE(loader.getInterface(second));
    EXPECT_EQ(first, second);
    // interfaceInfo returns a reference to one stored record, so two calls give the same address.
    EXPECT_EQ(&first->interfaceInfo(), &first->interfaceInfo());
    EXPECT_EQ(first->interfaceInfo().id, info.id);
    EXPECT_EQ(loader.getInterfacePriority(), 1);

    // The host's own reference keeps the module object alive past finiInterface.
    std::weak_ptr<IBaseInterface> watch = first;
    // Dropping `second` first leaves `first` as the only outside owner. After finiInterface,
    // getInterface fails, and releasing `first` expires the weak pointer, so finiInterface had
    // already given up the loader's own reference.
    second.reset();
    loader.finiInterface();
    EXPECT_FALSE(watch.expired());
    std::shared_ptr<IBaseInterface> none;
    EXPECT_FALSE(loader.getInterface(none));
    first.reset();
    EXPECT_TRUE(watch.expired());
    // unload comes only after every reference to the module object is gone.
    loader.unload();
}

TEST_F(BridgeTest, InterfacesAreRequestedInStartUpOrderByTheModule)
{
    start();
    // Every request line ends with the requesting interface's id, so the suffix is built once.
    std::string const by = std::string(" by ") + ids::kApplicationEcs;
    // The alert manager is asked for its talker id and its alerts manager before the module goes
    // on to request markers, so those two calls sit between the alert manager request and the
    // markers request.
    std::vector<std::string> const expected{
        std::string("request ") + ids::kLogger + by,
        std::string("request ") + ids::kEventDispatcher + by,
        std::string("request ") + ids::kSdkWrapper + by,
        std::string("request ") + ids::kApplicationSettings + by,
        std::string("request ") + ids::kAlertManager + by,
        "setTalkerId EC",
        "getAlertsManager",
        std::string("request ") + ids::kMarkers + by,
        std::string("request ") + ids::kRoutes + by,
        std::string("request ") + ids::kSensorManager + by,
        std::string("request ") + ids::kSynchronization + by,
        std::string("request ") + ids::kLogbook + by,
        std::string("request ") + ids::kNavtex + by,
        std::string("request ") + ids::kRadar + by,
        std::string("request ") + ids::kBridge + by,
    };
    // The comparison is exact: any request added, missing or reordered fails the test.
    EXPECT_EQ(session().bridge().journal().entries(), expected);
    // The module registers exactly one handler with the dispatcher.
    EXPECT_EQ(session().bridge().dispatcher()->subscriberCount(), 1u);
}

TEST_F(BridgeTest, DispatcherRequestIsLoggedWithTheLineHeader)
{
    start();
    auto const lines = logged(0, "EcsPlugin request event dispatcher OK");
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 matches only at the start, so this checks the line header is a prefix
    // and not just somewhere in the text.
    EXPECT_EQ(lines[0].text.rfind("[Ecs] ", 0), 0u) << lines[0].text;
    EXPECT_NE(lines[0].text.find("src/app/EcsPlugin.cpp:"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find(" acceptInterfaceManager() EcsPlugin request"),
              std::string::npos)
        << lines[0].text;
}

TEST_F(BridgeTest, StartUpPublishesComponentsAndStartsThemOnScenesReady)
{
    start();
    ASSERT_TRUE(waitForScenesReady());

    QQuickWindow* window = session().mainWindow();
    ASSERT_NE(window, nullptr);
    // inherits compares against the class name as text.
    EXPECT_EQ(window->inherits("velmora::ecs::gui::VLMWindow"), true);
    QQmlContext* context = QQmlEngine::contextForObject(window);
    ASSERT_NE(context, nullptr);
    for (char const* property : {"ExternalDevices", "OwnShip", "Settings", "UswStationModel",
                                 "MasterSlaveHandler", "Targets", "UKCManager", "VoyageProcessor",
                                 "AppModeManager", "Gui"}) {
        // Each listed context property must hold a non-null QObject.
        EXPECT_NE(context->contextProperty(property).value<QObject*>(), nullptr) << property;
    }
    EXPECT_EQ(logged(0, "AlertsManager in APP is OK").size(), 1u);
    // Any log line mentioning "is nullptr" becomes a failure carrying its text, so a component
    // that failed to come up shows by name.
    for (auto const& line : logger().linesContaining("is nullptr"))
        ADD_FAILURE() << line.text;

    // Every store was loaded, creating its file from the defaults; the chart store by the
    // main window once the scenes existed.
    for (char const* file : {"ecs.json", "common_data.json", "vessel.json", "groundingCheck.json",
                             "echo.json", "targets.json", "sensors.json", "chart.json"}) {
        // The files are looked for in the configuration folder that the stores write to.
        EXPECT_TRUE(QFileInfo::exists(configFolder() + "/" + file)) << file;
    }

    // Releasing the module closes its window.
    session().stop();
    // Once stop returns, the session no longer reports a main window.
    EXPECT_EQ(session().mainWindow(), nullptr);
}

// The names passed to start are interfaces the bridge withholds, so here the chart engine is
// missing.
TEST_F(BridgeTest, WithoutChartEngineStartUpStopsWithOneFatalLine)
{
    start({"sdk"});
    EXPECT_EQ(logged(5, "Failed to load SDK").size(), 1u);
    // Exactly one line mentions the failure at any level, so it is not logged a second time
    // elsewhere.
    EXPECT_EQ(logger().linesContaining("Failed to load SDK").size(), 1u);
    EXPECT_EQ(session().mainWindow(), nullptr);
    // The configuration folder is never created, which shows that no store was loaded.
    EXPECT_FALSE(QFileInfo::exists(configFolder()));
    // Nothing after the chart engine was requested.
    auto const entries = session().bridge().journal().entries();
    ASSERT_FALSE(entries.empty());
    // The journal ends at the chart engine request: no later interface was asked for.
    EXPECT_EQ(entries.back(), std::string("request ") + ids::kSdkWrapper + " by " +
                                  ids::kApplicationEcs);
}

TEST_F(BridgeTest, WithoutAlertManagerStartUpGoesOn)
{
    start({"alerts"});
    ASSERT_TRUE(waitForScenesReady());
    EXPECT_EQ(logged(4, "AlertsManager in APP is nullptr").size(), 1u);
    // The missing alert manager must not cause other components to report themselves as null.
    EXPECT_TRUE(logger().linesContaining("Ext Devices is nullptr").empty());
    EXPECT_TRUE(logger().linesContaining("Sensors is nullptr").empty());
}

TEST_F(BridgeTest, WithoutDispatcherOrSensorManagerStartUpStillRuns)
{
    start({"dispatcher", "sensors"});
    ASSERT_TRUE(waitForScenesReady());
    // With no dispatcher the module has nothing to subscribe to, and no success line for the
    // request is written.
    EXPECT_EQ(session().bridge().dispatcher()->subscriberCount(), 0u);
    EXPECT_TRUE(logged(0, "EcsPlugin request event dispatcher OK").empty());
}

TEST_F(BridgeTest, AcceptedEventsAreRoutedAndTheirCallsRunOnTheGuiThread)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    auto dispatcher = session().bridge().dispatcher();
    velmora::event_dispatch::EventIdentity identity;
    identity.source = "test";
    dispatcher->send(5, std::any(), identity);                    // declined: never delivered
    dispatcher->send(60, std::string("PWR_PRESSED"), identity);   // the power button
    dispatcher->send(12, std::any("$ECALR,1*00"), identity);      // not a std::string
    dispatcher->send(19, std::string("COM1 open"), identity);     // a port status for the sensor list
    dispatcher->send(69, std::any(), identity);                   // declined
    // waitUntilIdle makes sure all five events have passed the dispatcher's thread before the log
    // is read.
    dispatcher->waitUntilIdle();

    // The payload was checked on the dispatcher's thread; the call waits for the GUI thread.
    auto const castError = logged(4, "ProcessEvent() cast error");
    // Only event 12 fails its cast: its std::any holds a character pointer, not the std::string
    // the module expects.
    ASSERT_EQ(castError.size(), 1u);
    EXPECT_FALSE(castError[0].onGuiThread);
    EXPECT_NE(castError[0].text.find("src/app/EventProcessorBase.cpp:"), std::string::npos);
    // A std::string made by the host matches the module's own type: the power button's text
    // reaches the external devices, which ask the window for the shut-down dialog.
    EXPECT_TRUE(testsupport::waitFor([this] { return offDialogShown(); }, "the shut-down dialog"));
    // No event was reported as unknown or failed to cast, so the declined ids never reached the
    // module's routing.
    EXPECT_TRUE(logger().linesContaining("Unknown eventId").empty());
    EXPECT_TRUE(logger().linesContaining("Failed to cast event").empty());
    // The five sent here (the module itself sends event 58 at start-up).
    auto const sent = dispatcher->sentEvents();
    // The count is filtered by source "test", which leaves out the module's own start-up event.
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                            [](auto const& event) { return event.identity.source == "test"; }),
              5);
}

TEST_F(BridgeTest, EventsFromTheEventsFileReachTheModule)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    // Each line holds, in order, a time in seconds, an event id, a source, a payload type and that
    // type's arguments.
    auto const script = sim::EventScript::parse(QStringLiteral("0 60 buttons string PWR_PRESSED\n"
                                                               "0 19 sensors string COM2 closed\n"
                                                               "0 11 alerts alert 2\n"
                                                               "0 36 voyage voyage-result 8\n"
                                                               "0 57 radar radar-setting 1 4 true\n"
                                                               "0 59 sync sync-status 2\n"
                                                               "0 73 radar path /data/rec.bin\n"
                                                               "0 12 bam int 5\n"),
                                                "events.txt");
    ASSERT_TRUE(script.errors.isEmpty()) << script.errors.join('\n').toStdString();
    script.schedule(session().bridge().dispatcher());
    // The shut-down dialog appearing is the sign that the first line, event 60, was delivered.
    ASSERT_TRUE(testsupport::waitFor([this] { return offDialogShown(); }, "the shut-down dialog"));
    session().bridge().dispatcher()->waitUntilIdle();
    // The dispatcher is drained and then queued GUI calls are run, so every event's log lines
    // exist before they are counted.
    QCoreApplication::processEvents();
    // Only the int sent as an alert sentence was refused.
    EXPECT_EQ(logger().linesContaining("ProcessEvent() ").size(), 1u);
    EXPECT_EQ(logged(4, "ProcessEvent() cast error").size(), 1u);
}

// A listener that holds up one delivery and notes whether the module was released meanwhile.
class SlowListener : public velmora::event_dispatch::IEventHandler {
public:
    // Only a reference to the caller's flag is kept, so that flag must outlive any delivery to
    // this listener.
    explicit SlowListener(std::atomic<bool> const& released) : m_released(released) {}
    void onEvent(int, velmora::event_dispatch::EventIdentity const&, std::any const&) override
    {
        // exchange lets only the first delivery wait; any later delivery returns at once.
        if (delivering.exchange(true))
            return;
        // Long enough for a release that does not wait for the delivery to be seen here.
        auto const until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
        // The flag is polled every 10 ms for at most 1500 ms.
        while (!m_released && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The flag is read once more after the wait, so a release that came during it is recorded.
        releasedDuringDelivery = m_released.load();
        ended = true;
    }
    std::shared_ptr<velmora::event_dispatch::ISynchronizationContext> getSynchronizationContext() const override
    {
        return nullptr;
    }
    // Only event 990 is accepted, so the module's other traffic never reaches this listener.
    bool isEventAcceptable(int eventId) const override { return eventId == kEvent; }

    static constexpr int kEvent = 990;
    std::atomic<bool> delivering{false};
    std::atomic<bool> ended{false};
    std::atomic<bool> releasedDuringDelivery{false};

private:
    std::atomic<bool> const& m_released;
};

TEST_F(BridgeTest, TheModuleIsReleasedOnlyAfterTheEventBeingDeliveredHasEnded)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    std::atomic<bool> released{false};
    auto listener = std::make_shared<SlowListener>(released);
    session().bridge().dispatcher()->listen(listener);
    ASSERT_TRUE(session().bridge().dispatcher()->send(SlowListener::kEvent, std::any(),
                                                      velmora::event_dispatch::EventIdentity::empty()));
    // The test waits until the listener is inside onEvent, so the stop below overlaps a delivery
    // in progress.
    ASSERT_TRUE(testsupport::waitFor([&] { return listener->delivering.load(); }, "delivery begun"));

    // If stop waits for the delivery, the listener runs its full wait with the flag still false,
    // so once stop returns it has ended and has not seen a release.
    session().stop();
    // The flag is set only after stop has returned: a delivery still running at this point would
    // observe the release.
    released = true;
    EXPECT_TRUE(listener->ended);
    EXPECT_FALSE(listener->releasedDuringDelivery);
    EXPECT_EQ(session().mainWindow(), nullptr);
}

} // namespace
