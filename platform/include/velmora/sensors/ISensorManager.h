#pragma once
// The sensor manager module.

#include <velmora/interface_manager/IBaseInterface.h>
#include <velmora/sensors/SensorRecords.h>

#include <vector>

namespace velmora::sensors {

class ISensorManager : public ISharedInterface {
public:
    // Fills `sensors` with every configured sensor, in no particular order.
    virtual void getSensorConfigs(std::vector<SensorConfig>& sensors) const = 0;
};

} // namespace velmora::sensors
