#pragma once
// The radar module.

#include <velmora/interface_manager/IBaseInterface.h>

class IRadarPlugin : public ISharedInterface {
};
