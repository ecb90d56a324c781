#pragma once
// The display-group tree dialog's model: a copy of the main scene's display-group trees, one of
// which is shown at a time with a checkbox per group. A click switches the group and its whole
// subtree on the main scene at once; the labels are shown in the operator's interface language.
// GUI thread only.

#include "settings/ChartSceneUpdater.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QMap>
#include <QVariantList>

#include <functional>
#include <string>
#include <vector>

struct DisplayGroup;
struct DisplayGroupsTree;

namespace velmora::ecs::settings {
class ChartSettings;
class EcsSettings;
}

namespace velmora::ecs::gui {

class DisplayGroupTreeNode;

class DisplayGroupsTreeModel : public QAbstractItemModel {
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "nodes")
    Q_PROPERTY(QVariantList roles READ roles WRITE setRoles NOTIFY rolesChanged FINAL)
public:
    // The chart and ECS settings stores, looked up at each use (null while there is none).
    using ChartStoreAccess = std::function<settings::ChartSettings*()>;
    using EcsStoreAccess = std::function<settings::EcsSettings*()>;

    explicit DisplayGroupsTreeModel(QObject* parent = nullptr);
    ~DisplayGroupsTreeModel() override;

    void setSceneAccess(settings::ChartSceneUpdater::SceneAccess access) { m_scenes = std::move(access); }
    void setChartStoreAccess(ChartStoreAccess access) { m_chartStore = std::move(access); }
    void setEcsStoreAccess(EcsStoreAccess access) { m_ecsStore = std::move(access); }

    // Takes a copy of the trees with their labels translated; no tree is shown afterwards.
    bool setDisplayGroupsTrees(std::vector<DisplayGroupsTree> const& trees);
    bool selectTree(unsigned index);
    std::size_t getTreesCount() const { return m_trees.size(); }
    // Mirrors a switch made elsewhere on the first group of that key in the shown tree.
    bool setDisplayGroupVisibility(QString const& key, bool visible);
    bool setNodeVisibilityRecursive(IScene* scene, DisplayGroupTreeNode* node, QString const& key, bool visible);
    void clear();
    void addNodes(DisplayGroupTreeNode* parent, std::vector<DisplayGroup>& groups);
    void translateTrees();
    void recursiveTranslate(DisplayGroup& group, QMap<QString, QString>& texts);
    DisplayGroupTreeNode* getNode(QModelIndex const& index) const;
    // The main scene item; a missing GUI shell or scene is logged.
    IScene* mainScene() const;

    QVariantList roles() const;
    void setRoles(QVariantList const& names);

    Q_INVOKABLE DisplayGroupTreeNode* getNodeByIndex(QModelIndex index) const;
    Q_INVOKABLE QModelIndex getIndexByNode(DisplayGroupTreeNode* node) const;
    // The top-level node of that row; null outside the rows.
    Q_INVOKABLE DisplayGroupTreeNode* getNodeByRow(int row) const;
    Q_INVOKABLE bool insertNode(DisplayGroupTreeNode* childNode, QModelIndex parent = {}, int pos = -1);
    Q_INVOKABLE bool removeNode(QModelIndex parent = {}, int pos = -1);
    Q_INVOKABLE bool rootIsParent(QModelIndex index) const;

    QModelIndex index(int row, int column, QModelIndex const& parent = {}) const override;
    QModelIndex parent(QModelIndex const& index) const override;
    int rowCount(QModelIndex const& parent = {}) const override;
    int columnCount(QModelIndex const& parent = {}) const override;
    QVariant data(QModelIndex const& index, int role) const override;
    Qt::ItemFlags flags(QModelIndex const& index) const override;
    QHash<int, QByteArray> roleNames() const override { return m_roles; }

    // Engine texts hold one code point per character.
    static QString text(std::wstring const& wide);
    static std::wstring wide(QString const& text);

public slots:
    void onGroupCheckboxClicked(QModelIndex index);

signals:
    void groupsVisibleChanged();
    void rolesChanged();

private:
    static constexpr int kDataRole = Qt::UserRole + 1;

    std::vector<DisplayGroupsTree> m_trees;
    DisplayGroupTreeNode* m_root;
    QHash<int, QByteArray> m_roles;
    settings::ChartSceneUpdater::SceneAccess m_scenes;
    ChartStoreAccess m_chartStore;
    EcsStoreAccess m_ecsStore;
};

} // namespace velmora::ecs::gui
