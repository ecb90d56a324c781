#pragma once
// The sensor manager's records as its events carry them.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace velmora::sensors {

// Kind of sensor; 18 marks a record that was not filled.
enum SensorType : std::int32_t {
    Position = 0,
    Heading = 1,
    AIS = 2,
    Echo = 3,
    ARPA = 4,
    BAM = 5,
    SpeedLog = 6,
    BNWAS = 7,
    Pelorus = 8,
    VDR = 11,
    RoutesSensor = 12,
    DSCRadio = 13,
    NAVTEX = 14,
    Weather = 15,
    SFITransmitter = 17,
    UnknownSensorType = 18,
};

// Kind of datum; 33 marks a record that was not filled.
enum SensorDatatype : std::int32_t {
    LatLon = 0,
    DateTime = 1,
    Datum = 2,
    CogSog = 3,
    Hdop = 4,
    Deviation = 5,
    MagneticVariation = 6,
    Course = 7,
    OwnshipData = 8,
    AisTargetsData = 9,
    Depth = 10,
    WaterTemperature = 12,
    RadarParameters = 13,
    RadarTargetsMessage = 14,
    RadarTargetsData = 15,
    RadarTargetInfo = 16,
    RadarTargetPosition = 17,
    BamHeartbeat = 18,
    BamAcknowledge = 19,
    STW = 20,
    ROT = 21,
    RRT = 22,
    DistressInfo = 23,
    DistressAdditionalInfo = 24,
    UswRadioTargetInfo = 25,
    BnwasData = 26,
    AisTextMessage = 27,
    AisTextMessageAck = 28,
    NavtexMessage = 29,
    Anemometer = 30,
    NSR = 31,
    UnknownDatatype = 33,
};

// Base of every decoded datum; the data classes derive from it.
class SensorData {
public:
    virtual ~SensorData() = default;
    virtual SensorType type() const = 0;
    virtual SensorDatatype dataType() const = 0;
    virtual bool isValid() const = 0;
    virtual std::string serialize() const = 0;

    bool hasChecksum = false;
    bool checksumValid = false;
    std::string sentence; // the source sentence as received
};

// One datum as published (event 14).
struct SensorDataEvent {
    SensorDatatype datatype = UnknownDatatype;
    std::shared_ptr<SensorData> data;
    std::string sensorId;
    bool fromMaster = false;
    bool published = true;
    std::int64_t time = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count(); // milliseconds since the epoch
};

// A change of the sensor that supplies a kind of datum (event 13).
struct SwitchSensor {
    SensorType sensorType = UnknownSensorType;
    SensorDatatype datatype = UnknownDatatype;
    std::string previousSensorId;
    std::string currentSensorId; // empty when no sensor supplies the kind any more
};

// Configuration of one sensor (event 20).
struct SensorConfig {
    SensorType type = UnknownSensorType;
    std::string id;
    std::string name;
    bool enabled = false;
    std::uint64_t priority = 0; // a smaller number first
    float positionX = 0.0f;     // antenna position from the CCRP, along the centre plane
    float positionY = 0.0f;     // antenna position from the CCRP, across the centre plane
};

// A sensor that was deleted (event 22).
struct SensorInfo {
    SensorType type = UnknownSensorType;
    std::string id;
};

// A trouble of one sensor (events 23 and 24).
struct SensorTrouble {
    std::string sensorId;
    std::int32_t kind = 0; // 0 to 9
    SensorDatatype datatype = UnknownDatatype;
    std::string description;
};

// Keys of the properties of a file transfer.
enum class MEIProperty : std::int32_t {
    SenderSfi = 0,
    FileName = 1,
    FileType = 2,
    BlockNumber = 10,
};
using MEIValue = std::variant<std::string, unsigned char, std::vector<std::string>, unsigned int, long>;
using MEIProperties = std::map<MEIProperty, MEIValue>;

// A file received from a device.
struct BinaryFileData {
    std::string path; // the received file on the local disk
    MEIProperties properties;
};

// A received file (event 16).
struct SensorBinaryDataEvent {
    std::shared_ptr<BinaryFileData> data;
    std::string sensorId;
};

// Base of the discrepancies between two sensors of one data kind; kind() is a sensor type.
class SensorDataDifference {
public:
    virtual ~SensorDataDifference() = default;
    virtual SensorType kind() const = 0;
};

// A discrepancy between sensors (event 17).
struct SensorDataDifferenceEvent {
    SensorDatatype datatype = UnknownDatatype;
    std::shared_ptr<SensorDataDifference> difference;
    std::string sensorId;
};

// The outcome of a write request to a sensor output (event 18).
struct SensorWriteStatus {
    std::string sensorId;
    std::string description;
    std::uint64_t messageNumber = 0; // the number the write request returned
    bool success = false;
    MEIProperties properties;
};

// Whether the master workstation supplies data of a kind (event 66).
struct SensorStatusEvent {
    SensorDatatype datatype = UnknownDatatype;
    bool available = false;
};

} // namespace velmora::sensors
