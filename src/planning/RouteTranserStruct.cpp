/*
 * Converts one route exchange entry to and from its JSON object in the list files. Writing emits
 * every field in a fixed key order, with "IsAnswered" last. Reading is strict about shape: the
 * value must be an object holding all fourteen keys, with a status in range. It is lenient about
 * value types: a wrong type reads as an empty string, false or 0. Route names move between
 * std::wstring and UTF-8 through QString.
 */
#include "RouteTranserStruct.h"

#include <QString>

#include <array>
#include <limits>
#include <type_traits>

namespace velmora::ecs::gui {

using Json = nlohmann::ordered_json;

namespace {

// Keys that must all be present for an entry to be read; "IsAnswered" is absent so list files
// without it still load.
constexpr std::array<char const*, 14> kKeys{"RouteName",   "RouteVersion", "RouteChangedTime", "IsMonitored",
                                             "SenderSfi",   "ReceiverSfi",  "TimeSent",         "TimeReceived",
                                             "TransferStatus", "PathToFile", "BlockId",         "MessageId",
                                             "IsProcessed", "IsZipped"};

std::string stringOf(Json const& value)
{
    // Only a JSON string yields text; numbers, null or objects read as empty.
    return value.is_string() ? value.get<std::string>() : std::string();
}

bool boolOf(Json const& value)
{
    // Only a JSON true reads as true; the string "true" or the number 1 reads as false.
    return value.is_boolean() && value.get<bool>();
}

// A whole number within [min, max]; 0 for anything else.
template <typename T>
T wholeOf(Json const& value)
{
    // The unsigned case comes first because nlohmann reports unsigned values as integers too. For
    // T = int32, 3000000000 exceeds the maximum and reads as 0.
    if (value.is_number_unsigned()) {
        auto const number = value.get<std::uint64_t>();
        return number <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()) ? static_cast<T>(number) : T(0);
    }
    // A negative value read as an unsigned T gives 0, e.g. -1 as the message id becomes 0. A
    // floating value such as 1.5 matches neither branch and also reads as 0.
    if (value.is_number_integer()) {
        auto const number = value.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<T>)
            return number >= 0 ? static_cast<T>(number) : T(0);
        else
            return number >= std::numeric_limits<T>::min() && number <= std::numeric_limits<T>::max()
                       ? static_cast<T>(number)
                       : T(0);
    }
    return T(0);
}

} // namespace

Json rtstructToJson(RouteTranserStruct const& entry)
{
    Json object = Json::object();
    // The wide name is written as UTF-8 through QString.
    object["RouteName"] = QString::fromStdWString(entry.RouteName).toStdString();
    object["RouteVersion"] = entry.RouteVersion;
    object["RouteChangedTime"] = entry.RouteChangedTime;
    object["IsMonitored"] = entry.IsMonitored;
    object["SenderSfi"] = entry.SenderSfi;
    object["ReceiverSfi"] = entry.ReceiverSfi;
    object["TimeSent"] = entry.TimeSent;
    object["TimeReceived"] = entry.TimeReceived;
    object["TransferStatus"] = entry.TransferStatus;
    object["PathToFile"] = entry.PathToFile;
    object["BlockId"] = entry.BlockId;
    object["MessageId"] = entry.MessageId;
    object["IsProcessed"] = entry.IsProcessed;
    object["IsZipped"] = entry.IsZipped;
    // Written after the fourteen read-required keys; readers accept files with or without it.
    object["IsAnswered"] = entry.IsAnswered;
    return object;
}

std::optional<RouteTranserStruct> jsonToRTStruct(Json const& object)
{
    // Non-objects, such as numbers or arrays inside the list, are refused instead of being read as
    // an empty entry.
    if (!object.is_object())
        return std::nullopt;
    // All keys are checked before any operator[] read, since const operator[] on a missing key is
    // undefined in nlohmann::json.
    for (char const* key : kKeys) {
        if (!object.contains(key))
            return std::nullopt;
    }
    RouteTranserStruct entry;
    // The status is read and range-checked first, so an entry with status 6 or -2 is refused
    // before the rest is read.
    entry.TransferStatus = wholeOf<std::int32_t>(object["TransferStatus"]);
    if (entry.TransferStatus < RouteTranserStruct::kFirstStatus || entry.TransferStatus > RouteTranserStruct::kLastStatus)
        return std::nullopt;
    entry.RouteName = QString::fromStdString(stringOf(object["RouteName"])).toStdWString();
    entry.RouteVersion = wholeOf<std::int32_t>(object["RouteVersion"]);
    entry.RouteChangedTime = wholeOf<std::int64_t>(object["RouteChangedTime"]);
    entry.SenderSfi = stringOf(object["SenderSfi"]);
    entry.PathToFile = stringOf(object["PathToFile"]);
    entry.BlockId = stringOf(object["BlockId"]);
    entry.ReceiverSfi = stringOf(object["ReceiverSfi"]);
    entry.TimeSent = wholeOf<std::int64_t>(object["TimeSent"]);
    entry.TimeReceived = wholeOf<std::int64_t>(object["TimeReceived"]);
    entry.IsMonitored = boolOf(object["IsMonitored"]);
    entry.IsZipped = boolOf(object["IsZipped"]);
    entry.IsProcessed = boolOf(object["IsProcessed"]);
    entry.MessageId = wholeOf<std::uint64_t>(object["MessageId"]);
    // Optional key: when absent, IsAnswered keeps its default of false.
    if (auto const answered = object.find("IsAnswered"); answered != object.end())
        entry.IsAnswered = boolOf(*answered);
    return entry;
}

} // namespace velmora::ecs::gui
