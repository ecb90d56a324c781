#pragma once
// The routes database module.

#include <velmora/interface_manager/IBaseInterface.h>

#include <memory>

class IRoutesDatabaseManager {
public:
    virtual ~IRoutesDatabaseManager() = default;
};

class IRoutes : public ISharedInterface {
public:
    virtual std::weak_ptr<IRoutesDatabaseManager> getRoutesDatabaseManager() = 0;
};
