// The five entry points through which the host finds the module, and the module object handle.
// Compiled into the shared library only.

#include "EcsPlugin.h"
#include "core/Resources.h"

#include <memory>

extern "C" {

__attribute__((visibility("default"))) std::shared_ptr<EcsPlugin> ptr_EcsPlugin;

__attribute__((visibility("default"))) void initInterface()
{
    if (!ptr_EcsPlugin)
        ptr_EcsPlugin = std::make_shared<EcsPlugin>();
}

__attribute__((visibility("default"))) bool getInterface(std::shared_ptr<IBaseInterface>& out)
{
    out = ptr_EcsPlugin;
    return static_cast<bool>(ptr_EcsPlugin);
}

__attribute__((visibility("default"))) void getInterfaceInfo(InterfaceInfo& out)
{
    out = IApplicationEcs::interfaceInfoStatic();
}

__attribute__((visibility("default"))) int getInterfacePriority()
{
    return 1;
}

__attribute__((visibility("default"))) void finiInterface()
{
    ptr_EcsPlugin.reset();
}

} // extern "C"

namespace {
// The resource sets are in place before the host's first call.
struct ResourceRegistration {
    ResourceRegistration() { velmora::ecs::registerResources(); }
} const resourceRegistration;
} // namespace
