/*
 * Simulates the master/slave handler between this workstation and one scripted peer workstation.
 * It reacts to bridge events from the handler's source on the event dispatcher and answers with
 * bridge events of its own, sent through `send`. The own node, peer online state, master id and
 * peer reply policy share one mutex. Delayed replies and the heartbeat loop run through
 * `m_scheduler`. Methods that assign a master release the mutex first, because `assignMaster`
 * locks it again.
 */
#include "SimBridgeModule.h"

#include "SimEventDispatcher.h"

#include <velmora/InterfaceIds.h>

namespace sim {

namespace {

// `onEvent` acts only on events whose identity carries this source name.
constexpr char kModuleSource[] = "master_slave_handler";

} // namespace

SimBridgeModule::SimBridgeModule(std::weak_ptr<SimEventDispatcher> dispatcher, bool selfMaster, Timing timing)
    : m_dispatcher(std::move(dispatcher)), m_timing(timing), m_startsAsMaster(selfMaster)
{
    m_self.id = kSelfId;
    m_self.ips = {"192.0.2.11"};
}

InterfaceInfo const& SimBridgeModule::interfaceInfo() const
{
    static InterfaceInfo const info{"0", velmora::interface_ids::kBridge, "IBridgeModule", "v1.0.0",
                                    "simulated IBridgeModule", {}};
    return info;
}

NodeInfo SimBridgeModule::peerLocked() const
{
    NodeInfo peer;
    // The timestamp is taken on each call, so every report and heartbeat carries the current
    // steady-clock count.
    peer.timestamp = std::chrono::steady_clock::now().time_since_epoch().count();
    peer.sfi = "EC0002";
    peer.id = kPeerId;
    peer.name = L"ECDIS.2";
    peer.placement = L"Bridge wing";
    peer.ips = {"192.0.2.12", "198.51.100.12"};
    // The peer reports itself as master only while `m_master` holds its id.
    peer.isMaster = m_master == kPeerId;
    peer.syncFlags = 3;
    peer.hwid = "5f3a-0002";
    return peer;
}

// Empty while the peer is offline, else the peer alone; the own node is never listed.
std::vector<NodeInfo> SimBridgeModule::onlineLocked() const
{
    if (!m_peerOnline)
        return {};
    return {peerLocked()};
}

bool SimBridgeModule::getOnlineNodes(std::map<std::string, NodeInfo>& nodes)
{
    // Adds to the caller's map without clearing it, and always reports success.
    std::lock_guard lock(m_mutex);
    for (NodeInfo const& node : onlineLocked())
        nodes[node.id] = node;
    return true;
}

bool SimBridgeModule::isEventAcceptable(int eventId) const
{
    return eventId == velmora::event_dispatch::BridgeEventReceived;
}

void SimBridgeModule::onEvent(int eventId, velmora::event_dispatch::EventIdentity const& identity,
                              std::any const& payload)
{
    if (eventId != velmora::event_dispatch::BridgeEventReceived || identity.source != kModuleSource)
        return;
    // A payload of any other type is ignored.
    if (auto const* event = std::any_cast<BridgeEvent>(&payload))
        handle(*event);
}

void SimBridgeModule::handle(BridgeEvent const& event)
{
    // A `unique_lock` lets branches unlock before `assignMaster`, which takes `m_mutex` itself.
    std::unique_lock lock(m_mutex);
    switch (event.type) {
    case NodeInfoUpdate: {
        m_self.sfi = event.node.sfi;
        m_self.name = event.node.name;
        m_self.placement = event.node.placement;
        bool const first = !m_selfAnnounced;
        m_selfAnnounced = true;
        if (first) {
            // The first announcement picks the master. With `selfMaster` false and the peer
            // online, the peer becomes master; otherwise this node does.
            std::string const master = m_startsAsMaster || !m_peerOnline ? kSelfId : kPeerId;
            lock.unlock();
            assignMaster(master);
        }
        break;
    }
    case MasterRequest:
        if (m_master.empty()) {
            lock.unlock();
            assignMaster(kSelfId);
        } else if (m_master == kPeerId) {
            switch (m_peerReply) {
            case PeerReply::Accept:
                m_scheduler.after(m_timing.peerReply, [this] {
                    BridgeEvent reply;
                    reply.type = MasterRequestReply;
                    reply.flag = true;
                    send(reply);
                    // An accepting peer replies with `flag` true, then this node is assigned,
                    // which sends `MasterAssigned` as well.
                    assignMaster(kSelfId);
                });
                break;
            case PeerReply::Refuse:
                m_scheduler.after(m_timing.peerReply, [this] {
                    BridgeEvent reply;
                    reply.type = MasterRequestReply;
                    send(reply);
                });
                break;
            case PeerReply::Silent:
                // A silent peer sends nothing; only a `MasterRequestTimeout` follows, after
                // `requestTimeout`.
                m_scheduler.after(m_timing.requestTimeout, [this] {
                    BridgeEvent timeout;
                    timeout.type = MasterRequestTimeout;
                    send(timeout);
                });
                break;
            }
        }
        break;
    case TakeMaster:
        if (m_master.empty()) {
            lock.unlock();
            assignMaster(kSelfId);
        }
        break;
    case GiveMaster:
        // Master passes to the peer only if this node holds it, the event names the peer, and the
        // peer is online.
        if (m_master == kSelfId && event.node.id == kPeerId && m_peerOnline) {
            lock.unlock();
            assignMaster(kPeerId);
        }
        break;
    default:
        break;
    }
}

void SimBridgeModule::assignMaster(std::string const& id)
{
    BridgeEvent event;
    {
        std::lock_guard lock(m_mutex);
        m_master = id;
        event.type = MasterAssigned;
        event.flag = id == kSelfId;
        // The node copy is built under the lock, so it matches the id just stored; sending waits
        // until the lock is released.
        event.node = id == kSelfId ? m_self : peerLocked();
    }
    send(event);
}

void SimBridgeModule::start()
{
    m_scheduler.after(m_timing.heartbeat, [this] { heartbeat(); });
}

void SimBridgeModule::heartbeat()
{
    BridgeEvent event;
    {
        std::lock_guard lock(m_mutex);
        // The heartbeat chain ends when the peer is offline; `setPeerOnline(true)` starts it
        // again.
        if (!m_peerOnline)
            return;
        event.type = Heartbeat;
        event.node = peerLocked();
        event.nodes = onlineLocked();
    }
    send(event);
    m_scheduler.after(m_timing.heartbeat, [this] { heartbeat(); });
}

void SimBridgeModule::setPeerReply(PeerReply reply)
{
    std::lock_guard lock(m_mutex);
    m_peerReply = reply;
}

void SimBridgeModule::setPeerOnline(bool online)
{
    BridgeEvent report;
    bool masterLost = false;
    {
        std::lock_guard lock(m_mutex);
        // An unchanged state sends nothing.
        if (m_peerOnline == online)
            return;
        m_peerOnline = online;
        report.type = online ? Heartbeat : NodeOffline;
        report.node = peerLocked();
        report.nodes = onlineLocked();
        // Losing the peer while it is master clears `m_master`, so a later `MasterRequest` or
        // `TakeMaster` assigns this node.
        masterLost = !online && m_master == kPeerId;
        if (masterLost)
            m_master.clear();
    }
    send(report);
    if (masterLost) {
        BridgeEvent lost;
        lost.type = MasterLost;
        send(lost);
    }
    if (online)
        start();
}

std::string SimBridgeModule::masterId() const
{
    std::lock_guard lock(m_mutex);
    return m_master;
}

NodeInfo SimBridgeModule::selfNode() const
{
    std::lock_guard lock(m_mutex);
    return m_self;
}

void SimBridgeModule::send(BridgeEvent const& event)
{
    // The dispatcher is held weakly; once it is gone, events are dropped.
    if (auto dispatcher = m_dispatcher.lock()) {
        auto identity = velmora::event_dispatch::EventIdentity::empty();
        identity.source = kSource;
        dispatcher->send(velmora::event_dispatch::BridgeEventReceived, std::any(event), identity);
    }
}

} // namespace sim
