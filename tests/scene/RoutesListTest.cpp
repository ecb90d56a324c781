// The route list over the route store, the stand-in chart engine and an in-memory routes module:
// its rows and cells, the route on the chart, the editor's working copies, the check, the
// departure time, and the route files on removable media (search, import, export).

#include "EditingFixture.h"

#include "FakeRoutesDatabase.h"
#include "FileSizeLimit.h"
#include "HostileMedium.h"
#include "RenameProbe.h"
#include "RtzFile.h"
#include "SimRouteEditor.h"
#include "app/Wiring.h"
#include "planning/RoutesEditModel.h"
#include "planning/RoutesEncsModel.h"
#include "planning/RoutesListModel.h"
#include "voyage/Routes.h"
#include "voyage/VoyageProcessor.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThreadPool>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

namespace scenetest {
namespace {

using velmora::ecs::Routes;
using velmora::ecs::gui::RoutesEditModel;
using velmora::ecs::gui::RoutesListModel;
using velmora::logger::ERROR;

// The fixed time, in seconds, that the route store's clock getter returns, so stamps the store
// makes do not follow the real clock.
constexpr qint64 kListClockNow = 1'700'000'000;

// The routes module with its route files: imports read RTZ or RTZP, exports write
// "<route name>.rtz" into the folder; a refused export writes nothing. `leaves` stands for a
// routes module that reports an export done and left that content as the file (a full medium
// under a writer that did not look at what it wrote).
class FileRoutesManager : public FakeRoutesDatabaseManager {
public:
    // Writes folder/<stem>.rtz, with the stem taken from sim::rtz::fileStem of the route name.
    // With leaves set, it writes those bytes instead and reports success only if all of them were
    // written, whatever they hold. Otherwise refuseExport makes it return false without touching
    // the medium.
    bool exportRoute(QString const& folder, Route const& route, int) override
    {
        QString const path = QDir(folder).filePath(sim::rtz::fileStem(route.name) + ".rtz");
        if (leaves) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(*leaves) == leaves->size();
        }
        return !refuseExport && sim::rtz::writeFile(path, route, false);
    }
    // Reads only the file's version and change time through sim::rtz; the reason text is dropped.
    bool readRouteFile(QString const& path, bool zipped, std::int32_t& version, std::int64_t& changeTime) override
    {
        QString reason;
        return sim::rtz::readVersion(path, zipped, version, changeTime, reason);
    }
    // Reads the whole route, gives it the uid the caller chose and stores it in the fake database.
    // A file that does not parse returns false and stores nothing.
    bool importRoute(QString const& path, std::wstring& newUid, bool zipped, std::wstring const&) override
    {
        Route route;
        QString reason;
        if (!sim::rtz::readFile(path, zipped, route, reason))
            return false;
        route.uid = newUid;
        db->store(route);
        return true;
    }
    // Read only when leaves is empty.
    bool refuseExport = false;
    std::optional<QByteArray> leaves;
};

// The GUI shell with the test window's main scene, the route editor and the route list.
class ListGui : public velmora::ecs::gui::GuiBase {
public:
    ListGui() : GuiBase(nullptr) {}
    bool initializeWindow(QQmlApplicationEngine*) override { return true; }
    // Returns the window's main scene only for the first scene named "main"; every other request
    // gets null.
    QObject* getScene(QString const& name, unsigned n) const override
    {
        return n == 0 && name == QLatin1String("main") ? main : nullptr;
    }
    QObject* main = nullptr;
};

// UTC seconds for a date and time; at(2026, 5, 1, 10, 0) is the 01.05.2026 10:00 the rows expect.
qint64 at(int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC).toSecsSinceEpoch();
}

// A route of waypoints `legNm` apart northwards (and half a metre more, so that a leg's sailing
// time is not truncated to the second before), each leg at `speeds[i]`.
std::shared_ptr<Route> makeRoute(std::wstring const& uid, std::wstring const& name, std::int64_t created,
                                 std::vector<double> const& speeds, double legNm = 12.0)
{
    // One waypoint per speed, so a route with no speeds has no waypoints.
    auto route = std::make_shared<Route>();
    route->uid = uid;
    route->name = name;
    route->createdTime = created;
    QGeoCoordinate position(60.0, 4.8);
    for (std::size_t i = 0; i < speeds.size(); ++i) {
        Waypoint waypoint;
        waypoint.position = position;
        waypoint.plannedSpeed = speeds[i];
        route->waypoints.push_back(waypoint);
        // Azimuth 0 runs due north, so legs keep one longitude and their lengths add up: speeds
        // {8, 8, 8} give two legs, 24 NM.
        position = position.atDistanceAndAzimuth(legNm * 1852.0 + 0.5, 0.0);
    }
    return route;
}

class RoutesListTest : public EditingFixture {
protected:
    void SetUp() override
    {
        EditingFixture::SetUp();
        // The shell gets the window's main scene and both models before either model is given its
        // access.
        m_shell.main = m_main;
        m_shell.routesEditModel = &m_editor;
        m_shell.routesListModel = &m_list;
        m_chart = std::make_shared<sim::SimRouteEditor>(QString(), std::vector<QGeoCoordinate>{},
                                                        std::vector<sim::SimEventMark>{});
        m_sdk->routes().setRoute(m_chart);
        // The store writes through m_files, has no other services and reads the fixed clock.
        m_routes.setAccess({[this] { return std::static_pointer_cast<IRoutesDatabaseManager>(m_files); },
                            [] { return nullptr; }, [] { return nullptr; }, [] { return kListClockNow; }});
        m_editor.setAccess({[this] { return m_store; }, [] { return nullptr; }, [this] { return &m_shell; }, [] { return nullptr; }});
        // The editor is initialised before any route is added, so a working copy added later
        // reaches it.
        m_editor.initialize();
        m_list.setAccess(access());
        // The media root exists from the start; each folder made in it later counts as one medium.
        QDir().mkpath(mediaRoot());
    }

    // Builds a fresh access on each call, so a test can copy it, change one getter and hand it to
    // setAccess.
    RoutesListModel::Access access()
    {
        RoutesListModel::Access access;
        access.routes = [this] { return m_store; };
        access.gui = [this] { return &m_shell; };
        access.sdk = [this] { return std::shared_ptr<ISdkManager>(m_sdk); };
        access.voyageProcessor = [] { return nullptr; };
        access.databaseManager = [this] { return std::static_pointer_cast<IRoutesDatabaseManager>(m_files); };
        access.ecsSettings = [this] { return &ecs(); };
        // Read on each call, so a test that changes m_format sees the change the next time the
        // model reads the format.
        access.dateFormat = [this] { return m_format; };
        // Every subfolder of the media root is a medium, listed by its full path; plain files
        // there are not media.
        access.media = [this] {
            QStringList media;
            for (QString const& name : QDir(mediaRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                media << mediaRoot() + "/" + name;
            return media;
        };
        access.searchRoots = [this] { return QStringList{mediaRoot()}; };
        // Returns false when the check is to fail. Otherwise every waypoint gets the same shared
        // result, graded m_checkGrade.
        access.checkRoute = [this](std::shared_ptr<Route> route, std::vector<std::shared_ptr<WaypointCheckResult>>& results) {
            if (!m_checkSucceeds)
                return false;
            auto result = std::make_shared<WaypointCheckResult>();
            result->status = m_checkGrade;
            results.assign(route->waypoints.size(), result);
            // As the store's own check does: the grade reaches the listed route on the GUI thread.
            QMetaObject::invokeMethod(
                m_store, [store = m_store, uid = QString::fromStdWString(route->uid), results] { store->setRouteStatus(uid, results); },
                Qt::QueuedConnection);
            return true;
        };
        return access;
    }

    QString mediaRoot() const { return m_dir.filePath("media"); }
    // Column 0 of the row as text; a missing value reads as an empty string.
    QString cell(int row, int role) const { return m_list.data(m_list.index(row, 0), role).toString(); }
    QStringList names() const
    {
        QStringList found;
        for (int row = 0; row < m_list.rowCount(); ++row)
            found << cell(row, RoutesListModel::NameRole);
        return found;
    }
    // Waits for the distance and ETA computations of every row.
    ::testing::AssertionResult computed(int row, double distance)
    {
        // Polls until the row's distance is within 0.01 NM of the value given, for example 12.0
        // for one 12 NM leg.
        return testsupport::waitFor(
            [&] { return std::abs(m_list.data(m_list.index(row, 0), RoutesListModel::DistanceRole).toDouble() - distance) < 0.01; },
            "the route's distance");
    }
    // Lets the computations started so far end and hand back their results.
    static void settle()
    {
        // Waits for every task of the global pool, then handles queued events so the tasks'
        // results reach their rows.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }
    // addRoute must succeed for the test to go on; the list then follows the store's announcement.
    void add(std::shared_ptr<Route> const& route) { ASSERT_TRUE(m_routes.addRoute(route)); }
    // Makes the folders on the way. The content defaults to a single byte, which is enough for a
    // search that only lists files.
    void writeFile(QString const& relative, QByteArray const& content = "x")
    {
        QString const path = mediaRoot() + "/" + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    void writeRouteFile(QString const& relative, std::wstring const& name, bool zipped)
    {
        QString const path = mediaRoot() + "/" + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        // A readable route file of two waypoints 12 NM apart, zipped when an RTZP is wanted.
        ASSERT_TRUE(sim::rtz::writeFile(path, *makeRoute(L"", name, 0, {10, 10}), zipped));
    }
    // Starts a search and waits until the model reports its end.
    QStringList search()
    {
        // The spy is set before the scan, so a search that ends at once is still seen.
        QSignalSpy ended(&m_list, &RoutesListModel::stopImportRoutesSearching);
        m_list.btnScanRoutesClicked();
        EXPECT_TRUE(testsupport::waitFor([&] { return !ended.isEmpty(); }, "the end of the search"));
        QStringList found = m_list.importRoutePathes();
        // Sorted, so tests can compare against a fixed order.
        found.sort();
        return found;
    }

    ListGui m_shell;
    std::shared_ptr<sim::SimRouteEditor> m_chart;
    std::shared_ptr<FileRoutesManager> m_files = std::make_shared<FileRoutesManager>();
    Routes m_routes{nullptr};
    // The access getters hand out m_store, which points at the fixture's own store.
    Routes* m_store = &m_routes;
    RoutesEditModel m_editor{nullptr, [this] { return std::shared_ptr<ISdkManager>(m_sdk); }};
    RoutesListModel m_list;
    // Declared after m_list, so it is built after the model it watches and only warns.
    QAbstractItemModelTester m_tester{&m_list, QAbstractItemModelTester::FailureReportingMode::Warning};
    QString m_format = QStringLiteral("dd.MM.yyyy");
    bool m_checkSucceeds = true;
    // The grade the fake check gives every waypoint; the check test sets RouteAlarm.
    int m_checkGrade = RouteClear;
};

struct RowCase {
    char const* what;
    std::vector<double> speeds; // one a waypoint
    // Stay at each waypoint in seconds; 600 is ten minutes.
    std::vector<std::int32_t> stays;
    // Departure in seconds, where 0 means none and shows as dashes.
    qint64 etd;
    qint64 changed;
    // The first waypoint's position as the list formats it; it has no value for a route without
    // waypoints.
    QVariant from;
    double distance;
    char const* etdText;
    char const* etaText;
    char const* changedText;
};

TEST_F(RoutesListTest, RowsShowTheRouteTheirWayEvenAtTheEdges)
{
    qint64 const ten = at(2026, 5, 1, 10, 0);
    // Traced: two 12 NM legs at 8 kn take 3 h, and the 600 s stay at the middle waypoint adds 10
    // min, so 10:00 becomes 13:10. One leg at 8 kn takes 1.5 h and the 900 s stays at both ends
    // add nothing, giving 11:30. A leg at speed 0 leaves the arrival unknown.
    std::vector<RowCase> const cases = {
        {"no waypoints", {}, {}, ten, 0, QVariant(), 0.0, "01.05.2026 10:00", "--.--.---- --:--", "N/D"},
        {"one waypoint", {8}, {0}, ten, ten, "60°00.000'N 004°48.000'E", 0.0, "01.05.2026 10:00", "--.--.---- --:--",
         "01.05.2026 10:00"},
        {"no departure", {8, 8, 8}, {0, 0, 0}, 0, 0, "60°00.000'N 004°48.000'E", 24.0, "--.--.---- --:--",
         "--.--.---- --:--", "N/D"},
        {"two legs and a stay", {8, 8, 8}, {0, 600, 0}, ten, 0, "60°00.000'N 004°48.000'E", 24.0, "01.05.2026 10:00",
         "01.05.2026 13:10", "N/D"},
        {"stays at the ends are not sailed", {8, 8}, {900, 900}, ten, 0, "60°00.000'N 004°48.000'E", 12.0,
         "01.05.2026 10:00", "01.05.2026 11:30", "N/D"},
        {"no speed on the first leg", {0, 8, 8}, {0, 0, 0}, ten, 0, "60°00.000'N 004°48.000'E", 24.0,
         "01.05.2026 10:00", "--.--.---- --:--", "N/D"},
        {"no speed on a later leg", {8, 0, 8}, {0, 0, 0}, ten, 0, "60°00.000'N 004°48.000'E", 24.0,
         "01.05.2026 10:00", "--.--.---- --:--", "N/D"},
    };
    // Initialised before any route exists, so each row arrives through the store's announcement.
    m_list.initialize();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        RowCase const& c = cases[i];
        SCOPED_TRACE(c.what);
        // Creation times 0, 1, 2 and so on keep the rows in case order, so row i is case i.
        auto route = makeRoute(L"R" + std::to_wstring(i), L"Route_" + std::to_wstring(i), static_cast<qint64>(i), c.speeds);
        for (std::size_t w = 0; w < c.stays.size(); ++w)
            route->waypoints[w].stayTime = c.stays[w];
        route->etd = c.etd;
        route->changedTime = c.changed;
        add(route);
        int const row = static_cast<int>(i);
        // Distance and ETA are computed on the thread pool, so settle lets them finish before the
        // checks.
        settle();
        EXPECT_NEAR(m_list.data(m_list.index(row, 0), RoutesListModel::DistanceRole).toDouble(), c.distance, 0.01);
        EXPECT_EQ(m_list.data(m_list.index(row, 0), RoutesListModel::FromRole), c.from);
        // From and To are either both present or both absent.
        EXPECT_EQ(m_list.data(m_list.index(row, 0), RoutesListModel::ToRole).isValid(), c.from.isValid());
        EXPECT_EQ(cell(row, RoutesListModel::EtdRole), c.etdText);
        EXPECT_EQ(cell(row, RoutesListModel::EtaRole), c.etaText);
        EXPECT_EQ(cell(row, RoutesListModel::TimeChangedRole), c.changedText);
        EXPECT_EQ(cell(row, RoutesListModel::UidRole), QString::fromStdWString(route->uid));
        // TimeRole reads 0 in every case.
        EXPECT_EQ(m_list.data(m_list.index(row, 0), RoutesListModel::TimeRole), QVariant(0));
    }
    // Role 300 is not one of the list's roles, and row 99 lies past the end; both give no value.
    EXPECT_FALSE(m_list.data(m_list.index(0, 0), 300).isValid());
    EXPECT_FALSE(m_list.data(m_list.index(99, 0), RoutesListModel::NameRole).isValid());
}

TEST_F(RoutesListTest, RowsFollowTheStoreInCreationOrder)
{
    // Both routes are added before initialize and out of creation order; initialize lists them by
    // creation time.
    add(makeRoute(L"B", L"Second", 200, {10, 10}));
    add(makeRoute(L"A", L"First", 100, {10, 10}));
    m_list.initialize();
    EXPECT_EQ(names(), (QStringList{"First", "Second"}));
    // The same creation time: the route announced later goes first.
    add(makeRoute(L"C", L"Twin", 200, {10, 10}));
    EXPECT_EQ(names(), (QStringList{"First", "Twin", "Second"}));
    // The EditableRoute_ prefix marks a working copy, which the list leaves out even with the
    // oldest creation time.
    add(makeRoute(L"EditableRoute_X", L"Draft", 50, {10, 10}));
    EXPECT_EQ(names(), (QStringList{"First", "Twin", "Second"}));
    // Deleting from the store removes the row at once.
    ASSERT_TRUE(m_routes.deleteRoute("C"));
    EXPECT_EQ(names(), (QStringList{"First", "Second"}));
}

TEST_F(RoutesListTest, AWorkingCopyIsNotListedAndOpensTheEditor)
{
    m_list.initialize();
    QSignalSpy pages(&m_list, &RoutesListModel::widgetModeChanged);
    // The working copy goes to the editor instead of the list, and widgetMode becomes 1.
    add(makeRoute(L"EditableRoute_7", L"Draft", 50, {10, 10}));
    EXPECT_EQ(m_list.rowCount(), 0);
    ASSERT_TRUE(m_editor.isEditing());
    EXPECT_EQ(m_editor.editableRoute()->name, L"Draft");
    EXPECT_EQ(m_list.widgetMode(), 1);
}

TEST_F(RoutesListTest, DeletingAShownRouteHidesItBeforeTheRowGoes)
{
    add(makeRoute(L"A", L"First", 100, {10, 10}));
    m_list.initialize();
    m_list.btnShowRouteClicked(0);
    EXPECT_TRUE(m_list.data(m_list.index(0, 0), RoutesListModel::ShowRole).toBool());
    ASSERT_EQ(m_sdk->routes().shownRoutes(), (std::vector<std::wstring>{L"A"}));
    // Starts as a non-empty marker, so an empty value afterwards shows both that the signal fired
    // and that nothing was drawn at that moment.
    std::vector<std::wstring> shownWhenRemoved{L"not removed"};
    QObject::connect(&m_list, &RoutesListModel::rowsAboutToBeRemoved, [&] { shownWhenRemoved = m_sdk->routes().shownRoutes(); });
    m_list.btnDeleteRouteClicked(0);
    EXPECT_TRUE(shownWhenRemoved.empty());
    EXPECT_EQ(m_list.rowCount(), 0);
    // The route is also gone from the database behind the store.
    EXPECT_EQ(m_files->db->stored(L"A"), nullptr);
}

// Shown from the list, a route comes whole into the chart's view and fills most of it: a long
// passage off the chart's present view as much as a search pattern of a mile or two, which
// before would have been a dot; with the bottom panel open (the routes list itself), into the
// part of the chart the panel leaves uncovered.
TEST_F(RoutesListTest, AShownRouteComesWholeIntoTheChartsView)
{
    struct Case {
        char const* what;
        double legNm;
        int waypoints;
        double covered; // pixels of the chart's bottom under the bottom panel
    };
    Case const cases[] = {{"a passage of 60 NM", 20.0, 4, 0.0},
                          {"a search pattern of 1.5 NM", 0.5, 4, 0.0},
                          {"a passage with the bottom panel open", 20.0, 4, 250.0}};
    // The scale is set once before the cases, so each fit comes from showing the route and not
    // from the starting view.
    ASSERT_TRUE(mainScene().setScale(50000));
    int row = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // coveredHeight on the main scene gives the pixels of the chart's bottom that the panel
        // hides; 0 leaves the whole chart free.
        m_main->setProperty("coveredHeight", c.covered);
        std::shared_ptr<Route> const route =
            makeRoute(std::to_wstring(row), L"Route", 100 + row, std::vector<double>(std::size_t(c.waypoints), 10.0), c.legNm);
        add(route);
        // initialize runs once, after the first route; later routes join through the store.
        if (row == 0)
            m_list.initialize();
        ASSERT_EQ(m_list.rowCount(), row + 1);
        m_list.btnShowRouteClicked(row);
        // The view is the chart minus the covered strip, so with 250 px covered the route must lie
        // above the panel.
        QRectF const view(0, 0, m_main->width(), m_main->height() - c.covered);
        QRectF drawn;
        for (Waypoint const& waypoint : route->waypoints) {
            QPointF const at = pixel(waypoint.position);
            EXPECT_TRUE(view.contains(at)) << at.x() << "," << at.y();
            // Each waypoint becomes a tiny rectangle united into the drawn extent. A zero-size
            // QRectF is null, and united ignores null rectangles, so it would be lost.
            drawn = drawn.isNull() ? QRectF(at, QSizeF(0.001, 0.001)) : drawn.united(QRectF(at, QSizeF(0.001, 0.001)));
        }
        // Height is checked because every leg runs north; the route must span more than half the
        // free view, not a dot in it.
        EXPECT_GT(drawn.height(), 0.5 * view.height()) << "the route fills the chart, not a corner of it";
        ++row;
    }
}

// While the voyage runs the engine draws the route it monitors: that route's eye is open without
// a press, a press takes away only a planned drawing the eye had added, and the eye closes with
// the voyage's end.
TEST_F(RoutesListTest, TheEyeOfTheMonitoredRouteIsOpenWhileTheVoyageRuns)
{
    auto const monitored = makeRoute(L"B", L"Second", 200, {10, 10});
    add(makeRoute(L"A", L"First", 100, {10, 10}));
    add(monitored);
    // A real voyage processor without a parent; the list reaches it only through this access.
    velmora::ecs::voyage::VoyageProcessor processor{nullptr};
    RoutesListModel::Access withVoyage = access();
    withVoyage.voyageProcessor = [&processor] { return &processor; };
    m_list.setAccess(withVoyage);
    // followVoyage ties the list to the processor, so setVoyage changes rows without any press.
    velmora::ecs::wiring::followVoyage(m_list, &processor);
    m_list.initialize();
    auto const eye = [this](int row) { return m_list.data(m_list.index(row, 0), RoutesListModel::ShowRole).toBool(); };
    ASSERT_EQ(names(), (QStringList{"First", "Second"}));
    EXPECT_FALSE(eye(1));

    QSignalSpy changed(&m_list, &RoutesListModel::dataChanged);
    // Starting the voyage on Second opens its eye and announces ShowRole, while First's eye stays
    // closed.
    processor.setVoyage(monitored);
    EXPECT_FALSE(eye(0));
    EXPECT_TRUE(eye(1));
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(changed.back().at(2).value<QVector<int>>().contains(RoutesListModel::ShowRole));

    // Hiding the monitored route makes no hideRoute call on the engine.
    m_list.btnHideRouteClicked(1);
    EXPECT_TRUE(eye(1)) << "the monitored route stays drawn";
    EXPECT_TRUE(m_sdk->routes().journal().calls("hideRoute").empty());
    // A press now adds a planned drawing on the engine beside the voyage's own.
    m_list.btnShowRouteClicked(1);
    EXPECT_EQ(m_sdk->routes().shownRoutes(), (std::vector<std::wstring>{L"B"}));
    // This hide removes only that planned drawing; the eye stays open for the voyage.
    m_list.btnHideRouteClicked(1);
    EXPECT_TRUE(m_sdk->routes().shownRoutes().empty());
    EXPECT_TRUE(eye(1));

    changed.clear();
    // Ending the voyage closes the eye and announces the change.
    processor.setVoyage(nullptr);
    EXPECT_FALSE(eye(1));
    EXPECT_FALSE(changed.isEmpty());
}

TEST_F(RoutesListTest, RefusalsAreLoggedAndChangeNothing)
{
    m_list.initialize();
    // Each call is refused on the empty list, and the four log checks below match the different
    // wordings used.
    m_list.btnDeleteRouteClicked(0);
    m_list.btnShowRouteClicked(-1);
    EXPECT_FALSE(m_list.btnActivateRouteClicked(0));
    EXPECT_EQ(m_list.getRouteNameByIndex(3), "N/D");
    m_list.btnCheckRouteClicked(5);
    EXPECT_TRUE(m_log->contains(ERROR, "route index invalid"));
    EXPECT_TRUE(m_log->contains(ERROR, "index invalid"));
    EXPECT_TRUE(m_log->contains(ERROR, "invalid index"));
    EXPECT_TRUE(m_log->contains(ERROR, "bad index"));
    // With a row present, activation now fails for another reason: this access gives no voyage
    // processor.
    add(makeRoute(L"A", L"First", 100, {10, 10}));
    EXPECT_FALSE(m_list.btnActivateRouteClicked(0));
    EXPECT_TRUE(m_log->contains(ERROR, "voyage processor is nullptr"));
    EXPECT_FALSE(m_list.btnDeactivateRouteClicked());
    EXPECT_TRUE(m_log->contains(ERROR, "voyageProcessor is nullptr"));
}

TEST_F(RoutesListTest, CheckStatusAnswersTheActivationQuestion)
{
    struct Case {
        std::int32_t status;
        int answer;
    };
    // Not checked answers 1, clear answers 0, and every graded status answers 2.
    for (Case const c : {Case{RouteNotChecked, 1}, Case{RouteClear, 0}, Case{RouteXtdOrGeometry, 2},
                         Case{RouteWarning, 2}, Case{RouteAlarm, 2}}) {
        // Each route's creation time is its status value, and the rows sort by creation time.
        auto route = makeRoute(L"S" + std::to_wstring(c.status), L"S", c.status, {10, 10});
        route->checkStatus = c.status;
        add(route);
    }
    m_list.initialize();
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(m_list.getRouteCheckStatus(row), (std::vector<int>{1, 0, 2, 2, 2})[static_cast<std::size_t>(row)]);
    }
    // Out of range in either direction answers -1.
    EXPECT_EQ(m_list.getRouteCheckStatus(5), -1);
    EXPECT_EQ(m_list.getRouteCheckStatus(-1), -1);
}

TEST_F(RoutesListTest, OnlyLatinNamesCanBeSentAndNewNamesAreFree)
{
    // Only Route_1 passes; the empty name, a space, Cyrillic letters and a hyphen are each
    // refused.
    std::vector<std::pair<std::wstring, bool>> const names = {
        {L"", false}, {L"a b", false}, {L"Пути", false}, {L"Route_1", true}, {L"x-y", false}};
    for (std::size_t i = 0; i < names.size(); ++i)
        add(makeRoute(L"N" + std::to_wstring(i), names[i].first, static_cast<qint64>(i), {}));
    m_list.initialize();
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(QString::fromStdWString(names[i].first).toStdString());
        EXPECT_EQ(m_list.isValidRouteNameByIndex(static_cast<int>(i)), names[i].second);
    }
    // While no route has the base name it is free. Each taken name moves the proposal to the next
    // number: New route 1, then New route 2.
    EXPECT_EQ(m_list.newRouteName(), "New route");
    add(makeRoute(L"M1", L"New route", 10, {}));
    EXPECT_EQ(m_list.newRouteName(), "New route 1");
    add(makeRoute(L"M2", L"New route 1", 11, {}));
    EXPECT_EQ(m_list.newRouteName(), "New route 2");
}

TEST_F(RoutesListTest, TheCheckOfARowReportsAndItsIconFollows)
{
    // The name holds markup, which the info text must escape.
    auto route = makeRoute(L"A", L"Fjord <b>x</b>", 100, {10, 10});
    add(route);
    m_list.initialize();
    QSignalSpy started(&m_list, &RoutesListModel::startCheckRoute);
    QSignalSpy stopped(&m_list, &RoutesListModel::stopCheckRoute);
    QSignalSpy infos(&m_list, &RoutesListModel::showInfo);
    QSignalSpy changed(&m_list, &RoutesListModel::dataChanged);
    // The check grades every waypoint RouteAlarm, and DangerRole shows it once the queued status
    // has arrived.
    m_checkGrade = RouteAlarm;
    m_list.btnCheckRouteClicked(0);
    EXPECT_EQ(started.count(), 1);
    // The check ends asynchronously, so the test waits for stopCheckRoute.
    ASSERT_TRUE(testsupport::waitFor([&] { return !stopped.isEmpty(); }, "the end of the check"));
    ASSERT_EQ(infos.count(), 1);
    // A name from a route file never becomes markup in the rich-text strip.
    EXPECT_EQ(infos.at(0).at(0).toString(), "Route \"Fjord &lt;b&gt;x&lt;/b&gt;\" checked.");
    EXPECT_EQ(m_list.data(m_list.index(0, 0), RoutesListModel::DangerRole).toInt(), RouteAlarm);
    bool dangerAnnounced = false;
    // Any of the signalled changes may carry DangerRole, but at least one must.
    for (auto const& arguments : changed)
        dangerAnnounced |= arguments.at(2).value<QVector<int>>().contains(RoutesListModel::DangerRole);
    EXPECT_TRUE(dangerAnnounced);

    // A failing check still ends with stopCheckRoute and gives the error as the second message.
    m_checkSucceeds = false;
    m_list.btnCheckRouteClicked(0);
    ASSERT_TRUE(testsupport::waitFor([&] { return stopped.count() == 2; }, "the end of the second check"));
    EXPECT_EQ(infos.at(1).at(0).toString(), "An error occurred while checking the route.");
}

TEST_F(RoutesListTest, ExcludedChecksAreListedForTheDialog)
{
    auto route = makeRoute(L"A", L"Fjord", 100, {10, 10});
    add(route);
    auto excluded = makeRoute(L"B", L"Sound", 200, {10, 10});
    // Two checks are turned off, one hazard filter and the buoy check; the other route keeps all
    // checks on and gives an empty list.
    excluded->checkSettings.filters[GcRestrictedArea] = false;
    excluded->checkSettings.isNeedBouyCheck = false;
    add(excluded);
    m_list.initialize();
    EXPECT_TRUE(m_list.getOffCheckSettings(0).isEmpty());
    QStringList const off = m_list.getOffCheckSettings(1);
    ASSERT_EQ(off.size(), 2);
    // The hazard filter's text comes first, then the buoy check's.
    EXPECT_EQ(off.at(0), Routes::getTrStringFromHazard(GcRestrictedArea));
    EXPECT_EQ(off.at(1), "Safe Water Buoys");
}

TEST_F(RoutesListTest, ANewDepartureIsSavedAndTheArrivalFollows)
{
    add(makeRoute(L"A", L"Fjord", 100, {8, 8}));
    m_list.initialize();
    // Waits for the first distance, so the ETA read later comes from the new departure.
    ASSERT_TRUE(computed(0, 12.0));
    QSignalSpy changed(&m_list, &RoutesListModel::dataChanged);
    // The new departure is 10:00; 12 NM at 8 kn take 1.5 h, so the ETA must become 11:30.
    m_list.setRouteEtd(0, at(2026, 5, 1, 10, 0));
    EXPECT_EQ(m_files->db->stored(L"A")->etd, at(2026, 5, 1, 10, 0));
    ASSERT_TRUE(testsupport::waitFor([&] { return cell(0, RoutesListModel::EtaRole) == "01.05.2026 11:30"; }, "the ETA"));

    // The format getter is changed before the setting, because the setting's change makes the
    // model reformat both time roles.
    m_format = "yyyy.MM.dd";
    changed.clear();
    // One change announces both time roles, now in yyyy.MM.dd.
    ecs().setSetting(velmora::ecs::settings::EcsSettings::UNITS_DATE_FORMAT, 1);
    ASSERT_FALSE(changed.isEmpty());
    QVector<int> const roles = changed.last().at(2).value<QVector<int>>();
    EXPECT_TRUE(roles.contains(RoutesListModel::EtdRole));
    EXPECT_TRUE(roles.contains(RoutesListModel::EtaRole));
    EXPECT_EQ(cell(0, RoutesListModel::EtdRole), "2026.05.01 10:00");
    EXPECT_EQ(cell(0, RoutesListModel::EtaRole), "2026.05.01 11:30");
}

// A task started for a row writes that route's row, also when routes were added before it
// while the task ran.
TEST_F(RoutesListTest, EachRowKeepsItsOwnDistanceWhileRoutesComeAndGo)
{
    m_list.initialize();
    // LATE is added to the empty list, so its task starts for row 0. Its two 30 NM legs make 60
    // NM.
    add(makeRoute(L"LATE", L"Long", 1000, {10, 10, 10}, 30.0));
    // Created at 0 to 19, every short route sorts before LATE at 1000, pushing it down a row each
    // time while its task runs. Each short route has one 1 NM leg.
    for (int i = 0; i < 20; ++i)
        add(makeRoute(L"E" + std::to_wstring(i), L"Short", i, {10, 10}, 1.0));
    // Deleting E3 moves every later row up one.
    ASSERT_TRUE(m_routes.deleteRoute("E3"));
    settle();
    // Every row must hold its own route's distance: 60 for LATE and 1 for the rest.
    for (int row = 0; row < m_list.rowCount(); ++row) {
        bool const isLong = cell(row, RoutesListModel::UidRole) == "LATE";
        EXPECT_NEAR(m_list.data(m_list.index(row, 0), RoutesListModel::DistanceRole).toDouble(), isLong ? 60.0 : 1.0, 0.01)
            << cell(row, RoutesListModel::UidRole).toStdString();
    }
}

TEST_F(RoutesListTest, ChartsByRouteOpensTheChartsPage)
{
    add(makeRoute(L"A", L"Fjord", 100, {10, 10}));
    m_list.initialize();
    // Opens mode 4 with the chart-cells model set to this row's route.
    m_list.btnChartsByRouteClicked(0);
    EXPECT_EQ(m_list.widgetMode(), 4);
    EXPECT_EQ(m_list.getEncsModel()->routeName(), "Fjord");
}

// ---- route files on removable media

TEST_F(RoutesListTest, TheSearchFindsRouteFilesOnTheMedia)
{
    // The files cover an upper-case extension, a nested folder, a name with text after .rtz,
    // another extension, a hidden file, a file in a hidden folder and a file under mmcblk0p1.
    writeFile("STICK/A.RTZ");
    writeFile("STICK/deep/b.rtzp");
    writeFile("STICK/c.rtz.old");
    writeFile("STICK/d.xml");
    writeFile("STICK/.e.rtz");
    writeFile("STICK/.hidden/f.rtz");
    writeFile("mmcblk0p1/g.rtz");
    QSignalSpy started(&m_list, &RoutesListModel::startImportRoutesSearching);
    QSignalSpy infos(&m_list, &RoutesListModel::showInfo);
    // This search is started here, and search() below asks again while it still runs.
    m_list.btnScanRoutesClicked();
    QStringList const found = search();
    EXPECT_EQ(started.count(), 1) << "a second request while one search runs starts nothing";
    // Found are A.RTZ, deep/b.rtzp and c.rtz.old. d.xml, both hidden entries and the file under
    // mmcblk0p1 are left out.
    EXPECT_EQ(found, (QStringList{mediaRoot() + "/STICK/A.RTZ", mediaRoot() + "/STICK/c.rtz.old",
                                  mediaRoot() + "/STICK/deep/b.rtzp"}));
    ASSERT_EQ(infos.count(), 1);
    EXPECT_EQ(infos.at(0).at(0).toString(), "Route Search Succeeded");
    // Cancelled at the end, so no search runs into teardown.
    m_list.btnCancelScanRoutesClicked();
}

enum class InPlaceOfARouteFile { NamedPipe, Device, Link };

class NotARegularRouteFile : public RoutesListTest, public ::testing::WithParamInterface<InPlaceOfARouteFile> {};

// Only regular files are listed to import: a named pipe or a device is no route file, and a link
// may stand for either (or lead off the medium).
TEST_P(NotARegularRouteFile, IsLeftOutOfTheList)
{
    writeFile("STICK/A.rtz");
    QString const path = mediaRoot() + "/STICK/special.rtz";
    // A link to a regular file on the same medium is still left out.
    if (GetParam() == InPlaceOfARouteFile::Link) {
        ASSERT_TRUE(QFile::link(mediaRoot() + "/STICK/A.rtz", path));
    } else {
        testsupport::SpecialFile const kind = GetParam() == InPlaceOfARouteFile::NamedPipe
                                                  ? testsupport::SpecialFile::NamedPipe
                                                  : testsupport::SpecialFile::Device;
        // Skipped where this kind of file cannot be made.
        if (QString const why = testsupport::specialFileUnavailable(kind); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(testsupport::makeSpecialFile(path, kind));
    }
    // Only the regular file is listed.
    EXPECT_EQ(search(), QStringList{mediaRoot() + "/STICK/A.rtz"});
    m_list.btnCancelScanRoutesClicked();
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotARegularRouteFile,
                         ::testing::Values(InPlaceOfARouteFile::NamedPipe, InPlaceOfARouteFile::Device,
                                           InPlaceOfARouteFile::Link),
                         [](auto const& info) {
                             // Names each instance; Link breaks out of the switch and takes the
                             // return after it.
                             switch (info.param) {
                             case InPlaceOfARouteFile::NamedPipe: return "NamedPipe";
                             case InPlaceOfARouteFile::Device: return "Device";
                             case InPlaceOfARouteFile::Link: break;
                             }
                             return "Link";
                         });

TEST_F(RoutesListTest, AFailedSearchSaysSoAndKeepsWhatItFound)
{
    writeFile("STICK/A.rtz");
    QSignalSpy infos(&m_list, &RoutesListModel::showInfo);
    RoutesListModel::Access withMissingRoot = access();
    // A root that does not exist makes the search report failure, yet the file under the first
    // root is still listed.
    withMissingRoot.searchRoots = [this] { return QStringList{mediaRoot(), mediaRoot() + "/gone"}; };
    m_list.setAccess(withMissingRoot);
    EXPECT_EQ(search(), QStringList{mediaRoot() + "/STICK/A.rtz"});
    ASSERT_EQ(infos.count(), 1);
    EXPECT_EQ(infos.at(0).at(0).toString(), "Route search failed");
    m_list.btnCancelScanRoutesClicked();
}

TEST_F(RoutesListTest, CancellingStopsTheWalkWithinOneEntry)
{
    for (int i = 0; i < 50; ++i)
        writeFile(QString("STICK/r%1.rtz").arg(i));
    std::atomic<int> entries{0};
    RoutesListModel::Access observed = access();
    // Called for each entry the walk visits and counts them; only the first entry is held, later
    // ones pass straight through.
    observed.searchEntry = [&](QString const&) {
        if (++entries == 1) {
            // Holds the walk at its first entry until the cancel has cleared the flag.
            for (int waited = 0; m_list.isSearching() && waited < 5000; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    m_list.setAccess(observed);
    QSignalSpy started(&m_list, &RoutesListModel::startImportRoutesSearching);
    m_list.btnScanRoutesClicked();
    // Waits until the walk is held at its first entry.
    ASSERT_TRUE(testsupport::waitFor([&] { return entries > 0; }, "the first entry"));
    // The count stays at one after the cancel, so the walk visited no further entry once freed.
    m_list.btnCancelScanRoutesClicked();
    EXPECT_EQ(entries.load(), 1);
    // With the plain access back, a new search starts, so the cancelled one no longer blocks it.
    m_list.setAccess(access());
    m_list.btnScanRoutesClicked();
    EXPECT_EQ(started.count(), 2);
    m_list.btnCancelScanRoutesClicked();
}

TEST_F(RoutesListTest, ImportedRouteFilesJoinTheList)
{
    writeRouteFile("STICK/A.RTZ", L"Alpha", false);
    writeRouteFile("STICK/b.rtzp", L"Bravo", true);
    // A broken file with an .rtz name is still found, making three paths.
    writeFile("STICK/c.rtz", "<route broken");
    m_list.initialize();
    QStringList const found = search();
    m_list.btnCancelScanRoutesClicked();
    ASSERT_EQ(found.size(), 3);
    QSignalSpy infos(&m_list, &RoutesListModel::showInfo);
    for (int row = 0; row < 3; ++row)
        m_list.btnImportRouteClicked(m_list.importRoutePathes().indexOf(found.at(row)));
    ASSERT_EQ(infos.count(), 3);
    EXPECT_EQ(infos.at(0).at(0).toString(), "Import succeeded");
    EXPECT_EQ(infos.at(1).at(0).toString(), "Import succeeded");
    // Sorted, the paths run A.RTZ, b.rtzp, c.rtz, so the broken c.rtz is the third and fails,
    // leaving Alpha and Bravo.
    EXPECT_EQ(infos.at(2).at(0).toString(), "Import failure");
    QStringList listed = names();
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"Alpha", "Bravo"}));
}

TEST_F(RoutesListTest, WithoutAStoreTheImportOnlyLogs)
{
    writeRouteFile("STICK/A.rtz", L"Alpha", false);
    RoutesListModel::Access noStore = access();
    // The search works without a store; only the import needs it.
    noStore.routes = [] { return nullptr; };
    m_list.setAccess(noStore);
    search();
    m_list.btnCancelScanRoutesClicked();
    QSignalSpy infos(&m_list, &RoutesListModel::showInfo);
    // Without a store the import is logged and the officer sees no message.
    m_list.btnImportRouteClicked(0);
    EXPECT_TRUE(m_log->contains(ERROR, "routes is nullptr"));
    EXPECT_TRUE(infos.isEmpty());
}

TEST_F(RoutesListTest, ExportWritesTheRouteOntoTheChosenMedium)
{
    QDir().mkpath(mediaRoot() + "/STICK");
    add(makeRoute(L"A", L"Fjord", 100, {10, 10}));
    m_list.initialize();
    // STICK is the only folder under the root, so the media list holds just it.
    m_list.btnScanMedia();
    ASSERT_EQ(m_list.mediaDirs(), QStringList{mediaRoot() + "/STICK"});
    QSignalSpy infos(&m_list, &RoutesListModel::showInfo);

    // Media indices -1 and 1 fall outside the single medium; the second argument is the row.
    for (int row : {-1, 1}) {
        restartCapture();
        m_list.btnExportRouteClicked(row, 0);
        EXPECT_TRUE(m_log->contains(ERROR, "media dirs index invalid"));
    }
    EXPECT_TRUE(infos.isEmpty());
    // The refused indices give no message and write nothing.
    EXPECT_TRUE(QDir(mediaRoot() + "/STICK").isEmpty());

    m_list.btnExportRouteClicked(0, 0);
    ASSERT_EQ(infos.count(), 1);
    EXPECT_EQ(infos.at(0).at(0).toString(), "Export succeeded. File: Fjord.rtz");
    Route written;
    QString reason;
    // The file reads back as a route with the same name.
    ASSERT_TRUE(sim::rtz::readFile(mediaRoot() + "/STICK/Fjord.rtz", false, written, reason)) << reason.toStdString();
    EXPECT_EQ(written.name, L"Fjord");

    m_files->refuseExport = true;
    // A refused write gives the failure message, and the earlier file stays the only entry.
    m_list.btnExportRouteClicked(0, 0);
    EXPECT_EQ(infos.at(1).at(0).toString(), "Export failed.");
    EXPECT_EQ(QDir(mediaRoot() + "/STICK").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Fjord.rtz"});
}

// Routes whose files get one name (the same route name, or names that the file naming makes
// equal), and a link on the medium under that name: no export replaces a file or writes through
// the link; each takes the next numbered name and says which.
TEST_F(RoutesListTest, AnExportNeverReplacesAFileOnTheMedium)
{
    QString const stick = mediaRoot() + "/STICK";
    QDir().mkpath(stick);
    testsupport::TempDir elsewhere;
    // A dangling link already takes the name that the Linked route would export to.
    ASSERT_TRUE(QFile::link(elsewhere.path() + "/target.rtz", stick + "/Linked.rtz"));
    add(makeRoute(L"A", L"Duplicate", 100, {10, 10}));
    add(makeRoute(L"B", L"Duplicate", 200, {20, 20}));
    add(makeRoute(L"C", L"North Sea", 300, {30, 30}));
    add(makeRoute(L"D", L"North_Sea", 400, {40, 40}));
    add(makeRoute(L"E", L"Linked", 500, {50, 50}));
    m_list.initialize();
    m_list.btnScanMedia();
    QSignalSpy infos(&m_list, &RoutesListModel::showInfo);

    struct Case {
        QString uid;
        std::int64_t created;
        QString file;
    };
    // Traced: A gets Duplicate.rtz and B, with the same name, gets _2. North Sea and North_Sea
    // give one name, so the second gets _2. Linked finds the link in its place and gets _2. A
    // again finds Duplicate and _2 taken and gets _3.
    std::vector<Case> const cases{{"A", 100, "Duplicate.rtz"},   {"B", 200, "Duplicate_2.rtz"},
                                  {"C", 300, "North_Sea.rtz"},   {"D", 400, "North_Sea_2.rtz"},
                                  {"E", 500, "Linked_2.rtz"},    {"A", 100, "Duplicate_3.rtz"}};
    for (Case const& c : cases) {
        int row = 0;
        // Rows are found by uid, since creation order decides their places.
        while (row < m_list.rowCount() && cell(row, RoutesListModel::UidRole) != c.uid)
            ++row;
        ASSERT_LT(row, m_list.rowCount());
        infos.clear();
        // The first argument is the medium and the second the row.
        m_list.btnExportRouteClicked(0, row);
        ASSERT_EQ(infos.count(), 1);
        EXPECT_EQ(infos.at(0).at(0).toString(), "Export succeeded. File: " + c.file);
        Route written;
        QString reason;
        ASSERT_TRUE(sim::rtz::readFile(stick + "/" + c.file, false, written, reason)) << c.file.toStdString();
        // The creation times tell which route each file holds.
        EXPECT_EQ(written.createdTime, c.created) << c.file.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(elsewhere.path() + "/target.rtz")) << "nothing written through the link";
    // QDir::System lists the link, which leads nowhere.
    EXPECT_EQ(QDir(stick).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot).size(), 7)
        << "six exports and the link, no staging folder left";
}

// A route file that did not reach the medium whole is never placed there as an export: a full
// medium that refuses the write, a routes module that reports the write done and left an empty
// file, or a file that does not read back as a route. The officer reads why, and the medium holds
// nothing of the export.
TEST_F(RoutesListTest, OnlyAFileThatHoldsTheRouteIsExported)
{
    struct Case {
        char const* what;
        bool full;
        bool writesFail;
        std::optional<QByteArray> leaves;
        QString told;
        char const* logged;
    };
    // Each case is told differently and logs its own reason next to "not exported".
    std::vector<Case> const cases{
        {"a full medium refuses the write", true, true, std::nullopt,
         "Export failed. The medium is full: nothing written", "the routes module did not write the route file"},
        {"an empty file reported written on a full medium", true, false, QByteArray(),
         "Export failed. The medium is full: Fjord.rtz not written", "Fjord.rtz is empty"},
        {"a cut file on a medium with room", false, false, QByteArray("<?xml version=\"1.0\"?><route"),
         "Export failed.", "Fjord.rtz does not read back as a route"},
    };
    QString const stick = mediaRoot() + "/STICK";
    QDir().mkpath(stick);
    add(makeRoute(L"A", L"Fjord", 100, {10, 10}));
    m_list.initialize();
    m_list.btnScanMedia();
    QSignalSpy infos(&m_list, &RoutesListModel::showInfo);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        restartCapture();
        infos.clear();
        // std::nullopt lets the real writer run; an empty or cut array makes the module write just
        // that.
        m_files->leaves = c.leaves;
        // fillUp makes the medium report itself full until the reset after the export.
        if (c.full)
            renameprobe::fillUp(stick);
        {
            // A limit of 0 makes every write fail. The scope ends the limit before the checks run.
            std::optional<testsupport::FileSizeLimit> limit;
            if (c.writesFail)
                limit.emplace(0);
            m_list.btnExportRouteClicked(0, 0);
        }
        renameprobe::reset();
        ASSERT_EQ(infos.count(), 1);
        EXPECT_EQ(infos.at(0).at(0).toString(), c.told);
        EXPECT_TRUE(m_log->contains(ERROR, c.logged));
        EXPECT_TRUE(m_log->contains(ERROR, "not exported"));
        // Nothing of the export is left, hidden and system entries included.
        EXPECT_EQ(QDir(stick).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList())
            << "nothing of the export is left on the medium";
    }
    // With no leaves and room again, the same export succeeds under the plain name, so none of the
    // failed attempts took that name.
    m_files->leaves.reset();
    infos.clear();
    m_list.btnExportRouteClicked(0, 0);
    ASSERT_EQ(infos.count(), 1);
    EXPECT_EQ(infos.at(0).at(0).toString(), "Export succeeded. File: Fjord.rtz");
}

// A medium taken out after the media were listed is named as the reason; nothing is made where it
// was.
TEST_F(RoutesListTest, AMediumTakenOutAfterTheListingIsTheReasonShown)
{
    QString const stick = mediaRoot() + "/STICK";
    QDir().mkpath(stick);
    add(makeRoute(L"A", L"Fjord", 100, {10, 10}));
    m_list.initialize();
    m_list.btnScanMedia();
    // The medium is removed after listing, so its path is still in the media list.
    ASSERT_TRUE(QDir(stick).removeRecursively());
    QSignalSpy infos(&m_list, &RoutesListModel::showInfo);
    m_list.btnExportRouteClicked(0, 0);
    ASSERT_EQ(infos.count(), 1);
    EXPECT_EQ(infos.at(0).at(0).toString(), "Export failed. The medium is no longer there: nothing written");
    EXPECT_TRUE(m_log->contains(ERROR, "the medium is not there"));
    // The export did not create the folder again.
    EXPECT_FALSE(QFileInfo::exists(stick));
}

} // namespace
} // namespace scenetest
