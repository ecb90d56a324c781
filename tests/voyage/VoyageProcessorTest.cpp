// The voyage processor over the stand-in chart engine and alert manager: activation, start-up
// re-activation, the tracking step and the cross-track, turn and event-mark alerts, and the
// monitored route as the route store holds it (saved by the route editor, deleted from the list,
// overwritten by the route exchange).

#include "FakeRoutesDatabase.h"
#include "OwnShipFixture.h"
#include "SimRouteEditor.h"
#include "SimVoyage.h"
#include "TransferStation.h"
#include "app/Wiring.h"
#include "planning/RoutesEditModel.h"
#include "planning/RoutesListModel.h"
#include "planning/VoyageWidgetModel.h"
#include "settings/CommonData.h"
#include "settings/EcsSettings.h"
#include "settings/GroundingCheckSettings.h"
#include "voyage/Routes.h"
#include "voyage/VoyageProcessor.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <map>

using velmora::ecs::gui::RouteTransferModel;
using velmora::ecs::gui::RoutesEditModel;
using velmora::ecs::gui::RoutesListModel;
using velmora::ecs::settings::CommonData;
using velmora::ecs::settings::EcsSettings;
using velmora::ecs::settings::GroundingCheckSettings;
using velmora::ecs::voyage::VoyageProcessor;

namespace {

// Own ship's test waters: a route of three legs north of Velmholm.
Route sampleRoute(std::wstring const& uid = L"1700000000")
{
    // Four waypoints making three legs at right angles: 3 NM north along 4.80°E (0.05° of
    // latitude), about 3 NM east along 60.05°N (0.1° of longitude times cos 60°), then 3 NM north
    // again; each waypoint has turn radius 0.2 and 0.1 cross-track either side.
    Route route;
    route.uid = uid;
    route.name = L"Velmholm north";
    for (QGeoCoordinate const& position :
         {QGeoCoordinate(60.00, 4.80), QGeoCoordinate(60.05, 4.80), QGeoCoordinate(60.05, 4.90),
          QGeoCoordinate(60.10, 4.90)}) {
        Waypoint waypoint;
        waypoint.position = position;
        waypoint.turnRadius = 0.2;
        waypoint.xtdPort = 0.1;
        waypoint.xtdStarboard = 0.1;
        route.waypoints.push_back(waypoint);
    }
    return route;
}

// Moves the route into a new shared_ptr, so each call gives the processor a route object of its
// own.
std::shared_ptr<Route> shared(Route route)
{
    return std::make_shared<Route>(std::move(route));
}

// Fixture with a VoyageProcessor over the base fixture's engine, own ship and settings; engine
// events reach it as queued calls, and the message and notice services record into lists that the
// tests compare.
class VoyageProcessorTest : public vesseltest::OwnShipFixture {
protected:
    void SetUp() override
    {
        OwnShipFixture::SetUp();
        start();
        m_voyage = std::make_unique<VoyageProcessor>(nullptr);
        m_voyage->setServices(services());
        // As the event processor does: the engine's events reach the processor on the GUI thread.
        QPointer<VoyageProcessor> const voyage(m_voyage.get());
        m_sdk->routes().setNotify([voyage](int eventId, std::any const& payload) {
            QMetaObject::invokeMethod(qApp, [voyage, eventId, payload] {
                // The QPointer turns null once TearDown destroys the processor, so a queued event
                // still waiting in the event loop then does nothing.
                if (!voyage)
                    return;
                // Event 36 carries a StartVoyageResult in its payload; std::any_cast throws if the
                // payload holds another type.
                if (eventId == 36)
                    voyage->onVoyageActivated(std::any_cast<StartVoyageResult>(payload));
                else if (eventId == 37)
                    voyage->onVoyageDeactivated();
            }, Qt::QueuedConnection);
        });
    }
    VoyageProcessor::Services services()
    {
        VoyageProcessor::Services services;
        services.settings = [this] { return m_owner.get(); };
        services.ownShip = [this] { return m_ship.get(); };
        // The lookup answers from m_stored only: an unknown uid returns false and leaves route
        // untouched.
        services.findRoute = [this](QString const& uid, std::shared_ptr<Route>& route) {
            auto const found = m_stored.find(uid);
            if (found == m_stored.end())
                return false;
            route = found->second;
            return true;
        };
        services.showMessage = [this](QString const& text, int seconds) {
            // Recorded as "text (seconds s)", so a test checks text and display time together, for
            // example "Failed to activate route: No ship position (15 s)".
            m_messages << QStringLiteral("%1 (%2 s)").arg(text).arg(seconds);
            return true;
        };
        services.showNotice = [this](QString const& text) {
            m_notices << text;
            return true;
        };
        return services;
    }
    void TearDown() override
    {
        // Order matters: the notify is cleared so the engine queues no more calls, the processor
        // is destroyed, and processEvents drains the calls already queued, which find the QPointer
        // null, before the base fixture tears the engine down.
        m_sdk->routes().setNotify({});
        m_voyage.reset();
        QCoreApplication::processEvents();
        OwnShipFixture::TearDown();
    }

    // Own ship sailing north at 12 knots at that position.
    void sail(QGeoCoordinate const& position, double course = 0.0, double speed = 12.0)
    {
        m_ship->SetPosition(position.latitude(), position.longitude(), 0, 0, 0, 0);
        m_ship->setCog(course);
        m_ship->setSog(speed);
    }
    QString activeRouteId() const
    {
        // The activated route's key as the processor keeps it in CommonData; initialize() reads it
        // back for start-up re-activation.
        return m_owner->commonData()->getCommonData(CommonData::ACTIVATED_ROUTE_ID).toString();
    }
    QString activeRouteName() const
    {
        return m_owner->commonData()->getCommonData(CommonData::ACTIVATED_ROUTE_NAME).toString();
    }
    // Writes key and name as an earlier run would have left them for start-up re-activation.
    void storeActiveRouteId(QString const& uid, QString const& name = QString())
    {
        m_owner->commonData()->setCommonData(CommonData::ACTIVATED_ROUTE_ID, uid);
        m_owner->commonData()->setCommonData(CommonData::ACTIVATED_ROUTE_NAME, name);
    }
    ::testing::AssertionResult processingEnds()
    {
        // Polls, because the engine's answer arrives as a queued event and only then does
        // processing end.
        return testsupport::waitFor([this] { return !m_voyage->isVoyageStatusProcessing(); },
                                    "the engine's answer");
    }
    int logged(std::string const& fragment) const
    {
        // Counts log lines containing the fragment, so a test can require a message exactly once
        // or a fixed number of attempts.
        int count = 0;
        for (auto const& line : m_log->lines())
            count += line.second.find(fragment) != std::string::npos;
        return count;
    }

    std::unique_ptr<VoyageProcessor> m_voyage;
    std::map<QString, std::shared_ptr<Route>> m_stored;
    QStringList m_messages;
    QStringList m_notices;
};

// ---- Activation ----

TEST_F(VoyageProcessorTest, TheEngineStartsTheRouteAndTheProcessorStoresItsKey)
{
    sail(QGeoCoordinate(60.02, 4.80));
    QSignalSpy activated(m_voyage.get(), &VoyageProcessor::isVoyageActivatedChanged);
    std::shared_ptr<Route> route = shared(sampleRoute());
    // The request is accepted at once; the engine answers later through the queued event, so
    // processing stays true until then.
    ASSERT_TRUE(m_voyage->activateVoyage(route, 0));
    EXPECT_TRUE(m_voyage->isVoyageStatusProcessing());
    EXPECT_FALSE(m_voyage->activateVoyage(route, 0)) << "a second quick click";
    // Edited while the answer is pending; the check after the answer shows the voyage still
    // carries the name from the time of the request.
    route->name = L"edited after the start";
    ASSERT_TRUE(processingEnds());

    EXPECT_TRUE(m_voyage->isVoyageActivated());
    ASSERT_EQ(activated.count(), 1);
    // Exactly one change signal, carrying true.
    EXPECT_TRUE(activated.first().first().toBool());
    EXPECT_EQ(activeRouteId(), "1700000000");
    EXPECT_EQ(activeRouteName(), "Velmholm north");
    ASSERT_NE(m_voyage->getVoyage(), nullptr);
    EXPECT_EQ(m_voyage->getVoyage()->name, L"Velmholm north") << "the voyage holds its own copy";
    EXPECT_TRUE(m_messages.isEmpty());

    ASSERT_TRUE(m_voyage->deactivateVoyage());
    ASSERT_TRUE(processingEnds());
    EXPECT_FALSE(m_voyage->isVoyageActivated());
    EXPECT_EQ(m_voyage->getVoyage(), nullptr);
    EXPECT_EQ(activeRouteId(), "");
    EXPECT_EQ(activeRouteName(), "");
    // The engine holds no active route after the deactivation.
    EXPECT_EQ(m_sdk->routes().activeRoute(), nullptr);
}

TEST_F(VoyageProcessorTest, RefusedRequestsChangeNothing)
{
    QSignalSpy processing(m_voyage.get(), &VoyageProcessor::isVoyageStatusProcessingChanged);
    // A null route is refused before anything reaches the engine.
    EXPECT_FALSE(m_voyage->activateVoyage(nullptr, 0));
    // With a voyage already held, any further activation is refused before processing starts.
    m_voyage->setVoyage(std::make_shared<Route const>(sampleRoute()));
    EXPECT_FALSE(m_voyage->activateVoyage(shared(sampleRoute(L"2")), 0)) << "a copy is held";
    EXPECT_EQ(processing.count(), 0);
    // Waits 50 ms so that a startVoyage sent despite the refusal would have reached the engine's
    // journal.
    QTest::qWait(50);
    EXPECT_TRUE(m_sdk->routes().journal().calls("startVoyage").empty());
}

struct RefusalCase {
    char const* name;
    StartVoyageResult result;
    QString message; // empty: none
};

// Parameterised over engine answers; each case names its result and the one message, if any,
// expected from it.
class VoyageRefusalTest : public VoyageProcessorTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(VoyageRefusalTest, ARefusedStartLeavesTheProcessorIdleAndReadyForTheNext)
{
    RefusalCase const& refusal = GetParam();
    QSignalSpy activated(m_voyage.get(), &VoyageProcessor::isVoyageActivatedChanged);
    VoyageProcessor::Services withoutStore = services();
    withoutStore.findRoute = {};
    m_voyage->setServices(withoutStore);
    m_sdk->routes().setNotify({}); // the engine's answer is given by hand below
    ASSERT_TRUE(m_voyage->activateVoyage(shared(sampleRoute()), 0));
    // The engine's answer is given directly, so each case sets the exact StartVoyageResult.
    m_voyage->onVoyageActivated(refusal.result);

    EXPECT_FALSE(m_voyage->isVoyageStatusProcessing());
    EXPECT_FALSE(m_voyage->isVoyageActivated());
    ASSERT_EQ(activated.count(), 1);
    EXPECT_FALSE(activated.first().first().toBool());
    EXPECT_EQ(m_voyage->getVoyage(), nullptr);
    // StartVoyageResult(15) has no message: the processor goes idle silently.
    EXPECT_EQ(m_messages, refusal.message.isEmpty() ? QStringList() : QStringList{refusal.message});
    EXPECT_EQ(activeRouteId(), "");
    // Accepted again: a refusal leaves nothing behind that blocks the next request.
    EXPECT_TRUE(m_voyage->activateVoyage(shared(sampleRoute()), 0));
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    Results, VoyageRefusalTest,
    ::testing::Values(RefusalCase{"AnotherRoute", VoyageAnotherRouteActivated,
                                  "Failed to activate route: Another route activated (15 s)"},
                      RefusalCase{"NoPosition", VoyageNoShipPosition, "Failed to activate route: No ship position (15 s)"},
                      RefusalCase{"UnknownCode", StartVoyageResult(15), {}}),
    [](auto const& info) { return std::string(info.param.name); });

// Three starts the engine refuses: no waypoints, no own-ship position, and a turn radius of 5.0 on
// the second waypoint, larger than the roughly 3 NM legs either side of it.
TEST_F(VoyageProcessorTest, TheStandInEngineRefusesAsARealOneWould)
{
    struct Case {
        char const* name;
        std::function<void(Route&)> change;
        bool withShip;
        QString message;
    };
    Case const cases[] = {
        {"empty route", [](Route& r) { r.waypoints.clear(); }, true, "Failed to activate route: Empty route"},
        {"no position", [](Route&) {}, false, "Failed to activate route: No ship position"},
        {"turn radius beyond the legs", [](Route& r) { r.waypoints[1].turnRadius = 5.0; }, true,
         "Failed to activate route: Turning radius is out of limit"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.clear();
        if (c.withShip)
            sail(QGeoCoordinate(60.02, 4.80));
        else
            m_ship->setNoPosition();
        Route route = sampleRoute();
        c.change(route);
        ASSERT_TRUE(m_voyage->activateVoyage(shared(route), 0));
        ASSERT_TRUE(processingEnds());
        EXPECT_FALSE(m_voyage->isVoyageActivated());
        // Each refusal shows one message for 15 s; m_messages is cleared per case so only that
        // case's message counts.
        EXPECT_EQ(m_messages, QStringList{c.message + " (15 s)"});
    }
}

TEST_F(VoyageProcessorTest, ARestartIgnoresTheEndOfTheOldVoyageAndCompletesWithTheNewStart)
{
    m_sdk->routes().setNotify({});
    ASSERT_TRUE(m_voyage->activateVoyage(shared(sampleRoute()), 0));
    // The engine's answer given by hand: the voyage is now running.
    m_voyage->onVoyageActivated(VoyageStarted);
    QSignalSpy activated(m_voyage.get(), &VoyageProcessor::isVoyageActivatedChanged);

    // A restart at waypoint 2 starts processing while the old voyage is still active.
    m_voyage->restartVoyage(2);
    EXPECT_TRUE(m_voyage->isVoyageStatusProcessing());
    // The old voyage's end arrives first; during a restart it ends neither the voyage nor the
    // processing.
    m_voyage->onVoyageDeactivated();
    EXPECT_TRUE(m_voyage->isVoyageStatusProcessing());
    EXPECT_TRUE(m_voyage->isVoyageActivated());
    EXPECT_NE(m_voyage->getVoyage(), nullptr);
    // The new start completes the restart, and no activation change was signalled across it.
    m_voyage->onVoyageActivated(VoyageStarted);
    EXPECT_FALSE(m_voyage->isVoyageStatusProcessing());
    EXPECT_TRUE(m_voyage->isVoyageActivated());
    EXPECT_EQ(activated.count(), 0);
    EXPECT_EQ(activeRouteId(), "1700000000");

    // A restart whose new start is refused: the old voyage is over, so the processor goes idle.
    m_voyage->restartVoyage(1);
    m_voyage->onVoyageDeactivated();
    // The new start is refused: the old voyage has already ended, so the processor goes idle with
    // the refusal's message and the stored key is cleared.
    m_voyage->onVoyageActivated(VoyageNoOwnshipSpeed);
    EXPECT_FALSE(m_voyage->isVoyageActivated());
    EXPECT_FALSE(m_voyage->isVoyageStatusProcessing());
    EXPECT_EQ(m_voyage->getVoyage(), nullptr);
    EXPECT_EQ(activeRouteId(), "");
    EXPECT_EQ(m_messages, QStringList{"Failed to activate route: No ownship speed (15 s)"});
    EXPECT_TRUE(m_voyage->activateVoyage(shared(sampleRoute()), 0));
}

TEST_F(VoyageProcessorTest, AnEndWhileIdleSignalsNothingAndEmptiesTheStoredKey)
{
    // A key left from before; an end with no voyage running still clears it, without any signal.
    storeActiveRouteId("42");
    QSignalSpy activated(m_voyage.get(), &VoyageProcessor::isVoyageActivatedChanged);
    QSignalSpy processing(m_voyage.get(), &VoyageProcessor::isVoyageStatusProcessingChanged);
    m_voyage->onVoyageDeactivated();
    EXPECT_EQ(activated.count(), 0);
    EXPECT_EQ(processing.count(), 0);
    EXPECT_EQ(activeRouteId(), "");
}

TEST_F(VoyageProcessorTest, WithoutTheEnginesRoutesManagerTheRequestFailsBackToIdle)
{
    // With no routes manager the request is still accepted, then falls back to idle and logs an
    // error.
    m_sdk->setPresent(sim::ManagerKind::Routes, false);
    ASSERT_TRUE(m_voyage->activateVoyage(shared(sampleRoute()), 0));
    ASSERT_TRUE(processingEnds());
    EXPECT_EQ(m_voyage->getVoyage(), nullptr);
    EXPECT_TRUE(m_voyage->activateVoyage(shared(sampleRoute()), 0)) << "not refused for ever";
    ASSERT_TRUE(processingEnds());
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "route manager is nullptr"));
}

// ---- Start-up re-activation ----

TEST_F(VoyageProcessorTest, AStoredRouteIsActivatedAgainAtStartUp)
{
    sail(QGeoCoordinate(60.02, 4.80));
    storeActiveRouteId("1700000000");
    m_stored["1700000000"] = shared(sampleRoute());
    // initialize() finds the stored key, looks the route up through findRoute and starts it;
    // attempts count down from 3, so success at the first try logs attempt 3 once.
    m_voyage->initialize();
    ASSERT_TRUE(testsupport::waitFor([this] { return m_voyage->isVoyageActivated(); }, "the voyage"));
    EXPECT_EQ(logged("Voyage 1700000000 is active"), 1);
    EXPECT_EQ(logged("Try to activate voyage 1700000000 attempt 3"), 1);
    EXPECT_EQ(m_voyage->getVoyage()->uid, L"1700000000");
}

TEST_F(VoyageProcessorTest, AStoredKeyTheStoreNeverHoldsIsTriedThreeTimes)
{
    storeActiveRouteId("1700000001", "Velmholm north");
    m_voyage->initialize();
    // Waits for the notice that ends the attempts: three tries, logged as attempt 3, 2 and 1, each
    // failing because findRoute knows no such key.
    ASSERT_TRUE(testsupport::waitFor([this] { return !m_notices.isEmpty(); }, "giving up"));
    for (int attempt : {3, 2, 1})
        EXPECT_EQ(logged("Try to activate voyage 1700000001 attempt " + std::to_string(attempt)), 1) << attempt;
    EXPECT_EQ(logged("Failed to activate voyage 1700000001"), 1);
    // Told in the information the officer closes himself, not in a timed message that folds away
    // under the start-up notices; the route by the name he knows it by.
    EXPECT_EQ(m_notices, QStringList{"Failed to activate existing route: the route \"Velmholm north\" monitored "
                                     "before the last shutdown is no longer stored. Route monitoring is off."});
    EXPECT_TRUE(m_messages.isEmpty());
    EXPECT_EQ(activeRouteId(), "1700000001") << "kept for the next start";
    EXPECT_EQ(activeRouteName(), "Velmholm north");
    // Another 1.5 s brings no fourth try: the retry timer has stopped.
    QTest::qWait(1500);
    EXPECT_EQ(logged("Try to activate voyage"), 3) << "the timer is gone";
}

TEST_F(VoyageProcessorTest, ThreeEngineRefusalsAtStartUpEndTheAttempts)
{
    sail(QGeoCoordinate(60.02, 4.80));
    Route route = sampleRoute();
    route.waypoints[1].turnRadius = 5.0; // refused by the engine every time
    storeActiveRouteId("1700000000");
    m_stored["1700000000"] = shared(route);
    m_voyage->initialize();
    // Four messages: one for each of the three engine refusals and a last one for giving up.
    ASSERT_TRUE(testsupport::waitFor([this] { return m_messages.size() == 4; }, "three refusals and giving up"));
    EXPECT_EQ(m_messages.last(), "Failed to activate existing route (15 s)");
    EXPECT_EQ(m_sdk->routes().journal().calls("startVoyage").size(), 3u);
    EXPECT_FALSE(m_voyage->isVoyageActivated());
}

TEST_F(VoyageProcessorTest, AnEmptyStoredKeyStartsNoTimer)
{
    // An empty key means no route was monitored; within 1.2 s nothing is tried or logged.
    storeActiveRouteId("");
    m_voyage->initialize();
    QTest::qWait(1200);
    EXPECT_EQ(logged("activate voyage"), 0);
    EXPECT_TRUE(m_messages.isEmpty());
}

// ---- Tracking ----

TEST(VoyageCatzocTest, AccuracyByTheChartsCatzocOrTheOperatorsValue)
{
    struct Case {
        int catzoc;
        bool manual;
        double manualValue;
        int accuracy;
    };
    // Each row gives CATZOC, manual flag, manual value and expected accuracy; 37.9 expects 37, so
    // a fractional manual value is not rounded up, and the unknown -1 gets 1000 like CATZOC 6.
    Case const cases[] = {{2, true, 30.0, 20}, {4, true, 37.9, 37}, {6, false, 0.0, 1000}, {0, false, 0.0, 0},
                          {1, false, 0.0, 5},  {3, false, 0.0, 50}, {5, false, 0.0, 500}, {-1, false, 0.0, 1000}};
    for (Case const& c : cases)
        EXPECT_EQ(VoyageProcessor::catzocAccuracy(c.catzoc, c.manual, c.manualValue), c.accuracy)
            << "CATZOC " << c.catzoc << (c.manual ? " manual " : " ") << c.manualValue;
}

TEST_F(VoyageProcessorTest, ThePredictedRunUsesSpeedThroughWaterWhenThereIsNoSpeedOverGround)
{
    // Deviation time 10 sets the expected run: 8 kn through the water times 10 / 60 gives 1.3333
    // NM.
    m_owner->ecsSettings()->setSetting(EcsSettings::ROUTE_ALERT_TIME_DEVIATION_ERROR, 10);
    m_voyage->initialize();
    m_ship->SetPosition(60.02, 4.80, 0, 0, 0, 0);
    // Speed over ground NaN forces the fall-back to speed through water.
    m_ship->setSog(vesseltest::kNaN);
    m_ship->setStw(8.0, 0.0);
    std::shared_ptr<VoyagePredictParameters> prediction = m_voyage->getPredictParameters();
    ASSERT_NE(prediction, nullptr);
    EXPECT_NEAR(prediction->predictedRun, 1.3333, 1e-4);
    // With neither speed known the run is 0.0, not NaN.
    m_ship->setStw(vesseltest::kNaN, 0.0);
    prediction = m_voyage->getPredictParameters();
    ASSERT_NE(prediction, nullptr);
    EXPECT_EQ(prediction->predictedRun, 0.0);
}

TEST_F(VoyageProcessorTest, AFailedComputationAnnouncesNothingAndStoppingTwiceIsHarmless)
{
    // Without a position the engine's computation fails; the step still calls
    // calculateVoyageParameters, but no voyageParametersChanged follows.
    m_ship->setNoPosition();
    QSignalSpy parameters(m_voyage.get(), &VoyageProcessor::voyageParametersChanged);
    m_voyage->startTrackingVoyage();
    ASSERT_TRUE(testsupport::waitFor(
        [this] { return !m_sdk->routes().journal().calls("calculateVoyageParameters").empty(); }, "a tracking step"));
    EXPECT_EQ(parameters.count(), 0);
    // The second stop finds nothing running and must do nothing.
    m_voyage->stopTrackingVoyage();
    m_voyage->stopTrackingVoyage();
}

TEST_F(VoyageProcessorTest, EventMarksAreFoundByTheirFlatIndexAcrossWaypoints)
{
    // The flat index counts marks in waypoint order: index 0 is mark 10, waypoint 1 has none, 1 to
    // 3 are marks 30, 31 and 32, and 4 lies past the end.
    Route route = sampleRoute();
    route.waypoints.resize(3);
    auto mark = [](std::uint64_t id) {
        RouteEventMark m(QGeoCoordinate(60.0, 4.8));
        m.id = id;
        return m;
    };
    route.waypoints[0].eventMarks = {mark(10)};
    route.waypoints[2].eventMarks = {mark(30), mark(31), mark(32)};
    m_voyage->setVoyage(std::make_shared<Route const>(route));
    RouteEventMark found;
    ASSERT_TRUE(m_voyage->findEventMark(2, found));
    EXPECT_EQ(found.id, 31u);
    ASSERT_TRUE(m_voyage->findEventMark(0, found));
    EXPECT_EQ(found.id, 10u);
    // A sentinel that a failed lookup must leave as it is.
    found.id = 7;
    EXPECT_FALSE(m_voyage->findEventMark(4, found));
    EXPECT_EQ(found.id, 7u) << "left as it was";
}

// ---- Alerts ----

template <typename T>
std::optional<T> parameter(IVoyageParametersSP const& parameters, int code)
{
    // Reads one voyage parameter by code; a null parameter set and a missing code both give
    // nullopt, distinct from a zero value.
    QVariant value;
    if (!parameters || !parameters->getParameter(code, value))
        return std::nullopt;
    return value.value<T>();
}

class VoyageAlertsTest : public VoyageProcessorTest {
protected:
    // Own ship's speed in knots, set in SetUp and used by lineIn to turn seconds into miles.
    static constexpr double kKnots = 12.0;
    void SetUp() override
    {
        VoyageProcessorTest::SetUp();
        m_ship->setSog(kKnots);
        m_voyage->initialize();
        m_alerts->clearCalls();
    }
    // The engine's distance to the wheel-over line (attribute 7, NM) that own ship sails in that
    // many whole seconds.
    static QVariant lineIn(qint64 seconds) { return (double(seconds) + 0.5) * kKnots / 3600.0; }
    // Builds an engine parameter set from a code-to-value map and the indexes of active event
    // marks; the second map is left empty.
    static IVoyageParametersSP state(std::map<int, QVariant> values, std::vector<std::uint64_t> marks = {})
    {
        return std::make_shared<sim::SimVoyageParameters>(std::move(values), std::map<unsigned, std::int64_t>{},
                                                          std::move(marks));
    }
    // The keyed calls as "operation name id".
    std::vector<std::string> calls(std::string const& operation = {}) const
    {
        // With no operation every call except createAlertKey is kept in call order; a call with an
        // empty name reads "end  0", with two spaces.
        std::vector<std::string> out;
        for (sim::AlertCall const& call : m_alerts->calls()) {
            if (operation.empty() ? call.operation != "createAlertKey" : call.operation == operation)
                out.push_back(call.operation + " " + QString::fromStdWString(call.name).toStdString() + " "
                              + std::to_string(call.id));
        }
        return out;
    }
    std::wstring lastDisplayText() const
    {
        // Scans backwards so the most recent raise's display text is returned, or empty when
        // nothing was raised.
        std::vector<sim::AlertCall> const all = m_alerts->calls();
        for (auto call = all.rbegin(); call != all.rend(); ++call) {
            if (call->operation == "raise")
                return call->displayText;
        }
        return {};
    }
};

TEST_F(VoyageAlertsTest, TheApproachingTurnIsAnnouncedInsideTheTimeToTurn)
{
    struct Case {
        int timeToTurn;
        qint64 toLine; // seconds
        std::wstring text; // empty: no alert
    };
    // 299 s inside a 300 s window rounds up to 5 min; 300 s against 300 raises nothing, so the
    // window is strict; 1 s reads 1 min, and a line already 5 s behind still reads 1 min.
    Case const cases[] = {{300, 299, L"Turn on course: 123.4° in 5 min"},
                          {300, 300, L""},
                          {90, 1, L"Turn on course: 123.4° in 1 min"},
                          {45, 1, L"Turn on course: 123.4° in 1 min"},
                          {45, -5, L"Turn on course: 123.4° in 1 min"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.timeToTurn);
        m_owner->ecsSettings()->setSetting(EcsSettings::ROUTE_ALERT_TIME_TO_TURN, c.timeToTurn);
        m_alerts->clearCalls();
        m_voyage->processTurningAlerts(state({{17, false}, {7, lineIn(c.toLine)}, {0, 1}, {21, 3}, {29, 123.44}}));
        if (c.text.empty()) {
            EXPECT_TRUE(calls("raise").empty());
            EXPECT_TRUE(m_alerts->standing().empty());
        } else {
            EXPECT_EQ(calls("raise"), std::vector<std::string>{"raise TwolIn 3028"});
            EXPECT_EQ(lastDisplayText(), c.text);
            ASSERT_EQ(m_alerts->standing().size(), 1u);
            EXPECT_EQ(m_alerts->standing()[0].priority, 1);
        }
        m_voyage->processTurningAlerts(state({{17, false}, {7, lineIn(400)}, {0, 1}, {21, 3}, {29, 123.44}}));
        EXPECT_TRUE(m_alerts->standing().empty());
    }
}

TEST_F(VoyageAlertsTest, TheApproachingTurnNamesTheMinutesLeftWhileItStands)
{
    m_owner->ecsSettings()->setSetting(EcsSettings::ROUTE_ALERT_TIME_TO_TURN, 300);
    auto tick = [this](qint64 toLine) {
        m_voyage->processTurningAlerts(state({{17, false}, {7, lineIn(toLine)}, {0, 1}, {21, 3}, {29, 34.44}}));
    };
    tick(299);
    // A key built with the same name and id reaches the standing alert, acknowledged as the
    // operator would.
    std::shared_ptr<velmora::bam::IAlertKey> const key = m_alerts->createAlertKey({}, L"TwolIn", 3028);
    ASSERT_TRUE(m_alerts->acknowledge(key));
    struct Case {
        qint64 toLine;
        std::wstring title;
        std::wstring text;
    };
    // 3 min 16 s after the first raise, then under a minute.
    for (Case const& c : {Case{299, L"WOL: 34.4, 5 min", L"Wheel-over line in 5 min: next course 34.4°"},
                          Case{103, L"WOL: 34.4, 2 min", L"Wheel-over line in 2 min: next course 34.4°"},
                          Case{30, L"WOL: 34.4, 1 min", L"Wheel-over line in 1 min: next course 34.4°"}}) {
        SCOPED_TRACE(c.toLine);
        // Minutes round up: 299 s to 5, 103 s to 2, 30 s to 1; the course 34.44 is shown to one
        // decimal.
        tick(c.toLine);
        ASSERT_EQ(m_alerts->standing().size(), 1u);
        sim::StandingAlert const alert = m_alerts->standing()[0];
        EXPECT_EQ(alert.title, c.title);
        EXPECT_EQ(alert.text, c.text);
        // The same alert with new texts: the operator's acknowledgement stands.
        EXPECT_EQ(alert.state, velmora::bam::Acknowledged);
    }
}

TEST_F(VoyageAlertsTest, TheWheelOverPointRaisesTheTurnOnceAndRemovesTheApproachingTurn)
{
    // One tick 1 s before the line raises the approaching-turn alert TwolIn.
    m_voyage->processTurningAlerts(state({{17, false}, {7, lineIn(1)}, {0, 1}, {21, 3}, {29, 90.0}}));
    // Three ticks past the line raise the turn alert once, not on each tick.
    for (int tick = 0; tick < 3; ++tick)
        m_voyage->processTurningAlerts(state({{17, true}, {11, 359.96}}));
    // The first tick clears the turn alert, on the empty key it does not hold.
    EXPECT_EQ(calls(), (std::vector<std::string>{"end  0", "raise TwolIn 3028", "remove TwolIn 3028",
                                                 "raise TurnCourse 3028"}));
    // 359.96 rounds to 360.0 and is shown as 0.0.
    EXPECT_EQ(lastDisplayText(), L"Turn on course 0.0");
    ASSERT_EQ(m_alerts->standing().size(), 1u);
    EXPECT_EQ(m_alerts->standing()[0].title, L"WOL: 0.0");
    // The strip's text spells the abbreviation out.
    EXPECT_EQ(m_alerts->standing()[0].text, L"Wheel-over line: turn on course 0.0°");
    // The next leg, 900 s from its line, removes the turn alert.
    m_voyage->processTurningAlerts(state({{17, false}, {7, lineIn(900)}, {0, 2}, {21, 3}, {29, 90.0}}));
    EXPECT_TRUE(m_alerts->standing().empty());
}

TEST_F(VoyageAlertsTest, NoApproachingTurnTowardsTheLastWaypointAndCautionsWhenNotAWarning)
{
    // Fed 3 for both codes 0 and 21, the tick raises nothing although the line is 1 s away.
    m_voyage->processTurningAlerts(state({{17, false}, {7, lineIn(1)}, {0, 3}, {21, 3}, {29, 90.0}}));
    EXPECT_TRUE(calls("raise").empty());
    // With this setting false the wheel-over alert stands under 3026 at priority 0, where the
    // default raised TurnCourse under 3028.
    m_owner->ecsSettings()->setSetting(EcsSettings::ROUTE_ALERT_TIME_TO_TURN_IS_WARNING, false);
    m_voyage->processTurningAlerts(state({{17, true}, {11, 10.0}}));
    ASSERT_EQ(m_alerts->standing().size(), 1u);
    EXPECT_EQ(m_alerts->standing()[0].id, 3026);
    EXPECT_EQ(m_alerts->standing()[0].priority, 0);
}

TEST_F(VoyageAlertsTest, BeyondTheLimitTheCrossTrackAlarmIsRaisedEveryTickOnOneKey)
{
    // Both codes 36 and 37 false on every tick: XTDError is raised again each tick on one key, and
    // the predicted alert is ended each tick.
    for (int tick = 0; tick < 5; ++tick)
        m_voyage->processXTDErrorAlerts(state({{36, false}, {37, false}}));
    EXPECT_EQ(calls("raise"), std::vector<std::string>(5, "raise XTDError 3024"));
    EXPECT_EQ(calls("end"), std::vector<std::string>(5, "end XTDPredictError 3026"));
    ASSERT_EQ(m_alerts->standing().size(), 1u);
    EXPECT_EQ(m_alerts->standing()[0].priority, 2);
    EXPECT_EQ(m_alerts->standing()[0].displayText, L"XTD Limit error");
    EXPECT_EQ(m_alerts->standing()[0].title, L"XTD Limit Err.");

    // Both true clears the alarm.
    m_voyage->processXTDErrorAlerts(state({{36, true}, {37, true}}));
    EXPECT_TRUE(m_alerts->standing().empty());
}

TEST_F(VoyageAlertsTest, ThePredictedCrossTrackAlertIsRaisedOnce)
{
    // The setting's 7 reappears in the text as "in 7 min.".
    m_owner->ecsSettings()->setSetting(EcsSettings::ROUTE_ALERT_TIME_DEVIATION_ERROR, 7);
    m_voyage->processXTDErrorAlerts(state({{36, true}, {37, false}}));
    // The second identical tick raises nothing more.
    m_voyage->processXTDErrorAlerts(state({{36, true}, {37, false}}));
    EXPECT_EQ(calls("raise"), std::vector<std::string>{"raise XTDPredictError 3026"});
    EXPECT_EQ(lastDisplayText(), L"XTD Limit error in 7 min.");
    m_voyage->processXTDErrorAlerts(state({{36, true}})); // 37 missing: nothing more
    EXPECT_EQ(m_alerts->standing().size(), 1u);
}

TEST_F(VoyageAlertsTest, EventMarksComeAndGoOnKeysOfTheirOwn)
{
    Route route = sampleRoute();
    RouteEventMark pilot(QGeoCoordinate(60.03, 4.80));
    pilot.id = 17;
    pilot.description = L"Pilot";
    RouteEventMark vts(QGeoCoordinate(60.06, 4.85));
    vts.id = 18;
    vts.description = L"VTS";
    route.waypoints[0].eventMarks = {pilot};
    route.waypoints[1].eventMarks = {vts};
    m_voyage->setVoyage(std::make_shared<Route const>(route));

    // Index 9 matches no mark and is ignored; 0 and 1 raise one key per mark, named
    // ActiveVoyageEvent_ with the mark's id.
    m_voyage->processActiveEventMarks(state({}, {0, 1, 9}));
    EXPECT_EQ(calls(), (std::vector<std::string>{"raise ActiveVoyageEvent_17 3028", "raise ActiveVoyageEvent_18 3028"}));
    EXPECT_EQ(lastDisplayText(), L"Event point: VTS");
    // Mark 17, dropped from the active set, is ended; back again it is raised anew, while 18,
    // still standing, is not raised again.
    m_voyage->processActiveEventMarks(state({}, {1}));
    m_voyage->processActiveEventMarks(state({}, {0, 1}));
    EXPECT_EQ(calls(), (std::vector<std::string>{"raise ActiveVoyageEvent_17 3028", "raise ActiveVoyageEvent_18 3028",
                                                 "end ActiveVoyageEvent_17 3028", "raise ActiveVoyageEvent_17 3028"}));
    EXPECT_EQ(m_alerts->standing().size(), 2u);
    for (sim::StandingAlert const& alert : m_alerts->standing())
        EXPECT_EQ(alert.category, 1);
}

TEST_F(VoyageAlertsTest, LeftoversOfAnEarlierRunAreRemovedAtInitialisation)
{
    // Four leftover alerts raised straight on the alert manager, as an earlier run would leave
    // them.
    for (auto const& [name, id] : std::vector<std::pair<std::wstring, int>>{
             {L"XTDError", 3024}, {L"ActiveVoyageEvent_17", 3028}, {L"ActiveVoyageEvent_1_2", 3028}, {L"Depth", 3040}})
        m_alerts->raise(m_alerts->createAlertKey({}, name, id), 1, 0, L"t", L"t", L"t");
    // A fresh processor with only the settings service; initialize() removes XTDError and
    // ActiveVoyageEvent_17 but keeps ActiveVoyageEvent_1_2 and Depth, as the expected "name.id"
    // keys show.
    VoyageProcessor next(nullptr);
    next.setServices({[this] { return m_owner.get(); }, {}, {}, {}, {}});
    next.initialize();
    std::vector<std::string> keys;
    for (sim::StandingAlert const& alert : m_alerts->standing())
        keys.push_back(alert.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"ActiveVoyageEvent_1_2.3028", "Depth.3040"}));
}

TEST_F(VoyageAlertsTest, TheEndOfTheVoyageRemovesEveryVoyageAlert)
{
    m_sdk->routes().setNotify({});
    Route route = sampleRoute();
    for (std::uint64_t id : {1, 2, 3}) {
        RouteEventMark mark(QGeoCoordinate(60.03, 4.80));
        mark.id = id;
        route.waypoints[0].eventMarks.push_back(mark);
    }
    ASSERT_TRUE(m_voyage->activateVoyage(shared(route), 0));
    m_voyage->onVoyageActivated(VoyageStarted);
    m_voyage->processActiveEventMarks(state({}, {0, 1, 2}));
    // Five alerts now stand: the three marks, the cross-track alarm and the approaching-turn
    // alert.
    m_voyage->processXTDErrorAlerts(state({{36, false}}));
    m_voyage->processTurningAlerts(state({{17, false}, {7, lineIn(1)}, {0, 1}, {21, 3}, {29, 90.0}}));
    ASSERT_EQ(m_alerts->standing().size(), 5u);
    m_alerts->clearCalls();

    m_voyage->onVoyageDeactivated();
    EXPECT_TRUE(m_alerts->standing().empty());
    EXPECT_EQ(calls("remove").size(), 7u) << "four voyage keys and three marks";

    // The next voyage's first tick inside a turn window raises its approaching-turn alert.
    ASSERT_TRUE(m_voyage->activateVoyage(shared(route), 0));
    m_voyage->onVoyageActivated(VoyageStarted);
    // The new voyage raises its turn alert afresh, so nothing kept from the previous voyage holds
    // it back.
    m_voyage->processTurningAlerts(state({{17, false}, {7, lineIn(1)}, {0, 1}, {21, 3}, {29, 90.0}}));
    EXPECT_EQ(m_alerts->standing().size(), 1u);
}

// ---- The whole road on the stand-in engine ----

// A turn radius puts the wheel-over line before the waypoint: the turn warning counts the minutes
// to the line and stands by them, the figure the Route page shows as "Time to WOL", not the
// engine's time to the waypoint beyond it.
TEST_F(VoyageAlertsTest, TheTurnWarningCountsTheRoutePagesTimeToTheWheelOverLine)
{
    // 480 s, that is 8 min: the warning window for the cases below.
    m_owner->ecsSettings()->setSetting(EcsSettings::ROUTE_ALERT_TIME_TO_TURN, 480);
    Route route = sampleRoute();
    route.waypoints[1].turnRadius = 0.5; // a right angle: the line lies 0.5 NM before the waypoint
    sail(QGeoCoordinate(60.005, 4.80));
    ASSERT_TRUE(m_voyage->activateVoyage(shared(route), 0));
    ASSERT_TRUE(processingEnds());
    ASSERT_TRUE(m_voyage->isVoyageActivated());
    // The Route page model, wired to the same processor, own ship and engine, gives the times the
    // warning must agree with.
    velmora::ecs::gui::VoyageWidgetModel page(nullptr);
    velmora::ecs::gui::VoyageWidgetModel::Services pageServices;
    pageServices.voyageProcessor = [this] { return m_voyage.get(); };
    pageServices.settings = [this] { return m_owner.get(); };
    pageServices.ownShipPosition = [this] { return m_ship->position(); };
    pageServices.ownShipSpeed = [this] { return m_ship->sog(); };
    pageServices.sdkManager = [this]() -> std::shared_ptr<ISdkManager> { return m_sdk; };
    page.setServices(pageServices);
    page.initialize();

    struct Case {
        double latitude; // on the first leg, sailing north at 12 kn
        int pageSeconds;  // by hand: (miles to the waypoint - 0.5) / 12 kn
        int waypointSeconds;
        char const* minutes; // none: no warning
    };
    // At 60.005: 0.045° of latitude is 2.7 NM, 2.7 / 12 kn = 810 s to the waypoint and (2.7 - 0.5)
    // / 12 = 660 s to the line, above 480, so no warning; at 60.02 and 60.035 the line is 391 s
    // and 120 s away.
    for (Case const& c : {Case{60.005, 661, 811, nullptr}, Case{60.02, 391, 541, "7"}, Case{60.035, 120, 270, "2"}}) {
        SCOPED_TRACE(c.latitude);
        sail(QGeoCoordinate(c.latitude, 4.80));
        // One tracking step, run directly so the engine's parameters match this position.
        QMetaObject::invokeMethod(m_voyage.get(), "trackVoyage");
        ASSERT_EQ(parameter<int>(m_voyage->lastVoyageParameters(), 0), 1);
        EXPECT_NEAR(page.secsToWOL(), c.pageSeconds, 3);
        EXPECT_NEAR(page.secsToNextPoint(), c.waypointSeconds, 3) << "the waypoint lies beyond the line";
        std::vector<sim::StandingAlert> const standing = m_alerts->standing();
        if (!c.minutes) {
            EXPECT_TRUE(standing.empty());
            continue;
        }
        ASSERT_EQ(standing.size(), 1u);
        // Minutes round up as (seconds + 59) / 60: 391 gives 450 / 60 = 7, 120 gives 179 / 60 = 2.
        QString const pageMinutes = QString::number((page.secsToWOL() + 59) / 60);
        ASSERT_EQ(pageMinutes, c.minutes);
        EXPECT_EQ(standing[0].text,
                  QStringLiteral("Wheel-over line in %1 min: next course 90.0°").arg(pageMinutes).toStdWString());
    }
}

TEST_F(VoyageProcessorTest, OffTrackTheTrackingRaisesTheCrossTrackAlarmAndTheEndRemovesIt)
{
    // Here the processor's own tracking runs; the test only waits for its steps.
    m_voyage->initialize();
    sail(QGeoCoordinate(60.02, 4.80));
    ASSERT_TRUE(m_voyage->activateVoyage(shared(sampleRoute()), 0));
    ASSERT_TRUE(processingEnds());
    ASSERT_TRUE(m_voyage->isVoyageActivated());
    QSignalSpy parameters(m_voyage.get(), &VoyageProcessor::voyageParametersChanged);
    ASSERT_TRUE(testsupport::waitFor([&] { return parameters.count() > 0; }, "a tracking step"));
    // The last step's parameters at 60.02, 4.80, on the first leg, where code 36 reads true.
    auto const onTrack = parameters.last().first().value<IVoyageParametersSP>();
    QVariant within;
    ASSERT_TRUE(onTrack->getParameter(36, within));
    EXPECT_TRUE(within.toBool());

    sail(QGeoCoordinate(60.02, 4.81)); // about 0.3 NM to starboard of the first leg
    auto const xtdRaised = [this] {
        for (sim::StandingAlert const& alert : m_alerts->standing()) {
            if (alert.key == "XTDError.3024")
                return true;
        }
        return false;
    };
    // Waits for a tracking step at the new position to raise the alarm.
    ASSERT_TRUE(testsupport::waitFor(xtdRaised, "the cross-track alarm"));

    ASSERT_TRUE(m_voyage->deactivateVoyage());
    ASSERT_TRUE(testsupport::waitFor([this] { return !m_voyage->isVoyageActivated(); }, "the end"));
    // Ending the voyage removes the alarm.
    EXPECT_TRUE(m_alerts->standing().empty());
}

// ---- The monitored route as the route store holds it ----

std::wstring const kStoredUid = L"1700000000";

// The voyage of the route that the route store holds: the route editor saves it, the route list
// deletes it, and the store's writes reach the voyage as the composition root connects them.
class MonitoredRouteTest : public VoyageProcessorTest {
protected:
    void SetUp() override
    {
        VoyageProcessorTest::SetUp();
        // The store writes through m_database and stamps its writes with a fixed time.
        m_routes.setAccess({[this] { return std::static_pointer_cast<IRoutesDatabaseManager>(m_database); },
                            [] { return nullptr; }, [] { return nullptr; }, [] { return qint64(1'700'000'100); }});
        VoyageProcessor::Services withStore = services();
        // Lookups now go through the store; a found entry must also be non-null.
        withStore.findRoute = [this](QString const& uid, std::shared_ptr<Route>& route) {
            return m_routes.getRoute(uid, route) && route;
        };
        m_voyage->setServices(withStore);
        // Store writes reach the processor as the application's wiring connects them, so saves,
        // deletes and overwrites act on the voyage.
        velmora::ecs::wiring::followStoredRoutes(m_voyage.get(), &m_routes);
        m_sdk->routes().setRoute(std::make_shared<sim::SimRouteEditor>(QString(), std::vector<QGeoCoordinate>{},
                                                                       std::vector<sim::SimEventMark>{}));
        m_editor.setAccess({[this] { return &m_routes; }, [] { return nullptr; }, [this] { return &m_gui; },
                            [this] { return m_voyage.get(); }});
        m_editor.initialize();
        velmora::ecs::wiring::followVoyage(m_editor, m_voyage.get());
        m_voyage->initialize();
        // The one stored route, uid kStoredUid, that monitor() activates.
        ASSERT_TRUE(m_routes.addRoute(shared(sampleRoute(kStoredUid))));
    }

    std::shared_ptr<Route> stored() const
    {
        std::shared_ptr<Route> route;
        // Null once the store no longer holds the uid, which is how the tests see a deletion or
        // replacement.
        return m_routes.getRoute(QString::fromStdWString(kStoredUid), route) ? route : nullptr;
    }
    // Own ship there, and the voyage of the stored route running.
    void monitor(QGeoCoordinate const& at, double course)
    {
        sail(at, course);
        // The store's own route is activated, so later store writes concern the monitored route.
        ASSERT_TRUE(m_voyage->activateVoyage(stored(), 0));
        ASSERT_TRUE(processingEnds());
        ASSERT_TRUE(m_voyage->isVoyageActivated());
    }
    // One tracking step now; the voyage state the engine computed.
    IVoyageParametersSP track()
    {
        // Invoked on this thread, so the call returns after the step and lastVoyageParameters
        // holds its result.
        QMetaObject::invokeMethod(m_voyage.get(), "trackVoyage");
        return m_voyage->lastVoyageParameters();
    }
    static std::vector<QGeoCoordinate> positions(Route const& route)
    {
        std::vector<QGeoCoordinate> found;
        for (Waypoint const& waypoint : route.waypoints)
            found.push_back(waypoint.position);
        return found;
    }
    bool xtdAlarmStands() const
    {
        // Keys read "name.id"; the cross-track alarm is XTDError under 3024.
        for (sim::StandingAlert const& alert : m_alerts->standing()) {
            if (alert.key == "XTDError.3024")
                return true;
        }
        return false;
    }
    RoutesListModel::Access listAccess()
    {
        // Only routes, sdk, voyage processor and database are live; the rest return null or empty.
        RoutesListModel::Access access;
        access.routes = [this] { return &m_routes; };
        access.gui = [] { return nullptr; };
        access.sdk = [this] { return std::shared_ptr<ISdkManager>(m_sdk); };
        access.voyageProcessor = [this] { return m_voyage.get(); };
        access.databaseManager = [this] { return std::static_pointer_cast<IRoutesDatabaseManager>(m_database); };
        access.ecsSettings = [] { return nullptr; };
        access.dateFormat = [] { return QString(); };
        access.media = [] { return QStringList(); };
        access.searchRoots = [] { return QStringList(); };
        return access;
    }

    // Imports read route files, as the route exchange's overwrite needs them.
    std::shared_ptr<FakeRoutesDatabaseManager> m_database = std::make_shared<transfertest::FileRoutesManager>();
    // The route store the tests edit; its writes drive the voyage through followStoredRoutes.
    velmora::ecs::Routes m_routes{nullptr};
    RoutesEditModel m_editor{nullptr, [this] { return std::shared_ptr<ISdkManager>(m_sdk); }};
};

// The four waypoints of sampleRoute, for comparing saved positions.
QGeoCoordinate const kFirst(60.00, 4.80), kSecond(60.05, 4.80), kThird(60.05, 4.90), kFourth(60.10, 4.90);

struct SavedEditCase {
    char const* name;
    QGeoCoordinate at; // own ship, sailing at 12 knots
    double course;
    // Code 0 of the voyage parameters before the edit.
    int steeredBefore;
    // The row deleted in the editor.
    int deletedRow;
    // Positions expected alike in the store, the voyage and the engine after the save.
    std::vector<QGeoCoordinate> saved;
    int steered;      // in the saved route
    double xtdMiles;  // from the leg sailed in the saved route, starboard positive
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(SavedEditCase const& c, std::ostream* out)
{
    *out << c.name;
}

class SavedMonitoredRouteTest : public MonitoredRouteTest, public ::testing::WithParamInterface<SavedEditCase> {};

// Saved in the route editor, the monitored route is the route the voyage tracks: the engine
// monitors the saved waypoints, steers for the same waypoint where the saved route still has it
// as the end of a leg, else for the end of the leg nearest own ship, and measures the cross-track
// distance from that leg.
TEST_P(SavedMonitoredRouteTest, TheSavedVersionIsTheRouteTheVoyageTracks)
{
    SavedEditCase const& c = GetParam();
    monitor(c.at, c.course);
    EXPECT_EQ(parameter<int>(track(), 0), c.steeredBefore);

    // Editing the store's own route makes the editor report that it edits the monitored route.
    m_editor.setEditRoute(stored());
    ASSERT_TRUE(m_editor.isEditing());
    EXPECT_TRUE(m_editor.editsMonitoredRoute()) << "the editor's line says that monitoring follows the save";
    ASSERT_TRUE(m_editor.btnDeleteWpClicked({c.deletedRow}));
    // The save replaces the stored route and the voyage restarts on it, so processingEnds waits
    // for the engine's answer.
    m_editor.btnSaveEditRouteClicked();
    EXPECT_FALSE(m_editor.editsMonitoredRoute()) << "the editor is closed";
    ASSERT_TRUE(processingEnds());

    ASSERT_TRUE(m_voyage->isVoyageActivated());
    ASSERT_NE(stored(), nullptr);
    EXPECT_EQ(positions(*stored()), c.saved);
    ASSERT_NE(m_voyage->getVoyage(), nullptr);
    EXPECT_EQ(positions(*m_voyage->getVoyage()), c.saved);
    std::shared_ptr<Route const> const monitored = m_sdk->routes().activeRoute();
    ASSERT_NE(monitored, nullptr);
    EXPECT_EQ(positions(*monitored), c.saved) << "the engine monitors the saved route";
    EXPECT_EQ(activeRouteId(), QString::fromStdWString(kStoredUid));

    IVoyageParametersSP const after = track();
    EXPECT_EQ(parameter<int>(after, 0), c.steered);
    ASSERT_TRUE(parameter<double>(after, 2));
    EXPECT_NEAR(*parameter<double>(after, 2), c.xtdMiles, 0.02);
    EXPECT_TRUE(m_messages.isEmpty());
}

// Second case: own ship at 60.05, 4.85 heading 90 on the second leg reads code 0 as 2 before and 1
// after, lying on that leg, xtd 0; third case: the last waypoint goes and the first leg stays, xtd
// 0.
INSTANTIATE_TEST_SUITE_P(
    Edits, SavedMonitoredRouteTest,
    ::testing::Values(
        // The waypoint steered for is the saved route's first: it ends no leg. The leg nearest own
        // ship is the new first one, 1.8 NM to port of own ship.
        SavedEditCase{"FirstWaypointDeleted", QGeoCoordinate(60.02, 4.80), 0.0, 1, 0, {kSecond, kThird, kFourth}, 1, 1.80},
        SavedEditCase{"FirstWaypointDeletedSteeringForTheThird", QGeoCoordinate(60.05, 4.85), 90.0, 2, 0,
                      {kSecond, kThird, kFourth}, 1, 0.0},
        SavedEditCase{"LastWaypointDeleted", QGeoCoordinate(60.02, 4.80), 0.0, 1, 3, {kFirst, kSecond, kThird}, 1, 0.0}),
    [](auto const& info) { return std::string(info.param.name); });

// A restart with the saved route that the engine refuses, or that cannot reach the engine, ends
// the voyage with words: the bridge never monitors a route that is not stored.
TEST_F(MonitoredRouteTest, ASavedVersionTheEngineCannotMonitorEndsTheVoyageWithWords)
{
    struct Case {
        char const* what;
        bool engineReached;
        QString message;
    };
    Case const cases[] = {
        {"refused by the engine", true,
         "Route monitoring stopped: the saved route \"Velmholm north\" could not be monitored. Failed to activate "
         "route: Turning radius is out of limit (15 s)"},
        {"no routes manager", false,
         "Route monitoring stopped: the saved route \"Velmholm north\" could not be monitored. The chart engine did "
         "not restart the voyage. (15 s)"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.clear();
        monitor(QGeoCoordinate(60.02, 4.80), 0.0);
        // A copy of the stored route with the second waypoint's radius at 5.0, which the engine
        // refuses.
        auto changed = std::make_shared<Route>(*stored());
        changed->waypoints[1].turnRadius = 5.0; // beyond the legs on either side
        // In the second case the routes manager is absent, so the restart never reaches the
        // engine.
        m_sdk->setPresent(sim::ManagerKind::Routes, c.engineReached);
        // Replacing the stored route starts the restart on the saved version.
        ASSERT_TRUE(m_routes.replaceRoute(changed));
        ASSERT_TRUE(testsupport::waitFor([this] { return !m_voyage->isVoyageActivated(); }, "the end of the voyage"));
        EXPECT_FALSE(m_voyage->isVoyageStatusProcessing());
        EXPECT_EQ(m_voyage->getVoyage(), nullptr);
        EXPECT_EQ(activeRouteId(), "");
        EXPECT_EQ(m_messages, QStringList{c.message});
        m_sdk->setPresent(sim::ManagerKind::Routes, true);
        // The engine that could not be reached still holds the old voyage: ended here for the next case.
        m_sdk->routes().stopVoyage();
        ASSERT_TRUE(testsupport::waitFor([this] { return m_sdk->routes().activeRoute() == nullptr; }, "no voyage"));
        QCoreApplication::processEvents();
        // The original route is stored again so the next case starts from the same route.
        ASSERT_TRUE(m_routes.replaceRoute(shared(sampleRoute(kStoredUid))));
    }
}

// Saved while the engine still answers a restart at another waypoint, the route is taken up once
// the engine has answered.
TEST_F(MonitoredRouteTest, ASaveWhileARestartIsUnderWayIsTakenUpAfterIt)
{
    monitor(QGeoCoordinate(60.02, 4.80), 0.0);
    auto shorter = std::make_shared<Route>(*stored());
    shorter->waypoints.pop_back();
    // Restart at waypoint 1; the save below arrives while the engine's answer is still pending.
    m_voyage->restartVoyage(1);
    ASSERT_TRUE(m_voyage->isVoyageStatusProcessing());
    ASSERT_TRUE(m_routes.replaceRoute(shorter));
    std::vector<QGeoCoordinate> const saved{kFirst, kSecond, kThird};
    // Waits until the engine monitors the three saved waypoints and processing has ended, the save
    // taken up after the restart's answer.
    ASSERT_TRUE(testsupport::waitFor(
        [&] {
            std::shared_ptr<Route const> const monitored = m_sdk->routes().activeRoute();
            return monitored && positions(*monitored) == saved && !m_voyage->isVoyageStatusProcessing();
        },
        "the saved route monitored"));
    EXPECT_TRUE(m_voyage->isVoyageActivated());
    EXPECT_EQ(positions(*m_voyage->getVoyage()), saved);
    EXPECT_TRUE(m_messages.isEmpty());
}

// The route exchange's overwrite of the monitored route, once the officer said yes to its
// question: the voyage takes up the route received as after a save (steering for the same
// waypoint), the route it replaced goes, and the next start resumes the route received.
TEST_F(MonitoredRouteTest, TheExchangesOverwriteOfTheMonitoredRouteIsTheRouteTheVoyageFollows)
{
    monitor(QGeoCoordinate(60.02, 4.80), 0.0);
    EXPECT_EQ(parameter<int>(track(), 0), 1);
    // A station with its exchange folder, own id EC0001 and one peer, EC0002.
    transfertest::Station station(m_dir.path() + "/exchange", "EC0001", {"EC0002"});
    RouteTransferModel::Access access = station.access();
    access.routes = [this] { return &m_routes; };
    access.voyageProcessor = [this] { return m_voyage.get(); };
    access.databaseManager = [this] { return std::static_pointer_cast<IRoutesDatabaseManager>(m_database); };
    station.model.setAccess(access);
    station.start();
    // The other station's version of the route: its last waypoint dropped.
    Route received = *stored();
    received.waypoints.pop_back();
    QString const file = station.incoming() + "/1_EC0002.rtz";
    // The received route is written as an RTZ file into the incoming folder and delivered as from
    // EC0002.
    ASSERT_TRUE(sim::rtz::writeFile(file, received, false));
    station.deliver(file, "EC0002", "application/xml", 1);
    station.hearAnnouncement("EC0002", "N1", "Velmholm north");
    ASSERT_EQ(station.model.receivedRoutes().size(), 1u);

    // Accepting over kStoredUid is the overwrite: the received route is stored under a new uid and
    // the old one removed.
    ASSERT_TRUE(station.model.acceptRoute(0, QString::fromStdWString(kStoredUid), 1));
    ASSERT_TRUE(processingEnds());
    EXPECT_EQ(stored(), nullptr) << "the route replaced is gone";
    ASSERT_EQ(m_routes.getRoutes()->size(), 1u);
    std::shared_ptr<Route> const replacement = m_routes.getRoutes()->front();
    EXPECT_NE(replacement->uid, kStoredUid);
    ASSERT_TRUE(m_voyage->isVoyageActivated());
    ASSERT_NE(m_voyage->getVoyage(), nullptr);
    EXPECT_EQ(m_voyage->getVoyage()->uid, replacement->uid) << "no voyage on a route that is not stored";
    std::vector<QGeoCoordinate> const expected{kFirst, kSecond, kThird};
    EXPECT_EQ(positions(*m_voyage->getVoyage()), expected);
    std::shared_ptr<Route const> const monitored = m_sdk->routes().activeRoute();
    ASSERT_NE(monitored, nullptr);
    EXPECT_EQ(positions(*monitored), expected) << "the engine monitors the route received";
    EXPECT_EQ(activeRouteId(), QString::fromStdWString(replacement->uid));
    EXPECT_EQ(parameter<int>(track(), 0), 1) << "steering for the same waypoint";
    EXPECT_TRUE(m_messages.isEmpty());
}

// The monitored route deleted after its question, when the engine refuses the stop or cannot be
// reached: the voyage ends on this side with words, its alarms with it. The engine may still hold
// its voyage; the bridge monitors no route that is not stored.
TEST_F(MonitoredRouteTest, ARefusedStopAfterTheMonitoredRouteIsDeletedEndsTheVoyageWithWords)
{
    struct Case {
        char const* what;
        bool refused;
        bool engineReached;
    };
    for (Case const& c : {Case{"stop refused", true, true}, Case{"no routes manager", false, false}}) {
        SCOPED_TRACE(c.what);
        m_messages.clear();
        monitor(QGeoCoordinate(60.02, 4.81), 0.0); // about 0.3 NM to starboard of the first leg
        track();
        ASSERT_TRUE(xtdAlarmStands());
        RoutesListModel list;
        list.setAccess(listAccess());
        list.initialize();
        ASSERT_EQ(list.rowCount(), 1);
        ASSERT_TRUE(list.isRouteMonitored(0));
        // First case: the engine refuses to stop the voyage; second case: there is no routes
        // manager at all.
        m_sdk->routes().setRefuseVoyageStop(c.refused);
        m_sdk->setPresent(sim::ManagerKind::Routes, c.engineReached);

        // Deleting the monitored row ends the voyage on this side although the engine's stop did
        // not succeed.
        list.btnDeleteRouteClicked(0);
        ASSERT_TRUE(testsupport::waitFor([this] { return !m_voyage->isVoyageActivated(); }, "the end of the voyage"));
        EXPECT_FALSE(m_voyage->isVoyageStatusProcessing());
        EXPECT_EQ(m_voyage->getVoyage(), nullptr);
        EXPECT_EQ(stored(), nullptr);
        EXPECT_EQ(activeRouteId(), "");
        EXPECT_FALSE(xtdAlarmStands());
        EXPECT_EQ(m_messages, QStringList{"Route monitoring stopped: the route \"Velmholm north\" is no longer stored. "
                                          "The chart engine did not stop the voyage. (15 s)"});

        m_sdk->routes().setRefuseVoyageStop(false);
        m_sdk->setPresent(sim::ManagerKind::Routes, true);
        // The engine's voyage ended here for the next case.
        m_sdk->routes().stopVoyage();
        ASSERT_TRUE(testsupport::waitFor([this] { return m_sdk->routes().activeRoute() == nullptr; }, "no voyage"));
        QCoreApplication::processEvents();
        // The route stored again for the next case.
        ASSERT_TRUE(m_routes.addRoute(shared(sampleRoute(kStoredUid))));
    }
}

// The question says that the route is monitored and that monitoring stops; on yes the voyage ends,
// its cross-track alarm with it, and the route goes.
TEST_F(MonitoredRouteTest, TheMonitoredRouteDeletedAfterTheQuestionEndsTheVoyage)
{
    // A second route, so the list holds one monitored row and one not.
    ASSERT_TRUE(m_routes.addRoute(shared(sampleRoute(L"1700000050"))));
    monitor(QGeoCoordinate(60.02, 4.81), 0.0); // about 0.3 NM to starboard of the first leg
    track();
    ASSERT_TRUE(xtdAlarmStands());
    RoutesListModel list;
    list.setAccess(listAccess());
    velmora::ecs::wiring::followVoyage(list, m_voyage.get());
    list.initialize();
    ASSERT_EQ(list.rowCount(), 2);
    // Row order is not assumed: the monitored row is found by its uid.
    int const monitoredRow =
        list.data(list.index(0, 0), RoutesListModel::UidRole).toString() == QString::fromStdWString(kStoredUid) ? 0 : 1;
    EXPECT_TRUE(list.isRouteMonitored(monitoredRow));
    EXPECT_FALSE(list.isRouteMonitored(1 - monitoredRow));
    // A row past the end reads as not monitored.
    EXPECT_FALSE(list.isRouteMonitored(2));

    list.btnDeleteRouteClicked(monitoredRow);
    ASSERT_TRUE(testsupport::waitFor([this] { return !m_voyage->isVoyageActivated(); }, "the end of the voyage"));
    EXPECT_EQ(m_voyage->getVoyage(), nullptr);
    EXPECT_EQ(m_sdk->routes().activeRoute(), nullptr);
    EXPECT_EQ(activeRouteId(), "");
    EXPECT_FALSE(xtdAlarmStands());
    EXPECT_EQ(stored(), nullptr);
    // Gone from the database as well as from the store.
    EXPECT_EQ(m_database->db->stored(kStoredUid), nullptr);
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_FALSE(list.isRouteMonitored(0));
}

} // namespace
