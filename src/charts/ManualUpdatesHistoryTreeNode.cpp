/*
 * Keeps a node's children in a QList that the node owns and deletes. The parent link is a plain
 * pointer set on insertion, and the kind is derived from which of the cell name, master pointer or
 * slave pointer is set.
 */
#include "ManualUpdatesHistoryTreeNode.h"

namespace velmora::ecs::gui {

ManualUpdatesHistoryTreeNode* ManualUpdatesHistoryTreeNode::childNode(int index) const
{
    return index >= 0 && index < m_children.size() ? m_children.at(index) : nullptr;
}

int ManualUpdatesHistoryTreeNode::pos() const
{
    return m_parentNode ? m_parentNode->m_children.indexOf(const_cast<ManualUpdatesHistoryTreeNode*>(this)) : 0;
}

bool ManualUpdatesHistoryTreeNode::insertNode(ManualUpdatesHistoryTreeNode* node, int pos)
{
    // A position equal to the count is accepted and appends, as does any negative one.
    if (!node || pos > m_children.size())
        return false;
    m_children.insert(pos < 0 ? m_children.size() : pos, node);
    node->setParentNode(this);
    return true;
}

bool ManualUpdatesHistoryTreeNode::removeNode(int pos)
{
    if (pos < 0 || pos >= m_children.size())
        return false;
    delete m_children.takeAt(pos);
    return true;
}

void ManualUpdatesHistoryTreeNode::clear()
{
    // The list is emptied before the deletes, so no child is still in it when its destructor runs;
    // each child clears its own subtree the same way.
    QList<ManualUpdatesHistoryTreeNode*> const children = std::exchange(m_children, {});
    qDeleteAll(children);
}

ManualUpdatesHistoryTreeNode::Kind ManualUpdatesHistoryTreeNode::kind() const
{
    // A non-empty cell name wins over the object pointers, and a master wins over a slave.
    if (!m_cellName.empty())
        return CellKind;
    if (m_masterObject)
        return MasterKind;
    return m_slaveObject ? SlaveKind : NoKind;
}

} // namespace velmora::ecs::gui
