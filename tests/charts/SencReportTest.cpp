// The chart data report: the request over the stand-in engine's SENC manager holding the generated
// cells, the kept report and its style head, the refused and the running request, and the PDF on a
// removable medium (rendered with pdftoppm, read back with pdftotext).

#include "CapturingLogger.h"
#include "ChartTestFiles.h"
#include "SimChartEngine.h"
#include "SimEncStore.h"
#include "TestSupport.h"
#include "charts/SencWidgetModel.h"
#include "core/App.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>

#include <condition_variable>
#include <mutex>

using velmora::ecs::App;
using velmora::ecs::gui::SencWidgetModel;

namespace {

// A SENC manager whose report answer waits until the test opens the gate.
class GatedReportSenc : public sim::SimSencManager {
public:
    // Records the type and the skipped names of each request under the mutex, then blocks until
    // the gate is open before passing the request on. The wait releases the lock, so setOpen and
    // the getters can run while the request is blocked. m_open starts true, so requests pass
    // unless a test closes the gate.
    bool getReport(int type, std::vector<std::wstring> const& skipped, SencReport& report) override
    {
        {
            std::unique_lock lock(m_mutex);
            ++m_requests;
            m_types.push_back(type);
            m_skipped = skipped;
            m_wait.wait(lock, [this] { return m_open; });
        }
        return sim::SimSencManager::getReport(type, skipped, report);
    }
    // The flag is set under the lock and the waiters are notified after the lock is released.
    void setOpen(bool open)
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = open;
        }
        m_wait.notify_all();
    }
    // Returns a copy made under the lock, because a getReport blocked on another thread may be
    // changing the recorded values.
    std::vector<int> types() const
    {
        std::lock_guard lock(m_mutex);
        return m_types;
    }
    std::vector<std::wstring> skipped() const
    {
        std::lock_guard lock(m_mutex);
        return m_skipped;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_wait;
    bool m_open = true;
    int m_requests = 0;
    std::vector<int> m_types;
    std::vector<std::wstring> m_skipped;
};

class ReportSdk : public sim::SimSdkManager {
public:
    // When withSenc is false there is no SENC manager, which lets a test cover the model's path
    // without one.
    ISencManager* sencManager() override { return withSenc ? &gated : nullptr; }
    GatedReportSenc gated;
    bool withSenc = true;
};

// The program's text output, "" when it cannot run.
QString toolOutput(QString const& program, QStringList const& arguments)
{
    // Waits up to 60 s. A timeout, a failed start or a nonzero exit code all give an empty string,
    // so the callers' contains checks fail instead of erroring.
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class SencReportTest : public CapturedLogTest {
protected:
    // Points ECS_SYSTEM_ROOT at the temporary root and creates the medium folder under it. The
    // store is seeded with Chart1 and OVERVIEW and loaded before it is handed to the gated
    // manager, and then the SDK manager is installed in App.
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        qputenv("ECS_SYSTEM_ROOT", m_root.path().toUtf8());
        QDir().mkpath(medium());
        m_store = std::make_shared<sim::SimEncStore>(m_root.path(), [](QString const&) {});
        sim::seedEncStore(*m_store, {"Chart1", "OVERVIEW"});
        m_store->load();
        m_sdk->gated.setStore(m_store);
        App::GetInstance()->setSdkManager(m_sdk);
    }
    void TearDown() override
    {
        // Opens the gate first, so a request still blocked can finish before the model is
        // destroyed and the SDK manager is cleared.
        m_sdk->gated.setOpen(true);
        m_model.reset();
        App::GetInstance()->setSdkManager({});
        qunsetenv("ECS_SYSTEM_ROOT");
        CapturedLogTest::TearDown();
    }
    QString medium() const { return m_root.path() + "/media/STICK"; }

    // Requests a report and waits for its answer; the answers seen.
    QList<bool> request(bool full)
    {
        // The spy is created before the click so an early answer is not missed. The result lists
        // the boolean argument of each reportReceived signal.
        QSignalSpy received(m_model.get(), &SencWidgetModel::reportReceived);
        m_model->btnReportClicked(full);
        EXPECT_TRUE(testsupport::waitFor([&] { return !received.isEmpty(); }, "the report"));
        QList<bool> answers;
        for (auto const& answer : received)
            answers << answer.at(0).toBool();
        return answers;
    }
    // Exports the kept report and waits for the outcome text.
    QString exportTo(QString const& folder)
    {
        // Gives the text of the last showInfo signal, or an empty string when none arrived before
        // waitFor gave up.
        QSignalSpy infos(m_model.get(), &SencWidgetModel::showInfo);
        m_model->exportReport(folder);
        EXPECT_TRUE(testsupport::waitFor([&] { return !infos.isEmpty(); }, "the export's outcome"));
        return infos.isEmpty() ? QString() : infos.last().at(0).toString();
    }

    testsupport::TempDir m_root;
    std::shared_ptr<sim::SimEncStore> m_store;
    // Both of these are built with the fixture, before SetUp sets the environment and installs the
    // manager.
    std::shared_ptr<ReportSdk> m_sdk = std::make_shared<ReportSdk>();
    std::unique_ptr<SencWidgetModel> m_model = std::make_unique<SencWidgetModel>();
};

struct CssCase {
    char const* html;
    char const* expected;   // "%1" stands for the style head
};

class ReportCssTest : public ::testing::TestWithParam<CssCase> {};

TEST_P(ReportCssTest, InsertsTheStyleHeadAfterTheFirstExactHtmlTagOnly)
{
    // Derives the style head by adding the CSS to a bare "<html>" and dropping that tag's 6
    // characters.
    QString const head = SencWidgetModel::addReportCss("<html>").mid(6);
    ASSERT_TRUE(head.startsWith("<head><style type=\"text/css\">::-webkit-scrollbar {width: 24px;}"));
    ASSERT_TRUE(head.endsWith("background-color: #0A4649;border-radius: 0px;}</style></head>"));
    // The cases cover insertion after the first lowercase "<html>" only: "<HTML>" is not matched,
    // a text without the tag is unchanged, an empty text stays empty, and a second "<html>" gets
    // nothing.
    EXPECT_EQ(SencWidgetModel::addReportCss(GetParam().html), QString(GetParam().expected).arg(head));
}

INSTANTIATE_TEST_SUITE_P(Texts, ReportCssTest,
                         ::testing::Values(CssCase{"<html><body>x</body></html>", "<html>%1<body>x</body></html>"},
                                           CssCase{"<p>no tag</p>", "<p>no tag</p>"},
                                           CssCase{"<HTML><body>x</body></HTML>", "<HTML><body>x</body></HTML>"},
                                           CssCase{"a<html>b<html>c", "a<html>%1b<html>c"},
                                           CssCase{"", ""}));

TEST_F(SencReportTest, ShortAndFullReportsComeFromTheEngineWithoutThePreinstalledDatasets)
{
    // A short report is requested with false and a full one with true. The recorded types {1, 0}
    // show that a short request sends type 1 and a full one sends type 0.
    EXPECT_EQ(request(false), QList<bool>{true});
    EXPECT_FALSE(m_model->isReportFull());
    EXPECT_FALSE(m_model->isReportLoading());
    QString const shortReport = m_model->getReportHtml();
    EXPECT_TRUE(shortReport.contains("<head><style type=\"text/css\">"));
    EXPECT_TRUE(shortReport.contains(sim::kGeneratedDataset));
    // Chart1 is expected to be left out because the names of the preinstalled datasets are sent as
    // the skipped list, in the order App gives them.
    EXPECT_FALSE(shortReport.contains("Dataset Chart1"));

    EXPECT_EQ(request(true), QList<bool>{true});
    EXPECT_TRUE(m_model->isReportFull());
    EXPECT_EQ(m_sdk->gated.types(), (std::vector<int>{1, 0}));
    std::vector<std::wstring> expected;
    for (QString const& name : App::getPreinstalledDatasets())
        expected.push_back(name.toStdWString());
    EXPECT_EQ(m_sdk->gated.skipped(), expected);
}

TEST_F(SencReportTest, ARefusedReportKeepsTheShownOne)
{
    request(true);
    QString const shown = m_model->getReportHtml();
    m_sdk->gated.setFailReports(true);
    EXPECT_EQ(request(false), QList<bool>{false});
    EXPECT_EQ(m_model->getReportHtml(), shown);
    EXPECT_TRUE(m_model->isReportFull());
    EXPECT_FALSE(m_model->isReportLoading());
}

TEST_F(SencReportTest, ASecondRequestWhileOneRunsDoesNothing)
{
    // Closes the gate so the first request blocks. The two clicks made while it is loading must
    // not reach the engine, and the 100 ms wait after the answer gives any stray answer time to
    // arrive.
    m_sdk->gated.setOpen(false);
    QSignalSpy received(m_model.get(), &SencWidgetModel::reportReceived);
    m_model->btnReportClicked(false);
    EXPECT_TRUE(m_model->isReportLoading());
    ASSERT_TRUE(testsupport::waitFor([&] { return m_sdk->gated.types().size() == 1; }, "the first request"));
    m_model->btnReportClicked(true);
    m_model->btnReportClicked(false);
    m_sdk->gated.setOpen(true);
    ASSERT_TRUE(testsupport::waitFor([&] { return !received.isEmpty(); }, "the report"));
    QTest::qWait(100);
    EXPECT_EQ(received.size(), 1);
    EXPECT_EQ(m_sdk->gated.types(), std::vector<int>{1});
}

TEST_F(SencReportTest, WithoutSencManagerNothingIsRequestedAndNothingReceived)
{
    m_sdk->withSenc = false;
    QSignalSpy received(m_model.get(), &SencWidgetModel::reportReceived);
    m_model->btnReportClicked(true);
    ASSERT_TRUE(testsupport::waitFor([&] { return !m_model->isReportLoading(); }, "the task's end"));
    QTest::qWait(50);
    EXPECT_TRUE(received.isEmpty());
    // The expected log line is matched with 4 as its first argument.
    EXPECT_TRUE(m_log->contains(4, "senc manager nullptr"));
}

TEST_F(SencReportTest, AFullReportGoesToTheMediumAsAnA4Pdf)
{
    request(true);
    QString const done = exportTo(medium());
    QStringList const files = QDir(medium()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(done, "Export completed. File: " + files.first());
    // The only file on the medium must be named senc_report_, then five two-digit groups, then
    // _full.pdf.
    EXPECT_TRUE(QRegularExpression("^senc_report_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d_full\\.pdf$").match(files.first()).hasMatch())
        << files.first().toStdString();
    QString const pdf = QDir(medium()).filePath(files.first());
    QString const info = toolOutput("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains("(A4)")) << info.toStdString();
    // Renders page 1 as a PNG at 20 dpi under the root with the prefix "page", so a PNG there
    // shows the PDF can be drawn.
    toolOutput("pdftoppm", {"-r", "20", "-f", "1", "-l", "1", "-png", pdf, m_root.path() + "/page"});
    EXPECT_FALSE(QDir(m_root.path()).entryList({"page*.png"}).isEmpty());
    EXPECT_TRUE(toolOutput("pdftotext", {pdf, "-"}).contains(sim::kGeneratedDataset));
}

TEST_F(SencReportTest, TheFileNameTellsTimeAndType)
{
    QDateTime const made(QDate(2026, 12, 9), QTime(14, 5));
    // The name gives hour, minute, day, month and the last two digits of the year. Type 0 is full,
    // and any other type (1 and 7 are tried) is short.
    EXPECT_EQ(SencWidgetModel::reportFileName({0, made.toMSecsSinceEpoch(), {}}), "senc_report_14_05_09_12_26_full.pdf");
    EXPECT_EQ(SencWidgetModel::reportFileName({1, made.toMSecsSinceEpoch(), {}}), "senc_report_14_05_09_12_26_short.pdf");
    EXPECT_EQ(SencWidgetModel::reportFileName({7, made.toMSecsSinceEpoch(), {}}), "senc_report_14_05_09_12_26_short.pdf");
}

TEST_F(SencReportTest, OnlyAListedMediumTakesTheExport)
{
    request(false);
    QString const elsewhere = m_root.path() + "/elsewhere";
    QDir().mkpath(elsewhere);
    // Three paths are refused: a folder outside the media, a path that climbs out of the medium
    // with "..", and an empty path. Nothing is written anywhere by any of them.
    EXPECT_EQ(exportTo(elsewhere), "Export failed.");
    EXPECT_EQ(exportTo(medium() + "/../../elsewhere"), "Export failed.");
    EXPECT_EQ(exportTo(QString()), "Export failed.");
    EXPECT_TRUE(QDir(elsewhere).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(medium()).entryList(QDir::Files).isEmpty());
}

// The names in the report come from the media: a dataset named with markup is shown as text.
TEST_F(SencReportTest, NamesWithMarkupStayText)
{
    QString error;
    QString const source = sim::generatedEncFolder() + "/PREINSTALLED";
    QStringList const cells = QDir(source).entryList({"*.000"}, QDir::Files | QDir::NoDotAndDotDot);
    ASSERT_FALSE(cells.isEmpty()) << source.toStdString();
    // A preinstalled cell is added under a dataset name made of markup. The HTML must show that
    // name escaped as entities, and the PDF text must show it as the raw characters.
    ASSERT_TRUE(m_store->addCellFile("<b>BOLD<script>alert(1)<script>", QDir(source).filePath(cells.first()), error))
        << error.toStdString();
    m_sdk->gated.setStore(m_store);
    request(true);
    QString const html = m_model->getReportHtml();
    EXPECT_TRUE(html.contains("&lt;b&gt;BOLD&lt;script&gt;alert(1)&lt;script&gt;"));
    EXPECT_FALSE(html.contains("<b>BOLD"));
    EXPECT_FALSE(html.contains("<script>"));
    ASSERT_TRUE(exportTo(medium()).startsWith("Export completed."));
    QString const pdf = QDir(medium()).filePath(QDir(medium()).entryList(QDir::Files).value(0));
    EXPECT_TRUE(toolOutput("pdftotext", {pdf, "-"}).contains("<b>BOLD<script>alert(1)<script>"));
}

// Each export is a file of its own: a second one in the same minute is numbered, and a link the
// medium holds under the report's name is neither followed nor replaced.
TEST_F(SencReportTest, AnExportNeverReplacesAFileNorWritesThroughALink)
{
    request(true);
    ASSERT_TRUE(exportTo(medium()).startsWith("Export completed."));
    QString const name = QDir(medium()).entryList(QDir::Files).value(0);
    ASSERT_TRUE(name.endsWith(".pdf"));
    // The same report again, its name now held by a link to a file outside the medium.
    QString const outside = m_root.path() + "/outside.txt";
    chartfiles::writeAll(outside, "keep");
    ASSERT_TRUE(QFile::remove(QDir(medium()).filePath(name)));
    ASSERT_TRUE(QFile::link(outside, QDir(medium()).filePath(name)));

    // The stem is the name without its 4-character ".pdf". The next exports must take _2 and _3,
    // and the link and the file outside must stay untouched.
    QString const stem = name.left(name.size() - 4);
    EXPECT_EQ(exportTo(medium()), "Export completed. File: " + stem + "_2.pdf");
    EXPECT_EQ(exportTo(medium()), "Export completed. File: " + stem + "_3.pdf");
    EXPECT_EQ(chartfiles::readAll(outside), "keep");
    EXPECT_TRUE(QFileInfo(QDir(medium()).filePath(name)).isSymLink());
    // Counting hidden and system entries as well means exactly three (the link and the two PDFs),
    // so no leftover file is allowed.
    EXPECT_EQ(QDir(medium()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3)
        << QDir(medium()).entryList(QDir::Files | QDir::Hidden | QDir::System).join(' ').toStdString();
    for (QString const& file : {stem + "_2.pdf", stem + "_3.pdf"})
        EXPECT_TRUE(toolOutput("pdftotext", {QDir(medium()).filePath(file), "-"}).contains(sim::kGeneratedDataset));
}

// The PDF reads at a normal size: every word's box at least 8 pt high, and the text spreads over
// the page's width (A4: 595 pt) rather than a corner of it.
TEST_F(SencReportTest, TheExportedReportReadsAtANormalSize)
{
    request(true);
    ASSERT_TRUE(exportTo(medium()).startsWith("Export completed."));
    QString const pdf = QDir(medium()).filePath(QDir(medium()).entryList(QDir::Files).value(0));
    // Gets the word boxes of page 1. The pattern captures xMin, yMin, xMax and yMax, and the
    // height is yMax minus yMin.
    QString const boxes = toolOutput("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
    QRegularExpression const word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">)re");
    // left starts high so the first box sets it.
    double left = 1e9;
    double right = 0;
    int words = 0;
    for (auto match = word.globalMatch(boxes); match.hasNext(); ++words) {
        auto const box = match.next();
        double const height = box.captured(4).toDouble() - box.captured(2).toDouble();
        EXPECT_GE(height, 8.0) << box.captured(0).toStdString();
        left = std::min(left, box.captured(1).toDouble());
        right = std::max(right, box.captured(3).toDouble());
    }
    // More than 10 words are required, so the checks on size and width had something to measure.
    // The span must exceed half of the 595 pt A4 width.
    ASSERT_GT(words, 10) << boxes.toStdString();
    EXPECT_GT(right - left, 595.0 / 2) << "the text spans " << left << " to " << right;
}
