#pragma once
// The update history of one chart cell, behind the update history page: the updates the chart
// engine holds for the cell, their rejection (that update and every later one) with its journal
// record, the cell's frame on the main chart and the centring on the cell. Owns nothing but a
// copy of the list; the records of one update are shown by the records model it hands them to.
// GUI thread only; the chart engine's and the logbook's calls are synchronous.

#include "charts/DatasetUpdateRecordsModel.h"
#include "settings/ChartSceneUpdater.h"

#include <velmora/sdk/ISdk.h>

#include <QAbstractTableModel>

#include <memory>
#include <vector>

namespace velmora::ecs::gui {

class SencUpdateListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Roles {
        updateRole = Qt::UserRole + 1,
        editionRole,
        lastUpdateRole,
        infoRole,
        canceledRole,
        rejectRole,
        coverRole,
    };

    // The records model gets the same parent, which deletes both.
    explicit SencUpdateListModel(QObject* parent = nullptr);

    int rowCount(QModelIndex const& parent = {}) const override;
    int columnCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    DatasetUpdateRecordsModel* GetUpdateRecordsModel() const { return m_records; }
    // Reads the cell's history; the list is empty while it loads and stays empty when the query
    // fails, so that no update of another cell is offered under this cell's name.
    void prepareDatasetUpdateHistory(std::shared_ptr<IChartCell> cell);
    std::shared_ptr<IChartCell> cell() const { return m_cell; }

    // Rejects the row's update and every later one; true when the engine did.
    Q_INVOKABLE bool reject(int row);
    // Switches the cell's frame off and forgets the cell and its list.
    Q_INVOKABLE void close();
    Q_INVOKABLE QString cellName() const;
    Q_INVOKABLE ulong cellIssueDate() const;
    Q_INVOKABLE void showUpdate(uint row);
    Q_INVOKABLE void centreByCell();
    Q_INVOKABLE void changeDatasetCover(bool visible);

    // Whether the main scene draws the cell's frame; `visible` unchanged when it cannot be asked.
    void isCellFrameVisible(bool& visible) const;

    // How the main scene is reached; the default goes through App.
    void setSceneAccess(settings::ChartSceneUpdater::SceneAccess access);

signals:
    // The engine rejected updates: the installed datasets are read again.
    void updatesRejected();

private:
    ICellBoundaryLayer* boundaryLayer() const;
    void writeRejectionRecord(int row) const;

    DatasetUpdateRecordsModel* m_records;
    std::vector<DatasetUpdateInfo> m_updates;
    std::shared_ptr<IChartCell> m_cell;
    settings::ChartSceneUpdater::SceneAccess m_access;
};

} // namespace velmora::ecs::gui
