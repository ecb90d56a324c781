#pragma once
// The front object of manual updates and user charts: it owns the cell table, the object editor
// (with its dictionary, attribute and slave editors) and the history tree, publishes them to QML,
// and every six hours clears manual updates older than three months from the chart engine.
//
// Threads: GUI thread; the clean-up runs on the global pool and touches nothing of the facade.

#include "ManualUpdatesCleanup.h"

#include <QObject>

class QQmlContext;
class QTimer;

namespace velmora::ecs::gui {

class ManualUpdatesDatasetTableModel;
class ManualUpdatesHistoryTreeModel;
class ManualUpdatesObjectEditorModel;

class ManualUpdates : public QObject {
    Q_OBJECT
public:
    static constexpr int kCleanupIntervalMs = 21'600'000;

    explicit ManualUpdates(QObject* parent = nullptr);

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

signals:
    void showInfo(QString info);

private:
    ManualUpdatesDatasetTableModel* m_datasetTable = nullptr;
    ManualUpdatesObjectEditorModel* m_objectEditor = nullptr;
    ManualUpdatesHistoryTreeModel* m_historyTree = nullptr;
    QTimer* m_cleanupTimer = nullptr;
    ManualUpdatesCleanup::Services m_cleanupServices = ManualUpdatesCleanup::defaultServices();
};

} // namespace velmora::ecs::gui
