/*
 * Keeps the parent and child links of a tree of nodes, each carrying a dataset and a cell pointer.
 * A node owns its children through raw pointers and deletes them when they are removed or cleared,
 * and when it is destroyed, so deleting one node frees its whole subtree; a node's position is
 * found by searching its parent's list.
 */
#include "TreeNode.h"

#include <algorithm>

namespace velmora::ecs::gui {

TreeNode::TreeNode(std::shared_ptr<IChartDataSet> dataset, std::shared_ptr<IChartCell> cell, QObject* parent)
    : QObject(parent), m_dataset(std::move(dataset)), m_cell(std::move(cell))
{
}

TreeNode::~TreeNode()
{
    clear();
}

int TreeNode::pos() const
{
    if (!m_parent)
        return 0;
    auto const& siblings = m_parent->m_children;
    auto const found = std::find(siblings.begin(), siblings.end(), this);
    return found == siblings.end() ? -1 : static_cast<int>(found - siblings.begin());
}

TreeNode* TreeNode::childNode(int i) const
{
    return i >= 0 && i < count() ? m_children[static_cast<std::size_t>(i)] : nullptr;
}

bool TreeNode::insertNode(TreeNode* node, int pos)
{
    if (!node || pos > count())
        return false;
    // The parent link is set first; a pos equal to count appends, just as -1 does.
    node->setParentNode(this);
    if (pos < 0)
        m_children.push_back(node);
    else
        m_children.insert(m_children.begin() + pos, node);
    return true;
}

bool TreeNode::removeNode(int pos)
{
    if (pos < 0 || pos >= count())
        return false;
    TreeNode* const removed = m_children[static_cast<std::size_t>(pos)];
    m_children.erase(m_children.begin() + pos);
    delete removed;
    return true;
}

void TreeNode::clear()
{
    std::vector<TreeNode*> children;
    // Swapping first empties m_children before any child is deleted; each child's destructor then
    // clears its own subtree.
    children.swap(m_children);
    for (TreeNode* child : children)
        delete child;
}

} // namespace velmora::ecs::gui
