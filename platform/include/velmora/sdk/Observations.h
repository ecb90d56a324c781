#pragma once
// The chart engine's records of a manual position fix: the lines of position, a computed fix as
// the observation layer draws it, a saved observation, and the calculator of the fix.

#include <QGeoCoordinate>
#include <QString>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// One line of position: a bearing and/or distance to a reference point, taken with a device.
struct LopPoint {
    double latitude = 0.0; // reference point, degrees
    double longitude = 0.0;
    double deviceX = 0.0; // the device's place on board from the CCRP, metres: along the centre plane
    double deviceY = 0.0; // across the centre plane
    QString name;         // of the reference point
    QString chartCell;    // "name:…;issue_date:…;last_update_number:…;last_update_date:0"
    float distance = std::numeric_limits<float>::quiet_NaN(); // nautical miles
    float bearing = std::numeric_limits<float>::quiet_NaN();  // degrees, from the reference point to the ship
    std::int64_t time = 0;  // seconds since the epoch, UTC
    std::int32_t kind = -1; // -1 no device, 0 radar, 1 pelorus
    QString deviceName;
    QString deviceId; // empty: no device
};

// One computed fix as the observation layer draws it.
struct ObservationPoint {
    std::string label;      // the position source at the time: "GNSS" or "DR"
    QGeoCoordinate ownShip; // own ship's logged position at the fix time
    QGeoCoordinate fix;
    std::int64_t time = 0;  // seconds since the epoch, UTC
    std::int32_t kind = 0;  // 3 all by pelorus, 5 all by radar, 50 both
};

// One saved observation as the observation layer draws it: its lines and its fix.
struct Observation {
    std::vector<LopPoint> lops;
    double latitude = 0.0; // own ship's position at the fix time
    double longitude = 0.0;
    std::int32_t gnssMode = '0';
    bool gnssModeSet = true;
    double observedLatitude = 0.0;
    double observedLongitude = 0.0;
};

// Computes a fix from lines of position. Types: 0 bearings, 1 distances, 2 distance and bearing
// to one object. Earlier lines are carried to the latest line's time with own ship's course and
// speed. Results: 0 fixed (fix and fixTime written), 1 too few lines, 2 no speed or course for a
// running fix, 3 no intersection, 4 internal error.
class IObservationCalculator {
public:
    virtual ~IObservationCalculator() = default;
    virtual int calculate(int type, std::vector<LopPoint> const& lines, QGeoCoordinate& fix,
                          std::int64_t& fixTime) = 0;
};
