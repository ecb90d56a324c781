// The route exchange's outside input: the list files ("sentRoutes.json", "receivedRoutes.json")
// as the model reads them, and each line as an RRT sentence heard by the stand-in route sensor.
// What is accepted must survive writing and reading again unchanged, and an entry's file counts as
// spooled only when its path really leads into the spool folder.

#include "FuzzSupport.h"

#include "SimRouteSensor.h"
#include "core/GuardedPaths.h"
#include "planning/RouteTranserStruct.h"

#include <kalvrin/nmea/NmeaData.h>

#include <QDir>

#include <cstdlib>
#include <string>

namespace {

using velmora::ecs::gui::RouteTranserStruct;

void readList(std::string const& text)
{
    auto const document = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!document.is_array())
        return;
    for (auto const& object : document) {
        std::optional<RouteTranserStruct> const entry = velmora::ecs::gui::jsonToRTStruct(object);
        if (!entry)
            continue;
        if (entry->TransferStatus < RouteTranserStruct::kFirstStatus || entry->TransferStatus > RouteTranserStruct::kLastStatus)
            std::abort();
        QString const path = QString::fromStdString(entry->PathToFile);
        if (velmora::ecs::liesInside(path, QStringLiteral("/opt/velmora/orvane/var/spool/sentRoutes")) &&
            (!QDir::cleanPath(path).startsWith(QLatin1String("/opt/velmora/orvane/var/spool/sentRoutes/")) ||
             path.split(QLatin1Char('/')).contains(QStringLiteral(".."))))
            std::abort();
        // As the model saves a list: bytes that are not UTF-8 are replaced, never thrown on.
        std::optional<RouteTranserStruct> const again =
            velmora::ecs::gui::jsonToRTStruct(nlohmann::ordered_json::parse(
                velmora::ecs::gui::rtstructToJson(*entry).dump(4, ' ', false, nlohmann::json::error_handler_t::replace)));
        if (!again || again->TransferStatus != entry->TransferStatus || again->MessageId != entry->MessageId ||
            again->TimeSent != entry->TimeSent || again->RouteChangedTime != entry->RouteChangedTime ||
            again->IsAnswered != entry->IsAnswered)
            std::abort();
    }
}

void hearSentence(std::string const& line)
{
    auto const rrt = sim::decodeRrt(line);
    if (!rrt)
        return;
    kalvrin::nmea::data::NmeaRRT record;
    record.talker = "$" + rrt->talker;
    record.routeStatus = rrt->routeStatus;
    record.transferStatus = rrt->transferStatus;
    record.intendedAppStatus = static_cast<kalvrin::nmea::data::NmeaRRT::IntendedAppStatus>(rrt->intendedAppStatus);
    record.routeName = rrt->routeName;
    record.routeVersion = rrt->routeVersion;
    record.currentWaypoint = rrt->currentWaypoint;
    std::string const sentence = record.serialize();
    if (sentence.empty())
        return; // longer than a sentence may be once escaped
    auto const again = sim::decodeRrt(sentence);
    if (!again || again->routeName != rrt->routeName || again->routeVersion != rrt->routeVersion ||
        again->currentWaypoint != rrt->currentWaypoint || again->routeStatus != rrt->routeStatus ||
        again->transferStatus != rrt->transferStatus || again->intendedAppStatus != rrt->intendedAppStatus)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    fuzzsupport::initialize();
    std::string const text(reinterpret_cast<char const*>(data), size);
    readList(text);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        hearSentence(text.substr(start, end - start));
        start = end + 1;
    }
    return 0;
}
