// Route files: RTZ written and read back whole, RTZ 1.0's least file, and the refusals of
// untrusted files (DTDs, escaping or linked RTZP members, truncated archives, caps, links, pipes
// and devices in place of a file); file names that stay in their folder.

#include "HostileMedium.h"
#include "RouteFixtures.h"
#include "RtzFile.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace {

using routefixtures::expectEqual;
using routefixtures::fullRoute;
namespace rtz = sim::rtz;

bool writeBytes(QString const& path, QByteArray const& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An archive of the given members; a member with a link target is a symbolic link.
struct Member {
    QString name;
    QByteArray data;
    QString linkTarget;
};
QByteArray zipOf(std::vector<Member> const& members)
{
    std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_new(), archive_write_free);
    archive_write_set_format_zip(writer.get());
    std::vector<char> buffer(1 << 20);
    std::size_t used = 0;
    archive_write_open_memory(writer.get(), buffer.data(), buffer.size(), &used);
    for (Member const& member : members) {
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), archive_entry_free);
        archive_entry_set_pathname(entry.get(), member.name.toUtf8().constData());
        archive_entry_set_perm(entry.get(), 0644);
        if (member.linkTarget.isEmpty()) {
            archive_entry_set_filetype(entry.get(), AE_IFREG);
            archive_entry_set_size(entry.get(), member.data.size());
        } else {
            archive_entry_set_filetype(entry.get(), AE_IFLNK);
            archive_entry_set_symlink(entry.get(), member.linkTarget.toUtf8().constData());
        }
        archive_write_header(writer.get(), entry.get());
        if (!member.data.isEmpty())
            archive_write_data(writer.get(), member.data.constData(), size_t(member.data.size()));
    }
    archive_write_close(writer.get());
    return QByteArray(buffer.data(), int(used));
}

TEST(RouteFilesTest, AWrittenRouteReadsBackWhole)
{
    Route const route = fullRoute(L"1700000000");
    Route read;
    QString reason;
    ASSERT_TRUE(rtz::parse(rtz::write(route), read, reason)) << reason.toStdString();
    read.uid = route.uid; // the key is the database's, not the file's
    expectEqual(read, route);

    testsupport::TempDir dir;
    QString const zipped = dir.filePath("route.rtzp");
    ASSERT_TRUE(rtz::writeFile(zipped, route, true));
    Route fromZip;
    ASSERT_TRUE(rtz::readFile(zipped, true, fromZip, reason)) << reason.toStdString();
    fromZip.uid = route.uid;
    expectEqual(fromZip, route);
}

TEST(RouteFilesTest, RtzOneZeroWithOnlyItsMandatoryElementsReads)
{
    QByteArray const xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<route xmlns="http://www.cirm.org/RTZ/1/0" version="1.0">
  <routeInfo routeName="Fedje – Mongstad"/>
  <waypoints>
    <defaultWaypoint radius="0.4"><leg starboardXTD="0.3" portsideXTD="0.2"/></defaultWaypoint>
    <waypoint id="10"><position lat="60.78" lon="4.71"/></waypoint>
    <waypoint id="11" name="Mongstad"><position lat="60.81" lon="5.03"/>
      <leg geometryType="Orthodrome" planSpeedMax="9.5"/></waypoint>
  </waypoints>
  <schedules><schedule id="1"><manual>
    <scheduleElement waypointId="10" etd="2024-05-01T06:30:00Z"/>
    <scheduleElement waypointId="11" stay="PT1H5M"/>
  </manual></schedule></schedules>
</route>)";
    Route route;
    QString reason;
    ASSERT_TRUE(rtz::parse(xml, route, reason)) << reason.toStdString();
    EXPECT_EQ(route.name, L"Fedje – Mongstad");
    ASSERT_EQ(route.waypoints.size(), 2u);
    EXPECT_EQ(route.waypoints[0].position, QGeoCoordinate(60.78, 4.71));
    EXPECT_EQ(route.waypoints[0].turnRadius, 0.4);
    EXPECT_EQ(route.waypoints[0].xtdStarboard, 0.3);
    EXPECT_EQ(route.waypoints[0].xtdPort, 0.2);
    EXPECT_EQ(route.waypoints[0].legGeometry, 0) << "RTZ's default geometry is the rhumb line";
    EXPECT_EQ(route.waypoints[1].name, L"Mongstad");
    EXPECT_EQ(route.waypoints[1].legGeometry, 1);
    EXPECT_EQ(route.waypoints[1].plannedSpeed, 9.5);
    EXPECT_EQ(route.waypoints[1].stayTime, 3900);
    EXPECT_EQ(route.etd, 1714545000);
    EXPECT_EQ(route.version, 0);
    EXPECT_EQ(route.changedTime, 0);
    EXPECT_EQ(route.checkSettings.filters.size(), 20u);
}

TEST(RouteFilesTest, UntrustedRtzIsRefused)
{
    QByteArray const nestedEntities = R"(<?xml version="1.0"?>
<!DOCTYPE route [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">]>
<route version="1.1"><routeInfo routeName="&d;&d;&d;&d;"/></route>)";
    QByteArray deep = "<route version=\"1.1\">";
    for (int i = 0; i < rtz::kMaxDepth + 1; ++i)
        deep += "<extensions>";
    QByteArray many = "<route version=\"1.1\"><waypoints>";
    for (int i = 0; i <= rtz::kMaxWaypoints; ++i)
        many += "<waypoint id=\"" + QByteArray::number(i) + "\"><position lat=\"1\" lon=\"1\"/></waypoint>";
    many += "</waypoints></route>";
    struct Case {
        char const* what;
        QByteArray xml;
    };
    Case const cases[] = {
        {"DTD with nested entities", nestedEntities},
        {"too deep", deep},
        {"too many waypoints", many},
        {"version 2.0", "<route version=\"2.0\"><routeInfo routeName=\"x\"/></route>"},
        {"not a route", "<gpx version=\"1.1\"/>"},
        {"truncated", "<route version=\"1.1\"><routeInfo routeName=\"x\"/><waypoints>"},
        {"position out of range", "<route version=\"1.1\"><waypoints><waypoint id=\"1\"><position lat=\"91\" "
                                  "lon=\"0\"/></waypoint></waypoints></route>"},
    };
    for (Case const& c : cases) {
        Route route;
        route.name = L"untouched";
        QString reason;
        EXPECT_FALSE(rtz::parse(c.xml, route, reason)) << c.what;
        EXPECT_FALSE(reason.isEmpty()) << c.what;
        EXPECT_EQ(route.name, L"untouched") << c.what;
    }
}

TEST(RouteFilesTest, RtzpMembersThatEscapeOrLinkAndTruncatedArchivesAreRefused)
{
    testsupport::TempDir dir;
    QByteArray const xml = rtz::write(fullRoute(L"1"));
    struct Case {
        char const* what;
        QByteArray archive;
    };
    QByteArray const good = zipOf({{"readme.txt", "attachment", {}}, {"route.rtz", xml, {}}});
    Case const cases[] = {
        {"parent folder", zipOf({{"../evil.rtz", xml, {}}})},
        {"absolute", zipOf({{dir.filePath("evil.rtz"), xml, {}}})},
        {"link", zipOf({{"route.rtz", {}, "/etc/passwd"}})},
        {"truncated in its directory", good.left(good.size() - 40)},
        {"truncated in the route", good.left(good.size() / 2)},
        {"not a zip", xml},
        {"no route member", zipOf({{"readme.txt", "attachment", {}}})},
    };
    for (Case const& c : cases) {
        QString const path = dir.filePath(QString("case-%1.rtzp").arg(&c - cases));
        ASSERT_TRUE(writeBytes(path, c.archive));
        Route route;
        QString reason;
        EXPECT_FALSE(rtz::readFile(path, true, route, reason)) << c.what;
        EXPECT_FALSE(reason.isEmpty()) << c.what;
    }
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).absoluteFilePath("../evil.rtz")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("evil.rtz")));

    ASSERT_TRUE(writeBytes(dir.filePath("good.rtzp"), good));
    Route route;
    QString reason;
    EXPECT_TRUE(rtz::readFile(dir.filePath("good.rtzp"), true, route, reason)) << reason.toStdString();
    EXPECT_EQ(route.waypoints.size(), 3u);
}

// Only a regular file is read as a route: a link is not followed, and a named pipe (whose open
// waited for a writer for good) or a device (whose size reads 0) is refused at once.
TEST(RouteFilesTest, ALinkInPlaceOfARouteFileIsNotFollowed)
{
    testsupport::TempDir dir;
    QString const good = dir.filePath("good.rtz");
    ASSERT_TRUE(writeBytes(good, rtz::write(fullRoute(L"1"))));
    ASSERT_TRUE(QFile::link(good, dir.filePath("link.rtz")));
    Route route;
    QString reason;
    EXPECT_FALSE(rtz::readFile(dir.filePath("link.rtz"), false, route, reason));
    EXPECT_EQ(reason, "a link, not read");
}

class SpecialRouteFile : public ::testing::TestWithParam<testsupport::SpecialFile> {};

TEST_P(SpecialRouteFile, IsRefusedAtOnce)
{
    if (QString const why = testsupport::specialFileUnavailable(GetParam()); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    testsupport::TempDir dir;
    for (bool const zipped : {false, true}) {
        QString const path = dir.filePath(zipped ? "route.rtzp" : "route.rtz");
        ASSERT_TRUE(testsupport::makeSpecialFile(path, GetParam()));
        Route route;
        QString reason;
        EXPECT_FALSE(rtz::readFile(path, zipped, route, reason));
        EXPECT_EQ(reason, "not a regular file, not read");
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialRouteFile,
                         ::testing::Values(testsupport::SpecialFile::NamedPipe, testsupport::SpecialFile::Device),
                         [](auto const& info) { return std::string(testsupport::nameOf(info.param)); });

TEST(RouteFilesTest, FileNamesStayInTheirFolder)
{
    EXPECT_EQ(rtz::fileStem(L"../../x"), "______x");
    EXPECT_EQ(rtz::fileStem(L"Берген-Fedje 2 (north)"), "Берген-Fedje_2__north_");

    testsupport::TempDir dir;
    Route route = fullRoute(L"1");
    EXPECT_FALSE(rtz::writeFile(dir.filePath("missing/route.rtz"), route, false));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
}

} // namespace
