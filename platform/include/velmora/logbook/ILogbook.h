#pragma once
// The logbook store module. Every call may come from any thread; each returns true on success.

#include <velmora/interface_manager/IBaseInterface.h>
#include <velmora/logbook/LogRecords.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ILogBook {
public:
    // Statuses of exportLogbook.
    enum ExportStatus : std::int32_t {
        ExportOk = 0,
        ExportFolderUnusable = 1,
        ExportNoPermission = 2,
        ExportNoSpace = 3,
        ExportQueryError = 4,
        ExportFileError = 5,
    };

    virtual ~ILogBook() = default;
    virtual bool isOpen() const = 0;

    // Store one record; the store assigns recordId (and the number of a new event mark).
    virtual bool insertOperationalMark(LogRecordOperationalMark const& record) = 0;
    virtual bool insertSettingsActual(LogRecordSettingsActual const& record) = 0;
    virtual bool insertSettingsChanged(LogRecordSettingsChanged const& record) = 0;
    virtual bool insertEnc(LogRecordEnc const& record) = 0;
    virtual bool insertEncInstall(LogRecordEncInstall const& record) = 0;
    virtual bool insertManualObservation(LogRecordManualObservation const& record) = 0;

    // Fill `records` with those whose time lies in [from, to], newest first. An interval above 0
    // (milliseconds) gives at most one record per interval. `count` receives the number delivered.
    virtual bool getTrack(std::uint64_t from, std::uint64_t to, std::int64_t interval, int page,
                          std::vector<LogRecordTrack>& records, std::uint64_t& count) = 0;
    virtual bool getAlarms(std::uint64_t from, std::uint64_t to, std::int64_t interval, int page,
                           std::vector<LogRecordAlarm>& records, std::uint64_t& count) = 0;
    // Records of types 4 and 5.
    virtual bool getSettings(std::uint64_t from, std::uint64_t to, std::int64_t interval, int page,
                             std::vector<LogRecordSettingsAll>& records, std::uint64_t& count) = 0;
    virtual bool getEnc(std::uint64_t from, std::uint64_t to, std::int64_t interval, int page,
                        std::vector<LogRecordEnc>& records, std::uint64_t& count) = 0;
    virtual bool getEncInstall(std::uint64_t from, std::uint64_t to, std::int64_t interval, int page,
                               std::vector<LogRecordEncInstall>& records, std::uint64_t& count) = 0;
    virtual bool getManualObservations(std::uint64_t from, std::uint64_t to, std::int64_t interval,
                                       int page, std::vector<LogRecordManualObservation>& records,
                                       std::uint64_t& count) = 0;
    virtual bool getRawSensorData(std::uint64_t from, std::uint64_t to, std::int64_t interval,
                                  int page, std::vector<LogRecordRawSensorData>& records,
                                  std::uint64_t& count) = 0;
    virtual bool getOperationalMarks(std::uint64_t from, std::uint64_t to,
                                     std::vector<LogRecordOperationalMark>& records,
                                     std::uint64_t& count) = 0;

    // Rewrites name and description of the mark `number`, stamped with time and zone; `recordId`
    // receives the mark's record id.
    virtual bool updateOperationalMark(std::int64_t time, std::int32_t timeZoneOffset,
                                       std::int32_t number, std::optional<std::string> const& name,
                                       std::optional<std::string> const& description,
                                       std::uint64_t& recordId) = 0;
    virtual bool getOperationalMarkByNumber(std::int32_t number, LogRecordOperationalMark& record) = 0;

    // Writes each criterion's records in each format into `folder` (UTF-8), headed by `header`;
    // `status` receives an ExportStatus.
    virtual bool exportLogbook(ExportHeader const& header, std::vector<ExportCriteria> const& criteria,
                               std::vector<ExportFormat> const& formats, std::string const& folder,
                               std::int32_t* status) = 0;
};

class ILogbookPlugin : public ISharedInterface {
public:
    virtual std::weak_ptr<ILogBook> getLogBook() = 0;
};
