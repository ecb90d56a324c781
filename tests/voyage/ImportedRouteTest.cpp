// Route files taken into the store: the file's check result is dropped, waypoint ids are made
// unique, values outside the editor pages' ranges are stored as "not set" where the file may leave
// them out, and a waypoint or event mark without a valid position refuses the file.

#include "FakeRoutesDatabase.h"
#include "RtzFile.h"

#include "CapturingLogger.h"
#include "TestSupport.h"
#include "voyage/ImportedRoute.h"
#include "voyage/Routes.h"

#include <QFile>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

namespace {

using velmora::ecs::ImportedRoute;
using velmora::ecs::Routes;

// The routes module reading real route files: it stores whatever the file holds.
class FileRoutesManager : public FakeRoutesDatabaseManager {
public:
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
};

// A route of three plain waypoints, never checked.
Route plainRoute()
{
    Route route;
    route.name = L"Sound";
    route.version = 4;
    route.changedTime = 1700000000;
    for (int i = 0; i < 3; ++i) {
        Waypoint waypoint;
        waypoint.id = i;
        waypoint.position = QGeoCoordinate(60.0 + 0.1 * i, 4.8);
        waypoint.plannedSpeed = 12.0;
        waypoint.xtdPort = 0.2;
        waypoint.xtdStarboard = 0.2;
        waypoint.turnRadius = 0.5;
        route.waypoints.push_back(waypoint);
    }
    route.waypoints[1].eventMarks.push_back(RouteEventMark(QGeoCoordinate(60.5, 4.81)));
    route.waypoints[1].eventMarks[0].warningDistance = 1.0;
    return route;
}

class ImportedRouteTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        m_routes.setAccess({[this] { return std::static_pointer_cast<IRoutesDatabaseManager>(m_manager); },
                            [] { return nullptr; }, [] { return nullptr; }, [] { return qint64(1700000000); }});
    }

    // Writes the route as an RTZ file, with `edit` applied to the file's text.
    QString routeFile(Route const& route, std::function<void(QByteArray&)> const& edit = {})
    {
        QByteArray xml = sim::rtz::write(route);
        if (edit)
            edit(xml);
        QString const path = m_dir.path() + "/route.rtz";
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(xml);
        return path;
    }

    // The imported route as the store lists it and as the database keeps it.
    Route const* listedAndStored()
    {
        if (m_routes.getRoutes()->size() != 1)
            return nullptr;
        Route const* stored = m_manager->db->stored(m_routes.getRoutes()->front()->uid);
        EXPECT_NE(stored, nullptr);
        return m_routes.getRoutes()->front().get();
    }

    testsupport::TempDir m_dir;
    std::shared_ptr<FileRoutesManager> m_manager = std::make_shared<FileRoutesManager>();
    Routes m_routes{nullptr};
};

// Values the file may leave out: out of range, they are stored as not set.
TEST_F(ImportedRouteTest, ValuesOutsideTheirRangeAreStoredAsNotSet)
{
    struct Case {
        char const* field;
        std::function<void(Route&)> spoil;
        std::function<bool(Route const&)> notSet;
    };
    double const huge = 1e308;
    std::vector<Case> const cases{
        {"version", [](Route& r) { r.version = -3; }, [](Route const& r) { return r.version == 0; }},
        {"time of last change", [](Route& r) { r.changedTime = 100'000'000'000'000; },
         [](Route const& r) { return r.changedTime == 0; }},
        {"ETD", [](Route& r) { r.etd = -1; }, [](Route const& r) { return r.etd == 0; }},
        {"SPEED", [](Route& r) { r.waypoints[1].plannedSpeed = -20; },
         [](Route const& r) { return r.waypoints[1].plannedSpeed == 0.0; }},
        {"XTD PORT", [](Route& r) { r.waypoints[0].xtdPort = -1; },
         [](Route const& r) { return r.waypoints[0].xtdPort == 0.0; }},
        {"XTD STB", [](Route& r) { r.waypoints[2].xtdStarboard = 99999; },
         [](Route const& r) { return r.waypoints[2].xtdStarboard == 0.0; }},
        {"TURNING", [](Route& r) { r.waypoints[1].turnRadius = -3; },
         [](Route const& r) { return r.waypoints[1].turnRadius == 0.0; }},
        {"STAY TIME", [](Route& r) { r.waypoints[2].stayTime = -100; },
         [](Route const& r) { return r.waypoints[2].stayTime == 0; }},
        {"Accuracy of mapping of relief forms", [](Route& r) { r.checkSettings.catzoc = -50; },
         [](Route const& r) { return r.checkSettings.catzoc == 0; }},
        {"Minimum distance to hazards", [](Route& r) { r.checkSettings.minDistance = 9261; },
         [](Route const& r) { return r.checkSettings.minDistance == 0; }},
        {"NOTIFICATION FOR (NM)", [huge](Route& r) { r.waypoints[1].eventMarks[0].warningDistance = huge; },
         [](Route const& r) { return r.waypoints[1].eventMarks[0].warningDistance == 0.0; }},
        {"NOTIFICATION FOR (min)", [](Route& r) { r.waypoints[1].eventMarks[0].warningTime = -5; },
         [](Route const& r) { return r.waypoints[1].eventMarks[0].warningTime == 0; }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.field);
        m_routes.getRoutes()->clear();
        restartCapture();
        Route route = plainRoute();
        c.spoil(route);
        QString refusal;
        ASSERT_TRUE(m_routes.importRoute(routeFile(route), false, {}, &refusal)) << refusal.toStdString();
        Route const* imported = listedAndStored();
        ASSERT_NE(imported, nullptr);
        EXPECT_TRUE(c.notSet(*imported));
        EXPECT_TRUE(c.notSet(*m_manager->db->stored(imported->uid))) << "stored as listed";
        EXPECT_TRUE(m_log->contains(velmora::logger::WARNING, c.field));
        EXPECT_EQ(imported->waypoints.size(), 3u);
    }
}

// A route file keeps no check result of its own, and three waypoints with one id get three ids.
TEST_F(ImportedRouteTest, TheCheckStatusIsResetAndWaypointIdsMadeUnique)
{
    Route route = plainRoute();
    route.checkStatus = 1;
    for (Waypoint& waypoint : route.waypoints)
        waypoint.id = 7;
    ASSERT_TRUE(m_routes.importRoute(routeFile(route), false, {}));

    Route const* imported = listedAndStored();
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->checkStatus, RouteNotChecked);
    EXPECT_EQ(m_manager->db->stored(imported->uid)->checkStatus, RouteNotChecked);
    std::set<std::int32_t> ids;
    for (Waypoint const& waypoint : imported->waypoints)
        ids.insert(waypoint.id);
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(imported->waypoints[0].id, 7) << "the first keeps its id";
    EXPECT_EQ(imported->waypoints[1].position, route.waypoints[1].position);
}

// A waypoint or event mark without a valid position refuses the file, naming the waypoint; the
// refused route is not kept in the database.
TEST_F(ImportedRouteTest, AWaypointOrEventMarkWithoutAValidPositionRefusesTheFile)
{
    struct Case {
        char const* what;
        std::function<void(Route&)> spoil;
        std::function<void(QByteArray&)> edit;
        QString refusal;
    };
    double const nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<Case> const cases{
        {"waypoint without position", {},
         [](QByteArray& xml) {
             int const second = xml.indexOf("<position", xml.indexOf("<position") + 1);
             xml.remove(second, xml.indexOf("/>", second) + 2 - second);
         },
         "Waypoint 2: no valid position"},
        {"event mark at latitude 95", {},
         [](QByteArray& xml) {
             ASSERT_TRUE(xml.contains("<eventMark lat=\"60.5\""));
             xml.replace("<eventMark lat=\"60.5\"", "<eventMark lat=\"95\"");
         },
         "Waypoint 2, event mark 1: no valid position"},
        {"event mark at NaN",
         [nan](Route& r) { r.waypoints[1].eventMarks.push_back(RouteEventMark(QGeoCoordinate(nan, nan))); }, {},
         "Waypoint 2, event mark 2: no valid position"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Route route = plainRoute();
        if (c.spoil)
            c.spoil(route);
        QString refusal;
        EXPECT_FALSE(m_routes.importRoute(routeFile(route, c.edit), false, {}, &refusal));
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_TRUE(m_routes.getRoutes()->empty());
        std::vector<std::wstring> stored;
        ASSERT_TRUE(m_manager->db->getRouteIds(stored));
        EXPECT_TRUE(stored.empty()) << "the refused route is not kept";
    }
}

// Plain values pass unchanged and nothing is written back.
TEST_F(ImportedRouteTest, APlainRouteIsTakenAsItIs)
{
    Route route = plainRoute();
    ImportedRoute check;
    Route copy = route;
    ASSERT_TRUE(check.check(copy));
    EXPECT_FALSE(check.changed());
    EXPECT_TRUE(check.mended().isEmpty());
    EXPECT_EQ(copy.waypoints[2].xtdStarboard, route.waypoints[2].xtdStarboard);
    EXPECT_EQ(copy.changedTime, route.changedTime);
}

} // namespace
