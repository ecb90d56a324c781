#pragma once
// The ship's routes in memory, kept in step with the routes module's database.
//
// Thread rule: the store lives on the GUI thread; the route list and the check status of listed
// routes are read and changed there only. The start-up load runs on the global thread pool and
// hands each loaded route to the GUI thread by a queued call.

#include <velmora/routes/RouteRecords.h>

#include <QFutureSynchronizer>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class IRoutesDatabase;
class IRoutesDatabaseManager;

namespace velmora::ecs {

namespace settings { class VesselSettings; }
class UKCManager;

class Routes : public QObject {
    Q_OBJECT
public:
    // Where the store finds its collaborators; by default through App. The database manager is
    // read from the load task's pool thread too.
    struct Access {
        std::function<std::shared_ptr<IRoutesDatabaseManager>()> databaseManager;
        std::function<settings::VesselSettings*()> vesselSettings;
        std::function<UKCManager*()> ukcManager;
        std::function<qint64()> secondsSinceEpoch;
    };

    explicit Routes(QObject* parent);
    ~Routes() override;
    void setAccess(Access access) { m_access = std::move(access); }

    // Connects the check-status resets, then starts the background load.
    void initialize();

    std::vector<std::shared_ptr<Route>>* getRoutes() { return &m_routes; }
    bool getRoute(QString const& uid, std::shared_ptr<Route>& route) const;

    void asyncLoadRoutes();
    bool addRoute(std::shared_ptr<Route> route);
    bool saveRoute(QString const& uid);
    bool deleteRoute(QString const& uid);
    // Writes the route under its key (the module replaces a stored record in one transaction);
    // then the listed route with that key, if any, gives way to it (routeDeleted, routeAdded).
    // A refused write changes nothing.
    bool replaceRoute(std::shared_ptr<Route> route);
    bool importRoute(QString const& path, bool zipped, QString const& newName);

    // Clears the check status of every route, stored and listed.
    virtual bool resetAllRoutesCheckStatus();

    // A key for a new route: the seconds since the epoch, or the next higher number that no
    // listed or stored route holds.
    QString newRouteKey() const;

signals:
    void routeDeleted(QString uid);
    void routeAdded(QString uid);
    void allRoutesCheckStatusReseted();

private:
    // The database object for one operation; logs and gives null when it cannot be reached.
    std::shared_ptr<IRoutesDatabase> lockDatabase(
        std::shared_ptr<IRoutesDatabaseManager>* manager = nullptr) const;
    void loadAll();
    void appendLoaded(std::shared_ptr<Route> route, QString const& uid);
    void connectCheckStatusResets();

    Access m_access;
    std::vector<std::shared_ptr<Route>> m_routes;
    QFutureSynchronizer<void> m_loads;
    std::atomic<bool> m_stopping{false};
};

} // namespace velmora::ecs
