// The master and slave handler: what it tells the bridge, and how the bridge's events change the
// role, the operator's messages and the workstation nodes model.

#include "WorkstationsFixture.h"

namespace {

using namespace workstationstest;

TEST_F(WorkstationsTest, InitializeDescribesThisWorkstationAndAnnouncesTheBackupRoleOnce)
{
    // withBridge gives the handler a bridge module. Without one, the handler declares itself
    // master at initialize, as the next test shows.
    withBridge();
    sensorSettings().setSetting(SensorSettings::DEVICE_NAME, "ECDIS Øst", false);
    sensorSettings().setSetting(SensorSettings::LOCATION, "Brygge", false);
    // The spy is attached before initialize so that the single role announcement is caught.
    QSignalSpy master(&m_handler, &MasterSlaveHandler::isMasterChanged);
    m_handler.initialize();
    ASSERT_EQ(master.count(), 1);
    // With a bridge module the handler starts as backup, emitting isMasterChanged(false) exactly
    // once.
    EXPECT_FALSE(master.at(0).at(0).toBool());

    auto const events = sent(61);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].identity.source, "master_slave_handler");
    auto const info = std::any_cast<BridgeEvent>(events[0].payload);
    // The type 9 event describes this workstation. Name and placement come from the settings just
    // set, while id and ips are left empty.
    EXPECT_EQ(info.type, 9);
    EXPECT_TRUE(info.flag);
    EXPECT_EQ(info.node.name, L"ECDIS Øst");
    EXPECT_EQ(info.node.placement, L"Brygge");
    EXPECT_EQ(info.node.sfi, "EC1234");
    EXPECT_TRUE(info.node.id.empty());
    EXPECT_TRUE(info.node.ips.empty());
    EXPECT_TRUE(info.node.isMaster);
    EXPECT_NE(info.node.timestamp, 0);
    EXPECT_TRUE(info.nodes.empty());

    // After initialize, each change of name or placement sends a fresh type 9 event, and the
    // recorder's SFI sends none. That gives three events: one from initialize, then the name, then
    // the placement.
    sensorSettings().setSetting(SensorSettings::DEVICE_NAME, "ECDIS.7", false);
    sensorSettings().setSetting(SensorSettings::VDR_SFI, "VR0009", false);
    sensorSettings().setSetting(SensorSettings::LOCATION, "Wing", false);
    auto const updates = sentBridgeEvents();
    ASSERT_EQ(updates.size(), 3u) << "the name and the placement, not the recorder's SFI";
    EXPECT_EQ(updates[1].node.name, L"ECDIS.7");
    EXPECT_EQ(updates[2].node.placement, L"Wing");
}

TEST_F(WorkstationsTest, AWorkstationWithoutBridgeModuleIsMasterFromTheStart)
{
    QSignalSpy master(&m_handler, &MasterSlaveHandler::isMasterChanged);
    m_handler.initialize();
    ASSERT_EQ(master.count(), 1);
    EXPECT_TRUE(master.at(0).at(0).toBool());
    EXPECT_TRUE(m_handler.isMaster());
}

TEST_F(WorkstationsTest, TheRoleFollowsTheBridge)
{
    nodes()->setNodes({Node{"ecdis-2", L"ECDIS.2", L"Wing", "EC0002", {}, true, 3, ""}});
    m_handler.setIsMaster(true);
    QSignalSpy master(&m_handler, &MasterSlaveHandler::isMasterChanged);
    QSignalSpy waiting(&m_handler, &MasterSlaveHandler::isWaitingForMasterChanged);

    // Event 4 sets waiting-for-master and posts the permanent LostMaster message. It also clears
    // the master role of row 0 in the nodes model, while the handler's own isMaster stays true.
    m_handler.handleBridgeEvent(bridgeEvent(4), "bridge");
    EXPECT_TRUE(m_handler.isMaster()) << "code 4 leaves the master flag";
    EXPECT_TRUE(m_handler.isWaitingForMaster());
    EXPECT_EQ(m_gui.permanentMessages().value("LostMaster"), "There is no master in the network.");
    EXPECT_FALSE(role(0, DeviceNodesSettings::MasterRole).toBool()) << "no other node is master";
    EXPECT_TRUE(m_log->contains(2, "role change: master lost, from bridge"));

    NodeInfo self;
    self.id = "ecdis-1";
    // The handler is reset to backup and the spy cleared, so the counts below start from the
    // assignment alone.
    m_handler.setIsMaster(false);
    master.clear();
    // Event 3 with flag true and this workstation's own id assigns the role here. isMaster turns
    // true, waiting ends, LostMaster is removed and a timed message is shown.
    m_handler.handleBridgeEvent(bridgeEvent(3, true, self), "bridge");
    EXPECT_TRUE(m_handler.isMaster());
    EXPECT_FALSE(m_handler.isWaitingForMaster());
    EXPECT_FALSE(m_gui.permanentMessages().contains("LostMaster"));
    EXPECT_EQ(shownMessages(), QStringList{"«Master» role assigned to this workstation"});
    EXPECT_EQ(master.count(), 1);
    // Waiting has changed twice in all: switched on by event 4 and off by this assignment.
    EXPECT_EQ(waiting.count(), 2);
    EXPECT_FALSE(role(0, DeviceNodesSettings::MasterRole).toBool());

    m_handler.handleBridgeEvent(bridgeEvent(3, true, self), "bridge");
    EXPECT_EQ(master.count(), 1) << "a second assignment changes no flag";
    EXPECT_EQ(waiting.count(), 2);
    EXPECT_EQ(shownMessages().size(), 2) << "but shows the message again";

    // Both shown messages, including the one added later, are gone after these fifteen checks.
    for (int i = 0; i < 15; ++i)
        m_gui.messagesModel->checkMessageTimeout();
    EXPECT_EQ(m_gui.messagesModel->messageCount(), 0) << "shown for 15 seconds";

    // Event 3 with flag false and the peer's node moves the role away: this handler drops master,
    // and row 0, the peer, is marked master.
    m_handler.handleBridgeEvent(bridgeEvent(3, false, peer()), "bridge");
    EXPECT_FALSE(m_handler.isMaster());
    EXPECT_TRUE(role(0, DeviceNodesSettings::MasterRole).toBool()) << "the other node is master now";
}

TEST_F(WorkstationsTest, TheMasterSeesOneRequestAtATime)
{
    m_handler.setIsMaster(true);
    QSignalSpy requests(&m_handler, &MasterSlaveHandler::masterRequestReceived);
    // While one request is pending, an identical second request is not raised. The signal carries
    // the peer's name and SFI.
    m_handler.handleBridgeEvent(bridgeEvent(5, true, peer()));
    m_handler.handleBridgeEvent(bridgeEvent(5, true, peer()));
    ASSERT_EQ(requests.count(), 1);
    EXPECT_EQ(requests.at(0).at(0).toString(), "ECDIS.2");
    EXPECT_EQ(requests.at(0).at(1).toString(), "EC0002");

    // Event 7 ends the pending request. It emits the signal with two empty strings and frees the
    // slot for the next request.
    m_handler.handleBridgeEvent(bridgeEvent(7));
    ASSERT_EQ(requests.count(), 2);
    EXPECT_EQ(requests.at(1), (QList<QVariant>{QString(), QString()})) << "the request expired";
    m_handler.handleBridgeEvent(bridgeEvent(5, true, peer()));
    EXPECT_EQ(requests.count(), 3);
    // Refusing sends one type 6 event with flag false and frees the slot, so the next request is
    // raised.
    m_handler.replyMasterRequest(false);
    auto const replies = sentBridgeEvents();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].type, 6);
    EXPECT_FALSE(replies[0].flag);
    m_handler.handleBridgeEvent(bridgeEvent(5, true, peer()));
    EXPECT_EQ(requests.count(), 4) << "answered, the next request shows";
    // None of these request events shows a text message on the master.
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(WorkstationsTest, ABackupHearsOfRefusedAndUnansweredRequests)
{
    QSignalSpy requests(&m_handler, &MasterSlaveHandler::masterRequestReceived);
    QSignalSpy master(&m_handler, &MasterSlaveHandler::isMasterChanged);
    // On a backup, a request (event 5) is not raised. Codes 8, 10, 11, 42 and -1 change neither
    // the role nor the messages.
    m_handler.handleBridgeEvent(bridgeEvent(5, true, peer()));
    m_handler.handleBridgeEvent(bridgeEvent(7));
    m_handler.handleBridgeEvent(bridgeEvent(6, true));
    m_handler.handleBridgeEvent(bridgeEvent(6, false));
    for (int ignored : {8, 10, 11, 42, -1})
        m_handler.handleBridgeEvent(bridgeEvent(ignored, true, peer()));
    EXPECT_EQ(requests.count(), 0);
    EXPECT_EQ(master.count(), 0);
    // Event 7 on a backup gives the no-response message and event 6 with flag false gives the
    // denial; event 6 with flag true shows nothing.
    EXPECT_EQ(shownMessages(), (QStringList{"No response from master regarding rights transfer.",
                                            "Transfer of the Master rights denied"}));
}

TEST_F(WorkstationsTest, RequestsAreLoggedAndSentOnlyWithADispatcher)
{
    // Without a dispatcher the request is still logged but nothing is sent, and getOnlineNodes
    // fails with a level 4 log entry.
    app()->setEventDispatcher({});
    m_handler.requestForMaster();
    EXPECT_TRUE(m_log->contains(1, "Sent request for master"));
    std::map<std::string, NodeInfo> online;
    EXPECT_FALSE(m_handler.getOnlineNodes(online));
    EXPECT_TRUE(m_log->contains(4, "bridge is nullptr"));

    app()->setEventDispatcher(m_dispatcher);
    // With the dispatcher back, requestForMaster sends a type 5 event and takeMaster sends type 10
    // with flag true.
    m_handler.requestForMaster();
    m_handler.takeMaster();
    auto const events = sentBridgeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, 5);
    EXPECT_EQ(events[1].type, 10);
    EXPECT_TRUE(events[1].flag);
    EXPECT_FALSE(m_handler.isMaster()) << "the role changes only on the bridge's answer";
}

TEST_F(WorkstationsTest, WithABridgeModuleOnlyListedNodesChangeRolesAndEntries)
{
    withBridge();
    // The bridge module reports only the peer as online. Events naming any other node id are
    // dropped and logged with their source.
    m_bridge->online = {peer()};
    nodes()->setNodes({Node{"ecdis-2", L"ECDIS.2", L"Wing", "EC0002", {}, false, 0, ""}});

    NodeInfo stranger = peer("ecdis-9", true);
    m_handler.handleBridgeEvent(bridgeEvent(3, false, stranger), "spoof");
    m_handler.handleBridgeEvent(bridgeEvent(9, true, stranger), "spoof");
    EXPECT_TRUE(m_log->contains(3, "master assigned to unknown node dropped: ecdis-9 from spoof"));
    EXPECT_TRUE(m_log->contains(3, "information of unknown node dropped: ecdis-9 from spoof"));
    EXPECT_FALSE(role(0, DeviceNodesSettings::MasterRole).toBool());

    NodeInfo renamed = peer();
    renamed.name = L"ECDIS Wing";
    // A type 9 event from a listed node updates that node's name in the model.
    m_handler.handleBridgeEvent(bridgeEvent(9, true, renamed), "bridge");
    EXPECT_EQ(role(0, DeviceNodesSettings::NameRole).toString(), "ECDIS Wing");
    m_handler.handleBridgeEvent(bridgeEvent(3, false, peer()), "bridge");
    EXPECT_TRUE(role(0, DeviceNodesSettings::MasterRole).toBool());
}

TEST_F(WorkstationsTest, HeartbeatsReplaceTheNodeList)
{
    // initialize puts this workstation's own node in the model, so there is one row before any
    // heartbeat.
    ASSERT_TRUE(nodes()->initialize());
    // Event 1 without a node list leaves the model holding the self node alone.
    m_handler.handleBridgeEvent(bridgeEvent(1, false, peer()), "bridge");
    EXPECT_EQ(nodes()->rowCount(), 1) << "no node list: the self node alone";
    BridgeEvent heartbeat = bridgeEvent(1, false, peer());
    heartbeat.nodes = {peer(), peer("ecdis-3")};
    // A heartbeat with a node list replaces the listed rows: two peers, plus the self node kept as
    // the last row with an empty id.
    m_handler.handleBridgeEvent(heartbeat, "bridge");
    EXPECT_EQ(nodes()->rowCount(), 3);
    EXPECT_EQ(role(2, DeviceNodesSettings::IdRole).toString(), "") << "the self node comes last";
    EXPECT_TRUE(m_log->contains(1, "node online:EC0002"));
    BridgeEvent offline = bridgeEvent(2, false, peer("ecdis-3"));
    offline.nodes = {peer()};
    // Event 2 marks ecdis-3 offline. Its node list, now only the peer, again replaces the rows,
    // leaving two.
    m_handler.handleBridgeEvent(offline, "bridge");
    EXPECT_EQ(nodes()->rowCount(), 2);
    EXPECT_TRUE(m_log->contains(1, "node:EC0002 offline"));
}

TEST_F(WorkstationsTest, TheMasterRoleGoesOnlyToAnotherListedWorkstation)
{
    ASSERT_TRUE(nodes()->initialize());
    nodes()->setNodes({Node{"ecdis-2", L"ECDIS.2", L"Wing", "EC0002", {}, false, 0, ""}});
    ASSERT_EQ(nodes()->rowCount(), 2);
    nodes()->giveMaster(1); // the self node
    // Row 2 lies past the end and -1 before the start, so neither sends an event.
    nodes()->giveMaster(2);
    nodes()->giveMaster(-1);
    // Giving the role by id checks it against the listed nodes and logs a level 3 warning for an
    // unlisted one.
    m_handler.giveMaster("ecdis-7");
    EXPECT_TRUE(sentBridgeEvents().empty());
    EXPECT_TRUE(m_log->contains(3, "master role not given to unlisted node: ecdis-7"));

    // Row 0, the listed peer, yields one type 11 event that names ecdis-2 as master, with the SFI
    // left empty.
    nodes()->giveMaster(0);
    auto const events = sentBridgeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, 11);
    EXPECT_EQ(events[0].node.id, "ecdis-2");
    EXPECT_TRUE(events[0].node.isMaster);
    EXPECT_TRUE(events[0].node.sfi.empty());
}

TEST_F(WorkstationsTest, FlagsEmitOnlyOnARealChange)
{
    QSignalSpy master(&m_handler, &MasterSlaveHandler::isMasterChanged);
    QSignalSpy waiting(&m_handler, &MasterSlaveHandler::isWaitingForMasterChanged);
    // setProperty returns true for an existing property even when the value is unchanged. The
    // signals stay silent unless the value actually differs.
    EXPECT_TRUE(m_handler.setProperty("isMaster", false));
    EXPECT_TRUE(m_handler.setProperty("isWaitingForMaster", false));
    EXPECT_EQ(master.count() + waiting.count(), 0);
    EXPECT_TRUE(m_handler.setProperty("isWaitingForMaster", true));
    EXPECT_EQ(waiting.count(), 1);
}

} // namespace
