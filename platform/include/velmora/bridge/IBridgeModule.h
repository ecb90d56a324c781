#pragma once
// The bridge module between the workstations of one bridge network: it keeps the list of online
// nodes, sends heartbeats, elects the master and times out unanswered requests.

#include <velmora/interface_manager/IBaseInterface.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One workstation of the bridge network.
struct NodeInfo {
    std::int64_t timestamp = 0; // steady-clock nanoseconds when the record was made
    std::string sfi;
    std::string id; // the key by which nodes are matched; never sent by the module for itself
    std::wstring name;
    std::wstring placement;
    std::vector<std::string> ips;
    bool isMaster = false;
    std::int64_t syncFlags = 0; // bit 0 charts, bit 1 settings sets
    std::string hwid;
};

// A bridge event between workstations (event 61).
struct BridgeEvent {
    std::int32_t type = 0;
    NodeInfo node;
    bool flag = false;
    std::vector<NodeInfo> nodes;
};

// The codes of BridgeEvent::type, fixed by the bridge module.
enum BridgeEventType : std::int32_t {
    NoMaster = 0,
    Heartbeat = 1,
    NodeOffline = 2,
    MasterAssigned = 3,
    MasterLost = 4,
    MasterRequest = 5,
    MasterRequestReply = 6,
    MasterRequestTimeout = 7,
    NodeInfoUpdate = 9,
    TakeMaster = 10,
    GiveMaster = 11,
};

// Called from the GUI thread.
class IBridgeModule : public ISharedInterface {
public:
    // Fills `nodes` with one entry per online node, keyed by a text of the bridge module.
    virtual bool getOnlineNodes(std::map<std::string, NodeInfo>& nodes) = 0;
};
