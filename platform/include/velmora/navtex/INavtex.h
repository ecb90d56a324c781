#pragma once
// The NAVTEX receiver module.

#include <velmora/interface_manager/IBaseInterface.h>

#include <memory>

namespace velmora {
class INavtex {
public:
    virtual ~INavtex() = default;
};
} // namespace velmora

class INavtexPlugin : public ISharedInterface {
public:
    virtual std::weak_ptr<velmora::INavtex> getNavtex() = 0;
};
