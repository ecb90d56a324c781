#include "DisplayGroupTreeNode.h"

#include "DisplayGroupsTreeModel.h"
#include "core/Log.h"

#include <velmora/sdk/ISdk.h>

using namespace velmora::logger;

namespace velmora::ecs::gui {

DisplayGroupTreeNode::DisplayGroupTreeNode(DisplayGroupsTreeModel* model, DisplayGroup* group, QObject* parent)
    : QObject(parent), m_group(group), m_model(model)
{
}

bool DisplayGroupTreeNode::insertNode(DisplayGroupTreeNode* node, int pos)
{
    if (!node || pos > count())
        return false;
    node->setParentNode(this);
    m_children.insert(pos < 0 ? count() : pos, node);
    return true;
}

bool DisplayGroupTreeNode::removeNode(int pos)
{
    if (pos < 0 || pos >= count())
        return false;
    delete m_children.takeAt(pos);
    return true;
}

void DisplayGroupTreeNode::clear()
{
    QList<DisplayGroupTreeNode*> children;
    children.swap(m_children);
    qDeleteAll(children);
}

void DisplayGroupTreeNode::switchVisibility(IScene* scene, bool visible)
{
    if (!m_group || !scene || !m_model)
        return;
    ISDKScene* sdkScene = scene->sdkScene();
    if (!sdkScene) {
        ECS_LOG_ERROR(ERROR) << "sdk scene is nullptr";
        return;
    }
    QString const key = DisplayGroupsTreeModel::text(m_group->key);
    if (!sdkScene->showDisplayGroup(key.toStdString(), visible)) {
        ECS_LOG(ERROR) << "failed to set display group visibility: " << key;
        return;
    }
    ECS_LOG(0) << "set visibility " << (visible ? 1 : 0) << " for group:" << key << "("
               << DisplayGroupsTreeModel::text(m_group->displayName) << ")";
    m_group->visible = visible;
    QModelIndex const index = m_model->getIndexByNode(this);
    emit m_model->dataChanged(index, index, {});
    for (DisplayGroupTreeNode* child : m_children)
        child->switchVisibility(scene, visible);
}

} // namespace velmora::ecs::gui
