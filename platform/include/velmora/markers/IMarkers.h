#pragma once
// The user markers module.

#include <velmora/interface_manager/IBaseInterface.h>

#include <memory>

class IMarkersDatabase {
public:
    virtual ~IMarkersDatabase() = default;
};

class IMarkers : public ISharedInterface {
public:
    virtual std::weak_ptr<IMarkersDatabase> getMarkersDatabase() = 0;
};
