// The route print model behind "PrintController": documents published by the latest request only,
// page orientation and the file-name prefix that come with them, the print state reset, the print
// devices, and print jobs to PDF files on a removable medium (read back with pdftotext and
// pdfinfo) or to a printer, with their failures. A printer is played by a PDF printer, since the
// test machine has none.

#include "ApplicationFolders.h"
#include "CapturingLogger.h"
#include "PrintedTables.h"
#include "SimChartEngine.h"
#include "TestSupport.h"
#include "core/Resources.h"
#include "gui/GuiBase.h"
#include "planning/RoutePrintModel.h"
#include "planning/RoutesEditModel.h"
#include "planning/RoutesListModel.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"
#include "voyage/Routes.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QThreadPool>

namespace planningtest {
namespace {

using velmora::ecs::Routes;
using velmora::ecs::gui::RoutePrintModel;
using velmora::ecs::gui::RoutesEditModel;
using velmora::ecs::gui::RoutesListModel;
using velmora::ecs::settings::EcsSettings;
using velmora::logger::ERROR;

// The end the test expects of the document after cleanup: a page with an empty body.
QString const kEmptyDocument = QStringLiteral("<body></body></html>");

// A GuiBase with no parent, whose window setup succeeds without making a window; the fixture gives
// it its models directly.
class PrintGui : public velmora::ecs::gui::GuiBase {
public:
    PrintGui() : GuiBase(nullptr) {}
    bool initializeWindow(QQmlApplicationEngine*) override { return true; }
};

std::shared_ptr<Route> route(std::wstring const& name, int version)
{
    // uid and name are the same, and the three waypoints are unnamed and 0.1° apart along 5°E, so
    // with the only-named filter the waypoint table shows no rows but the header.
    auto made = std::make_shared<Route>();
    made->uid = name;
    made->name = name;
    made->author = L"Officer";
    made->version = version;
    for (double latitude : {60.0, 60.1, 60.2}) {
        Waypoint point;
        point.position = QGeoCoordinate(latitude, 5.0);
        made->waypoints.push_back(point);
    }
    return made;
}

// What pdftotext or pdfinfo says of a file.
QString poppler(char const* tool, QStringList const& arguments)
{
    QProcess process;
    process.start(QString::fromLatin1(tool), arguments);
    // A tool that fails or takes more than 30 s is recorded as a test failure, not an abort, and
    // whatever it printed is still returned.
    EXPECT_TRUE(process.waitForFinished(30000)) << tool;
    EXPECT_EQ(process.exitCode(), 0) << tool << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(QString const& file)
{
    // simplified() collapses the layout's runs of spaces and line breaks into single spaces, so
    // the tests can search for phrases whatever the column layout.
    return poppler("pdftotext", {"-layout", file, "-"}).simplified();
}

// The first page's width and height in points.
QSizeF pageSize(QString const& file)
{
    // pdfinfo reports "Page size: W x H pts"; if the line is missing, the failure is recorded and
    // 0 x 0 is returned. A4 portrait is about 595 x 842 points.
    QRegularExpression const sizeLine(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)");
    QRegularExpressionMatch const match = sizeLine.match(poppler("pdfinfo", {file}));
    EXPECT_TRUE(match.hasMatch());
    return {match.captured(1).toDouble(), match.captured(2).toDouble()};
}

class RoutePrintModelTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        // The base setup runs first so that the log capture is active, and resources are
        // registered before the settings are loaded from the temporary folders.
        CapturedLogTest::SetUp();
        velmora::ecs::registerResources();
        m_paths = testsupport::makeApplicationFolders(m_dir.path());
        m_owner = std::make_unique<velmora::ecs::settings::Settings>(m_paths, nullptr);
        ASSERT_TRUE(m_owner->loadSettings());
        // Distance in NM, small distance in cables and speed in knots; ColumnTitlesFollowTheUnits
        // changes these values and reads the new titles.
        ecs().setSetting(EcsSettings::UNITS_DISTANCE, 0, false);
        ecs().setSetting(EcsSettings::UNITS_SMALL_DISTANCE, 0, false);
        ecs().setSetting(EcsSettings::UNITS_VESSEL_SPEED, 1, false);

        // The medium is a folder in the temporary directory; being the only mounted entry, it is
        // what media index 0 refers to.
        m_medium = m_dir.filePath("media/STICK");
        QDir().mkpath(m_medium);
        m_mounted = QStringList{m_medium};
        m_gui.routesListModel = new RoutesListModel(&m_gui);
        // The edit model receives the same shared engine as the print model, through its own
        // callback.
        m_gui.routesEditModel = new RoutesEditModel(&m_gui, [this] { return std::shared_ptr<ISdkManager>(m_engine); });
        m_gui.routesListModel->setMediaDirs({m_medium});
        // The route list document is expected to show both of these stored routes.
        m_store.getRoutes()->push_back(route(L"Sound south", 2));
        m_store.getRoutes()->push_back(route(L"Velmholm round", 5));

        // The model is made last, once everything its access reaches exists, and restartCapture
        // discards any log lines from setup.
        m_model = std::make_unique<RoutePrintModel>();
        m_model->setAccess(access());
        restartCapture();
    }
    void TearDown() override
    {
        // The model is released while the log capture is still active; its destructor waits for a
        // running job, as DestructionWaitsForARunningJob relies on.
        m_model.reset();
        CapturedLogTest::TearDown();
    }

    RoutePrintModel::Access access()
    {
        // Each member is a callback evaluated when the model uses it, so a test can change
        // m_withStore, m_withGui, m_mounted, m_printers, m_printerOutput or m_now after SetUp, and
        // the model sees the new value on its next call.
        RoutePrintModel::Access access;
        access.routes = [this] { return m_withStore ? &m_store : nullptr; };
        access.gui = [this]() -> velmora::ecs::gui::GuiBase* { return m_withGui ? &m_gui : nullptr; };
        access.ecsSettings = [this] { return m_owner->ecsSettings(); };
        access.sdk = [this] { return std::shared_ptr<ISdkManager>(m_engine); };
        access.media = [this] { return m_mounted; };
        access.printers = [this] { return m_printers; };
        // The QPrinterInfo is ignored: each "printer" writes a PDF to m_printerOutput, and
        // m_printersMade counts the calls, so a test can show that a refused job never made a
        // printer.
        access.createPrinter = [this](QPrinterInfo const&) {
            ++m_printersMade;
            auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(m_printerOutput);
            return printer;
        };
        // File names on the medium carry this clock's time to the second, so a second print in the
        // same test advances m_now to get a new name.
        access.now = [this] { return m_now; };
        return access;
    }

    EcsSettings& ecs() const { return *m_owner->ecsSettings(); }

    // Asks for a document and waits until it is published.
    void request(void (RoutePrintModel::*prepare)())
    {
        // The spy is created before the call, because the document may be published later from
        // another thread.
        QSignalSpy published(m_model.get(), &RoutePrintModel::documentChanged);
        (m_model.get()->*prepare)();
        ASSERT_TRUE(testsupport::waitFor([&] { return published.count() > 0; }, "the document published"));
    }

    // Prints and waits for the job's status text.
    QString print()
    {
        QSignalSpy infos(m_model.get(), &RoutePrintModel::showInfo);
        // isPrinting is already true when the click returns; the wait ends only once the job is
        // over and at least one status text has arrived, and the last of these texts is returned.
        m_model->onPrintClicked();
        EXPECT_TRUE(m_model->isPrinting());
        EXPECT_TRUE(testsupport::waitFor([&] { return !m_model->isPrinting() && infos.count() > 0; }, "the job's end"));
        return infos.isEmpty() ? QString() : infos.last().first().toString();
    }

    // The status texts of an action that must start no job.
    QStringList refused(std::function<void()> const& action)
    {
        QSignalSpy infos(m_model.get(), &RoutePrintModel::showInfo);
        QSignalSpy printing(m_model.get(), &RoutePrintModel::isPrintingChanged);
        action();
        // processEvents delivers queued signals, so that a job started by mistake would appear in
        // the spies before they are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(printing.count(), 0);
        EXPECT_FALSE(m_model->isPrinting());
        QStringList texts;
        for (QList<QVariant> const& info : infos)
            texts << info.first().toString();
        return texts;
    }

    // Folders count as well, so a folder created by a job would also break an "empty medium"
    // check.
    QStringList filesOnMedium() const { return QDir(m_medium).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

    // Declared first and so destroyed last; m_printerOutput, declared later, is built from it.
    testsupport::TempDir m_dir;
    velmora::application_settings::ApplicationPaths m_paths;
    std::unique_ptr<velmora::ecs::settings::Settings> m_owner;
    // Shared with the print model and the edit model through their callbacks.
    std::shared_ptr<sim::SimSdkManager> m_engine = std::make_shared<sim::SimSdkManager>();
    PrintGui m_gui;
    Routes m_store{nullptr};
    bool m_withStore = true;
    bool m_withGui = true;
    QString m_medium;
    QStringList m_mounted;
    QList<QPrinterInfo> m_printers;
    int m_printersMade = 0;
    QString m_printerOutput = m_dir.filePath("printer-out.pdf");
    QDateTime m_now{QDate(2026, 12, 10), QTime(0, 51, 18)};
    // Declared last, so it is destroyed before the members its callbacks reach.
    std::unique_ptr<RoutePrintModel> m_model;
};

TEST_F(RoutePrintModelTest, PrinterListStartsWithSaveToPdf)
{
    // Checked with no printers and with two; initialize reports the new list with exactly one
    // printerListChanged and one status text.
    for (int printers : {0, 2}) {
        m_printers = QList<QPrinterInfo>();
        for (int i = 0; i < printers; ++i)
            m_printers << QPrinterInfo();
        QSignalSpy changed(m_model.get(), &RoutePrintModel::printerListChanged);
        QSignalSpy infos(m_model.get(), &RoutePrintModel::showInfo);
        EXPECT_TRUE(m_model->initialize());
        EXPECT_EQ(changed.count(), 1);
        ASSERT_EQ(infos.count(), 1);
        EXPECT_EQ(infos.first().first().toString(), "List of print devices has updated");
        QStringList const list = m_model->getPrinterList();
        ASSERT_EQ(list.size(), printers + 1);
        // The PDF entry comes first, so device index 0 means the medium and index n means printer
        // n − 1, which is why the single-printer tests choose 1.
        EXPECT_EQ(list.first(), "Save to PDF");
    }
}

TEST_F(RoutePrintModelTest, PdfOutputWithoutAMediumStartsNothing)
{
    struct Case {
        char const* name;
        std::function<void()> setUp;
        char const* text;
        char const* logged;
    };
    // Each case breaks one precondition after index 0 has been chosen; index 1 is past the end of
    // a one-entry media list.
    Case const cases[] = {
        {"nothing chosen", [this] { m_model->setMediaIndex(-1); },
         "Print failure: incorrect media index", "bad index"},
        {"index beyond the list", [this] { m_model->setMediaIndex(1); },
         "Print failure: incorrect media index", "bad index"},
        {"medium pulled out", [this] { m_mounted.clear(); },
         "Print failure: medium not available", "medium not mounted"},
        {"no shell", [this] { m_withGui = false; },
         "Print failure: user interface not available", "GUI is nullptr"},
        {"no route list", [this] { m_gui.routesListModel = nullptr; },
         "Print failure: data model not available", "routesListModel is nullptr"},
    };
    // Kept so that each case can put the list model back afterwards.
    RoutesListModel* const list = m_gui.routesListModel;
    // The document is built once before the loop, so each refusal comes from the broken
    // precondition and not from a missing document.
    request(&RoutePrintModel::prepareRouteListToPrint);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        m_model->setMediaIndex(0);
        c.setUp();
        restartCapture();
        EXPECT_EQ(refused([this] { m_model->onPrintClicked(); }), QStringList{c.text});
        EXPECT_TRUE(m_log->contains(ERROR, c.logged));
        EXPECT_TRUE(filesOnMedium().isEmpty());
        // Restores every precondition, so the next case breaks only its own.
        m_mounted = QStringList{m_medium};
        m_withGui = true;
        m_gui.routesListModel = list;
    }
}

// An index kept from a longer list, or none, never reaches the printer creation.
TEST_F(RoutePrintModelTest, PrinterIndexThatNamesNoPrinter)
{
    m_printers = {QPrinterInfo()};
    m_model->updatePrinterLists();
    request(&RoutePrintModel::prepareRouteListToPrint);
    // Index 2 is past the single printer at index 1, and −1 names no device; both are refused
    // before any printer is made.
    for (int index : {2, -1}) {
        m_model->onPrinterChanged(index);
        EXPECT_EQ(refused([this] { m_model->onPrintClicked(); }), QStringList{"Print failure: incorrect printer index"});
    }
    EXPECT_EQ(m_printersMade, 0);
}

TEST_F(RoutePrintModelTest, RouteListSavedAsPdfOnTheMedium)
{
    request(&RoutePrintModel::prepareRouteListToPrint);
    EXPECT_FALSE(m_model->getIsRoutePrint());
    m_model->setMediaIndex(0);
    QSignalSpy printing(m_model.get(), &RoutePrintModel::isPrintingChanged);
    // The file name is "Route_list_" followed by the clock's time; the PDF is A4 portrait.
    EXPECT_EQ(print(), "Document sent to media");
    // Two changes: printing starts, then ends.
    EXPECT_EQ(printing.count(), 2);

    QString const file = QDir(m_medium).filePath("Route_list_10.12.26_00-51-18.pdf");
    EXPECT_EQ(filesOnMedium(), QStringList{"Route_list_10.12.26_00-51-18.pdf"});
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdf.read(4), "%PDF");
    QString const text = pdfText(file);
    EXPECT_TRUE(text.contains("ROUTE LIST")) << text.toStdString();
    EXPECT_TRUE(text.contains("Sound south")) << text.toStdString();
    EXPECT_TRUE(text.contains("Velmholm round")) << text.toStdString();
    QSizeF const a4Portrait = pageSize(file);
    EXPECT_NEAR(a4Portrait.width(), 595, 1);
    EXPECT_NEAR(a4Portrait.height(), 842, 1);
}

TEST_F(RoutePrintModelTest, RouteDocumentPrintsLandscapeAndTheListPortraitAfterCleanup)
{
    m_gui.routesEditModel->setEditedRoute(route(L"North Sea", 3));
    // A route document turns getIsRoutePrint on, and its file name starts with the route-name
    // prefix.
    request(&RoutePrintModel::prepareRouteToPrint);
    EXPECT_TRUE(m_model->getIsRoutePrint());
    m_model->setMediaIndex(0);
    EXPECT_EQ(print(), "Document sent to media");
    QString const file = QDir(m_medium).filePath("North_Sea_3_10.12.26_00-51-18.pdf");
    ASSERT_TRUE(QFileInfo::exists(file));
    QString const text = pdfText(file);
    EXPECT_TRUE(text.contains("ROUTE INFORMATION")) << text.toStdString();
    EXPECT_TRUE(text.contains("North Sea")) << text.toStdString();
    QSizeF const landscape = pageSize(file);
    // The route document prints landscape, with width and height swapped compared with A4
    // portrait.
    EXPECT_NEAR(landscape.width(), 842, 1);
    EXPECT_NEAR(landscape.height(), 595, 1);

    // Without cleanup the list keeps the route's orientation; after it, portrait.
    request(&RoutePrintModel::prepareRouteListToPrint);
    // Orientation 1 is kept from the route request; only cleanup brings back 0.
    EXPECT_EQ(m_model->pageOrientation(), 1);
    m_model->cleanup();
    request(&RoutePrintModel::prepareRouteListToPrint);
    m_model->setMediaIndex(0);
    // Advances the clock one second so the second list gets its own file name beside the first.
    m_now = m_now.addSecs(1);
    EXPECT_EQ(print(), "Document sent to media");
    QSizeF const portrait = pageSize(QDir(m_medium).filePath("Route_list_10.12.26_00-51-19.pdf"));
    EXPECT_LT(portrait.width(), portrait.height());
}

TEST_F(RoutePrintModelTest, HostileRouteNameStaysOnTheMedium)
{
    // Every dot, slash and angle bracket in the name becomes an underscore, so the file lands
    // directly in the medium folder.
    m_gui.routesEditModel->setEditedRoute(route(L"../<b>x</b>", 1));
    request(&RoutePrintModel::prepareRouteToPrint);
    EXPECT_FALSE(m_model->document().contains("<b>x"));
    m_model->setMediaIndex(0);
    EXPECT_EQ(print(), "Document sent to media");
    EXPECT_EQ(filesOnMedium(), QStringList{"____b_x__b__1_10.12.26_00-51-18.pdf"});
    // The PDF shows the name as literal text, because the document holds it as entities and not as
    // a tag.
    EXPECT_TRUE(pdfText(QDir(m_medium).filePath(filesOnMedium().value(0))).contains("<b>x</b>"));
}

// Before a route or the route list is built, and again after the preview's cleanup, the preview
// shows a blank page: saving or printing it says there is nothing to print and writes nothing.
TEST_F(RoutePrintModelTest, ABlankPreviewIsNothingToPrint)
{
    // Device 0 saves to the medium and device 1 is the single printer; each is refused both before
    // any document is built and after cleanup.
    m_printers = {QPrinterInfo()};
    m_model->updatePrinterLists();
    m_model->setMediaIndex(0);
    auto const nothing = [this](int device) {
        restartCapture();
        m_model->onPrinterChanged(device);
        EXPECT_EQ(refused([this] { m_model->onPrintClicked(); }), QStringList{"Print failure: nothing to print"});
        EXPECT_TRUE(m_log->contains(ERROR, "no route or route list document to print"));
    };
    nothing(0);
    nothing(1);
    request(&RoutePrintModel::prepareRouteListToPrint);
    m_model->cleanup();
    // Cleanup sets the media index back to −1, so it is chosen again; otherwise the refusal would
    // report the index and not the missing document.
    m_model->setMediaIndex(0);
    nothing(0);
    nothing(1);
    EXPECT_TRUE(filesOnMedium().isEmpty());
    EXPECT_EQ(m_printersMade, 0);
}

TEST_F(RoutePrintModelTest, OnlyTheLatestRequestIsPublished)
{
    QSignalSpy published(m_model.get(), &RoutePrintModel::documentChanged);
    m_gui.routesEditModel->setEditedRoute(route(L"First", 1));
    // Two requests in a row, with no wait between them: the test expects only the second to be
    // published.
    m_model->prepareRouteToPrint();
    std::shared_ptr<Route> const second = route(L"Second", 1);
    m_gui.routesEditModel->setEditedRoute(second);
    m_model->prepareRouteToPrint();
    // The build works on the route as it was asked for.
    second->name = L"Renamed";
    ASSERT_TRUE(testsupport::waitFor([&] { return published.count() > 0; }, "a document"));
    // Waits for every pool task and delivers queued signals, so a late publication of the first
    // build would be counted.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(published.count(), 1);
    EXPECT_TRUE(m_model->document().contains("Second"));
    EXPECT_FALSE(m_model->document().contains("First"));
    EXPECT_FALSE(m_model->document().contains("Renamed"));
}

TEST_F(RoutePrintModelTest, ARouteRequestOvertakesAListRequest)
{
    m_gui.routesEditModel->setEditedRoute(route(L"North Sea", 3));
    QSignalSpy published(m_model.get(), &RoutePrintModel::documentChanged);
    // A list request followed at once by a route request: only the route document is published,
    // and the print is named after the route.
    m_model->prepareRouteListToPrint();
    m_model->prepareRouteToPrint();
    ASSERT_TRUE(testsupport::waitFor([&] { return published.count() > 0; }, "a document"));
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(published.count(), 1);
    EXPECT_TRUE(m_model->document().contains("ROUTE INFORMATION"));
    m_model->setMediaIndex(0);
    EXPECT_EQ(print(), "Document sent to media");
    EXPECT_EQ(filesOnMedium(), QStringList{"North_Sea_3_10.12.26_00-51-18.pdf"});
}

TEST_F(RoutePrintModelTest, ChoicesOfTheSettingsPageReachTheDocumentUntilCleanup)
{
    m_gui.routesEditModel->setEditedRoute(route(L"North Sea", 3));
    // Index 14 is one past the 14 columns; the checks show it leaves the others unchanged, and an
    // index of −1 reads as false.
    m_model->setColumnInclude(1, false);
    m_model->setColumnInclude(2, false);
    m_model->setColumnInclude(14, false);
    m_model->setIsOnlyNamed(true);
    EXPECT_FALSE(m_model->getColumnInclude(1));
    EXPECT_FALSE(m_model->getColumnInclude(14));
    EXPECT_FALSE(m_model->getColumnInclude(-1));
    EXPECT_TRUE(m_model->getColumnInclude(13));
    // The edited route is changed before the request, so the only-named filter keeps exactly this
    // waypoint.
    m_gui.routesEditModel->editedRoute()->waypoints[1].name = L"Skarv";
    request(&RoutePrintModel::prepareRouteToPrint);
    std::vector<PrintedTable> tables = printedTables(m_model->document());
    ASSERT_EQ(tables.size(), 3u);
    // 14 columns minus Latitude and Longitude; the header and the single named waypoint make 2
    // rows.
    EXPECT_EQ(tables[1].rows.at(0).size(), 12);
    EXPECT_FALSE(tables[1].rows.at(0).contains("Latitude"));
    ASSERT_EQ(tables[1].rows.size(), 2u);
    EXPECT_EQ(tables[1].rows.at(1).first(), "Skarv");

    m_model->setPrevMode(1);
    m_model->setMediaIndex(0);
    QSignalSpy prevMode(m_model.get(), &RoutePrintModel::prevModeChanged);
    QSignalSpy mediaIndex(m_model.get(), &RoutePrintModel::mediaIndexChanged);
    // Cleanup puts back the preview mode, media index, route flag, only-named filter, orientation
    // and every column, emitting one change signal each for preview mode and media index, and it
    // leaves a blank Courier page as the document.
    m_model->cleanup();
    EXPECT_EQ(prevMode.count(), 1);
    EXPECT_EQ(mediaIndex.count(), 1);
    EXPECT_EQ(m_model->prevMode(), -1);
    EXPECT_EQ(m_model->mediaIndex(), -1);
    EXPECT_FALSE(m_model->getIsRoutePrint());
    EXPECT_FALSE(m_model->getIsOnlyNamed());
    EXPECT_EQ(m_model->pageOrientation(), 0);
    for (int column = 0; column < 14; ++column)
        EXPECT_TRUE(m_model->getColumnInclude(column)) << column;
    EXPECT_TRUE(m_model->document().endsWith(kEmptyDocument));
    EXPECT_TRUE(m_model->document().contains("font-family:'Courier'"));

    // After cleanup the same edited route prints in full again: 14 columns, and a header with 3
    // waypoint rows.
    request(&RoutePrintModel::prepareRouteToPrint);
    tables = printedTables(m_model->document());
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables[1].rows.at(0).size(), 14);
    EXPECT_EQ(tables[1].rows.size(), 4u);
}

TEST_F(RoutePrintModelTest, ColumnTitlesFollowTheUnits)
{
    // The titles are read from the settings at the moment of the call, so a change in units shows
    // without a new request.
    EXPECT_EQ(m_model->getRouteColumnList().size(), 14);
    EXPECT_EQ(m_model->getRouteColumnList().at(8), "Leg distance(NM)");
    ecs().setSetting(EcsSettings::UNITS_DISTANCE, 1, false);
    ecs().setSetting(EcsSettings::UNITS_VESSEL_SPEED, 0, false);
    EXPECT_EQ(m_model->getRouteColumnList().at(8), "Leg distance(km)");
    EXPECT_EQ(m_model->getRouteColumnList().at(6), "Speed(km/h)");
}

TEST_F(RoutePrintModelTest, RouteRequestWithoutItsModels)
{
    struct Case {
        char const* name;
        std::function<void()> setUp;
        char const* text;
        char const* logged;
    };
    // Three ways to miss the route: no shell, no edit model, or an edit model with no edited route
    // (the fixture never sets one).
    Case const cases[] = {
        {"no shell", [this] { m_withGui = false; }, "User interface not available",
         "GUI is nullptr"},
        {"no editor", [this] { m_gui.routesEditModel = nullptr; }, "Data model not available",
         "routesEditModel is nullptr"},
        {"no route under edit", [] {}, "Data model not available", "editableRoute is nullptr"},
    };
    RoutesEditModel* const editor = m_gui.routesEditModel;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        restartCapture();
        QSignalSpy published(m_model.get(), &RoutePrintModel::documentChanged);
        EXPECT_EQ(refused([this] { m_model->prepareRouteToPrint(); }), QStringList{c.text});
        EXPECT_TRUE(m_log->contains(ERROR, c.logged));
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        // A refused route request publishes nothing and leaves getIsRoutePrint false.
        EXPECT_EQ(published.count(), 0);
        EXPECT_FALSE(m_model->getIsRoutePrint());
        m_withGui = true;
        m_gui.routesEditModel = editor;
    }
}

TEST_F(RoutePrintModelTest, RouteListRequestWithoutRoutesKeepsTheDocument)
{
    request(&RoutePrintModel::prepareRouteListToPrint);
    QString const previous = m_model->document();
    QSignalSpy published(m_model.get(), &RoutePrintModel::documentChanged);
    // First no route store at all, then a store with no routes; each logs an error and publishes
    // nothing, so the earlier document stays in place.
    m_withStore = false;
    m_model->prepareRouteListToPrint();
    EXPECT_TRUE(m_log->contains(ERROR, "routes is nullptr"));
    m_withStore = true;
    m_store.getRoutes()->clear();
    m_model->prepareRouteListToPrint();
    EXPECT_TRUE(m_log->contains(ERROR, "collection is nullptr"));
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(published.count(), 0);
    EXPECT_EQ(m_model->document(), previous);
}

TEST_F(RoutePrintModelTest, PrinterJobEndsWithPrintJobHasFormed)
{
    m_printers = {QPrinterInfo()};
    m_model->updatePrinterLists();
    // Index 1 is the single printer; the job ends with its own status text and writes its PDF
    // through createPrinter, not to the medium.
    m_model->onPrinterChanged(1);
    request(&RoutePrintModel::prepareRouteListToPrint);
    EXPECT_EQ(print(), "Print job has formed");
    EXPECT_EQ(m_printersMade, 1);
    EXPECT_TRUE(pdfText(m_dir.filePath("printer-out.pdf")).contains("ROUTE LIST"));
    EXPECT_TRUE(filesOnMedium().isEmpty());
}

TEST_F(RoutePrintModelTest, PrinterInAnErrorStateIsReported)
{
    // The output folder does not exist, so QPainter cannot begin; the expected Qt warning is
    // declared before the job runs.
    m_printerOutput = m_dir.filePath("no/such/folder/out.pdf");
    m_printers = {QPrinterInfo()};
    m_model->updatePrinterLists();
    m_model->onPrinterChanged(1);
    testsupport::expectWarning(QRegularExpression("QPainter::begin"));
    request(&RoutePrintModel::prepareRouteListToPrint);
    EXPECT_EQ(print(), "Print failure: printer error");
}

// A name taken on the medium (here by a folder) is never written over or through: the document
// goes to a numbered name beside it.
TEST_F(RoutePrintModelTest, ATakenNameIsNumberedAndWhatHoldsItIsLeftAlone)
{
    QString const taken = QDir(m_medium).filePath("Route_list_10.12.26_00-51-18.pdf");
    // A folder takes the file's name; the job must leave the folder as it is and write a single
    // file whose name contains "_2".
    QDir().mkpath(taken);
    request(&RoutePrintModel::prepareRouteListToPrint);
    m_model->setMediaIndex(0);
    EXPECT_EQ(print(), "Document sent to media");
    EXPECT_TRUE(QFileInfo(taken).isDir());
    QStringList const files = QDir(m_medium).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().contains("_2")) << files.first().toStdString();
    EXPECT_TRUE(pdfText(QDir(m_medium).filePath(files.first())).contains("ROUTE LIST"));
}

// The model may go while a job runs: its destructor waits, and the file is whole.
TEST_F(RoutePrintModelTest, DestructionWaitsForARunningJob)
{
    request(&RoutePrintModel::prepareRouteListToPrint);
    m_model->setMediaIndex(0);
    m_model->onPrintClicked();
    EXPECT_TRUE(m_model->isPrinting());
    // The model is released while the job still runs; the check afterwards reads a complete PDF
    // under the expected name.
    m_model.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(pdfText(QDir(m_medium).filePath("Route_list_10.12.26_00-51-18.pdf")).contains("ROUTE LIST"));
}

} // namespace
} // namespace planningtest
