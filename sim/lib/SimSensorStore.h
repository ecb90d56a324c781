#pragma once
// Where the stand-in sensor manager keeps its configurations: a JSON file, by default
// "sensor_manager/sensors.json" in the host's configuration folder. Each save replaces the file
// whole and atomically, never through a link. A file that cannot be read as configurations is kept
// aside as the module keeps its damaged files ("<file>.damaged-<UTC time>") and the store starts
// again from the seed list (sim/data/sensors.txt).
// Not thread-safe: the sensor manager calls it under its own mutex.

#include <velmora/sensors/SensorRecords.h>

#include <string>
#include <vector>

namespace sim {

class SimSensorStore {
public:
    explicit SimSensorStore(std::string path) : m_path(std::move(path)) {}

    // The stored configurations; the seed list's when the file is missing or damaged (the
    // seed list is then written at once). `error` tells why the file was not used.
    std::vector<velmora::sensors::SensorConfig> load(std::string const& seedPath, std::string& error) const;
    // False with `error` when the file could not be written (the old file then stays).
    bool save(std::vector<velmora::sensors::SensorConfig> const& sensors, std::string& error) const;

    std::string const& path() const { return m_path; }

private:
    std::string const m_path;
};

} // namespace sim
