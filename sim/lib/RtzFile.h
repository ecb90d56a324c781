#pragma once
// Route files: IEC 61174 RTZ (XML) and RTZP (a zip holding the RTZ file).
//
// What RTZ has a place for goes there (route name and author, waypoints with name, turn radius
// and position, legs with cross-track limits, geometry and planned speed, departure and stay
// times); the rest of our route goes into our own "extensions" element, which other readers
// ignore. Reads RTZ 1.0 and 1.1, writes 1.1.
//
// Files come from removable media and other stations: the reader takes only a regular file (no
// link, no named pipe or device, which would hold it), refuses a DTD (no entity is
// expanded), and caps file size, element depth and waypoint count; in RTZP it reads one regular
// ".rtz" member and refuses absolute paths, "..", links and members larger than the cap,
// counting the bytes really read.

#include <velmora/routes/RouteRecords.h>

#include <QByteArray>
#include <QString>

namespace sim::rtz {

inline constexpr qint64 kMaxFileBytes = 32 * 1024 * 1024;
inline constexpr int kMaxDepth = 32;
inline constexpr int kMaxWaypoints = 10000;

// Parses RTZ text; false with the reason when the file is refused.
bool parse(QByteArray const& xml, Route& route, QString& reason);
QByteArray write(Route const& route);

// The RTZ member of an RTZP archive; false with the reason when the archive is refused.
bool unzip(QByteArray const& archive, QByteArray& xml, QString& reason);
// An archive holding "<memberName>" with the RTZ text; empty on failure.
QByteArray zip(QByteArray const& xml, QString const& memberName);

// Reads an RTZ or RTZP file (size capped before reading).
bool readFile(QString const& path, bool zipped, Route& route, QString& reason);
// Reads the file as readFile does and gives the route's version and change time: the routes
// module's readRouteFile.
bool readVersion(QString const& path, bool zipped, std::int32_t& version, std::int64_t& changeTime, QString& reason);
// Writes through a temporary file renamed into place, never through a link in the file's place;
// false (and why in `reason`, when given) when that is refused, a write, flush, sync or rename
// fails, or what took the name is not the whole file (then it is removed).
bool writeFile(QString const& path, Route const& route, bool zipped, QString* reason = nullptr);

// The route name with every character other than a letter, digit, "_" or "-" made "_".
QString fileStem(std::wstring const& routeName);

} // namespace sim::rtz
