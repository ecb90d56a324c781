/*
 * Tests LoggerModel: how the logger type and severity it is given reach the settings record held
 * by App and the host logger behind LOG, how its own lines are passed on, how its live view
 * attaches as the host logger's child, and how the log export packs the journal and log folder
 * onto a medium. In SetUp each fixture installs a fresh HostLogger as LOG's logger and a
 * RecordSettings as App's logger settings, and TearDown removes both, so no test sees another's
 * logger or record. LogExportTest also builds a system root in a temporary folder, with a
 * journalctl script first on PATH.
 */
#include "RenameProbe.h"
#include "TestSupport.h"
#include "core/App.h"
#include "core/Archiver.h"
#include "core/GuiLogger.h"
#include "core/Log.h"
#include "core/LoggerModel.h"
#include "core/SystemPaths.h"

#include <velmora/application_settings/IApplicationSettings.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>

using velmora::ecs::gui::LoggerModel;
using velmora::logger::ILogger;

namespace {

// A host logger as the host behaves: it keeps its range and hands each line to its child too.
class HostLogger : public ILogger {
public:
    // One static default info is returned for every call.
    InterfaceInfo const& interfaceInfo() const override
    {
        static InterfaceInfo const info{};
        return info;
    }
    // Keeps the range last set, so a test can check e.g. {3, 6} after setLoggerSeverity(3).
    void setLogSeverity(int minimum, int maximum) override
    {
        std::lock_guard lock(m_mutex);
        range = {minimum, maximum};
    }
    // The line is stored and the child taken under the lock, but the child is called after the
    // lock is released, so a child that blocks does not hold the host's mutex; the shared_ptr from
    // lock() keeps the child alive for the call even if it is detached meanwhile.
    void log(velmora::logger::LogSeverity severity, std::string const& line) override
    {
        std::shared_ptr<ILogger> child;
        {
            std::lock_guard lock(m_mutex);
            lines.emplace_back(severity, line);
            child = m_child.lock();
        }
        if (child)
            child->log(severity, line);
    }
    void flush() override {}
    // Held as a weak_ptr, so the host does not keep its child alive; a destroyed child reads as
    // null from getChild().lock().
    void setChild(std::weak_ptr<ILogger> const& child) override
    {
        std::lock_guard lock(m_mutex);
        m_child = child;
    }
    std::weak_ptr<ILogger> getChild() const override
    {
        std::lock_guard lock(m_mutex);
        return m_child;
    }
    // True when a stored line has exactly this severity and contains the fragment anywhere; "log()
    // trace from page" matches a line logged from the model's log().
    bool logged(int severity, std::string const& fragment) const
    {
        std::lock_guard lock(m_mutex);
        for (auto const& [s, text] : lines)
            if (s == severity && text.find(fragment) != std::string::npos)
                return true;
        return false;
    }

    // Starts at {0, 6}, severities 0 to 6; range and lines are public so tests read them directly.
    std::pair<int, int> range{0, 6};
    std::vector<std::pair<int, std::string>> lines;

private:
    mutable std::mutex m_mutex;
    std::weak_ptr<ILogger> m_child;
};

// Counts save() calls, so a test sees how many changes were written; loggerType and severity come
// from the base class and are set by the model.
class RecordSettings : public velmora::application_settings::LoggerSettings {
public:
    void save() override { ++saves; }
    int saves = 0;
};

class LoggerModelTest : public testsupport::Test {
protected:
    // App is a singleton: its m_loggerSettings, like LOG::m_logger, is replaced for each test and
    // reset in TearDown, so later tests start without either.
    void SetUp() override
    {
        Test::SetUp();
        m_host = std::make_shared<HostLogger>();
        velmora::logger::LOG::m_logger = m_host;
        m_record = std::make_shared<RecordSettings>();
        app()->m_loggerSettings = m_record;
    }
    void TearDown() override
    {
        app()->m_loggerSettings.reset();
        velmora::logger::LOG::m_logger.reset();
        Test::TearDown();
    }
    static velmora::ecs::App* app() { return velmora::ecs::App::GetInstance(); }

    std::shared_ptr<HostLogger> m_host;
    std::shared_ptr<RecordSettings> m_record;
};

TEST_F(LoggerModelTest, TypeAndSeverityGoToTheRecordAndTheHost)
{
    LoggerModel model(nullptr);
    EXPECT_EQ(model.getLoggerType(), "console");
    // Each accepted change is written to the record and saved once, so two changes give saves ==
    // 2.
    model.setLoggerType("syslog");
    EXPECT_EQ(m_record->loggerType, "syslog");
    EXPECT_EQ(model.getLoggerType(), "syslog");
    EXPECT_EQ(m_record->saves, 1);

    model.setLoggerSeverity(3);
    EXPECT_EQ(m_record->severity, 3);
    EXPECT_EQ(model.getLoggerSeverity(), 3);
    EXPECT_EQ(m_record->saves, 2);
    // The host gets the chosen severity as its minimum and keeps 6 as its maximum.
    EXPECT_EQ(m_host->range, (std::pair<int, int>{3, 6}));

    // Values the page never offers change nothing.
    model.setLoggerSeverity(9);
    model.setLoggerType("file");
    EXPECT_EQ(m_record->severity, 3);
    EXPECT_EQ(m_record->loggerType, "syslog");
    EXPECT_EQ(m_record->saves, 2);
    EXPECT_EQ(m_host->range, (std::pair<int, int>{3, 6}));
}

TEST_F(LoggerModelTest, WithoutTheRecordDefaultsShowAndTheHostStillGetsTheSeverity)
{
    // Without a record the getters show fixed defaults, syslog and 2; a set severity still reaches
    // the host but is not remembered, so the getter stays at 2.
    app()->m_loggerSettings.reset();
    LoggerModel model(nullptr);
    EXPECT_EQ(model.getLoggerType(), "syslog");
    EXPECT_EQ(model.getLoggerSeverity(), 2);
    model.setLoggerSeverity(1);
    EXPECT_EQ(m_host->range, (std::pair<int, int>{1, 6}));
    EXPECT_EQ(model.getLoggerSeverity(), 2);
}

TEST_F(LoggerModelTest, PageLinesUpToWarningOnly)
{
    LoggerModel model(nullptr);
    // Severities up to 3 pass to the host with the model's log() as the function in the header; 4,
    // an error, does not pass.
    model.log(0, "trace from page");
    model.log(3, "warning from page");
    model.log(4, "error from page");
    EXPECT_TRUE(m_host->logged(0, "log() trace from page"));
    EXPECT_TRUE(m_host->logged(3, "log() warning from page"));
    EXPECT_FALSE(m_host->logged(4, "error from page"));
}

TEST_F(LoggerModelTest, LiveViewShowsPrefixedLinesWhileWatching)
{
    LoggerModel model(nullptr);
    QSignalSpy watching(&model, &LoggerModel::isWatchingChanged);
    QSignalSpy records(&model, &LoggerModel::newLogRecord);
    EXPECT_FALSE(model.isWatching());
    model.watchSystemlog();
    EXPECT_TRUE(model.isWatching());
    EXPECT_EQ(watching.size(), 1);

    // While watching, each severity from 0 to 6 gives one record, led by its letter and ": "
    // before the usual header.
    for (int severity = 0; severity <= 6; ++severity)
        ECS_LOG(severity) << "line " << severity;
    ASSERT_EQ(records.size(), 7);
    QStringList const prefixes{"T: ", "D: ", "I: ", "W: ", "E: ", "F: ", "A: "};
    for (int severity = 0; severity <= 6; ++severity) {
        QString const record = records[severity][0].toString();
        EXPECT_TRUE(record.startsWith(prefixes[severity] + "[Ecs] ")) << record.toStdString();
        EXPECT_TRUE(record.endsWith(QString("() line %1").arg(severity))) << record.toStdString();
    }

    // Stopping detaches the model and emits isWatchingChanged a second time; later lines make no
    // record.
    model.stopWatchingSystemlog();
    EXPECT_FALSE(model.isWatching());
    EXPECT_EQ(watching.size(), 2);
    ECS_LOG(velmora::logger::ERROR) << "after stop";
    EXPECT_EQ(records.size(), 7);
}

TEST_F(LoggerModelTest, AnotherChildCountsAsWatchingAndStaysAttached)
{
    auto other = std::make_shared<HostLogger>();
    // A child already attached counts as watching: watchSystemlog leaves it in place and emits
    // nothing, and destroying the model does not detach it.
    m_host->setChild(other);
    {
        LoggerModel model(nullptr);
        QSignalSpy watching(&model, &LoggerModel::isWatchingChanged);
        EXPECT_TRUE(model.isWatching());
        model.watchSystemlog();
        EXPECT_EQ(m_host->getChild().lock(), other);
        EXPECT_TRUE(watching.isEmpty());
    }
    EXPECT_EQ(m_host->getChild().lock(), other);
}

TEST_F(LoggerModelTest, LateLinesNeverReachADestroyedModel)
{
    auto model = std::make_unique<LoggerModel>(nullptr);
    model->watchSystemlog();
    // The host may still hold the child while the model goes away.
    std::shared_ptr<ILogger> child = m_host->getChild().lock();
    ASSERT_NE(child, nullptr);
    // A writer thread keeps logging through the child held here while the model is destroyed; the
    // test needs no crash and a host left with no child.
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::thread writer([&] {
        while (!stop) {
            child->log(velmora::logger::ERROR, "late line");
            ++written;
        }
    });
    // Waiting for 100 lines before the reset and 100 more after it makes sure lines arrive both
    // while the model lives and after it is gone.
    while (written < 100)
        std::this_thread::yield();
    model.reset();
    int const afterDestruction = written;
    while (written < afterDestruction + 100)
        std::this_thread::yield();
    stop = true;
    writer.join();
    EXPECT_EQ(m_host->getChild().lock(), nullptr);
    // Events still queued are processed with the model already gone.
    QCoreApplication::processEvents();
}

// The export on a simulated root: a medium below the media root and journalctl on PATH.
class LogExportTest : public LoggerModelTest {
protected:
    void SetUp() override
    {
        LoggerModelTest::SetUp();
        // Setting kSystemRootVariable makes systemPath resolve below the temporary root, where the
        // log folder and /media are created; the root's bin goes first on PATH, so the script
        // named journalctl runs instead of any other.
        qputenv(velmora::ecs::kSystemRootVariable, m_root.path().toUtf8());
        // PATH is kept to be restored in TearDown, where the root variable is unset too.
        m_oldPath = qgetenv("PATH");
        QString const bin = m_root.filePath("bin");
        QDir().mkpath(bin);
        qputenv("PATH", (bin + ":").toUtf8() + m_oldPath);
        // By default the journal prints two lines holding vlm_ecs, and the log folder holds one
        // file, ecs.log.
        setJournal("echo 'Dec 12 vlm_ecs: first'; echo 'Dec 12 vlm_ecs: second'");
        m_logFolder = velmora::ecs::systemPath(LoggerModel::kLogFolder);
        QDir().mkpath(m_logFolder);
        QFile log(m_logFolder + "/ecs.log");
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write("own log file\n");
    }
    void TearDown() override
    {
        qputenv("PATH", m_oldPath);
        qunsetenv(velmora::ecs::kSystemRootVariable);
        LoggerModelTest::TearDown();
    }
    // Truncate drops the previous body; owner execute permission lets the script run through its
    // #! line.
    void setJournal(QByteArray const& body)
    {
        QString const path = m_root.filePath("bin/journalctl");
        QFile script(path);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write("#!/bin/sh\n" + body + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A medium is a folder below the media root as systemPath maps it, and its name may hold
    // blanks.
    QString addMedium(QString const& name)
    {
        QString const medium = velmora::ecs::systemPath("/media") + "/" + name;
        QDir().mkpath(medium);
        return medium;
    }
    // Starts the export, waits up to 60 seconds for isBusy to clear, and returns the showInfo
    // texts in order: the notice at the start, then the outcome.
    QStringList runExport(LoggerModel& model, QString const& medium)
    {
        QSignalSpy info(&model, &LoggerModel::showInfo);
        model.exportSystemLog(medium);
        EXPECT_TRUE(testsupport::waitFor([&] { return !model.isBusy(); }, "the export to end", 60000));
        QStringList texts;
        for (auto const& args : info)
            texts << args[0].toString();
        return texts;
    }

    testsupport::TempDir m_root;
    QByteArray m_oldPath;
    QString m_logFolder;
};

TEST_F(LogExportTest, PacksJournalAndLogFolderOntoAMediumWithBlanks)
{
    QString const medium = addMedium("USB DISK");
    LoggerModel model(nullptr);
    QSignalSpy busy(&model, &LoggerModel::isBusyChanged);
    QStringList const shown = runExport(model, medium);
    // isBusy changes twice: on at the start, off at the end.
    EXPECT_EQ(busy.size(), 2);

    QStringList const archives = QDir(medium).entryList({"logs_*.tar.gz"}, QDir::Files);
    ASSERT_EQ(archives.size(), 1);
    EXPECT_EQ(shown, (QStringList{"Exporting logs...", "Export logs succeeded File: " + archives[0]}));
    // The name is logs_ and the date and time to the second, as yyyy_MM_dd_hh_mm_ss.
    EXPECT_TRUE(QRegularExpression(R"(^logs_\d{4}_\d\d_\d\d_\d\d_\d\d_\d\d\.tar\.gz$)")
                    .match(archives[0]).hasMatch()) << archives[0].toStdString();

    Archiver archiver;
    QString const archivePath = medium + "/" + archives[0];
    // The folder's path inside the system: where this machine keeps the system is no part of it.
    std::wstring const folder = QString(LoggerModel::kLogFolder).mid(1).toStdWString();
    std::vector<std::uint8_t> journal;
    // readArchiveFile gives 0 when it finds the entry; syslog holds what journalctl printed.
    ASSERT_EQ(archiver.readArchiveFile(archivePath.toStdWString(), folder + L"/syslog", journal), 0);
    EXPECT_EQ(std::string(journal.begin(), journal.end() - 1),
              "Dec 12 vlm_ecs: first\nDec 12 vlm_ecs: second\n");
    std::vector<std::uint8_t> own;
    // The log folder's own ecs.log is archived beside it.
    EXPECT_EQ(archiver.readArchiveFile(archivePath.toStdWString(), folder + L"/ecs.log", own), 0);
}

// A link on the medium under the archive's name (and under every name of the next seconds) is
// neither written through nor replaced: the archive takes the numbered name beside it.
TEST_F(LogExportTest, TheArchiveNeverReplacesAnEntryOnTheMedium)
{
    QString const medium = addMedium("STICK");
    QString const elsewhere = m_root.filePath("elsewhere");
    QDir().mkpath(elsewhere);
    QDateTime const now = QDateTime::currentDateTime();
    // One link for each second from one before now to 30 after, each pointing at a missing file in
    // elsewhere, so whatever time the export takes, its name already exists on the medium.
    for (int second = -1; second <= 30; ++second) {
        QString const name = "logs_" + now.addSecs(second).toString("yyyy_MM_dd_hh_mm_ss") + ".tar.gz";
        ASSERT_TRUE(QFile::link(elsewhere + "/" + name, medium + "/" + name));
    }
    LoggerModel model(nullptr);
    QStringList const shown = runExport(model, medium);

    EXPECT_TRUE(QDir(elsewhere).isEmpty()) << "nothing written through a link";
    // NoSymLinks leaves the links out, so only the real archive counts, with _2 after its time.
    QStringList const archives = QDir(medium).entryList({"logs_*.tar.gz"}, QDir::Files | QDir::NoSymLinks);
    ASSERT_EQ(archives.size(), 1);
    EXPECT_EQ(shown, (QStringList{"Exporting logs...", "Export logs succeeded File: " + archives[0]}));
    EXPECT_TRUE(QRegularExpression(R"(^logs_\d{4}_\d\d_\d\d_\d\d_\d\d_\d\d_2\.tar\.gz$)")
                    .match(archives[0]).hasMatch()) << archives[0].toStdString();
}

TEST_F(LogExportTest, FailingJournalIsReportedAsErrors)
{
    // A failing journal still gives an archive, reported with errors, and its exit code shows in
    // the host's severity 4 line as res: 1.
    setJournal("echo 'no journal' >&2; exit 1");
    QString const medium = addMedium("STICK");
    LoggerModel model(nullptr);
    QStringList const shown = runExport(model, medium);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith("Errors occurred during logs exporting File: logs_")) << shown[1].toStdString();
    EXPECT_TRUE(m_host->logged(4, "journalctl failed res: 1"));
}

// A journal without a line of the application (journalctl's own notes only, or nothing at all) is
// said to be so, and nothing is written onto the medium.
TEST_F(LogExportTest, AJournalWithoutEntriesOfTheApplicationExportsNothing)
{
    QString const medium = addMedium("STICK");
    // Three journals with no line of the application: the "-- No entries --" note alone, a header
    // with that note, and no output at all.
    for (QByteArray const& journal :
         {QByteArray("echo '-- No entries --'"),
          QByteArray("echo '-- Journal begins at Mon 2026-12-14 08:00:01 UTC, ends at Tue 2026-12-15 22:39:41 UTC. --'; "
                     "echo '-- No entries --'"),
          QByteArray("true")}) {
        SCOPED_TRACE(journal.toStdString());
        setJournal(journal);
        LoggerModel model(nullptr);
        EXPECT_EQ(runExport(model, medium),
                  (QStringList{"Exporting logs...",
                               "The system log holds no entries of the application: nothing exported"}));
        EXPECT_TRUE(m_host->logged(3, "the system log holds no entries of the application"));
        // Hidden and system entries count too, so no partial or temporary file may be left on the
        // medium.
        EXPECT_TRUE(QDir(medium).isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot));
    }
    // A boot marker and one line naming vlm_ecs are enough for an export.
    setJournal("echo '-- Boot 1a2b --'; echo 'Dec 15 22:39:41 bridge vlm_ecs[812]: started'");
    LoggerModel model(nullptr);
    QStringList const shown = runExport(model, medium);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith("Export logs succeeded File: logs_")) << shown[1].toStdString();
}

// A medium the officer can mend is named as the reason: one taken out after the dialog listed it,
// and one that is read-only. Nothing is written.
TEST_F(LogExportTest, ARemovedOrReadOnlyMediumIsTheReasonShown)
{
    QString const removed = addMedium("REMOVED");
    QDir(removed).removeRecursively();
    LoggerModel model(nullptr);
    // The medium is given by name only; being gone, it yields a single message with no start
    // notice.
    EXPECT_EQ(runExport(model, "REMOVED"),
              QStringList{"An error occurred during logs exporting The medium is no longer there: nothing written"});

    QString const locked = addMedium("LOCKED");
    // failMkdirsBelow is set with EROFS for this medium and reset right after the export; the
    // reason shown is then a read-only medium, naming the archive not written.
    renameprobe::failMkdirsBelow(locked, EROFS);
    QStringList const shown = runExport(model, locked);
    renameprobe::reset();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(QRegularExpression(R"(^An error occurred during logs exporting The medium is read-only: )"
                                   R"(logs_\d{4}_\d\d_\d\d_\d\d_\d\d_\d\d\.tar\.gz not written$)")
                    .match(shown[1]).hasMatch())
        << shown[1].toStdString();
    EXPECT_TRUE(QDir(locked).isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(LogExportTest, PathThatIsNoListedMediumIsRefused)
{
    QString const elsewhere = m_root.filePath("elsewhere");
    QDir().mkpath(elsewhere);
    // An empty path, a folder outside the media root, and a missing folder below a medium are each
    // refused before any work: one message, isBusy never changes, and the path is logged at
    // severity 4.
    for (QString const& path : {QString(), elsewhere, addMedium("GONE") + "/missing"}) {
        LoggerModel model(nullptr);
        QSignalSpy busy(&model, &LoggerModel::isBusyChanged);
        EXPECT_EQ(runExport(model, path), QStringList{"An error occurred during logs exporting"});
        EXPECT_TRUE(busy.isEmpty());
        EXPECT_TRUE(m_host->logged(4, "Unable to export syslog to the specified path: " + path.toStdString()));
    }
    // The folder outside the media root gets nothing written into it.
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}

} // namespace
