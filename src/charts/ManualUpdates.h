#pragma once
// The front object of manual updates and user charts: it owns the cell table, the object editor
// (with its dictionary, attribute and slave editors) and the history tree, publishes them to QML,
// and every six hours clears manual updates older than three months from the chart engine.
//
// It also carries user charts between workstations: it searches the removable media for
// user-chart files, imports one, and exports the user charts to a medium.
//
// Threads: GUI thread; the clean-up, the import and the export run on the global pool and touch
// nothing of the facade; the media search runs on a thread of its own.

#include "ManualUpdatesCleanup.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <memory>

class QQmlContext;
class ISdkManager;
class QThread;
class QTimer;

namespace velmora::ecs::gui {

class ManualUpdatesDatasetTableModel;
class ManualUpdatesHistoryTreeModel;
class ManualUpdatesObjectEditorModel;

class UserChartImportSearcher;

class ManualUpdates : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList importUserChartPathes READ importUserChartPathes WRITE setImportUserChartPathes NOTIFY
                   importUserChartPathesChanged)
    Q_PROPERTY(bool importSearchInProcess READ importSearchInProcess WRITE setImportSearchInProcess NOTIFY
                   importSearchInProcessChanged)
public:
    static constexpr int kCleanupIntervalMs = 21'600'000;
    using Clock = std::function<QDateTime()>;

    explicit ManualUpdates(QObject* parent = nullptr);
    // Stops a running media search and waits for its thread.
    ~ManualUpdates() override;

    // Starts the six-hourly clean-up; the first runs six hours from now.
    bool initialize();
    void setQmlContext(QQmlContext* context);

    ManualUpdatesDatasetTableModel* getManualUpdatesDatasetTableModel() const { return m_datasetTable; }
    ManualUpdatesObjectEditorModel* getManualUpdatesObjectEditorModel() const { return m_objectEditor; }
    ManualUpdatesHistoryTreeModel* getManualUpdatesHistoryTreeModel() const { return m_historyTree; }
    QTimer* cleanupTimer() const { return m_cleanupTimer; }

    // What the clean-up runs on; the system's clock and sleep and App's engine by default.
    void setCleanupServices(ManualUpdatesCleanup::Services services) { m_cleanupServices = std::move(services); }
    // One clean-up task started on the pool.
    void startCleanup();

    QStringList importUserChartPathes() const { return m_importUserChartPathes; }
    void setImportUserChartPathes(QStringList pathes);
    bool importSearchInProcess() const { return m_importSearchInProcess; }
    void setImportSearchInProcess(bool inProcess);
    // The local time of export file names; the system's by default.
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // The folder walked for user-chart files; the media root by default.
    void setImportSearchRoot(QString root) { m_importSearchRoot = std::move(root); }

public slots:
    // Starts a media search; ignored while one runs.
    void scanUserChartsImport();
    // Starts importing the found file of that index; false for no such file or no engine.
    bool importUserChart(int index);
    // The mounted removable media by the names the officer sees (ecsUtils::mediaNames).
    QStringList getExportMedia() const;
    // A found file's path as the officer reads it (ecsUtils::shownMediaPath).
    QString shownPath(QString const& path) const;
    // Starts exporting the user charts to one of the media listed by getExportMedia.
    bool exportUserChart(QString media);

signals:
    void showInfo(QString info);
    void importUserChartPathesChanged(QStringList pathes);
    void importSearchInProcessChanged(bool inProcess);
    void startSearch();
    void stopImportSearch();

private:
    // The chart engine when it has a manual-update manager; null (logged) otherwise.
    static std::shared_ptr<ISdkManager> userChartEngine();
    // Runs one engine call on the pool and shows its outcome.
    void runUserChartJob(std::function<bool()> job, QString success, QString failure);
    void searchFinished();

    QStringList m_importUserChartPathes;
    bool m_importSearchInProcess = false;
    QThread* m_searchThread = nullptr;
    UserChartImportSearcher* m_searcher = nullptr;
    Clock m_clock = [] { return QDateTime::currentDateTime(); };
    QString m_importSearchRoot;

    ManualUpdatesDatasetTableModel* m_datasetTable = nullptr;
    ManualUpdatesObjectEditorModel* m_objectEditor = nullptr;
    ManualUpdatesHistoryTreeModel* m_historyTree = nullptr;
    QTimer* m_cleanupTimer = nullptr;
    ManualUpdatesCleanup::Services m_cleanupServices = ManualUpdatesCleanup::defaultServices();
};

} // namespace velmora::ecs::gui
