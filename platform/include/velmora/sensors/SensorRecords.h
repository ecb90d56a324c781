#pragma once
// The sensor manager's records as its events carry them.

#include <any>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace velmora::sensors {

// What a sensor can deliver: no ship is faster than 102.2 kn or turns twice a minute; the
// standard's longest sentence, and the room a tag block before it may take.
inline constexpr double kMaxSpeedKnots = 102.2;
inline constexpr double kMaxRateOfTurn = 720.0;
inline constexpr std::size_t kMaxSentenceLength = 82;
inline constexpr std::size_t kMaxTagBlockLength = 80;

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
    DistressInfoData = 23,
    DistressAdditionalInfoData = 24,
    UswRadioTargetInfoData = 25,
    BnwasData = 26,
    AisTextMessageData = 27,
    AisTextMessageAckData = 28,
    NavtexMessage = 29,
    Anemometer = 30,
    NSR = 31,
    UnknownDatatype = 33,
};

// The NMEA mode indicator letter, held as its character code; NoModeIndicator before the first.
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
    DataNotValid = 'V',
    NoModeIndicator = 2147483647,
};

// Base of every decoded datum; the data classes derive from it.
class SensorData {
public:
    virtual ~SensorData() = default;
    virtual SensorType type() const = 0;
    virtual SensorDatatype dataType() const = 0;
    virtual bool isValid() const = 0;
    virtual std::string serialize() const = 0;

    using TagValue = std::variant<std::string, std::int64_t, double>;
    static constexpr std::int32_t kNotSet = 2147483647;

    bool hasChecksum = false;
    bool checksumValid = false;
    std::string sentence;  // the source sentence as received
    std::string talker;    // the sentence's talker identifier, e.g. "GP"
    std::string formatter; // the sentence formatter, e.g. "GGA"
    std::map<std::string, TagValue> tags; // the tag block's parameters
    std::int32_t quality = kNotSet;       // the fix quality of a position
    std::int32_t satellites = kNotSet;
    std::int32_t referenceStation = kNotSet;
};

// The common answers of a data class: its sensor type and kind, valid unless it says otherwise,
// and the source sentence as its serialised form (the manager's own records keep no more).
template <SensorType Type, SensorDatatype Kind>
class SensorDataOf : public SensorData {
public:
    SensorType type() const override { return Type; }
    SensorDatatype dataType() const override { return Kind; }
    bool isValid() const override { return true; }
    std::string serialize() const override { return sentence; }
};

// 'V' and 'N' mark data that are not valid.
inline bool isValidMode(GnssModeIndicator mode) { return mode != DataNotValid && mode != NotValid; }

// Heading and course 361 mean no value.
constexpr double kNoCourse = 361.0;

class GnssLatLon : public SensorDataOf<Position, LatLon> {
public:
    bool isValid() const override { return isValidMode(modeIndicator); }
    double latitude = 0.0;  // degrees, north positive
    double longitude = 0.0; // degrees, east positive
    GnssModeIndicator modeIndicator = Autonomous;
    // The receiver's navigational status (GNS): 'S' safe, 'C' caution, 'U' unsafe, 'V' not valid.
    char navigationalStatus = 'S';
    // The receiver's integrity status letter; 'D' and 'F' mark a doubtful or failed integrity check.
    char integrityStatus = 0;
    // Set when the position is required to come from a precise (differential or RTK) fix.
    bool precisionRequired = false;
    // Taken by own ship with the position, passed on unchanged: the antenna's place from the
    // CCRP (metres forward and to starboard) and the receiver's corrections (degrees).
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    double deltaLat = 0.0;
    double deltaLon = 0.0;
};

class GnssDatetime : public SensorDataOf<Position, DateTime> {
public:
    std::int32_t year = 1970;
    std::int32_t month = 1;
    std::int32_t day = 1;
    std::int32_t hours = 0;
    std::int32_t minutes = 0;
    double seconds = 0.0;
    std::int32_t zoneHours = 0; // local zone description
    std::int32_t zoneMinutes = 0;
};

class GnssDatumData : public SensorDataOf<Position, Datum> {
public:
    std::string serialize() const override;
    std::int32_t localDatum = kNotSet;
    char subdivision = 0;
    double latitudeOffset = 0.0;  // minutes
    double longitudeOffset = 0.0; // minutes
    float altitudeOffset = 0.0f;  // metres
    std::int32_t referenceDatum = kNotSet;
};

class GnssCogSog : public SensorDataOf<Position, CogSog> {
public:
    bool isValid() const override { return isValidMode(modeIndicator); }
    float cog = 0.0f; // degrees true
    float sog = 0.0f; // knots
    GnssModeIndicator modeIndicator = Autonomous;
    bool courseValid = true;        // clear when the receiver marks course and speed as not valid
    bool precisionRequired = false; // as for the position
};

class GnssHdop : public SensorDataOf<Position, Hdop> {
public:
    float hdop = 0.0f;
};

class GnssDeviation : public SensorDataOf<Position, Deviation> {
public:
    float deviation = 0.0f; // the position's root mean square error, metres
};

class CompassHeading : public SensorDataOf<Heading, Course> {
public:
    bool isValid() const override { return modeIndicator != DataNotValid; }
    std::string serialize() const override;
    double heading = kNoCourse; // degrees
    bool isMagnetic = false;
    double deltaHeading = 0.0;
    GnssModeIndicator modeIndicator = Autonomous;
};

class SpeedTroughWater : public SensorDataOf<SpeedLog, STW> {
public:
    bool isValid() const override { return valid; }
    std::string serialize() const override;
    double speed = 0.0;        // knots
    double course = kNoCourse; // degrees, course through the water
    bool valid = false;
    double deltaSpeed = 0.0;
    GnssModeIndicator modeIndicator = Autonomous; // 'E' estimated, 'M' manual
};

class RateOfTurn : public SensorDataOf<Heading, ROT> {
public:
    double rate = 0.0; // degrees per minute, negative to port
};

class EchoDepth : public SensorDataOf<Echo, Depth> {
public:
    enum Kind : std::int32_t { DPT = 1, DBT = 2 };
    std::int32_t kind = 0;
    // DBT
    double depthFeet = 0.0;
    double depthMeters = 0.0;
    double depthFathoms = 0.0;
    // DPT
    double depth = 0.0;
    double offset = 0.0;
    double range = 0.0;
};

class EchoWaterTemperature : public SensorDataOf<Echo, WaterTemperature> {
public:
    double temperature = 0.0; // degrees Celsius
};

class AisOwnShipSentence : public SensorDataOf<AIS, OwnshipData> {};
class AisTargetSentence : public SensorDataOf<AIS, AisTargetsData> {};
class ARPASentenceTTM : public SensorDataOf<ARPA, RadarTargetsMessage> {};
class ARPASentenceTTD : public SensorDataOf<ARPA, RadarTargetsData> {};
class ARPASentenceTLB : public SensorDataOf<ARPA, RadarTargetInfo> {};
class ARPASentenceTLL : public SensorDataOf<ARPA, RadarTargetPosition> {};
// Read by the radio station, the AIS messages and the wind display; their fields come with
// those readers.
// A DSC distress call of the radio; its position's minute fractions follow in the additional
// information of the same vessel.
class DistressInfo : public SensorDataOf<DSCRadio, DistressInfoData> {
public:
    std::int32_t quadrant = 0; // 0 north and east, 1 north and west, 2 south and east, 3 south and west
    std::int32_t latitudeDegrees = 0;
    std::int32_t longitudeDegrees = 0;
    std::int32_t latitudeMinutes = 0;
    std::int32_t longitudeMinutes = 0;
    std::uint64_t mmsi = 0;
    std::int32_t natureOfDistress = 0; // 0 to 12
    std::string formatSpecifier;       // "12" for a distress call
    bool flag = false;
};

class DistressAdditionalInfo : public SensorDataOf<DSCRadio, DistressAdditionalInfoData> {
public:
    std::uint64_t mmsi = 0;
    std::int32_t latitudeMinuteFraction = 0;  // ten-thousandths of a minute
    std::int32_t longitudeMinuteFraction = 0; // ten-thousandths of a minute
};

// A vessel the radio hears (the radio's proprietary target sentence).
class UswRadioTargetInfo : public SensorDataOf<DSCRadio, UswRadioTargetInfoData> {
public:
    std::int64_t mmsi = -1; // -1 none
    double latitude = 0.0;  // degrees
    double longitude = 0.0; // degrees
    double cog = 0.0;       // degrees
    double sog = 0.0;       // knots
};
class AisTextMessage : public SensorDataOf<AIS, AisTextMessageData> {};
class AisTextMessageAck : public SensorDataOf<AIS, AisTextMessageAckData> {};
// Wind from an anemometer (MWV, MWD).
class AnemometerData : public SensorDataOf<Weather, Anemometer> {
public:
    enum WindType : std::int32_t {
        TrueWind = 0,         // to true north
        TrueMagneticWind = 1, // to magnetic north
        RelativeWind = 2,     // apparent, to the bow
        TheoreticalWind = 3,  // true speed, angle to the bow
    };
    enum Unit : std::int32_t { MetresPerSecond = 0, KilometresPerHour = 1, Knots = 2 };
    bool isValid() const override { return valid; }
    float angle = 0.0f; // degrees, to the bow or to north by the reference
    float speed = 0.0f; // in the unit below
    WindType reference = RelativeWind;
    std::int32_t unit = Knots; // 0 m/s, 1 km/h, anything else knots
    bool valid = true;
};

// One datum as published (event 14).
struct SensorDataEvent {
    SensorDatatype datatype = UnknownDatatype;
    std::shared_ptr<SensorData> data;
    std::string sensorId; // "MAN" manual values of this station, "DR"/"EP" dead reckoning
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

// One sentence a sensor accepts.
struct SensorSentence {
    std::string formatter; // e.g. "NSR"
    bool checkCrc = false; // the sentence's checksum is checked
};

// A network interface the SFI transmitter serves.
struct SfiTransmitterInstance {
    std::string interfaceKey; // the interface's hardware address, at most 17 characters
    std::uint8_t instance = 0;
};

// Configuration of one sensor or output device (event 20).
struct SensorConfig {
    SensorType type = Position;
    std::string id;
    std::string name;
    std::uint64_t priority = 0; // a smaller number first among sensors of one type
    std::uint32_t timeout = 5000; // milliseconds
    std::int32_t portType = 100; // 0 TCP client, 1 serial, 2 IEC 61162-450, 3 TCP server,
                                 // 4 UDP receiver, 5 UDP sender, 100 no port
    std::string address;         // IP address or serial device path
    std::uint16_t port = 0;
    std::int32_t baudRate = 115200;
    std::int32_t dataBits = 8;
    std::int32_t stopBits = 0;   // 0 one, 1 one and a half, 2 two
    std::int32_t parity = 0;     // 0 none, 1 odd, 2 even
    std::int32_t lineMode = 0;   // 0 RS-232, 1 RS-422, 2 RS-485 two-wire, 3 RS-485 four-wire
    bool checkSfi = false;
    std::int32_t binaryMode = 2;
    bool checkTagCrc = true;
    bool tagPedantic = true;
    std::int32_t meiVersion = 2;
    std::string listenAddress = "0.0.0.0";
    std::string linkKey; // the connection's key for its link state
    bool reconnect = true;
    float positionX = 0.0f; // antenna position from the CCRP, along the centre plane
    float positionY = 0.0f; // antenna position from the CCRP, across the centre plane
    std::vector<std::string> talkers{"*"};
    std::vector<SensorSentence> sentences;
    bool strictParsing = true;
    bool active = false; // switched on by the operator
    bool dataRecording = false;
    bool targetAssociation = true;
    bool differentialReceiver = false;
    std::uint8_t device = 1;
    std::uint8_t channel = 1;
    std::vector<SfiTransmitterInstance> sfiTransmitters;
};

// An IPv4 address (dotted text) and a UDP port of the bridge network.
struct NetworkAddress {
    std::string ip;
    std::uint16_t port = 0;
};

// The IEC 61162-450 transmission groups.
enum TransmissionGroup : std::int32_t {
    MISC = 0, TGTD, SATD, NAVD, VDRD, RCOM, TIME, PROP,
    USR1, USR2, USR3, USR4, USR5, USR6, USR7, USR8,
    BAM1, BAM2, CAM1, CAM2, NETA,
    PGP1, PGP2, PGP3, PGP4, PGB1, PGB2, PGB3, PGB4,
    RAUDP1, RAUDP2, RAUDP3, RAUDP4, RAUDP5,
    RRUDP1, RRUDP2, RRUDP3, RRUDP4, RRUDP5,
};

// A network interface of this machine.
struct IpInterface {
    std::string hardwareAddress; // "aa:bb:cc:dd:ee:ff"
    std::string address;         // IPv4, dotted
};

// Manual values and dead-reckoning parameters kept by the sensor manager.
struct ManualPosition {
    double latitude = 0.0;  // degrees
    double longitude = 0.0; // degrees
    bool enabled = false;
};

struct ManualHeading {
    double heading = 0.0; // degrees
    bool enabled = false;
};

struct ManualSpeed {
    double speed = 0.0; // knots through the water
    bool enabled = false;
};

struct DriftData {
    bool enabled = false;
    double direction = 0.0; // degrees
    double speed = 0.0;     // knots
    double timer = 0.0;     // hours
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

// Keys of the properties of a file transfer or of a sentence that came with one.
enum class MEIProperty : std::int32_t {
    SenderSfi = 0,       // std::string
    FileName = 1,
    FileType = 2,
    BlockIdentifier = 3, // std::string: "N" and the transfer's block number in hexadecimal
    MimeType = 8,        // std::string
    BlockNumber = 10,    // unsigned int
};
using MEIValue = std::variant<std::string, unsigned char, std::vector<std::string>, unsigned int, long>;
using MEIProperties = std::map<MEIProperty, MEIValue>;

// The property of that key; the default when it is missing or holds another type.
template <typename T>
T getMEIProperty(MEIProperties const& properties, MEIProperty key, T const& defaultValue)
{
    auto const found = properties.find(key);
    if (found == properties.end())
        return defaultValue;
    T const* value = std::get_if<T>(&found->second);
    return value ? *value : defaultValue;
}

// A route transfer report (RRT) of another workstation, with the properties of its transfer
// (the sender's SFI; the block identifier when it announces a route file).
class RouteSentenceRRT : public SensorDataOf<RoutesSensor, RRT> {
public:
    std::string routeName;
    std::string routeVersion; // as sent: decimal text
    std::string currentWaypoint;
    char routeStatus = 0;       // 'M' monitored, 'A' alternative
    char transferStatus = 0;    // 'E' a failed transfer
    char intendedAppStatus = 0; // answers: 'P' pending, 'A' accepted, 'N' not imported, 'V' rejected
    MEIProperties properties;
};

// Keys of the options of a write to a sensor (writeFile, writeToSensor).
enum class WriteOption : std::int32_t {
    Binary = 0,          // bool: the data is the path of a file that goes as binary data
    DestinationSfis = 2, // std::vector<std::string>: the system function identifiers it goes to
    BlockIdentifier = 3, // std::string: the transfer a sentence belongs to ("N" and hex digits)
    MimeType = 6,        // std::string
    Headers = 7,         // std::vector<std::string>: header texts sent before the file
};
using WriteOptions = std::map<WriteOption, std::any>;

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

// Two position sensors disagree; degrees. The first position is the chosen source's, the second
// the other sensor's as received, the third the other sensor's brought to the common reference
// point.
class PositionDifference : public SensorDataDifference {
public:
    SensorType kind() const override { return Position; }
    double firstLatitude = 0.0;
    double firstLongitude = 0.0;
    double secondLatitude = 0.0;
    double secondLongitude = 0.0;
    double thirdLatitude = 0.0;
    double thirdLongitude = 0.0;
};

// Two heading sensors disagree by `difference` degrees.
class HeadingDifference : public SensorDataDifference {
public:
    SensorType kind() const override { return Heading; }
    double difference = 0.0;
};

// Two speed logs disagree by `difference` knots.
class SpeedTroughWaterDifference : public SensorDataDifference {
public:
    SensorType kind() const override { return SpeedLog; }
    double difference = 0.0;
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
