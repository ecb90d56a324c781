// The workstations page: the rows of the bridge's workstations, the master role's buttons and the
// synchronisation dialog with its end messages.

#include "SettingsPagesFixture.h"

#include "SimEventDispatcher.h"
#include "core/App.h"
#include "sensors/DeviceNodesSettings.h"
#include "sensors/MasterSlaveHandler.h"
#include "sensors/SyncModel.h"
#include "service/SystemInfoModel.h"

#include <velmora/sync/ISynchronizationPlugin.h>

namespace {

using velmora::deviceNodes::Node;

class DeviceNodesPageTest : public guitest::SettingsPagesFixture {
protected:
    void SetUp() override
    {
        // The dispatcher is registered with the App, so events that the page's buttons send end up
        // in m_dispatcher's sentEvents. The node settings are wired to m_owner's settings, the
        // handler and the system info model, and the sync model reads the nodes, all before any
        // QML can reach them.
        SettingsPagesFixture::SetUp();
        velmora::ecs::App::GetInstance()->setEventDispatcher(m_dispatcher);
        m_nodes.setSettings(m_owner.get());
        m_nodes.setMasterSlaveHandler(&m_handler);
        m_nodes.setSystemInfoModel(&m_systemInfo);
        m_sync.setDeviceNodes(&m_nodes);
        QQmlContext* context = harness.engine()->rootContext();
        context->setContextProperty("MasterSlaveHandler", &m_handler);
        context->setContextProperty("DeviceNodeSettingsModel", &m_nodes);
        context->setContextProperty("SyncModel", &m_sync);
        // The nodes are set before createPage, with master flags 1, so the page is built over the
        // two workstations. The sync dialog test relies on these flags.
        showNodes(1);
        createPage(QStringLiteral("OrvaneSettingsPages/DeviceNodesSettings.qml"));
    }
    void TearDown() override
    {
        // The page goes with the base TearDown first. The context names are then cleared, and the
        // dispatcher is unregistered from the App before it is stopped.
        SettingsPagesFixture::TearDown();
        QQmlContext* context = harness.engine()->rootContext();
        for (char const* name : {"MasterSlaveHandler", "DeviceNodeSettingsModel", "SyncModel"})
            context->setContextProperty(name, nullptr);
        velmora::ecs::App::GetInstance()->setEventDispatcher({});
        m_dispatcher->stop();
    }
    // Two other workstations, the first of them master with those synchronisation flags.
    void showNodes(std::uint64_t masterFlags)
    {
        // The first node has an address and the true flag; the tests expect its row to read
        // "ECDIS.2 - Master" with the addresses visible. The second node has no addresses, false
        // and flags 0, and its addresses are hidden.
        m_nodes.setNodes({Node{"ecdis-2", L"ECDIS.2", L"Wing", "EC0002", {"192.0.2.12"}, true, masterFlags, ""},
                          Node{"ecdis-3", L"ECDIS.3", L"Aft", "EC0003", {}, false, 0, ""}});
    }
    QQuickItem* row(int index) const
    {
        // Rows are found by the objectName "nodeRow<index>". The result stays null until the list
        // view has created that row.
        return testsupport::findItem(qobject_cast<QQuickItem*>(m_page), QStringLiteral("nodeRow%1").arg(index));
    }
    bool transferShown(int index) const
    {
        QQuickItem* button = testsupport::findItem(row(index), "transferButton");
        // A row without a transfer button, or one not yet created, counts as not showing it.
        return button && button->isVisible();
    }
    // Status 1 is sent first so the model sees a run start, and then the given end status. For
    // example, finishSync(3) produces the "finished with errors" notice.
    void finishSync(std::int32_t status)
    {
        velmora::sync::SyncProcessStatusStruct progress;
        progress.status = 1;
        m_sync.onSyncStatusChanged(progress);
        progress.status = status;
        m_sync.onSyncStatusChanged(progress);
    }

    std::shared_ptr<sim::SimEventDispatcher> m_dispatcher = std::make_shared<sim::SimEventDispatcher>();
    velmora::ecs::MasterSlaveHandler m_handler{nullptr};
    velmora::ecs::gui::SystemInfoModel m_systemInfo{nullptr};
    velmora::ecs::gui::DeviceNodesSettings m_nodes{nullptr};
    velmora::ecs::gui::SyncModel m_sync{nullptr};
};

TEST_F(DeviceNodesPageTest, TransferShowsOnTheOtherRowsOnlyOnTheMaster)
{
    // The list view makes its rows as it lays itself out.
    ASSERT_TRUE(testsupport::waitFor([this] { return row(2) != nullptr; }, "two other workstations and this one"));
    EXPECT_EQ(testsupport::findItem(row(0), "nodeName")->property("text").toString(), "ECDIS.2 - Master");
    EXPECT_TRUE(testsupport::findItem(row(0), "nodeAddresses")->isVisible());
    EXPECT_FALSE(testsupport::findItem(row(1), "nodeAddresses")->isVisible());
    for (int index = 0; index < 3; ++index)
        EXPECT_FALSE(transferShown(index)) << "row " << index << " on a backup";

    // Becoming master shows the transfer button on the other workstations' rows, never on this
    // one, and disables the three role buttons.
    m_handler.setIsMaster(true);
    EXPECT_TRUE(transferShown(0));
    EXPECT_TRUE(transferShown(1));
    EXPECT_FALSE(transferShown(2)) << "this workstation";
    EXPECT_FALSE(enabled("masterRequestButton"));
    EXPECT_FALSE(enabled("acceptMasterButton"));
    EXPECT_FALSE(enabled("synchronizeButton"));
}

TEST_F(DeviceNodesPageTest, WhileWaitingForAMasterOnlyAcceptMasterIsEnabled)
{
    EXPECT_TRUE(enabled("masterRequestButton"));
    EXPECT_FALSE(enabled("acceptMasterButton"));
    EXPECT_TRUE(enabled("synchronizeButton"));
    // While waiting for a master, the two other buttons are disabled and only accept is enabled.
    m_handler.setIsWaitingForMaster(true);
    EXPECT_FALSE(enabled("masterRequestButton"));
    EXPECT_TRUE(enabled("acceptMasterButton"));
    EXPECT_FALSE(enabled("synchronizeButton"));
    click("acceptMasterButton");
    // The test waits for the dispatcher to be idle, so that sentEvents holds what the click sent
    // before it is counted.
    m_dispatcher->waitUntilIdle();
    ASSERT_EQ(m_dispatcher->sentEvents().size(), 1u);
    // std::any_cast throws std::bad_any_cast if the payload holds another type, which fails the
    // test.
    EXPECT_EQ(std::any_cast<BridgeEvent>(m_dispatcher->sentEvents()[0].payload).type, 10);
}

TEST_F(DeviceNodesPageTest, AllWhileTheMasterOffersOnlyChartsIsUnavailable)
{
    QObject* dialog = child("syncDialog");
    click("synchronizeButton");
    EXPECT_TRUE(dialog->property("visible").toBool());
    // With the master flags at 1 from SetUp, index 3 is refused. The notice dialog opens, the
    // choice dialog stays open and no event is sent.
    dialog->setProperty("currentIndex", 3);
    emitSignal(dialog, "apply");
    EXPECT_TRUE(visible("syncUnavailableDialog"));
    EXPECT_EQ(child("syncUnavailableDialog")->property("title").toString(),
              "Synchronization with the master is currently unavailable\nTry again later");
    EXPECT_TRUE(dialog->property("visible").toBool()) << "the choice stays open";
    m_dispatcher->waitUntilIdle();
    EXPECT_TRUE(m_dispatcher->sentEvents().empty());

    // After the notice is closed, choice 0 is accepted and sent as one event whose int payload is
    // the chosen index.
    emitSignal(child("syncUnavailableDialog"), "apply");
    dialog->setProperty("currentIndex", 0);
    emitSignal(dialog, "apply");
    m_dispatcher->waitUntilIdle();
    ASSERT_EQ(m_dispatcher->sentEvents().size(), 1u);
    EXPECT_EQ(m_dispatcher->sentEvents()[0].eventId, 68);
    EXPECT_EQ(std::any_cast<int>(m_dispatcher->sentEvents()[0].payload), 0);
}

TEST_F(DeviceNodesPageTest, TheEndOfASynchronisationIsReported)
{
    velmora::sync::SyncProcessStatusStruct progress;
    progress.status = 1;
    m_sync.onSyncStatusChanged(progress);
    // Status 1 marks a run in progress. The page is disabled and syncBusy is shown until a later
    // status arrives.
    EXPECT_FALSE(m_page->property("enabled").toBool()) << "busy while it runs";
    EXPECT_TRUE(visible("syncBusy"));
    // Status 2 enables the page again. The expected notices show status 2 reporting success and
    // the status 3 from finishSync reporting errors, one notice each and in that order.
    progress.status = 2;
    m_sync.onSyncStatusChanged(progress);
    EXPECT_TRUE(m_page->property("enabled").toBool());
    finishSync(3);
    EXPECT_EQ(notices(), (QStringList{"Synchronization finished successfully.\nChanges will be applied after system reboot.",
                                      "Synchronization finished with errors."}));
}

} // namespace
