// The installation journal's model over a logbook stand-in that answers crafted records: rows
// per line, the range asked for, the refresh thread's name, the export's range, media check and
// empty case, and a model that goes while its worker still runs.

#include "CapturingLogger.h"
#include "HostileMedium.h"
#include "OperatorDateFormat.h"
#include "SimLogBook.h"
#include "TestSupport.h"
#include "charts/JournalTable.h"
#include "core/App.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>

#include <pthread.h>

#include <condition_variable>
#include <mutex>
#include <thread>

using velmora::ecs::App;
using velmora::ecs::gui::JournalTable;

namespace {

LogRecordEncInstall record(std::int64_t time, std::string text)
{
    LogRecordEncInstall r;
    r.time = time;
    r.text = std::move(text);
    return r;
}

// Overrides the logbook's select and export to record each call's arguments and answer with the
// records set by the test. A gate lets a test hold a select on the worker thread; the public
// fields are set by the test between calls and read once a refresh or export has signalled its
// end.
class CraftedLogBook : public sim::SimLogBook {
public:
    bool getEncInstall(std::uint64_t from, std::uint64_t to, std::int64_t interval, int page,
                       std::vector<LogRecordEncInstall>& out, std::uint64_t& count) override
    {
        // The name is read on the calling thread before the wait. The refresh test compares it
        // with the worker's expected name. The zeroed buffer keeps the string terminated even if
        // the call writes nothing.
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        std::unique_lock lock(m_mutex);
        // The predicate form returns at once while the gate is open and rechecks after spurious
        // wakeups. With the gate closed, the worker blocks here until setGate(true).
        m_gateWait.wait(lock, [this] { return m_gateOpen; });
        asked.push_back({from, to, interval, page});
        threadName = name;
        // The records are handed over even when failSelect is set. The failed-select test expects
        // an empty model anyway, so the model must discard output when the select reports false.
        out = records;
        count = records.size();
        return !failSelect;
    }
    // Writes one file into the folder it is given and reports whether the write succeeded. The
    // export test then expects that file on the medium and the folder removed.
    bool exportLogbook(ExportHeader const& header, std::vector<ExportCriteria> const& criteria,
                       std::vector<ExportFormat> const& formats, std::string const& folder, std::int32_t*) override
    {
        std::lock_guard lock(m_mutex);
        exports.push_back({header.shipName, criteria, formats, folder});
        QFile written(QString::fromStdString(folder) + "/enc_install.txt");
        return written.open(QIODevice::WriteOnly) && written.write("journal") > 0;
    }
    // The flag changes under the mutex so the waiting predicate sees it. The notification comes
    // after the lock is released, so the woken worker can take the lock at once.
    void setGate(bool open)
    {
        {
            std::lock_guard lock(m_mutex);
            m_gateOpen = open;
        }
        m_gateWait.notify_all();
    }

    struct Export {
        std::string shipName;
        std::vector<ExportCriteria> criteria;
        std::vector<ExportFormat> formats;
        std::string folder;
    };
    std::vector<LogRecordEncInstall> records;
    bool failSelect = false;
    std::vector<std::tuple<std::uint64_t, std::uint64_t, std::int64_t, int>> asked;
    std::string threadName;
    std::vector<Export> exports;

private:
    std::mutex m_mutex;
    std::condition_variable m_gateWait;
    // Starts open so that only a test that closes the gate ever blocks a select.
    bool m_gateOpen = true;
};

// Points the system root at a temporary directory and makes a media/STICK folder under it, the one
// path the export tests treat as a listed medium. It installs the crafted logbook in the
// application singleton.
class JournalTableTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        qputenv("ECS_SYSTEM_ROOT", m_root.path().toUtf8());
        QDir().mkpath(medium());
        App::GetInstance()->setLogBook(m_logbook);
        m_journal->setExportHeaderSource([](ExportHeader& header) {
            header.shipName = "VELMA";
            return true;
        });
    }
    void TearDown() override
    {
        // The journal goes first, so its worker has finished before the logbook is detached and
        // the root variable removed.
        m_journal.reset();
        App::GetInstance()->setLogBook({});
        qunsetenv("ECS_SYSTEM_ROOT");
        CapturedLogTest::TearDown();
    }
    QString medium() const { return m_root.path() + "/media/STICK"; }
    // The spy exists before refresh is called, so even a fast loadFinished is caught. The default
    // range is given in seconds, and the refresh-range test shows it is asked for in milliseconds:
    // 4000000000 s becomes 4000000000000 ms, covering every record time used here.
    void refresh(QString const& from = "0", QString const& to = "4000000000")
    {
        QSignalSpy loaded(m_journal.get(), &JournalTable::loadFinished);
        m_journal->refresh(from, to);
        EXPECT_TRUE(m_journal->isBusy());
        EXPECT_TRUE(loaded.wait(30000)) << "the refresh's end";
        EXPECT_FALSE(m_journal->isBusy());
    }
    // exportFinished carries the success flag as argument 0 and the written file names as argument
    // 1. If the signal never arrives, the result is false and the list is left untouched.
    bool exportTo(QString const& dir, QStringList* files = nullptr)
    {
        QSignalSpy finished(m_journal.get(), &JournalTable::exportFinished);
        m_journal->exportInstallResults(dir);
        EXPECT_TRUE(m_journal->isBusy());
        EXPECT_TRUE(finished.wait(30000)) << "the export's end";
        EXPECT_FALSE(m_journal->isBusy());
        if (files && !finished.isEmpty())
            *files = finished.last().at(1).toStringList();
        return !finished.isEmpty() && finished.last().at(0).toBool();
    }

    testsupport::TempDir m_root;
    std::shared_ptr<CraftedLogBook> m_logbook = std::make_shared<CraftedLogBook>();
    std::unique_ptr<JournalTable> m_journal = std::make_unique<JournalTable>();
    // Members are built in declaration order, so the journal exists before the tester that watches
    // it. Warning mode reports model inconsistencies as warnings rather than test failures.
    QAbstractItemModelTester m_tester{m_journal.get(), QAbstractItemModelTester::FailureReportingMode::Warning};
};

// Four records give four rows: three lines from the first and one from the fourth. A record
// without "results" and one that is not JSON add nothing.
TEST_F(JournalTableTest, EachLineOfARecordIsARowUnderItsRecordsDateAndUnreadableRecordsGiveNone)
{
    m_logbook->records = {record(1767225600000, R"({"results":["one","two","three"]})"),
                          record(1767225700000, R"({"other":["x"]})"), record(1767225800000, "not json"),
                          record(1767225900000, R"({"results":["Ячейка ü"]})")};
    refresh();

    ASSERT_EQ(m_journal->rowCount(), 4);
    QStringList lines;
    for (int row = 0; row < 4; ++row)
        lines << m_journal->data(m_journal->index(row), JournalTable::resultRole).toString();
    EXPECT_EQ(lines, (QStringList{"one", "two", "three", "Ячейка ü"}));
    QString const date = m_journal->data(m_journal->index(0), JournalTable::dateRole).toString();
    // Only the prefix is compared; the default format is day-first, and something follows after a
    // space.
    EXPECT_TRUE(date.startsWith(QDateTime::fromMSecsSinceEpoch(1767225600000).toString("dd.MM.yyyy hh:mm:ss") + " "))
        << date.toStdString();
    // Row 2 is the first record's third line, so it carries the same date. Row 3 comes from a
    // different record, so its date differs.
    EXPECT_EQ(m_journal->data(m_journal->index(2), JournalTable::dateRole).toString(), date);
    EXPECT_NE(m_journal->data(m_journal->index(3), JournalTable::dateRole).toString(), date);
    EXPECT_FALSE(m_journal->data(m_journal->index(0), Qt::DisplayRole).isValid());
    // Qt::UserRole is 256, so the two custom roles are the first and second past it.
    EXPECT_EQ(m_journal->roleNames().value(257), "dateRole");
    EXPECT_EQ(m_journal->roleNames().value(258), "resultRole");
    EXPECT_FALSE(m_journal->isJournalEmpty());
}

TEST_F(JournalTableTest, DatesFollowTheOfficersDateFormat)
{
    m_logbook->records = {record(1709647629000, R"({"results":["one"]})")}; // 05.03.2024 14:07:09 UTC
    refresh();
    ASSERT_EQ(m_journal->rowCount(), 1);
    for (auto const& [format, shown] : {std::pair{0, "05.03.2024 14:07:09 "}, std::pair{1, "2024.03.05 14:07:09 "},
                                        std::pair{2, "03.05.2024 14:07:09 "}}) {
        // The format object applies only for its scope. The date is read again inside it without a
        // new refresh, so the role formats on each request. Format 0 is day-first, 1 year-first
        // and 2 month-first.
        testsupport::OperatorDateFormat const officer(format);
        QString const date = m_journal->data(m_journal->index(0), JournalTable::dateRole).toString();
        EXPECT_TRUE(date.startsWith(shown)) << format << ": " << date.toStdString();
    }
}

TEST_F(JournalTableTest, TheRangeIsAskedInMillisecondsOnTheNamedRefreshThread)
{
    // Seconds are multiplied by 1000; text that does not parse ("abc") and the negative "-5" both
    // become 0.
    std::vector<std::tuple<QString, QString, std::uint64_t, std::uint64_t>> const cases{
        {"0", "0", 0, 0}, {"1700000000", "1700003600", 1700000000000ULL, 1700003600000ULL}, {"abc", "-5", 0, 0}};
    for (auto const& [from, to, fromMs, toMs] : cases) {
        refresh(from, to);
        ASSERT_FALSE(m_logbook->asked.empty());
        auto const [askedFrom, askedTo, interval, page] = m_logbook->asked.back();
        EXPECT_EQ(askedFrom, fromMs) << from.toStdString();
        EXPECT_EQ(askedTo, toMs) << to.toStdString();
        // Interval and page are 1 in every case, whatever range is asked.
        EXPECT_EQ(interval, 1);
        EXPECT_EQ(page, 1);
    }
    // The system keeps fifteen characters of a thread's name.
    EXPECT_EQ(m_logbook->threadName, std::string("JournalTable refresh").substr(0, 15));
}

// A failing select after a successful one leaves no rows at all. It is logged at level 4.
TEST_F(JournalTableTest, AFailedSelectShowsAnEmptyJournal)
{
    m_logbook->records = {record(1, R"({"results":["one"]})")};
    refresh();
    ASSERT_EQ(m_journal->rowCount(), 1);
    m_logbook->failSelect = true;
    refresh();
    EXPECT_EQ(m_journal->rowCount(), 0);
    EXPECT_TRUE(m_log->contains(4, "select failed"));
}

// With no rows there is no range to export, so the logbook is never called and the result is
// false.
TEST_F(JournalTableTest, AnEmptyJournalExportsNothingAndReportsFalse)
{
    EXPECT_FALSE(exportTo(medium()));
    EXPECT_TRUE(m_logbook->exports.empty());
}

TEST_F(JournalTableTest, TheExportCoversEarliestToLatestRowOnAListedMediumOnly)
{
    // Oldest first, as this logbook returns them.
    m_logbook->records = {record(1000, R"({"results":["a"]})"), record(5000, R"({"results":["b","c"]})")};
    refresh();

    // Both paths are refused before the logbook is called: the root is not under media, and the
    // ".." path resolves outside it.
    EXPECT_FALSE(exportTo(m_root.path()));             // not a medium
    EXPECT_FALSE(exportTo(medium() + "/../../etc"));   // leaves the media
    EXPECT_TRUE(m_logbook->exports.empty());
    EXPECT_TRUE(m_log->contains(4, "not a listed removable medium"));

    QStringList files;
    EXPECT_TRUE(exportTo(medium(), &files));
    EXPECT_EQ(files, QStringList{"enc_install.txt"});
    EXPECT_TRUE(QFileInfo(medium() + "/enc_install.txt").isFile());
    ASSERT_EQ(m_logbook->exports.size(), 1U);
    auto const& done = m_logbook->exports[0];
    ASSERT_EQ(done.criteria.size(), 1U);
    // The single criterion's range runs from the first row's time to the last row's, 1000 to 5000.
    // Its type value is 9 as the table passes it.
    EXPECT_EQ(done.criteria[0].type, 9);
    EXPECT_EQ(done.criteria[0].from, 1000U);
    EXPECT_EQ(done.criteria[0].to, 5000U);
    EXPECT_EQ(done.formats, (std::vector<ExportFormat>{ExportFormat::Text, ExportFormat::Database}));
    // The logbook writes into a fresh folder of the medium, gone once its files were placed.
    EXPECT_EQ(QFileInfo(QString::fromStdString(done.folder)).path(), medium());
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(done.folder)));
    EXPECT_EQ(done.shipName, "VELMA");
}

// The text file is for the officer: the header's ship, serial and version, and each result of a
// record on a line of its own with the record's local time and what was done, never the stored JSON.
TEST_F(JournalTableTest, TheExportedTextGivesEachResultALineWithItsLocalTimeAndAction)
{
    auto const store = std::make_shared<sim::SimLogBook>(QString());
    App::GetInstance()->setLogBook(store);
    std::int64_t const installed = 1767225600000;
    LogRecordEncInstall installation = record(installed, R"({"results":["Installation into dataset NEW_SET.",)"
                                                         R"("Cell VM4GENA1 edition 3 update 0 installed; \"ok\""]})");
    LogRecordEncInstall deletion = record(installed + 60000, R"({"results":["Dataset OLD_SET successfully deleted"]})");
    // Action 0, the default, appears as "Installation" in the text and 1 as "Deletion".
    deletion.action = 1;
    ASSERT_TRUE(store->insertEncInstall(installation));
    ASSERT_TRUE(store->insertEncInstall(deletion));
    m_journal->setExportHeaderSource([](ExportHeader& header) {
        header.shipName = "VELMA";
        header.serialNumber = "SN-0042";
        header.applicationName = "ecs-host";
        header.applicationVersion = "0.1";
        return true;
    });
    refresh();
    // Three rows: two results from the installation record and one from the deletion record.
    ASSERT_EQ(m_journal->rowCount(), 3);

    ASSERT_TRUE(exportTo(medium()));
    QStringList const texts = QDir(medium()).entryList({"enc_install_*.txt"}, QDir::Files);
    ASSERT_EQ(texts.size(), 1) << QDir(medium()).entryList().join(' ').toStdString();
    QFile file(medium() + "/" + texts[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList const lines = QString::fromUtf8(file.readAll()).split('\n');
    // Header entries are written as name;value lines. The application line joins name and version
    // with a space.
    EXPECT_TRUE(lines.contains("Ship name;VELMA"));
    EXPECT_TRUE(lines.contains("Serial number;SN-0042"));
    EXPECT_TRUE(lines.contains("Application;ecs-host 0.1"));
    EXPECT_FALSE(lines.join('\n').contains("results")) << lines.join('\n').toStdString();
    auto const localTime = [](std::int64_t msecs) {
        return QDateTime::fromMSecsSinceEpoch(msecs).toLocalTime().toString("yyyy-MM-dd HH:mm:ss");
    };
    struct Expected {
        std::int64_t time;
        QString actionAndResult;
    };
    for (Expected const& expected :
         {Expected{installed, ";Installation;Installation into dataset NEW_SET."},
          Expected{installed, ";Installation;\"Cell VM4GENA1 edition 3 update 0 installed; \"\"ok\"\"\""},
          Expected{installed + 60000, ";Deletion;Dataset OLD_SET successfully deleted"}}) {
        // Each expected text must match exactly one line. That line must hold the record's local
        // time between separators and end with the action and result.
        QStringList const found = lines.filter(expected.actionAndResult);
        ASSERT_EQ(found.size(), 1) << expected.actionAndResult.toStdString() << "\n" << lines.join('\n').toStdString();
        EXPECT_TRUE(found[0].contains(";" + localTime(expected.time) + ";")) << found[0].toStdString();
        EXPECT_TRUE(found[0].endsWith(expected.actionAndResult)) << found[0].toStdString();
    }
    EXPECT_TRUE(lines.contains("No.;Local time;Zone;Action;Result")) << lines.join('\n').toStdString();
}

TEST_F(JournalTableTest, TheModelWaitsForARunningRefreshBeforeItGoes)
{
    // With the gate closed, the worker blocks inside the select. The opener releases it 200 ms
    // later, while the main thread is inside reset.
    m_logbook->setGate(false);
    m_journal->refresh("0", "1");
    std::thread opener([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        m_logbook->setGate(true);
    });
    m_journal.reset(); // waits for the worker; its late result goes nowhere
    opener.join();
    // The select recorded its call after the gate opened. Seeing exactly one call shows the worker
    // ran to its end before reset returned; the fixture's later reset finds nothing left to
    // destroy.
    EXPECT_EQ(m_logbook->asked.size(), 1U);
}

// A medium holding links under the names the logbook is about to write (the text and the database
// of each of the coming seconds): nothing outside is written or made, and the files take free names.
class JournalExportLinkTest : public JournalTableTest, public ::testing::WithParamInterface<testsupport::PlantedLink> {};

TEST_P(JournalExportLinkTest, NothingOutsideIsWrittenAndTheFilesTakeFreeNames)
{
    // A working store is needed because the files must be named and written by the logbook, where
    // the planted links lie.
    auto const store = std::make_shared<sim::SimLogBook>(QString());
    App::GetInstance()->setLogBook(store);
    ASSERT_TRUE(store->insertEncInstall(record(1767225600000, R"({"results":["Cell VM4GENA1 installed"]})")));
    refresh();
    testsupport::HostileMedium stick(medium(), m_root.path() + "/outside");
    QStringList const names =
        testsupport::namesOfTheComingSeconds({"enc_install_%1.txt", "logbook_%1.sqlite"}, "yyyyMMdd_hhmmss");
    // Links are planted under every name the export could take in the coming seconds, pointing
    // outside the medium or at nothing.
    stick.plant(names, GetParam());

    QStringList files;
    EXPECT_TRUE(exportTo(medium(), &files));
    // An empty damage report means nothing was written or created outside the medium.
    EXPECT_EQ(stick.damage().toStdString(), "");
    ASSERT_EQ(files.size(), 2) << files.join(", ").toStdString();
    EXPECT_EQ(stick.files(), (QStringList{files[0], files[1]}));
    for (QString const& file : files)
        EXPECT_FALSE(names.contains(file)) << file.toStdString();
    // Each planted name is skipped, and the taken names carry a "_2" after the timestamp.
    EXPECT_EQ(files.filter(QRegularExpression("^enc_install_\\d{8}_\\d{6}_2\\.txt$")).size(), 1) << files.join(", ").toStdString();
    EXPECT_EQ(files.filter(QRegularExpression("^logbook_\\d{8}_\\d{6}_2\\.sqlite$")).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Links, JournalExportLinkTest,
                         ::testing::Values(testsupport::PlantedLink::ToOutsideFile, testsupport::PlantedLink::Dangling),
                         [](auto const& info) { return std::string(testsupport::nameOf(info.param)); });

} // namespace
