#pragma once
// The sensor manager module.

#include <velmora/interface_manager/IBaseInterface.h>
#include <velmora/sensors/SensorRecords.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace velmora::sensors {

// Called from the thread that delivers dispatcher events (getSensorNameById, writeSentence) and
// from the GUI thread (everything else).
class ISensorManager : public ISharedInterface {
public:
    // Fills `sensors` with every configured sensor, in no particular order.
    virtual void getSensorConfigs(std::vector<SensorConfig>& sensors) const = 0;
    // Stores one changed configuration, found by its sensor id; true when accepted.
    virtual bool setSensorConfig(SensorConfig const& config) = 0;
    // Queues one complete sentence for output to that sensor; the message number of the write,
    // 0 when refused.
    virtual std::uint64_t writeSentence(std::string const& sensorId, std::string const& sentence) = 0;
    // Queues a file on the local disk for transfer to one sensor; the message number, 0 when
    // refused. The outcome arrives as a write status event (18) carrying the same number; the
    // file must stay on disk until then.
    virtual std::uint64_t writeFile(std::string const& sensorId, std::string const& path,
                                    WriteOptions const& options) = 0;
    // Queues data for output to that sensor: with option Binary true the path of a file on the
    // local disk (reported later as event 18 with the same number; the file must stay until
    // then), else a sentence. The message number, 0 when refused.
    virtual std::uint64_t writeToSensor(std::string const& sensorId, std::string const& data,
                                        WriteOptions const& options) = 0;
    // The talker identifiers heard regularly on the network, in the manager's order.
    virtual std::vector<std::string> getTalkers() const = 0;
    // This machine's network interfaces, in the manager's order.
    virtual std::vector<IpInterface> getIpInterfaces() const = 0;
    // The multicast addresses of the IEC 61162-450 transmission groups, by group number
    // (0 "MISC" to 38 "RRUDP5").
    virtual std::map<std::int32_t, NetworkAddress> getTransmissionGroupAddresses() const = 0;
    // The address a sensor of that type uses unless it is configured otherwise.
    virtual NetworkAddress getStandardAddress(SensorType type) const = 0;
    // This workstation's own SFI (a two-letter talker and a four-digit number, e.g. "EC0001").
    virtual std::string getOwnSfi() const = 0;
    // The id of the sensor that now supplies that kind of datum; empty when none does.
    virtual std::string getActiveSensorId(SensorType type, SensorDatatype datatype) const = 0;
    // The configured name of that sensor; empty for an unknown one.
    virtual std::string getSensorNameById(std::string const& sensorId) const = 0;
    // The manual heading (degrees) and speed through the water (knots); each in use while its
    // flag is set.
    virtual ManualHeading getManualHeading() const = 0;
    virtual ManualSpeed getManualSpeed() const = 0;

    // Dead reckoning. Corrections: latitude and longitude and heading in degrees, speed in knots.
    virtual void setPositionCorrection(double latitude, double longitude) = 0;
    virtual void setHeadingCorrection(double heading) = 0;
    virtual void setSpeedCorrection(double speed) = 0;
    virtual void getPositionCorrection(double& latitude, double& longitude) const = 0;
    virtual void getHeadingCorrection(double& heading) const = 0;
    virtual void getSpeedCorrection(double& speed) const = 0;
    virtual void setManualPosition(ManualPosition const& position) = 0;
    virtual ManualPosition getManualPosition() const = 0;
    virtual void setManualHeading(ManualHeading const& heading) = 0;
    virtual void setManualSpeed(ManualSpeed const& speed) = 0;
    virtual void setDriftData(DriftData const& drift) = 0;
    virtual DriftData getDriftData() const = 0;
    // The drift timer: kDriftTimerOff when off, -n with n seconds left, 0 or more when run out.
    virtual std::int32_t driftTimerState() const = 0;
    static constexpr std::int32_t kDriftTimerOff = -2147483647 - 1;
    virtual bool isDeadReckoningActive() const = 0;
};

} // namespace velmora::sensors
