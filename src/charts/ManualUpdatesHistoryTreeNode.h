#pragma once
// One node of the manual-update history tree: a cell (its name), a master object or one of its
// slaves (pointers into the model's object list, not owned). A node owns its children, which
// also have it as QObject parent. GUI thread only.

#include <velmora/sdk/ManualUpdateRecords.h>

#include <QList>
#include <QObject>

#include <string>

namespace velmora::ecs::gui {

class ManualUpdatesHistoryTreeNode : public QObject {
    Q_OBJECT
public:
    enum Kind { NoKind = -1, CellKind = 0, MasterKind = 1, SlaveKind = 2 };

    explicit ManualUpdatesHistoryTreeNode(QObject* parent = nullptr) : QObject(parent) {}
    ~ManualUpdatesHistoryTreeNode() override { clear(); }

    void setParentNode(ManualUpdatesHistoryTreeNode* parent) { m_parentNode = parent; }
    Q_INVOKABLE ManualUpdatesHistoryTreeNode* parentNode() const { return m_parentNode; }
    // Null for a negative or too large index.
    ManualUpdatesHistoryTreeNode* childNode(int index) const;
    Q_INVOKABLE int count() const { return m_children.size(); }
    // The row in the parent's children; 0 without a parent, -1 when the parent does not list it.
    Q_INVOKABLE int pos() const;
    // A negative position appends; a position above the count is refused.
    bool insertNode(ManualUpdatesHistoryTreeNode* node, int pos);
    // Deletes the child of that row with its subtree; any other row is refused.
    bool removeNode(int pos);
    void clear();

    void setCellName(std::wstring const& name) { m_cellName = name; }
    std::wstring cellName() const { return m_cellName; }
    void setMasterObject(MU::MasterObject* object) { m_masterObject = object; }
    MU::MasterObject* masterObject() const { return m_masterObject; }
    void setSlaveObject(MU::SlaveObject* object) { m_slaveObject = object; }
    MU::SlaveObject* slaveObject() const { return m_slaveObject; }

    Kind kind() const;

private:
    QList<ManualUpdatesHistoryTreeNode*> m_children;
    ManualUpdatesHistoryTreeNode* m_parentNode = nullptr;
    std::wstring m_cellName;
    MU::MasterObject* m_masterObject = nullptr;
    MU::SlaveObject* m_slaveObject = nullptr;
};

} // namespace velmora::ecs::gui
