#pragma once
// One row of the display-group tree dialog: a group of the tree model's own copy of the engine's
// trees (the root has none). A node owns its children through Qt parenthood; the group, the
// model and the parent node are not owned. GUI thread only.

#include <QList>
#include <QObject>

class IScene;
struct DisplayGroup;

namespace velmora::ecs::gui {

class DisplayGroupsTreeModel;

class DisplayGroupTreeNode : public QObject {
    Q_OBJECT
public:
    DisplayGroupTreeNode(DisplayGroupsTreeModel* model, DisplayGroup* group, QObject* parent = nullptr);

    Q_INVOKABLE DisplayGroupTreeNode* parentNode() const { return m_parent; }
    // The position in the parent's children; 0 without a parent, -1 when the parent does not hold it.
    Q_INVOKABLE int pos() const { return m_parent ? m_parent->m_children.indexOf(const_cast<DisplayGroupTreeNode*>(this)) : 0; }
    Q_INVOKABLE int count() const { return m_children.size(); }

    void setParentNode(DisplayGroupTreeNode* parent) { m_parent = parent; }
    // Null outside 0 to count() - 1.
    DisplayGroupTreeNode* childNode(int i) const { return m_children.value(i, nullptr); }
    // A negative position appends; one above the child count is refused.
    bool insertNode(DisplayGroupTreeNode* node, int pos);
    // Deletes the child at the position; false outside the children.
    bool removeNode(int pos);
    void clear();

    DisplayGroup* group() const { return m_group; }
    // Shows or hides the group and, where the engine accepts, everything below it.
    void switchVisibility(IScene* scene, bool visible);

private:
    QList<DisplayGroupTreeNode*> m_children;
    DisplayGroupTreeNode* m_parent = nullptr;
    DisplayGroup* m_group = nullptr;
    DisplayGroupsTreeModel* m_model = nullptr;
};

} // namespace velmora::ecs::gui

Q_DECLARE_METATYPE(velmora::ecs::gui::DisplayGroupTreeNode*)
