#pragma once
// The sensor manager's GNSS records that own ship keeps: mode indicators and the datum.

#include <velmora/sensors/SensorRecords.h>

#include <climits>
#include <cstdint>
#include <string>

namespace velmora::sensors {

// The NMEA mode indicator of a position, course or heading; NoModeIndicator before the first.
enum GnssModeIndicator : std::int32_t {
    Autonomous = 'A',
    Differential = 'D',
    Estimated = 'E',
    FloatRtk = 'F',
    Manual = 'M',
    NotValid = 'N',
    Precise = 'P',
    Rtk = 'R',
    Simulator = 'S',
    NoModeIndicator = INT_MAX,
};

// A datum sentence. localDatum: 0 WGS-84, 1 WGS-72, 2 SGS-85, 3 PZ-90, 4 user datum, 5 SK-42,
// INT_MAX none.
class GnssDatumData : public SensorData {
public:
    SensorType type() const override { return Position; }
    SensorDatatype dataType() const override { return Datum; }
    bool isValid() const override { return localDatum != INT_MAX; }
    std::string serialize() const override { return "localDatum=" + std::to_string(localDatum); }

    std::int32_t localDatum = INT_MAX;
};

} // namespace velmora::sensors
