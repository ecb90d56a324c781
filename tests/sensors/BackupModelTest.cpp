// The backup page's list over the backup component: which reported files are listed and where,
// the creation time as the name gives it, the busy flags, and the reboot request after a restore.

#include "TestSupport.h"
#include "service/BackupModel.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <cstdlib>
#include <ctime>
#include <memory>

using velmora::ecs::Backup;
using velmora::ecs::gui::BackupModel;

namespace {

// A Backup component whose application paths are numbered folders under a temporary root, with the
// model connected to it. A fatal item-model tester checks every change the tests cause in the
// list.
class BackupModelTest : public testsupport::Test {
protected:
    void SetUp() override
    {
        testsupport::Test::SetUp();
        // The system root points the component's media search at <root>/system, and TearDown
        // unsets it again.
        qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(m_root.filePath("system")));
        velmora::application_settings::ApplicationPaths paths;
        // Path index i becomes the folder <root>/i. Index 4 serves as the configuration folder and
        // index 6 as the data folder that holds Backups.
        for (std::size_t i = 0; i < paths.size(); ++i) {
            paths[i] = m_root.filePath(QString::number(i)).toStdString();
            QDir().mkpath(QString::fromStdString(paths[i]));
        }
        QDir().mkpath(m_root.filePath("4/application-ecs"));
        m_backup.setApplicationPaths(paths);
        // connectTo must succeed before the model can hear from the component.
        ASSERT_TRUE(m_model.connectTo(&m_backup));
        // A day-month-year pattern, so CreationTimeRole reads as hh:mm, then the day as
        // dd.MM.yyyy, then UTC.
        m_model.setDateFormat([] { return QStringLiteral("dd.MM.yyyy"); });
    }
    void TearDown() override
    {
        qunsetenv("ECS_SYSTEM_ROOT");
        testsupport::Test::TearDown();
    }
    // This feeds the model a file as the component's report would. The file itself need not exist.
    void found(QString const& name) { m_model.onBackupFound(QFileInfo(m_root.filePath("6/Backups/" + name))); }
    QStringList files() const
    {
        QStringList names;
        for (int row = 0; row < m_model.rowCount(); ++row)
            names << QFileInfo(m_model.index(row).data(BackupModel::FileRole).toString()).fileName();
        return names;
    }
    static bool createEmptyFile(QString const& path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    }
    QString created(int row) const { return m_model.index(row).data(BackupModel::CreationTimeRole).toString(); }

    testsupport::TempDir m_root;
    Backup m_backup{nullptr};
    BackupModel m_model{nullptr};
    // Fatal mode stops the test at the first broken model rule.
    QAbstractItemModelTester m_tester{&m_model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(BackupModelTest, ListsArchiveNamesNewestFirstAndIgnoresOthers)
{
    EXPECT_EQ(m_model.rowCount(), 0) << "empty after start";
    // Kept: six time digits, a dash, eight day-month-year digits, an underscore, a version of 1 or
    // more, and ".tar" in lower case. Dropped: version 0, a missing or non-number version, minute
    // 61, day 32, ".tar.gz" and ".TAR". The archive of the second day comes first although it was
    // found later and has an earlier clock time, so rows follow the full creation time, newest
    // first.
    for (QString const name : {"120000-01012026_1.tar", "120000-01012026_0.tar", "120000-01012026.tar",
                               "126100-01012026_1.tar", "120000-32012026_1.tar", "083000-02012026_1.tar",
                               "120000-01012026_1.tar.gz", "a.TAR", "120000-01012026_x.tar"})
        found(name);
    EXPECT_EQ(files(), (QStringList{"083000-02012026_1.tar", "120000-01012026_1.tar"}));
    // VersionRole holds the number after the underscore, here 1.
    EXPECT_EQ(m_model.index(0).data(BackupModel::VersionRole), QVariant(1));
    // No display text is given; the page reads the named roles.
    EXPECT_FALSE(m_model.index(0).data(Qt::DisplayRole).isValid());
    EXPECT_EQ(m_model.roleNames().value(BackupModel::CreationTimeRole), "CreationTimeRole");
}

TEST_F(BackupModelTest, CreationTimeReadsAsWrittenInEveryZone)
{
    QByteArray const zone = qgetenv("TZ");
    // TZ is changed and tzset() makes the C library take it. The time read from the name stays the
    // same hours, minutes and day, marked UTC, in every zone.
    for (char const* name : {"UTC", "America/New_York", "Asia/Tokyo", "Europe/Oslo"}) {
        qputenv("TZ", name);
        tzset();
        // The same name is reported on each pass, so row 0 holds it whether or not repeats get
        // their own row.
        found("143000-15062026_1.tar");
        EXPECT_EQ(created(0), "14:30 15.06.2026 UTC") << name;
    }
    qputenv("TZ", zone);
    tzset();
    // An empty callback makes the model use its own pattern, which gives the same text.
    m_model.setDateFormat({});
    EXPECT_EQ(created(0), "14:30 15.06.2026 UTC") << "the built-in pattern without a common model";
}

TEST_F(BackupModelTest, NewBackupComesOnTopAndTheFlagFollowsTheRun)
{
    found("120000-01012020_1.tar");
    // A dump tool that writes its file (the last argument): this list has no database.
    QString const tools = m_root.filePath("bin");
    QDir().mkpath(tools);
    QFile dump(tools + "/pg_dump");
    ASSERT_TRUE(dump.open(QIODevice::WriteOnly));
    dump.write("#!/bin/sh\nfor last; do :; done\necho dump > \"$last\"\n");
    dump.close();
    dump.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QByteArray const path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(tools) + ":" + path);
    QSignalSpy page(&m_model, &BackupModel::backupStatusChangedSignal);
    std::vector<bool> busy;
    // Records inProgress() at each change, so the order of the busy flag is checked, not just its
    // final value.
    QObject::connect(&m_model, &BackupModel::inProgressChanged, [&] { busy.push_back(m_model.inProgress()); });
    m_model.makeBackup();
    // Two page signals mean the run has ended: 0 for the start, then 1 for success.
    ASSERT_TRUE(testsupport::waitFor([&] { return page.size() == 2; }, "the backup's end"));
    // The real PATH comes back as soon as the run has ended.
    qputenv("PATH", path);
    // The new archive is listed by a later report than the status, so this is a second wait.
    ASSERT_TRUE(testsupport::waitFor([&] { return m_model.rowCount() == 2; }, "the new archive listed"));
    EXPECT_EQ(page.at(0).at(0).toInt(), 0);
    EXPECT_EQ(page.at(1).at(0).toInt(), 1);
    // The busy flag went up once and down once.
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    // The archive made now has the newest creation time, so it is listed above the one found
    // before the run.
    EXPECT_NE(files().at(0), "120000-01012020_1.tar");
    EXPECT_EQ(files().at(1), "120000-01012020_1.tar");
}

TEST_F(BackupModelTest, RebootIsRequestedBeforeThePageHearsOfTheRestore)
{
    std::vector<std::string> order;
    // The reboot callback and the status signals append to one vector, so their order can be
    // compared.
    m_model.setRebootRequest([&] { order.push_back("reboot"); });
    QObject::connect(&m_model, &BackupModel::restoreStatusChangedSignal,
            [&](int status) { order.push_back("status " + std::to_string(status)); });
    for (auto const status : {Backup::Started, Backup::Failed, Backup::Started, Backup::Succeeded})
        m_model.onRestoreStatusChanged(status);
    // Started is 0, Succeeded 1 and Failed 2. The failure emits 2 with no reboot. The success asks
    // for the reboot before the page hears status 1, and no restore is in progress afterwards.
    EXPECT_EQ(order, (std::vector<std::string>{"status 0", "status 2", "status 0", "reboot", "status 1"}));
    EXPECT_FALSE(m_model.inProgress());
}

TEST_F(BackupModelTest, SettingsSavesAreHeldFromTheRestoresStartAndReleasedOnlyWhenItFailed)
{
    std::vector<bool> holds;
    // Records each call of the settings-save hold with its value.
    m_model.setSettingsSaveHold([&](bool held) { holds.push_back(held); });
    // An archive that is no archive: the run starts, then fails.
    QString const path = m_root.filePath("6/Backups/120000-01012026_1.tar");
    // An empty file under a valid name: it exists, so the restore starts, and it then fails as no
    // archive.
    ASSERT_TRUE(createEmptyFile(path));
    found("120000-01012026_1.tar");
    QSignalSpy page(&m_model, &BackupModel::restoreStatusChangedSignal);
    m_model.restoreBackup(0);
    // The hold is already set when restoreBackup returns, before any status has reached the page.
    EXPECT_EQ(holds, std::vector<bool>{true}) << "held before the run could replace a file";
    ASSERT_TRUE(testsupport::waitFor([&] { return page.size() == 2; }, "the restore's end"));
    EXPECT_EQ(page.at(1).at(0).toInt(), 2);
    // The failure, status 2, releases the hold.
    EXPECT_EQ(holds, (std::vector<bool>{true, false}));

    // A success keeps them held until the restart.
    m_model.onRestoreStatusChanged(Backup::Started);
    m_model.onRestoreStatusChanged(Backup::Succeeded);
    // Neither Started nor Succeeded calls the hold, so after a success nothing releases it.
    EXPECT_EQ(holds, (std::vector<bool>{true, false}));
}

TEST_F(BackupModelTest, DeletingAGoneFileKeepsTheRow)
{
    QString const path = m_root.filePath("6/Backups/120000-01012026_1.tar");
    ASSERT_TRUE(createEmptyFile(path));
    found("120000-01012026_1.tar");
    found("130000-01012026_1.tar");
    // Row 0 is the newer 130000 entry, whose file was never created, so the delete fails and its
    // row stays.
    EXPECT_FALSE(m_model.deleteBackup(0)) << "130000 is not there";
    EXPECT_EQ(m_model.rowCount(), 2);
    // Row 1's file exists, so both the file and its row go. Row 5 does not exist and is refused.
    EXPECT_TRUE(m_model.deleteBackup(1));
    EXPECT_EQ(files(), QStringList{"130000-01012026_1.tar"});
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(m_model.deleteBackup(5));
}

TEST_F(BackupModelTest, SearchEmptiesTheListAndListsWhatItFinds)
{
    // The only archive on a medium below the system root. The search must list it and drop the row
    // found before the search.
    ASSERT_TRUE(createEmptyFile(m_root.filePath("system/media/usb0/090000-03032026_1.tar")));
    found("120000-01012020_1.tar");
    QSignalSpy page(&m_model, &BackupModel::searchStatusChangedSignal);
    // The job's status signals wait for this thread: whatever the machine's load, the search is
    // still on at the test's next lines, and goes on only while the test waits.
    QObject gui;
    QObject::connect(&m_backup, &Backup::searchStatusChanged, &gui, [] {}, Qt::BlockingQueuedConnection);
    ASSERT_TRUE(m_model.startSearchBackupOnMedia());
    // Starting the search empties the list at once, and a second start while it runs is refused.
    EXPECT_TRUE(m_model.searchInProgress());
    EXPECT_EQ(m_model.rowCount(), 0);
    EXPECT_FALSE(m_model.startSearchBackupOnMedia());
    ASSERT_TRUE(testsupport::waitFor([&] { return page.size() == 1; }, "the search's end"));
    EXPECT_EQ(page.at(0).at(0).toInt(), 1) << "the 0 never reaches the page";
    EXPECT_FALSE(m_model.searchInProgress());
    // Only the medium's archive is listed.
    EXPECT_EQ(files(), QStringList{"090000-03032026_1.tar"});
}

} // namespace
