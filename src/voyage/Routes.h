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
#include <optional>
#include <vector>

class IRoutesDatabase;
class IRoutesDatabaseManager;
class IRoutesManager;
class ISDKScene;
class ISdkManager;

namespace velmora::ecs {

namespace settings { class Settings; class VesselSettings; }
namespace vessel { class OwnShip; }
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
    // Imports the route file; what the file may bring is held by ImportedRoute. A refused file
    // is not kept in the database, and `refusal` (when given) says why: the field and the
    // waypoint. Values stored as "not set" are logged. `key` (when given) receives the imported
    // route's key.
    bool importRoute(QString const& path, bool zipped, QString const& newName, QString* refusal = nullptr,
                     QString* key = nullptr);

    // Clears the check status of every route, stored and listed.
    virtual bool resetAllRoutesCheckStatus();

    // A key for a new route: the seconds since the epoch, or the next higher number that no
    // listed or stored route holds.
    QString newRouteKey() const;

    // The route check against the chart (RouteCheck.cpp). Where it finds its collaborators; by
    // default through App, fetched anew on each use, on the GUI thread.
    struct CheckServices {
        std::function<UKCManager*()> ukcManager;
        std::function<Routes*()> routes;
        std::function<ISDKScene*()> mainScene;
        std::function<std::shared_ptr<ISdkManager>()> sdkManager;
        std::function<vessel::OwnShip*()> ownShip;
        std::function<settings::Settings*()> settings;
        static CheckServices fromApp();
    };
    // What a check reads of objects that live on the GUI thread, taken there when the check is
    // asked: the main scene's engine scene (found among the window's pages), the engine and its
    // routes manager, the store that grades the listed route, and the safety values in force.
    struct CheckInput {
        ISDKScene* scene = nullptr;
        std::shared_ptr<ISdkManager> sdk;
        IRoutesManager* routesManager = nullptr; // the engine's, alive while sdk is held
        Routes* routes = nullptr;
        double safetyDepth = 0.0;
        double safetyContour = 0.0;
        double safetyHeight = 0.0;
    };
    // GUI thread. None, with a log line, when a collaborator is missing.
    static std::optional<CheckInput> takeCheckInput(CheckServices const& services);
    // A route check for a pool thread: the route is the caller's own copy, one result per
    // waypoint comes back.
    using CheckTask =
        std::function<bool(std::shared_ptr<Route>, std::vector<std::shared_ptr<WaypointCheckResult>>&)>;
    // GUI thread, when the check is asked: the task holds a copy of the input taken now (a task
    // without it fails); it never looks anything up itself.
    static CheckTask prepareCheck(bool fromEditor, CheckServices const& services = CheckServices::fromApp());
    // Any thread. The grade goes to the listed route of the same key by a queued call on the GUI
    // thread.
    static bool checkRoute(CheckInput const& input, std::shared_ptr<Route> route, bool fromEditor,
                           std::vector<std::shared_ptr<WaypointCheckResult>>& results);
    // GUI thread: takes the input and checks at once.
    static bool checkRoute(CheckServices const& services, std::shared_ptr<Route> route, bool fromEditor,
                           std::vector<std::shared_ptr<WaypointCheckResult>>& results);
    static bool processWaypointCheck(Waypoint const& waypoint, double minDistanceMetres,
                                     std::shared_ptr<WaypointCheckResult>& result);
    // GUI thread. False when the route is not listed or the grade did not reach the database;
    // the listed route keeps the grade in memory either way.
    bool setRouteStatus(QString const& uid, std::vector<std::shared_ptr<WaypointCheckResult>> const& results);
    // Width of the planning manoeuvre zone, metres; false when a collaborator is missing or the
    // ship's dimensions are unknown (width then unchanged). GUI thread.
    static bool getManeurZoneWidth(CheckServices const& services, double skp, int accuracy, double speed,
                                   double& width);
    // What the zone width reads of own ship and the vessel settings, taken on the GUI thread, so
    // that a pool thread computes widths from the copy. None, with a log line, when one is missing.
    struct ZoneInput {
        double length = 0.0;
        double beam = 0.0;
        double driftRadians = 0.0;
    };
    static std::optional<ZoneInput> takeZoneInput(CheckServices const& services = CheckServices::fromApp());
    // Any thread.
    static bool getManeurZoneWidth(ZoneInput const& input, double skp, int accuracy, double speed, double& width);
    static QString getTrStringFromHazard(GroundCheckFilters code);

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
