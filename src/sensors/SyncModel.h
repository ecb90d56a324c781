#pragma once
// Progress of the synchronisation between workstations. View model; lives on the GUI thread.
// The event processor calls its receiving operations; the model gives them their effect.

#include <velmora/sync/ISynchronizationPlugin.h>

#include <QObject>

namespace velmora::ecs::gui {

class SyncModel : public QObject {
    Q_OBJECT
public:
    explicit SyncModel(QObject* parent = nullptr);

    // Progress of a synchronisation (event 59).
    virtual void onSyncStatusChanged(velmora::sync::SyncProcessStatusStruct const& status);
};

} // namespace velmora::ecs::gui
