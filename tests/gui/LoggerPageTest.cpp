// The system log page: the live trace list with its limit and filter, and the export dialog over
// the removable media (none while the system information model is missing).

#include "SettingsPagesFixture.h"

#include "core/LoggerModel.h"
#include "service/SystemInfoModel.h"

#include <QAbstractItemModel>

namespace {

class LoggerPageTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        harness.engine()->rootContext()->setContextProperty("LoggerModel", &m_logger);
        createPage(QStringLiteral("OrvaneSettingsPages/Logger.qml"));
    }
    QStringList shown() const
    {
        auto* records = qobject_cast<QAbstractItemModel*>(child("shownRecords"));
        QStringList messages;
        int const role = records->roleNames().key("message");
        for (int row = 0; row < records->rowCount(); ++row)
            messages << records->index(row, 0).data(role).toString();
        return messages;
    }

    velmora::ecs::gui::LoggerModel m_logger{nullptr};
};

TEST_F(LoggerPageTest, ShowsTheSettingsWithoutALogSettingsRecord)
{
    EXPECT_EQ(child("comboBoxLogType")->property("currentIndex").toInt(), 0);
    EXPECT_EQ(child("comboBoxLogSeverity")->property("currentIndex").toInt(), 2);
    EXPECT_FALSE(visible("debugWarning"));
    EXPECT_EQ(child("traceButton")->property("text").toString(), "Trace log");
    child("comboBoxLogSeverity")->setProperty("currentIndex", 1);
    EXPECT_TRUE(visible("debugWarning"));
}

TEST_F(LoggerPageTest, KeepsTheLastHundredRecordsAndFiltersThem)
{
    for (int i = 0; i < 101; ++i)
        emit m_logger.newLogRecord(QStringLiteral("I: line %1").arg(i));
    QStringList const all = shown();
    ASSERT_EQ(all.size(), 100);
    EXPECT_EQ(all.first(), "I: line 1");
    EXPECT_EQ(all.last(), "I: line 100");

    child("filterEdit")->setProperty("text", "line 10");
    EXPECT_EQ(shown(), (QStringList{"I: line 10", "I: line 100"}));
    emit m_logger.newLogRecord(QStringLiteral("E: line 101"));
    emit m_logger.newLogRecord(QStringLiteral("E: LINE 102"));
    EXPECT_EQ(shown(), (QStringList{"I: line 10", "I: line 100", "E: line 101"}));
    child("filterEdit")->setProperty("text", "");
    EXPECT_EQ(shown().size(), 100);
    click("clearTraceButton");
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(LoggerPageTest, ExportListsTheMediaOfTheSystemInformationModel)
{
    QObject* dialog = child("exportLogDialog");
    click("exportLogButton");
    EXPECT_TRUE(dialog->property("visible").toBool());
    EXPECT_TRUE(dialog->property("listModel").toStringList().isEmpty());
    EXPECT_FALSE(dialog->property("applyEnabled").toBool());
    emitSignal(dialog, "cancel");

    // The system information model as the page sees it: the removable media.
    QString const medium = m_root.filePath("missing medium");
    QObject* systemInfo = stand_in("QtObject { function getMedia() { return [\"" + medium.toUtf8() + "\"] } }");
    harness.engine()->rootContext()->setContextProperty("SystemInfoModel", systemInfo);
    QSignalSpy info(&m_logger, &velmora::ecs::gui::LoggerModel::showInfo);
    ASSERT_TRUE(testsupport::waitFor([&] { return !dialog->property("visible").toBool(); }, "the closed dialog"));
    click("exportLogButton");
    EXPECT_EQ(dialog->property("listModel").toStringList(), QStringList{medium});
    emitSignal(dialog, "apply");
    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info.at(0).at(0).toString(), "An error occurred during logs exporting");
    harness.engine()->rootContext()->setContextProperty("SystemInfoModel", nullptr);
}

TEST_F(LoggerPageTest, TheExportOffersTheMediaMountedBelowTheMediaRoot)
{
    ASSERT_TRUE(QDir().mkpath(m_root.filePath("media/STICK")));
    velmora::ecs::gui::SystemInfoModel systemInfo(nullptr);
    harness.engine()->rootContext()->setContextProperty("SystemInfoModel", &systemInfo);
    // By its name: the officer never reads the machine's path.
    EXPECT_EQ(systemInfo.getMedia(), QStringList{"STICK"});
    click("exportLogButton");
    EXPECT_EQ(child("exportLogDialog")->property("listModel").toStringList(), QStringList{"STICK"});
    emitSignal(child("exportLogDialog"), "cancel");
    harness.engine()->rootContext()->setContextProperty("SystemInfoModel", nullptr);
}

} // namespace
