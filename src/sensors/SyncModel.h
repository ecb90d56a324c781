#pragma once
// Synchronisation of charts, settings sets or sensors from the master workstation
// ("SyncModel"): whether the master offers it, its start (event 68) and its progress (event 59).
// View model; lives on the GUI thread (the event processor hands progress over on it).

#include <velmora/sync/ISynchronizationPlugin.h>

#include <QObject>
#include <QPointer>

namespace velmora::ecs::gui {

class DeviceNodesSettings;
class SystemInfoModel;

class SyncModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool syncInProgress READ syncInProgress WRITE setSyncInProgress NOTIFY syncInProgressChanged)
    Q_PROPERTY(bool syncSuccess READ syncSuccess NOTIFY syncSuccessChanged)
public:
    explicit SyncModel(QObject* parent = nullptr);

    // The collaborators the GUI shell hands over; each may be null.
    void setDeviceNodes(DeviceNodesSettings* nodes);
    void setSystemInfoModel(SystemInfoModel* model);

    bool syncInProgress() const { return m_syncInProgress; }
    bool syncSuccess() const { return m_syncSuccess; }

    // Progress of a synchronisation (event 59).
    virtual void onSyncStatusChanged(velmora::sync::SyncProcessStatusStruct const& status);

signals:
    void syncInProgressChanged(bool syncInProgress);
    void syncSuccessChanged(bool syncSuccess);

public slots:
    // Starts a synchronisation of that type with the master; false when nothing was sent.
    bool synchronize(int syncType);
    void setSyncInProgress(bool syncInProgress);
    bool masterSyncAvailable(velmora::sync::SyncType what);
    // Whether the master's hardware identifier is this workstation's.
    bool masterHwidMatch();
    bool masterSyncAvailable(int what);

private:
    bool m_syncInProgress = false;
    bool m_syncSuccess = false;
    QPointer<DeviceNodesSettings> m_nodes;
    QPointer<SystemInfoModel> m_systemInfo;
};

} // namespace velmora::ecs::gui
