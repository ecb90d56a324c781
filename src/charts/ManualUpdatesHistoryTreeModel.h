#pragma once
// The history of manual updates and user-chart objects as a tree: cells, their objects (masters)
// and the objects' slaves. Filled from the chart engine's histories (refresh) or with the objects
// the operator picks on the chart (setObjects); filtered by edit time and by object name. It also
// locates, edits, hides and deletes an object.
//
// Threads: everything runs on the GUI thread except the refresh task, which reads the engine on
// the pool into a list of its own and hands it over; the GUI thread swaps it in inside the model
// reset, so the nodes never point into a list another thread changes.

#include "ManualUpdatesHistoryTreeNode.h"

#include <QAbstractItemModel>
#include <QFuture>
#include <QVariant>

#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

class IManualUpdateManager;

namespace velmora::ecs::gui {

class ChartWindow;
class GuiShell;

class ManualUpdatesHistoryTreeModel : public QAbstractItemModel {
    Q_OBJECT
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
public:
    using GuiAccess = std::function<GuiShell*()>;

    explicit ManualUpdatesHistoryTreeModel(QObject* parent = nullptr);
    ~ManualUpdatesHistoryTreeModel() override;

    // The GUI shell, by default App's.
    void setGuiAccess(GuiAccess access) { m_gui = std::move(access); }

    QModelIndex index(int row, int column, QModelIndex const& parent = {}) const override;
    QModelIndex parent(QModelIndex const& index) const override;
    int rowCount(QModelIndex const& parent = {}) const override;
    int columnCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    Qt::ItemFlags flags(QModelIndex const& index) const override;
    QHash<int, QByteArray> roleNames() const override { return m_roleNames; }

    QString filter() const { return m_filter; }

    // The picked objects replace the list; the text filter applies, no time range.
    bool setObjects(std::vector<MU::MasterObject> const& objects);
    std::vector<MU::MasterObject> const& objects() const { return m_objects; }
    // Rebuilds the tree; both bounds non-zero keep edit times from start to end (inclusive).
    bool prepareData(quint64 start, quint64 end);
    bool getEarlierAndLatestObjectsTime(quint64& earlier, quint64& latest) const;
    void setRoles(QVariantList const& roles);
    QVariantList roles() const;

    Q_INVOKABLE ManualUpdatesHistoryTreeNode* getNodeByIndex(QModelIndex const& index) const;
    Q_INVOKABLE QModelIndex getIndexByNode(ManualUpdatesHistoryTreeNode* node) const;
    // The cell row of that name, as the engine gives it or as the tree shows it.
    Q_INVOKABLE QModelIndex getIndexByName(QString const& name) const;
    // No caller needs a node by row alone: always null.
    Q_INVOKABLE ManualUpdatesHistoryTreeNode* getNodeByRow(int row) const;
    Q_INVOKABLE bool insertNode(ManualUpdatesHistoryTreeNode* childNode, QModelIndex const& parent = {}, int pos = -1);
    Q_INVOKABLE bool removeNode(QModelIndex const& parent = {}, int pos = -1);
    Q_INVOKABLE bool rootIsParent(QModelIndex const& index) const;
    Q_INVOKABLE int nodeType(QModelIndex const& index) const;

signals:
    void refreshStart();
    void refreshEnd(QVariant earlier, QVariant latest);
    void modelReseted();
    void filterChanged(QString filter);

public slots:
    void reset();
    void refresh();
    void setTimeFilter(quint64 start, quint64 end);
    void setFilter(QString filter);
    bool activateStatePickToObjectsFromChart();
    bool deactivateStatePickToObjectsFromChart();
    bool clearHighlight();
    QString getObjectNameByIndex(QModelIndex const& index) const;
    bool getObjectDeleted(QModelIndex const& index) const;
    bool switchObjectVisibility(QModelIndex const& index);
    bool locateSceneToObject(QModelIndex const& index);
    bool removeObject(QModelIndex const& index);
    bool editObject(QModelIndex const& index);

private:
    // The engine's manual-update manager; null without one (logged when the engine lacks it).
    static IManualUpdateManager* engineManager();
    // Window 0 of the GUI shell; logs what is missing.
    ChartWindow* firstWindow(char const* missingWindow) const;
    bool build(quint64 start, quint64 end);
    MU::MasterObject* masterAt(QModelIndex const& index) const;
    QString editTimeText(MU::MasterObject const& object) const;
    // A cell's name as the tree shows it.
    static QString shownCellName(ManualUpdatesHistoryTreeNode const& cell);
    // A master object's name as the tree shows it.
    static QString shownMasterName(MU::MasterObject const& master);

    std::vector<MU::MasterObject> m_objects;
    // Objects of m_objects the officer deleted since they were loaded: left out of every rebuild
    // (a range or filter change) until the next load. Emptied whenever m_objects is replaced.
    std::set<MU::MasterObject const*> m_removed;
    ManualUpdatesHistoryTreeNode* m_root = nullptr;
    QHash<int, QByteArray> m_roleNames;
    // Guards m_loaded: the refresh tasks write it, the GUI thread takes it.
    std::mutex m_listMutex;
    std::optional<std::vector<MU::MasterObject>> m_loaded;
    QString m_filter;
    GuiAccess m_gui;
    // Refresh tasks still running; waited for on destruction, since they signal this model.
    QList<QFuture<void>> m_tasks;
};

} // namespace velmora::ecs::gui
