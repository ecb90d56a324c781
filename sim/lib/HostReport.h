#pragma once
// What the stand-ins hold, written by ecs-host at quit (--report FILE) as one JSON object:
//   "ownShip": the last own-ship state the module gave the chart engine ("latitude", "longitude",
//              "heading", "cog" in degrees, "sog" in knots, "hdop"; null when never given),
//   "alerts": the alert manager's alerts ("id", "key", "text", "state"),
//   "nmea": the counts of the replayed capture ("lines", "delivered", "rejected", "checksumFailed")
//           and "seconds" from its start to its last line (or to the report while it runs),
//   "sentencesWritten": how many sentences the module handed the sensor manager to write,
//   "filesWritten": how many files (screenshots and chart lists for the recorder) it took.
//   "aisTargets": the AIS manager's targets ("id", "mmsi", "latitude", "longitude", "name"; the
//                 position null until one is known, the name null when there is none),
//   "arpaTargets": the ARPA manager's tracks in the same form without "mmsi".
// An id is a JSON integer when it fits 53 bits (a double holds it exactly), else its decimal
// text; an MMSI is always an integer.
// The keys are never renamed once written; later stand-ins add keys of their own.

#include <QJsonObject>
#include <QString>

namespace sim {

class SimBridge;

QJsonObject hostReport(SimBridge& bridge);
// Writes the report atomically; false with `error` when the file cannot be written.
bool writeHostReport(SimBridge& bridge, QString const& path, QString& error);

} // namespace sim
