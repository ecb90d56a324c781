#pragma once
// The view model of the chart data widget: it owns the installed dataset and cell tree, the
// installation journal and the update history of one cell, reloads the installed datasets from
// the chart engine's SENC manager and carries the busy flags of the widget's long operations.
// GUI thread only; the engine is asked through App on every use.

#include <QModelIndex>
#include <QObject>
#include <QString>

class ISencManager;

namespace velmora::ecs::gui {

class SencTreeModel;
class JournalTable;
class SencUpdateListModel;

class SencWidgetModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isReportLoading READ isReportLoading WRITE setIsReportLoading NOTIFY isReportLoadingChanged)
    Q_PROPERTY(bool isSearching READ isSearching WRITE setIsSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(bool isInstalling READ isInstalling WRITE setIsInstalling NOTIFY isInstallingChanged)
public:
    explicit SencWidgetModel(QObject* parent = nullptr);

    // Loads the installed datasets once the chart engine is there.
    void initialize();
    SencTreeModel* GetSencTreeModel() const { return m_tree; }
    JournalTable* GetJournalTable() const { return m_journal; }
    SencUpdateListModel* GetSencUpdateListModel() const { return m_updates; }

    Q_INVOKABLE bool isReportLoading() const { return m_isReportLoading; }
    void setIsReportLoading(bool loading);
    bool isSearching() const { return m_isSearching; }
    void setIsSearching(bool searching);
    bool isInstalling() const { return m_isInstalling; }
    void setIsInstalling(bool installing);

    // Reloads the installed datasets into the tree; a failed query leaves the tree as it is.
    Q_INVOKABLE void loadDatasets();

public slots:
    // Hands the cell of a tree row to the update history; a dataset row changes nothing.
    void prepareDatasetUpdateHistory(QModelIndex const& index);

signals:
    void fileFounded(int type, QString info);
    void reportReceived(bool isValidReport);
    void showInfo(QString info);
    void isReportLoadingChanged();
    void isSearchingChanged();
    void isInstallingChanged();

private:
    // One reload with the SENC manager already looked up.
    void loadDatasetsFrom(ISencManager& senc);

    SencTreeModel* m_tree = nullptr;
    JournalTable* m_journal = nullptr;
    SencUpdateListModel* m_updates = nullptr;
    bool m_isReportLoading = false;
    bool m_isSearching = false;
    bool m_isInstalling = false;
};

} // namespace velmora::ecs::gui
