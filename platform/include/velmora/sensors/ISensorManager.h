#pragma once
// The sensor manager module.

#include <velmora/interface_manager/IBaseInterface.h>

namespace velmora::sensors {

class ISensorManager : public ISharedInterface {
};

} // namespace velmora::sensors
