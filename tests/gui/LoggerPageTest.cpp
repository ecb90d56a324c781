// The system log page: the live trace list with its limit and filter, and the export dialog over
// the removable media (none while the system information model is missing) with what it writes.

#include "SettingsPagesFixture.h"
#include "TextLayout.h"

#include "core/Archiver.h"
#include "core/LoggerModel.h"
#include "core/SystemPaths.h"
#include "service/SystemInfoModel.h"

#include <QAbstractItemModel>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Each test loads the logger settings page over a LoggerModel of its own, with no parent. The
// model is registered as a context property before createPage, so the page binds to it when it is
// created.
class LoggerPageTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        harness.engine()->rootContext()->setContextProperty("LoggerModel", &m_logger);
        createPage(QStringLiteral("OrvaneSettingsPages/Logger.qml"));
    }
    // Reads the "message" role of the page's shownRecords model row by row, which gives the
    // records in the order the list shows them.
    QStringList shown() const
    {
        auto* records = qobject_cast<QAbstractItemModel*>(child("shownRecords"));
        QStringList messages;
        // The role number is looked up by its name in roleNames rather than fixed in the test.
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
    // Without a stored log settings record, the page starts with the first log type and the third
    // severity entry.
    EXPECT_EQ(child("comboBoxLogSeverity")->property("currentIndex").toInt(), 2);
    EXPECT_FALSE(visible("debugWarning"));
    EXPECT_EQ(child("traceButton")->property("text").toString(), "Trace log");
    child("comboBoxLogSeverity")->setProperty("currentIndex", 1);
    // Choosing the severity entry at index 1 is what makes the debug warning appear.
    EXPECT_TRUE(visible("debugWarning"));
}

TEST_F(LoggerPageTest, KeepsTheLastHundredRecordsAndFiltersThem)
{
    // Sends 101 records, one more than the list keeps.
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
    QSignalSpy info(&m_logger, &velmora::ecs::gui::LoggerModel::showInfo);
    click("exportLogButton");
    EXPECT_TRUE(dialog->property("visible").toBool());
    // Without a SystemInfoModel in the context, the dialog has no media to offer.
    EXPECT_TRUE(dialog->property("model").toStringList().isEmpty());
    // Nothing to choose: nothing is written, and the officer is told.
    emitSignal(dialog, "apply");
    // Applying with nothing chosen writes nothing and sends one error message.
    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info.at(0).at(0).toString(), "An error occurred during logs exporting");
    EXPECT_FALSE(m_logger.isBusy());

    // The system information model as the page sees it: the removable media.
    QString const medium = m_root.filePath("missing medium");
    // A QML object whose getMedia() returns that single path, which is all the page uses from the
    // system information model.
    QObject* systemInfo = stand_in("QtObject { function getMedia() { return [\"" + medium.toUtf8() + "\"] } }");
    harness.engine()->rootContext()->setContextProperty("SystemInfoModel", systemInfo);
    // Waits until the dialog closed by the first apply is gone, so the next click opens it again.
    ASSERT_TRUE(testsupport::waitFor([&] { return !dialog->property("visible").toBool(); }, "the closed dialog"));
    click("exportLogButton");
    // The model lists the path exactly as getMedia() returned it.
    EXPECT_EQ(dialog->property("model").toStringList(), QStringList{medium});
    emitSignal(dialog, "apply");
    ASSERT_EQ(info.count(), 2);
    EXPECT_EQ(info.at(1).at(0).toString(), "An error occurred during logs exporting");
    // Cleared before the test ends, so the page no longer reaches this object.
    harness.engine()->rootContext()->setContextProperty("SystemInfoModel", nullptr);
}

TEST_F(LoggerPageTest, TheExportOffersTheMediaMountedBelowTheMediaRoot)
{
    ASSERT_TRUE(QDir().mkpath(m_root.filePath("media/STICK")));
    // A real SystemInfoModel over the test root finds the STICK folder made above.
    velmora::ecs::gui::SystemInfoModel systemInfo(nullptr);
    harness.engine()->rootContext()->setContextProperty("SystemInfoModel", &systemInfo);
    // By its name: the officer never reads the machine's path.
    EXPECT_EQ(systemInfo.getMedia(), QStringList{"STICK"});
    click("exportLogButton");
    EXPECT_EQ(child("exportLogDialog")->property("model").toStringList(), QStringList{"STICK"});
    emitSignal(child("exportLogDialog"), "cancel");
    // systemInfo is a local, so the context property is cleared before it is destroyed at the end
    // of the test.
    harness.engine()->rootContext()->setContextProperty("SystemInfoModel", nullptr);
}

// The officer picks the medium from the list of all of them, and the archive holds the log
// folder's path inside the system, never where this machine keeps it.
TEST_F(LoggerPageTest, TheExportWritesOntoTheChosenMediumWithPathsInsideTheSystem)
{
    // Two media, so the choice of the second one can be checked.
    for (char const* medium : {"media/FIRST", "media/STICK"})
        ASSERT_TRUE(QDir().mkpath(m_root.filePath(medium)));
    // systemPath places the log folder under the system root the fixture set up. The archive must
    // record it relative to the system, not to the test root.
    QString const logFolder = velmora::ecs::systemPath(velmora::ecs::gui::LoggerModel::kLogFolder);
    ASSERT_TRUE(QDir().mkpath(logFolder));
    // One small log file, so the archive has a member from the log folder.
    QFile log(logFolder + "/ecs.log");
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("own log file\n");
    log.close();
    // The journal's reader as the bridge has it, on the search path.
    QString const bin = m_root.filePath("bin");
    QDir().mkpath(bin);
    QFile journalctl(bin + "/journalctl");
    ASSERT_TRUE(journalctl.open(QIODevice::WriteOnly));
    journalctl.write("#!/bin/sh\necho 'Dec 12 vlm_ecs: first'\n");
    journalctl.close();
    // The owner's execute bit is needed for the script to run.
    journalctl.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Saves PATH, so it can be restored once the export has reported.
    QByteArray const path = qgetenv("PATH");
    // Puts the script's folder first on PATH, so this journalctl is found before any other.
    qputenv("PATH", QFile::encodeName(bin) + ":" + path);
    velmora::ecs::gui::SystemInfoModel systemInfo(nullptr);
    harness.engine()->rootContext()->setContextProperty("SystemInfoModel", &systemInfo);

    QObject* dialog = child("exportLogDialog");
    click("exportLogButton");
    // Waits until the whole dialog is shown before reading its words.
    ASSERT_TRUE(testsupport::waitFor([&] { return testsupport::shownWhole(qobject_cast<QQuickItem*>(dialog)); },
                                     "the opened dialog"));
    QStringList const shown = testsupport::shownWords(qobject_cast<QQuickItem*>(dialog));
    EXPECT_TRUE(shown.contains("FIRST")) << shown.join('|').toStdString();
    // No shown word may contain the temporary root path, so only medium names reach the screen.
    EXPECT_TRUE(shown.filter(m_root.path()).isEmpty()) << shown.join('|').toStdString();
    EXPECT_EQ(dialog->property("model").toStringList(), (QStringList{"FIRST", "STICK"}));
    // Index 1 is STICK, so FIRST must stay empty.
    dialog->setProperty("currentIndex", 1);
    QSignalSpy info(&m_logger, &velmora::ecs::gui::LoggerModel::showInfo);
    emitSignal(dialog, "apply");
    // The export runs in the background. The test waits up to 60 seconds for two messages and
    // reads the second as the export's result.
    ASSERT_TRUE(testsupport::waitFor([&] { return info.count() == 2; }, "the export's result", 60000));
    qputenv("PATH", path);
    harness.engine()->rootContext()->setContextProperty("SystemInfoModel", nullptr);

    // Hidden files count too, so nothing at all was written to the medium that was not chosen.
    EXPECT_TRUE(QDir(m_root.filePath("media/FIRST")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    // The archive is found by its name pattern, since the rest of the name is not fixed by the
    // test.
    QStringList const archives = QDir(m_root.filePath("media/STICK")).entryList({"logs_*.tar.gz"}, QDir::Files);
    ASSERT_EQ(archives.size(), 1);
    EXPECT_EQ(info.at(1).at(0).toString(), "Export logs succeeded File: " + archives[0]);
    std::vector<std::wstring> members;
    // listArchive returns 0 when it reads the archive and fills members with the paths inside it.
    ASSERT_EQ(Archiver().listArchive(m_root.filePath("media/STICK/" + archives[0]).toStdWString(), members), 0);
    // Sorted, so the comparison does not depend on the order of the members in the archive.
    std::sort(members.begin(), members.end());
    EXPECT_EQ(members, (std::vector<std::wstring>{L"opt/velmora/orvane/var/log/ecs.log",
                                                  L"opt/velmora/orvane/var/log/syslog"}));
}

} // namespace
