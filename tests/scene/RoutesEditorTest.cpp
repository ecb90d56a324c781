// The route editor over the stand-in chart engine and an in-memory routes module: the working
// copy, Save and Cancel, the table and its edits, the chart-side operations and the event marks.

#include "EditingFixture.h"

#include "FakeRoutesDatabase.h"
#include "SimRouteEditor.h"
#include "core/ecsUtils.h"
#include "SimGroundCheck.h"
#include "planning/RouteHazardsModel.h"
#include "planning/RoutesEditModel.h"
#include "planning/RoutesEventModel.h"
#include "planning/RoutesListModel.h"
#include "settings/VesselSettings.h"
#include "voyage/Routes.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cmath>
#include <functional>
#include <limits>
#include <mutex>

namespace scenetest {
namespace {

using velmora::ecs::Routes;
using velmora::ecs::gui::RoutesEditModel;
using velmora::ecs::gui::RoutesEventModel;
using velmora::ecs::settings::VesselSettings;
using velmora::logger::ERROR;
using velmora::logger::WARNING;

// The routes store takes this value as its clock in SetUp. A new route saved without a key gets it
// as its uid, which is why the key test expects "1700000000" and, once that key is taken,
// "1700000001".
constexpr qint64 kNow = 1'700'000'000;

// The GUI shell with the test window's main scene, which a test can hide, and a route list.
class EditorGui : public velmora::ecs::gui::GuiBase {
public:
    // The shell keeps its own route list and hands it to the base, so the list model the editor
    // reaches through the GUI is one the tests can read. The mark-picking test checks its widget
    // mode this way.
    EditorGui() : GuiBase(nullptr) { routesListModel = &list; }
    bool initializeWindow(QQmlApplicationEngine*) override { return true; }
    QObject* getScene(QString const& name, unsigned n) const override
    {
        // Only scene number 0 named "main" is returned, and only while mainShown is set. Any other
        // name or number gives null, and the Create WP test clears mainShown to make the editor's
        // scene lookup fail.
        return mainShown && n == 0 && name == QLatin1String("main") ? main : nullptr;
    }
    using GuiBase::addMessage;
    // The using declaration above keeps the base's other addMessage overloads visible beside this
    // override. This one ignores the level and appends the text, so a test counts the operator
    // messages with messages.size() after clearing the list.
    void addMessage(QString const& message, int) override { messages << message; }
    velmora::ecs::gui::RoutesListModel list;
    // Set to the fixture's main scene in SetUp; until then every scene lookup returns null.
    QObject* main = nullptr;
    bool mainShown = true;
    QStringList messages;
};

// The fixture wires one editor to a chart route builder, a route store over an in-memory database
// and the shell above. It then stores route R1 and clears every call and log line, so each test
// sees only what it does itself. Most tests open R1 through edit() and close it again with Cancel,
// because a second open while editing is ignored.
class RoutesEditorTest : public EditingFixture {
protected:
    // The order matters: the base SetUp must create the main scene and m_sdk before the shell and
    // the routes manager can use them.
    void SetUp() override
    {
        EditingFixture::SetUp();
        m_shell.main = m_main;
        // The builder gets no file and empty waypoint and mark lists. The routes manager is told
        // to use it, so every point and mark call made while editing lands in its journal for
        // calls() to read.
        m_chart = std::make_shared<sim::SimRouteEditor>(QString(), std::vector<QGeoCoordinate>{},
                                                        std::vector<sim::SimEventMark>{});
        m_sdk->routes().setRoute(m_chart);
        // The store's access functions are the database (seen as its manager interface), the
        // owner's vessel settings, a null third entry and the fixed clock kNow.
        m_routes.setAccess({[this] { return std::static_pointer_cast<IRoutesDatabaseManager>(m_database); },
                            [this] { return m_owner->vesselSettings(); }, [] { return nullptr; },
                            [] { return kNow; }});
        // Each lambda reads its member when it is called, not when it is set. A test that later
        // sets m_store to null or points m_vessel at real settings changes what the model sees on
        // its next call.
        m_model.setAccess({[this] { return m_store; }, [this] { return m_vessel; }, [this] { return &m_shell; }, [] { return nullptr; }});
        m_model.initialize();

        // R1 has three waypoints in a row, version 3 and a clear check status. Save must raise the
        // version to 4, and an edit must drop the status to RouteNotChecked; both only show
        // because these start values differ.
        m_original = std::make_shared<Route>();
        m_original->uid = L"R1";
        m_original->name = L"Fjord";
        m_original->version = 3;
        m_original->checkStatus = RouteClear;
        for (QPointF const at : {QPointF(100, 300), QPointF(300, 300), QPointF(500, 300)}) {
            Waypoint waypoint;
            waypoint.position = geo(at);
            m_original->waypoints.push_back(waypoint);
        }
        m_original->waypoints[1].name = L"Skarv";
        // Waypoint 1 carries three marks with ids 11, 12 and 13. The mark tests rely on these ids
        // and on their order as rows 0 to 2.
        m_original->waypoints[1].eventMarks = {mark(11, {320, 320}), mark(12, {340, 320}), mark(13, {360, 320})};
        // addRoute writes R1 to the database. clearCalls then forgets that write, so writes() in a
        // test starts empty.
        ASSERT_TRUE(m_routes.addRoute(m_original));
        m_database->db->clearCalls();
        restartCapture();
    }

    // A mark at a scene point with a chosen id. The id is set after construction, so marks made
    // here can be told apart by id alone.
    RouteEventMark mark(std::uint64_t id, QPointF at) const
    {
        RouteEventMark made(geo(at));
        made.id = id;
        return made;
    }
    // Null when the database holds no route with that uid. This is how the tests see a working
    // copy disappear.
    Route const* stored(std::wstring const& uid) const { return m_database->db->stored(uid); }
    // Only writes and deletes are kept, in the order the database got them. Reads and other calls
    // are dropped, so an empty result means nothing was stored or removed.
    std::vector<std::string> writes() const
    {
        std::vector<std::string> found;
        for (std::string const& call : m_database->db->calls()) {
            if (call == "writeRoute" || call == "deleteRoute")
                found.push_back(call);
        }
        return found;
    }
    std::vector<sim::EngineCall> calls(std::string const& operation) const { return m_chart->journal().calls(operation); }
    // Each setPointData call's first argument is a list of the point index and an attribute code.
    // This keeps the code (element 1) of every call, in call order.
    std::vector<int> pointDataCodes() const
    {
        std::vector<int> codes;
        for (sim::EngineCall const& call : calls("setPointData"))
            codes.push_back(call.first.toList().at(1).toInt());
        return codes;
    }
    std::shared_ptr<Route> edited() const { return m_model.editableRoute(); }
    // Opens R1 and waits for the schedule computation that opening starts. It then clears the
    // database calls and the log capture, so a test's checks cover only its own steps. The ASSERTs
    // return from this helper alone; a test that calls it goes on after a failure.
    void edit()
    {
        m_model.setEditRoute(m_original);
        ASSERT_TRUE(m_model.isEditing());
        ASSERT_TRUE(idle());
        m_database->db->clearCalls();
        restartCapture();
    }
    // Waits for the schedule computations started so far.
    ::testing::AssertionResult idle()
    {
        // Polls until the model's busy count falls to zero; the result fails with the given text
        // if that never happens.
        return testsupport::waitFor([this] { return !m_model.isBusy(); }, "the schedule computation");
    }
    // A chart element as the chart reports it: kind, waypoint id, position and mark id. The mark
    // id stays 0 for waypoints unless given.
    RouteElement element(RouteElement::Kind kind, std::uint32_t waypoint, QPointF at, std::uint64_t id = 0) const
    {
        RouteElement made;
        made.kind = kind;
        made.waypointId = waypoint;
        made.position = geo(at);
        made.eventMarkId = id;
        return made;
    }

    EditorGui m_shell;
    std::shared_ptr<sim::SimRouteEditor> m_chart;
    // Shared, so the store's access lambda can hand it out as its manager interface while the
    // tests keep direct access to its db.
    std::shared_ptr<FakeRoutesDatabaseManager> m_database = std::make_shared<FakeRoutesDatabaseManager>();
    Routes m_routes{nullptr};
    // The model reaches the store through this pointer, not m_routes itself, so a test can set it
    // to null and put it back.
    Routes* m_store = &m_routes;
    // Null by default, so waypoints inserted in most tests get zero leg values and a logged error,
    // not the vessel's defaults.
    VesselSettings* m_vessel = nullptr;
    // The lambda copies m_sdk at each call, so a test that resets m_sdk takes the engine away from
    // the model's next call.
    RoutesEditModel m_model{nullptr, [this] { return std::shared_ptr<ISdkManager>(m_sdk); }};
    // Declared after m_model, so it is built after and destroyed before the model it watches.
    // Model-contract breaks become warnings, not test failures.
    QAbstractItemModelTester m_tester{&m_model, QAbstractItemModelTester::FailureReportingMode::Warning};
    std::shared_ptr<Route> m_original;
};

// Opening copies R1 to a working copy stored as "EditableRoute_R1". The chart shows three
// waypoints and waypoint 1's three marks. Edits then go to the copy until Save.
TEST_F(RoutesEditorTest, EditingStoresAWorkingCopyAndSaveReplacesTheRouteOnce)
{
    QSignalSpy loaded(&m_model, &RoutesEditModel::routeLoaded);
    m_model.setEditRoute(m_original);
    EXPECT_EQ(loaded.count(), 1);
    ASSERT_NE(stored(L"EditableRoute_R1"), nullptr);
    EXPECT_EQ(m_model.rowCount(), 3);
    EXPECT_EQ(m_chart->waypoints().size(), 3u);
    EXPECT_EQ(m_chart->eventMarks().size(), 3u);
    // The editable route is a separate object from the route passed in, which is why the original
    // stays at three waypoints below.
    EXPECT_NE(edited(), m_original);

    ASSERT_TRUE(idle());
    m_model.insertWaypoint(3, geo({700, 300}));
    EXPECT_EQ(m_original->waypoints.size(), 3u);   // the original waits for Save

    QSignalSpy deleted(&m_routes, &Routes::routeDeleted);
    QSignalSpy added(&m_routes, &Routes::routeAdded);
    QSignalSpy ended(&m_model, &RoutesEditModel::cancelEditRouteSignal);
    qint64 const before = QDateTime::currentSecsSinceEpoch();
    // Save stops the engine's editing once, closes the editor and writes R1 as version 4 with a
    // fresh changed time. The working copy is deleted afterwards.
    ASSERT_TRUE(m_model.btnSaveEditRouteClicked());
    EXPECT_FALSE(m_model.isEditing());
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(m_sdk->routes().journal().calls("stopRouteEditing").size(), 1u);

    Route const* saved = stored(L"R1");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->version, 4);
    EXPECT_GE(saved->changedTime, before);
    EXPECT_EQ(saved->waypoints.size(), 4u);
    EXPECT_EQ(stored(L"EditableRoute_R1"), nullptr);
    // The write comes first: nothing is deleted before the finished route is stored.
    ASSERT_FALSE(writes().empty());
    EXPECT_EQ(writes().front(), "writeRoute");

    std::vector<std::wstring> listed;
    for (auto const& route : *m_routes.getRoutes())
        listed.push_back(route->uid);
    EXPECT_EQ(listed, std::vector<std::wstring>{L"R1"});
    EXPECT_EQ(added.count(), 1);
    QStringList deletedKeys;
    for (auto const& arguments : deleted)
        deletedKeys << arguments.at(0).toString();
    // The store signals R1's removal, R1's one re-add and then the working copy's removal, while
    // the database's first call was already the finished route's write.
    EXPECT_EQ(deletedKeys, (QStringList{"R1", "EditableRoute_R1"}));
}

TEST_F(RoutesEditorTest, ANewRouteIsSavedUnderTheStoresNextFreeKey)
{
    struct Case {
        char const* name;
        bool taken;
        std::wstring key;
    };
    // The clock gives 1700000000. When a route already holds that key, the save takes the next
    // number, 1700000001. A new route without a uid has its working copy stored as
    // "EditableRoute_" with an empty suffix.
    for (Case const& c : {Case{"the seconds since the epoch", false, L"1700000000"},
                          Case{"the next free number", true, L"1700000001"}}) {
        SCOPED_TRACE(c.name);
        // The first case leaves this route in the database, but the second case adds it anyway;
        // the check is on the key the save picks.
        if (c.taken) {
            Route other;
            other.uid = L"1700000000";
            m_database->db->store(other);
        }
        auto fresh = std::make_shared<Route>();
        fresh->name = L"New route";
        m_model.setEditRoute(fresh);
        ASSERT_NE(stored(L"EditableRoute_"), nullptr);
        ASSERT_TRUE(m_model.btnSaveEditRouteClicked());
        ASSERT_NE(stored(c.key), nullptr);
        EXPECT_EQ(stored(c.key)->name, L"New route");
        EXPECT_EQ(stored(L"EditableRoute_"), nullptr);
    }
}

TEST_F(RoutesEditorTest, CancelDropsTheWorkingCopyAndKeepsTheRoute)
{
    edit();
    // The inserted waypoint changes only the working copy. After Cancel, R1 still has version 3
    // and three waypoints, and the table is empty.
    m_model.insertWaypoint(0, geo({50, 50}));
    ASSERT_TRUE(m_model.btnCancelEditRouteClicked());
    EXPECT_FALSE(m_model.isEditing());
    EXPECT_EQ(m_model.rowCount(), 0);
    EXPECT_EQ(stored(L"EditableRoute_R1"), nullptr);
    ASSERT_NE(stored(L"R1"), nullptr);
    EXPECT_EQ(stored(L"R1")->version, 3);
    EXPECT_EQ(stored(L"R1")->waypoints.size(), 3u);
}

// The stand-in engine keeps the route shown when the editing ends in a file, and knows the routes
// the store holds: Cancel gives the chart back the route as it was opened and removes the file,
// Save leaves the saved route shown and written.
TEST_F(RoutesEditorTest, CancelGivesTheChartBackTheStoredRouteAndRemovesTheWorkingFile)
{
    // The file path and the two-point route given to this builder are what the engine shows when
    // editing ends, before the editor tells it otherwise.
    QString const file = QDir(m_dir.path()).filePath("edited_route.json");
    m_chart = std::make_shared<sim::SimRouteEditor>(file, std::vector<QGeoCoordinate>{geo({50, 50}), geo({80, 80})},
                                                    std::vector<sim::SimEventMark>{});
    m_sdk->routes().setRoute(m_chart);
    // The engine's view of the stored routes is read back from the database on each call, so it
    // sees R1 as the store holds it at that moment.
    m_sdk->routes().setStoredRoutes([this] {
        std::vector<Route> routes;
        std::vector<std::wstring> ids;
        m_database->db->getRouteIds(ids);
        for (std::wstring const& id : ids) {
            Route route;
            if (m_database->db->loadRoute(id, route))
                routes.push_back(route);
        }
        return routes;
    });
    QPointF const added(700, 400);
    struct Case {
        char const* name;
        std::function<bool()> press;
        std::vector<QPointF> shown;
        bool fileKept;
    };
    // Cancel must show R1's three stored waypoints and delete the file. Save must show the four
    // edited ones and keep the file. In both cases waypoint 1's three marks are shown.
    Case const cases[] = {
        {"Cancel", [this] { return m_model.btnCancelEditRouteClicked(); }, {{100, 300}, {300, 300}, {500, 300}}, false},
        {"Save", [this] { return m_model.btnSaveEditRouteClicked(); },
         {{100, 300}, {300, 300}, {500, 300}, added}, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Creates an empty file each time round, so both cases start with a file to keep or
        // remove.
        QFile(file).open(QIODevice::WriteOnly); // what an earlier editing left
        edit();
        m_model.insertWaypoint(3, geo(added));
        ASSERT_TRUE(idle());
        ASSERT_EQ(m_chart->waypoints().size(), 4u);

        // The builder's waypoints are read after the button, so they show what the editor left on
        // the chart, not what it held while editing.
        ASSERT_TRUE(c.press());
        std::vector<QGeoCoordinate> const shown = m_chart->waypoints();
        ASSERT_EQ(shown.size(), c.shown.size());
        for (std::size_t i = 0; i < shown.size(); ++i)
            expectNear(shown[i], geo(c.shown[i]));
        EXPECT_EQ(m_chart->eventMarks().size(), 3u);
        EXPECT_EQ(QFile::exists(file), c.fileKept);
    }
}

TEST_F(RoutesEditorTest, ARefusedWriteAtSaveKeepsBothRoutesAndTheEditing)
{
    edit();
    QSignalSpy loaded(&m_model, &RoutesEditModel::routeLoaded);
    // Every database write is now refused, so Save cannot store the finished R1.
    m_database->db->refuseWrite = true;
    EXPECT_FALSE(m_model.btnSaveEditRouteClicked());
    EXPECT_TRUE(m_log->contains(ERROR, "failed to add route uid:R1"));
    EXPECT_TRUE(m_model.isEditing());
    // One routeLoaded comes during the failed save, since the spy starts after edit(). The working
    // copy keeps version 3, both routes stay stored and the engine's editing is not stopped.
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(edited()->version, 3);
    EXPECT_NE(stored(L"R1"), nullptr);
    EXPECT_NE(stored(L"EditableRoute_R1"), nullptr);
    EXPECT_TRUE(m_sdk->routes().journal().calls("stopRouteEditing").empty());

    // A second try after the module recovers saves once.
    m_database->db->refuseWrite = false;
    // With writes allowed again, the same editor saves. The version goes from 3 to 4, not 5, so
    // the failed try raised nothing.
    ASSERT_TRUE(m_model.btnSaveEditRouteClicked());
    EXPECT_EQ(stored(L"R1")->version, 4);
}

// The page has left when Save or Cancel reaches the engine: a refusal to stop is told to the
// operator and still closes the editor, with the route store as the button left it.
TEST_F(RoutesEditorTest, AnEngineThatWillNotStopEditingStillClosesTheEditorForTheNextEdit)
{
    struct Case {
        char const* name;
        std::function<bool()> press;
        bool saves;
    };
    // Save and Cancel both return false when the engine refuses to stop. Both still log, tell the
    // operator once, close the editor and remove the working copy. Only Save leaves R1 with the
    // extra waypoint.
    Case const cases[] = {
        {"Save", [this] { return m_model.btnSaveEditRouteClicked(); }, true},
        {"Cancel", [this] { return m_model.btnCancelEditRouteClicked(); }, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        edit();
        std::size_t const before = stored(L"R1")->waypoints.size();
        m_model.insertWaypoint(static_cast<unsigned>(before), geo({700, 300}));
        ASSERT_TRUE(idle());
        QSignalSpy ended(&m_model, &RoutesEditModel::cancelEditRouteSignal);
        m_shell.messages.clear();
        // From here on the routes manager refuses stopRouteEditing, until the flag is cleared
        // before the next open.
        m_sdk->routes().setRefuseStop(true);

        EXPECT_FALSE(c.press());
        EXPECT_TRUE(m_log->contains(ERROR, "failed to stop route edit"));
        EXPECT_EQ(m_shell.messages.size(), 1);
        EXPECT_FALSE(m_model.isEditing());
        EXPECT_EQ(m_model.rowCount(), 0);
        EXPECT_EQ(ended.count(), 1);
        EXPECT_EQ(stored(L"EditableRoute_R1"), nullptr);
        ASSERT_NE(stored(L"R1"), nullptr);
        EXPECT_EQ(stored(L"R1")->waypoints.size(), c.saves ? before + 1 : before);

        // The next Edit opens the route again.
        m_sdk->routes().setRefuseStop(false);
        QSignalSpy loaded(&m_model, &RoutesEditModel::routeLoaded);
        // The editor must open R1 again after a failed stop, so the failure left no editing state
        // behind.
        m_model.setEditRoute(m_original);
        EXPECT_TRUE(m_model.isEditing());
        EXPECT_EQ(loaded.count(), 1);
        ASSERT_TRUE(idle());
        ASSERT_TRUE(m_model.btnCancelEditRouteClicked());
    }
}

TEST_F(RoutesEditorTest, AWorkingCopyTheStoreRefusesLeavesTheEditorClosedForTheNextTry)
{
    QSignalSpy loaded(&m_model, &RoutesEditModel::routeLoaded);
    // The working copy's write is refused. The editor must not open, must not ask the engine for a
    // route builder, and must tell the operator once.
    m_database->db->refuseWrite = true;
    m_model.setEditRoute(m_original);
    EXPECT_TRUE(m_log->contains(ERROR, "failed to add route"));
    EXPECT_EQ(m_shell.messages.size(), 1);
    EXPECT_FALSE(m_model.isEditing());
    EXPECT_EQ(m_model.rowCount(), 0);
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_EQ(stored(L"EditableRoute_R1"), nullptr);
    EXPECT_TRUE(m_sdk->routes().journal().calls("createRouteBuilder").empty());

    // The store takes the next one: Edit opens the route.
    m_database->db->refuseWrite = false;
    // A second open after the store recovers works normally: three rows, a stored working copy and
    // one routeLoaded.
    m_model.setEditRoute(m_original);
    EXPECT_TRUE(m_model.isEditing());
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_NE(stored(L"EditableRoute_R1"), nullptr);
    EXPECT_EQ(m_model.rowCount(), 3);
}

TEST_F(RoutesEditorTest, EditingNeedsTheEngineItsRoutesManagerAndTheStore)
{
    struct Case {
        char const* message;
        std::function<void()> breakIt;
    };
    // Each case takes one dependency away: the engine, the engine's routes manager or the store.
    // Each must log its own message and leave the editor closed with no working copy.
    Case const cases[] = {
        {"sdkManager is nullptr", [this] { m_sdk.reset(); }},
        {"route manager is nullptr", [this] { m_sdk->setPresent(sim::ManagerKind::Routes, false); }},
        {"routes is nullptr", [this] { m_store = nullptr; }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.message);
        // Kept so the engine can be put back after a case resets m_sdk. All three dependencies are
        // restored after every case, whichever one was broken.
        auto const engine = m_sdk;
        c.breakIt();
        restartCapture();
        m_model.setEditRoute(m_original);
        EXPECT_TRUE(m_log->contains(ERROR, c.message));
        EXPECT_FALSE(m_model.isEditing());
        EXPECT_EQ(stored(L"EditableRoute_R1"), nullptr);
        m_sdk = engine;
        m_sdk->setPresent(sim::ManagerKind::Routes, true);
        m_store = &m_routes;
    }
}

TEST_F(RoutesEditorTest, ASecondRouteWhileEditingChangesNothing)
{
    edit();
    auto other = std::make_shared<Route>();
    other->uid = L"R2";
    other->waypoints.resize(1);
    // A different route while R1 is open is ignored: the working copy keeps R1's uid and rows, and
    // nothing is written.
    m_model.setEditRoute(other);
    EXPECT_EQ(edited()->uid, L"EditableRoute_R1");
    EXPECT_EQ(m_model.rowCount(), 3);
    EXPECT_TRUE(writes().empty());
}

TEST_F(RoutesEditorTest, AnInsertedWaypointTakesTheVesselDefaults)
{
    struct Case {
        char const* name;
        bool settings;
        double turnRadius, speed, starboard, port;
    };
    // Both cases set the same vessel values. Only m_vessel decides whether the model can see them,
    // so the second case expects them on the new waypoint and the first expects zeros and a logged
    // error.
    for (Case const& c : {Case{"without vessel settings", false, 0, 0, 0, 0},
                          Case{"with vessel settings", true, 0.4, 11.5, 0.2, 0.3}}) {
        SCOPED_TRACE(c.name);
        VesselSettings* vessel = m_owner->vesselSettings();
        vessel->setSetting(VesselSettings::TURN_RADIUS, 0.4, false);
        vessel->setSetting(VesselSettings::ECONOMIC_SPEED, 11.5, false);
        vessel->setSetting(VesselSettings::DEVIATION_STBD, 0.2, false);
        vessel->setSetting(VesselSettings::DEVIATION_PORT, 0.3, false);
        m_vessel = c.settings ? vessel : nullptr;
        edit();
        std::size_t const before = calls("setPointData").size();
        qint64 const now = QDateTime::currentSecsSinceEpoch();
        m_model.insertWaypoint(1, geo({200, 200}));
        EXPECT_EQ(m_log->contains(ERROR, "VesselSettings is nullptr"), !c.settings);

        // Waypoint 0's leg group here is empty, so the inserted waypoint ends with the vessel
        // values (or zeros), a great-circle leg (1) and a departure time no earlier than the
        // insertion.
        Waypoint const& waypoint = edited()->waypoints.at(1);
        EXPECT_DOUBLE_EQ(waypoint.turnRadius, c.turnRadius);
        EXPECT_DOUBLE_EQ(waypoint.plannedSpeed, c.speed);
        EXPECT_DOUBLE_EQ(waypoint.xtdStarboard, c.starboard);
        EXPECT_DOUBLE_EQ(waypoint.xtdPort, c.port);
        EXPECT_EQ(waypoint.legGeometry, 1);
        EXPECT_GE(edited()->etd, now);
        ASSERT_EQ(calls("insertPoint").back().first.toUInt(), 1u);
        std::vector<int> codes = pointDataCodes();
        // Drops the codes sent before the insertion, so the list holds only the five values sent
        // for the new point, in the order given.
        codes.erase(codes.begin(), codes.begin() + static_cast<long>(before));
        EXPECT_EQ(codes, (std::vector<int>{50712, 50711, 50710, 50704, 50713}));
        // Stored with its check status dropped.
        ASSERT_NE(stored(L"EditableRoute_R1"), nullptr);
        // The insertion stores the working copy with four waypoints and a dropped check status.
        EXPECT_EQ(stored(L"EditableRoute_R1")->waypoints.size(), 4u);
        EXPECT_EQ(stored(L"EditableRoute_R1")->checkStatus, RouteNotChecked);
        ASSERT_TRUE(m_model.btnCancelEditRouteClicked());
    }
}

TEST_F(RoutesEditorTest, TableShapeAndRoles)
{
    edit();
    // The table has 12 columns. Role data does not depend on the column, as the index(1, 7) reads
    // below show.
    EXPECT_EQ(m_model.columnCount(), 12);
    QHash<int, QByteArray> const roles = m_model.roleNames();
    EXPECT_EQ(roles.size(), 23);
    EXPECT_FALSE(roles.contains(274));
    EXPECT_EQ(roles.value(257), "nameRole");
    EXPECT_EQ(roles.value(280), "dangerRole");
    QModelIndex const second = m_model.index(1, 7);
    EXPECT_EQ(second.data(RoutesEditModel::NameRole).toString(), "Skarv");
    // IndexRole counts from 1, so row 1 reports 2.
    EXPECT_EQ(second.data(RoutesEditModel::IndexRole).toInt(), 2);
    QGeoCoordinate const a = edited()->waypoints[1].position;
    QGeoCoordinate const b = edited()->waypoints[2].position;
    // A leg belongs to the row of its starting waypoint: metres from Qt's distance divided by 1852
    // give nautical miles. The last row starts no leg, so it reports 0.
    EXPECT_NEAR(second.data(RoutesEditModel::LegDistRole).toDouble(), a.distanceTo(b) / 1852.0, 1e-9);
    EXPECT_NEAR(second.data(RoutesEditModel::LegBearRole).toDouble(), a.azimuthTo(b), 1e-9);
    EXPECT_DOUBLE_EQ(m_model.index(2, 0).data(RoutesEditModel::LegDistRole).toDouble(), 0.0);
    EXPECT_FALSE(second.data(RoutesEditModel::CoordRole).isValid());
    EXPECT_EQ(m_model.getWpName(1), "Skarv");
    // An unnamed waypoint is shown as "WP" with its one-based number, here row 2 as "WP 3". A row
    // past the end gives an empty name and logs "bad index".
    EXPECT_EQ(m_model.getWpName(2), "WP 3");
    EXPECT_TRUE(m_model.getWpName(3).isEmpty());
    EXPECT_TRUE(m_log->contains(ERROR, "bad index"));
}

// The leg columns as a table view shows them: a row's values are read when the row appears and
// again only when the model says that its leg roles (or all its roles) changed.
class ShownLegs : public QObject {
public:
    using Leg = std::pair<double, double>; // distance (NM), bearing (degrees)

    // The connections keep m_shown in step with the model's signals only. A change the model does
    // not signal leaves a stale row, which shown() against current() then shows.
    explicit ShownLegs(QAbstractItemModel const& model) : m_model(model)
    {
        connect(&model, &QAbstractItemModel::modelReset, this, [this] { readAll(); });
        connect(&model, &QAbstractItemModel::rowsInserted, this, [this](QModelIndex const&, int first, int last) {
            // Rows arrive in ascending order, so each insert at its own row number keeps the rows
            // after it in order.
            for (int row = first; row <= last; ++row)
                m_shown.insert(m_shown.begin() + row, read(row));
        });
        connect(&model, &QAbstractItemModel::rowsRemoved, this, [this](QModelIndex const&, int first, int last) {
            // first and last are inclusive, hence last + 1 as the end of the erased range.
            m_shown.erase(m_shown.begin() + first, m_shown.begin() + last + 1);
        });
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [this](QModelIndex const& topLeft, QModelIndex const& bottomRight, QVector<int> const& roles) {
                    // An empty role list means all roles changed, so those rows are reread. A
                    // non-empty list without either leg role leaves the rows as shown.
                    if (!roles.isEmpty() && !roles.contains(RoutesEditModel::LegDistRole)
                        && !roles.contains(RoutesEditModel::LegBearRole))
                        return;
                    for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                        m_shown[static_cast<std::size_t>(row)] = read(row);
                });
        readAll();
    }
    std::vector<Leg> const& shown() const { return m_shown; }
    // Reads every row now, apart from any signal. It is the reference that shown() must match.
    std::vector<Leg> current() const
    {
        std::vector<Leg> legs;
        for (int row = 0; row < m_model.rowCount(); ++row)
            legs.push_back(read(row));
        return legs;
    }

private:
    Leg read(int row) const
    {
        QModelIndex const cell = m_model.index(row, 0);
        return {cell.data(RoutesEditModel::LegDistRole).toDouble(), cell.data(RoutesEditModel::LegBearRole).toDouble()};
    }
    void readAll() { m_shown = current(); }

    QAbstractItemModel const& m_model;
    std::vector<Leg> m_shown;
};

TEST_F(RoutesEditorTest, EveryRowShowsTheLegFromItsWaypointAfterEachChange)
{
    struct Case {
        char const* name;
        bool newRoute;
        std::function<void()> change;
        int rows;
    };
    // Appends after the current last row and waits, so each click's schedule work is done before
    // the next.
    auto const append = [this](QPointF at) {
        m_model.insertWaypoint(static_cast<unsigned>(m_model.rowCount()), geo(at));
        ASSERT_TRUE(idle());
    };
    // The cases cover each way a leg can change: appending, inserting, deleting the middle or last
    // waypoint, dragging, typing a latitude and switching a leg to a rhumb line. The last number
    // in each is the row count expected afterwards.
    Case const cases[] = {
        {"four waypoints clicked into a new route", true,
         [&] {
             for (QPointF const at : {QPointF(100, 100), QPointF(300, 150), QPointF(450, 300), QPointF(600, 500)})
                 append(at);
         },
         4},
        {"a waypoint appended to a stored route", false, [&] { append({700, 400}); }, 4},
        {"a waypoint inserted on a leg", false, [this] { m_model.insertWaypoint(1, geo({200, 200})); }, 4},
        {"the middle waypoint deleted on the chart", false,
         [this] { m_model.deletePoint(element(RouteElement::Waypoint, 1, {300, 300})); }, 2},
        {"the last waypoint deleted on the chart", false,
         [this] { m_model.deletePoint(element(RouteElement::Waypoint, 2, {500, 300})); }, 2},
        {"a waypoint dragged", false,
         [this] { m_model.movePoint(element(RouteElement::Waypoint, 1, {320, 200}), true); }, 3},
        {"a latitude typed into the table", false,
         [this] {
             // The latitude goes in as the text the table would hold, made by the same formatting
             // helper the editor uses.
             m_model.wpDataNewValue({1}, "latRole", velmora::ecs::ecsUtils::latToStr(geo({300, 150}).latitude()));
         },
         3},
        {"a leg turned into a rhumb line", false, [this] { m_model.wpDataNewValue({0}, "legGeometryRole", 0); }, 3},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.newRoute) {
            auto fresh = std::make_shared<Route>();
            fresh->name = L"New route";
            m_model.setEditRoute(fresh);
            ASSERT_TRUE(idle());
        } else {
            edit();
        }
        // Built after the route is open, so it starts from the shown rows and follows only the
        // change below.
        ShownLegs const legs(m_model);
        c.change();
        ASSERT_TRUE(idle());
        ASSERT_EQ(m_model.rowCount(), c.rows);
        EXPECT_EQ(legs.shown(), legs.current());
        // Every row but the last starts a leg between distinct points, so its distance must be
        // positive. The last row must read (0, 0).
        for (int row = 0; row + 1 < c.rows; ++row) {
            EXPECT_GT(legs.shown()[static_cast<std::size_t>(row)].first, 0.0) << "row " << row;
        }
        EXPECT_EQ(legs.shown().back(), ShownLegs::Leg(0.0, 0.0));
        ASSERT_TRUE(m_model.btnCancelEditRouteClicked());
    }
}

TEST_F(RoutesEditorTest, TableEdits)
{
    struct Case {
        char const* name;
        QVariantList rows;
        QString role;
        QVariant value;
        bool saved;
        std::function<void(Waypoint const&)> check;
    };
    // Role names must match exactly: "plannedspeedRole" changes nothing. Rows outside 0..2 are
    // skipped, and with no row left nothing changes. A latitude of 91°S becomes -90. A west
    // longitude is negative. A name changes the copy but is written only with the next save.
    Case const cases[] = {
        {"an unknown role name", {0}, "plannedspeedRole", 12.0, false,
         [](Waypoint const& w) { EXPECT_DOUBLE_EQ(w.plannedSpeed, 0.0); }},
        {"only rows outside the table", {-1, 3}, "plannedSpeedRole", 12.0, false,
         [](Waypoint const& w) { EXPECT_DOUBLE_EQ(w.plannedSpeed, 0.0); }},
        {"a planned speed", {0}, "plannedSpeedRole", 12.0, true,
         [](Waypoint const& w) { EXPECT_DOUBLE_EQ(w.plannedSpeed, 12.0); }},
        {"91 degrees south", {0}, "latRole", QString::fromUtf8("91°00.000'S"), true,
         [](Waypoint const& w) { EXPECT_DOUBLE_EQ(w.position.latitude(), -90.0); }},
        {"a longitude west", {0}, "lonRole", QString::fromUtf8("004°30.000'W"), true,
         [](Waypoint const& w) { EXPECT_DOUBLE_EQ(w.position.longitude(), -4.5); }},
        {"a name, stored with the next save", {0}, "nameRole", "Buoy", false,
         [](Waypoint const& w) { EXPECT_EQ(w.name, L"Buoy"); }},
        {"a rhumb line", {0}, "legGeometryRole", 0, true, [](Waypoint const& w) { EXPECT_EQ(w.legGeometry, 0); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        edit();
        m_model.wpDataNewValue(c.rows, c.role, c.value);
        c.check(edited()->waypoints.at(0));
        // Whether the edit stored the working copy. A row-0 value that changed nothing must not
        // write.
        EXPECT_EQ(!writes().empty(), c.saved);
        ASSERT_TRUE(m_model.btnCancelEditRouteClicked());
    }
}

TEST_F(RoutesEditorTest, ALegValueGoesToTheBuilderWithItsCode)
{
    edit();
    // Both rows get the value. The builder hears each one as its point index and the code this
    // role sends, in row order, and the working copy's check status drops.
    m_model.wpDataNewValue({0, 2}, "devStarRole", 0.7);
    auto const set = calls("setPointData");
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set[0].first.toList(), (QVariantList{0u, 50711}));
    EXPECT_EQ(set[1].first.toList(), (QVariantList{2u, 50711}));
    EXPECT_DOUBLE_EQ(set[1].second.toDouble(), 0.7);
    EXPECT_EQ(stored(L"EditableRoute_R1")->checkStatus, RouteNotChecked);
}

// A leg value that is no finite number, from a view or a script, changes neither the route nor the
// chart: the waypoint keeps its value, nothing is stored, and the log says what was refused.
TEST_F(RoutesEditorTest, ALegValueThatIsNoFiniteNumberIsRefused)
{
    struct Leg {
        char const* role;
        double Waypoint::*field;
    };
    double const infinity = std::numeric_limits<double>::infinity();
    for (Leg const& leg : {Leg{"turnRadiusRole", &Waypoint::turnRadius}, Leg{"devPortRole", &Waypoint::xtdPort},
                           Leg{"devStarRole", &Waypoint::xtdStarboard},
                           Leg{"plannedSpeedRole", &Waypoint::plannedSpeed}}) {
        // Each value is refused before it reaches the waypoint: NaN, both infinities, text with a
        // comma and an empty QVariant.
        for (QVariant const& value : {QVariant(std::nan("")), QVariant(infinity), QVariant(-infinity),
                                      QVariant(QStringLiteral("1,000")), QVariant()}) {
            SCOPED_TRACE(std::string(leg.role) + " " + value.toString().toStdString());
            edit();
            // First gives the field a known 0.3, so the refused value below can be seen not to
            // replace it.
            m_model.wpDataNewValue({0}, leg.role, 0.3);
            ASSERT_TRUE(idle());
            // The number of builder calls before the refused value. It must not grow, so the
            // builder never hears of the refused value.
            std::size_t const sent = calls("setPointData").size();
            m_database->db->clearCalls();
            restartCapture();
            m_model.wpDataNewValue({0}, leg.role, value);
            ASSERT_TRUE(idle());
            EXPECT_DOUBLE_EQ(edited()->waypoints.at(0).*leg.field, 0.3);
            EXPECT_EQ(calls("setPointData").size(), sent);
            EXPECT_TRUE(writes().empty());
            EXPECT_TRUE(m_log->contains(WARNING, "no number for waypoint 0"));
            ASSERT_TRUE(m_model.btnCancelEditRouteClicked());
        }
    }
}

TEST_F(RoutesEditorTest, ADragShowsEveryStepAndStoresTheDrop)
{
    edit();
    QSignalSpy changed(&m_model, &QAbstractItemModel::dataChanged);
    // A drag step (false) moves the waypoint in the copy and on the chart and signals one data
    // change. It returns false and stores nothing.
    EXPECT_FALSE(m_model.movePoint(element(RouteElement::Waypoint, 1, {320, 280}), false));
    expectNear(edited()->waypoints[1].position, geo({320, 280}));
    expectNear(m_chart->waypoints()[1], geo({320, 280}));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(writes().empty());

    // The drop (true) returns true, stores the working copy at the new position and drops the
    // check status.
    EXPECT_TRUE(m_model.movePoint(element(RouteElement::Waypoint, 1, {340, 260}), true));
    ASSERT_NE(stored(L"EditableRoute_R1"), nullptr);
    expectNear(stored(L"EditableRoute_R1")->waypoints[1].position, geo({340, 260}));
    EXPECT_EQ(stored(L"EditableRoute_R1")->checkStatus, RouteNotChecked);

    // No waypoint with id 9 exists, so the drop is refused.
    EXPECT_FALSE(m_model.movePoint(element(RouteElement::Waypoint, 9, {340, 260}), true));
}

TEST_F(RoutesEditorTest, WhileBusyTheChartSideIsIgnored)
{
    edit();
    // The busy state counts: two starts need two finishes. While it is above zero, the chart's
    // insert, move and delete change nothing.
    m_model.startBusy();
    m_model.startBusy();
    EXPECT_TRUE(m_model.isBusy());
    m_model.insertWaypoint(0, geo({50, 50}));
    EXPECT_FALSE(m_model.movePoint(element(RouteElement::Waypoint, 1, {320, 280}), true));
    EXPECT_FALSE(m_model.deletePoint(element(RouteElement::Waypoint, 1, {300, 300})));
    EXPECT_EQ(m_model.rowCount(), 3);
    expectNear(edited()->waypoints[1].position, geo({300, 300}));
    QSignalSpy busy(&m_model, &RoutesEditModel::isBusyChanged);
    m_model.finishBusy();
    EXPECT_TRUE(m_model.isBusy());
    m_model.finishBusy();
    EXPECT_FALSE(m_model.isBusy());
    // isBusyChanged fires once, only when the count reaches zero, not on the first finish.
    EXPECT_EQ(busy.count(), 1);
    m_model.insertWaypoint(0, geo({50, 50}));
    EXPECT_EQ(m_model.rowCount(), 4);
}

TEST_F(RoutesEditorTest, DeletingRowsFromTheTableRemovesExactlyThoseFromTheLast)
{
    edit();
    // Rows 0 and 2 go, leaving Skarv. The builder is told index 2 before index 0, so the first
    // deletion does not shift the index of the second.
    EXPECT_TRUE(m_model.btnDeleteWpClicked({0, 2}));
    ASSERT_EQ(edited()->waypoints.size(), 1u);
    EXPECT_EQ(edited()->waypoints[0].name, L"Skarv");
    auto const deleted = calls("deletePoint");
    ASSERT_EQ(deleted.size(), 2u);
    EXPECT_EQ(deleted[0].first.toUInt(), 2u);
    EXPECT_EQ(deleted[1].first.toUInt(), 0u);
    EXPECT_EQ(stored(L"EditableRoute_R1")->waypoints.size(), 1u);
}

TEST_F(RoutesEditorTest, AChartDeletionRemovesTheWaypointOrMarkAndSaves)
{
    edit();
    // Deleting waypoint 0 on the chart moves Skarv to row 0 and stores the copy with two
    // waypoints.
    EXPECT_TRUE(m_model.deletePoint(element(RouteElement::Waypoint, 0, {100, 300})));
    EXPECT_EQ(m_model.rowCount(), 2);
    EXPECT_EQ(m_model.getWpName(0), "Skarv");
    EXPECT_EQ(stored(L"EditableRoute_R1")->waypoints.size(), 2u);

    // The marks of the waypoint now in row 0, once the schedule is computed.
    ASSERT_TRUE(idle());
    // Mark deletions act on the waypoint whose marks page is open, here Skarv's, now at row 0.
    m_model.startEventMarkEdit(0);
    // Removing mark 12 leaves two marks stored, and the builder is told the mark's id.
    EXPECT_TRUE(m_model.deletePoint(element(RouteElement::EventMark, 0, {340, 320}, 12)));
    ASSERT_EQ(stored(L"EditableRoute_R1")->waypoints[0].eventMarks.size(), 2u);
    EXPECT_EQ(calls("deleteEventMark").back().first.toULongLong(), 12u);
}

// A waypoint added to a route of rhumb lines at 10 knots sails its legs as the others do, wherever
// it goes in: the vessel's economic speed and a great circle would break up the route.
TEST_F(RoutesEditorTest, AnAddedWaypointTakesTheLegOfTheWaypointBeforeIt)
{
    // Every leg is a rhumb line at 10 kn except the last waypoint's at 8 kn. The vessel's economic
    // speed is 6 kn, so a new waypoint with the vessel's values would stand out.
    for (Waypoint& waypoint : m_original->waypoints) {
        waypoint.legGeometry = 0;
        waypoint.plannedSpeed = 10.0;
    }
    m_original->waypoints[2].plannedSpeed = 8.0;
    m_owner->vesselSettings()->setSetting(VesselSettings::ECONOMIC_SPEED, 6.0, false);
    edit();
    struct Case {
        char const* where;
        std::function<void()> add;
        std::size_t row;
        double speed;
    };
    // Inserting on the first leg copies waypoint 0's leg, and so does inserting before the first.
    // Create WP after the last takes the former last waypoint's 8 kn. Its row is 5 because the two
    // earlier cases added two rows to the three.
    Case const cases[] = {
        {"on the first leg", [this] { m_model.insertWaypoint(1, geo({200, 200})); }, 1, 10.0},
        {"before the first", [this] { m_model.insertWaypoint(0, geo({50, 250})); }, 0, 10.0},
        {"by Create WP after the last", [this] { m_model.btnCreateWpClicked(); }, 5, 8.0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.where);
        c.add();
        ASSERT_TRUE(idle());
        ASSERT_GT(edited()->waypoints.size(), c.row);
        EXPECT_EQ(edited()->waypoints[c.row].legGeometry, 0) << "a rhumb line";
        EXPECT_DOUBLE_EQ(edited()->waypoints[c.row].plannedSpeed, c.speed);
    }
    ASSERT_TRUE(m_model.btnCancelEditRouteClicked());
}

// A route as the route files leave it: legs of 10 kn with their cross-track limits, and the last
// waypoint's leg group empty. A waypoint appended after it sails on with the route's leg, and so
// does the leg the former last waypoint now starts: no leg of 0 kn that no one set.
TEST_F(RoutesEditorTest, AWaypointAppendedAfterALastOneWithoutALegGivesBothTheRoutesLeg)
{
    for (Waypoint& waypoint : m_original->waypoints) {
        waypoint.legGeometry = 0;
        waypoint.plannedSpeed = 10.0;
        waypoint.xtdPort = 0.15;
        waypoint.xtdStarboard = 0.1;
        waypoint.turnRadius = 0.3;
    }
    // The last waypoint's leg group is empty: zero speed, limits and radius, and a great-circle
    // flag. The vessel's values are set to differ from the route's.
    Waypoint& last = m_original->waypoints.back();
    last.plannedSpeed = 0.0;
    last.xtdPort = 0.0;
    last.xtdStarboard = 0.0;
    last.turnRadius = 0.0;
    last.legGeometry = 1;
    m_vessel = m_owner->vesselSettings();
    m_vessel->setSetting(VesselSettings::ECONOMIC_SPEED, 6.0, false);
    m_vessel->setSetting(VesselSettings::DEVIATION_PORT, 0.0108, false);
    m_vessel->setSetting(VesselSettings::DEVIATION_STBD, 0.0108, false);
    edit();
    QSignalSpy changed(&m_model, &QAbstractItemModel::dataChanged);
    // Create WP appends at row 3 and the insertion at 4 appends again. All five rows, the former
    // last included, must then carry the route's 10 kn, limits, radius and rhumb line.
    m_model.btnCreateWpClicked();
    ASSERT_TRUE(idle());
    m_model.insertWaypoint(4, geo({600, 200}));
    ASSERT_TRUE(idle());
    ASSERT_EQ(edited()->waypoints.size(), 5u);
    for (std::size_t row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        Waypoint const& waypoint = edited()->waypoints[row];
        EXPECT_DOUBLE_EQ(waypoint.plannedSpeed, 10.0);
        EXPECT_DOUBLE_EQ(waypoint.xtdPort, 0.15);
        EXPECT_DOUBLE_EQ(waypoint.xtdStarboard, 0.1);
        EXPECT_DOUBLE_EQ(waypoint.turnRadius, 0.3);
        EXPECT_EQ(waypoint.legGeometry, 0);
    }
    // The chart's route builder and the table hear of the former last waypoint's leg too.
    bool speedSent = false;
    for (sim::EngineCall const& call : calls("setPointData")) {
        QVariantList const point = call.first.toList();
        // Point 2 is the former last waypoint. A call with code 50713 and the value 10.0 must
        // reach the builder, since that is the value the test looks for.
        speedSent = speedSent || (point.at(0).toUInt() == 2 && point.at(1).toInt() == 50713 && call.second.toDouble() == 10.0);
    }
    EXPECT_TRUE(speedSent);
    bool rowTwoChanged = false;
    for (QList<QVariant> const& change : changed)
        rowTwoChanged = rowTwoChanged || (change[0].toModelIndex().row() <= 2 && change[1].toModelIndex().row() >= 2);
    EXPECT_TRUE(rowTwoChanged);
    ASSERT_TRUE(m_model.btnCancelEditRouteClicked());
}

TEST_F(RoutesEditorTest, CreateWpAppendsAtTheSceneCentre)
{
    edit();
    QGeoCoordinate centre;
    // The scene centre is read before the click, so it is where the new waypoint must land.
    ASSERT_TRUE(mainScene().getCenter(centre));
    m_model.btnCreateWpClicked();
    ASSERT_EQ(m_model.rowCount(), 4);
    expectNear(edited()->waypoints[3].position, centre);

    // With the main scene hidden, Create WP logs and adds no row.
    m_shell.mainShown = false;
    m_model.btnCreateWpClicked();
    EXPECT_TRUE(m_log->contains(ERROR, "main scene is nullptr"));
    EXPECT_EQ(m_model.rowCount(), 4);
}

TEST_F(RoutesEditorTest, CentringOnAWaypoint)
{
    edit();
    // Centring on row 2 moves the scene centre to that waypoint. Row 3 is past the end, so it logs
    // and leaves the centre as it was.
    m_model.wpCenterMap(2);
    QGeoCoordinate centre;
    ASSERT_TRUE(mainScene().getCenter(centre));
    expectNear(centre, edited()->waypoints[2].position);
    m_model.wpCenterMap(3);
    EXPECT_TRUE(m_log->contains(ERROR, "RoutesEditModel::wpCenterMap error: index is out of range"));
}

// ---- event marks

class RouteEventMarksTest : public RoutesEditorTest {
protected:
    // Every mark test starts with R1 open and the editor's event model watched by its own model
    // tester.
    void SetUp() override
    {
        RoutesEditorTest::SetUp();
        edit();
        m_events = m_model.eventModel();
        ASSERT_NE(m_events, nullptr);
        m_eventTester = std::make_unique<QAbstractItemModelTester>(
            m_events, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    // The ids of waypoint 1's marks, in stored order.
    std::vector<std::uint64_t> ids() const
    {
        std::vector<std::uint64_t> found;
        for (RouteEventMark const& mark : edited()->waypoints[1].eventMarks)
            found.push_back(mark.id);
        return found;
    }

    RoutesEventModel* m_events = nullptr;
    std::unique_ptr<QAbstractItemModelTester> m_eventTester;
};

TEST_F(RouteEventMarksTest, TheWaypointIndexChoosesTheRows)
{
    QSignalSpy changed(m_events, &RoutesEventModel::waypointIndexChanged);
    QSignalSpy reset(m_events, &QAbstractItemModel::modelReset);
    // The index is already -1, so setting it again emits no change and no reset.
    m_events->setWaypointIndex(-1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(reset.count(), 0);
    // Opening the marks page for waypoint 1 sets the index and shows its three marks in six
    // columns.
    m_model.startEventMarkEdit(1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m_events->rowCount(), 3);
    EXPECT_EQ(m_events->columnCount(), 6);
    m_events->setWaypointIndex(1);
    EXPECT_EQ(changed.count(), 1);
    // An index with no waypoint shows no rows. Closing the page sets the index back to -1.
    m_events->setWaypointIndex(7);
    EXPECT_EQ(m_events->rowCount(), 0);
    m_model.stopEventMarkEdit();
    EXPECT_EQ(m_events->waypointIndex(), -1);
    EXPECT_EQ(m_events->rowCount(), 0);
}

TEST_F(RouteEventMarksTest, ANewMarkIsTheLastRowWithTheBuildersId)
{
    m_model.startEventMarkEdit(1);
    // A chart insertion while the page is open makes a mark, not a waypoint.
    m_model.insertWaypoint(1, geo({400, 400}));
    EXPECT_EQ(m_model.rowCount(), 3);
    ASSERT_EQ(m_events->rowCount(), 4);
    QModelIndex const last = m_events->index(3, 0);
    EXPECT_EQ(last.data(RoutesEventModel::DescriptionRole).toString(), "");
    EXPECT_DOUBLE_EQ(last.data(RoutesEventModel::DistAlarmRole).toDouble(), 0.0);
    EXPECT_EQ(last.data(RoutesEventModel::TimeAlarmRole).toInt(), 0);
    // The builder gives the new mark the id 14, above the 11 to 13 already shown.
    EXPECT_EQ(ids().back(), 14u);   // one above the marks the chart shows
    EXPECT_EQ(m_chart->eventMarks().size(), 4u);

    // Without a builder the id stays 0.
    m_events->setRoute(nullptr, edited());
    EXPECT_TRUE(m_events->createEventPoint(geo({410, 400})));
    EXPECT_EQ(ids().back(), 0u);
}

TEST_F(RouteEventMarksTest, DeletingRowsRemovesExactlyThoseMarks)
{
    struct Case {
        QVector<int> rows;
        std::vector<std::uint64_t> left;
    };
    // Rows are given in any order. Row 5 is past the end and skipped, so {2, 0, 5} removes the
    // same marks as {0, 2}.
    for (Case const& c : {Case{{0, 1, 2}, {}}, Case{{0, 2}, {12}}, Case{{2, 0, 5}, {12}}}) {
        SCOPED_TRACE(c.rows.size());
        // The marks are put back before each case, so every case deletes from the same three.
        edited()->waypoints[1].eventMarks = {mark(11, {320, 320}), mark(12, {340, 320}), mark(13, {360, 320})};
        m_model.startEventMarkEdit(1);
        m_events->btnDeletePointsClicked(c.rows);
        EXPECT_EQ(ids(), c.left);
        m_model.stopEventMarkEdit();
    }
}

TEST_F(RouteEventMarksTest, UnknownNamesAndIdsChangeNothing)
{
    m_model.startEventMarkEdit(1);
    // Role names must match exactly: "DescriptionRole" is ignored and "descriptionRole" is taken.
    m_events->setRouteEventData(0, "DescriptionRole", "Call pilot");
    EXPECT_EQ(edited()->waypoints[1].eventMarks[0].description, L"");
    m_events->setRouteEventData(0, "descriptionRole", "Call pilot");
    EXPECT_EQ(edited()->waypoints[1].eventMarks[0].description, L"Call pilot");
    // Id 99 belongs to no mark, so delete, move and select all return false and the marks stay as
    // they were.
    EXPECT_FALSE(m_events->deleteEventPoint(99));
    EXPECT_FALSE(m_events->setEventPointPosition(99, geo({1, 1})));
    EXPECT_FALSE(m_events->setSelectedEventPoint(99));
    EXPECT_EQ(ids(), (std::vector<std::uint64_t>{11, 12, 13}));
}

// A limit or position that is no finite number leaves the mark as it was and says so in the log;
// a finite one is taken, the minutes rounded to whole ones.
TEST_F(RouteEventMarksTest, ALimitOrPositionThatIsNoFiniteNumberIsRefused)
{
    m_model.startEventMarkEdit(1);
    m_events->setRouteEventData(0, "distAlarmRole", 2.5);
    // 30.4 minutes is stored as 30, so the time limit keeps whole minutes.
    m_events->setRouteEventData(0, "timeAlarmRole", 30.4);
    // A reference into waypoint 1's marks. None of the refused edits below adds or removes a mark,
    // so it stays valid for the checks.
    RouteEventMark const& mark = edited()->waypoints[1].eventMarks[0];
    EXPECT_DOUBLE_EQ(mark.warningDistance, 2.5);
    EXPECT_EQ(mark.warningTime, 30);
    QGeoCoordinate const position = mark.position;
    double const infinity = std::numeric_limits<double>::infinity();
    struct Case {
        char const* role;
        QVariant value;
    };
    // Each value must leave the mark untouched with no dataChanged and one warning naming the
    // role. The values are NaN, the infinities, text that is not a plain number, an empty
    // QVariant, 1e12 as a time, and coordinates whose degrees are "nan".
    for (Case const& c : {Case{"distAlarmRole", std::nan("")}, Case{"distAlarmRole", infinity},
                          Case{"distAlarmRole", "1,000"}, Case{"distAlarmRole", QVariant()},
                          Case{"timeAlarmRole", std::nan("")}, Case{"timeAlarmRole", -infinity},
                          Case{"timeAlarmRole", 1e12}, Case{"timeAlarmRole", "1e3x"},
                          Case{"latRole", QString::fromUtf8("nan°00.000'N")},
                          Case{"lonRole", QString::fromUtf8("nan°00.000'E")}}) {
        SCOPED_TRACE(std::string(c.role) + " " + c.value.toString().toStdString());
        restartCapture();
        QSignalSpy changed(m_events, &QAbstractItemModel::dataChanged);
        m_events->setRouteEventData(0, c.role, c.value);
        EXPECT_DOUBLE_EQ(mark.warningDistance, 2.5);
        EXPECT_EQ(mark.warningTime, 30);
        EXPECT_EQ(mark.position, position);
        EXPECT_EQ(changed.count(), 0);
        EXPECT_TRUE(m_log->contains(WARNING, std::string("no number for ") + c.role));
    }
}

TEST_F(RouteEventMarksTest, AMarkMovedOnTheChartUpdatesItsCellsAndTheBuilder)
{
    m_model.startEventMarkEdit(1);
    QSignalSpy changed(m_events, &QAbstractItemModel::dataChanged);
    // The drop moves mark 12, row 1. One dataChanged carries exactly the two roles listed, the
    // builder moves mark 12 and the working copy is stored with the new position.
    EXPECT_TRUE(m_model.movePoint(element(RouteElement::EventMark, 1, {380, 350}, 12), true));
    ASSERT_EQ(changed.count(), 1);
    auto const roles = changed.at(0).at(2).value<QVector<int>>();
    EXPECT_EQ(roles, (QVector<int>{257, 258}));
    QGeoCoordinate const to = geo({380, 350});
    EXPECT_EQ(m_events->index(1, 0).data(RoutesEventModel::LatRole).toString(),
              velmora::ecs::ecsUtils::latToStr(to.latitude()));
    EXPECT_EQ(calls("moveEventMark").back().first.toULongLong(), 12u);
    expectNear(stored(L"EditableRoute_R1")->waypoints[1].eventMarks[1].position, to);
}

TEST_F(RouteEventMarksTest, ATableEditOfAPositionMovesTheMarkOnTheChart)
{
    m_model.startEventMarkEdit(1);
    // "60°10.000'N" is 60 + 10/60 ≈ 60.1667 degrees. The mark takes it, and the builder moves mark
    // 11 to the same latitude.
    m_events->setRouteEventData(0, "latRole", QString::fromUtf8("60°10.000'N"));
    EXPECT_NEAR(edited()->waypoints[1].eventMarks[0].position.latitude(), 60.0 + 10.0 / 60.0, 1e-9);
    auto const moved = calls("moveEventMark");
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(moved.back().first.toULongLong(), 11u);
    EXPECT_NEAR(moved.back().second.value<QGeoCoordinate>().latitude(), 60.0 + 10.0 / 60.0, 1e-9);
}

TEST_F(RouteEventMarksTest, PickingAMarkOnTheChartOpensItsPageAndSelectsIt)
{
    QSignalSpy selected(m_events, &RoutesEventModel::selectPoint);
    // Picking mark 13 on the chart opens waypoint 1's marks page. The list's widget mode is set to
    // 7. selectPoint reports row 2, the place of id 13 after 11 and 12.
    m_model.selectPoint(element(RouteElement::EventMark, 1, {360, 320}, 13));
    EXPECT_EQ(m_shell.list.widgetMode(), 7);
    EXPECT_EQ(m_events->waypointIndex(), 1);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 2);
}

TEST_F(RouteEventMarksTest, CreateEventPlacesAMarkAtTheSceneCentre)
{
    m_model.startEventMarkEdit(1);
    QGeoCoordinate centre;
    ASSERT_TRUE(mainScene().getCenter(centre));
    // A new mark is made at the scene centre. Centring on row 0 then moves the scene to mark 11.
    m_events->btnCreatePointClicked();
    ASSERT_EQ(m_events->rowCount(), 4);
    expectNear(edited()->waypoints[1].eventMarks.back().position, centre);
    m_events->centerOnRouteEvent(0);
    ASSERT_TRUE(mainScene().getCenter(centre));
    expectNear(centre, edited()->waypoints[1].eventMarks[0].position);
}

// ---- schedule and distance

class RouteScheduleTest : public RoutesEditorTest {
protected:
    // The text the table shows for a time it does not have.
    static constexpr char const* kNoTime = "--.--.---- --:--";
    static qint64 utc(int year, int month, int day, int hour, int minute)
    {
        return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC).toSecsSinceEpoch();
    }
    // Waypoints northward from 60°N 5°E, each leg `miles` long on Qt's sphere (the editor's
    // great-circle measure); speeds per leg and stay times per waypoint.
    static std::shared_ptr<Route> route(qint64 etd, std::vector<double> const& legMiles, std::vector<double> const& speeds,
                                        std::vector<std::int32_t> const& stays)
    {
        auto made = std::make_shared<Route>();
        made->uid = L"S1";
        made->name = L"Sound";
        made->etd = etd;
        QGeoCoordinate at(60.0, 5.0);
        for (std::size_t k = 0; k <= legMiles.size(); ++k) {
            Waypoint waypoint;
            waypoint.position = at;
            waypoint.plannedSpeed = k < speeds.size() ? speeds[k] : 0.0;
            waypoint.stayTime = k < stays.size() ? stays[k] : 0;
            made->waypoints.push_back(waypoint);
            if (k < legMiles.size())
                at = at.atDistanceAndAzimuth(legMiles[k] * 1852.0, 0.0);
        }
        return made;
    }
    // Opens a schedule route and waits for its computation, so schedule reads below see the
    // result.
    void open(std::shared_ptr<Route> const& made)
    {
        m_model.setEditRoute(made);
        ASSERT_TRUE(m_model.isEditing());
        ASSERT_TRUE(idle());
    }
    std::vector<WaypointSchedule> schedule() { return m_model.routeWaypointSchedule(); }
    // The schedule as {eta, etd} pairs.
    std::vector<std::pair<qint64, qint64>> times()
    {
        std::vector<std::pair<qint64, qint64>> found;
        for (WaypointSchedule const& entry : m_model.routeWaypointSchedule())
            found.emplace_back(entry.eta, entry.etd);
        return found;
    }
    QString eta(int row) const { return m_model.index(row, 0).data(RoutesEditModel::EtaRole).toString(); }
    QString etd(int row) const { return m_model.index(row, 0).data(RoutesEditModel::EtdRole).toString(); }
};


TEST_F(RouteScheduleTest, ScheduleAndDistance)
{
    qint64 const ten = utc(2026, 5, 1, 10, 0);
    // A departure past the largest 32-bit seconds value, so times must be kept in 64 bits.
    qint64 const late = utc(2040, 3, 1, 10, 0); // past the 32-bit seconds
    // 12.0001 NM at 8 kn is 5400.045 s; 12.002 NM at 8 kn is 5400.9 s, truncated at every leg.
    struct Case {
        char const* name;
        qint64 etd;
        std::vector<double> legs, speeds;
        std::vector<std::int32_t> stays;
        double distance;
        std::vector<std::pair<qint64, qint64>> expected;
    };
    // A worked example: 12.0001 NM at 8 kn is 5400.045 s, cut to 5400. Arrival is ten+5400, and
    // the 600 s stay gives a departure at ten+6000. The next leg arrives at ten+11400. The first
    // waypoint's arrival is 0, and with no etd or a 0 kn leg there is no schedule at all.
    Case const cases[] = {
        {"the worked example", ten, {12.0001, 12.0001}, {8, 8}, {0, 600}, 24.0002,
         {{0, ten}, {ten + 5400, ten + 6000}, {ten + 11400, ten + 11400}}},
        {"one waypoint", ten, {}, {8}, {0}, 0.0, {{0, ten}}},
        {"no departure time", 0, {12.0001}, {8}, {}, 12.0001, {}},
        {"a zero speed on the last leg", ten, {12.0001, 12.0001}, {8, 0}, {0, 600}, 24.0002, {}},
        {"fractional leg times", ten, {12.002, 12.002}, {8, 8}, {0, 60, 30}, 24.004,
         {{0, ten}, {ten + 5400, ten + 5460}, {ten + 10860, ten + 10890}}},
        {"after 2038", late, {12.0001}, {8}, {0, 7200}, 12.0001, {{0, late}, {late + 5400, late + 12600}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        open(route(c.etd, c.legs, c.speeds, c.stays));
        EXPECT_NEAR(m_model.fullDistance(), c.distance, 1e-6);
        EXPECT_EQ(times(), c.expected);
        for (std::size_t k = 0; k < c.expected.size(); ++k)
            EXPECT_EQ(m_model.getEtaSeconds(static_cast<int>(k)), c.expected[k].first);
        ASSERT_TRUE(m_model.btnCancelEditRouteClicked());
    }
}

TEST_F(RouteScheduleTest, TheTableShowsTheScheduleInLocalTime)
{
    // The same route as the worked example: departure at 10:00 from row 0, arrival at 11:30 and
    // departure at 11:40 at row 1, arrival at 13:10 at row 2. Row 0 has no arrival and row 2 no
    // departure.
    open(route(utc(2026, 5, 1, 10, 0), {12.0001, 12.0001}, {8, 8}, {0, 600}));
    EXPECT_EQ(eta(0), kNoTime);
    EXPECT_EQ(etd(0), "01.05.2026 10:00");
    EXPECT_EQ(eta(1), "01.05.2026 11:30");
    EXPECT_EQ(etd(1), "01.05.2026 11:40");
    EXPECT_EQ(eta(2), "01.05.2026 13:10");
    EXPECT_EQ(etd(2), kNoTime); // the route ends there
    EXPECT_EQ(m_model.index(1, 0).data(RoutesEditModel::StayTimeRole).toInt(), 600);
    // Rows outside the schedule report 0 seconds.
    EXPECT_EQ(m_model.getEtaSeconds(-1), 0);
    EXPECT_EQ(m_model.getEtaSeconds(3), 0);

    // A later departure from waypoint 1 becomes its stay, whole minutes rounded up.
    QSignalSpy changed(&m_model, &QAbstractItemModel::dataChanged);
    // The wanted departure is 12:00:10 and the arrival is 11:30, a gap of 1810 s. Rounded up to
    // whole minutes this is 1860 s (31 min), so row 1 departs at 12:01 and row 2 arrives 90 min
    // later at 13:31.
    m_model.wpDataNewValue({1}, "EtdRole", utc(2026, 5, 1, 12, 0) + 10);
    ASSERT_TRUE(idle());
    EXPECT_EQ(edited()->waypoints[1].stayTime, 1860);
    EXPECT_EQ(etd(1), "01.05.2026 12:01");
    EXPECT_EQ(eta(2), "01.05.2026 13:31");
    EXPECT_FALSE(changed.isEmpty());
    // A departure before the arrival is no stay at all.
    m_model.wpDataNewValue({1}, "EtdRole", utc(2026, 5, 1, 9, 0));
    ASSERT_TRUE(idle());
    EXPECT_EQ(edited()->waypoints[1].stayTime, 0);
    // A new departure from the first row moves the whole schedule.
    m_model.wpDataNewValue({0}, "EtdRole", utc(2026, 5, 1, 11, 0));
    ASSERT_TRUE(idle());
    EXPECT_EQ(eta(1), "01.05.2026 12:30");
}

TEST_F(RouteScheduleTest, WithoutAScheduleEveryTimeIsThePlaceholder)
{
    struct Case {
        char const* name;
        qint64 etd;
        std::vector<double> legs, speeds;
    };
    for (Case const& c : {Case{"one waypoint", utc(2026, 5, 1, 10, 0), {}, {8}},
                          Case{"no departure time", 0, {12.0, 12.0}, {8, 8}},
                          Case{"a zero speed", utc(2026, 5, 1, 10, 0), {12.0, 12.0}, {8, 0}}}) {
        SCOPED_TRACE(c.name);
        open(route(c.etd, c.legs, c.speeds, {}));
        for (int row = 0; row < m_model.rowCount(); ++row) {
            EXPECT_EQ(eta(row), kNoTime);
            EXPECT_EQ(etd(row), kNoTime);
            EXPECT_EQ(m_model.getEtaSeconds(row), 0);
        }
        ASSERT_TRUE(m_model.btnCancelEditRouteClicked());
    }
}

TEST_F(RouteScheduleTest, AnEtdOnALaterRowWithoutAScheduleIsIgnored)
{
    // Without a departure time there is no schedule, so a departure typed for row 1 keeps the stay
    // of 120 s and stores nothing.
    open(route(0, {12.0}, {8}, {0, 120}));
    m_database->db->clearCalls();
    m_model.wpDataNewValue({1}, "EtdRole", utc(2026, 5, 1, 12, 0));
    ASSERT_TRUE(idle());
    EXPECT_EQ(edited()->waypoints[1].stayTime, 120);
    EXPECT_TRUE(writes().empty());
    EXPECT_TRUE(schedule().empty());
}

TEST_F(RouteScheduleTest, TheSameDistanceAgainIsNoChange)
{
    open(route(utc(2026, 5, 1, 10, 0), {12.0}, {8}, {}));
    QSignalSpy distance(&m_model, &RoutesEditModel::fullDistanceChanged);
    // The new stay triggers a computation over the same legs, giving a final stay of 300 s and the
    // same total distance.
    m_model.wpDataNewValue({1}, "StayTimeRole", 300); // the schedule again, the same legs
    ASSERT_TRUE(idle());
    EXPECT_EQ(schedule().back().etd - schedule().back().eta, 300);
    // Setting the same distance again emits nothing; a different one emits once.
    m_model.setFullDistance(m_model.fullDistance());
    EXPECT_EQ(distance.count(), 0);
    m_model.setFullDistance(m_model.fullDistance() + 1.0);
    EXPECT_EQ(distance.count(), 1);
}

TEST_F(RouteScheduleTest, NoRouteComputesNothing)
{
    // Before any route is open, the computation logs and never becomes busy. An empty route gives
    // distance 0 and no schedule.
    m_model.calculateEditableRoute();
    EXPECT_FALSE(m_model.isBusy());
    EXPECT_TRUE(m_log->contains(ERROR, "route is nullptr"));
    open(std::make_shared<Route>());
    EXPECT_DOUBLE_EQ(m_model.fullDistance(), 0.0);
    EXPECT_TRUE(schedule().empty());
}

// An editor closed while its computation runs waits for it; the late result reaches no one.
TEST_F(RouteScheduleTest, AnEditorClosedDuringTheComputationIsSafe)
{
    // A second editor owned by this test, so it can be destroyed while its computation runs. It
    // shares the fixture's store, database and shell.
    auto editor = std::make_unique<RoutesEditModel>(nullptr, [this] { return std::shared_ptr<ISdkManager>(m_sdk); });
    editor->setAccess({[this] { return m_store; }, [this] { return m_vessel; }, [this] { return &m_shell; }, [] { return nullptr; }});
    editor->initialize();
    // Limits that would change and store the route, were the result applied.
    editor->setZoneWidth([](double, int, double, double& width) {
        width = 500.0;
        return true;
    });
    editor->setEditRoute(route(utc(2026, 5, 1, 10, 0), {12.0, 12.0, 12.0}, {8, 8, 8}, {}));
    ASSERT_TRUE(editor->isEditing());
    // Calls are cleared after opening, so any write seen below comes from the late results.
    m_database->db->clearCalls();
    editor->calculateEditableRoute();
    editor->calculateXTD();
    // The editor is destroyed right after starting both computations. The posted events are then
    // delivered, so any queued result would be handled here.
    editor.reset();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(writes().empty());
}

// A rhumb-line leg along the parallel of 60°N is as long as that arc of the parallel on the
// WGS-84 ellipsoid and runs due east; a great circle between the same points is shorter and
// starts north of east.
TEST_F(RouteScheduleTest, ALegIsMeasuredAlongItsOwnGeometry)
{
    double const a = 6378137.0;
    double const f = 1 / 298.257223563;
    // The parallel's radius is a·cosφ / √(1 − e²·sin²φ), with e² = f(2 − f). At 60° this is about
    // 3197 km, and the 2° arc is about 111.6 km.
    double const phi = 60.0 * M_PI / 180.0;
    double const parallelRadius = a * std::cos(phi) / std::sqrt(1 - f * (2 - f) * std::sin(phi) * std::sin(phi));
    double const rhumbMetres = parallelRadius * 2.0 * M_PI / 180.0;
    QGeoCoordinate const west(60.0, 5.0), east(60.0, 7.0);

    for (int geometry : {0, 1}) {
        SCOPED_TRACE(geometry == 0 ? "rhumb line" : "great circle");
        // One waypoint is made at 10 kn, then moved to 60°N 5°E and given the leg geometry. A
        // second waypoint is added at 7°E, so the route has one leg.
        auto made = route(utc(2026, 5, 1, 10, 0), {}, {10}, {});
        made->waypoints[0].position = west;
        made->waypoints[0].legGeometry = geometry;
        Waypoint second;
        second.position = east;
        made->waypoints.push_back(second);
        open(made);
        // A rhumb line must match the ellipsoid arc and bear 90°. A great circle must match Qt's
        // distance and azimuth. The leg time is the distance in NM over 10 kn, in seconds.
        double const metres = geometry == 0 ? rhumbMetres : west.distanceTo(east);
        double const bearing = geometry == 0 ? 90.0 : west.azimuthTo(east);
        QModelIndex const leg = m_model.index(0, 0);
        EXPECT_NEAR(leg.data(RoutesEditModel::LegDistRole).toDouble() * 1852.0, metres, 1.0);
        EXPECT_NEAR(leg.data(RoutesEditModel::LegBearRole).toDouble(), bearing, 0.01);
        EXPECT_NEAR(m_model.fullDistance() * 1852.0, metres, 1.0);
        ASSERT_EQ(schedule().size(), 2u);
        EXPECT_NEAR(static_cast<double>(schedule()[1].eta - schedule()[0].etd), metres / 1852.0 / 10.0 * 3600.0, 1.0);
        ASSERT_TRUE(m_model.btnCancelEditRouteClicked());
    }
    EXPECT_GT(rhumbMetres - west.distanceTo(east), 100.0); // the two really differ
}

// ---- cross-track limits

class RouteXtdTest : public RoutesEditorTest {
protected:
    void SetUp() override
    {
        RoutesEditorTest::SetUp();
        // The zone is 100 m plus ten times the accuracy wide; every question is noted.
        m_model.setZoneWidth([this](double skp, int accuracy, double speed, double& width) {
                               std::lock_guard<std::mutex> const lock(m_asked);
                               m_accuracies.push_back(accuracy);
                               m_speeds.push_back(speed);
                               m_skps.push_back(skp);
                               width = 100.0 + 10.0 * accuracy;
                               // Returning false for accuracy 999 lets a test see a width that
                               // cannot be computed.
                               return accuracy != 999; // 999: the ship's dimensions unknown
                           });
    }
    // A closed ring of the chart's quality areas with that CATZOC.
    void quality(int catzoc, double south, double west, double north, double east)
    {
        // Each quality area is a ring of five points, closed on its first, carrying the CATZOC
        // value under attribute 72.
        m_sdk->groundCheck().addObject(std::make_shared<sim::SimChartObject>(
            308, std::map<int, QVariant>{{72, catzoc}},
            std::vector<QGeoCoordinate>{{south, west}, {south, east}, {north, east}, {north, west}, {south, west}}));
    }
    // Waypoints in the South Atlantic, far from the sample chart, each with limits 0.33 NM.
    void open(std::vector<QGeoCoordinate> const& positions, int catzocSetting = 0)
    {
        // Every waypoint is given 9 kn and limits of 0.33 NM. Any limit the computation sets
        // therefore differs from the start.
        auto made = std::make_shared<Route>();
        made->uid = L"X1";
        made->checkStatus = RouteClear;
        made->checkSettings.catzoc = catzocSetting;
        made->checkSettings.skp = 12.5;
        // 926 m is 926 / 1852 = 0.5 NM, the distance the limit warnings are measured against.
        made->checkSettings.minDistance = 926; // 0.5 NM
        for (QGeoCoordinate const& at : positions) {
            Waypoint waypoint;
            waypoint.position = at;
            waypoint.plannedSpeed = 9.0;
            waypoint.xtdPort = waypoint.xtdStarboard = 0.33;
            made->waypoints.push_back(waypoint);
        }
        m_model.setEditRoute(made);
        ASSERT_TRUE(idle());
        m_database->db->clearCalls();
        // The builder calls made by opening, skipped by builderCodes() so only the computation's
        // calls remain.
        m_before = calls("setPointData").size();
        restartCapture();
    }
    ::testing::AssertionResult calculate()
    {
        m_model.calculateXTD();
        return idle();
    }
    // The builder's attribute codes and indexes since the route opened.
    std::vector<std::pair<unsigned, int>> builderCodes() const
    {
        std::vector<std::pair<unsigned, int>> codes;
        auto const set = calls("setPointData");
        for (std::size_t k = m_before; k < set.size(); ++k)
            codes.emplace_back(set[k].first.toList().at(0).toUInt(), set[k].first.toList().at(1).toInt());
        return codes;
    }
    // Half the zone width in NM. For accuracy 5, (100 + 50) / 1852 × 0.5 ≈ 0.0405 NM.
    static double halfWidthMiles(int accuracy) { return (100.0 + 10.0 * accuracy) / 1852.0 * 0.5; }

    std::mutex m_asked;
    std::vector<int> m_accuracies;
    std::vector<double> m_speeds, m_skps;
    std::size_t m_before = 0;
};

TEST_F(RouteXtdTest, OnlyTheLegsStartGetsLimitsFromTheChartsQuality)
{
    // One CATZOC 1 area covers both waypoints. That quality gives accuracy 5, asked once with the
    // leg's 9 kn and the route's skp 12.5.
    quality(1, -31.0, -21.0, -29.0, -19.0);
    open({{-30.0, -20.5}, {-30.0, -19.5}});
    ASSERT_TRUE(calculate());
    EXPECT_EQ(m_accuracies, std::vector<int>{5});
    EXPECT_EQ(m_speeds, std::vector<double>{9.0});
    EXPECT_EQ(m_skps, std::vector<double>{12.5});
    Waypoint const& first = edited()->waypoints[0];
    EXPECT_DOUBLE_EQ(first.xtdPort, halfWidthMiles(5));
    EXPECT_DOUBLE_EQ(first.xtdStarboard, halfWidthMiles(5));
    // The last waypoint starts no leg, so it keeps its 0.33 NM.
    EXPECT_DOUBLE_EQ(edited()->waypoints[1].xtdPort, 0.33);
    EXPECT_DOUBLE_EQ(edited()->waypoints[1].xtdStarboard, 0.33);
    // Only waypoint 0's two limits go to the builder, each as its own code.
    EXPECT_EQ(builderCodes(), (std::vector<std::pair<unsigned, int>>{{0u, 50711}, {0u, 50712}}));
    EXPECT_DOUBLE_EQ(m_model.index(0, 0).data(RoutesEditModel::DevPortRole).toDouble(), halfWidthMiles(5));
    // Changed limits drop the check status, which stores the route.
    EXPECT_EQ(edited()->checkStatus, RouteNotChecked);
    ASSERT_NE(stored(L"EditableRoute_X1"), nullptr);
    EXPECT_DOUBLE_EQ(stored(L"EditableRoute_X1")->waypoints[0].xtdPort, halfWidthMiles(5));

    // Again without a change: nothing is reset or stored.
    edited()->checkStatus = RouteClear;
    m_database->db->clearCalls();
    ASSERT_TRUE(calculate());
    EXPECT_EQ(edited()->checkStatus, RouteClear);
    EXPECT_TRUE(writes().empty());
}

TEST_F(RouteXtdTest, TheWorstQualityAlongTheLegChoosesTheAccuracy)
{
    struct Case {
        char const* name;
        int middle; // CATZOC of a small area around the leg's middle; -2: none there
        int setting;
        int accuracy;
    };
    // A small area listed first decides the leg's middle sample point. CATZOC 2 there gives
    // accuracy 20 over the leg, CATZOC 4 gives the route's setting of 300, and CATZOC 0 everywhere
    // gives 0. Two legs mean two questions; the first leg's answer is checked.
    Case const cases[] = {
        {"CATZOC 1 all along", -2, 300, 5},
        {"CATZOC 2 at one point", 2, 300, 20},
        {"CATZOC 4 at one point: the route's setting", 4, 300, 300},
        {"CATZOC 0 all along", 0, 300, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        m_sdk->groundCheck().clearObjects();
        m_accuracies.clear();
        if (c.middle >= 0)
            quality(c.middle, -30.01, -20.01, -29.99, -19.99); // first: it answers for the middle
        quality(c.middle == 0 ? 0 : 1, -31.0, -21.0, -29.0, -19.0);
        open({{-30.0, -20.5}, {-30.0, -19.5}, {-30.0, -19.4}}, c.setting);
        ASSERT_TRUE(calculate());
        ASSERT_EQ(m_accuracies.size(), 2u);
        EXPECT_EQ(m_accuracies[0], c.accuracy);
        EXPECT_DOUBLE_EQ(edited()->waypoints[0].xtdPort, halfWidthMiles(c.accuracy));
        ASSERT_TRUE(m_model.btnCancelEditRouteClicked());
    }
}

TEST_F(RouteXtdTest, WhatTheChartOrTheShipCannotAnswer)
{
    // The second leg leaves the chart's quality areas: the route's setting. A width that cannot
    // be computed keeps the leg's limits.
    quality(1, -31.0, -21.0, -29.0, -19.0);
    // The first leg lies in the CATZOC 1 area and gets accuracy 5. The second leaves it and takes
    // the route's setting 999, for which the width function fails, so waypoint 1 keeps 0.33 NM.
    open({{-30.0, -20.5}, {-30.0, -19.5}, {-30.0, -18.0}}, 999);
    ASSERT_TRUE(calculate());
    EXPECT_EQ(m_accuracies, (std::vector<int>{5, 999}));
    EXPECT_DOUBLE_EQ(edited()->waypoints[0].xtdPort, halfWidthMiles(5));
    EXPECT_DOUBLE_EQ(edited()->waypoints[1].xtdPort, 0.33);
    EXPECT_DOUBLE_EQ(edited()->waypoints[1].xtdStarboard, 0.33);
}

TEST_F(RouteXtdTest, WithoutTheGroundingCheckNothingChanges)
{
    open({{-30.0, -20.5}, {-30.0, -19.5}});
    // With the grounding check gone, the computation only logs. No question is asked, no limit
    // changes, and nothing is stored or sent to the builder.
    m_sdk->setGroundCheckPresent(false);
    ASSERT_TRUE(calculate());
    EXPECT_TRUE(m_log->contains(ERROR, "gc is nullptr"));
    EXPECT_TRUE(m_accuracies.empty());
    EXPECT_DOUBLE_EQ(edited()->waypoints[0].xtdPort, 0.33);
    EXPECT_TRUE(writes().empty());
    EXPECT_TRUE(builderCodes().empty());
    m_sdk->setGroundCheckPresent(true);
    // With the grounding check back but null passed as its manager, the leg's CATZOC comes back as
    // 10 and the missing manager is logged.
    EXPECT_EQ(RoutesEditModel::getLegCatzoc(edited()->waypoints[0], edited()->waypoints[1], nullptr, m_sdk.get()), 10);
    EXPECT_TRUE(m_log->contains(ERROR, "gc manager nullptr"));
}

// Every sample point lies on the leg at its tenth of the leg's length: along the geodesic of a
// long great-circle leg, and along the rhumb line.
TEST_F(RouteXtdTest, TheSamplePointsLieOnTheLeg)
{
    for (int geometry : {1, 0}) {
        SCOPED_TRACE(geometry == 1 ? "great circle" : "rhumb line");
        Waypoint from, to;
        from.position = QGeoCoordinate(10.0, -60.0);
        from.legGeometry = geometry;
        to.position = QGeoCoordinate(55.0, 10.0);
        std::vector<QGeoCoordinate> points;
        // Eleven points: both ends and one at each tenth of the leg, from 10°N 60°W to 55°N 10°E.
        ASSERT_TRUE(RoutesEditModel::getLegGeometry(from, to, m_sdk.get(), points));
        ASSERT_EQ(points.size(), 11u);
        double length = 0, azimuth = 0, unused = 0;
        // The inverse functions give lengths in NM, hence the × 1852 for metres.
        ASSERT_TRUE(geometry == 1 ? m_sdk->inverseGeodesic(from.position, to.position, length, azimuth, unused)
                                  : m_sdk->inverseRhumb(from.position, to.position, length, azimuth, unused));
        for (std::size_t k = 1; k < 10; ++k) {
            SCOPED_TRACE(k);
            double along = 0, bearing = 0;
            ASSERT_TRUE(geometry == 1 ? m_sdk->inverseGeodesic(from.position, points[k], along, bearing, unused)
                                      : m_sdk->inverseRhumb(from.position, points[k], along, bearing, unused));
            EXPECT_NEAR(along * 1852.0, length * 1852.0 * static_cast<double>(k) / 10.0, 1.0);
            // The off-track distance is the distance along the leg times the sine of the bearing's
            // difference from the leg's start azimuth. It must stay under 1 m for each inner
            // point.
            double const offTrack = along * 1852.0 * std::sin((bearing - azimuth) * M_PI / 180.0);
            EXPECT_LT(std::abs(offTrack), 1.0);
        }
        expectNear(points.front(), from.position);
        expectNear(points.back(), to.position);
    }
}

TEST_F(RouteXtdTest, WarningStatesOfTheLimitsAndTheTurnRadius)
{
    VesselSettings* vessel = m_owner->vesselSettings();
    vessel->setSetting(VesselSettings::TURN_RADIUS, 0.4, false);
    m_vessel = vessel;
    open({{-30.0, -20.5}, {-30.0, -19.5}});
    Waypoint& first = edited()->waypoints[0];
    // The port limit equals the route's 926 m minimum distance, and the starboard limit is just
    // above it. The first argument picks the side, and the two sides give 0 and 1.
    first.xtdPort = 0.5; // the minimum distance, 926 m
    first.xtdStarboard = 0.51;
    EXPECT_EQ(m_model.getXtdStatus(true, 0), 0);
    EXPECT_EQ(m_model.getXtdStatus(false, 0), 1);
    // A turn radius equal to the vessel's 0.4 passes, and 0.41 fails.
    first.turnRadius = 0.4;
    EXPECT_TRUE(m_model.getTurnRadiusStatus(0));
    first.turnRadius = 0.41;
    EXPECT_FALSE(m_model.getTurnRadiusStatus(0));
    EXPECT_FALSE(m_log->contains(ERROR, "bad index"));
    // Row 2 is past the two waypoints: status 0 and "bad index". A negative row also fails.
    EXPECT_EQ(m_model.getXtdStatus(true, 2), 0);
    EXPECT_TRUE(m_log->contains(ERROR, "bad index"));
    EXPECT_FALSE(m_model.getTurnRadiusStatus(-1));
}

// ---- the check from the editor

class RouteCheckFromEditorTest : public RoutesEditorTest {
protected:
    void SetUp() override
    {
        RoutesEditorTest::SetUp();
        // The check grades waypoint 1 with one hazard, or fails when told to.
        m_model.setRouteCheck([this](std::shared_ptr<Route> route, std::vector<std::shared_ptr<WaypointCheckResult>>& results) {
                               m_checkedUid = route->uid;
                               if (m_failing)
                                   return false;
                               for (std::size_t k = 0; k < route->waypoints.size(); ++k) {
                                   auto result = std::make_shared<WaypointCheckResult>();
                                   result->status = k == 1 ? 3 : 1;
                                   if (k == 1)
                                       result->hazards.push_back(std::make_shared<sim::SimChartObject>(
                                           159, std::map<int, QVariant>{}, std::vector<QGeoCoordinate>{{60.0, 5.0}}));
                                   results.push_back(result);
                               }
                               return true;
                           });
    }
    // DangerRole of every row, in row order.
    std::vector<int> grades() const
    {
        std::vector<int> found;
        for (int row = 0; row < m_model.rowCount(); ++row)
            found.push_back(m_model.index(row, 0).data(RoutesEditModel::DangerRole).toInt());
        return found;
    }
    bool m_failing = false;
    std::wstring m_checkedUid;
};

TEST_F(RouteCheckFromEditorTest, TheChecksSwitchedOff)
{
    edit();
    // With every check on, the list is empty. Turning off the buoy check and the restricted-area
    // filter gives both names in the order shown.
    EXPECT_TRUE(m_model.getOffCheckSettings().isEmpty());
    RouteCheckSettingsParams& settings = edited()->checkSettings;
    settings.isNeedBouyCheck = false;
    settings.filters[GcRestrictedArea] = false;
    EXPECT_EQ(m_model.getOffCheckSettings(), (QStringList{"Restricted area", "Safe Water Buoys"}));
    // An unnamed filter code adds a third entry, and "Safe Water Buoys" stays last.
    settings.filters[GroundCheckFilters(100)] = false;
    EXPECT_EQ(m_model.getOffCheckSettings().size(), 3);
    EXPECT_EQ(m_model.getOffCheckSettings().last(), "Safe Water Buoys");
}

TEST_F(RouteCheckFromEditorTest, CheckShowHazardsAndDropTheResultsWithADrop)
{
    edit();
    // Before any check there are no hazards, so the index stays -1.
    m_model.btnShowDangersClicked(1);
    EXPECT_EQ(m_model.getHazardsWpIndex(), -1);

    m_model.btnCheckRouteClicked();
    EXPECT_TRUE(m_model.isBusy());
    ASSERT_TRUE(idle());
    // The check runs on the working copy, not on R1.
    EXPECT_EQ(m_checkedUid, L"EditableRoute_R1");
    EXPECT_EQ(grades(), (std::vector<int>{1, 3, 1}));
    m_model.btnShowDangersClicked(1);
    EXPECT_EQ(m_model.getHazardsWpIndex(), 1);
    EXPECT_GT(m_model.hazardsModel()->rowCount(), 0);
    // -1 means the list closed; the index of the last waypoint shown stays.
    m_model.btnShowDangersClicked(-1); // the list closed
    EXPECT_EQ(m_model.getHazardsWpIndex(), 1);

    QSignalSpy changed(&m_model, &QAbstractItemModel::dataChanged);
    // A drop changes the route, so the grades are cleared to 0 and the rows' DangerRole is
    // signalled.
    EXPECT_TRUE(m_model.movePoint(element(RouteElement::Waypoint, 1, {340, 260}), true));
    EXPECT_EQ(grades(), (std::vector<int>{0, 0, 0}));
    bool dangerNotified = false;
    for (auto const& arguments : changed)
        dangerNotified |= arguments.at(2).value<QVector<int>>().contains(RoutesEditModel::DangerRole);
    EXPECT_TRUE(dangerNotified);
}

TEST_F(RouteCheckFromEditorTest, AFailedCheckIsLoggedAndLeavesNoGrades)
{
    edit();
    m_failing = true;
    // A failed check logs and leaves every row ungraded.
    m_model.btnCheckRouteClicked();
    ASSERT_TRUE(idle());
    EXPECT_TRUE(m_log->contains(ERROR, "failed to check route"));
    EXPECT_EQ(grades(), (std::vector<int>{0, 0, 0}));
}

TEST_F(RouteCheckFromEditorTest, AnEditDuringTheCheckDropsItsResults)
{
    edit();
    m_model.btnCheckRouteClicked();
    // An edit while the check runs makes its results stale, so they are dropped with an info line
    // and no grade is set.
    m_model.wpDataNewValue({0}, "plannedSpeedRole", 14.0);
    ASSERT_TRUE(idle());
    EXPECT_EQ(grades(), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(m_log->contains(velmora::logger::INFO, "route check results dropped"));
}

} // namespace
} // namespace scenetest
