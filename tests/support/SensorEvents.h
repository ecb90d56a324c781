#pragma once
// Sensor data events as the sensor manager sends them (event 14), for tests that feed the module or
// the stand-in sensor manager, and the sensor configurations it holds.

#include <velmora/sensors/SensorRecords.h>

#include <memory>
#include <string>
#include <utility>

namespace testsupport {

inline velmora::sensors::SensorDataEvent sensorEvent(velmora::sensors::SensorDatatype datatype,
                                                     std::shared_ptr<velmora::sensors::SensorData> data,
                                                     std::string sensorId = "gnss-1")
{
    velmora::sensors::SensorDataEvent event;
    event.datatype = datatype;
    event.data = std::move(data);
    event.sensorId = std::move(sensorId);
    return event;
}

// A position fix of a GNSS receiver.
inline velmora::sensors::SensorDataEvent gnssFix(double latitude, double longitude,
                                                 velmora::sensors::GnssModeIndicator mode = velmora::sensors::Autonomous,
                                                 std::string sensorId = "gnss-1")
{
    auto record = std::make_shared<velmora::sensors::GnssLatLon>();
    record->latitude = latitude;
    record->longitude = longitude;
    record->modeIndicator = mode;
    return sensorEvent(velmora::sensors::LatLon, std::move(record), std::move(sensorId));
}

inline velmora::sensors::SensorDataEvent gnssHdop(float value, std::string sensorId = "gnss-1")
{
    auto record = std::make_shared<velmora::sensors::GnssHdop>();
    record->hdop = value;
    return sensorEvent(velmora::sensors::Hdop, std::move(record), std::move(sensorId));
}

// A heading datum with the sentence it came from ("HDT", "$HEHDT,...").
inline velmora::sensors::SensorDataEvent headingSentence(std::string sensorId, std::string formatter, std::string sentence)
{
    auto record = std::make_shared<velmora::sensors::CompassHeading>();
    record->formatter = std::move(formatter);
    record->sentence = std::move(sentence);
    return sensorEvent(velmora::sensors::Course, std::move(record), std::move(sensorId));
}

// A configured sensor; its link key is its id.
inline velmora::sensors::SensorConfig sensorConfig(velmora::sensors::SensorType type, std::string id,
                                                   std::string name = {}, std::uint64_t priority = 0)
{
    velmora::sensors::SensorConfig config;
    config.type = type;
    config.linkKey = id;
    config.id = std::move(id);
    config.name = std::move(name);
    config.priority = priority;
    return config;
}

} // namespace testsupport
