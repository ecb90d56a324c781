#pragma once
// Sensor data events as the sensor manager sends them (event 14), for tests that feed the module or
// the stand-in sensor manager.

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

} // namespace testsupport
