#pragma once
// Chart data management's manual updates: for now the editor of the user chart object being
// made, which other views hand texts and positions to, and the history tree of manual-update
// objects. Lives on the GUI thread.

#include <QObject>

namespace velmora::ecs::gui {

class ManualUpdatesHistoryTreeModel;
class ManualUpdatesObjectEditorModel;

class ManualUpdates : public QObject {
    Q_OBJECT
public:
    explicit ManualUpdates(QObject* parent = nullptr);

    ManualUpdatesObjectEditorModel* getManualUpdatesObjectEditorModel() const { return m_objectEditor; }
    ManualUpdatesHistoryTreeModel* getManualUpdatesHistoryTreeModel() const { return m_historyTree; }

private:
    ManualUpdatesObjectEditorModel* m_objectEditor = nullptr;
    ManualUpdatesHistoryTreeModel* m_historyTree = nullptr;
};

} // namespace velmora::ecs::gui
