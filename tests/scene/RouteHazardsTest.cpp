// The route check's findings at one waypoint: the hazards list built from a check result and the
// chart's S-57 catalogue, centring the main scene on a hazard, the route editor feeding it the
// picked waypoint, the route's own check settings and the route pages' switch.

#include "SceneFixture.h"

#include "SimDictionaries.h"
#include "planning/RouteHazardsModel.h"
#include "planning/RoutesEditModel.h"
#include "planning/RoutesListModel.h"

#include <velmora/routes/IRoutes.h>
#include <velmora/routes/RouteRecords.h>

#include <QAbstractItemModelTester>

#include <map>

namespace scenetest {
namespace {

using velmora::ecs::gui::RouteHazardsModel;
using velmora::ecs::gui::RoutesEditModel;
using velmora::ecs::gui::RoutesListModel;

// Both custom roles follow Qt::UserRole, which is 256, so they are 257 and 258, the numbers that
// roleNames is checked against.
constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kCoordRole = Qt::UserRole + 2;

// Names objects by class code; classes it does not hold have no name.
class TestS57Dictionary : public IS57Dictionary {
public:
    bool getObjectName(IChartObject const& object, std::wstring& name) const override
    {
        // An object without a class code, or one whose class is missing from the map, gets no name
        // and the call returns false.
        int code = 0;
        if (!object.getClassCode(code))
            return false;
        auto const it = m_names.find(code);
        if (it == m_names.end())
            return false;
        name = it->second;
        return true;
    }

private:
    // Only these three class codes have names; the code 999 used by unnamed() is not among them.
    std::map<int, std::wstring> const m_names{{159, L"Wreck"}, {86, L"Obstruction"}, {21, L"Cable, submarine"}};
};

// The GUI shell with the test window's main scene, which a test can hide.
class HazardsGui : public velmora::ecs::gui::GuiBase {
public:
    HazardsGui() : GuiBase(nullptr) {}
    bool initializeWindow(QQmlApplicationEngine*) override { return true; }
    QObject* getScene(QString const& name, unsigned n) const override
    {
        // The scene is returned only for the name main with index 0, and only while mainShown is
        // set, so a test can make the main scene vanish.
        return mainShown && n == 0 && name == QLatin1String("main") ? main : nullptr;
    }
    QObject* main = nullptr;
    bool mainShown = true;
};

// Keeps the routes written to it; a write can be made to fail.
class TestRoutesDatabase : public IRoutesDatabase {
public:
    bool getRouteIds(std::vector<std::wstring>&) override { return true; }
    bool writeRoute(Route const& route) override
    {
        // The route is kept even when the write reports failure, so a test can see each attempt.
        written.push_back(route);
        return writes;
    }
    // Loading and deleting always fail, while listing ids and the check-status calls succeed
    // without doing anything.
    bool loadRoute(std::wstring const&, Route&) override { return false; }
    bool deleteRoute(std::wstring const&) override { return false; }
    bool writeCheckStatus(std::wstring const&, std::int32_t) override { return true; }
    bool resetCheckStatus() override { return true; }

    std::vector<Route> written;
    bool writes = true;
};

QGeoCoordinate const kWreck(59.90, 10.70);
QGeoCoordinate const kObstruction(59.91, 10.71);

std::shared_ptr<IChartObject> wreck()
{
    // A point object with one coordinate, class 159 and no attributes.
    return std::make_shared<sim::SimChartObject>(159, std::map<int, QVariant>{}, std::vector<QGeoCoordinate>{kWreck});
}
std::shared_ptr<IChartObject> obstructionArea()
{
    // An area whose ring begins and ends at kObstruction, so its first point is kObstruction.
    return std::make_shared<sim::SimChartObject>(
        86, std::map<int, QVariant>{},
        std::vector<QGeoCoordinate>{kObstruction, {59.92, 10.71}, {59.92, 10.72}, kObstruction});
}
QGeoCoordinate const kCableStart(59.94, 10.74);
// A line: centring takes its first point, not its last.
std::shared_ptr<IChartObject> cable()
{
    return std::make_shared<sim::SimChartObject>(21, std::map<int, QVariant>{},
                                                 std::vector<QGeoCoordinate>{kCableStart, {59.96, 10.80}});
}
// A class the catalogue cannot name.
std::shared_ptr<IChartObject> unnamed()
{
    return std::make_shared<sim::SimChartObject>(999, std::map<int, QVariant>{},
                                                 std::vector<QGeoCoordinate>{{59.93, 10.73}});
}

// Builds a check result with the three flags and the chart objects in the order given; nullptr
// entries are kept as they are.
std::shared_ptr<WaypointCheckResult> result(bool geometry, bool beyond85, bool xtd,
                                            std::vector<std::shared_ptr<IChartObject>> hazards)
{
    auto check = std::make_shared<WaypointCheckResult>();
    check->incorrectGeometry = geometry;
    check->beyond85Latitude = beyond85;
    check->xtdOverMinDistance = xtd;
    check->hazards = std::move(hazards);
    return check;
}

struct Row {
    QString name;
    bool located;
};

// Reads each row's name and coordinate roles from column 0; located is the coordinate role read as
// a bool.
std::vector<Row> rows(QAbstractItemModel const& model)
{
    std::vector<Row> found;
    for (int row = 0; row < model.rowCount(); ++row)
        found.push_back({model.index(row, 0).data(kNameRole).toString(), model.index(row, 0).data(kCoordRole).toBool()});
    return found;
}

void expectRows(QAbstractItemModel const& model, std::vector<Row> const& expected)
{
    std::vector<Row> const found = rows(model);
    // Stops at a size mismatch, because the loop below would otherwise index past the end of the
    // shorter vector.
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(found[i].name, expected[i].name);
        EXPECT_EQ(found[i].located, expected[i].located);
    }
}

class RouteHazardsTest : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // The shell hands out the fixture's main scene, and the engine's catalogues name objects
        // through the test dictionary.
        m_shell.main = m_main;
        m_sdk->setDictionaries(std::make_shared<sim::SimDictionaries>(std::make_shared<TestS57Dictionary>()));
        restartCapture();
    }

    HazardsGui m_shell;
    // Built with the fixture, before SetUp runs; the lambdas read m_sdk and m_shell only when
    // called, so they see what SetUp and the tests put there.
    RouteHazardsModel m_model{nullptr, [this] { return std::shared_ptr<ISdkManager>(m_sdk); },
                              [this] { return &m_shell; }};
    // Declared after the model, so the tester is built after it and destroyed before it; in
    // Warning mode its consistency checks report through Qt warnings rather than stopping the
    // test.
    QAbstractItemModelTester m_tester{&m_model, QAbstractItemModelTester::FailureReportingMode::Warning};
};

TEST_F(RouteHazardsTest, RowsAreTheNamedObjectsInOrderThenTheFlagsFindings)
{
    QString const geometry = QStringLiteral("Incorrect geometry");
    QString const beyond85 = QString::fromUtf8("The route passes beyond 85° latitude");
    QString const xtd = QStringLiteral("XTD is greater than minimum distance to hazards");
    struct Case {
        char const* name;
        std::shared_ptr<WaypointCheckResult> check;
        std::vector<Row> expected;
    };
    // Expected rows are the named objects in the result's order, then one row per set flag in the
    // fixed order geometry, beyond 85°, XTD; flag rows carry no coordinate.
    Case const cases[] = {
        {"nothing found", result(false, false, false, {}), {}},
        {"only beyond 85°", result(false, true, false, {}), {{beyond85, false}}},
        {"all flags and two objects",
         result(true, true, true, {wreck(), obstructionArea()}),
         {{"Wreck", true}, {"Obstruction", true}, {geometry, false}, {beyond85, false}, {xtd, false}}},
        {"objects keep the result's order", result(false, false, true, {obstructionArea(), wreck()}),
         {{"Obstruction", true}, {"Wreck", true}, {xtd, false}}},
        {"an object without a name is left out", result(true, false, false, {unnamed(), wreck(), nullptr}),
         {{"Wreck", true}, {geometry, false}}},
        {"no result", nullptr, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each result replaces the rows of the one before.
        m_model.setWaypointCheckResults(result(true, true, true, {wreck()}));
        QSignalSpy resets(&m_model, &QAbstractItemModel::modelReset);
        m_model.setWaypointCheckResults(c.check);
        // Each new result causes exactly one modelReset, the null result included, which empties
        // the list.
        EXPECT_EQ(resets.count(), 1);
        expectRows(m_model, c.expected);
    }
}

TEST_F(RouteHazardsTest, AMissingCatalogueLeavesTheListEmpty)
{
    struct Case {
        char const* name;
        std::shared_ptr<IDictionaries> dictionaries;
        char const* line; // nullptr: nothing logged
    };
    Case const cases[] = {
        {"no S-57 dictionary", std::make_shared<sim::SimDictionaries>(nullptr), "s57 dictionary is nullptr"},
        {"no catalogues", nullptr, "dictionaries is nullptr"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // A working catalogue is restored at the start of each case; with it, one wreck plus the
        // geometry flag give two rows.
        m_sdk->setDictionaries(std::make_shared<sim::SimDictionaries>(std::make_shared<TestS57Dictionary>()));
        m_model.setWaypointCheckResults(result(true, false, false, {wreck()}));
        ASSERT_EQ(m_model.rowCount(), 2);
        m_sdk->setDictionaries(c.dictionaries);
        restartCapture();
        QSignalSpy resets(&m_model, &QAbstractItemModel::modelReset);
        // With the catalogue gone, the flag rows are not produced either: four possible rows, zero
        // shown.
        m_model.setWaypointCheckResults(result(true, true, true, {wreck()}));
        EXPECT_EQ(resets.count(), 1);
        EXPECT_EQ(m_model.rowCount(), 0);
        // The error line names the part that was missing.
        EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, c.line));
    }

    // Without the engine's manager the list ends empty as well.
    RouteHazardsModel orphan(nullptr, [] { return std::shared_ptr<ISdkManager>(); }, [this] { return &m_shell; });
    orphan.setWaypointCheckResults(result(true, true, true, {wreck()}));
    EXPECT_EQ(orphan.rowCount(), 0);
}

TEST_F(RouteHazardsTest, ShapeAndRolesOfTheTable)
{
    m_model.setWaypointCheckResults(result(false, true, false, {wreck()}));
    EXPECT_EQ(m_model.rowCount(), 2);
    // Six columns, yet the roles do not depend on the column: cell (0, 5) still carries the name
    // of row 0.
    EXPECT_EQ(m_model.columnCount(), 6);
    QModelIndex const cell = m_model.index(0, 5);
    // A cell has no children, so the model is a flat table.
    EXPECT_EQ(m_model.rowCount(cell), 0);
    EXPECT_EQ(m_model.columnCount(cell), 0);
    EXPECT_EQ(cell.data(kNameRole).toString(), "Wreck");
    // Only the custom roles answer; DisplayRole, and any role on the invalid index, give an empty
    // QVariant.
    EXPECT_FALSE(cell.data(Qt::DisplayRole).isValid());
    EXPECT_FALSE(m_model.data(QModelIndex(), kNameRole).isValid());
    QHash<int, QByteArray> const roles = m_model.roleNames();
    EXPECT_EQ(roles, (QHash<int, QByteArray>{{257, "nameRole"}, {258, "coordRole"}}));
}

TEST_F(RouteHazardsTest, CentringTakesTheRowsFirstPoint)
{
    // The rows are obstruction, wreck, cable and then the geometry flag row.
    m_model.setWaypointCheckResults(result(true, false, false, {obstructionArea(), wreck(), cable()}));
    QGeoCoordinate const start(60.5, 5.5);
    struct Case {
        int row;
        QGeoCoordinate centre;
    };
    // Row 3 is the flag row, which has no coordinate, and -1 and 4 lie outside the four rows; each
    // of these leaves the centre at start.
    for (Case const& c : {Case{0, kObstruction}, Case{1, kWreck}, Case{2, kCableStart}, Case{3, start},
                          Case{-1, start}, Case{4, start}}) {
        SCOPED_TRACE(c.row);
        // Re-centred before each case, so an unchanged centre can be told apart from a move.
        ASSERT_TRUE(mainScene().setCenter(start));
        m_model.centerMapToHazard(c.row);
        QGeoCoordinate centre;
        ASSERT_TRUE(mainScene().getCenter(centre));
        EXPECT_NEAR(centre.latitude(), c.centre.latitude(), 1e-9);
        EXPECT_NEAR(centre.longitude(), c.centre.longitude(), 1e-9);
    }
    // Rows without a position and rows out of range are ignored without logging anything.
    EXPECT_TRUE(m_log->lines().empty());
}

TEST_F(RouteHazardsTest, CentringWithoutSceneIsLoggedAndIgnored)
{
    m_model.setWaypointCheckResults(result(false, false, false, {wreck()}));
    // With the scene hidden, the shell returns null for the main scene, and the call logs an error
    // instead of centring.
    m_shell.mainShown = false;
    m_model.centerMapToHazard(0);
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "main scene is nullptr"));

    RouteHazardsModel shellless(nullptr, [this] { return std::shared_ptr<ISdkManager>(m_sdk); },
                                [] { return static_cast<velmora::ecs::gui::GuiBase*>(nullptr); });
    shellless.setWaypointCheckResults(result(false, false, false, {wreck()}));
    shellless.centerMapToHazard(0);
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "gui is nullptr"));
}

class RouteEditorHazardsTest : public RouteHazardsTest {
protected:
    void SetUp() override
    {
        RouteHazardsTest::SetUp();
        // Three named waypoints; check results are given for waypoints 0 and 1 only, so waypoint 2
        // has none.
        m_route = std::make_shared<Route>();
        m_route->uid = L"r-1";
        m_route->waypoints.resize(3);
        m_route->waypoints[0].name = L"Start";
        m_route->waypoints[1].name = L"Færder";
        m_route->waypoints[2].name = L"End";
        m_editor.setEditedRoute(m_route);
        // Waypoint 0's result holds only the XTD flag, and waypoint 1's holds the wreck and the
        // geometry flag.
        m_editor.setCheckResults({result(false, false, true, {}), result(true, false, false, {wreck()})});
    }

    std::shared_ptr<TestRoutesDatabase> m_database = std::make_shared<TestRoutesDatabase>();
    // The editor reaches the test database through a lambda, so every setRouteCheckSettings write
    // lands in m_database->written.
    RoutesEditModel m_editor{nullptr, [this] { return std::shared_ptr<ISdkManager>(m_sdk); },
                             [this] { return std::shared_ptr<IRoutesDatabase>(m_database); }};
    std::shared_ptr<Route> m_route;
};

TEST_F(RouteEditorHazardsTest, APickedWaypointWithAResultFillsTheHazardsList)
{
    RouteHazardsModel* hazards = m_editor.hazardsModel();
    ASSERT_NE(hazards, nullptr);
    // The hazards model is the editor's QObject child; it starts empty, with no waypoint picked
    // (-1).
    EXPECT_EQ(hazards->parent(), &m_editor);
    EXPECT_EQ(hazards->rowCount(), 0);
    EXPECT_EQ(m_editor.getHazardsWpIndex(), -1);

    m_editor.btnShowDangersClicked(1);
    EXPECT_EQ(m_editor.getHazardsWpIndex(), 1);
    expectRows(*hazards, {{"Wreck", true}, {"Incorrect geometry", false}});
    EXPECT_EQ(m_editor.getWpName(m_editor.getHazardsWpIndex()), QString::fromUtf8("Færder"));

    // Closing the page (-1) or an index without a result keeps the waypoint and its list.
    for (int index : {-1, 2, 3}) {
        SCOPED_TRACE(index);
        QSignalSpy resets(hazards, &QAbstractItemModel::modelReset);
        // Both the button and the selection are tried with each index; neither resets the list or
        // changes the picked waypoint, 2 because it has no result and 3 because it lies outside
        // the route.
        m_editor.btnShowDangersClicked(index);
        m_editor.setSelectedWp(index);
        EXPECT_EQ(resets.count(), 0);
        EXPECT_EQ(m_editor.getHazardsWpIndex(), 1);
        EXPECT_EQ(hazards->rowCount(), 2);
    }

    // Selecting a waypoint that has a result switches the list over to it.
    m_editor.setSelectedWp(0);
    EXPECT_EQ(m_editor.getHazardsWpIndex(), 0);
    expectRows(*hazards, {{"XTD is greater than minimum distance to hazards", false}});
}

TEST_F(RouteEditorHazardsTest, WaypointNamesOutsideTheRouteAreEmpty)
{
    EXPECT_EQ(m_editor.getWpName(0), "Start");
    EXPECT_EQ(m_editor.getWpName(2), "End");
    // Indices past the last waypoint or below zero, and a null route, all give an empty name.
    EXPECT_TRUE(m_editor.getWpName(3).isEmpty());
    EXPECT_TRUE(m_editor.getWpName(-1).isEmpty());
    m_editor.setEditedRoute(nullptr);
    EXPECT_TRUE(m_editor.getWpName(0).isEmpty());
}

QStringList filterKeys()
{
    // The twenty filter keys the check settings hold; the settings map has these plus four named
    // values, 24 entries in all.
    return {"100", "200", "201", "202", "203", "204", "205", "206", "207", "208", "209",
            "210", "211", "212", "300", "400", "401", "402", "403", "404"};
}

TEST_F(RouteEditorHazardsTest, ANewRoutesCheckSettingsAreTheDefaults)
{
    QVariantMap const settings = m_editor.getRouteCheckSettings();
    EXPECT_EQ(settings.size(), 24);
    // A route that never had settings starts with zero values, the buoy check on and every filter
    // on.
    EXPECT_EQ(settings.value("CATZOC"), QVariant(0));
    EXPECT_EQ(settings.value("MINIMUM_DISTANCE"), QVariant(0));
    EXPECT_EQ(settings.value("SKP").toDouble(), 0.0);
    EXPECT_EQ(settings.value("IS_NEED_BOUY_CHECK"), QVariant(true));
    for (QString const& key : filterKeys()) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(settings.value(key), QVariant(true));
    }
}

TEST_F(RouteEditorHazardsTest, CheckSettingsRoundTripAndAreStoredWithTheRoute)
{
    QVariantMap const filters{{"203", false}, {"404", false}, {"100", true}};
    // Arguments in order: the CATZOC value, minimum distance, SKP, buoy check and the filter map,
    // which names only three filters.
    ASSERT_TRUE(m_editor.setRouteCheckSettings(4, 500, 12.5, false, filters));

    // One successful save writes the whole route once, under its uid, carrying the new settings.
    ASSERT_EQ(m_database->written.size(), 1u);
    RouteCheckSettingsParams const& stored = m_database->written.front().checkSettings;
    EXPECT_EQ(m_database->written.front().uid, L"r-1");
    EXPECT_EQ(stored.catzoc, 4);
    EXPECT_EQ(stored.minDistance, 500);
    EXPECT_EQ(stored.skp, 12.5);
    EXPECT_FALSE(stored.isNeedBouyCheck);
    // All twenty filters are stored even though the map named only three; the ones left out are
    // stored as on.
    EXPECT_EQ(stored.filters.size(), 20u);

    QVariantMap const settings = m_editor.getRouteCheckSettings();
    EXPECT_EQ(settings.value("CATZOC"), QVariant(4));
    EXPECT_EQ(settings.value("MINIMUM_DISTANCE"), QVariant(500));
    EXPECT_EQ(settings.value("SKP").toDouble(), 12.5);
    EXPECT_EQ(settings.value("IS_NEED_BOUY_CHECK"), QVariant(false));
    for (QString const& key : filterKeys()) {
        SCOPED_TRACE(key.toStdString());
        // Only 203 and 404 were switched off; 100 was set on explicitly, and the rest are on
        // because they were left out.
        EXPECT_EQ(settings.value(key).toBool(), key != "203" && key != "404");
    }

    // Saving again replaces the whole record: a filter left out of the map is on again.
    ASSERT_TRUE(m_editor.setRouteCheckSettings(0, 0, 0.0, true, QVariantMap{{"212", false}}));
    // The edited route object itself carries the new settings, so the test reads them from
    // m_route.
    EXPECT_TRUE(m_route->checkSettings.filters.at(GroundCheckFilters(203)));
    EXPECT_FALSE(m_route->checkSettings.filters.at(GroundCheckFilters(212)));
}

TEST_F(RouteEditorHazardsTest, UnknownFilterKeysAreLoggedAndIgnored)
{
    // Keys that are not filter numbers are each warned about and skipped, while the valid 300 in
    // the same map is still applied.
    ASSERT_TRUE(m_editor.setRouteCheckSettings(1, 2, 3.0, true, QVariantMap{{"999", false}, {"x", false}, {"300", false}}));
    EXPECT_TRUE(m_log->contains(velmora::logger::WARNING, "unknown route check filter 999"));
    EXPECT_TRUE(m_log->contains(velmora::logger::WARNING, "unknown route check filter x"));
    // Unknown keys add no entries, so the map still holds its twenty filters.
    EXPECT_EQ(m_route->checkSettings.filters.size(), 20u);
    EXPECT_FALSE(m_route->checkSettings.filters.at(GroundCheckFilters(300)));
}

TEST_F(RouteEditorHazardsTest, SavingFailsWithoutRouteOrStore)
{
    // A write the store rejects makes the call return false and log an error; the attempt is still
    // recorded in written.
    m_database->writes = false;
    EXPECT_FALSE(m_editor.setRouteCheckSettings(1, 2, 3.0, true, {}));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "failed to store the route's check settings"));

    // An editor whose database accessor yields nothing fails and logs before any write.
    RoutesEditModel storeless(nullptr, [this] { return std::shared_ptr<ISdkManager>(m_sdk); },
                              [] { return std::shared_ptr<IRoutesDatabase>(); });
    storeless.setEditedRoute(m_route);
    EXPECT_FALSE(storeless.setRouteCheckSettings(1, 2, 3.0, true, {}));
    EXPECT_TRUE(m_log->contains(velmora::logger::ERROR, "routes database is nullptr"));

    // Without an edited route the call fails and nothing is written at all.
    m_editor.setEditedRoute(nullptr);
    std::size_t const writes = m_database->written.size();
    EXPECT_FALSE(m_editor.setRouteCheckSettings(1, 2, 3.0, true, {}));
    EXPECT_EQ(m_database->written.size(), writes);
}

TEST(RoutesListModelTest, PagesOutsideTheRoutePagesAreIgnored)
{
    RoutesListModel model;
    QSignalSpy pages(&model, &RoutesListModel::widgetModeChanged);
    QSignalSpy previous(&model, &RoutesListModel::prevWidgetModeChanged);
    // Pages 5 and 6 are accepted, and each setter signals once.
    model.setWidgetMode(5);
    model.setPrevWidgetMode(6);
    EXPECT_EQ(model.widgetMode(), 5);
    EXPECT_EQ(model.prevWidgetMode(), 6);
    // Pages -1 and 12 are rejected by both setters, which keep their values and emit nothing.
    for (int page : {-1, 12}) {
        model.setWidgetMode(page);
        model.setPrevWidgetMode(page);
    }
    // Setting the current page again emits no further signal.
    model.setWidgetMode(5);
    EXPECT_EQ(model.widgetMode(), 5);
    EXPECT_EQ(model.prevWidgetMode(), 6);
    EXPECT_EQ(pages.count(), 1);
    EXPECT_EQ(previous.count(), 1);
    // Page 11 is still accepted, so 11 lies inside the range of route pages and 12 does not.
    model.setWidgetMode(11);
    EXPECT_EQ(model.widgetMode(), 11);
}

} // namespace
} // namespace scenetest
