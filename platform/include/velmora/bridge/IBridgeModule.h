#pragma once
// The bridge module between workstations; no module hands it over yet.

#include <cstdint>
#include <string>
#include <vector>

// One workstation of the bridge network.
struct NodeInfo {
    std::uint64_t id = 0;
    std::string name;
    std::string type;
    std::wstring deviceName;
    std::wstring location;
    std::vector<std::string> addresses;
    bool master = false;
    std::uint64_t lastSeen = 0;
    std::string version;
};

// A bridge event between workstations (event 61).
struct BridgeEvent {
    std::int32_t type = 0;
    NodeInfo node; // the sending node
    bool flag = false;
    std::vector<NodeInfo> nodes;
};

class IBridgeModule {
public:
    virtual ~IBridgeModule() = default;
};
