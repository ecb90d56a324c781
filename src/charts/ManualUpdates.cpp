#include "ManualUpdates.h"

#include "ManualUpdatesObjectEditorModel.h"

namespace velmora::ecs::gui {

ManualUpdates::ManualUpdates(QObject* parent)
    : QObject(parent), m_objectEditor(new ManualUpdatesObjectEditorModel(this))
{
}

} // namespace velmora::ecs::gui
