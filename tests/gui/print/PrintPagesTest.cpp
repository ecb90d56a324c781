// The print preview and the document settings pages of the route widget, over the route list of
// an in-memory route store, the waypoint editor and the print model: the pages load without a
// warning, the preview shows the model's document, "Settings" only for a route, the device choice
// and the output button agree, PDF output goes through the media dialog onto the medium, the
// controls rest while a job runs, and the settings page's choice gives a new preview.

#include "OfflineRouteList.h"
#include "SettingsPagesFixture.h"

#include "gui/GuiBase.h"
#include "gui/WebEngineStart.h"
#include "planning/RouteHazardsModel.h"
#include "planning/RoutePrintModel.h"
#include "planning/RoutesEditModel.h"
#include "planning/RoutesListModel.h"
#include "voyage/Routes.h"

#include <QFile>
#include <QPrinter>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QTest>

#include <array>

namespace {

using velmora::ecs::Routes;
using velmora::ecs::gui::RoutePrintModel;
using velmora::ecs::gui::RoutesEditModel;
using velmora::ecs::gui::RoutesListModel;

constexpr int kRouteTablePage = 0;
constexpr int kPlanningPage = 1;
constexpr int kPreviewPage = 9;
constexpr int kSettingsPage = 10;

// The shell as the print model reaches it: the route list and the waypoint editor.
class TestShell : public velmora::ecs::gui::GuiBase {
public:
    TestShell() : GuiBase(nullptr) {}
    bool initializeWindow(QQmlApplicationEngine*) override { return false; }
};

class PrintPagesTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        guitest::SettingsPagesFixture::SetUp();
        QDir().mkpath(m_root.path() + "/media/SAMPLE_STICK");
        QDir().mkpath(m_root.path() + "/media/SPARE_STICK");
        guitest::connectOffline(m_routes, m_database);
        RoutesListModel::Access access = guitest::offlineListAccess(m_routes, m_database);
        access.media = [this] { return m_media; };
        access.checkRoute = [](std::shared_ptr<Route>, std::vector<std::shared_ptr<WaypointCheckResult>>&) { return true; };
        m_list.setAccess(access);
        addRoute(L"1", L"Fjord");
        addRoute(L"2", L"North Sea");
        m_list.initialize();
        m_editor.setEditedRoute(route(L"Fjord"));
        m_shell.routesListModel = &m_list;
        m_shell.routesEditModel = &m_editor;
        RoutePrintModel::Access printAccess;
        printAccess.routes = [this] { return &m_routes; };
        printAccess.gui = [this] { return &m_shell; };
        printAccess.ecsSettings = [this] { return m_owner->ecsSettings(); };
        printAccess.sdk = [] { return nullptr; };
        printAccess.media = [this] { return m_media; };
        printAccess.printers = [] { return QList<QPrinterInfo>{QPrinterInfo()}; };
        // The bridge printer of the tests prints into a PDF file of the test's folder.
        printAccess.createPrinter = [this](QPrinterInfo const&) {
            ++m_printerJobs;
            auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(m_root.filePath("bridge-printer.pdf"));
            return printer;
        };
        printAccess.now = [] { return QDateTime(QDate(2026, 12, 10), QTime(0, 51, 18)); };
        m_printer.setAccess(printAccess);
        m_printer.initialize();
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("RoutesListModel", &m_list);
        context->setContextProperty("RoutesEditModel", &m_editor);
        context->setContextProperty("RoutesHazardsModel", m_editor.hazardsModel());
        context->setContextProperty("PrintController", &m_printer);
        context->setContextProperty("WebEngineStart", &m_webEngine);
    }
    void TearDown() override
    {
        delete m_page;
        m_page = nullptr;
        for (int round = 0; round < 20; ++round) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        QQmlContext* context = harness.engine()->rootContext();
        for (char const* name : {"RoutesListModel", "RoutesEditModel", "RoutesHazardsModel", "PrintController", "WebEngineStart"})
            context->setContextProperty(name, static_cast<QObject*>(nullptr));
        guitest::SettingsPagesFixture::TearDown();
    }

    static std::shared_ptr<Route> route(std::wstring const& name)
    {
        auto route = std::make_shared<Route>();
        route->name = name;
        for (int i = 0; i < 3; ++i) {
            Waypoint waypoint;
            waypoint.id = i;
            waypoint.position = QGeoCoordinate(60.0, 5.0 + i / 30.0);
            waypoint.plannedSpeed = 10.0;
            route->waypoints.push_back(waypoint);
        }
        return route;
    }
    void addRoute(std::wstring const& uid, std::wstring const& name)
    {
        std::shared_ptr<Route> stored = route(name);
        stored->uid = uid;
        ASSERT_TRUE(m_routes.addRoute(stored));
    }

    // The route widget at a page; the shown page becomes the page under test.
    QQuickItem* openWidget(int mode)
    {
        m_list.setWidgetMode(mode);
        m_page = harness.create("qrc:/common/qml/Routes/RoutesWidget.qml", {{"width", 1600}, {"height", 600}});
        EXPECT_NE(m_page, nullptr);
        return qobject_cast<QQuickItem*>(m_page);
    }
    QString pageName() const
    {
        auto* page = m_page ? m_page->property("page").value<QObject*>() : nullptr;
        return page ? page->objectName() : QString();
    }
    QQuickItem* item(QString const& name) const
    {
        QQuickItem* found = nullptr;
        EXPECT_TRUE(testsupport::waitFor(
            [&] { return (found = testsupport::findItem(qobject_cast<QQuickItem*>(m_page), name)) != nullptr; },
            name.toStdString().c_str()));
        return found;
    }
    bool shown(QString const& name) const { return item(name)->isVisible(); }
    bool enabled(QString const& name) const { return item(name)->isEnabled(); }
    QString text(QString const& name) const { return item(name)->property("text").toString(); }
    QObject* dialog() const { return item("printMediaDialog"); }
    void click(QQuickItem* target)
    {
        ASSERT_NE(target, nullptr);
        QCoreApplication::processEvents();
        QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier,
                          target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    }
    void click(QString const& name) { click(item(name)); }
    // A check box reacts on its box only, at its left.
    void tick(QString const& name)
    {
        QQuickItem* box = item(name);
        ASSERT_NE(box, nullptr);
        QCoreApplication::processEvents();
        QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier,
                          box->mapToScene(QPointF(5, box->height() / 2)).toPoint());
    }
    // The preview opened from the route table, as its print button does.
    void openPreviewOfRouteList()
    {
        ASSERT_NE(openWidget(kRouteTablePage), nullptr);
        click("routesPrintButton");
        ASSERT_EQ(pageName(), "routePrintPage");
    }
    // The preview opened from the waypoint editor, as its print button does.
    void openPreviewOfRoute()
    {
        ASSERT_NE(openWidget(kPlanningPage), nullptr);
        click("printRouteButton");
        ASSERT_EQ(pageName(), "routePrintPage");
    }
    void chooseDevice(int index) { item("printDevices")->setProperty("currentIndex", index); }
    // A button of the media dialog by its text (the dialog's buttons have no names of their own).
    QQuickItem* dialogButton(QString const& title) const
    {
        std::function<QQuickItem*(QQuickItem*)> find = [&](QQuickItem* under) -> QQuickItem* {
            for (QQuickItem* child : under->childItems()) {
                if (child->property("text").toString() == title && child->metaObject()->indexOfSignal("clicked()") >= 0)
                    return child;
                if (QQuickItem* found = find(child))
                    return found;
            }
            return nullptr;
        };
        QQuickItem* button = find(qobject_cast<QQuickItem*>(dialog()));
        EXPECT_NE(button, nullptr) << title.toStdString();
        return button;
    }
    // What the preview shows, read from the web page itself by a script (no double quotes in it).
    QString previewText(QString const& script = "document.body ? document.body.innerText : ''")
    {
        QQuickItem* preview = item("printPreview");
        harness.root()->setProperty("lastRows", QVariant());
        QQmlExpression read(QQmlEngine::contextForObject(harness.root()), preview,
                            "runJavaScript(\"" + script + "\", function(result) { sdkView.lastRows = [String(result)] })");
        read.evaluate();
        EXPECT_FALSE(read.hasError()) << read.error().toString().toStdString();
        EXPECT_TRUE(testsupport::waitFor([&] { return harness.root()->property("lastRows").toList().size() == 1; },
                                         "the preview's script"));
        QVariantList rows = harness.root()->property("lastRows").toList();
        return rows.isEmpty() ? QString() : rows.first().toString();
    }
    // Waits until the preview shows a text that holds the given one.
    bool previewShows(QString const& expected)
    {
        return testsupport::waitFor([&] { return previewText().contains(expected); }, "the preview's document", 20000);
    }
    // The header cells of the route document's waypoint table (its second table), as the preview shows them.
    QStringList waypointHeaders()
    {
        QString const cells = previewText("(function(tables) { return tables.length < 2 ? '' : "
                                          "Array.from(tables[1].rows[0].cells).map(function(c) { return c.innerText.trim() })"
                                          ".join('|') })(document.querySelectorAll('table'))");
        return cells.split('|');
    }
    QString info() { return text("printInfo"); }

    QStringList m_media{m_root.path() + "/media/SAMPLE_STICK", m_root.path() + "/media/SPARE_STICK"};
    std::shared_ptr<FakeRoutesDatabaseManager> m_database = std::make_shared<FakeRoutesDatabaseManager>();
    Routes m_routes{nullptr};
    RoutesListModel m_list;
    RoutesEditModel m_editor;
    TestShell m_shell;
    RoutePrintModel m_printer;
    // Started as the module starts it: this program prepares the engine as a host does.
    velmora::ecs::gui::WebEngineStart m_webEngine{*harness.engine(), nullptr};
    int m_printerJobs = 0;
};

TEST_F(PrintPagesTest, PagesLoadWithoutWarning)
{
    expectEachLoads({":/common/qml/Routes/RoutePrintPage.qml", ":/common/qml/Routes/RoutePrintSettingsPage.qml"});
}

TEST_F(PrintPagesTest, SettingsAreOfferedForARouteOnlyAndBackReturnsWhereThePreviewCameFrom)
{
    openPreviewOfRouteList();
    EXPECT_FALSE(shown("printSettings"));
    EXPECT_TRUE(previewShows("ROUTE LIST"));
    EXPECT_TRUE(previewText().contains("North Sea"));
    click("printBack");
    EXPECT_EQ(pageName(), "routesTablePage");
    EXPECT_EQ(m_printer.prevMode(), -1) << "the print state is reset";

    m_list.setWidgetMode(kPlanningPage);
    ASSERT_EQ(pageName(), "routePlaningPage");
    click("printRouteButton");
    ASSERT_EQ(pageName(), "routePrintPage");
    EXPECT_EQ(m_printer.prevMode(), kPlanningPage);
    EXPECT_TRUE(shown("printSettings"));
    EXPECT_TRUE(previewShows("ROUTE INFORMATION"));
    click("printBack");
    EXPECT_EQ(pageName(), "routePlaningPage");
}

// The model keeps its device from an earlier visit; the page starts with "Save to PDF" and tells
// the model so, or "Save" would send the document to the printer of the earlier visit.
TEST_F(PrintPagesTest, TheDeviceChoiceTheModelAndTheOutputButtonAgree)
{
    m_printer.onPrinterChanged(1);
    openPreviewOfRouteList();
    ASSERT_TRUE(previewShows("ROUTE LIST"));
    EXPECT_EQ(item("printDevices")->property("count").toInt(), 2);
    EXPECT_EQ(item("printDevices")->property("displayText").toString(), "Save to PDF");
    EXPECT_EQ(text("printOutput"), "Save");
    click("printOutput");
    dialog()->setProperty("currentIndex", 0);
    click(dialogButton("Save"));
    EXPECT_TRUE(testsupport::waitFor([&] { return info() == "Document sent to media"; }, "the PDF"));
    EXPECT_EQ(m_printerJobs, 0);
    EXPECT_TRUE(testsupport::waitFor([&] { return !dialog()->property("visible").toBool(); }, "the dialog to close"));

    chooseDevice(1);
    EXPECT_EQ(text("printOutput"), "Print");
    click("printOutput");
    EXPECT_FALSE(dialog()->property("visible").toBool()) << "a printer needs no medium";
    EXPECT_TRUE(testsupport::waitFor([&] { return info() == "Print job has formed"; }, "the printer job"));
    EXPECT_EQ(m_printerJobs, 1);

    // A new list of devices starts again at its first entry, and the model follows.
    click("printUpdateDevices");
    EXPECT_EQ(info(), "List of print devices has updated");
    EXPECT_EQ(item("printDevices")->property("currentIndex").toInt(), 0);
    EXPECT_EQ(text("printOutput"), "Save");
    click("printOutput");
    EXPECT_TRUE(dialog()->property("visible").toBool());
}

TEST_F(PrintPagesTest, PdfOutputAsksForAMediumAndSavesOnTheChosenOne)
{
    openPreviewOfRouteList();
    ASSERT_TRUE(previewShows("ROUTE LIST"));
    click("printOutput");
    ASSERT_TRUE(dialog()->property("visible").toBool());
    EXPECT_EQ(m_list.mediaDirs(), m_media) << "the media are looked up afresh";
    EXPECT_EQ(dialog()->property("title").toString(), "Choose device to save to:");
    EXPECT_EQ(dialog()->property("currentIndex").toInt(), -1);
    QQuickItem* save = dialogButton("Save");
    EXPECT_FALSE(save->isEnabled()) << "nothing chosen yet";
    for (char const* name : {"printDevices", "printUpdateDevices", "printBottomBar"})
        EXPECT_FALSE(enabled(name)) << name << " while the dialog is open";

    // A medium that goes while the dialog is open takes the choice with it.
    dialog()->setProperty("currentIndex", 0);
    EXPECT_TRUE(save->isEnabled());
    m_media.removeFirst();
    m_list.btnScanMedia();
    EXPECT_EQ(dialog()->property("model").toStringList(), QStringList{"SPARE_STICK"}) << "by the name, not the path";
    EXPECT_EQ(dialog()->property("currentIndex").toInt(), -1);
    EXPECT_FALSE(save->isEnabled());

    dialog()->setProperty("currentIndex", 0);
    click(save);
    EXPECT_EQ(m_printer.mediaIndex(), 0);
    EXPECT_EQ(dialog()->property("currentIndex").toInt(), -1) << "the choice is cleared";
    EXPECT_TRUE(testsupport::waitFor([&] { return info() == "Document sent to media"; }, "the PDF"));
    QFile pdf(m_root.path() + "/media/SPARE_STICK/Route_list_10.12.26_00-51-18.pdf");
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdf.read(4), "%PDF");
    EXPECT_FALSE(QFile::exists(m_root.path() + "/media/SAMPLE_STICK/Route_list_10.12.26_00-51-18.pdf"));
    EXPECT_TRUE(testsupport::waitFor([&] { return !dialog()->property("visible").toBool(); }, "the dialog to close"));
    EXPECT_TRUE(enabled("printBottomBar"));

    // Cancel saves nothing.
    pdf.remove();
    click("printOutput");
    dialog()->setProperty("currentIndex", 0);
    click(dialogButton("Cancel"));
    EXPECT_EQ(dialog()->property("currentIndex").toInt(), -1);
    EXPECT_TRUE(testsupport::waitFor([&] { return !dialog()->property("visible").toBool(); }, "the dialog to close"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_printer.isPrinting());
    EXPECT_FALSE(pdf.exists());
}

TEST_F(PrintPagesTest, TheControlsRestWhileAJobRuns)
{
    openPreviewOfRoute();
    ASSERT_TRUE(previewShows("ROUTE INFORMATION"));
    EXPECT_FALSE(item("printBusy")->property("running").toBool());
    chooseDevice(1);
    // The job reports back through the event loop, so its start is seen before its end.
    click("printOutput");
    ASSERT_TRUE(m_printer.isPrinting());
    for (char const* name : {"printDevices", "printUpdateDevices", "printBottomBar", "printOutput", "printSettings"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(item("printBusy")->property("running").toBool());
    EXPECT_TRUE(testsupport::waitFor([&] { return !m_printer.isPrinting(); }, "the job's end"));
    for (char const* name : {"printDevices", "printUpdateDevices", "printBottomBar", "printOutput", "printSettings"})
        EXPECT_TRUE(enabled(name)) << name;
    EXPECT_FALSE(item("printBusy")->property("running").toBool());
    EXPECT_EQ(info(), "Print job has formed");
}

TEST_F(PrintPagesTest, ApplyShowsANewPreviewWithoutTheUntickedColumns)
{
    QStringList const allColumns = m_printer.getRouteColumnList();
    ASSERT_EQ(allColumns.size(), 14);
    QStringList withoutPosition = allColumns;
    withoutPosition.removeAt(2);
    withoutPosition.removeAt(1);

    openPreviewOfRoute();
    ASSERT_TRUE(previewShows("ROUTE INFORMATION"));
    EXPECT_EQ(waypointHeaders(), allColumns);
    click("printSettings");
    ASSERT_EQ(pageName(), "routePrintSettingsPage");
    for (int column = 0; column < 14; ++column)
        EXPECT_EQ(text(QString("printColumn%1").arg(column)), allColumns[column]);
    tick("printColumn1");
    tick("printColumn2");
    click("printSettingsApply");
    ASSERT_EQ(pageName(), "routePrintPage");
    EXPECT_TRUE(testsupport::waitFor([&] { return waypointHeaders() == withoutPosition; }, "the preview without the columns"));
    EXPECT_TRUE(shown("printSettings"));

    // The settings page shows the choice; its "Back" hands nothing over.
    click("printSettings");
    EXPECT_FALSE(item("printColumn1")->property("checked").toBool());
    EXPECT_TRUE(item("printColumn3")->property("checked").toBool());
    tick("printOnlyNamed");
    tick("printColumn3");
    click("printSettingsBack");
    ASSERT_EQ(pageName(), "routePrintPage");
    EXPECT_FALSE(m_printer.getIsOnlyNamed());
    EXPECT_TRUE(m_printer.getColumnInclude(3));
    EXPECT_TRUE(previewShows("ROUTE INFORMATION"));
    EXPECT_EQ(waypointHeaders(), withoutPosition);

    // After "Back" a new print request has every column again.
    click("printBack");
    ASSERT_EQ(pageName(), "routePlaningPage");
    click("printRouteButton");
    ASSERT_EQ(pageName(), "routePrintPage");
    EXPECT_TRUE(testsupport::waitFor([&] { return waypointHeaders() == allColumns; }, "the preview with every column"));
    click("printSettings");
    for (int column = 0; column < 14; ++column)
        EXPECT_TRUE(item(QString("printColumn%1").arg(column))->property("checked").toBool()) << column;
    EXPECT_FALSE(item("printOnlyNamed")->property("checked").toBool());
}

} // namespace

#include "PrintPagesTest.moc"
