#pragma once
// The logbook store module.

#include <velmora/interface_manager/IBaseInterface.h>

#include <cstdint>
#include <memory>
#include <string>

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

class ILogBook {
public:
    virtual ~ILogBook() = default;
    virtual bool isOpen() const = 0;
    // Stores the record; false when it was not stored.
    virtual bool insertEnc(LogRecordEnc const& record) = 0;
};

class ILogbookPlugin : public ISharedInterface {
public:
    virtual std::weak_ptr<ILogBook> getLogBook() = 0;
};
