#pragma once
// The stand-in bridge module between workstations: this station and one scripted second
// workstation ("ECDIS.2", SFI EC0002) on the same bridge network. It keeps the online nodes,
// answers the online-nodes question, sends a heartbeat every few seconds and an offline report
// when the second station leaves, and plays the bridge side of event 61:
//
//   from this station     the bridge answers
//   9  node information   the first one: 3 naming the master it starts with (this station, or
//                         the second one when started as backup); later ones are only kept
//   5  master request     no master: 3 to this station; the second station is master: passed
//                         to it, which accepts (6 true, then 3) or refuses (6 false) after a
//                         second, or stays silent (7 after the request time-out)
//   10 take master        no master: 3 to this station
//   11 give master        to the second station: 3 with flag false naming it
//
// Its own events carry the source name "bridge"; it acts only on events of the module's source
// "master_slave_handler". Called on the dispatcher's thread and from the GUI thread.

#include "SimScheduler.h"

#include <velmora/bridge/IBridgeModule.h>
#include <velmora/event_dispatch/IEventDispatcher.h>

#include <chrono>
#include <memory>
#include <mutex>

namespace sim {

class SimEventDispatcher;

class SimBridgeModule : public IBridgeModule, public velmora::event_dispatch::IEventHandler {
public:
    static constexpr char kSource[] = "bridge";
    static constexpr char kSelfId[] = "ecdis-1";
    static constexpr char kPeerId[] = "ecdis-2";

    enum class PeerReply { Accept, Refuse, Silent };
    struct Timing {
        std::chrono::milliseconds heartbeat{5000};
        std::chrono::milliseconds peerReply{1000};
        std::chrono::milliseconds requestTimeout{3000};
    };

    SimBridgeModule(std::weak_ptr<SimEventDispatcher> dispatcher, bool selfMaster, Timing timing);
    SimBridgeModule(std::weak_ptr<SimEventDispatcher> dispatcher, bool selfMaster)
        : SimBridgeModule(std::move(dispatcher), selfMaster, Timing{})
    {
    }

    InterfaceInfo const& interfaceInfo() const override;
    bool getOnlineNodes(std::map<std::string, NodeInfo>& nodes) override;

    void onEvent(int eventId, velmora::event_dispatch::EventIdentity const& identity,
                 std::any const& payload) override;
    std::shared_ptr<velmora::event_dispatch::ISynchronizationContext> getSynchronizationContext() const override
    {
        return nullptr;
    }
    bool isEventAcceptable(int eventId) const override;

    // Starts the heartbeats.
    void start();

    // For the tests: how the second station answers a master request, and whether it is online.
    void setPeerReply(PeerReply reply);
    void setPeerOnline(bool online);
    // The id of the master ("" without one) and this station as it last described itself.
    std::string masterId() const;
    NodeInfo selfNode() const;

private:
    void handle(BridgeEvent const& event);
    void assignMaster(std::string const& id);
    void heartbeat();
    void send(BridgeEvent const& event);
    NodeInfo peerLocked() const;
    std::vector<NodeInfo> onlineLocked() const;

    std::weak_ptr<SimEventDispatcher> m_dispatcher;
    Timing const m_timing;
    mutable std::mutex m_mutex;
    NodeInfo m_self;
    bool m_selfAnnounced = false;
    bool m_startsAsMaster = true;
    std::string m_master;
    bool m_peerOnline = true;
    PeerReply m_peerReply = PeerReply::Accept;
    SimScheduler m_scheduler; // last: its thread stops before the members it uses go
};

} // namespace sim
