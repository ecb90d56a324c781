#pragma once
// The stand-in sensor manager's route sensor (type 12) on the receiving side: an RRT sentence
// heard from another workstation becomes the datum of data type 22 the module reads.

#include <velmora/sensors/SensorRecords.h>

#include <memory>
#include <string>

namespace sim {

// Decodes "$--RRT,<route status>,<transfer status>,<intended application status>,<route name>,
// <version>,<current waypoint>*hh" with its checksum; text fields lose their "^hh" escapes.
// Null for anything else.
std::shared_ptr<velmora::sensors::RouteSentenceRRT> decodeRrt(std::string const& sentence);

// The datum (event 14, data type 22) of a decoded sentence from the workstation `senderSfi`; a
// non-empty block identifier makes it the announcement of a route file.
velmora::sensors::SensorDataEvent rrtEvent(std::shared_ptr<velmora::sensors::RouteSentenceRRT> rrt,
                                           std::string const& senderSfi, std::string const& blockId,
                                           std::string const& sensorId);

} // namespace sim
