#pragma once
// The synchronisation module.

#include <velmora/interface_manager/IBaseInterface.h>

#include <cstdint>
#include <map>

namespace velmora::sync {

// What a synchronisation with the master takes over (the payload of event 68 as an int).
enum SyncType : std::int32_t { Chart = 0, SettingsSets = 1, Sensors = 2, All = 3 };

enum class SyncObjects : std::int32_t { Routes = 0, Markers = 1, Charts = 2, Settings = 3 };
enum class SyncProcessStatus : std::int32_t { Waiting = 0, InProgress = 1, Done = 2, Failed = 3 };

// Progress of a synchronisation (event 59).
struct SyncProcessStatusStruct {
    std::int32_t process = 0;
    std::int32_t status = 0; // 1 in progress, 2 succeeded, 3 failed
    std::map<SyncObjects, SyncProcessStatus> objects;
};

class ISynchronizationPlugin : public ISharedInterface {
};

} // namespace velmora::sync
