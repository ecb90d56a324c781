#include "ManualUpdates.h"

#include "ManualUpdatesHistoryTreeModel.h"
#include "ManualUpdatesObjectEditorModel.h"

namespace velmora::ecs::gui {

ManualUpdates::ManualUpdates(QObject* parent)
    : QObject(parent), m_objectEditor(new ManualUpdatesObjectEditorModel(this)),
      m_historyTree(new ManualUpdatesHistoryTreeModel(this))
{
}

} // namespace velmora::ecs::gui
