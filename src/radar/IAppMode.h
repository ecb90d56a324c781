#pragma once
// A special application mode (radar mode). Modes are never deleted through this interface.

#include "AppModeManager.h"

namespace velmora::ecs {

class IAppMode {
public:
    virtual AppModeManager::AppModeEnum type() const = 0;
    // Enters the mode; false when it cannot.
    virtual bool activate() = 0;
    // Leaves the mode; false when it cannot (the mode switch moves on all the same).
    virtual bool deactivate() = 0;

protected:
    ~IAppMode() = default;
};

} // namespace velmora::ecs
