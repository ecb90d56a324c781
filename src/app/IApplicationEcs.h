#pragma once
// The interface under which the host knows this module.

#include <velmora/interface_manager/IBaseInterface.h>

class IApplicationEcs : public IBaseInterface {
public:
    // The module's identity record, built once on first use.
    static InterfaceInfo const& interfaceInfoStatic();
};
