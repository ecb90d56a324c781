// The chart data report page in the chart data widget, over the chart data model and the stand-in
// chart engine holding the generated cells: the short report on opening, the type switch, a report
// that could not be compiled, the export through the media dialog, and a report whose markup tries
// to run a script.

#include "SettingsPagesFixture.h"

#include "SimChartEngine.h"
#include "SimEncStore.h"
#include "SimLogBook.h"
#include "charts/JournalTable.h"
#include "charts/SencTreeModel.h"
#include "charts/SencUpdateListModel.h"
#include "charts/SencWidgetModel.h"
#include "gui/WebEngineStart.h"
#include "core/App.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QTest>

namespace reportPageTest {

using velmora::ecs::App;
using velmora::ecs::gui::SencWidgetModel;

// A SENC manager that may answer with a report of the test's own.
class ReportPageSenc : public sim::SimSencManager {
public:
    // Returns the simulated manager's own report while html is empty; otherwise it fills the
    // report with the requested type, 0 and the test's markup as a wide string, and reports
    // success whatever type is asked.
    bool getReport(int type, std::vector<std::wstring> const& skipped, SencReport& report) override
    {
        // An empty html hands the request to the simulated manager, so setFailReports and the
        // generated cells still decide the answer.
        if (html.isEmpty())
            return sim::SimSencManager::getReport(type, skipped, report);
        report = {type, 0, html.toStdWString()};
        return true;
    }
    // A test sets it before openReport, so the very first report the page shows already carries
    // this markup.
    QString html;
};

// An SDK manager whose SENC manager is its own ReportPageSenc, so the widget's model reaches the
// test's override once the fixture installs it on the App.
class ReportPageSdk : public sim::SimSdkManager {
public:
    // Returns the address of the member, so it lives as long as the SDK object that the fixture's
    // shared pointer holds.
    ISencManager* sencManager() override { return &senc; }
    ReportPageSenc senc;
};

// Builds a seeded chart store, gives it to the simulated SENC manager, installs the SDK manager on
// the App and publishes the context properties the SencWidget QML reads; TearDown undoes these
// steps in reverse.
class ReportPageTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        SettingsPagesFixture::SetUp();
        // The export medium must exist, since the export test lists the files written into it.
        QDir().mkpath(medium());
        // The store sits under the fixture's root directory; its callback ignores what it is
        // given.
        m_store = std::make_shared<sim::SimEncStore>(m_root.path(), [](QString const&) {});
        sim::seedEncStore(*m_store, {"Chart1", "OVERVIEW"});
        m_store->load();
        // The store reaches the SENC manager before the SDK manager is installed, so the first
        // report request already finds cells.
        m_engine->senc.setStore(m_store);
        App::GetInstance()->setSdkManager(m_engine);
        // Every property is set before openReport creates the widget, so the QML finds them when
        // its bindings are first evaluated.
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("SencModel", &m_model);
        context->setContextProperty("SencTreeModel", m_model.GetSencTreeModel());
        context->setContextProperty("SencUpdateListModel", m_model.GetSencUpdateListModel());
        context->setContextProperty("JournalModel", m_model.GetJournalTable());
        context->setContextProperty("WebEngineStart", &m_webEngine);
        context->setContextProperty("MasterSlaveHandler", stand_in("QtObject { property bool isMaster: true }"));
        context->setContextProperty("CommonModel",
                                    stand_in("QtObject { function getDateFormat() { return \"yyyy.MM.dd\" } }"));
        // The export media list holds only medium(), which is why the export test expects it as
        // the dialog's current text.
        context->setContextProperty(
            "LogbookModel", stand_in("QtObject { function getExportMedia() { return [\"" + medium().toUtf8() + "\"] } }"));
    }
    void TearDown() override
    {
        // The widget goes first, and up to 20 rounds of deferred deletes and 10 ms of events let
        // its items and web view go away before the properties they bind to are cleared.
        delete m_widget;
        m_widget = nullptr;
        for (int round = 0; round < 20; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        QQmlContext* context = harness.engine()->rootContext();
        for (char const* name : {"SencModel", "SencTreeModel", "SencUpdateListModel", "JournalModel",
                                 "WebEngineStart", "MasterSlaveHandler", "CommonModel", "LogbookModel"})
            context->setContextProperty(name, static_cast<QObject*>(nullptr));
        // An empty manager, so the App no longer holds m_engine after the test.
        App::GetInstance()->setSdkManager({});
        SettingsPagesFixture::TearDown();
    }
    QString medium() const { return m_root.path() + "/media/STICK"; }

    // The widget opened on the report page by its title-bar button, the short report shown.
    void openReport()
    {
        // The spy is made before the click, so a report that arrives while the click is still
        // being handled is counted; mode must read 5 right after the click.
        m_widget = harness.create("qrc:/common/qml/SencWidget/SencWidget.qml", {{"width", 1600}, {"height", 600}});
        ASSERT_NE(m_widget, nullptr);
        QSignalSpy received(&m_model, &SencWidgetModel::reportReceived);
        click("sencReportButton");
        ASSERT_EQ(m_widget->property("mode").toInt(), 5);
        ASSERT_TRUE(testsupport::waitFor([&] { return !received.isEmpty(); }, "the short report"));
    }
    QQuickItem* item(QString const& name) const
    {
        // Polls until the item exists; on time-out the failed expectation is recorded and null is
        // returned, which click() then stops on with ASSERT_NE.
        QQuickItem* found = nullptr;
        EXPECT_TRUE(testsupport::waitFor(
            [&] { return (found = testsupport::findItem(qobject_cast<QQuickItem*>(m_widget), name)) != nullptr; },
            name.toStdString().c_str()));
        return found;
    }
    QString text(QString const& name) const { return item(name)->property("text").toString(); }
    // The web view the page's loader made.
    QObject* webView() const { return item("reportView")->property("item").value<QObject*>(); }
    void click(QString const& name)
    {
        QQuickItem* target = item(name);
        ASSERT_NE(target, nullptr);
        // Pending events run first so the item has its final geometry; the click lands on its
        // centre, mapped into the harness view's scene.
        QCoreApplication::processEvents();
        QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier,
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    // Read from the page in the embedder's own script world, which runs while the page's own
    // scripts are off.
    QString pageValue(QString const& script)
    {
        // Cleared first, so the wait below sees a one-row list only once this call's answer has
        // arrived.
        harness.root()->setProperty("lastRows", QVariant());
        // The expression runs with the web view as its scope object, so runJavaScript is the
        // view's own; the script is spliced inside double quotes, so scripts passed here use
        // single quotes only, and the callback's result lands in the root's lastRows.
        QQmlExpression read(QQmlEngine::contextForObject(harness.root()), webView(),
                            "runJavaScript(\"" + script
                                + "\", 1, function(result) { sdkView.lastRows = "
                                  "[String(result)] })");
        read.evaluate();
        EXPECT_FALSE(read.hasError()) << read.error().toString().toStdString();
        EXPECT_TRUE(testsupport::waitFor([&] { return harness.root()->property("lastRows").toList().size() == 1; },
                                         "the page's answer"));
        QVariantList const rows = harness.root()->property("lastRows").toList();
        // An empty string is returned when no answer came in time.
        return rows.isEmpty() ? QString() : rows.first().toString();
    }
    bool pageShows(QString const& expected)
    {
        // Retries for up to 20000 ms because the page loads asynchronously; before a body exists
        // the script answers with an empty string.
        return testsupport::waitFor(
            [&] { return pageValue("document.body ? document.body.innerText : ''").contains(expected); },
            "the report's text", 20000);
    }

    std::shared_ptr<sim::SimEncStore> m_store;
    // Made at construction, before SetUp, so SetUp can give it the store and install it.
    std::shared_ptr<ReportPageSdk> m_engine = std::make_shared<ReportPageSdk>();
    // Started as the module starts it: this program prepares the engine as a host does.
    velmora::ecs::gui::WebEngineStart m_webEngine{*harness.engine(), nullptr};
    SencWidgetModel m_model;
    QObject* m_widget = nullptr;
};


// The type button names the other type: Full while the short report is shown, Short after
// switching; reportBack leaves mode at 0.
TEST_F(ReportPageTest, OpensOnAShortReportAndSwitchesType)
{
    openReport();
    EXPECT_TRUE(pageShows("Short report"));
    EXPECT_TRUE(pageShows(sim::kGeneratedDataset));
    EXPECT_EQ(text("reportType"), "Full");
    // A new spy, so only the report asked for by the type switch is counted.
    QSignalSpy received(&m_model, &SencWidgetModel::reportReceived);
    click("reportType");
    ASSERT_TRUE(testsupport::waitFor([&] { return !received.isEmpty(); }, "the full report"));
    EXPECT_TRUE(pageShows("Full report"));
    EXPECT_EQ(text("reportType"), "Short");
    click("reportBack");
    EXPECT_EQ(m_widget->property("mode").toInt(), 0);
}

TEST_F(ReportPageTest, AReportThatCouldNotBeCompiledKeepsThePage)
{
    openReport();
    ASSERT_TRUE(pageShows("Short report"));
    // From here the SENC manager refuses reports, so the type switch gets a refused answer.
    m_engine->senc.setFailReports(true);
    QSignalSpy received(&m_model, &SencWidgetModel::reportReceived);
    click("reportType");
    ASSERT_TRUE(testsupport::waitFor([&] { return !received.isEmpty(); }, "the refused report"));
    EXPECT_EQ(text("sencInfo"), "The report could not be compiled.");
    EXPECT_EQ(m_widget->property("mode").toInt(), 5);
    // The label stays Full and the short report stays on the page, because the refused request
    // changed neither.
    EXPECT_EQ(text("reportType"), "Full");
    EXPECT_TRUE(pageShows("Short report"));
}

TEST_F(ReportPageTest, TheShareControlExportsToTheChosenMedium)
{
    openReport();
    // The export is started through the widget's method rather than by a click.
    QMetaObject::invokeMethod(m_widget, "usbExportClicked");
    QQuickItem* dialog = item("reportExportDialog");
    ASSERT_TRUE(testsupport::waitFor([&] { return dialog->isVisible(); }, "the export dialog"));
    // The bottom bar is disabled while the dialog is shown.
    EXPECT_FALSE(item("reportBottomBar")->isEnabled());
    EXPECT_EQ(dialog->property("currentText").toString(), medium());
    QMetaObject::invokeMethod(dialog, "apply");
    ASSERT_TRUE(testsupport::waitFor([&] { return text("sencInfo").startsWith("Export completed. File: "); }, "the export"));
    QStringList const files = QDir(medium()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    // Exactly one file, named for the short report, since that is the type on the page.
    EXPECT_TRUE(files.first().endsWith("_short.pdf"));
}

TEST_F(ReportPageTest, NoScriptOfTheReportRuns)
{
    // An inline script and an onerror handler would each overwrite the mark; the markup is set
    // before openReport so that the first report already carries it.
    m_engine->senc.html = "<html><body><p id='mark'>quiet</p>"
                          "<script>document.getElementById('mark').innerText = 'ran'</script>"
                          "<img src='x' onerror=\"document.getElementById('mark').innerText = 'ran'\"></body></html>";
    openReport();
    ASSERT_TRUE(pageShows("quiet"));
    // Gives any script time to run after the text appears, before the mark is read again.
    QTest::qWait(300);
    EXPECT_EQ(pageValue("document.getElementById('mark').innerText"), "quiet");
    // The web view's own settings report scripts disabled.
    EXPECT_FALSE(webView()->property("settings").value<QObject*>()->property("javascriptEnabled").toBool());
}

} // namespace reportPageTest
