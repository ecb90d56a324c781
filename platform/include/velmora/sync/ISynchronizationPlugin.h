#pragma once
// The synchronisation module.

#include <velmora/interface_manager/IBaseInterface.h>

namespace velmora::sync {

class ISynchronizationPlugin : public ISharedInterface {
};

} // namespace velmora::sync
