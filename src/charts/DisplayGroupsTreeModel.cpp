#include "DisplayGroupsTreeModel.h"

#include "DisplayGroupNames.h"
#include "DisplayGroupTreeNode.h"
#include "core/App.h"
#include "core/Log.h"
#include "settings/ChartSettings.h"
#include "settings/EcsSettings.h"
#include "settings/Settings.h"

#include <velmora/sdk/ISdk.h>

using namespace velmora::logger;

namespace velmora::ecs::gui {

DisplayGroupsTreeModel::DisplayGroupsTreeModel(QObject* parent)
    : QAbstractItemModel(parent),
      m_root(new DisplayGroupTreeNode(nullptr, nullptr)),
      m_scenes(settings::ChartSceneUpdater::appSceneAccess()),
      m_chartStore([]() -> settings::ChartSettings* {
          settings::Settings* owner = App::GetInstance()->GetSettings();
          return owner ? owner->chartSettings() : nullptr;
      }),
      m_ecsStore([]() -> settings::EcsSettings* {
          settings::Settings* owner = App::GetInstance()->GetSettings();
          return owner ? owner->ecsSettings() : nullptr;
      })
{
    qRegisterMetaType<DisplayGroupTreeNode*>();
    setRoles({QByteArray("dataRole")});
}

DisplayGroupsTreeModel::~DisplayGroupsTreeModel()
{
    delete m_root;
}

QString DisplayGroupsTreeModel::text(std::wstring const& wide)
{
    return QString::fromUcs4(reinterpret_cast<char32_t const*>(wide.data()), static_cast<int>(wide.size()));
}

std::wstring DisplayGroupsTreeModel::wide(QString const& text)
{
    QVector<uint> const codePoints = text.toUcs4();
    return std::wstring(codePoints.begin(), codePoints.end());
}

QVariantList DisplayGroupsTreeModel::roles() const
{
    QVariantList names;
    for (QByteArray const& name : m_roles)
        names.append(name);
    return names;
}

void DisplayGroupsTreeModel::setRoles(QVariantList const& names)
{
    // Numbers go on from the last one given; the data role keeps the first.
    int next = Qt::UserRole + 1 + m_roles.size();
    for (QVariant const& name : names)
        m_roles[next++] = name.toByteArray();
}

bool DisplayGroupsTreeModel::setDisplayGroupsTrees(std::vector<DisplayGroupsTree> const& trees)
{
    beginResetModel();
    m_root->clear();
    m_trees = trees;
    translateTrees();
    endResetModel();
    return true;
}

bool DisplayGroupsTreeModel::selectTree(unsigned index)
{
    if (index >= m_trees.size())
        return false;
    beginResetModel();
    m_root->clear();
    addNodes(m_root, m_trees[index].groups);
    endResetModel();
    return true;
}

void DisplayGroupsTreeModel::addNodes(DisplayGroupTreeNode* parent, std::vector<DisplayGroup>& groups)
{
    for (DisplayGroup& group : groups) {
        auto* node = new DisplayGroupTreeNode(this, &group, parent);
        addNodes(node, group.children);
        parent->insertNode(node, -1);
    }
}

void DisplayGroupsTreeModel::clear()
{
    beginResetModel();
    m_root->clear();
    m_trees.clear();
    endResetModel();
}

IScene* DisplayGroupsTreeModel::mainScene() const
{
    if (!m_scenes.gui || !m_scenes.gui()) {
        ECS_LOG_ERROR(ERROR) << "gui is nullptr";
        return nullptr;
    }
    IScene* scene = m_scenes.sceneItem ? m_scenes.sceneItem(QStringLiteral("main")) : nullptr;
    if (!scene)
        ECS_LOG_ERROR(ERROR) << "main scene is nullptr";
    return scene;
}

void DisplayGroupsTreeModel::onGroupCheckboxClicked(QModelIndex index)
{
    IScene* scene = mainScene();
    if (!scene)
        return;
    ISDKScene* sdkScene = scene->sdkScene();
    if (!sdkScene) {
        ECS_LOG_ERROR(ERROR) << "sdk scene is nullptr";
        return;
    }
    DisplayGroupTreeNode* node = getNode(index);
    if (!node->group())
        return;
    QString const key = text(node->group()->key);
    bool visible = false;
    if (!sdkScene->getDisplayGroupVisibility(key.toStdString(), visible)) {
        ECS_LOG(ERROR) << "failed to get display group visibility: " << key;
        return;
    }
    node->switchVisibility(scene, !visible);
    emit groupsVisibleChanged();
    // The groups no longer match the preset: the views showing its name read it again.
    if (settings::ChartSettings* chart = m_chartStore ? m_chartStore() : nullptr)
        emit chart->settingChanged(settings::ChartSettings::CHART_OBJECTS_CURRENT_PRESET, QVariant());
}

bool DisplayGroupsTreeModel::setDisplayGroupVisibility(QString const& key, bool visible)
{
    IScene* scene = mainScene();
    return scene && setNodeVisibilityRecursive(scene, m_root, key, visible);
}

bool DisplayGroupsTreeModel::setNodeVisibilityRecursive(IScene* scene, DisplayGroupTreeNode* node,
                                                        QString const& key, bool visible)
{
    if (!node)
        return false;
    if (node->group() && node->group()->key == wide(key)) {
        node->switchVisibility(scene, visible);
        return true;
    }
    for (int i = 0; i < node->count(); ++i) {
        if (setNodeVisibilityRecursive(scene, node->childNode(i), key, visible))
            return true;
    }
    return false;
}

void DisplayGroupsTreeModel::translateTrees()
{
    settings::EcsSettings* ecs = m_ecsStore ? m_ecsStore() : nullptr;
    if (!ecs)
        return;
    QMap<QString, QString> texts = displayGroupNames(ecs->getSetting(settings::EcsSettings::SYSTEM_LANGUAGE).toString());
    if (texts.isEmpty())
        return;
    for (DisplayGroupsTree& tree : m_trees) {
        for (DisplayGroup& group : tree.groups)
            recursiveTranslate(group, texts);
    }
}

void DisplayGroupsTreeModel::recursiveTranslate(DisplayGroup& group, QMap<QString, QString>& texts)
{
    QString const translated = texts.value(text(group.key));
    if (!translated.isEmpty())
        group.displayName = wide(translated);
    for (DisplayGroup& child : group.children)
        recursiveTranslate(child, texts);
}

DisplayGroupTreeNode* DisplayGroupsTreeModel::getNode(QModelIndex const& index) const
{
    if (index.isValid())
        return static_cast<DisplayGroupTreeNode*>(index.internalPointer());
    return m_root;
}

DisplayGroupTreeNode* DisplayGroupsTreeModel::getNodeByIndex(QModelIndex index) const
{
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || !index.model())
        return nullptr;
    return getNode(index);
}

QModelIndex DisplayGroupsTreeModel::getIndexByNode(DisplayGroupTreeNode* node) const
{
    if (!node)
        return {};
    QList<int> positions;
    for (DisplayGroupTreeNode* at = node; at; at = at->parentNode())
        positions.prepend(at->pos());
    QModelIndex found;
    // The first position is the root's own.
    for (int i = 1; i < positions.size(); ++i)
        found = index(positions[i], 0, found);
    return found;
}

DisplayGroupTreeNode* DisplayGroupsTreeModel::getNodeByRow(int row) const
{
    return m_root->childNode(row);
}

bool DisplayGroupsTreeModel::insertNode(DisplayGroupTreeNode* childNode, QModelIndex parent, int pos)
{
    DisplayGroupTreeNode* parentNode = getNode(parent);
    if (!childNode || pos >= parentNode->count())
        return false;
    int const row = pos < 0 ? parentNode->count() : pos;
    beginInsertRows(parent, row, row);
    bool const inserted = parentNode->insertNode(childNode, pos);
    endInsertRows();
    return inserted;
}

bool DisplayGroupsTreeModel::removeNode(QModelIndex parent, int pos)
{
    DisplayGroupTreeNode* parentNode = getNode(parent);
    if (pos < 0 || pos >= parentNode->count())
        return false;
    beginRemoveRows(parent, pos, pos);
    parentNode->removeNode(pos);
    endRemoveRows();
    return true;
}

bool DisplayGroupsTreeModel::rootIsParent(QModelIndex index) const
{
    return index.isValid() && getNode(index)->parentNode() == m_root;
}

QModelIndex DisplayGroupsTreeModel::index(int row, int column, QModelIndex const& parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    DisplayGroupTreeNode* child = getNode(parent)->childNode(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex DisplayGroupsTreeModel::parent(QModelIndex const& index) const
{
    if (!index.isValid())
        return {};
    DisplayGroupTreeNode* parentNode = getNode(index)->parentNode();
    if (!parentNode || parentNode == m_root)
        return {};
    return createIndex(parentNode->pos(), 0, parentNode);
}

int DisplayGroupsTreeModel::rowCount(QModelIndex const& parent) const
{
    if (parent.column() > 0)
        return 0;
    return getNode(parent)->count();
}

int DisplayGroupsTreeModel::columnCount(QModelIndex const&) const
{
    return 1;
}

QVariant DisplayGroupsTreeModel::data(QModelIndex const& index, int role) const
{
    if (!index.isValid() || role != kDataRole)
        return {};
    DisplayGroup const* group = getNode(index)->group();
    if (!group)
        return {};
    return QVariantList{group->visible, text(group->displayName)};
}

Qt::ItemFlags DisplayGroupsTreeModel::flags(QModelIndex const& index) const
{
    return index.isValid() ? QAbstractItemModel::flags(index) : Qt::NoItemFlags;
}

} // namespace velmora::ecs::gui
