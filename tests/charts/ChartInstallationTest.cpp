// The chart data widget model's media scan, installation and results over a scripted SENC
// manager: the hits of a medium, the operator's lines, summaries and journal records of crafted
// engine answers, and the order in which the other modules see an installation.

#include "CapturingLogger.h"
#include "FakeChartCell.h"
#include "SimChartEngine.h"
#include "SimEventDispatcher.h"
#include "SimLogBook.h"
#include "TestArchives.h"
#include "TestSupport.h"
#include "charts/SencTreeModel.h"
#include "charts/SencWidgetModel.h"
#include "core/App.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

using velmora::ecs::App;
using velmora::ecs::gui::SencWidgetModel;
using testsupport::FakeChartCell;

namespace {

// What the stand-ins saw, in order, from any thread.
class CallOrder {
public:
    // Shared by the scripted engine, the log book and the dispatcher, which can be called from
    // worker threads, so each append takes the mutex.
    void add(std::string call)
    {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
    }
    std::vector<std::string> calls() const
    {
        std::lock_guard lock(m_mutex);
        // Returns a copy made under the lock, so the caller can iterate while other threads keep
        // appending.
        return m_calls;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

// A dataset with a fixed name that hands out the same cells whatever positions are asked for.
class ListedDataSet : public IChartDataSet {
public:
    ListedDataSet(QString name, ChartCells cells) : m_name(std::move(name)), m_cells(std::move(cells)) {}
    bool getName(QString& name) const override
    {
        name = m_name;
        return true;
    }
    bool getCells(std::vector<QGeoCoordinate> const&, ChartCells& cells) const override
    {
        cells = m_cells;
        return true;
    }
    bool cellsAt(std::vector<QGeoCoordinate> const& p, ChartCells& cells) const override { return getCells(p, cells); }

private:
    QString m_name;
    ChartCells m_cells;
};

class SourceInfo : public IChartSourceInfo {
public:
    SourceInfo(int kind, int encryption) : m_kind(kind), m_encryption(encryption) {}
    int kind() const override { return m_kind; }
    int encryption() const override { return m_encryption; }

private:
    int m_kind;
    int m_encryption;
};

// A SENC manager whose install answer, installed datasets and recognised folders a test chooses.
class ScriptedSenc : public sim::SimSencManager {
public:
    explicit ScriptedSenc(CallOrder& order) : m_order(order) {}
    // Records the call and the path first, then blocks until the gate is open, so a test can keep
    // an installation running. Only after that does it copy the scripted answer, if there is one,
    // and return the scripted flag. With no answer, results keep whatever the caller passed in.
    bool install(std::wstring const& path, std::wstring const& ds, ChartInstallationResults& results) override
    {
        m_order.add("install " + QString::fromStdWString(ds).toStdString());
        m_installedPath = QString::fromStdWString(path);
        std::unique_lock lock(m_gateMutex);
        // The predicate form rechecks m_gateOpen after each wakeup, so spurious wakeups do not
        // release the install early.
        m_gateWait.wait(lock, [this] { return m_gateOpen; });
        if (answer)
            results = *answer;
        return installReturns;
    }
    bool getDatasets(std::vector<std::shared_ptr<IChartDataSet>>& datasets) const override
    {
        m_order.add("getDatasets");
        datasets = installed;
        return true;
    }
    bool checkFolder(std::wstring const& path, std::shared_ptr<IChartSourceInfo>& info) override
    {
        QString const folder = QString::fromStdWString(path);
        m_order.add("checkFolder " + folder.toStdString());
        if (onCheck)
            onCheck(folder);
        // Matches only on the last path component, so a folder is recognised by its name wherever
        // it lies.
        auto const found = folders.find(QDir(folder).dirName());
        if (found == folders.end())
            return false;
        info = std::make_shared<SourceInfo>(found->second.first, found->second.second);
        return true;
    }
    void closeGate()
    {
        std::lock_guard lock(m_gateMutex);
        m_gateOpen = false;
    }
    void openGate()
    {
        {
            std::lock_guard lock(m_gateMutex);
            m_gateOpen = true;
        }
        // The flag is set under the lock and the notify comes after the lock is released, so the
        // waiting install sees the gate open when it wakes.
        m_gateWait.notify_all();
    }
    QString installedPath() const { return m_installedPath; }

    std::optional<ChartInstallationResults> answer;
    bool installReturns = true;
    std::vector<std::shared_ptr<IChartDataSet>> installed;
    std::map<QString, std::pair<int, int>> folders; // folder name: kind, encryption
    std::function<void(QString const&)> onCheck;

private:
    CallOrder& m_order;
    std::mutex m_gateMutex;
    std::condition_variable m_gateWait;
    bool m_gateOpen = true;
    QString m_installedPath;
};

class ScriptedSdk : public sim::SimSdkManager {
public:
    explicit ScriptedSdk(CallOrder& order) : scripted(order) {}
    // Clearing withSenc makes the SDK report no SENC manager at all.
    ISencManager* sencManager() override { return withSenc ? &scripted : nullptr; }
    ScriptedSenc scripted;
    bool withSenc = true;
};

class RecordingLogBook : public sim::SimLogBook {
public:
    explicit RecordingLogBook(CallOrder& order) : m_order(order) {}
    bool insertEncInstall(LogRecordEncInstall const& record) override
    {
        // Notes the action in the shared order, keeps a copy under its own lock, then calls the
        // base so its behaviour is kept.
        m_order.add("record " + std::to_string(record.action));
        std::lock_guard lock(m_mutex);
        m_records.push_back(record);
        return sim::SimLogBook::insertEncInstall(record);
    }
    std::vector<LogRecordEncInstall> records() const
    {
        std::lock_guard lock(m_mutex);
        return m_records;
    }

private:
    CallOrder& m_order;
    mutable std::mutex m_mutex;
    std::vector<LogRecordEncInstall> m_records;
};

class RecordingDispatcher : public sim::SimEventDispatcher {
public:
    explicit RecordingDispatcher(CallOrder& order) : m_order(order) {}
    bool send(int eventId, std::any const& payload, velmora::event_dispatch::EventIdentity const& identity) override
    {
        // Only a pair<unsigned long, bool> payload is printed as the event id, the number and the
        // flag; any other payload is noted by its id alone.
        if (auto const* pair = std::any_cast<std::pair<unsigned long, bool>>(&payload))
            m_order.add("event " + std::to_string(eventId) + " " + std::to_string(pair->first) + " "
                        + (pair->second ? "true" : "false"));
        else
            m_order.add("event " + std::to_string(eventId) + " of another payload");
        return sim::SimEventDispatcher::send(eventId, payload, identity);
    }

private:
    CallOrder& m_order;
};

// Parses the record text as JSON and returns the strings of its "results" array; text without such
// an array gives an empty list.
QStringList journalLines(LogRecordEncInstall const& record)
{
    QStringList lines;
    for (QJsonValue const& line : QJsonDocument::fromJson(QByteArray::fromStdString(record.text))
                                      .object()
                                      .value("results")
                                      .toArray())
        lines << line.toString();
    return lines;
}

class ChartInstallationTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        // Points ECS_SYSTEM_ROOT at the temporary root for the test; TearDown unsets it again.
        qputenv("ECS_SYSTEM_ROOT", m_root.path().toUtf8());
        QDir().mkpath(media());
        // The app singleton serves the scripted SDK, the recording log book and the dispatcher for
        // the length of the test.
        App::GetInstance()->setSdkManager(m_sdk);
        App::GetInstance()->setLogBook(m_logbook);
        App::GetInstance()->setEventDispatcher(m_dispatcher);
    }
    void TearDown() override
    {
        m_model.reset();
        App::GetInstance()->setSdkManager({});
        App::GetInstance()->setLogBook({});
        App::GetInstance()->setEventDispatcher({});
        m_dispatcher->stop();
        qunsetenv("ECS_SYSTEM_ROOT");
        CapturedLogTest::TearDown();
    }

    QString media() const { return m_root.path() + "/media"; }
    QString mediumFolder(QString const& relative) const
    {
        QString const path = media() + "/" + relative;
        // Creates the folder and its parents under the media root, and fails the test if that does
        // not work.
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }
    ScriptedSenc& senc() { return m_sdk->scripted; }

    // The hits of one scan, to its end.
    QStringList scan()
    {
        QSignalSpy hits(m_model.get(), &SencWidgetModel::fileFounded);
        m_model->btnScanEncsClicked();
        // The scan is asynchronous; waitFor polls until isSearching turns false, and fails with
        // the given text if it never does.
        EXPECT_TRUE(testsupport::waitFor([&] { return !m_model->isSearching(); }, "the scan's end"));
        QStringList texts;
        for (auto const& hit : hits) {
            // Every hit's first argument is expected to be 0.
            EXPECT_EQ(hit.at(0).toInt(), 0);
            // Joined here only to compare: the signal carries the three apart.
            texts << QStringList{hit.at(1).toString(), hit.at(2).toString(), hit.at(3).toString()}.join(',');
        }
        return texts;
    }

    // Installs through a scan that reports the folder; the summary shown last.
    QString installFolder(QString const& dataset)
    {
        QString const folder = mediumFolder("STICK/ENC_ROOT");
        // Only ENC_ROOT is recognised, as kind 1 and encryption 1, which KindAndEncryptionTexts
        // shows read as ENC and Unencrypted.
        senc().folders = {{"ENC_ROOT", {1, 1}}};
        // installCharts accepts only a folder that a scan reported, so the scan has to come first.
        scan();
        QSignalSpy infos(m_model.get(), &SencWidgetModel::showInfo);
        EXPECT_TRUE(m_model->installCharts(folder, dataset));
        EXPECT_TRUE(testsupport::waitFor([&] { return !m_model->isInstalling(); }, "the installation's end"));
        // Empty if no showInfo was emitted at all.
        return infos.isEmpty() ? QString() : infos.last().at(0).toString();
    }

    testsupport::TempDir m_root;
    CallOrder m_order;
    std::shared_ptr<ScriptedSdk> m_sdk = std::make_shared<ScriptedSdk>(m_order);
    std::shared_ptr<RecordingLogBook> m_logbook = std::make_shared<RecordingLogBook>(m_order);
    std::shared_ptr<RecordingDispatcher> m_dispatcher = std::make_shared<RecordingDispatcher>(m_order);
    std::unique_ptr<SencWidgetModel> m_model = std::make_unique<SencWidgetModel>();
};

// ---- results of crafted engine answers ----

CellInstallationResult cell(char const* name, std::uint32_t edition, std::uint32_t update, int code,
                            bool withWarnings = false)
{
    // The code is cast to InstallationResult without a check, so a case can also use a code that
    // the result table does not name.
    CellInstallationResult result;
    result.cellName = QString::fromLatin1(name).toStdWString();
    result.editionNumber = edition;
    result.updateNumber = update;
    result.result = InstallationResult(code);
    result.withWarnings = withWarnings;
    return result;
}

struct ResultCase {
    char const* what;
    int datasetResult;
    std::vector<CellInstallationResult> cells;
    std::vector<std::string> messages;
    QVariant installedEdition; // of cell C1 in dataset D; invalid: not installed
    QStringList lines;
    QString summary;
};

class InstallationResults : public ChartInstallationTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(InstallationResults, GiveTheLinesSummaryAndCompactJournalText)
{
    ResultCase const& c = GetParam();
    if (c.installedEdition.isValid()) {
        // When an edition is given, dataset D lists cell C1 with that value under attribute code
        // 6. The mismatch case then expects the line to quote it as "expecting: 5".
        auto const c1 = std::make_shared<FakeChartCell>("C1", std::map<int, QVariant>{{6, c.installedEdition}});
        senc().installed = {std::make_shared<ListedDataSet>("D", ChartCells{c1})};
    }
    ChartInstallationResults results;
    results.datasetResult = InstallationResult(c.datasetResult);
    results.cells = c.cells;
    results.messages = c.messages;
    QSignalSpy infos(m_model.get(), &SencWidgetModel::showInfo);

    // Called directly, with no engine install, so only the processing of the results is exercised.
    m_model->processChartInstallResult("D", results, SencWidgetModel::ChartInstallation);

    ASSERT_EQ(infos.size(), 1);
    EXPECT_EQ(infos.at(0).at(0).toString(), c.summary);
    auto const records = m_logbook->records();
    // Exactly one record is expected, with action 0 and record type 9. Its lines must equal the
    // case's lines, and its text must be byte-equal to journalText of those lines.
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].action, 0);
    EXPECT_EQ(records[0].recordType, 9);
    EXPECT_EQ(journalLines(records[0]), c.lines);
    EXPECT_EQ(QByteArray::fromStdString(records[0].text), SencWidgetModel::journalText(c.lines));
}

QString const kWarnings = "The installation passed with warnings (see installation log).";
QString const kErrors = "The installation passed with errors (see installation log).";
QString const kSuccess = "The installation was successful.";
QString const kIntoD = "Installation into dataset D.";

// The mismatch line ends with "expecting: N" only when D already holds C1. An unlisted code gives
// a plain "not installed" line, and engine messages follow the cell lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstallationResults,
    ::testing::Values(
        ResultCase{"already installed", 27, {cell("C1", 3, 0, 33)}, {}, {},
                   {kIntoD, "Cell C1 edition 3 update 0 installed with warnings. Cell already installed"}, kWarnings},
        ResultCase{"edition mismatch with the installed edition", 27, {cell("C1", 4, 1, 31)}, {}, 5,
                   {kIntoD, "Cell C1 edition 4 update 1 not installed. Incorrect Edition Number 4 of update expecting: 5"},
                   kErrors},
        ResultCase{"edition mismatch, cell not installed", 27, {cell("C1", 4, 1, 31)}, {}, {},
                   {kIntoD, "Cell C1 edition 4 update 1 not installed. Incorrect Edition Number 4 of update"}, kErrors},
        ResultCase{"engine filled nothing", 28, {}, {}, {}, {"An error occurred while installing dataset D."}, kErrors},
        ResultCase{"all installed", 27, {cell("C1", 1, 0, 27), cell("C2", 2, 3, 27)}, {}, {},
                   {kIntoD, "Cell C1 edition 1 update 0 installed without warnings and errors.",
                    "Cell C2 edition 2 update 3 installed without warnings and errors."},
                   kSuccess},
        ResultCase{"cancelled dataset", 32, {}, {}, {},
                   {"A warning occurred while installing dataset D. Cell has been cancelled and may not be up to "
                    "date. Do not use for primary navigation."},
                   kWarnings},
        ResultCase{"no result with the warnings flag", 27, {cell("C1", 2, 0, 28, true)}, {}, {},
                   {kIntoD, "Cell C1 edition 2 update 0 installed with warnings."}, kWarnings},
        ResultCase{"no result without the flag", 27, {cell("C1", 2, 0, 28)}, {}, {},
                   {kIntoD, "Cell C1 edition 2 update 0 not installed."}, kErrors},
        ResultCase{"outdated cell names itself, warnings and errors together", 27,
                   {cell("C1", 2, 0, 26), cell("C2", 1, 0, 33)}, {"Engine note ü"}, {},
                   {kIntoD, "Cell C1 edition 2 update 0 not installed. SSE 27 - ENC C1 is not up to date. A New Edition, "
                    "Re-issue or Update for this cell is missing and therefore MUST NOT be used for Primary NAVIGATION",
                    "Cell C2 edition 1 update 0 installed with warnings. Cell already installed", "Engine note ü"},
                   "The installation passed with errors and warnings (see installation log)."},
        ResultCase{"a code the table does not name", 27, {cell("C1", 1, 0, 45)}, {}, {},
                   {kIntoD, "Cell C1 edition 1 update 0 not installed."}, kErrors}));

TEST_F(ChartInstallationTest, TheJournalTextIsCompactUtf8Json)
{
    EXPECT_EQ(SencWidgetModel::journalText({"Cell C1 edition 3 update 0 installed with warnings. Cell already installed"}),
              QByteArray(R"({"results":["Cell C1 edition 3 update 0 installed with warnings. Cell already installed"]})"));
    EXPECT_EQ(SencWidgetModel::journalText({"Ячейка \"A\"", "B"}), QByteArray(R"({"results":["Ячейка \"A\"","B"]})"));
}

struct DeletionCase {
    int datasetResult;
    std::vector<CellInstallationResult> cells;
    QString line;
    QString message;
};

class DeletionResults : public ChartInstallationTest, public ::testing::WithParamInterface<DeletionCase> {};

TEST_P(DeletionResults, WriteOneLineWithTheDeletionAction)
{
    DeletionCase const& c = GetParam();
    ChartInstallationResults results;
    results.datasetResult = InstallationResult(c.datasetResult);
    results.cells = c.cells;
    QSignalSpy infos(m_model.get(), &SencWidgetModel::showInfo);

    // Deletion results enter through the tree model's chartDeleted signal, and the summary is
    // expected right after the emit, with no event loop run.
    emit m_model->GetSencTreeModel()->chartDeleted("D", results);

    ASSERT_EQ(infos.size(), 1);
    EXPECT_EQ(infos.at(0).at(0).toString(), c.message);
    auto const records = m_logbook->records();
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].action, 1);
    // With cells A and C7 in the case, the single expected line names C7 alone.
    EXPECT_EQ(journalLines(records[0]), QStringList{c.line});
}

QString const kDeleted = "Charts successfully deleted";
QString const kDeleteFailed = "An error occurred while deleting chart. (see installation log)";

INSTANTIATE_TEST_SUITE_P(Cases, DeletionResults,
                         ::testing::Values(DeletionCase{29, {}, "Dataset D successfully deleted", kDeleted},
                                           DeletionCase{28, {}, "An error occurred while deleting dataset D", kDeleteFailed},
                                           DeletionCase{29, {cell("A", 1, 0, 29), cell("C7", 1, 0, 29)},
                                                        "Cell C7 successfully deleted from dataset D", kDeleted},
                                           DeletionCase{28, {cell("C7", 1, 0, 28)},
                                                        "An error occurred while deleting cell C7 from dataset D",
                                                        kDeleteFailed}));

struct ZoneCase {
    char const* zone;
    int offsetMinutes;
};

class JournalRecordZones : public ChartInstallationTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(JournalRecordZones, CarryTheStandardOffsetInMinutes)
{
    QByteArray const saved = qgetenv("TZ");
    qputenv("TZ", GetParam().zone);
    // tzset makes the C library reread TZ, so the record's offset is taken under the zone the case
    // sets.
    tzset();
    m_model->writeInstallationResultToLogbook(SencWidgetModel::ChartInstallation, {"x"});
    qputenv("TZ", saved);
    tzset();
    auto const records = m_logbook->records();
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records[0].timeZoneOffset, GetParam().offsetMinutes);
    // The record's time is only checked to be within a minute of the current time.
    EXPECT_NEAR(double(records[0].time), double(QDateTime::currentMSecsSinceEpoch()), 60000.0);
}

// St. John's keeps daylight saving time; the record carries its standard offset all year.
INSTANTIATE_TEST_SUITE_P(Zones, JournalRecordZones,
                         ::testing::Values(ZoneCase{"Europe/Moscow", 180}, ZoneCase{"America/St_Johns", -210},
                                           ZoneCase{"UTC", 0}));

TEST_F(ChartInstallationTest, WithoutALogbookTheLinesAreLoggedAsLostAndTheOperatorStillReadsTheSummary)
{
    App::GetInstance()->setLogBook({});
    QSignalSpy infos(m_model.get(), &SencWidgetModel::showInfo);
    // Default results give the error summary, and with no log book a severity 4 line is logged
    // instead of a record.
    m_model->processChartInstallResult("D", {}, SencWidgetModel::ChartInstallation);
    ASSERT_EQ(infos.size(), 1);
    EXPECT_EQ(infos.at(0).at(0).toString(), kErrors);
    EXPECT_TRUE(m_log->contains(4, "logbook is nullptr"));
}

// ---- the installation task ----

TEST_F(ChartInstallationTest, TheOtherModulesSeeStartInstallRecordReloadAndEnd)
{
    ChartInstallationResults answer;
    answer.datasetResult = InstallSuccess;
    answer.cells = {cell("C1", 1, 0, 27)};
    senc().answer = answer;

    EXPECT_EQ(installFolder("NEW_SET"), kSuccess);

    std::vector<std::string> seen;
    for (std::string const& call : m_order.calls()) {
        if (call.rfind("checkFolder", 0) != 0)
            seen.push_back(call);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"event 67 1 false", "install NEW_SET", "record 0", "getDatasets",
                                              "event 67 1 true"}));
    // The engine gets the absolute path of the folder the scan reported.
    EXPECT_EQ(senc().installedPath(), media() + "/STICK/ENC_ROOT");
    EXPECT_FALSE(m_model->isInstalling());
}

class FalseReturns : public ChartInstallationTest, public ::testing::WithParamInterface<int> {};

// Whatever result code the engine filled in (success, cancelled, already installed, a warning's
// code or one above the known ones), a false return is an error.
TEST_P(FalseReturns, AreAnErrorWhateverTheResultCode)
{
    ChartInstallationResults answer;
    answer.datasetResult = static_cast<InstallationResult>(GetParam());
    senc().answer = answer;
    // A false return from install, combined with each result code in turn.
    senc().installReturns = false;
    QSignalSpy infos(m_model.get(), &SencWidgetModel::showInfo);

    EXPECT_EQ(installFolder("NEW_SET"), kErrors);

    QStringList shown;
    for (auto const& info : infos)
        shown << info.at(0).toString();
    EXPECT_TRUE(shown.contains("Installation failed (see installation log).")) << shown.join('|').toStdString();
    auto const records = m_logbook->records();
    ASSERT_EQ(records.size(), 1U);
    QStringList const lines = journalLines(records[0]);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].startsWith("An error occurred while installing dataset NEW_SET.")) << lines[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Codes, FalseReturns, ::testing::Values(int(InstallSuccess), 29, int(InstallCellCancelled), 33, 47));

TEST_F(ChartInstallationTest, WithoutAnEngineNothingIsSentNorRecorded)
{
    QString const folder = mediumFolder("STICK/ENC_ROOT");
    senc().folders = {{"ENC_ROOT", {1, 1}}};
    scan();
    // The engine disappears only after the scan, so installCharts still accepts the folder and the
    // failure shows up inside the task.
    m_sdk->withSenc = false;
    QSignalSpy infos(m_model.get(), &SencWidgetModel::showInfo);

    ASSERT_TRUE(m_model->installCharts(folder, "NEW_SET"));
    ASSERT_TRUE(testsupport::waitFor([&] { return !m_model->isInstalling(); }, "the installation's end"));

    ASSERT_EQ(infos.size(), 1);
    EXPECT_EQ(infos.at(0).at(0).toString(), "Installation failed, internal error.");
    EXPECT_TRUE(m_log->contains(4, "Senc manager nullptr"));
    EXPECT_TRUE(m_logbook->records().empty());
    // Neither a log record nor any event is sent.
    EXPECT_TRUE(m_dispatcher->sentEvents().empty());
}

TEST_F(ChartInstallationTest, ASecondInstallationWhileOneRunsIsRefused)
{
    QString const folder = mediumFolder("STICK/ENC_ROOT");
    senc().folders = {{"ENC_ROOT", {1, 1}}};
    scan();
    // The closed gate holds the first install inside the engine, so isInstalling stays true while
    // the second request is made.
    senc().closeGate();
    ASSERT_TRUE(m_model->installCharts(folder, "FIRST"));
    EXPECT_TRUE(m_model->isInstalling());
    EXPECT_FALSE(m_model->installCharts(folder, "SECOND"));
    senc().openGate();
    ASSERT_TRUE(testsupport::waitFor([&] { return !m_model->isInstalling(); }, "the installation's end"));

    std::vector<std::string> installs;
    for (std::string const& call : m_order.calls()) {
        if (call.rfind("install", 0) == 0)
            installs.push_back(call);
    }
    // Only the first install ever reaches the engine.
    EXPECT_EQ(installs, std::vector<std::string>{"install FIRST"});
}

struct RefusalCase {
    char const* what;
    QString path;   // relative to the media root; empty: the reported folder
    QString dataset;
    bool master;
    char const* logged;
};

class InstallationRefusals : public ChartInstallationTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(InstallationRefusals, StartNothingAndSayWhyInTheLog)
{
    RefusalCase const& c = GetParam();
    QString const reported = mediumFolder("STICK/ENC_ROOT");
    mediumFolder("STICK/OTHER");
    QDir().mkpath(m_root.path() + "/outside/ENC_ROOT");
    senc().folders = {{"ENC_ROOT", {1, 1}}};
    scan();
    // The master check is replaced for each case; when it answers false, the model refuses.
    m_model->GetSencTreeModel()->setMasterCheck([&] { return c.master; });
    QString const path = c.path.isEmpty() ? reported : media() + "/" + c.path;

    EXPECT_FALSE(m_model->installCharts(path, c.dataset));

    EXPECT_FALSE(m_model->isInstalling());
    EXPECT_TRUE(m_log->contains(4, c.logged)) << c.what;
    for (std::string const& call : m_order.calls())
        EXPECT_NE(call.rfind("install", 0), 0U) << call;
}

// Names of 40 characters pass elsewhere while 41 fail here. The path with ".." leads outside the
// media root, and it is refused even though its last folder is named ENC_ROOT.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstallationRefusals,
    ::testing::Values(RefusalCase{"empty name", "", "", true, "not a dataset name"},
                      RefusalCase{"name with a blank", "", "MY SET", true, "not a dataset name"},
                      RefusalCase{"name with a slash", "", "../X", true, "not a dataset name"},
                      RefusalCase{"name of 41 characters", "", QString(41, 'A'), true, "not a dataset name"},
                      RefusalCase{"a slave workstation", "", "NEW_SET", false, "only the master"},
                      RefusalCase{"a folder no scan reported", "STICK/OTHER", "NEW_SET", true, "not a chart source"},
                      RefusalCase{"a way out of the media", "STICK/../../outside/ENC_ROOT", "NEW_SET", true,
                                  "not a chart source"}));

TEST_F(ChartInstallationTest, CyrillicNamesOfFortyCharactersAreAccepted)
{
    ChartInstallationResults answer;
    answer.datasetResult = InstallSuccess;
    senc().answer = answer;
    // The Cyrillic prefix has 11 characters, and 29 more make 40. Each of these letters is one
    // UTF-16 unit, so size() counts them as characters.
    QString const name = QString::fromUtf8("Ёжик_ёлка-Я") + QString(29, 'z');
    ASSERT_EQ(name.size(), 40);
    EXPECT_EQ(installFolder(name), kSuccess);
}

// ---- media scan ----

TEST_F(ChartInstallationTest, TheScanReportsRecognisedFoldersAndArchivesHoldingACatalogueOrSenc)
{
    QString const stick = mediumFolder("STICK");
    mediumFolder("STICK/ENC_ROOT/CELL1");
    mediumFolder("STICK/REJECTED");
    mediumFolder("STICK/KIND0");
    mediumFolder("STICK/MIXED");
    writeArchive(stick + "/charts.tar.gz", {{"ENC_ROOT/CATALOG.031", AE_IFREG, "x"}}, Format::TarGz);
    writeArchive(stick + "/CHARTS.ZIP", {{"ENC_ROOT/CATALOG.031", AE_IFREG, "x"}}, Format::Zip);
    writeArchive(stick + "/data.TAR", {{"senc/a.bin", AE_IFREG, "x"}, {"senc/b.bin", AE_IFREG, "y"}}, Format::Tar);
    writeArchive(stick + "/charts.tgz", {{"ENC_ROOT/CATALOG.031", AE_IFREG, "x"}}, Format::TarGz);
    writeArchive(stick + "/tarball", {{"ENC_ROOT/CATALOG.031", AE_IFREG, "x"}}, Format::Tar);
    writeArchive(stick + "/lower.tar", {{"ENC_ROOT/catalog.031", AE_IFREG, "x"}}, Format::Tar);
    QFile damaged(stick + "/damaged.zip");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("PK\x03\x04 not really");
    damaged.close();
    // KIND0 is recognised with kind 0 but is expected to give no hit, and REJECTED is not
    // recognised at all. MIXED, with kind 9, is expected to give an empty kind text.
    senc().folders = {{"ENC_ROOT", {1, 1}}, {"KIND0", {0, 1}}, {"MIXED", {9, 2}}};

    // Sorted so the comparison does not depend on the order of the walk.
    QStringList hits = scan();
    hits.sort();
    // Among the archives, only the .tar.gz, .ZIP and .TAR names are expected. The .tgz, the
    // extensionless file, the lowercase catalogue and the damaged zip give no hit.
    QStringList expected{stick + "/CHARTS.ZIP,Archive,Unknown", stick + "/ENC_ROOT,ENC,Unencrypted",
                         stick + "/MIXED,,Encrypted", stick + "/charts.tar.gz,Archive,Unknown",
                         stick + "/data.TAR,Archive,Unknown"};
    expected.sort();
    EXPECT_EQ(hits, expected);
    for (std::string const& call : m_order.calls()) {
        // Nothing above the media root, nor the root itself, goes to the engine.
        if (call.rfind("checkFolder ", 0) == 0) {
            // Each engine check is of a path strictly below the media root: the root followed by a
            // slash.
            EXPECT_EQ(call.rfind("checkFolder " + media().toStdString() + "/", 0), 0U) << call;
        }
    }
}

TEST_F(ChartInstallationTest, KindAndEncryptionTexts)
{
    // Kinds 1 to 7 read as sums of ENC 1, AIO 2 and SENC 4, so 6 is AIO SENC. 8 and 16 name AML
    // versions, while 9 and 32 give empty text.
    std::vector<std::pair<int, QString>> const kinds{{1, "ENC"}, {2, "AIO"}, {3, "ENC AIO"}, {4, "SENC"},
                                                     {5, "ENC SENC"}, {6, "AIO SENC"}, {7, "ENC AIO SENC"},
                                                     {8, "AML v.2"}, {16, "AML v.3"}, {9, ""}, {32, ""}};
    for (auto const& [kind, text] : kinds)
        EXPECT_EQ(SencWidgetModel::kindText(kind), text) << kind;
    std::vector<std::pair<int, QString>> const encryptions{{0, "Unknown"}, {1, "Unencrypted"}, {2, "Encrypted"}, {3, ""}};
    for (auto const& [encryption, text] : encryptions)
        EXPECT_EQ(SencWidgetModel::encryptionText(encryption), text) << encryption;
}

TEST_F(ChartInstallationTest, ACancelEndsTheWalkBeforeTheNextEntry)
{
    for (char const* name : {"A_SET", "B_SET", "C_SET", "D_SET"})
        mediumFolder(QString("STICK/") + name);
    senc().folders = {{"A_SET", {1, 1}}, {"B_SET", {1, 1}}, {"C_SET", {1, 1}}, {"D_SET", {1, 1}}};
    int checks = 0;
    senc().onCheck = [&](QString const&) {
        // The cancel is issued inside the second engine check, while that check is still running.
        if (++checks == 2)
            m_model->cancelSearch();
    };

    QStringList const hits = scan();

    // The second folder was recognised while the flag was cleared: neither it nor any later one.
    EXPECT_EQ(checks, 2);
    EXPECT_TRUE(hits.isEmpty()) << hits.join('|').toStdString();
}

// The engine's check of a folder cannot be interrupted (a long catalogue parse): Cancel frees the
// page at once, the check's late hit is dropped and cannot be installed, and a new scan runs.
TEST_F(ChartInstallationTest, ACancelDuringALongCheckReturnsAtOnceAndDropsTheLateHit)
{
    mediumFolder("STICK/ENC_ROOT");
    senc().folders = {{"ENC_ROOT", {1, 1}}};
    std::mutex gate;
    // Locked here and taken again in the hook on the worker, so the check blocks until the test
    // unlocks the mutex.
    gate.lock();
    std::atomic<bool> blocked{false};
    // Cleared later, so the second scan's check passes straight through.
    std::atomic<bool> holding{true};
    senc().onCheck = [&](QString const& path) {
        if (holding && path.endsWith("ENC_ROOT")) {
            blocked = true;
            std::lock_guard wait(gate);
        }
    };
    QSignalSpy hits(m_model.get(), &SencWidgetModel::fileFounded);
    m_model->btnScanEncsClicked();
    ASSERT_TRUE(testsupport::waitFor([&] { return blocked.load(); }, "the check of the set under way"));

    m_model->cancelSearch();
    // The cancel has to free the page while the worker is still blocked inside the check.
    EXPECT_FALSE(m_model->isSearching()) << "the page is free while the check still runs";
    gate.unlock();
    // Waits for the pool's tasks, so the released check finishes, then delivers any queued signals
    // before checking that no hit arrived.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_TRUE(hits.isEmpty());
    EXPECT_FALSE(m_model->isSearching());
    // The late recognition did not make the folder an installable source.
    EXPECT_FALSE(m_model->installCharts(media() + "/STICK/ENC_ROOT", "NEW_SET")) << "a dropped hit is no source";

    holding = false;
    QStringList const found = scan();
    EXPECT_EQ(found.size(), 1) << found.join('|').toStdString();
}

// Each medium is searched within its own time: what its search did not reach is named in one line
// with the reason, the rest of that medium is left, and the next medium has its own time. The
// clock advances ten seconds with each check of the engine. (The medium's name holds a place
// marker of the line's text, which the line shows as it stands.)
TEST_F(ChartInstallationTest, AMediumWhoseSearchRunsOutOfTimeIsLeftWithALineNamingWhatWasNotSearched)
{
    QStringList const sets{"A_SET", "B_SET", "C_SET", "D_SET", "E_SET"};
    for (QString const& set : sets) {
        mediumFolder("STICK %3/" + set);
        senc().folders[set] = {1, 1};
    }
    mediumFolder("CARD/F_SET");
    senc().folders["F_SET"] = {1, 1};
    std::atomic<long long> now{0};
    senc().onCheck = [&](QString const&) { now += 10000; };
    // The injected clock replaces real time, so the 25 s budget is reached by counting checks, not
    // by how fast the machine runs.
    m_model->setMediumScanBudget(std::chrono::seconds(25), [&] { return std::chrono::milliseconds(now.load()); });
    QSignalSpy skipped(m_model.get(), &SencWidgetModel::searchSkipped);

    QStringList const hits = scan();

    // The stick: its own check at 0 s, two sets at 10 s and 20 s; at 30 s the time is out.
    QStringList const onStick = hits.filter("/STICK %3/");
    EXPECT_EQ(onStick.size(), 2) << hits.join('|').toStdString();
    EXPECT_EQ(hits.filter("/CARD/F_SET,ENC,Unencrypted").size(), 1) << "the next medium has its own time";
    ASSERT_EQ(skipped.count(), 1);
    QString const line = skipped[0][0].toString();
    // Which set gets named depends on the walk order, so the pattern accepts any of A to E. The
    // next check confirms that the named set got no hit.
    QRegularExpression const form("^STICK %3: not searched from ([A-E]_SET) on: the search of one medium may take 25 s$");
    QRegularExpressionMatch const match = form.match(line);
    ASSERT_TRUE(match.hasMatch()) << line.toStdString();
    EXPECT_TRUE(hits.filter("/" + match.captured(1) + ",").isEmpty()) << "the set named was not searched";
    // The same line is also logged as a warning.
    EXPECT_TRUE(m_log->contains(velmora::logger::WARNING, line.toStdString()));
}

TEST_F(ChartInstallationTest, AStartDuringAScanStartsNothing)
{
    mediumFolder("STICK/ENC_ROOT");
    senc().folders = {{"ENC_ROOT", {1, 1}}};
    std::mutex gate;
    gate.lock();
    // Every check blocks on the mutex locked above until the test unlocks it.
    senc().onCheck = [&](QString const&) {
        std::lock_guard wait(gate);
    };
    QSignalSpy hits(m_model.get(), &SencWidgetModel::fileFounded);
    m_model->btnScanEncsClicked();
    // The scan reports that it is searching right after the click, while its first check is held.
    ASSERT_TRUE(m_model->isSearching());
    // This second click, made during the running scan, must not start another walk.
    m_model->btnScanEncsClicked();
    gate.unlock();
    ASSERT_TRUE(testsupport::waitFor([&] { return !m_model->isSearching(); }, "the scan's end"));
    int checks = 0;
    for (std::string const& call : m_order.calls())
        checks += call.rfind("checkFolder", 0) == 0;
    EXPECT_EQ(checks, 2); // STICK and ENC_ROOT, once each
    // Only ENC_ROOT is recognised, giving one hit.
    EXPECT_EQ(hits.size(), 1);
}

} // namespace
