// Backup and restore on the simulated bridge with own ship sailing, as the officer does it on the
// backup page: create a backup, export it onto the sample stick, change a setting, the current
// user and the routes; a restore from an archive whose routes dump is broken changes nothing and
// does not restart; the restore from the stick brings everything back after the module's restart,
// although the running module keeps saving its state while own ship sails.

#include "BridgeFixture.h"

#include <PostgresServer.h>

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSignalSpy>

namespace {

constexpr int kFileRole = 258;
constexpr int kVesselNameSetting = 24;
constexpr int kCurrentUser = 13; // common data
constexpr int kBasementHeight = 14;

class BackupBridgeTest : public BridgeTest {
protected:
    QVariant evaluate(QString const& expression)
    {
        QQmlExpression script(QQmlEngine::contextForObject(session().mainWindow()), nullptr, expression);
        QVariant const result = script.evaluate();
        EXPECT_FALSE(script.hasError()) << script.error().toString().toStdString();
        return result;
    }
    QString vesselName() { return evaluate(QString("Settings.Vessel.getSetting(%1)").arg(kVesselNameSetting)).toString(); }
    void setVesselName(QString const& name)
    {
        evaluate(QString("Settings.Vessel.setSetting(%1, '%2')").arg(kVesselNameSetting).arg(name));
    }
    QString currentUser() { return evaluate(QString("Settings.Common.getCommonData(%1)").arg(kCurrentUser)).toString(); }
    void setCurrentUser(QString const& name)
    {
        evaluate(QString("Settings.Common.setCommonData(%1, '%2')").arg(kCurrentUser).arg(name));
    }
    QByteArray commonDataFile() const
    {
        QFile file(m_root.filePath("config/application-ecs/current_config/common_data.json"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A copy of the archive whose routes dump is no dump, in the Backups folder.
    QString brokenCopy(QString const& archive)
    {
        QString const work = m_root.filePath("broken");
        QDir().mkpath(work);
        QProcess tar;
        tar.start("tar", {"-xzf", archive, "-C", work});
        EXPECT_TRUE(tar.waitForFinished(60000) && tar.exitCode() == 0);
        QFile dump(work + "/Routes/Routes");
        EXPECT_TRUE(dump.open(QIODevice::WriteOnly | QIODevice::Truncate));
        dump.write("not a dump");
        dump.close();
        QString const broken = m_root.filePath("data/Backups/120000-01012026_1.tar");
        tar.setWorkingDirectory(work);
        tar.start("tar", {"-czf", broken, "Charts", "Configs", "Routes", "UserCharts"});
        EXPECT_TRUE(tar.waitForFinished(60000) && tar.exitCode() == 0);
        return broken;
    }
    int rowOf(QAbstractItemModel* page, QString const& part)
    {
        for (int row = 0; row < page->rowCount(); ++row) {
            if (page->index(row, 0).data(kFileRole).toString().contains(part))
                return row;
        }
        return -1;
    }
    // The routes stand-in's database, as the bridge's server holds it.
    static QString routes(QString const& sql = "SELECT string_agg(name, ',' ORDER BY name) FROM routes")
    {
        QProcess psql;
        psql.start(testsupport::PostgresServer::binaryFolder() + "/psql",
                   {"-h", qEnvironmentVariable("ECS_ROUTES_DB_HOST"), "-p", qEnvironmentVariable("ECS_ROUTES_DB_PORT"),
                    "-U", qEnvironmentVariable("ECS_ROUTES_DB_USER"), "-d", "routes_db", "-qtA", "-c", sql});
        EXPECT_TRUE(psql.waitForFinished(30000) && psql.exitCode() == 0) << psql.readAllStandardError().toStdString();
        return QString::fromUtf8(psql.readAllStandardOutput()).trimmed();
    }
    // Waits for the page's signal with that status.
    ::testing::AssertionResult waitForStatus(QSignalSpy& spy, int status, char const* what)
    {
        return testsupport::waitFor(
            [&] { return !spy.isEmpty() && spy.last().at(0).toInt() == status; }, what, 90000);
    }
};

TEST_F(BackupBridgeTest, RestoreFromTheStickBringsBackSettingsAndRoutes)
{
    if (testsupport::PostgresServer::binaryFolder().isEmpty())
        GTEST_SKIP() << "no PostgreSQL server binaries: no stored routes";
    start({}, true);
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_TRUE(agreeToLicence());
    ASSERT_TRUE(testsupport::waitFor([] { return routes().contains("Sound south"); }, "the sample routes", 60000));
    setVesselName("VELMORA STAR");
    setCurrentUser("Officer A");
    ASSERT_TRUE(testsupport::waitFor([&] { return commonDataFile().contains("Officer A"); }, "the common data saved"));
    QString const routesBefore = routes();

    auto* page = qobject_cast<QAbstractItemModel*>(contextObject("BackupModel"));
    ASSERT_NE(page, nullptr);
    QSignalSpy made(page, SIGNAL(backupStatusChangedSignal(int)));
    QMetaObject::invokeMethod(page, "makeBackup");
    ASSERT_TRUE(waitForStatus(made, 1, "the backup made"));
    ASSERT_TRUE(testsupport::waitFor([&] { return page->rowCount() == 1; }, "the backup listed"));

    QStringList media;
    QMetaObject::invokeMethod(page, "getExportMedia", Q_RETURN_ARG(QStringList, media));
    QStringList const sticks = media.filter("SAMPLE_STICK");
    ASSERT_EQ(sticks.size(), 1) << media.join(',').toStdString();
    // The officer chooses the medium by its name, never its machine path.
    EXPECT_EQ(sticks.first(), "SAMPLE_STICK");
    QSignalSpy exported(page, SIGNAL(exportStatusChangedSignal(int, QString, QString)));
    bool started = false;
    QMetaObject::invokeMethod(page, "exportBackup", Q_RETURN_ARG(bool, started), Q_ARG(int, 0),
                              Q_ARG(QString, sticks.first()));
    ASSERT_TRUE(started);
    ASSERT_TRUE(waitForStatus(exported, 1, "the backup exported"));

    setVesselName("CHANGED");
    setCurrentUser("Officer B");
    routes("DELETE FROM routes WHERE name = 'Sound south'");
    QString const routesChanged = routes();
    ASSERT_NE(routesChanged, routesBefore);
    QString const ownArchive = page->index(0, 0).data(kFileRole).toString();
    QString const broken = brokenCopy(ownArchive);

    QSignalSpy searched(page, SIGNAL(searchStatusChangedSignal(int)));
    QMetaObject::invokeMethod(page, "startSearchBackupOnMedia", Q_RETURN_ARG(bool, started));
    ASSERT_TRUE(started);
    ASSERT_TRUE(waitForStatus(searched, 1, "the search"));

    // The broken archive: refused before anything changed, no restart, the saves go on.
    QSignalSpy restored(page, SIGNAL(restoreStatusChangedSignal(int, QString)));
    int const brokenRow = rowOf(page, broken);
    ASSERT_GE(brokenRow, 0);
    QMetaObject::invokeMethod(page, "restoreBackup", Q_ARG(int, brokenRow));
    ASSERT_TRUE(waitForStatus(restored, 2, "the broken archive's refusal"));
    EXPECT_EQ(vesselName(), "CHANGED");
    QFile vessel(m_root.filePath("config/application-ecs/current_config/vessel.json"));
    ASSERT_TRUE(vessel.open(QIODevice::ReadOnly));
    EXPECT_TRUE(vessel.readAll().contains("CHANGED")) << "the file too, not only the running module";
    EXPECT_EQ(routes(), routesChanged);
    EXPECT_TRUE(logger().linesContaining("the module started again").empty());
    EXPECT_TRUE(testsupport::waitFor([&] { return commonDataFile().contains("Officer B"); }, "the saves going on"));

    int const onStick = rowOf(page, "/media/SAMPLE_STICK/");
    ASSERT_GE(onStick, 0);
    // Run-time data changed just before: the running module would write it with the whole common
    // data (the current user included) at its next save or at its unload.
    evaluate(QString("Settings.Common.setCommonData(%1, 321)").arg(kBasementHeight));
    QMetaObject::invokeMethod(page, "restoreBackup", Q_ARG(int, onStick));
    ASSERT_TRUE(testsupport::waitFor([&] { return !logger().linesContaining("the module started again").empty(); },
                                     "the module's restart after the restore", 120000));
    ASSERT_TRUE(waitForScenesReady());

    EXPECT_EQ(routes(), routesBefore);
    EXPECT_EQ(vesselName(), "VELMORA STAR");
    // Saved by the running module every second while own ship sailed, yet the archive's.
    EXPECT_EQ(currentUser().toStdString(), "Officer A");
}

// A power loss while a restore swapped the configuration in left the archive's folder live and the
// original kept beside it, with a journal that is torn in its first entry, or written before the
// journal recorded what the restore placed. The next start, before any store reads the folder, puts
// the original back where it can tell, removes nothing it cannot tell the restore placed, and the
// information strip tells the officer what it did.
struct CutCase {
    char const* name;
    QByteArray journal; // %1: the live folder
    char const* told;
    bool originalBack;
};

class BackupCutBridgeTest : public BackupBridgeTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(BackupCutBridgeTest, TheNextStartPutsBackWhatItCanTellAndTellsTheOfficer)
{
    start();
    ASSERT_TRUE(waitForScenesReady());
    session().stop();
    QString const live = m_root.filePath("config/application-ecs");
    ASSERT_TRUE(QDir().rename(live, live + ".replaced"));
    QProcess copy;
    copy.start("cp", {"-a", live + ".replaced", live});
    ASSERT_TRUE(copy.waitForFinished(30000) && copy.exitCode() == 0);
    QFile half(live + "/current_config/vessel.json");
    ASSERT_TRUE(half.open(QIODevice::WriteOnly | QIODevice::Truncate));
    half.write(R"({"half":"restored"})");
    half.close();
    QFile journal(m_root.filePath("data/restore_in_progress.json"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.write(QString::fromUtf8(GetParam().journal).arg(live).toUtf8());
    journal.close();

    start();
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_TRUE(agreeToLicence());
    QString const told = GetParam().told;
    QObject* messages = contextObject("MessagesModel");
    ASSERT_NE(messages, nullptr);
    QQuickItem* text = testsupport::findItem(session().mainWindow()->contentItem(), "messageText");
    ASSERT_NE(text, nullptr);
    // The strip shows the newest message; the officer hides the newer ones to read it.
    QStringList shown;
    for (int hidden = 0; hidden < 20 && text->property("text").toString() != told; ++hidden) {
        shown << text->property("text").toString();
        QMetaObject::invokeMethod(messages, "removeNewestMessage");
    }
    EXPECT_EQ(text->property("text").toString(), told) << shown.join(" | ").toStdString();
    auto contents = [](QString const& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QString const original = GetParam().originalBack ? live : live + ".replaced";
    EXPECT_FALSE(contents(original + "/current_config/vessel.json").contains("half")) << "the original is kept";
    // What the restore placed is kept aside, or stays live (where the running module may save over it).
    if (GetParam().originalBack)
        EXPECT_TRUE(contents(live + ".restored/current_config/vessel.json").contains("half"));
    else
        EXPECT_TRUE(QFileInfo(live + "/current_config").isDir());
    EXPECT_EQ(journal.exists(), !GetParam().originalBack) << "the journal stays until the restore is checked";
}

INSTANTIATE_TEST_SUITE_P(
    Journals, BackupCutBridgeTest,
    ::testing::Values(
        CutCase{"TornInItsFirstEntry", R"({"entries":[{"live":"%1","originalK)",
                "A restore from backup was interrupted and its journal could not be read. Put back as before the "
                "restore: application-ecs. What the restore had placed is kept as: application-ecs.restored.",
                true},
        CutCase{"WithoutARecordOfWhatWasPlaced",
                R"({"state":"replacing","temporaryFolder":"","entries":[{"live":"%1","originalKept":true}]})",
                "A restore from backup was interrupted and could not be undone for: application-ecs. Nothing there "
                "was removed; the restore must be checked by hand.",
                false}),
    [](auto const& info) { return std::string(info.param.name); });

} // namespace
