#pragma once
// The chart cells the engine reports for the part of the chart now on the main scene, for the
// operator to pick the cell of an ENC manual update, or to centre the chart on one. Preinstalled
// datasets are never listed.
//
// Threads: GUI thread only.

#include <QAbstractTableModel>

#include <functional>
#include <memory>
#include <vector>

class IChartCell;
class IScene;
class QGeoCoordinate;

namespace velmora::ecs::gui {

class GuiShell;

class ManualUpdatesDatasetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // DataSetNameRole tells apart cells of the same name in two datasets.
    enum Roles { DatasetRole = Qt::UserRole + 1, CompileScaleRole, DataSetNameRole };
    // The GUI shell, by default App's.
    using GuiAccess = std::function<GuiShell*()>;

    explicit ManualUpdatesDatasetTableModel(QObject* parent = nullptr);

    void setGuiAccess(GuiAccess access) { m_gui = std::move(access); }

    int rowCount(QModelIndex const& parent = {}) const override;
    int columnCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The geographic corners of the scene's view: first the top right, second the bottom left.
    bool createRectangleGeometry(IScene* scene, QGeoCoordinate& first, QGeoCoordinate& second) const;

public slots:
    void refreshTable();
    void selectDataset(int row);
    void locateSceneToCell(int row);

private:
    bool validRow(int row) const { return row >= 0 && row < rowCount(); }

    std::vector<std::shared_ptr<IChartCell>> m_cells;
    GuiAccess m_gui;
};

} // namespace velmora::ecs::gui
