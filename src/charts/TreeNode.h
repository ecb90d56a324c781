#pragma once
// One row of the installed dataset and cell tree: the root (no dataset, no cell), a dataset row
// (its dataset) or a cell row (its cell and its dataset). A node owns its children; the parent
// pointer is not owned. The two switch states: 0 shown, 1 hidden, 2 mixed (dataset rows only).

#include <velmora/sdk/ISdk.h>

#include <QObject>

#include <memory>
#include <vector>

namespace velmora::ecs::gui {

class TreeNode : public QObject {
    Q_OBJECT
public:
    TreeNode(std::shared_ptr<IChartDataSet> dataset, std::shared_ptr<IChartCell> cell, QObject* parent = nullptr);
    ~TreeNode() override;
    TreeNode(TreeNode const&) = delete;
    TreeNode& operator=(TreeNode const&) = delete;

    Q_INVOKABLE TreeNode* parentNode() const { return m_parent; }
    // The position in the parent's children; 0 without a parent, -1 when the parent does not hold it.
    Q_INVOKABLE int pos() const;
    Q_INVOKABLE int count() const { return static_cast<int>(m_children.size()); }

    void setParentNode(TreeNode* parent) { m_parent = parent; }
    // Null outside 0 to count() - 1.
    TreeNode* childNode(int i) const;
    // A negative position appends; one above the child count is refused.
    bool insertNode(TreeNode* node, int pos);
    // Deletes the child at the position; false at or beyond the child count.
    bool removeNode(int pos);
    void clear();

    std::shared_ptr<IChartDataSet> datasetPtr() const { return m_dataset; }
    std::shared_ptr<IChartCell> cellPtr() const { return m_cell; }

    int coverState = 1;
    int showState = 0;

private:
    std::vector<TreeNode*> m_children;
    TreeNode* m_parent = nullptr;
    std::shared_ptr<IChartDataSet> m_dataset;
    std::shared_ptr<IChartCell> m_cell;
};

} // namespace velmora::ecs::gui
