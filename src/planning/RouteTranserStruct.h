#pragma once
// One exchange of one route with one other workstation, as the route exchange lists keep it,
// and its JSON form in "sentRoutes.json" and "receivedRoutes.json". Plain value; any thread.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace velmora::ecs::gui {

// The field names are those of the list files' keys.
struct RouteTranserStruct {
    // -1 file arrived, not yet announced; 0 waiting; 1 received; 2 rejected; 3 not compatible;
    // 4 transfer error; 5 no answer in time.
    std::int32_t TransferStatus = -1;
    std::wstring RouteName;
    std::int32_t RouteVersion = 1;
    std::int64_t RouteChangedTime = 0; // seconds since the epoch
    std::string SenderSfi;             // received entries
    std::string PathToFile;            // UTF-8 path
    std::string BlockId;               // received entries: "N" and the block number in hex
    std::string ReceiverSfi;           // sent entries
    std::int64_t TimeSent = 0;         // seconds since the epoch
    std::int64_t TimeReceived = 0;     // seconds since the epoch
    bool IsMonitored = false;
    bool IsZipped = false;
    bool IsProcessed = false;
    // Sent entries: the file write's message number, all ones once the announcement went out.
    // Received entries: unused, 0.
    std::uint64_t MessageId = 0;
    // Sent entries: the receiver has answered, so the reply time-out no longer applies. Kept in
    // the list file under "IsAnswered"; a file written before it existed reads as not answered.
    bool IsAnswered = false;

    static constexpr std::int32_t kFirstStatus = -1;
    static constexpr std::int32_t kLastStatus = 5;
    static constexpr std::uint64_t kAnnounced = ~std::uint64_t(0);
};

// The fourteen keys in the list files' order, then "IsAnswered".
nlohmann::ordered_json rtstructToJson(RouteTranserStruct const& entry);
// Nothing when one of the fourteen keys is missing or the status lies outside -1 to 5. Version and status read as
// 32-bit numbers, the times and the message number as 64-bit ones; a value that is not a whole
// number in range reads as 0.
std::optional<RouteTranserStruct> jsonToRTStruct(nlohmann::ordered_json const& object);

} // namespace velmora::ecs::gui
