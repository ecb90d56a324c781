#include "SyncModel.h"

namespace velmora::ecs::gui {

SyncModel::SyncModel(QObject* parent) : QObject(parent) {}

void SyncModel::onSyncStatusChanged(velmora::sync::SyncProcessStatusStruct const&)
{
}

} // namespace velmora::ecs::gui
