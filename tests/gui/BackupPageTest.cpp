// The backup page over its model: the rows it lists, the operator texts of each status, and
// which buttons the running operations leave enabled.

#include "SettingsPagesFixture.h"
#include "TextLayout.h"

#include "service/BackupModel.h"

#include <QProcess>

namespace {

using velmora::ecs::Backup;
using velmora::ecs::gui::BackupModel;

// The model is handed to QML as the context property "BackupModel" before the page is created,
// because the page's bindings look it up when it is built.
class BackupPageTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        harness.engine()->rootContext()->setContextProperty("BackupModel", &m_model);
        createPage(QStringLiteral("OrvaneSettingsPages/Backup.qml"));
    }
    void TearDown() override
    {
        // The context property is cleared before the base teardown runs, so the page is no longer
        // bound to the model when the fixture tears down.
        harness.engine()->rootContext()->setContextProperty("BackupModel", nullptr);
        SettingsPagesFixture::TearDown();
    }
    // Collects every item under the page with that object name, depth first; rows repeat their
    // buttons, so more than one item can match.
    QList<QQuickItem*> named(QString const& name) const
    {
        QList<QQuickItem*> items;
        // A std::function is used because the lambda has to call itself.
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (item->objectName() == name)
                items << item;
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(qobject_cast<QQuickItem*>(m_page));
        return items;
    }
    // The application folders, in the test's folder.
    velmora::application_settings::ApplicationPaths paths() const
    {
        velmora::application_settings::ApplicationPaths paths;
        // Names are assigned by index, which assumes ApplicationPaths holds no more than these
        // eight entries, in this order.
        char const* const names[] = {"install", "cache", "temp", "users", "config", "presets", "data", "logs"};
        for (std::size_t i = 0; i < paths.size(); ++i)
            paths[i] = m_root.filePath(names[i]).toStdString();
        return paths;
    }
    // Checks every row's export, restore and delete buttons; with no rows it is true.
    bool rowButtonsEnabled() const
    {
        bool all = true;
        for (char const* name : {"exportButton", "restoreButton", "deleteButton"}) {
            for (QQuickItem* button : named(name))
                all = all && button->isEnabled();
        }
        return all;
    }

    BackupModel m_model{nullptr};
};

TEST_F(BackupPageTest, ListsRowsAndShowsTheTextOfEveryStatus)
{
    EXPECT_TRUE(named("backupRow").isEmpty());
    m_model.onBackupFound(QFileInfo(m_root.filePath("143000-15062026_1.tar")));
    // Delegates appear after the model changes, so the test waits for the row instead of checking
    // at once.
    ASSERT_TRUE(testsupport::waitFor([&] { return named("backupRow").size() == 1; }, "the listed archive"));

    using Slot = void (BackupModel::*)(Backup::BackupStatus);
    struct Case {
        Slot slot;
        QStringList texts;
    } const cases[] = {
        {&BackupModel::onBackupStatusChanged,
         {"Backup creation started", "The backup was created successfully", "An error occurred while creating a backup"}},
        {&BackupModel::onRestoreStatusChanged,
         {"Restoring from backup has started", "Restoring from backup completed",
          "An error occurred while restoring from backup"}},
        {&BackupModel::onExportStatusChanged,
         {"The backup was exported successfully", "An error occurred while exporting a backup"}},
        {&BackupModel::onSearchStatusChanged,
         {"Backup search completed successfully", "An error occurred while searching a backup"}},
    };
    for (Case const& c : cases) {
        m_info.clear();
        // Started, Succeeded, Started, Failed: the second Started shows whether a status that
        // comes back is announced again.
        for (auto const status : {Backup::Started, Backup::Succeeded, Backup::Started, Backup::Failed})
            (m_model.*c.slot)(status);
        // Three texts expect start, success, start and failure. With only two, Started says
        // nothing, so only success and failure remain.
        QStringList expected = c.texts.size() == 3 ? QStringList{c.texts[0], c.texts[1], c.texts[0], c.texts[2]}
                                                   : QStringList{c.texts[0], c.texts[1]};
        EXPECT_EQ(notices(), expected);
    }
}

TEST_F(BackupPageTest, OpeningListsTheArchivesWithUtcTimesAndLabelledButtons)
{
    // The archive goes under "data/Backups", inside the "data" folder that paths() gives the
    // service.
    QDir().mkpath(m_root.filePath("data/Backups"));
    QFile archive(m_root.filePath("data/Backups/143000-15062026_1.tar"));
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
    archive.close();
    Backup backup(nullptr);
    backup.setApplicationPaths(paths());
    ASSERT_TRUE(m_model.connectTo(&backup));
    // The page is built again after the model is connected, so the search it starts on opening
    // finds the archive.
    delete m_page;
    createPage(QStringLiteral("OrvaneSettingsPages/Backup.qml"));

    ASSERT_TRUE(testsupport::waitFor([&] { return named("backupRow").size() == 1; }, "the archive listed at opening"));
    ASSERT_TRUE(testsupport::waitFor([&] { return !m_model.searchInProgress(); }, "the search's end"));
    // Lets any queued notice arrive before checking that none came.
    QCoreApplication::processEvents();
    EXPECT_TRUE(notices().isEmpty()) << "the opening search is not announced";
    EXPECT_TRUE(m_model.index(0).data(BackupModel::CreationTimeRole).toString().endsWith(" UTC"));
    QStringList labels;
    for (char const* name : {"exportButtonLabel", "restoreButtonLabel", "deleteButtonLabel"})
        labels << named(name).value(0)->property("text").toString();
    EXPECT_EQ(labels, (QStringList{"Export", "Restore", "Delete"}));

    // A backup that cannot start is told at once.
    m_model.setSearchInProgress(false);
    // One backup is started on the service directly before the dialog applies another.
    backup.makeBackup({Backup::Configs});
    QMetaObject::invokeMethod(child("createDialog"), "open");
    emitSignal(child("createDialog"), "apply");
    EXPECT_TRUE(notices().contains("An error occurred while creating a backup")) << notices().join('|').toStdString();
    // Waits up to a minute for the running backup, so the stack-held Backup outlives its work.
    ASSERT_TRUE(testsupport::waitFor([&] { return !m_model.inProgress(); }, "the first backup's end", 60000));
    // The page is deleted while backup still exists and the pointer is nulled, so nothing later
    // uses the deleted page.
    delete m_page;
    m_page = nullptr;
}

TEST_F(BackupPageTest, RunningOperationsDisableTheirButtons)
{
    m_model.onBackupFound(QFileInfo(m_root.filePath("143000-15062026_1.tar")));
    ASSERT_TRUE(testsupport::waitFor([&] { return named("exportButton").size() == 1; }, "the row's buttons"));
    EXPECT_TRUE(rowButtonsEnabled());
    EXPECT_TRUE(enabled("searchButton"));
    EXPECT_TRUE(enabled("createButton"));

    // A running backup disables every row button as well as search and create.
    m_model.onBackupStatusChanged(Backup::Started);
    EXPECT_FALSE(rowButtonsEnabled());
    EXPECT_FALSE(enabled("searchButton"));
    EXPECT_FALSE(enabled("createButton"));
    m_model.onBackupStatusChanged(Backup::Succeeded);

    // During a search the search button stays enabled because it turns into the cancel button;
    // create and the rows are blocked.
    m_model.setSearchInProgress(true);
    EXPECT_FALSE(rowButtonsEnabled());
    EXPECT_TRUE(enabled("searchButton"));
    EXPECT_FALSE(enabled("createButton"));
    EXPECT_EQ(child("searchButton")->property("text").toString(), "Cancel search");
    m_model.setSearchInProgress(false);
    EXPECT_EQ(child("searchButton")->property("text").toString(), "Search backups");
    EXPECT_TRUE(rowButtonsEnabled());
}

// The officer sees the archive and the media by their names, never by the machine's paths, even
// where the system lies under a long folder.
TEST_F(BackupPageTest, TheOfficerSeesNamesNotMachinePaths)
{
    QString const root = m_root.filePath("a folder with a long name that no officer reads on the bridge/system");
    // The system root is moved under a long folder name, with the medium beneath it.
    qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(root));
    QDir().mkpath(root + "/media/usb0");
    m_model.onBackupFound(QFileInfo(root + "/media/usb0/143000-15062026_1.tar"));
    ASSERT_TRUE(testsupport::waitFor([&] { return named("backupRow").size() == 1; }, "the listed archive"));
    QMetaObject::invokeMethod(child("exportDialog"), "open");
    // Waits until the export dialog is fully on screen, so its words are among those read from the
    // page.
    ASSERT_TRUE(testsupport::waitFor([&] { return testsupport::shownWhole(qobject_cast<QQuickItem*>(child("exportDialog"))); },
                                     "the export dialog"));

    QStringList const texts = testsupport::shownWords(qobject_cast<QQuickItem*>(m_page));
    // No piece of the long folder may be shown, only the file's and the medium's own names.
    EXPECT_TRUE(texts.filter("a folder with a long name").isEmpty()) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("143000-15062026_1.tar")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("usb0")) << texts.join('|').toStdString();

}

// A restore refused for what its archive holds says which entry and why, and that nothing was
// changed; so do one whose archive is itself a link and one whose archive lacks a part.
TEST_F(BackupPageTest, ARefusedRestoreNamesTheEntryAndWhy)
{
    // Temporary files are sent to the test's own folder, so the check at the end can see whether
    // the restore left any behind.
    QByteArray const oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(m_root.filePath("tmp")));
    QDir().mkpath(m_root.filePath("tmp"));
    Backup backup(nullptr);
    backup.setApplicationPaths(paths());
    ASSERT_TRUE(m_model.connectTo(&backup));

    // Each archive is packed by GNU tar from a folder that `make` prepares in "work".
    struct Case {
        char const* name;
        QStringList make; // a shell command run in "work"
        QStringList tar;  // its arguments after the archive, run in "work"
        bool archiveIsLink;
        char const* told;
    } const cases[] = {
        {"link", {"ln -s ../../outside.json Configs/application-ecs/common_data.json"}, {"Configs"}, false,
         "The backup holds a link: Configs/application-ecs/common_data.json; nothing was changed"},
        {"dot-dot", {"echo x > ../outside.json"}, {"Configs", "../outside.json"}, false,
         "The backup holds an entry with \"..\" in its path: ../outside.json; nothing was changed"},
        {"hard link", {"ln Configs/application-ecs/a.json Configs/application-ecs/b.json"}, {"--sort=name", "Configs"},
         false, "The backup holds a hard link: Configs/application-ecs/b.json; nothing was changed"},
        {"pipe", {"mkfifo Configs/application-ecs/feed"}, {"Configs"}, false,
         "The backup holds a pipe or special file: Configs/application-ecs/feed; nothing was changed"},
        {"archive a link", {}, {"Configs"}, true,
         "The backup file is a link: 120000-01012026_1.tar; nothing was changed"},
        {"a part missing", {}, {"Configs"}, false, "The backup lacks a part: Charts/geodatabase; nothing was changed"},
    };
    // The work folder is rebuilt for each case, with one a.json to pack.
    for (Case const& c : cases) {
        QString const work = m_root.filePath("work");
        QDir(work).removeRecursively();
        QDir().mkpath(work + "/Configs/application-ecs");
        QFile file(work + "/Configs/application-ecs/a.json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
        file.close();
        QProcess shell;
        shell.setWorkingDirectory(work);
        for (QString const& command : c.make) {
            shell.start("sh", {"-c", command});
            ASSERT_TRUE(shell.waitForFinished(30000) && shell.exitCode() == 0) << c.name;
        }
        QString const archive = m_root.filePath("data/Backups/120000-01012026_1.tar");
        QDir().mkpath(m_root.filePath("data/Backups"));
        QFile::remove(archive);
        // For the link case the archive is packed elsewhere, and the expected archive name becomes
        // a symbolic link to it.
        QString const packed = c.archiveIsLink ? m_root.filePath("packed.tar") : archive;
        // GNU tar's -P keeps "../outside.json" as written instead of stripping it, which is how
        // the dot-dot case gets into the archive.
        shell.start("tar", QStringList{"-czPf", packed} + c.tar);
        ASSERT_TRUE(shell.waitForFinished(30000) && shell.exitCode() == 0)
            << c.name << shell.readAllStandardError().toStdString();
        if (c.archiveIsLink) {
            ASSERT_TRUE(QFile::link(packed, archive));
        }

        // Notices are cleared per case, so exactly the start and the refusal are expected.
        m_info.clear();
        m_model.onBackupFound(QFileInfo(archive));
        // The archive found is row 0; deleting it afterwards empties the list, so the next case's
        // archive is row 0 again.
        m_model.restoreBackup(0);
        ASSERT_TRUE(testsupport::waitFor([&] { return notices().size() == 2; }, "the restore's end", 30000)) << c.name;
        EXPECT_EQ(notices(), (QStringList{"Restoring from backup has started", c.told})) << c.name;
        // A refused restore must not leave the in-progress marker behind.
        EXPECT_FALSE(QFileInfo::exists(m_root.filePath("data/restore_in_progress.json"))) << c.name;
        m_model.deleteBackup(0);
    }
    // Every case must have removed its temporary files.
    EXPECT_TRUE(QDir(m_root.filePath("tmp")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    qputenv("TMPDIR", oldTmp);
}

// The success of an export names the file written on the medium.
TEST_F(BackupPageTest, ASuccessfulExportNamesTheFileWritten)
{
    Backup backup(nullptr);
    ASSERT_TRUE(m_model.connectTo(&backup));
    // The exported file's name is sent before the status, and the success text then ends with
    // "File: " and that name.
    emit backup.backupExported("143000-15062026_1_2.tar");
    QCoreApplication::processEvents();
    m_model.onExportStatusChanged(Backup::Succeeded);
    // A failure after a success gets the plain failure text.
    m_model.onExportStatusChanged(Backup::Failed);
    EXPECT_EQ(notices(), (QStringList{"The backup was exported successfully File: 143000-15062026_1_2.tar",
                                      "An error occurred while exporting a backup"}));
}

// An export that failed for a full medium says so and names the file it did not write; the next
// failure, for another reason, has the page's own words again.
TEST_F(BackupPageTest, AFullMediumIsSaidToBeTheReasonTheExportFailed)
{
    Backup backup(nullptr);
    ASSERT_TRUE(m_model.connectTo(&backup));
    QString const full = "An error occurred while exporting a backup. The medium is full: 143000-15062026_1.tar not written";
    // The full-medium message comes before the status; the first Failed shows it as it is.
    emit backup.exportFailed(full);
    QCoreApplication::processEvents();
    m_model.onExportStatusChanged(Backup::Failed);
    // The second Failed is shown in the page's own words, so the medium's message is used once.
    m_model.onExportStatusChanged(Backup::Failed);
    EXPECT_EQ(notices(), (QStringList{full, "An error occurred while exporting a backup"}));
}

} // namespace
