// Backup and restore on the simulated bridge, as the officer does it on the backup page: create a
// backup, export it onto the sample stick, change a setting and the routes, restore from the
// stick, and after the module's restart find everything as before.

#include "BridgeFixture.h"

#include <PostgresServer.h>

#include <QAbstractItemModel>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSignalSpy>

namespace {

constexpr int kFileRole = 258;
constexpr int kVesselNameSetting = 24;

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
    start();
    ASSERT_TRUE(waitForScenesReady());
    ASSERT_TRUE(agreeToLicence());
    ASSERT_TRUE(testsupport::waitFor([] { return routes().contains("Sound south"); }, "the sample routes", 60000));
    setVesselName("VELMORA STAR");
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
    QSignalSpy exported(page, SIGNAL(exportStatusChangedSignal(int)));
    bool started = false;
    QMetaObject::invokeMethod(page, "exportBackup", Q_RETURN_ARG(bool, started), Q_ARG(int, 0),
                              Q_ARG(QString, sticks.first()));
    ASSERT_TRUE(started);
    ASSERT_TRUE(waitForStatus(exported, 1, "the backup exported"));

    setVesselName("CHANGED");
    routes("DELETE FROM routes WHERE name = 'Sound south'");
    ASSERT_NE(routes(), routesBefore);

    QSignalSpy searched(page, SIGNAL(searchStatusChangedSignal(int)));
    QMetaObject::invokeMethod(page, "startSearchBackupOnMedia", Q_RETURN_ARG(bool, started));
    ASSERT_TRUE(started);
    ASSERT_TRUE(waitForStatus(searched, 1, "the search"));
    int onStick = -1;
    for (int row = 0; row < page->rowCount(); ++row) {
        if (page->index(row, 0).data(kFileRole).toString().startsWith(sticks.first()))
            onStick = row;
    }
    ASSERT_GE(onStick, 0);
    QSignalSpy restored(page, SIGNAL(restoreStatusChangedSignal(int)));
    QMetaObject::invokeMethod(page, "restoreBackup", Q_ARG(int, onStick));
    ASSERT_TRUE(testsupport::waitFor([&] { return !logger().linesContaining("the module started again").empty(); },
                                     "the module's restart after the restore", 120000));
    ASSERT_TRUE(waitForScenesReady());

    EXPECT_EQ(routes(), routesBefore);
    EXPECT_EQ(vesselName(), "VELMORA STAR");
}

} // namespace
