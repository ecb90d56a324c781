#pragma once
// The sensor manager module.

#include <velmora/interface_manager/IBaseInterface.h>
#include <velmora/sensors/SensorRecords.h>

namespace velmora::sensors {

class ISensorManager : public ISharedInterface {
};

} // namespace velmora::sensors
