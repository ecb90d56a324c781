/*
 * View model through which the GUI asks whether the master workstation offers a synchronisation,
 * starts one and follows its progress. Availability comes from the master node's sync flags in the
 * device-node settings. synchronize checks that availability before it sends a request through the
 * application's event dispatcher. onSyncStatusChanged turns each reported status into the
 * syncInProgress and syncSuccess properties.
 */
#include "SyncModel.h"

#include "core/App.h"
#include "core/Log.h"
#include "sensors/DeviceNodesSettings.h"
#include "service/SystemInfoModel.h"

#include <velmora/event_dispatch/IEventDispatcher.h>

#include <any>

namespace velmora::ecs::gui {

using namespace velmora::logger;

namespace {

// Values of SyncProcessStatusStruct::status; any other value clears syncInProgress without
// touching syncSuccess or announcing an end.
constexpr std::int32_t kInProgress = 1;
constexpr std::int32_t kDone = 2;
constexpr std::int32_t kFailed = 3;
// Bits of the master node's syncFlags: flags 3 offer every type, while flags 1 offer Chart and
// Sensors but neither SettingsSets nor All.
constexpr std::uint64_t kCharts = 1;
constexpr std::uint64_t kSettingsSets = 2;

} // namespace

SyncModel::SyncModel(QObject* parent) : QObject(parent) {}

void SyncModel::setDeviceNodes(DeviceNodesSettings* nodes)
{
    m_nodes = nodes;
}

void SyncModel::setSystemInfoModel(SystemInfoModel* model)
{
    m_systemInfo = model;
}

void SyncModel::setSyncInProgress(bool syncInProgress)
{
    // Notifies only on a change, so a run of identical statuses emits syncInProgressChanged once.
    if (m_syncInProgress == syncInProgress)
        return;
    m_syncInProgress = syncInProgress;
    emit syncInProgressChanged(syncInProgress);
}

void SyncModel::onSyncStatusChanged(velmora::sync::SyncProcessStatusStruct const& status)
{
    // The outcome is stored before the end is announced: whoever follows syncInProgress reads the
    // outcome of the synchronisation that just ended, not of the one before.
    bool const ended = status.status == kDone || status.status == kFailed;
    if (ended)
        m_syncSuccess = status.status == kDone;
    setSyncInProgress(status.status == kInProgress);
    // Every end is announced, also one with the same outcome as the last.
    if (ended)
        emit syncSuccessChanged(m_syncSuccess);
}

bool SyncModel::masterSyncAvailable(velmora::sync::SyncType what)
{
    if (!m_nodes) {
        ECS_LOG_ERROR(ERROR) << "null ptr error";
        return false;
    }
    deviceNodes::Node master;
    if (!m_nodes->getMasterNode(master)) {
        ECS_LOG_ERROR(ERROR) << "cant get master node info";
        return false;
    }
    bool const charts = master.syncFlags & kCharts;
    bool const settingsSets = master.syncFlags & kSettingsSets;
    switch (what) {
    case velmora::sync::Chart:
        return charts;
    case velmora::sync::SettingsSets:
        return settingsSets;
    case velmora::sync::Sensors:
        // Sensors needs just one of the two flags, All needs both.
        return charts || settingsSets;
    case velmora::sync::All:
        return charts && settingsSets;
    }
    // Reached for a value outside the four enumerators, as the int overload can pass one.
    return false;
}

bool SyncModel::masterSyncAvailable(int what)
{
    // For callers that only have an int; the cast is unchecked, so an unknown number yields false.
    return masterSyncAvailable(static_cast<velmora::sync::SyncType>(what));
}

bool SyncModel::masterHwidMatch()
{
    if (!m_nodes || !m_systemInfo) {
        ECS_LOG_ERROR(ERROR) << "null ptr error";
        return false;
    }
    QByteArray const hwid = m_systemInfo->getHwid().toUtf8();
    deviceNodes::Node master;
    if (!m_nodes->getMasterNode(master)) {
        ECS_LOG_ERROR(ERROR) << "cant get master node info";
        return false;
    }
    // The local identifier, as UTF-8, must equal the master's stored string byte for byte.
    return master.hwid == hwid.toStdString();
}

bool SyncModel::synchronize(int syncType)
{
    auto const dispatcher = App::GetInstance()->getEventDispatcher();
    // When nothing is sent, syncInProgress stays as it was; it changes only once a status arrives.
    if (!dispatcher || !masterSyncAvailable(syncType))
        return false;
    // The type travels as an int inside std::any, so the receiver has to take it out as an int.
    dispatcher->send(event_dispatch::SyncRequest, std::any(int(syncType)), event_dispatch::EventIdentity::empty());
    return true;
}

} // namespace velmora::ecs::gui
