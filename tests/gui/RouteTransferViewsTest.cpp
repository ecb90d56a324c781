// The route exchange page over a stand-in exchange model: the received and sent lists, the texts
// of the transfer states, which rows can be decided, the conflict with a route on board, and the
// selection that follows new entries; then over the module's own exchange model and its list files.

#include "FakeRouteTransfer.h"
#include "HarnessTest.h"
#include "QuickItems.h"
#include "SimSiblings.h"
#include "planning/RouteTransferModel.h"

#include <QDir>
#include <QFile>

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

namespace {

using guitest::FakeRouteTransfer;
using Entry = FakeRouteTransfer::Entry;

// The route widget's page switch as the exchange page uses it.
class FakeRoutesList : public QObject {
    Q_OBJECT
    Q_PROPERTY(int widgetMode MEMBER widgetMode NOTIFY widgetModeChanged)
public:
    // Starts at 8, not 0, so the Back test can tell that the page switched the mode to 0.
    int widgetMode = 8;
    // The key of the route on board that the voyage monitors.
    QString monitoredUid;
public slots:
    void setWidgetMode(int mode)
    {
        widgetMode = mode;
        emit widgetModeChanged();
    }
    // An empty key is never reported as monitored, even when monitoredUid is empty too.
    bool isRouteKeyMonitored(QString const& uid) const { return !uid.isEmpty() && uid == monitoredUid; }
signals:
    void widgetModeChanged();
    void showInfo(QString info);
};

// The page is bound to a fake exchange model and a fake route list. Entries are name, transfer
// status, peer and monitored flag; the monitored flag makes the name show with the "(M) " prefix.
class RouteTransferViewsTest : public guitest::HarnessTest {
protected:
    void SetUp() override
    {
        guitest::HarnessTest::SetUp();
        // Statuses -1, 0 and 1 give one received row that is not yet announced, one waiting and
        // one already received.
        m_transfer.setEntries(true, {{"Arrived", -1, "SFI001", false}, {"Waiting_one", 0, "SFI002", true},
                                     {"Taken", 1, "SFI003", false}});
        m_transfer.setEntries(false, {{"Sent_one", 0, "SFI009", false}});
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("RoutesTransferModel", &m_transfer);
        context->setContextProperty("RoutesListModel", &m_list);
    }
    void TearDown() override
    {
        // The page is deleted before the context properties are cleared and before the harness is
        // torn down, so it never outlives the models it binds to.
        delete m_page;
        m_page = nullptr;
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("RoutesTransferModel", nullptr);
        context->setContextProperty("RoutesListModel", nullptr);
        guitest::HarnessTest::TearDown();
    }
    QQuickItem* openPage()
    {
        m_page = harness.create("qrc:/common/qml/Routes/RoutesTransferPage.qml", {{"width", 1000}, {"height", 400}});
        EXPECT_NE(m_page, nullptr);
        return qobject_cast<QQuickItem*>(m_page);
    }
    QQuickItem* child(QString const& name) const
    {
        // Reports the missing name on failure but still returns null, which shownAndEnabled treats
        // as not shown.
        QQuickItem* item = testsupport::findItem(qobject_cast<QQuickItem*>(m_page), name);
        EXPECT_NE(item, nullptr) << name.toStdString();
        return item;
    }
    QQuickItem* waitForChild(QString const& name)
    {
        // Table cells are delegates that may not exist right after the page opens, so this polls
        // until the named one appears.
        EXPECT_TRUE(testsupport::waitFor(
            [&] { return testsupport::findItem(qobject_cast<QQuickItem*>(m_page), name) != nullptr; }, "a table cell"));
        return child(name);
    }
    QString text(QString const& name) { return waitForChild(name)->property("text").toString(); }
    bool shownAndEnabled(QString const& name) const
    {
        QQuickItem* item = child(name);
        return item && item->isVisible() && item->isEnabled();
    }
    void click(QQuickItem* item)
    {
        ASSERT_NE(item, nullptr);
        // Sends a real left click at the item's centre, mapped to scene coordinates. It reaches
        // the item only if the item is visible and on top at that point, unlike invoking its
        // clicked signal.
        QTest::mouseClick(harness.view(), Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    void select(int row) { child("RoutesTransferTable")->setProperty("currentRow", row); }
    int currentRow() const { return child("RoutesTransferTable")->property("currentRow").toInt(); }
    bool dialogShown() const { return child("transferConflictDialog")->isVisible(); }
    // A page opened anew on a received route whose name is stored, the choice asked for it.
    bool openWithTheConflictChoice()
    {
        m_transfer.setEntries(true, {{"Arrived", -1, "SFI001", false}, {"Waiting_one", 0, "SFI002", false}});
        m_transfer.calls.clear();
        delete m_page;
        if (openPage() == nullptr)
            return false;
        select(1);
        click(child("transferReceiveButton"));
        return dialogShown();
    }
    bool waitForDialogClosed()
    {
        // Polls instead of checking once, because the dialog is not required to hide within the
        // click that closes it.
        return testsupport::waitFor([&] { return !dialogShown(); }, "the conflict dialog to close");
    }

    FakeRouteTransfer m_transfer;
    FakeRoutesList m_list;
    QObject* m_page = nullptr;
};

TEST_F(RouteTransferViewsTest, PagesLoadWithoutWarning)
{
    // Loads both pages on their own and fails on any QML warning.
    expectEachLoads({":/common/qml/Routes/RoutesTransferPage.qml", ":/common/qml/Routes/ReceiversListDialog.qml"});
}

TEST_F(RouteTransferViewsTest, EveryTransferStateHasItsText)
{
    struct Case {
        int status;
        char const* text;
    };
    // -1 and 6 both read "N/D": a status past the last known one (5) gets the same text as a route
    // not yet announced.
    Case const cases[] = {{-1, "N/D"}, {0, "Waiting"}, {1, "Received"}, {2, "Reject"}, {3, "Not compatible"},
                          {4, "Error"}, {5, "No response"}, {6, "N/D"}};
    std::vector<Entry> entries;
    for (Case const& entry : cases)
        entries.push_back({"R", entry.status, "SFI001", false});
    m_transfer.setEntries(true, entries);
    ASSERT_NE(openPage(), nullptr);
    for (int row = 0; row < int(std::size(cases)); ++row)
        EXPECT_EQ(text(QStringLiteral("transferStatus%1").arg(row)), cases[row].text) << cases[row].status;
}

TEST_F(RouteTransferViewsTest, OnlyAWaitingReceivedRouteCanBeDecided)
{
    ASSERT_NE(openPage(), nullptr);
    // Nothing is selected at first, so Receive is not offered.
    EXPECT_EQ(currentRow(), -1);
    EXPECT_FALSE(shownAndEnabled("transferReceiveButton"));
    EXPECT_EQ(text("transferName1"), "(M) Waiting_one");
    EXPECT_EQ(text("transferName0"), "Arrived");
    EXPECT_EQ(text("transferPeer0"), "SFI001");

    // At -1 the sender's announcement has not come yet.
    select(0);
    EXPECT_EQ(text("transferStatus0"), "N/D");
    EXPECT_FALSE(shownAndEnabled("transferReceiveButton"));
    EXPECT_FALSE(shownAndEnabled("transferRejectButton"));
    // The announcement turns it to waiting: the buttons follow the model's change.
    m_transfer.setStatus(0, 0);
    EXPECT_TRUE(shownAndEnabled("transferReceiveButton"));
    EXPECT_TRUE(shownAndEnabled("transferRejectButton"));

    // Row 2 has status 1, already received, so it cannot be decided again.
    select(2);
    EXPECT_FALSE(shownAndEnabled("transferReceiveButton"));
    select(1);
    ASSERT_TRUE(shownAndEnabled("transferRejectButton"));
    click(child("transferRejectButton"));
    // After the reject call the page no longer offers Reject for that row.
    EXPECT_EQ(m_transfer.calls, QStringList{"rejectRoute(1)"});
    EXPECT_FALSE(shownAndEnabled("transferRejectButton"));
}

TEST_F(RouteTransferViewsTest, ARouteNotOnBoardIsTakenOverAtOnce)
{
    ASSERT_NE(openPage(), nullptr);
    select(1);
    click(child("transferReceiveButton"));
    // existingUid is empty by default, so the route is not on board and is accepted at once. The
    // fake records an empty key and mode 0 for this.
    EXPECT_EQ(m_transfer.calls, (QStringList{"isRouteExistInSystem(1)", "acceptRoute(1,,0)"}));
    EXPECT_FALSE(dialogShown());
    EXPECT_FALSE(shownAndEnabled("transferReceiveButton"));
}

TEST_F(RouteTransferViewsTest, ARouteOnBoardAsksWhetherToOverwriteOrRename)
{
    struct Case {
        char const* button;
        QStringList calls;
    };
    // Overwrite accepts with the existing key and mode 1, New name with mode 2, and Cancel makes
    // no accept call, leaving only the existence check.
    Case const cases[] = {
        {"transferConflictOverwrite", {"isRouteExistInSystem(1)", "acceptRoute(1,R7,1)"}},
        {"transferConflictNewName", {"isRouteExistInSystem(1)", "acceptRoute(1,R7,2)"}},
        {"transferConflictCancel", {"isRouteExistInSystem(1)"}},
    };
    m_transfer.existingUid = "R7";
    for (Case const& entry : cases) {
        SCOPED_TRACE(entry.button);
        ASSERT_TRUE(openWithTheConflictChoice());
        // While the choice is open, both bars and the table are disabled, so no other row can be
        // decided meanwhile.
        EXPECT_FALSE(child("transferBottomBar")->isEnabled());
        EXPECT_FALSE(child("transferTopBar")->isEnabled());
        EXPECT_FALSE(child("RoutesTransferTable")->isEnabled());
        QMetaObject::invokeMethod(child(entry.button), "clicked");
        EXPECT_EQ(m_transfer.calls, entry.calls);
        EXPECT_TRUE(waitForDialogClosed());
        EXPECT_TRUE(child("transferBottomBar")->isEnabled());
        // Once taken over the row is decided; after "Cancel" it still waits.
        EXPECT_EQ(shownAndEnabled("transferReceiveButton"), entry.calls.size() == 1);
    }
}

// Overwriting the monitored route asks as its deletion does: its name, and that route monitoring
// goes over to the route received. Only a yes replaces it.
TEST_F(RouteTransferViewsTest, OverwritingTheMonitoredRouteAsksFirst)
{
    struct Case {
        char const* answer; // the question's signal: its "Overwrite" or "Cancel"
        QStringList calls;
    };
    m_transfer.existingUid = "R7";
    m_list.monitoredUid = "R7";
    // "apply" and "cancel" are invoked on the question itself, standing for its Overwrite and
    // Cancel buttons.
    for (Case const& entry : {Case{"apply", {"isRouteExistInSystem(1)", "acceptRoute(1,R7,1)"}},
                              Case{"cancel", {"isRouteExistInSystem(1)"}}}) {
        SCOPED_TRACE(entry.answer);
        ASSERT_TRUE(openWithTheConflictChoice());
        QMetaObject::invokeMethod(child("transferConflictOverwrite"), "clicked");
        // With the route monitored, Overwrite only raises the question; acceptRoute waits for the
        // answer.
        EXPECT_EQ(m_transfer.calls, QStringList{"isRouteExistInSystem(1)"}) << "nothing replaced before the answer";
        QQuickItem* question = child("transferMonitoredOverwriteDialog");
        ASSERT_TRUE(testsupport::waitFor([&] { return question->isVisible(); }, "the question"));
        EXPECT_EQ(question->property("title").toString(),
                  "Overwrite the monitored route \"Waiting_one\"? Route monitoring follows the received route.");
        // The choice dialog closes and the question takes its place; the page stays disabled until
        // the question is answered.
        EXPECT_TRUE(waitForDialogClosed()) << "the question in place of the choice";
        EXPECT_FALSE(child("transferBottomBar")->isEnabled());
        EXPECT_FALSE(child("RoutesTransferTable")->isEnabled());

        EXPECT_EQ(question->property("applyText").toString(), "Overwrite");
        QMetaObject::invokeMethod(question, entry.answer);
        EXPECT_EQ(m_transfer.calls, entry.calls);
        EXPECT_TRUE(testsupport::waitFor([&] { return !question->isVisible(); }, "the question closed"));
        EXPECT_TRUE(child("transferBottomBar")->isEnabled());
        // A yes decides the row; after "Cancel" it still waits.
        EXPECT_EQ(shownAndEnabled("transferReceiveButton"), entry.calls.size() == 1);
    }
}

TEST_F(RouteTransferViewsTest, TheSentPageHidesTheDecisionButtons)
{
    ASSERT_NE(openPage(), nullptr);
    select(1);
    ASSERT_TRUE(shownAndEnabled("transferReceiveButton"));
    // Choosing index 1 switches the model to the sent list and clears the current row, so no
    // received row's buttons carry over.
    QMetaObject::invokeMethod(child("transferListChoice"), "activated", Q_ARG(int, 1));
    EXPECT_EQ(m_transfer.calls, QStringList{"setIsReceivedPage(false)"});
    EXPECT_EQ(currentRow(), -1);
    EXPECT_FALSE(child("transferReceiveButton")->isVisible());
    EXPECT_FALSE(child("transferRejectButton")->isVisible());
    EXPECT_TRUE(child("transferClearButton")->isVisible());
    EXPECT_EQ(text("transferPeer0"), "SFI009");
    EXPECT_EQ(text("transferName0"), "Sent_one");
    // A sent entry waiting for its receiver's answer is not the officer's to decide.
    select(0);
    EXPECT_FALSE(child("transferReceiveButton")->isVisible());

    // Back on index 0 the received list shows its decision buttons again.
    QMetaObject::invokeMethod(child("transferListChoice"), "activated", Q_ARG(int, 0));
    EXPECT_TRUE(child("transferReceiveButton")->isVisible());
    EXPECT_EQ(child("transferListChoice")->property("currentIndex").toInt(), 0);
}

TEST_F(RouteTransferViewsTest, TheSelectionFollowsItsRouteWhenNewEntriesArrive)
{
    ASSERT_NE(openPage(), nullptr);
    select(1);
    // Inserting at the front shifts every row down by one, so the selected Waiting_one moves from
    // row 1 to row 2.
    m_transfer.insertFront({"Newer", -1, "SFI004", false});
    // Not the new entry at the old row, not even for a moment.
    EXPECT_FALSE(shownAndEnabled("transferReceiveButton"));
    EXPECT_TRUE(testsupport::waitFor([&] { return currentRow() == 2; }, "the current row to follow its entry"));
    EXPECT_EQ(text("transferName2"), "(M) Waiting_one");
    EXPECT_TRUE(shownAndEnabled("transferReceiveButton"));
    // The table's selection model must contain row 2 as well, not only its currentRow.
    QVariant selected;
    QMetaObject::invokeMethod(child("RoutesTransferTable")->property("selection").value<QObject*>(), "contains",
                              Q_RETURN_ARG(QVariant, selected), Q_ARG(QVariant, 2));
    EXPECT_TRUE(selected.toBool());

    // Without a current row nothing gets selected.
    select(-1);
    m_transfer.insertFront({"Newest", -1, "SFI004", false});
    // Gives any deferred selection update time to run; with no current row, the insert must leave
    // the table unselected.
    QTest::qWait(100);
    EXPECT_EQ(currentRow(), -1);
}

TEST_F(RouteTransferViewsTest, RemovingClearingAndGoingBack)
{
    ASSERT_NE(openPage(), nullptr);
    // The remove button of row 2 sits in that row's cell and passes its row to removeRoute.
    click(waitForChild("transferRemove2"));
    EXPECT_EQ(m_transfer.calls, QStringList{"removeRoute(2)"});

    select(1);
    click(child("transferClearButton"));
    // Clearing the list also drops the current row.
    EXPECT_EQ(m_transfer.calls.last(), "removeAllRoutes()");
    EXPECT_EQ(currentRow(), -1);

    // With an empty received list there is nothing to clear, so the button is disabled.
    m_transfer.setEntries(true, {});
    EXPECT_FALSE(child("transferClearButton")->isEnabled());

    click(child("transferBackButton"));
    // Back goes through setWidgetMode, which sets the mode from 8 to 0.
    EXPECT_EQ(m_list.widgetMode, 0);
}

// The module's exchange model over list files of a temporary folder and a sensor manager without
// a route sensor.
class RealRouteTransferViewsTest : public RouteTransferViewsTest {
protected:
    // Writes a received-list file into routes_plugin under a temporary folder, hands the real
    // model an Access whose unused services return null, and puts the model in the place of the
    // fake.
    void SetUp() override
    {
        RouteTransferViewsTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(m_folder.path() + "/routes_plugin"));
        QFile received(m_folder.path() + "/routes_plugin/receivedRoutes.json");
        ASSERT_TRUE(received.open(QIODevice::WriteOnly));
        // The entries' files lie in the received-routes folder, the only place the model takes them.
        received.write(QString(R"([
  {"RouteName": "Arrived", "RouteVersion": 2, "RouteChangedTime": 0, "IsMonitored": false, "SenderSfi": "II0002",
   "ReceiverSfi": "", "TimeSent": 0, "TimeReceived": 1700000000, "TransferStatus": -1, "PathToFile": "%1/N1.rtz",
   "BlockId": "N1", "MessageId": 0, "IsProcessed": false, "IsZipped": false},
  {"RouteName": "Waiting_one", "RouteVersion": 3, "RouteChangedTime": 1700000000, "IsMonitored": true,
   "SenderSfi": "II0003", "ReceiverSfi": "", "TimeSent": 0, "TimeReceived": 1700000100, "TransferStatus": 0,
   "PathToFile": "%1/N2.rtz", "BlockId": "N2", "MessageId": 0, "IsProcessed": true, "IsZipped": false}
])").arg(m_folder.path() + "/received").toUtf8());
        received.close();
        velmora::ecs::gui::RouteTransferModel::Access access;
        access.gui = [] { return nullptr; };
        access.sensorManager = [this] { return std::static_pointer_cast<velmora::sensors::ISensorManager>(m_manager); };
        access.databaseManager = [] { return nullptr; };
        access.routes = [] { return nullptr; };
        access.voyageProcessor = [] { return nullptr; };
        access.applicationDataPath = [this] { return m_folder.path(); };
        access.sentRoutesFolder = [this] { return m_folder.path() + "/sent"; };
        access.receivedRoutesFolder = [this] { return m_folder.path() + "/received"; };
        // Both senders in the file are listed as this installation's workstations.
        access.workstationSfis = [] { return QStringList{"II0002", "II0003"}; };
        // A fixed clock, 100 s after the later TimeReceived in the file, so every run sees the
        // same times.
        access.secondsSinceEpoch = [] { return qint64(1'700'000'200); };
        m_model.setAccess(access);
        // initialize reads the list file and must succeed before the page opens.
        ASSERT_TRUE(m_model.initialize());
        // Overrides the fake that the base SetUp exposed under the same name; the base TearDown
        // still clears it.
        harness.engine()->rootContext()->setContextProperty("RoutesTransferModel", &m_model);
    }

    testsupport::TempDir m_folder;
    std::shared_ptr<sim::SimSensorManager> m_manager = std::make_shared<sim::SimSensorManager>();
    velmora::ecs::gui::RouteTransferModel m_model;
};

TEST_F(RealRouteTransferViewsTest, TheReceivedListOfTheFileIsShownAndItsWaitingRouteCanBeDecided)
{
    ASSERT_NE(openPage(), nullptr);
    EXPECT_EQ(text("transferName0"), "Arrived");
    EXPECT_EQ(text("transferStatus0"), "N/D");
    // For a received entry the peer cell shows SenderSfi.
    EXPECT_EQ(text("transferPeer1"), "II0003");
    EXPECT_EQ(text("transferStatus1"), "Waiting");
    // IsMonitored true in the file gives the "(M) " prefix.
    EXPECT_EQ(text("transferName1"), "(M) Waiting_one");
    select(0);
    EXPECT_FALSE(shownAndEnabled("transferReceiveButton"));
    select(1);
    EXPECT_TRUE(shownAndEnabled("transferReceiveButton"));
    EXPECT_TRUE(shownAndEnabled("transferRejectButton"));

    QMetaObject::invokeMethod(child("transferListChoice"), "activated", Q_ARG(int, 1));
    EXPECT_FALSE(m_model.isReceivedPage());
    EXPECT_FALSE(child("transferReceiveButton")->isVisible());
    // No sent-list file was written, so the sent list is empty and Clear is disabled.
    EXPECT_FALSE(child("transferClearButton")->isEnabled());
}

} // namespace

#include "RouteTransferViewsTest.moc"
