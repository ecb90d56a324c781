#pragma once
// The routes module's stand-in store: routes in the PostgreSQL database "routes_db" on loopback.
//
// Every statement binds its values. A route is written in one transaction that replaces a stored
// route of the same key, so a failed write leaves the stored route as it was. Callers may come
// from any thread: the one connection lives on the store's own thread ("routes db"), which runs
// every statement while the caller waits (QtSql connections belong to one thread).

#include <velmora/routes/IRoutes.h>

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QSqlDatabase;
class QThread;
class QObject;

namespace sim {

// Where the routes database lives. Defaults, each overridable by an environment variable:
// ECS_ROUTES_DB_HOST (127.0.0.1), ECS_ROUTES_DB_PORT (5432), ECS_ROUTES_DB_USER (ecs),
// ECS_ROUTES_DB_NAME (routes_db). No password: the server is reached on loopback only.
struct RoutesDatabaseSettings {
    QString host = "127.0.0.1";
    int port = 5432;
    QString user = "ecs";
    QString database = "routes_db";

    static RoutesDatabaseSettings fromEnvironment();
};

class SimRoutesDatabase : public IRoutesDatabase {
public:
    explicit SimRoutesDatabase(RoutesDatabaseSettings settings);
    ~SimRoutesDatabase() override;
    SimRoutesDatabase(SimRoutesDatabase const&) = delete;
    SimRoutesDatabase& operator=(SimRoutesDatabase const&) = delete;

    // Connects and makes the schema at first start; false (and a log line) when the server does
    // not answer.
    bool open();

    bool getRouteIds(std::vector<std::wstring>& ids) override;
    bool writeRoute(Route const& route) override;
    bool loadRoute(std::wstring const& uid, Route& route) override;
    bool deleteRoute(std::wstring const& uid) override;
    bool writeCheckStatus(std::wstring const& uid, std::int32_t status) override;
    bool resetCheckStatus() override;

    // Test hooks: the next write, load or delete fails as a refused statement would.
    void failNextWrite() { m_failWrite = true; }
    void failNextLoad() { m_failLoad = true; }
    void failNextDelete() { m_failDelete = true; }

private:
    class Connection;
    // Runs the work on the store's thread and gives its result.
    bool onStoreThread(std::function<bool()> const& work);
    // The connection, opened on first use (store thread only); null when the server does not answer.
    QSqlDatabase* connection();
    bool writeRouteNow(Route const& route);
    bool loadRouteNow(std::wstring const& uid, Route& route);
    bool writeWaypoints(QSqlDatabase& db, Route const& route);
    bool loadWaypoints(QSqlDatabase& db, std::wstring const& uid, Route& route);

    RoutesDatabaseSettings const m_settings;
    QString const m_connectionName;
    QThread* m_thread;
    QObject* m_context; // lives on m_thread
    std::unique_ptr<Connection> m_connection; // store thread only
    std::atomic<bool> m_failWrite{false};
    std::atomic<bool> m_failLoad{false};
    std::atomic<bool> m_failDelete{false};
};

} // namespace sim
