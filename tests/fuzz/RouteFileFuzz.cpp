// Route files from removable media and other stations: RTZ text, and RTZP archives (a leading
// byte 'Z' makes the rest an archive).

#include "FuzzSupport.h"

#include "RtzFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    fuzzsupport::initialize();
    QByteArray const bytes(reinterpret_cast<char const*>(data), static_cast<int>(size));
    Route route;
    QString reason;
    bool read = false;
    if (bytes.startsWith('Z')) {
        QByteArray xml;
        read = sim::rtz::unzip(bytes.mid(1), xml, reason) && sim::rtz::parse(xml, route, reason);
    } else {
        read = sim::rtz::parse(bytes, route, reason);
    }
    if (read && int(route.waypoints.size()) > sim::rtz::kMaxWaypoints)
        std::abort();
    if (!read && reason.isEmpty())
        std::abort(); // a refusal always says why
    return 0;
}
