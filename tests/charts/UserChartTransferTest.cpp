// User charts on removable media: the search for user-chart files, the import of one into the
// stand-in engine and the export of the user charts to a medium, and files that must be refused.

#include "CapturingLogger.h"
#include "HostileMedium.h"
#include "SimChartEngine.h"
#include "UserChartTemplates.h"
#include "charts/ManualUpdates.h"
#include "core/App.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include <sqlite3.h>

using velmora::ecs::App;
using velmora::ecs::gui::ManualUpdates;

namespace {

class UserChartTransferTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(m_root.path()));
        QDir(m_root.path()).mkpath("media/usb0");
        App::GetInstance()->setSdkManager(m_engine);
    }
    void TearDown() override
    {
        QThreadPool::globalInstance()->waitForDone();
        App::GetInstance()->setSdkManager({});
        qunsetenv("ECS_SYSTEM_ROOT");
        CapturedLogTest::TearDown();
    }
    QString media(QString const& path = {}) const { return m_root.filePath("media/" + path); }
    static void write(QString const& path, QByteArray const& content = "x")
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QStringList search()
    {
        QSignalSpy ended(&m_facade, &ManualUpdates::importSearchInProcessChanged);
        m_facade.scanUserChartsImport();
        EXPECT_TRUE(m_facade.importSearchInProcess());
        EXPECT_TRUE(ended.wait(10000));
        EXPECT_FALSE(m_facade.importSearchInProcess());
        return m_facade.importUserChartPathes();
    }
    // The facade's next message.
    QString message()
    {
        QSignalSpy shown(&m_facade, &ManualUpdates::showInfo);
        EXPECT_TRUE(shown.wait(10000));
        return shown.isEmpty() ? QString() : shown.first().first().toString();
    }
    std::vector<std::wstring> userChartNames() { return testsupport::userChartNames(*m_engine); }
    void addUserObject(std::wstring name) { ASSERT_TRUE(testsupport::addUserChartObject(*m_engine, std::move(name))); }
    // Exported at 05.03.2024 14:07:09 to usb0.
    QString exported()
    {
        m_facade.setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
        EXPECT_TRUE(m_facade.exportUserChart(media("usb0")));
        EXPECT_EQ(message(), "Export completed successfully. File: razazaz_objects_050324_140709.db3");
        return media("usb0/razazaz_objects_050324_140709.db3");
    }

    QTemporaryDir m_root;
    std::shared_ptr<sim::SimSdkManager> m_engine = std::make_shared<sim::SimSdkManager>();
    ManualUpdates m_facade;
};

TEST_F(UserChartTransferTest, TheSearchListsDb3FilesOnTheMediaOnly)
{
    write(media("usb0/a.DB3"));
    write(media("usb0/deep/b.db3.old"));
    write(media("usb0/c.db"));
    QDir().mkpath(media("usb0/x.db3"));
    write(media("mmcblk0p1/card.db3"));
    write(m_root.filePath("outside/secret.db3"));
    ASSERT_TRUE(QFile::link(m_root.filePath("outside/secret.db3"), media("usb0/link.db3")));
    ASSERT_TRUE(QFile::link(m_root.filePath("outside"), media("usb0/outside")));
    m_facade.setImportUserChartPathes({"stale"});
    QSignalSpy changed(&m_facade, &ManualUpdates::importUserChartPathesChanged);
    QStringList found = search();
    found.sort();
    EXPECT_EQ(found, (QStringList{media("usb0/a.DB3"), media("usb0/deep/b.db3.old")}));
    // The list is emptied first.
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(changed.first().first().toStringList().isEmpty());
}

class SpecialFileNamedAsUserChart : public UserChartTransferTest,
                                    public ::testing::WithParamInterface<testsupport::SpecialFile> {};

// A named pipe or a device is no user chart, whatever its name: only regular files are listed.
TEST_P(SpecialFileNamedAsUserChart, IsLeftOutOfTheList)
{
    if (QString const why = testsupport::specialFileUnavailable(GetParam()); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    write(media("usb0/a.db3"));
    ASSERT_TRUE(testsupport::makeSpecialFile(media("usb0/special.db3"), GetParam()));
    EXPECT_EQ(search(), QStringList{media("usb0/a.db3")});
}

INSTANTIATE_TEST_SUITE_P(Kinds, SpecialFileNamedAsUserChart,
                         ::testing::Values(testsupport::SpecialFile::NamedPipe, testsupport::SpecialFile::Device),
                         [](auto const& info) { return std::string(testsupport::nameOf(info.param)); });

TEST_F(UserChartTransferTest, AStoppedSearchStillFinishes)
{
    for (int i = 0; i < 200; ++i)
        write(media(QString("usb0/f%1.db3").arg(i)));
    QSignalSpy ended(&m_facade, &ManualUpdates::importSearchInProcessChanged);
    m_facade.scanUserChartsImport();
    emit m_facade.stopImportSearch();
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_FALSE(m_facade.importSearchInProcess());
    EXPECT_LT(m_facade.importUserChartPathes().size(), 200);
}

TEST_F(UserChartTransferTest, AnIndexOutsideTheListImportsNothingAndSaysNothing)
{
    write(media("usb0/a.db3"));
    ASSERT_EQ(search().size(), 1);
    QSignalSpy shown(&m_facade, &ManualUpdates::showInfo);
    EXPECT_FALSE(m_facade.importUserChart(1));
    EXPECT_FALSE(m_facade.importUserChart(-1));
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.count(), 0);
}

TEST_F(UserChartTransferTest, AnExportedFileImportsBackItsObjects)
{
    addUserObject(L"BOYSPP");
    QString const file = exported();
    ASSERT_TRUE(QFileInfo(file).isFile());
    ASSERT_TRUE(m_engine->manualUpdate().deleteUserChartFeature([this] {
        std::vector<MU::MasterObject> objects;
        m_engine->manualUpdate().userChartHistory(objects);
        return objects.front();
    }()));
    EXPECT_TRUE(userChartNames().empty());
    ASSERT_EQ(search(), QStringList{file});
    EXPECT_TRUE(m_facade.importUserChart(0));
    EXPECT_EQ(message(), "Import completed successfully");
    EXPECT_EQ(userChartNames(), std::vector<std::wstring>{L"BOYSPP"});
}

TEST_F(UserChartTransferTest, ExportGoesOnlyToAListedMedium)
{
    // The officer chooses the medium by its name.
    EXPECT_EQ(m_facade.getExportMedia(), QStringList{"usb0"});
    for (QString const& target : {QString(), QString("/"), m_root.filePath("outside")}) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_FALSE(m_facade.exportUserChart(target));
    }
    EXPECT_FALSE(QFileInfo::exists(m_root.filePath("razazaz_objects_050324_140709.db3")));
    // A second export of the same minute takes a name of its own; the first file stays.
    QString const file = exported();
    QByteArray const first = [&] {
        QFile read(file);
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    }();
    addUserObject(L"BOYSPP");
    EXPECT_TRUE(m_facade.exportUserChart("usb0"));
    EXPECT_EQ(message(), "Export completed successfully. File: razazaz_objects_050324_140709_2.db3");
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), first);
    EXPECT_TRUE(QFileInfo(media("usb0/razazaz_objects_050324_140709_2.db3")).isFile());
}

// A medium holding a link under the name of the coming export: nothing outside is written or
// made, and the file takes a free name that the message gives.
class UserChartExportLinkTest : public UserChartTransferTest,
                                public ::testing::WithParamInterface<testsupport::PlantedLink> {};

TEST_P(UserChartExportLinkTest, NothingOutsideIsWrittenAndTheFileTakesAFreeName)
{
    addUserObject(L"BOYSPP");
    testsupport::HostileMedium stick(media("usb0"), m_root.filePath("outside"));
    stick.plant({"razazaz_objects_050324_140709.db3"}, GetParam());
    m_facade.setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
    EXPECT_TRUE(m_facade.exportUserChart(media("usb0")));
    EXPECT_EQ(message(), "Export completed successfully. File: razazaz_objects_050324_140709_2.db3");
    EXPECT_EQ(stick.damage().toStdString(), "");
    EXPECT_EQ(stick.files(), QStringList{"razazaz_objects_050324_140709_2.db3"});
}

INSTANTIATE_TEST_SUITE_P(Links, UserChartExportLinkTest,
                         ::testing::Values(testsupport::PlantedLink::ToOutsideFile, testsupport::PlantedLink::Dangling),
                         [](auto const& info) { return std::string(testsupport::nameOf(info.param)); });

TEST_F(UserChartTransferTest, NoMediumNoExportMedia)
{
    QDir(media("usb0")).removeRecursively();
    EXPECT_TRUE(m_facade.getExportMedia().isEmpty());
}

// Changes one exported file with SQL before it is imported.
struct HostileCase {
    char const* name;
    char const* sql;
};

class HostileUserChartTest : public UserChartTransferTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileUserChartTest, IsRefusedAndChangesNothing)
{
    addUserObject(L"BOYSPP");
    QString const file = exported();
    if (QString(GetParam().name) == "Truncated") {
        QFile::resize(file, QFileInfo(file).size() / 3);
    } else if (QString(GetParam().name) == "Oversized") {
        // Sparse: larger than any user chart, its header whole; refused before it is copied.
        ASSERT_TRUE(QFile::resize(file, (qint64(256) << 20) + 4096));
    } else if (QString(GetParam().name) == "NotADatabase") {
        QFile::remove(file);
        write(file, "SQLite format 3 but not really");
    } else {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, GetParam().sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    ASSERT_EQ(search(), QStringList{file});
    EXPECT_TRUE(m_facade.importUserChart(0));
    EXPECT_EQ(message(), "The user chart was not imported: the file is no user chart of this system, or it is "
                         "damaged or too large. Choose a file written by a user chart export.");
    EXPECT_EQ(userChartNames(), std::vector<std::wstring>{L"BOYSPP"});
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileUserChartTest,
    ::testing::Values(HostileCase{"Truncated", ""}, HostileCase{"NotADatabase", ""},
                      HostileCase{"NewerVersion", "UPDATE version SET version = 2"},
                      HostileCase{"NoVersionTable", "DROP TABLE version"},
                      HostileCase{"WrongSchema", "ALTER TABLE objects RENAME TO things"},
                      HostileCase{"UnreadableRecord", "INSERT INTO objects (cell, dataset, visible, record) "
                                                      "VALUES ('c', 'd', 1, 'not a record')"},
                      HostileCase{"Oversized", ""},
                      HostileCase{"Latitude95", "UPDATE objects SET record = json_set(record, '$.geometry.points[0][0]', 95)"},
                      HostileCase{"Longitude500", "UPDATE objects SET record = json_set(record, '$.geometry.points[0][1]', 500)"},
                      HostileCase{"Radius1e308", "UPDATE objects SET record = json_set(record, '$.geometry.radius', 1e308)"}),
    [](auto const& info) { return std::string(info.param.name); });

TEST_F(UserChartTransferTest, NamesFromAFileStayPlainData)
{
    addUserObject(L"x'); DROP TABLE objects; --");
    QString const file = exported();
    ASSERT_EQ(search(), QStringList{file});
    EXPECT_TRUE(m_facade.importUserChart(0));
    EXPECT_EQ(message(), "Import completed successfully");
    EXPECT_EQ(userChartNames(), (std::vector<std::wstring>{L"x'); DROP TABLE objects; --", L"x'); DROP TABLE objects; --"}));
}

} // namespace
