#pragma once
// The tree of the chart datasets installed in the chart engine (top level) and their cells
// (second level), behind the installed charts page. Every value shown is asked of the engine on
// each data() call; the model keeps the tree, the two switch states of each row and the engine's
// dataset and cell objects. It switches the drawing of cells (the SENC manager) and their frames
// (layer 10 of the main scene), centres the main scene on a cell and deletes datasets and cells.
// GUI thread only.

#include "charts/TreeNode.h"
#include "settings/ChartSceneUpdater.h"

#include <velmora/sdk/ISdk.h>

#include <QAbstractItemModel>
#include <QHash>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

Q_DECLARE_METATYPE(ChartInstallationResults)

namespace velmora::ecs::gui {

class SencTreeModel : public QAbstractItemModel {
    Q_OBJECT
    Q_PROPERTY(QVariantList roles READ roles WRITE setRoles NOTIFY rolesChanged FINAL)
public:
    enum Roles {
        nameRole = Qt::UserRole + 1,
        scaleRole,
        editionRole,
        editionDateRole,
        updateRole,
        lastUpdateRole,
        officialRole,
        infoRole,
        agencyRole,
        coverRole,
        showRole,
        actualRole,
    };

    explicit SencTreeModel(QObject* parent = nullptr);
    ~SencTreeModel() override;

    QModelIndex index(int row, int column, QModelIndex const& parent = {}) const override;
    QModelIndex parent(QModelIndex const& index) const override;
    int rowCount(QModelIndex const& parent = {}) const override;
    int columnCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    Qt::ItemFlags flags(QModelIndex const& index) const override;
    QHash<int, QByteArray> roleNames() const override { return m_roles; }

    // Rebuilds the tree from the engine's datasets.
    void setDatasets(std::vector<std::shared_ptr<IChartDataSet>> const& datasets);
    void resetModel(std::vector<std::shared_ptr<IChartDataSet>> const& datasets);

    QVariantList roles() const;
    // Gives each name the next role number (257 upward for this model).
    void setRoles(QVariantList const& names);

    Q_INVOKABLE TreeNode* getNodeByIndex(QModelIndex const& index) const;
    Q_INVOKABLE QModelIndex getIndexByNode(TreeNode* node) const;
    // The dataset node of that top-level row, or null.
    Q_INVOKABLE TreeNode* getNodeByRow(int row) const;
    Q_INVOKABLE bool insertNode(TreeNode* childNode, QModelIndex const& parent = {}, int pos = -1);
    Q_INVOKABLE bool removeNode(QModelIndex const& parent = {}, int pos = -1);
    Q_INVOKABLE bool rootIsParent(QModelIndex const& index) const;
    Q_INVOKABLE QStringList datasetNames() const;
    Q_INVOKABLE QString getNameByIndex(QModelIndex const& index) const;
    Q_INVOKABLE bool availableToModify(QModelIndex const& index) const;
    Q_INVOKABLE bool lockedToModify(QString const& dbName) const;

    TreeNode* getNode(QModelIndex const& index) const;
    void processVisibilityDatasetNode(TreeNode* node);

    // How the main scene and the GUI shell are reached; the default goes through App.
    void setSceneAccess(settings::ChartSceneUpdater::SceneAccess access) { m_access = std::move(access); }
    // Whether this workstation holds the master role; deletion is refused without it. Unset: a
    // single workstation, always master.
    void setMasterCheck(std::function<bool()> isMaster) { m_isMaster = std::move(isMaster); }
    bool isMasterWorkstation() const { return !m_isMaster || m_isMaster(); }

public slots:
    void deleteDataset(QModelIndex const& index);
    void setDatasetVisibility(QModelIndex const& index, bool visible);
    void setDatasetFrameVisibility(QModelIndex const& index, bool visible);
    void goToChart(QModelIndex const& index);
    // Reads again whether the engine draws the cell, for its row and its dataset's row.
    void refreshCellDrawing(std::shared_ptr<IChartCell> const& cell);

signals:
    void rolesChanged();
    void chartDeleted(QString ds, ChartInstallationResults res);

private:
    enum class SceneLookup { Found, Missing, Stop };
    // Finds the cell boundary layer once; Stop when the GUI or the main scene is missing.
    SceneLookup findBoundaryLayer();
    QVariant cellData(IChartCell const& cell, int role) const;
    static int aggregate(TreeNode const& node, int TreeNode::*state);
    // The cell of a cell row, or the current cells of a dataset row; false without them.
    static bool cellsOfRow(TreeNode const* node, ChartCells& cells);
    void setChildStates(QModelIndex const& index, TreeNode& node, int TreeNode::*state, int value, int role);

    TreeNode* m_root;
    QHash<int, QByteArray> m_roles;
    ICellBoundaryLayer* m_boundaryLayer = nullptr;
    int m_nextRole = Qt::UserRole + 1;
    settings::ChartSceneUpdater::SceneAccess m_access;
    std::function<bool()> m_isMaster;
};

} // namespace velmora::ecs::gui
