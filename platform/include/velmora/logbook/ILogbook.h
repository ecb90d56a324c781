#pragma once
// The logbook store module.

#include <velmora/interface_manager/IBaseInterface.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Fields common to every logbook record.
class LogRecordBase {
public:
    virtual ~LogRecordBase() = default;
    std::int64_t time = 0;           // UTC milliseconds
    std::int32_t timeZoneOffset = 0; // minutes
    std::uint64_t recordId = 0;      // assigned by the logbook
    std::int32_t recordType = 0;
};

// A chart cell that own ship entered (record type 8).
class LogRecordEnc : public LogRecordBase {
public:
    double latitude = 0.0;
    double longitude = 0.0;
    std::string cellName;            // UTF-8
    std::uint32_t issueDate = 0;
    std::uint16_t edition = 0;
    std::uint32_t updateDate = 0;
    std::uint32_t updateNumber = 0;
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
    std::optional<double> permissibleDistanceToProhibitedAreas; // km
    std::optional<double> hazardDetectionDistance;              // km
    std::optional<std::int32_t> hazardDetectionTime;            // seconds
    std::optional<double> targetActivationDistance;             // km
    std::optional<std::vector<std::string>> groupsExcludedFromStandard; // UTF-8 display-group keys
    std::optional<std::vector<std::string>> groupsAddedToStandard;
    std::optional<std::int32_t> scale;
    std::optional<std::uint16_t> orientation; // 0 North, 1 course stabilised, 2 course, 3 route
    std::optional<bool> trueMotion;
    std::optional<std::string> activatedRoute; // UTF-8
    std::optional<std::int16_t> palette;
    std::optional<bool> sound;
    std::optional<bool> radarImage;
    std::optional<bool> ais;
    std::optional<bool> conditionalTime;
    std::optional<bool> riverMode;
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

// The settings at start-up and once a day (record type 4).
class LogRecordSettingsActual : public LogRecordSettings {
public:
    static constexpr std::int32_t kType = 4;
    LogRecordSettingsActual() { recordType = kType; }
};

// The settings after a change (record type 5).
class LogRecordSettingsChanged : public LogRecordSettings {
public:
    static constexpr std::int32_t kType = 5;
    LogRecordSettingsChanged() { recordType = kType; }
};

class ILogBook {
public:
    virtual ~ILogBook() = default;
    virtual bool isOpen() const = 0;
    // Stores the record; false when it was not stored.
    virtual bool insertEnc(LogRecordEnc const& record) = 0;
    virtual bool insertSettingsActual(LogRecordSettingsActual const& record) = 0;
    virtual bool insertSettingsChanged(LogRecordSettingsChanged const& record) = 0;
};

class ILogbookPlugin : public ISharedInterface {
public:
    virtual std::weak_ptr<ILogBook> getLogBook() = 0;
};
