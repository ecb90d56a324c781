#pragma once
// The records the logbook store keeps and hands back: plain copyable values shared by both
// sides of the store's interface.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

// The kind of a record; the values are those the store keeps.
enum class LogRecordType : std::int32_t {
    Track = 1,
    Alarm = 2,
    OperationalMark = 3,
    SettingsActual = 4,
    SettingsChanged = 5,
    Enc = 8,
    EncInstall = 9,
    ManualObservation = 11,
    RawSensorData = 12,
};

enum class ExportFormat : std::int32_t {
    Text = 0,     // text files
    Database = 1, // a database file
};

constexpr std::int32_t toInt(LogRecordType type) { return static_cast<std::int32_t>(type); }

// A character code that stands for "no GNSS mode".
inline constexpr std::int32_t kNoGnssMode = '0';
// The observation values that mean "none".
inline constexpr double kNoObservationValue = std::numeric_limits<double>::min();

// Fields common to every logbook record.
class LogRecordBase {
public:
    virtual ~LogRecordBase() = default;
    std::int64_t time = 0;           // UTC milliseconds
    std::int32_t timeZoneOffset = 0; // standard offset of the system zone, minutes east
    std::uint64_t recordId = 0;      // assigned by the logbook; writers pass 0
    std::int32_t recordType = 0;     // a LogRecordType
};

// One own-ship position sample, written by the store itself (type 1).
class LogRecordTrack : public LogRecordBase {
public:
    LogRecordTrack() { recordType = toInt(LogRecordType::Track); }
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<std::int32_t> gnssMode; // character code
    std::optional<double> hdop;
    std::optional<double> cog;
    std::optional<double> sog; // m/s
    std::optional<double> stw; // m/s
    std::optional<double> hdg;
    std::optional<std::int32_t> bladeRotation;
    std::optional<std::int32_t> bladeReversal;
    std::optional<double> rot;
    std::optional<double> depth;
    std::optional<double> rms;

    // Drawing, distances and highlighting need both coordinates.
    bool hasPosition() const { return latitude && longitude; }
};

// One alert state change, written by the store itself (type 2).
class LogRecordAlarm : public LogRecordBase {
public:
    static constexpr double kNoPosition = -999.0;
    LogRecordAlarm() { recordType = toInt(LogRecordType::Alarm); }
    double latitude = 0.0;  // kNoPosition when not available
    double longitude = 0.0; // kNoPosition when not available
    std::uint16_t alertId = 0;
    char category = 0;
    char priority = 0; // 'A', 'C', 'E' or 'W'
    char state = 0;    // 'A', 'N', 'O', 'S', 'U' or 'V'
    std::string text;  // UTF-8
};

// One event mark (type 3).
class LogRecordOperationalMark : public LogRecordBase {
public:
    static constexpr double kNotAvailable = 99999.0;
    LogRecordOperationalMark() { recordType = toInt(LogRecordType::OperationalMark); }
    double latitude = 0.0;  // kNotAvailable when not available
    double longitude = 0.0; // kNotAvailable when not available
    std::int32_t gnssMode = kNoGnssMode;
    double hdop = 0.0; // kNotAvailable when not available
    double cog = 0.0;  // NaN when not available
    double sog = 0.0;  // m/s; NaN when not available
    std::optional<double> hdg;
    std::optional<std::int32_t> rotation;
    std::optional<std::int32_t> wingRot;
    std::optional<std::int32_t> circulation;
    std::optional<double> depth;
    std::int32_t number = 0; // assigned by the logbook for a new mark
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> screenshotPath;
};

// A snapshot of the safety-relevant settings; every value is optional.
class LogRecordSettings : public LogRecordBase {
public:
    std::optional<double> currentDraught;
    std::optional<double> draughtByCwl;
    std::optional<double> underKeelAllowance;
    std::optional<double> waterLevelCorrection;
    std::optional<double> safetyContour;
    std::optional<double> safetyDepth;
    std::optional<double> permissibleDistanceToProhibitedAreas;
    std::optional<double> hazardDetectionDistance; // km
    std::optional<std::int32_t> hazardDetectionTime; // seconds
    std::optional<double> targetActivationDistance; // km
    std::optional<std::vector<std::string>> groupsExcludedFromStandard; // UTF-8 display-group keys
    std::optional<std::vector<std::string>> groupsAddedToStandard;
    std::optional<std::uint32_t> scale;
    std::optional<std::uint16_t> orientation; // 0 North, 1 course stabilised, 2 course, 3 route
    std::optional<bool> trueMotion;
    std::optional<std::string> activatedRoute; // UTF-8
    std::optional<std::uint16_t> palette;
    std::optional<bool> sound;
    std::optional<bool> radarImage;
    std::optional<bool> ais;
    std::optional<bool> conditionalTime;
    std::optional<std::uint16_t> waterArea; // 0 river
    std::optional<bool> scamin;
    std::optional<double> ccrpToBow;
    std::optional<double> ccrpToStern;
    std::optional<double> ccrpToPort;
    std::optional<double> ccrpToStarboard;
    std::optional<double> gps1Along;
    std::optional<double> gps1Across;
    std::optional<double> gps2Along;
    std::optional<double> gps2Across;
    std::optional<double> radar1Along;
    std::optional<double> radar1Across;
    std::optional<double> radar2Along;
    std::optional<double> radar2Across;
    std::optional<double> transducerAlong;
    std::optional<double> transducerAcross;
    std::optional<double> transducerOffsetCwl;
    std::optional<double> verticalDimensionCwl;
    std::optional<char> rmsInputMode;    // 'm' manual, 'a' automatic
    std::optional<char> catzocInputMode; // 'm' manual, 'a' automatic
    std::optional<double> catzocValue;
};

// A settings record as a select returns it: its recordType tells the two kinds apart.
class LogRecordSettingsAll : public LogRecordSettings {
public:
    LogRecordSettingsAll() { recordType = toInt(LogRecordType::SettingsActual); }
};

// The settings at start-up and once a day (type 4).
class LogRecordSettingsActual : public LogRecordSettings {
public:
    static constexpr std::int32_t kType = toInt(LogRecordType::SettingsActual);
    LogRecordSettingsActual() { recordType = kType; }
};

// The settings after a change (type 5).
class LogRecordSettingsChanged : public LogRecordSettings {
public:
    static constexpr std::int32_t kType = toInt(LogRecordType::SettingsChanged);
    LogRecordSettingsChanged() { recordType = kType; }
};

// The chart cell under own ship after it changed (type 8).
class LogRecordEnc : public LogRecordBase {
public:
    LogRecordEnc() { recordType = toInt(LogRecordType::Enc); }
    double latitude = 0.0;
    double longitude = 0.0;
    std::string cellName; // UTF-8
    std::uint32_t issueDate = 0; // seconds since the epoch
    std::uint16_t updateNumber = 0;
    std::uint32_t updateDate = 0; // seconds since the epoch; 0 none
    std::uint32_t edition = 0;
};

// The result of one chart installation, deletion or update rejection (type 9).
class LogRecordEncInstall : public LogRecordBase {
public:
    LogRecordEncInstall() { recordType = toInt(LogRecordType::EncInstall); }
    std::int32_t action = 0; // 0 installation, 1 deletion, 7 update rejection
    std::string text; // compact JSON {"results": [line, ...]}
};

// One line of position of a manual observation.
class PositionLine {
public:
    std::string sensorName;
    std::int64_t time = 0; // UTC milliseconds
    std::int32_t lopType = kNoGnssMode; // 'A' bearing and distance, 'B' bearing, 'D' distance, '0'
    double bearing = kNoObservationValue;  // degrees, from the object to own ship
    double distance = kNoObservationValue; // nautical miles
    std::string enc;  // "name:…;issue_date:…;last_update_number:…;last_update_date:…"
    std::string mark; // name of the observed object
    double markLatitude = 0.0;
    double markLongitude = 0.0;
};

// One manual position fix from lines of position (type 11).
class LogRecordManualObservation : public LogRecordBase {
public:
    LogRecordManualObservation() { recordType = toInt(LogRecordType::ManualObservation); }
    double latitude = 0.0;
    double longitude = 0.0;
    std::optional<std::int32_t> gnssMode = kNoGnssMode;
    std::optional<double> hdop;
    std::optional<double> cog;
    std::optional<double> sog; // knots
    std::optional<double> hdg;
    std::optional<double> stw; // knots
    std::string enc;
    std::vector<PositionLine> lops;
    double observedLatitude = kNoObservationValue;  // NaN when no fix was computed
    double observedLongitude = kNoObservationValue;
    double discrepancyDistance = kNoObservationValue; // nautical miles
    double discrepancyBearing = kNoObservationValue;  // degrees
    bool applied = false;
};

// One sentence received from a sensor, written by the store itself (type 12).
class LogRecordRawSensorData : public LogRecordBase {
public:
    LogRecordRawSensorData() { recordType = toInt(LogRecordType::RawSensorData); }
    std::string sensorId;
    std::string sensorName;
    std::uint64_t priority = 0;
    bool active = false; // primary source of its data
    std::int32_t dataType = 0; // 0 to 31
    std::string content;
};

// The header the store writes at the top of every export.
class ExportHeader {
public:
    std::string shipName;
    std::string extraText;
    std::uint32_t extraNumber = 0;
    std::uint32_t imo = 0;
    std::uint32_t mmsi = 0;
    std::string callSign;
    std::string applicationName;
    std::string serialNumber;
    std::string applicationVersion;
};

// One table of an export request.
class ExportCriteria {
public:
    std::int32_t type = 0; // a LogRecordType
    std::uint64_t from = 0; // UTC milliseconds
    std::uint64_t to = 0;

    // A range starting at all ones or ending at 0 never reaches the store.
    bool isValid() const { return from != std::numeric_limits<std::uint64_t>::max() && to != 0; }
};
