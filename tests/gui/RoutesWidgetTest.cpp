// The route widget and its list pages over a route list of an in-memory route store: the pages
// load without a warning, the commands that need a route, the activation questions, the check
// without and with excluded checks, the ETD calendar, the column widths and the exchange gate.

#include "FakeRouteTransfer.h"
#include "HarnessTest.h"
#include "OfflineRouteList.h"
#include "QuickItems.h"
#include "TextLayout.h"
#include "planning/RouteTransferModel.h"
#include "planning/RoutesListModel.h"
#include "voyage/Routes.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <QThread>

#include <atomic>
#include <vector>

namespace {

using velmora::ecs::Routes;
using velmora::ecs::gui::RoutesListModel;

// The voyage processor as the table page reads it.
class FakeVoyage : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isVoyageActivated MEMBER activated NOTIFY changed)
    Q_PROPERTY(bool isVoyageStatusProcessing MEMBER processing NOTIFY changed)
public:
    bool activated = false;
    bool processing = false;
    void set(bool isActivated, bool isProcessing)
    {
        activated = isActivated;
        processing = isProcessing;
        emit changed();
    }
signals:
    void changed();
};

class RoutesWidgetTest : public guitest::HarnessTest {
protected:
    // Runs the shared harness setup first, then builds the list model over the in-memory store.
    // The three routes are added before initialize(), so the tests can rely on rows 0 to 2 being
    // Alpha (not checked), Bravo (alarm) and Charlie (clear).
    void SetUp() override
    {
        guitest::HarnessTest::SetUp();
        guitest::connectOffline(m_routes, m_database);
        RoutesListModel::Access access = guitest::offlineListAccess(m_routes, m_database);
        // The check hook fills no results and reports success. While m_holdCheck is set, it polls
        // every millisecond, so a test can keep a check running and look at the page during it.
        access.checkRoute = [this](std::shared_ptr<Route>, std::vector<std::shared_ptr<WaypointCheckResult>>&) {
            while (m_holdCheck)
                QThread::msleep(1);
            return true;
        };
        m_list.setAccess(access);
        addRoute(L"A", L"Alpha", RouteNotChecked);
        addRoute(L"B", L"Bravo", RouteAlarm);
        addRoute(L"C", L"Charlie", RouteClear);
        m_list.initialize();
        // Every name the pages look up is set on the root context here, before any page is created
        // by open().
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("RoutesListModel", &m_list);
        context->setContextProperty("VoyageProcessor", &m_voyage);
        context->setContextProperty("RoutesTransferModel", &m_transfer);
        context->setContextProperty("DeviceNodeSettingsModel", &m_nodes);
    }
    void TearDown() override
    {
        // Clears the hold first, so a check hook that is still polling can return before the page
        // and models go away.
        m_holdCheck = false;
        // The page is deleted and the modal closed before the context properties are cleared, so
        // no live binding evaluates against a null model.
        delete m_page;
        m_page = nullptr;
        harness.evaluate("closeComponentAsModal()");
        // Delivers the events queued by the deletion and the modal close while the models still
        // exist.
        QCoreApplication::processEvents();
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("RoutesListModel", nullptr);
        context->setContextProperty("VoyageProcessor", nullptr);
        context->setContextProperty("RoutesTransferModel", nullptr);
        context->setContextProperty("DeviceNodeSettingsModel", nullptr);
        guitest::HarnessTest::TearDown();
    }
    // Adds one route straight to the store with two waypoints. It fails the test through
    // ASSERT_TRUE if the store refuses it.
    void addRoute(std::wstring const& uid, std::wstring const& name, std::int32_t status)
    {
        auto route = std::make_shared<Route>();
        route->uid = uid;
        route->name = name;
        // The creation time is the store's size before the insert, so A, B and C get 0, 1 and 2,
        // in the order they were added.
        route->createdTime = static_cast<std::int64_t>(m_routes.getRoutes()->size());
        route->checkStatus = status;
        // Two waypoints 0.1 degrees of latitude apart on the same meridian, each planned at speed
        // 10.
        for (double latitude : {60.0, 60.1}) {
            Waypoint waypoint;
            waypoint.position = QGeoCoordinate(latitude, 4.8);
            waypoint.plannedSpeed = 10;
            route->waypoints.push_back(waypoint);
        }
        // ASSERT_TRUE in a void helper only leaves this function, but it still marks the test as
        // failed.
        ASSERT_TRUE(m_routes.addRoute(route));
    }
    QQuickItem* open(QString const& file)
    {
        // Only one page exists at a time: the previous one is deleted before the next is created
        // at a fixed 1400 by 400.
        delete m_page;
        m_page = harness.create("qrc:/common/qml/Routes/" + file, {{"width", 1400}, {"height", 400}});
        EXPECT_NE(m_page, nullptr);
        return qobject_cast<QQuickItem*>(m_page);
    }
    QQuickItem* child(QString const& name) const
    {
        // Searches the current page by object name. A missing item is reported with its name and
        // returned as null.
        QQuickItem* item = testsupport::findItem(qobject_cast<QQuickItem*>(m_page), name);
        EXPECT_NE(item, nullptr) << name.toStdString();
        return item;
    }
    bool enabled(QString const& name) const
    {
        // A missing item counts as not enabled, and its absence is already reported by child().
        QQuickItem* item = child(name);
        return item && item->isEnabled();
    }
    void click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        // Clicks the centre of the item, mapped to scene coordinates, because the view takes
        // window positions.
        QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // Sets the table's current row directly instead of clicking a row. -1 clears the selection.
    void select(int row) { child("RoutesTable")->setProperty("currentRow", row); }
    QQuickItem* waitForChild(QString const& name)
    {
        // Table rows come from delegates created after the page, so their items are polled for
        // before they are used.
        EXPECT_TRUE(testsupport::waitFor([&] { return testsupport::findItem(qobject_cast<QQuickItem*>(m_page), name) != nullptr; },
                                         "the table's rows"));
        return child(name);
    }

    std::shared_ptr<FakeRoutesDatabaseManager> m_database = std::make_shared<FakeRoutesDatabaseManager>();
    // The store the list model reads and writes through the offline access.
    Routes m_routes{nullptr};
    RoutesListModel m_list;
    FakeVoyage m_voyage;
    guitest::FakeRouteTransfer m_transfer;
    guitest::FakeDeviceNodes m_nodes;
    // Atomic because the check hook reads it while the test writes it.
    std::atomic<bool> m_holdCheck{false};
    // Owned by the fixture: deleted by open() and TearDown().
    QObject* m_page = nullptr;
};

TEST_F(RoutesWidgetTest, PagesLoadWithoutWarning)
{
    // Every listed QML file must load with no QML warning.
    expectEachLoads({":/common/qml/Routes/RoutesWidget.qml", ":/common/qml/Routes/RoutesTablePage.qml",
                     ":/common/qml/Routes/ImportRoutePage.qml", ":/common/qml/Routes/ExportRoutePage.qml",
                     ":/common/qml/Routes/RoutesListColumnDelegate.qml", ":/common/qml/Routes/RouteCheckBox.qml"});
}

TEST_F(RoutesWidgetTest, TheWidgetShowsThePageOfTheModeAndItsBackReturnsToTheTable)
{
    QQuickItem* widget = open("RoutesWidget.qml");
    ASSERT_NE(widget, nullptr);
    auto pageName = [&] {
        // The widget's page property holds whichever page the current widget mode shows.
        auto* page = widget->property("page").value<QObject*>();
        return page ? page->objectName() : QString();
    };
    EXPECT_EQ(pageName(), "routesTablePage");
    // Mode 2 shows the import page and mode 8 shows the transfer page. The transfer page's back
    // button sets mode 0, which brings back the table.
    m_list.setWidgetMode(2);
    EXPECT_EQ(pageName(), "importRoutePage");
    m_list.setWidgetMode(8);
    EXPECT_EQ(pageName(), "routesTransferPage");
    click(child("transferBackButton"));
    EXPECT_EQ(m_list.widgetMode(), 0);
    EXPECT_EQ(pageName(), "routesTablePage");

    // The export page works on the row the table page chose.
    select(1);
    // Tells the widget that row 1 (Bravo) was asked for export. Mode 3 then shows the export page
    // titled with that route.
    QMetaObject::invokeMethod(widget->property("page").value<QObject*>(), "exportRequested", Q_ARG(int, 1));
    m_list.setWidgetMode(3);
    EXPECT_EQ(child("exportRouteTitle")->property("text").toString(), "Export route Bravo");

    // A showInfo signal from the model must reach the widget's info text.
    emit m_list.showInfo("Import succeeded");
    EXPECT_EQ(child("routesInfo")->property("text").toString(), "Import succeeded");
}

TEST_F(RoutesWidgetTest, RouteCommandsNeedASelectedRow)
{
    ASSERT_NE(open("RoutesTablePage.qml"), nullptr);
    // With no row chosen, every route command is disabled and the share control is hidden.
    for (char const* name : {"routesEditButton", "routesDeleteButton", "routesChartsButton", "routesCheckButton",
                             "routesActivateButton"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_FALSE(child("routesShareControl")->isVisible());
    EXPECT_EQ(child("routesActivateButton")->property("text").toString(), "Activate");

    // Activate does not need a row once a voyage is active: the button becomes Deactivate. While
    // the status is processing, it is disabled and shows Processing....
    m_voyage.set(true, false);
    EXPECT_TRUE(enabled("routesActivateButton"));
    EXPECT_EQ(child("routesActivateButton")->property("text").toString(), "Deactivate");
    m_voyage.set(true, true);
    EXPECT_FALSE(enabled("routesActivateButton"));
    EXPECT_EQ(child("routesActivateButton")->property("text").toString(), "Processing...");
    // The voyage is reset before a row is selected, so the enabled checks below only see the
    // effect of the selection.
    m_voyage.set(false, false);

    select(0);
    for (char const* name : {"routesEditButton", "routesDeleteButton", "routesChartsButton", "routesCheckButton",
                             "routesActivateButton"})
        EXPECT_TRUE(enabled(name)) << name;
    EXPECT_TRUE(child("routesShareControl")->isVisible());
}

TEST_F(RoutesWidgetTest, ActivationAsksByTheRouteCheck)
{
    // Each case pairs a table row with the question its check status should raise.
    struct Case {
        int row;
        char const* question; // empty: activated at once
    };
    // Row 0 is not checked and row 1 is in alarm, so both ask before activating. Row 2 is clear
    // and activates at once.
    for (Case const c : {Case{0, "Route \"Alpha\" not checked. Continue?"}, Case{1, "Route \"Bravo\" dangerous. Continue?"},
                         Case{2, ""}}) {
        SCOPED_TRACE(c.row);
        ASSERT_NE(open("RoutesTablePage.qml"), nullptr);
        // A new spy for each case, so the count below only covers this activation.
        QSignalSpy infos(&m_list, &RoutesListModel::showInfo);
        select(c.row);
        click(child("routesActivateButton"));
        QQuickItem* dialog = child("routesActivateDialog");
        // A non-empty question means the dialog must be up, with nothing reported until it is
        // answered through apply.
        if (*c.question) {
            ASSERT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->property("title").toString(), c.question);
            EXPECT_TRUE(infos.isEmpty());
            QMetaObject::invokeMethod(dialog, "apply");
        } else {
            EXPECT_FALSE(dialog->isVisible());
        }
        // Without a voyage processor the activation is refused.
        ASSERT_EQ(infos.count(), 1);
        // The single message is the same whether or not a question came first.
        EXPECT_EQ(infos.at(0).at(0).toString(), "An internal error occurred during route activating");
    }
}

TEST_F(RoutesWidgetTest, ACheckBlocksThePageUntilItEnds)
{
    ASSERT_NE(open("RoutesTablePage.qml"), nullptr);
    // The hold must be set before the click so the check cannot end before the busy state is seen.
    m_holdCheck = true;
    select(0);
    click(child("routesCheckButton"));
    // Alpha's check settings are left at their defaults, and no exclusions dialog appears for it.
    EXPECT_FALSE(child("routesExcludedDialog")->isVisible());
    ASSERT_TRUE(testsupport::waitFor([&] { return child("routesBusy")->isVisible(); }, "the busy indicator"));
    // While the check runs, the table and both bars are disabled.
    for (char const* name : {"RoutesTable", "routesTopBar", "routesBottomBar"})
        EXPECT_FALSE(enabled(name)) << name;
    // Releasing the hook lets the check end. The page must then unlock by itself.
    m_holdCheck = false;
    ASSERT_TRUE(testsupport::waitFor([&] { return !child("routesBusy")->isVisible(); }, "the end of the check"));
    for (char const* name : {"RoutesTable", "routesTopBar", "routesBottomBar"})
        EXPECT_TRUE(enabled(name)) << name;
}

TEST_F(RoutesWidgetTest, ExcludedChecksAreShownBeforeTheCheck)
{
    std::shared_ptr<Route> route;
    // The store hands out the shared route, so changing it here is what the page sees when it
    // opens.
    ASSERT_TRUE(m_routes.getRoute("B", route));
    // Turning off this single check must show a one-entry exclusions list, and the check must only
    // start after the dialog is confirmed.
    route->checkSettings.isNeedBouyCheck = false;
    ASSERT_NE(open("RoutesTablePage.qml"), nullptr);
    QSignalSpy started(&m_list, &RoutesListModel::startCheckRoute);
    select(1);
    click(child("routesCheckButton"));
    QQuickItem* dialog = child("routesExcludedDialog");
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->property("title").toString(), "Attention! Excluded from the audit:");
    EXPECT_EQ(dialog->property("listModel").toStringList(), QStringList{"Safe Water Buoys"});
    // No startCheckRoute may be emitted while the dialog waits for an answer.
    EXPECT_TRUE(started.isEmpty());
    QMetaObject::invokeMethod(dialog, "apply");
    EXPECT_EQ(started.count(), 1);
}

TEST_F(RoutesWidgetTest, AnEtdCellWithoutDateOpensAClearedCalendar)
{
    std::shared_ptr<Route> route;
    ASSERT_TRUE(m_routes.getRoute("C", route));
    // Only Charlie (row 2) gets a departure time; Alpha (row 0) keeps none.
    route->etd = QDateTime(QDate(2026, 3, 14), QTime(9, 45)).toSecsSinceEpoch();
    ASSERT_NE(open("RoutesTablePage.qml"), nullptr);
    // The first click into the new view only activates it.
    click(child("routesTitle"));
    click(waitForChild("routeEtd0"));
    // The calendar opens as the root item's modal item.
    auto* calendar = harness.root()->property("modalItem").value<QObject*>();
    ASSERT_NE(calendar, nullptr);
    QDate const today = QDate::currentDate();
    // With no departure time, the calendar opens on today's date.
    EXPECT_EQ(calendar->property("selectedDate").toDate(), today);
    // Closes the first calendar so the second click opens a new one.
    harness.evaluate("closeComponentAsModal()");

    // A set departure presets the calendar from the route, whatever the date format of the cell.
    click(waitForChild("routeEtd2"));
    calendar = harness.root()->property("modalItem").value<QObject*>();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->property("selectedDate").toDate(), QDate(2026, 3, 14));
    QVariant seconds;
    // The calendar's seconds must equal the stored departure exactly, so the time of day (09:45)
    // survives too, not only the date.
    QMetaObject::invokeMethod(calendar, "getSecondsScienceEpoch", Q_RETURN_ARG(QVariant, seconds));
    EXPECT_EQ(seconds.toLongLong(), route->etd);
}

TEST_F(RoutesWidgetTest, ColumnWidthsOfTheRouteTableAreKept)
{
    // Widths are stored before the page exists, so the table must read them on creation; column 2
    // is the one checked.
    harness.evaluate("TableViewManager.setColumnsWidth('RoutesTable', [30, 0, 200, 60, 150, 150, 140, 140, 140, 30])");
    ASSERT_NE(open("RoutesTablePage.qml"), nullptr);
    QVariant column;
    QMetaObject::invokeMethod(child("RoutesTable"), "getColumn", Q_RETURN_ARG(QVariant, column), Q_ARG(QVariant, 2));
    EXPECT_EQ(column.value<QObject*>()->property("width").toDouble(), 200.0);
    // Resizing a column must write the new width back to the shared manager.
    column.value<QObject*>()->setProperty("width", 250);
    EXPECT_EQ(harness.evaluate("TableViewManager.getColumnsWidth('RoutesTable')[2]").toInt(), 250);
}

TEST_F(RoutesWidgetTest, ExchangeControlsStayHiddenUntilEnabled)
{
    ASSERT_NE(open("RoutesTablePage.qml"), nullptr);
    // Without the exchange flag, both the transfer button and the share control's network export
    // stay hidden, even with a route chosen.
    EXPECT_FALSE(child("routesTransferButton")->isVisible());
    select(0);
    EXPECT_FALSE(child("routesShareControl")->property("commonExportVisible").toBool());
    m_list.setIsRoute450TransferLogicEnabled(true);
    EXPECT_TRUE(child("routesTransferButton")->isVisible());
    // Once the flag is on, the transfer button switches the widget to mode 8.
    click(child("routesTransferButton"));
    EXPECT_EQ(m_list.widgetMode(), 8);
}

TEST_F(RoutesWidgetTest, TheNetworkExportNeedsAWorkingRouteSensor)
{
    m_list.setIsRoute450TransferLogicEnabled(true);
    // The sensor is inactive before the page opens, so the first showing of the share control
    // hides the network export.
    m_transfer.activeSensor = false;
    ASSERT_NE(open("RoutesTablePage.qml"), nullptr);
    select(0);
    EXPECT_FALSE(child("routesShareControl")->property("commonExportVisible").toBool());
    // Asked again each time the share control appears.
    m_transfer.activeSensor = true;
    // Clearing and reselecting hides and reshows the share control, which must read the sensor
    // state again.
    select(-1);
    select(1);
    EXPECT_TRUE(child("routesShareControl")->property("commonExportVisible").toBool());
}

TEST_F(RoutesWidgetTest, TheTransferButtonBlinksWhileAReceivedRouteWaits)
{
    m_list.setIsRoute450TransferLogicEnabled(true);
    ASSERT_NE(open("RoutesTablePage.qml"), nullptr);
    EXPECT_FALSE(child("routesTransferButton")->property("blinking").toBool());
    // The button's blinking follows the transfer model's waiting flag.
    m_transfer.setIsWaitingReceivedRoute(true);
    EXPECT_TRUE(child("routesTransferButton")->property("blinking").toBool());
}

TEST_F(RoutesWidgetTest, TheModulesExchangeModelServesTheExchangeControls)
{
    // Without a sensor manager there is no working route sensor to send through.
    velmora::ecs::gui::RouteTransferModel transfer;
    // The context is pointed at the real transfer model before the page is created, so the page
    // binds to it.
    harness.engine()->rootContext()->setContextProperty("RoutesTransferModel", &transfer);
    m_list.setIsRoute450TransferLogicEnabled(true);
    ASSERT_NE(open("RoutesTablePage.qml"), nullptr);
    select(0);
    EXPECT_FALSE(child("routesShareControl")->property("commonExportVisible").toBool());
    transfer.setIsWaitingReceivedRoute(true);
    EXPECT_TRUE(child("routesTransferButton")->property("blinking").toBool());
    // The page is deleted and the context restored before this local model is destroyed at the end
    // of the test, so no binding is left pointing at it.
    delete m_page;
    m_page = nullptr;
    harness.engine()->rootContext()->setContextProperty("RoutesTransferModel", &m_transfer);
}

// The receivers dialog of the network export, sending to chosen workstations or to all of them.
class RoutesSendingTest : public RoutesWidgetTest {
protected:
    // Each receiver entry is a name and an id separated by ';'. The page is opened with the
    // exchange flag already on.
    void SetUp() override
    {
        RoutesWidgetTest::SetUp();
        m_nodes.nodes = QStringList{"Bridge port;II0002", "Chart room;II0003"};
        m_list.setIsRoute450TransferLogicEnabled(true);
        open("RoutesTablePage.qml");
    }
    QQuickItem* openReceivers(int row)
    {
        select(row);
        // Calls the share control's export handler directly instead of clicking through its menu.
        QMetaObject::invokeMethod(child("routesShareControl"), "commonExportClicked");
        QQuickItem* dialog = child("routesReceiversDialog");
        EXPECT_TRUE(dialog->isVisible());
        return dialog;
    }
};

TEST_F(RoutesSendingTest, SendStaysDisabledUntilAReceiverIsChosen)
{
    QQuickItem* dialog = openReceivers(1);
    EXPECT_EQ(dialog->property("title").toString(), "Select recipients:");
    // While the dialog is open, the top bar is locked.
    EXPECT_FALSE(child("routesTopBar")->isEnabled());
    // An entry is shown as its name followed by its id in brackets.
    EXPECT_EQ(waitForChild("receiver1")->childItems().at(0)->property("text").toString(), "• Chart room (II0003)");
    EXPECT_FALSE(enabled("receiversApply"));
    // Return does not send to nobody either.
    dialog->forceActiveFocus();
    // Return with nothing chosen must not send.
    QTest::keyClick(harness.view(), Qt::Key_Return);
    EXPECT_TRUE(m_transfer.calls.isEmpty());

    click(child("receiver1"));
    EXPECT_TRUE(enabled("receiversApply"));
    // Receiver 0 is clicked twice, so it ends up unchosen and only receiver 1 (II0003) is sent to.
    click(child("receiver0"));
    click(child("receiver0"));
    click(child("receiversApply"));
    // The record lists the row, the chosen ids and whether the route is sent zipped.
    EXPECT_EQ(m_transfer.calls, QStringList{"sendRouteToReceivers(1,[II0003],false)"});
    EXPECT_TRUE(testsupport::waitFor([&] { return !dialog->isVisible(); }, "the receivers dialog to close"));
    EXPECT_TRUE(child("routesTopBar")->isEnabled());

    // A new opening starts without the previous choice.
    openReceivers(1);
    // Reopening the dialog starts with nothing chosen, so send is disabled again.
    EXPECT_FALSE(enabled("receiversApply"));
}

TEST_F(RoutesSendingTest, SendAllNeedsNoChoiceAndRtzpSendsZipped)
{
    openReceivers(0);
    // Format index 1 makes the send zipped, as the true flag in the record shows.
    child("receiversFormat")->setProperty("currentIndex", 1);
    // Send-all takes every listed receiver without any choice being made.
    click(child("receiversSendAll"));
    EXPECT_EQ(m_transfer.calls, QStringList{"sendRouteToReceivers(0,[II0002 II0003],true)"});
}

TEST_F(RoutesSendingTest, ARouteNameUnfitForAFileNameIsNotOffered)
{
    addRoute(L"D", L"Delta two", RouteClear);
    int row = -1;
    // The row of the new route is looked up by name, since the test does not rely on where the
    // list places it.
    for (int i = 0; i < m_list.rowCount(); ++i) {
        if (m_list.getRouteNameByIndex(i) == "Delta two")
            row = i;
    }
    ASSERT_GE(row, 0);
    select(row);
    QMetaObject::invokeMethod(child("routesShareControl"), "commonExportClicked");
    // The share control shows the bad-name dialog and skips the receivers dialog, and the top bar
    // is locked while it is shown.
    EXPECT_TRUE(child("routesBadNameDialog")->isVisible());
    EXPECT_FALSE(child("routesReceiversDialog")->isVisible());
    EXPECT_FALSE(child("routesTopBar")->isEnabled());
}

TEST_F(RoutesWidgetTest, DeletingAsksWithTheRouteName)
{
    ASSERT_NE(open("RoutesTablePage.qml"), nullptr);
    select(1);
    click(child("routesDeleteButton"));
    QQuickItem* dialog = child("routesDeleteDialog");
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->property("title").toString(), "Delete route \"Bravo\" ?");
    // Confirming removes Bravo, which leaves two rows, and clears the selection to -1.
    QMetaObject::invokeMethod(dialog, "apply");
    EXPECT_EQ(m_list.rowCount(), 2);
    EXPECT_EQ(child("RoutesTable")->property("currentRow").toInt(), -1);
}

// The found files read from the medium on, as the chart installation names them; an import's
// result stays on the page's bar, and the file taken in is marked and no longer chosen, so that a
// second press of "Import" does not take it in again unseen.
TEST_F(RoutesWidgetTest, TheImportPageNamesTheFilesAndKeepsItsResult)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Found files are named relative to the media directory under this root, so the root is set
    // before the paths are given.
    qputenv("ECS_SYSTEM_ROOT", QFile::encodeName(root.path()));
    QString const file = root.path() + "/media/STICK/routes/Eight points.rtz";
    ASSERT_NE(open("ImportRoutePage.qml"), nullptr);
    // A file two directories below the media root and one directly in it.
    m_list.setImportRoutePathes({file, root.path() + "/media/Sound.rtzp"});
    // Filling the list chooses nothing, so import stays disabled.
    EXPECT_FALSE(enabled("importRouteImport")) << "no file chosen by a search";
    EXPECT_EQ(child("importRouteName0")->property("text").toString(), "STICK/routes/Eight points.rtz");
    EXPECT_EQ(child("importRouteName1")->property("text").toString(), "Sound.rtzp");
    EXPECT_TRUE(child("importRouteResult")->property("text").toString().isEmpty());

    click(child("importRouteRow0"));
    ASSERT_TRUE(enabled("importRouteImport"));
    click(child("importRouteImport"));
    // The import adds one route to the initial three.
    EXPECT_EQ(m_list.rowCount(), 4);
    QQuickItem* result = child("importRouteResult");
    EXPECT_EQ(result->property("text").toString(), "Import succeeded");
    EXPECT_TRUE(result->isVisible());
    EXPECT_FALSE(result->property("truncated").toBool());
    QRectF const shown = result->mapRectToItem(qobject_cast<QQuickItem*>(m_page), QRectF(0, 0, result->width(), result->height()));
    // The result text must lie fully inside the 1400 by 400 page and must not be elided.
    EXPECT_TRUE(QRectF(0, 0, 1400, 400).contains(shown)) << shown.x() << " " << shown.y();
    EXPECT_EQ(child("importRouteName0")->property("text").toString(), "STICK/routes/Eight points.rtz  (imported)");
    // The imported file is marked and no longer chosen, so import is disabled again.
    EXPECT_FALSE(enabled("importRouteImport"));
    // A second press must not import the same file again.
    click(child("importRouteImport"));
    EXPECT_EQ(m_list.rowCount(), 4) << "imported once";
    qunsetenv("ECS_SYSTEM_ROOT");
}

TEST_F(RoutesWidgetTest, TheImportPageIsLockedWhileSearching)
{
    ASSERT_NE(open("ImportRoutePage.qml"), nullptr);
    EXPECT_FALSE(enabled("importRouteImport"));
    // The list model's search signals alone lock the list and the find button and show the busy
    // indicator.
    emit m_list.startImportRoutesSearching();
    EXPECT_FALSE(enabled("importRouteList"));
    EXPECT_FALSE(enabled("importRouteFind"));
    EXPECT_TRUE(child("importRouteBusy")->isVisible());
    emit m_list.stopImportRoutesSearching();
    EXPECT_TRUE(enabled("importRouteFind"));
    // Cancel returns the import mode (2) to the table mode (0).
    m_list.setWidgetMode(2);
    click(child("importRouteCancel"));
    EXPECT_EQ(m_list.widgetMode(), 0);
}

} // namespace

#include "RoutesWidgetTest.moc"

#include <TextLayout.h>

namespace {

// Route names come from files and peers: tags in them are shown as they stand.
TEST_F(RoutesWidgetTest, RouteNamesWithMarkupAreShownAsPlainText)
{
    // Two names that would render as markup if the cell treated its text as rich text.
    addRoute(L"D", L"<b>Delta</b>", RouteClear);
    addRoute(L"E", L"<IMG SRC=\"/tmp/x.png\">Echo", RouteClear);
    ASSERT_NE(open("RoutesTablePage.qml"), nullptr);
    for (QString const& name : {QStringLiteral("<b>Delta</b>"), QStringLiteral("<IMG SRC=\"/tmp/x.png\">Echo")}) {
        SCOPED_TRACE(name.toStdString());
        std::vector<QQuickItem*> shown;
        // Waits until a text item in the route's row carries the exact name. Then no item showing
        // it may interpret the markup.
        EXPECT_TRUE(testsupport::waitFor(
            [&] { return !(shown = testsupport::textItemsWith(qobject_cast<QQuickItem*>(m_page), name)).empty(); },
            "the row of the route"));
        for (QQuickItem* item : shown)
            EXPECT_FALSE(testsupport::showsMarkup(item)) << item->metaObject()->className();
    }
}

// The route list's top bar lies on the page's light background. Its icons (print, import and,
// with a route chosen, the share control) are tinted to be seen on it, as its window buttons are;
// a search pattern's long route name, shrunk to its cell, ends apart from the version beside it.
TEST_F(RoutesWidgetTest, TheTopBarsIconsStandOutAndALongNameEndsApartFromTheNextColumn)
{
    // A long name in the form of a search pattern's generated name. It is added after initialize,
    // so it reaches the list through the store.
    QString const longName = QStringLiteral("SAR Parallel track 15.12.2026 10:43:51");
    addRoute(L"S", longName.toStdWString(), RouteClear);
    // The bridge's scale at both its screen sizes.
    harness.root()->setProperty("sf", 0.8);
    auto* page = open("RoutesTablePage.qml");
    ASSERT_NE(page, nullptr);
    // A chosen route makes the share control's icon appear in the top bar.
    select(0);
    // Lets the layout settle before the icons and their background are sampled.
    QCoreApplication::processEvents();
    std::vector<testsupport::ShownIcon> const icons = testsupport::shownIcons(page, child("routesTopBar"));
    for (testsupport::ShownIcon const& icon : icons) {
        SCOPED_TRACE(icon.item->property("source").toString().toStdString());
        ASSERT_TRUE(icon.background.isValid()) << "nothing opaque beneath the icon";
        // Each icon's tint must reach at least a 3.0 contrast ratio against the opaque colour
        // beneath it.
        EXPECT_GE(testsupport::contrastRatio(icon.tint, icon.background), 3.0)
            << icon.tint.name().toStdString() << " on " << icon.background.name().toStdString();
    }
    // Print, import and share, and the window's three buttons.
    EXPECT_GE(icons.size(), 6u);

    std::vector<QQuickItem*> names;
    ASSERT_TRUE(testsupport::waitFor([&] { return !(names = testsupport::textItemsWith(page, longName)).empty(); },
                                     "the row of the long name"));
    for (QQuickItem* name : names) {
        QRectF const glyphs = testsupport::paintedRect(name);
        QRectF const cell = name->mapRectToScene(QRectF(0, 0, name->width(), name->height()));
        EXPECT_FALSE(name->property("truncated").toBool());
        // The painted glyphs must end at least 3 pixels before the cell's right edge and must not
        // be elided.
        EXPECT_LE(glyphs.right(), cell.right() - 3) << "the name runs to the next column at " << glyphs.right();
    }
    harness.root()->setProperty("sf", 1.0);
}

} // namespace
