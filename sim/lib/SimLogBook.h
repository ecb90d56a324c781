#pragma once
// The logbook store of the simulated bridge: SQLite through QtSql (WAL mode when on a file).
// One connection, owned by the store's own thread; every call from any thread is handed to that
// thread and waited for, so concurrent calls are serialised. Every value reaches SQL bound.

#include <velmora/logbook/ILogbook.h>

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <memory>
#include <queue>
#include <thread>
#include <variant>
#include <vector>

namespace sim {

class SimLogBook : public ILogBook {
public:
    // An empty path keeps the database in memory.
    explicit SimLogBook(QString databasePath = {});
    ~SimLogBook() override;
    SimLogBook(SimLogBook const&) = delete;
    SimLogBook& operator=(SimLogBook const&) = delete;

    bool isOpen() const override;
    // Why the store found on the disk was kept aside and started anew (empty when it was not):
    // "<path> is not a regular file, kept as <path>.damaged-<UTC time>".
    QString keptAside() const { return m_keptAside; }
    bool insertOperationalMark(LogRecordOperationalMark const& record) override;
    bool insertSettingsActual(LogRecordSettingsActual const& record) override;
    bool insertSettingsChanged(LogRecordSettingsChanged const& record) override;
    bool insertEnc(LogRecordEnc const& record) override;
    bool insertEncInstall(LogRecordEncInstall const& record) override;
    bool insertManualObservation(LogRecordManualObservation const& record) override;
    bool getTrack(std::uint64_t from, std::uint64_t to, std::int64_t interval, int page,
                  std::vector<LogRecordTrack>& records, std::uint64_t& count) override;
    bool getAlarms(std::uint64_t from, std::uint64_t to, std::int64_t interval, int page,
                   std::vector<LogRecordAlarm>& records, std::uint64_t& count) override;
    bool getSettings(std::uint64_t from, std::uint64_t to, std::int64_t interval, int page,
                     std::vector<LogRecordSettingsAll>& records, std::uint64_t& count) override;
    bool getEnc(std::uint64_t from, std::uint64_t to, std::int64_t interval, int page,
                std::vector<LogRecordEnc>& records, std::uint64_t& count) override;
    bool getEncInstall(std::uint64_t from, std::uint64_t to, std::int64_t interval, int page,
                       std::vector<LogRecordEncInstall>& records, std::uint64_t& count) override;
    bool getManualObservations(std::uint64_t from, std::uint64_t to, std::int64_t interval, int page,
                               std::vector<LogRecordManualObservation>& records,
                               std::uint64_t& count) override;
    bool getRawSensorData(std::uint64_t from, std::uint64_t to, std::int64_t interval, int page,
                          std::vector<LogRecordRawSensorData>& records, std::uint64_t& count) override;
    bool getOperationalMarks(std::uint64_t from, std::uint64_t to,
                             std::vector<LogRecordOperationalMark>& records,
                             std::uint64_t& count) override;
    bool updateOperationalMark(std::int64_t time, std::int32_t timeZoneOffset, std::int32_t number,
                               std::optional<std::string> const& name,
                               std::optional<std::string> const& description,
                               std::uint64_t& recordId) override;
    bool getOperationalMarkByNumber(std::int32_t number, LogRecordOperationalMark& record) override;
    bool exportLogbook(ExportHeader const& header, std::vector<ExportCriteria> const& criteria,
                       std::vector<ExportFormat> const& formats, std::string const& folder,
                       std::int32_t* status) override;

    // Records the store writes itself (the simulated ship, alerts and sentences), and the
    // seeding hook of the tests: many records in one transaction.
    bool insertTrack(std::vector<LogRecordTrack> const& records);
    bool insertAlarm(LogRecordAlarm const& record);
    bool insertRawSensorData(LogRecordRawSensorData const& record);
    // The same without waiting: the store writes them in the order they came, before any later
    // call is served; a failure is logged. Records queued within a batch period (a second) are
    // written together in one transaction when it ends, or at once when a call or the store's end
    // comes first, so that a busy bridge (or a backlog at exit) costs a commit a period, not one
    // a row.
    void queue(LogRecordTrack record);
    void queue(LogRecordAlarm record);
    void queue(LogRecordRawSensorData record);
    static constexpr std::chrono::milliseconds kBatchPeriod{1000};

    // Test hooks.
    void setOpen(bool open);
    // The period of the batches begun from now on.
    void setBatchPeriod(std::chrono::milliseconds period);
    // The batches of queued records written so far, each in a transaction of its own.
    std::uint64_t batchesWritten() const { return m_batchesWritten; }
    // While set, inserts answer false and store nothing.
    void setFailInserts(bool fail);
    // The next export answers this status (and false unless 0) without writing.
    void failNextExport(std::int32_t status);
    std::vector<LogRecordEnc> encRecords();
    // The settings records in the order they came, actual and changed ones together.
    std::vector<LogRecordSettings> settingsRecords();

private:
    struct Connection;
    using Queued = std::variant<LogRecordTrack, LogRecordAlarm, LogRecordRawSensorData>;
    using Batch = std::vector<Queued>;
    void enqueue(Queued record);
    // Ends the batch that queue() fills: records queued after a call are written after it.
    void closeBatch() { m_openBatch.reset(); }
    // Runs `job` on the store's thread and waits for it.
    bool run(std::function<bool(Connection&)> job);
    bool canInsert() const { return m_open && !m_failInserts; }
    void serve(QString databasePath, std::promise<void> ready);

    std::atomic_bool m_open{true};
    QString m_keptAside; // written by the store's thread before the constructor returns
    std::atomic_bool m_failInserts{false};
    std::atomic<std::int32_t> m_failNextExport{-1};

    std::mutex m_mutex; // guards the queue, m_openBatch, m_batchDue, m_batchPeriod and m_stopping
    std::condition_variable m_wake;
    std::queue<std::packaged_task<bool()>> m_jobs;
    bool m_stopping = false;
    std::shared_ptr<Batch> m_openBatch; // queued records whose writing job waits in m_jobs
    std::chrono::steady_clock::time_point m_batchDue; // when the open batch is written at the latest
    std::chrono::milliseconds m_batchPeriod = kBatchPeriod;
    std::atomic<std::uint64_t> m_batchesWritten{0};
    Connection* m_connection = nullptr; // owned by and used on the store's thread only
    std::thread m_thread;
};

} // namespace sim
