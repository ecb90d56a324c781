#pragma once
// Chart data management's manual updates: for now the editor of the user chart object being
// made, which other views hand texts and positions to. Lives on the GUI thread.

#include <QObject>

namespace velmora::ecs::gui {

class ManualUpdatesObjectEditorModel;

class ManualUpdates : public QObject {
    Q_OBJECT
public:
    explicit ManualUpdates(QObject* parent = nullptr);

    ManualUpdatesObjectEditorModel* getManualUpdatesObjectEditorModel() const { return m_objectEditor; }

private:
    ManualUpdatesObjectEditorModel* m_objectEditor = nullptr;
};

} // namespace velmora::ecs::gui
