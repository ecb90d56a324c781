#pragma once
// The logbook's entry object: owns the seven logbook tables and publishes them to QML, tells
// others whether the logbook window is open, and exports logbook tables to a removable medium
// through the logbook store.
//
// Threads: lives on the GUI thread. The export runs on the model's own thread "LogbookM export"
// with a snapshot of the request; the destructor joins it. Busy and status cross threads: busy
// is atomic, the status is guarded by m_exportMutex.

#include <velmora/logbook/LogRecords.h>

#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class QQmlContext;

namespace velmora::ecs::gui {

class LogbookBaseModel;

class LogbookModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isBusy READ isBusy WRITE setIsBusy NOTIFY isBusyChanged)
public:
    // Statuses beside the store's 0 to 5.
    static constexpr std::int32_t kExportStarted = 99;
    static constexpr std::int32_t kInvalidCriteria = 100;

    // Makes the table of one record kind with the given parent, or null while that table does
    // not exist.
    using TableFactory = std::function<LogbookBaseModel*(LogRecordType, QObject*)>;

    explicit LogbookModel(QObject* parent = nullptr, TableFactory tables = {});
    ~LogbookModel() override;

    bool initialize(QQmlContext* ctx);

    LogbookBaseModel* logbookStandartPosModel() const { return m_track; }
    LogbookBaseModel* logbookENCModel() const { return m_enc; }
    LogbookBaseModel* logbookAlertModel() const { return m_alerts; }
    LogbookBaseModel* logbookSettingsModel() const { return m_settings; }
    LogbookBaseModel* logbookEventModel() const { return m_events; }
    LogbookBaseModel* logbookObservationsModel() const { return m_observations; }
    LogbookBaseModel* logbookSentencesModel() const { return m_sentences; }

    bool widgetVisible() const { return m_widgetVisible; }
    bool getExportHeader(ExportHeader& header) const;
    bool isBusy() const { return m_busy; }
    void setIsBusy(bool busy);

    // The operator text of an export status.
    static QString exportResultText(std::int32_t status);

public slots:
    bool processExport(QString path, QStringList tables, bool export_db, bool export_text, bool erase);
    void onWidgetVisibilityChanged(bool visible);
    // The mounted removable media by the names the officer sees (ecsUtils::mediaNames).
    QStringList getExportMedia();

signals:
    void isBusyChanged();
    void showInfo(QString s);

private:
    struct Criterion {
        LogRecordType type;
        ExportCriteria range;
        bool valid;
    };
    struct ExportJob {
        QString medium;
        ExportHeader header;
        std::vector<Criterion> criteria;
        std::vector<ExportFormat> formats;
        bool erase = false;
    };

    LogbookBaseModel* tableOf(LogRecordType type) const;
    std::vector<Criterion> criteriaOf(QStringList const& tables) const;
    void runExport(ExportJob job);
    void onExportBusyChanged();
    // The result, and on a medium the names of the files written.
    void showResult(std::int32_t status, QStringList const& files);

    TableFactory m_makeTable;
    LogbookBaseModel* m_track = nullptr;
    LogbookBaseModel* m_enc = nullptr;
    LogbookBaseModel* m_alerts = nullptr;
    LogbookBaseModel* m_settings = nullptr;
    LogbookBaseModel* m_events = nullptr;
    LogbookBaseModel* m_observations = nullptr;
    LogbookBaseModel* m_sentences = nullptr;
    bool m_widgetVisible = false;
    bool m_exportRegistered = false; // GUI thread only
    std::atomic_bool m_busy{false};
    std::atomic_bool m_exportEnded{false}; // set by the worker when its status is final
    std::mutex m_exportMutex; // guards m_exportStatus, m_exportFiles and serialises the store's export
    std::int32_t m_exportStatus = 0;
    QStringList m_exportFiles;
    std::thread m_exportWorker;
};

} // namespace velmora::ecs::gui
