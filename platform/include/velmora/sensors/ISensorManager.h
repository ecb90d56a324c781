#pragma once
// The sensor manager module.

#include <velmora/interface_manager/IBaseInterface.h>
#include <velmora/sensors/SensorRecords.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velmora::sensors {

// Receives the sentences of one sensor while its traces run. Called on the sensor manager's own
// threads; must not throw.
class ISensorTraceCallback {
public:
    virtual ~ISensorTraceCallback() = default;
    // The latest sentence of each kind, by sentence name, with the time it arrived.
    virtual void sortedTrace(std::map<std::string, std::pair<std::chrono::system_clock::time_point, std::string>> const& sentences) = 0;
    // One received sentence as the sensor manager read it.
    virtual void formatedTrace(std::string const& sentence) = 0;
    // One block of bytes as it came from the port.
    virtual void rawTrace(std::vector<char> const& bytes) = 0;
};

// Called from the thread that delivers dispatcher events (getSensorNameById, writeSentence) and
// from the GUI thread (everything else).
class ISensorManager : public ISharedInterface {
public:
    // Fills `sensors` with every configured sensor, in no particular order.
    virtual void getSensorConfigs(std::vector<SensorConfig>& sensors) const = 0;
    // Stores one changed configuration, found by its sensor id; true when accepted.
    virtual bool setSensorConfig(SensorConfig const& config) = 0;
    // Adds a sensor of that type with that name; true when added (the next read holds it).
    virtual bool addSensor(SensorType type, std::string const& name) = 0;
    // Deletes the sensor with that id; true when deleted.
    virtual bool deleteSensor(std::string const& sensorId) = 0;
    // The sensor types that may be added now.
    virtual void getAddableSensorTypes(std::vector<SensorType>& types) const = 0;
    // The sentences a sensor of that type can receive, by formatter name ("GGA"), with a short
    // description.
    virtual std::map<std::string, std::string> getSentenceFormatters(SensorType type) const = 0;
    // The port kinds a sensor of that type supports, by kind number, with their names.
    virtual std::map<std::int32_t, std::string> getPortKinds(SensorType type) const = 0;
    // The machine's serial device paths.
    virtual void getSerialDevices(std::vector<std::string>& paths) const = 0;
    // Whether the connection with that link key (SensorConfig::linkKey) is established.
    virtual bool getLinkState(std::string const& linkKey) const = 0;
    // Starts and stops the sentence traces of one sensor to that callback; the manager holds the
    // callback until the traces stop.
    virtual void startTraces(std::string const& sensorId, std::shared_ptr<ISensorTraceCallback> const& callback) = 0;
    virtual void stopTraces(std::string const& sensorId, std::shared_ptr<ISensorTraceCallback> const& callback) = 0;
    // Sets this workstation's own SFI (talker and four-digit number).
    virtual void setOwnSfi(std::string const& sfi) = 0;
    // The network interfaces now in use: pairs of hardware address and IPv4 address.
    virtual void networkInterfacesChanged(std::vector<std::pair<std::string, std::string>> const& interfaces) = 0;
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
    virtual std::map<TransmissionGroup, NetworkAddress> getTransmissionGroupAddresses() const = 0;
    // The address a sensor of that type uses unless it is configured otherwise.
    virtual NetworkAddress getStandardAddress(SensorType type) const = 0;
    // This workstation's own SFI (a two-letter talker and a four-digit number, e.g. "EC0001").
    virtual std::string getOwnSfi() const = 0;
    // The id of the sensor chosen as the source of that kind of datum; empty when none is.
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
