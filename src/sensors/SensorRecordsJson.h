#pragma once
// The JSON form of the sensor records this module creates (manual heading and speed, the datum
// record that clears own ship's datum).

#include <velmora/sensors/SensorRecords.h>

#include <nlohmann/json.hpp>

namespace velmora::sensors {

void to_json(nlohmann::json& json, GnssDatumData const& data);
void to_json(nlohmann::json& json, SpeedTroughWater const& data);
void to_json(nlohmann::json& json, CompassHeading const& data);

} // namespace velmora::sensors
