// The backup page over its model: the rows it lists, the operator texts of each status, and
// which buttons the running operations leave enabled.

#include "SettingsPagesFixture.h"

#include "service/BackupModel.h"

namespace {

using velmora::ecs::Backup;
using velmora::ecs::gui::BackupModel;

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
        harness.engine()->rootContext()->setContextProperty("BackupModel", nullptr);
        SettingsPagesFixture::TearDown();
    }
    QList<QQuickItem*> named(QString const& name) const
    {
        QList<QQuickItem*> items;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (item->objectName() == name)
                items << item;
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(qobject_cast<QQuickItem*>(m_page));
        return items;
    }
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
        for (auto const status : {Backup::Started, Backup::Succeeded, Backup::Started, Backup::Failed})
            (m_model.*c.slot)(status);
        QStringList expected = c.texts.size() == 3 ? QStringList{c.texts[0], c.texts[1], c.texts[0], c.texts[2]}
                                                   : QStringList{c.texts[0], c.texts[1]};
        EXPECT_EQ(notices(), expected);
    }
}

TEST_F(BackupPageTest, RunningOperationsDisableTheirButtons)
{
    m_model.onBackupFound(QFileInfo(m_root.filePath("143000-15062026_1.tar")));
    ASSERT_TRUE(testsupport::waitFor([&] { return named("exportButton").size() == 1; }, "the row's buttons"));
    EXPECT_TRUE(rowButtonsEnabled());
    EXPECT_TRUE(enabled("searchButton"));
    EXPECT_TRUE(enabled("createButton"));

    m_model.onBackupStatusChanged(Backup::Started);
    EXPECT_FALSE(rowButtonsEnabled());
    EXPECT_FALSE(enabled("searchButton"));
    EXPECT_FALSE(enabled("createButton"));
    m_model.onBackupStatusChanged(Backup::Succeeded);

    m_model.setSearchInProgress(true);
    EXPECT_FALSE(rowButtonsEnabled());
    EXPECT_TRUE(enabled("searchButton"));
    EXPECT_FALSE(enabled("createButton"));
    EXPECT_EQ(child("searchButton")->property("text").toString(), "Cancel search");
    m_model.setSearchInProgress(false);
    EXPECT_EQ(child("searchButton")->property("text").toString(), "Search backups");
    EXPECT_TRUE(rowButtonsEnabled());
}

} // namespace
