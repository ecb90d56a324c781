// The print preview and the document settings pages of the route widget, over the route list of
// an in-memory route store and a print model: the pages load without a warning, the preview shows
// the model's document, "Settings" only for a route, the device choice and the output button
// agree, PDF output goes through the media dialog, the controls rest while a job runs, and the
// settings page hands its column choice to the model for a new preview.

#include "FakeRoutesDatabase.h"
#include "SettingsPagesFixture.h"

#include "planning/RouteHazardsModel.h"
#include "planning/RoutesEditModel.h"
#include "planning/RoutesListModel.h"
#include "voyage/Routes.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QTest>

#include <array>

namespace {

using velmora::ecs::Routes;
using velmora::ecs::gui::RoutesEditModel;
using velmora::ecs::gui::RoutesListModel;

constexpr int kRouteTablePage = 0;
constexpr int kPlanningPage = 1;
constexpr int kPreviewPage = 9;
constexpr int kSettingsPage = 10;

// What the pages use of the print model: documents that list the columns asked for, the device
// and output calls noted.
class FakePrintController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString document READ document NOTIFY documentChanged)
    Q_PROPERTY(int prevMode MEMBER prevMode NOTIFY prevModeChanged)
    Q_PROPERTY(int mediaIndex MEMBER mediaIndex NOTIFY mediaIndexChanged)
    Q_PROPERTY(bool isPrinting MEMBER isPrinting NOTIFY isPrintingChanged)
public:
    static QStringList columns()
    {
        return {"Name", "Latitude", "Longitude", "Turn radius(cbl)", "XTD PORT(cbl)", "XTD STB(cbl)", "Speed(kn)",
                "Leg geometry", "Leg distance(NM)", "Leg direction (°)", "Stream", "Stay time", "ETA", "ETD"};
    }
    QString document() const { return m_document; }
    void setDocument(QString const& text)
    {
        m_document = text;
        emit documentChanged();
    }
    void setPrinting(bool printing)
    {
        isPrinting = printing;
        emit isPrintingChanged();
    }

    Q_INVOKABLE QStringList getPrinterList() const { return printers; }
    Q_INVOKABLE QStringList getRouteColumnList() const { return columns(); }
    Q_INVOKABLE void updatePrinterLists() { emit printerListChanged(); }
    Q_INVOKABLE void cleanup()
    {
        prevMode = -1;
        mediaIndex = -1;
        routePrint = false;
        onlyNamed = false;
        include.fill(true);
        setDocument("<html><body></body></html>");
    }
    Q_INVOKABLE void onPrinterChanged(int index) { chosenPrinters.append(index); }
    Q_INVOKABLE void onPrintClicked() { printedToMedia.append(mediaIndex); }
    Q_INVOKABLE void prepareRouteListToPrint() { setDocument("<html><body><p>ROUTE LIST</p></body></html>"); }
    Q_INVOKABLE void prepareRouteToPrint()
    {
        routePrint = true;
        QStringList shown;
        for (int i = 0; i < columns().size(); ++i)
            if (include[i])
                shown << columns()[i];
        setDocument("<html><body><p>ROUTE INFORMATION</p><p>" + shown.join(" | ") + "</p></body></html>");
    }
    Q_INVOKABLE bool getColumnInclude(int index) const { return index >= 0 && index < 14 && include[index]; }
    Q_INVOKABLE void setColumnInclude(int index, bool flag)
    {
        if (index >= 0 && index < 14)
            include[index] = flag;
    }
    Q_INVOKABLE bool getIsOnlyNamed() const { return onlyNamed; }
    Q_INVOKABLE void setIsOnlyNamed(bool flag) { onlyNamed = flag; }
    Q_INVOKABLE bool getIsRoutePrint() const { return routePrint; }

    QStringList printers{"Save to PDF", "Bridge printer"};
    int prevMode = -1;
    int mediaIndex = -1;
    bool isPrinting = false;
    bool routePrint = false;
    bool onlyNamed = false;
    std::array<bool, 14> include{true, true, true, true, true, true, true, true, true, true, true, true, true, true};
    QList<int> chosenPrinters;
    QList<int> printedToMedia;

signals:
    void showInfo(QString info);
    void printerListChanged();
    void documentChanged();
    void prevModeChanged();
    void mediaIndexChanged();
    void isPrintingChanged();

private:
    QString m_document;
};

class PrintPagesTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        guitest::SettingsPagesFixture::SetUp();
        QDir().mkpath(m_root.path() + "/media/SAMPLE_STICK");
        QDir().mkpath(m_root.path() + "/media/SPARE_STICK");
        m_routes.setAccess({[this] { return std::static_pointer_cast<IRoutesDatabaseManager>(m_database); },
                            [] { return nullptr; }, [] { return nullptr; }, [] { return qint64(1'700'000'000); }});
        RoutesListModel::Access access;
        access.routes = [this] { return &m_routes; };
        access.gui = [] { return nullptr; };
        access.sdk = [] { return nullptr; };
        access.voyageProcessor = [] { return nullptr; };
        access.databaseManager = [this] { return std::static_pointer_cast<IRoutesDatabaseManager>(m_database); };
        access.ecsSettings = [] { return nullptr; };
        access.dateFormat = [] { return QString(); };
        access.media = [this] { return m_media; };
        access.searchRoots = [] { return QStringList(); };
        access.checkRoute = [](std::shared_ptr<Route>, std::vector<std::shared_ptr<WaypointCheckResult>>&) { return true; };
        m_list.setAccess(access);
        m_list.initialize();
        m_editor.setEditedRoute(fjord());
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("RoutesListModel", &m_list);
        context->setContextProperty("RoutesEditModel", &m_editor);
        context->setContextProperty("RoutesHazardsModel", m_editor.hazardsModel());
        context->setContextProperty("PrintController", &m_printer);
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
        for (char const* name : {"RoutesListModel", "RoutesEditModel", "RoutesHazardsModel", "PrintController"})
            context->setContextProperty(name, static_cast<QObject*>(nullptr));
        guitest::SettingsPagesFixture::TearDown();
    }

    static std::shared_ptr<Route> fjord()
    {
        auto route = std::make_shared<Route>();
        route->name = L"Fjord";
        for (int i = 0; i < 3; ++i) {
            Waypoint waypoint;
            waypoint.id = i;
            waypoint.position = QGeoCoordinate(60.0, 5.0 + i / 30.0);
            waypoint.plannedSpeed = 10.0;
            route->waypoints.push_back(waypoint);
        }
        return route;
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
    // The text the preview shows, read from the web page itself.
    QString previewText()
    {
        QQuickItem* preview = item("printPreview");
        harness.root()->setProperty("lastRows", QVariant());
        QQmlExpression read(QQmlEngine::contextForObject(harness.root()), preview,
                            "runJavaScript('document.body ? document.body.innerText : \"\"',"
                            " function(text) { sdkView.lastRows = [text] })");
        read.evaluate();
        EXPECT_FALSE(read.hasError()) << read.error().toString().toStdString();
        EXPECT_TRUE(testsupport::waitFor([&] { return harness.root()->property("lastRows").toList().size() == 1; },
                                         "the preview's text"));
        QVariantList rows = harness.root()->property("lastRows").toList();
        return rows.isEmpty() ? QString() : rows.first().toString();
    }
    // Waits until the preview shows a text that holds the given one.
    bool previewShows(QString const& expected)
    {
        return testsupport::waitFor([&] { return previewText().contains(expected); }, "the preview's document", 20000);
    }

    QStringList m_media{m_root.path() + "/media/SAMPLE_STICK", m_root.path() + "/media/SPARE_STICK"};
    std::shared_ptr<FakeRoutesDatabaseManager> m_database = std::make_shared<FakeRoutesDatabaseManager>();
    Routes m_routes{nullptr};
    RoutesListModel m_list;
    RoutesEditModel m_editor;
    FakePrintController m_printer;
};

TEST_F(PrintPagesTest, PagesLoadWithoutWarning)
{
    expectEachLoads({":/common/qml/Routes/RoutePrintPage.qml", ":/common/qml/Routes/RoutePrintSettingsPage.qml"});
}

TEST_F(PrintPagesTest, SettingsAreOfferedForARouteOnlyAndBackReturnsWhereThePreviewCameFrom)
{
    ASSERT_NE(openWidget(kRouteTablePage), nullptr);
    click("routesPrintButton");
    ASSERT_EQ(pageName(), "routePrintPage");
    EXPECT_FALSE(shown("printSettings"));
    EXPECT_TRUE(previewShows("ROUTE LIST"));
    click("printBack");
    EXPECT_EQ(pageName(), "routesTablePage");
    EXPECT_EQ(m_printer.prevMode, -1) << "the print state is reset";

    m_list.setWidgetMode(kPlanningPage);
    ASSERT_EQ(pageName(), "routePlaningPage");
    click("printRouteButton");
    ASSERT_EQ(pageName(), "routePrintPage");
    EXPECT_EQ(m_printer.prevMode, kPlanningPage);
    EXPECT_TRUE(shown("printSettings"));
    EXPECT_TRUE(previewShows("ROUTE INFORMATION"));
    click("printBack");
    EXPECT_EQ(pageName(), "routePlaningPage");
}


TEST_F(PrintPagesTest, TheDeviceChoiceTheModelAndTheOutputButtonAgree)
{
    m_printer.onPrinterChanged(1); // chosen on an earlier visit
    openPreviewOfRouteList();
    EXPECT_EQ(m_printer.chosenPrinters.last(), 0) << "the page reports the device it starts with";
    EXPECT_EQ(item("printDevices")->property("count").toInt(), 2);
    EXPECT_EQ(text("printOutput"), "Save");

    chooseDevice(1);
    EXPECT_EQ(m_printer.chosenPrinters.last(), 1);
    EXPECT_EQ(text("printOutput"), "Print");
    click("printOutput");
    EXPECT_EQ(m_printer.printedToMedia, QList<int>{-1}) << "a printer job needs no medium";
    EXPECT_FALSE(dialog()->property("visible").toBool());

    // A new list of devices starts again at its first entry.
    m_printer.printers = QStringList{"Save to PDF"};
    click("printUpdateDevices");
    EXPECT_EQ(item("printDevices")->property("count").toInt(), 1);
    EXPECT_EQ(item("printDevices")->property("currentIndex").toInt(), 0);
    EXPECT_EQ(m_printer.chosenPrinters.last(), 0);
    EXPECT_EQ(text("printOutput"), "Save");
}

TEST_F(PrintPagesTest, PdfOutputAsksForAMediumFirst)
{
    openPreviewOfRouteList();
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
    dialog()->setProperty("currentIndex", 1);
    EXPECT_TRUE(save->isEnabled());
    m_media.removeFirst();
    m_list.btnScanMedia();
    EXPECT_EQ(dialog()->property("model").toStringList(), m_media);
    EXPECT_EQ(dialog()->property("currentIndex").toInt(), -1);
    EXPECT_FALSE(save->isEnabled());

    dialog()->setProperty("currentIndex", 0);
    click(save);
    EXPECT_EQ(m_printer.printedToMedia, QList<int>{0});
    EXPECT_EQ(m_printer.mediaIndex, 0);
    EXPECT_EQ(dialog()->property("currentIndex").toInt(), -1) << "the choice is cleared";
    EXPECT_TRUE(testsupport::waitFor([&] { return !dialog()->property("visible").toBool(); }, "the dialog to close"));
    EXPECT_TRUE(enabled("printBottomBar"));

    // Cancel saves nothing.
    click("printOutput");
    dialog()->setProperty("currentIndex", 0);
    click(dialogButton("Cancel"));
    EXPECT_EQ(dialog()->property("currentIndex").toInt(), -1);
    EXPECT_TRUE(testsupport::waitFor([&] { return !dialog()->property("visible").toBool(); }, "the dialog to close"));
    EXPECT_EQ(m_printer.printedToMedia, QList<int>{0});
}

TEST_F(PrintPagesTest, TheControlsRestWhileAJobRuns)
{
    openPreviewOfRoute();
    EXPECT_FALSE(item("printBusy")->property("running").toBool());
    m_printer.setPrinting(true);
    for (char const* name : {"printDevices", "printUpdateDevices", "printBottomBar", "printOutput", "printSettings"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(item("printBusy")->property("running").toBool());
    m_printer.setPrinting(false);
    for (char const* name : {"printDevices", "printUpdateDevices", "printBottomBar", "printOutput", "printSettings"})
        EXPECT_TRUE(enabled(name)) << name;
    EXPECT_FALSE(item("printBusy")->property("running").toBool());
}

TEST_F(PrintPagesTest, ApplyShowsANewPreviewWithoutTheUntickedColumns)
{
    openPreviewOfRoute();
    ASSERT_TRUE(previewShows("Latitude"));
    click("printSettings");
    ASSERT_EQ(pageName(), "routePrintSettingsPage");
    EXPECT_EQ(text("printColumn0"), "Name");
    EXPECT_EQ(text("printColumn13"), "ETD");
    tick("printColumn1");
    tick("printColumn2");
    click("printSettingsApply");
    ASSERT_EQ(pageName(), "routePrintPage");
    EXPECT_FALSE(m_printer.include[1]);
    EXPECT_FALSE(m_printer.include[2]);
    EXPECT_TRUE(m_printer.include[3]);
    EXPECT_TRUE(previewShows("Name | Turn radius"));
    EXPECT_FALSE(previewText().contains("Latitude"));

    // The settings page shows the choice; its "Back" hands nothing over.
    click("printSettings");
    EXPECT_FALSE(item("printColumn1")->property("checked").toBool());
    EXPECT_TRUE(item("printColumn3")->property("checked").toBool());
    tick("printOnlyNamed");
    tick("printColumn3");
    click("printSettingsBack");
    ASSERT_EQ(pageName(), "routePrintPage");
    EXPECT_FALSE(m_printer.onlyNamed);
    EXPECT_TRUE(m_printer.include[3]);
    EXPECT_TRUE(previewShows("Name | Turn radius"));

    // After "Back" a new print request has every column again.
    click("printBack");
    ASSERT_EQ(pageName(), "routePlaningPage");
    click("printRouteButton");
    ASSERT_EQ(pageName(), "routePrintPage");
    EXPECT_TRUE(previewShows("Name | Latitude | Longitude | Turn radius"));
    click("printSettings");
    for (int column = 0; column < 14; ++column)
        EXPECT_TRUE(item(QString("printColumn%1").arg(column))->property("checked").toBool()) << column;
    EXPECT_FALSE(item("printOnlyNamed")->property("checked").toBool());
}

} // namespace

#include "PrintPagesTest.moc"
