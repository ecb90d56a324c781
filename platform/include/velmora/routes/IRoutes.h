#pragma once
// The routes database module: the stored routes and the route files.

#include <velmora/interface_manager/IBaseInterface.h>
#include <velmora/routes/RouteRecords.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The stored routes, by key. Callers lock the manager's weak reference for one operation.
class IRoutesDatabase {
public:
    virtual ~IRoutesDatabase() = default;
    virtual bool getRouteIds(std::vector<std::wstring>& ids) = 0;
    // Stores the route under its key, replacing a stored route of the same key.
    virtual bool writeRoute(Route const& route) = 0;
    // Fills every field of the route stored under the key.
    virtual bool loadRoute(std::wstring const& uid, Route& route) = 0;
    virtual bool deleteRoute(std::wstring const& uid) = 0;
    virtual bool writeCheckStatus(std::wstring const& uid, std::int32_t status) = 0;
    // Marks every stored route unchecked.
    virtual bool resetCheckStatus() = 0;
};

class IRoutesDatabaseManager {
public:
    virtual ~IRoutesDatabaseManager() = default;
    virtual std::weak_ptr<IRoutesDatabase> database() = 0;
    // Writes the route as a file into the folder; the module names the file.
    virtual bool exportRoute(QString const& folder, Route const& route, int format) = 0;
    // Stores the file as a new route and gives its key. A key proposed in newUid is taken when it
    // is free; an empty newName keeps the file's route name.
    virtual bool importRoute(QString const& path, std::wstring& newUid, bool zipped,
                             std::wstring const& newName) = 0;
    // Writes folder + "/" + route name + ".rtz", or ".rtzp" when zipped.
    virtual bool spoolRoute(Route const& route, QString const& folder, bool zipped) = 0;
    virtual bool readRouteFile(QString const& path, bool zipped, std::int32_t& version,
                               std::int64_t& changeTime) = 0;
};

class IRoutes : public ISharedInterface {
public:
    virtual std::weak_ptr<IRoutesDatabaseManager> getRoutesDatabaseManager() = 0;
};
