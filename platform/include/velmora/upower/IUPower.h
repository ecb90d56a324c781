#pragma once
// The system's power service (UPower on the system D-Bus) as the module reads it: whether the service
// answers, whether the machine runs on battery, and the properties of its power devices.
// The reads are made on the GUI thread and answer at once: an implementation that has to ask the
// service over the bus answers from what it learned before, so its values may lag the service.

#include <optional>
#include <string>
#include <vector>

namespace velmora::upower {

// The service's numbers for a device's "Type" and "State" properties.
enum class DeviceType { Unknown = 0, LinePower = 1, Battery = 2 };
enum class DeviceState { Unknown = 0, Charging = 1, Discharging = 2, Empty = 3, FullyCharged = 4,
                         PendingCharge = 5, PendingDischarge = 6 };

struct PowerDevice {
    int type = 0;              // DeviceType
    int state = 0;             // DeviceState
    double percentage = 0.0;   // 0 to 100
    long long timeToEmpty = 0; // seconds, 0 when unknown
    long long timeToFull = 0;  // seconds, 0 when unknown
};

class IUPower {
public:
    virtual ~IUPower() = default;

    // Whether the service is registered on the bus and answers.
    virtual bool available() = 0;
    // The service's "OnBattery" property; false when it cannot be read.
    virtual bool onBattery() = 0;
    // Object paths of the devices the service knows, in its order.
    virtual std::vector<std::string> devices() = 0;
    // A device's properties; empty when the device is gone or cannot be read.
    virtual std::optional<PowerDevice> device(std::string const& path) = 0;
};

} // namespace velmora::upower
