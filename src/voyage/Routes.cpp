/*
 * Keeps the in-memory list of routes in step with the routes module's database. Collaborators are
 * reached through the m_access functions, which App supplies by default. initialize connects
 * vessel-setting and safety-depth changes to a reset of every check status, then starts loadAll on
 * the thread pool; loadAll posts each stored route to appendLoaded through a queued call. The
 * destructor raises m_stopping and waits for the load. addRoute, deleteRoute, replaceRoute,
 * importRoute and resetAllRoutesCheckStatus change the list and emit signals only after the
 * database has accepted the matching change.
 */
#include "Routes.h"

#include "ImportedRoute.h"

#include "core/App.h"
#include "core/Log.h"
#include "settings/Settings.h"
#include "settings/VesselSettings.h"
#include "voyage/UKCManager.h"

#include <velmora/routes/IRoutes.h>

#include <QDateTime>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace velmora::ecs {

namespace {

using settings::VesselSettings;

// The vessel data a route check depends on.
bool resetsCheckStatus(VesselSettings::E_VesselSettings key)
{
    // Only these vessel settings clear every route's check status when they change; changes to any
    // other setting are ignored.
    switch (key) {
    case VesselSettings::MAX_DRIFT_ANGLE:
    case VesselSettings::VESSEL_CCRP_A:
    case VesselSettings::VESSEL_CCRP_B:
    case VesselSettings::VESSEL_CCRP_C:
    case VesselSettings::VESSEL_CCRP_D:
    case VesselSettings::VESSEL_HEIGHT_MAX:
    case VesselSettings::BARGE_LENGTH:
    case VesselSettings::BARGE_WIDTH:
    case VesselSettings::BARGE_HEIGHT_MAX:
        return true;
    default:
        return false;
    }
}

QString keyText(std::wstring const& uid)
{
    return QString::fromStdWString(uid);
}

} // namespace

// The default accessors look up App on each call; setAccess can replace them before initialize.
// vesselSettings gives null when there are no settings.
Routes::Routes(QObject* parent)
    : QObject(parent),
      m_access{[] { return App::GetInstance()->getRoutesDatabaseManager(); },
               [] {
                   settings::Settings* const settings = App::GetInstance()->GetSettings();
                   return settings ? settings->vesselSettings() : nullptr;
               },
               [] { return App::GetInstance()->ukcManager(); },
               [] { return QDateTime::currentSecsSinceEpoch(); }}
{
}

// The load task hands routes to this object by queued calls: it must end before the object does.
Routes::~Routes()
{
    // loadAll checks this flag before each route, so a long load stops after the route it is on;
    // waitForFinished then blocks until the task has returned.
    m_stopping = true;
    m_loads.waitForFinished();
}

void Routes::initialize()
{
    // The connections are made before the load starts, so a reset that comes during the load is
    // not missed.
    connectCheckStatusResets();
    asyncLoadRoutes();
}

void Routes::connectCheckStatusResets()
{
    // With no vessel settings there is no connection and no log line, unlike the UKC case below.
    if (VesselSettings* const vessel = m_access.vesselSettings ? m_access.vesselSettings() : nullptr) {
        connect(vessel, &VesselSettings::settingChanged, this,
                [this](VesselSettings::E_VesselSettings key, QVariant const&) {
                    if (resetsCheckStatus(key))
                        resetAllRoutesCheckStatus();
                });
    }
    if (UKCManager* const ukc = m_access.ukcManager ? m_access.ukcManager() : nullptr)
        connect(ukc, &UKCManager::safetyDepthChanged, this, [this] { resetAllRoutesCheckStatus(); });
    else
        ECS_LOG_ERROR(logger::ERROR) << "ukc manager is nullptr";
}

std::shared_ptr<IRoutesDatabase> Routes::lockDatabase(std::shared_ptr<IRoutesDatabaseManager>* manager) const
{
    std::shared_ptr<IRoutesDatabaseManager> found = m_access.databaseManager ? m_access.databaseManager() : nullptr;
    if (!found) {
        ECS_LOG_ERROR(logger::ERROR) << "routesDbManager is nullptr";
        return nullptr;
    }
    // The manager hands out the database as a weak reference; locking it holds the database for
    // the length of one operation.
    std::shared_ptr<IRoutesDatabase> database = found->database().lock();
    if (!database) {
        ECS_LOG_ERROR(logger::ERROR) << "routesDb is nullptr";
        return nullptr;
    }
    // The manager is handed back only when a database was found.
    if (manager)
        *manager = std::move(found);
    return database;
}

bool Routes::getRoute(QString const& uid, std::shared_ptr<Route>& route) const
{
    std::wstring const key = uid.toStdWString();
    // A linear search by key; the first listed route that matches wins.
    auto const found = std::find_if(m_routes.begin(), m_routes.end(),
                                    [&key](std::shared_ptr<Route> const& listed) { return listed->uid == key; });
    if (found == m_routes.end())
        return false;
    route = *found;
    return true;
}

void Routes::asyncLoadRoutes()
{
    // The future is kept in m_loads so the destructor can wait for it.
    m_loads.addFuture(QtConcurrent::run(QThreadPool::globalInstance(), [this] { loadAll(); }));
}

// Runs on a pool thread: touches the database, never the list.
void Routes::loadAll()
{
    std::shared_ptr<IRoutesDatabase> const database = lockDatabase();
    // If the database cannot be reached or its ids cannot be read, the load ends and nothing is
    // listed.
    if (!database)
        return;
    std::vector<std::wstring> ids;
    if (!database->getRouteIds(ids))
        return;
    for (std::wstring const& id : ids) {
        if (m_stopping)
            return;
        auto route = std::make_shared<Route>();
        // A route that fails to load is skipped, and the load goes on with the next id.
        if (!database->loadRoute(id, *route))
            continue;
        // The list is only ever changed on the store's own thread; this task posts the route there
        // and does not touch the list.
        QMetaObject::invokeMethod(
            this, [this, route, uid = keyText(id)] { appendLoaded(route, uid); }, Qt::QueuedConnection);
    }
}

void Routes::appendLoaded(std::shared_ptr<Route> route, QString const& uid)
{
    ECS_LOG(logger::TRACE) << "route loaded: " << uid << " " << QString::fromStdWString(route->name);
    m_routes.push_back(std::move(route));
    emit routeAdded(uid);
}

bool Routes::addRoute(std::shared_ptr<Route> route)
{
    if (!route)
        return false;
    std::shared_ptr<IRoutesDatabase> const database = lockDatabase();
    // The route is written before it is listed; a failed write leaves the list as it was and emits
    // no signal.
    if (!database || !database->writeRoute(*route))
        return false;
    // The key is read before the route is moved into the list.
    QString const uid = keyText(route->uid);
    m_routes.push_back(std::move(route));
    emit routeAdded(uid);
    return true;
}

// One write: the module replaces the stored record in one transaction, so a refused write leaves
// the stored route as it was.
bool Routes::saveRoute(QString const& uid)
{
    std::shared_ptr<IRoutesDatabase> const database = lockDatabase();
    if (!database)
        return false;
    std::shared_ptr<Route> route;
    if (!getRoute(uid, route)) {
        ECS_LOG_ERROR(logger::ERROR) << "failed to get route";
        return false;
    }
    // Writes the listed route's record as it is now in memory.
    return database->writeRoute(*route);
}

bool Routes::deleteRoute(QString const& uid)
{
    std::shared_ptr<IRoutesDatabase> const database = lockDatabase();
    if (!database)
        return false;
    std::wstring const key = uid.toStdWString();
    if (!database->deleteRoute(key)) {
        ECS_LOG_ERROR(logger::ERROR) << "failed to delete route";
        return false;
    }
    auto const found = std::find_if(m_routes.begin(), m_routes.end(),
                                    [&key](std::shared_ptr<Route> const& listed) { return listed->uid == key; });
    // The database delete comes first; routeDeleted is emitted even when no listed route had the
    // key.
    if (found != m_routes.end())
        m_routes.erase(found);
    emit routeDeleted(uid);
    return true;
}

bool Routes::replaceRoute(std::shared_ptr<Route> route)
{
    if (!route)
        return false;
    std::shared_ptr<IRoutesDatabase> const database = lockDatabase();
    if (!database || !database->writeRoute(*route))
        return false;
    QString const uid = keyText(route->uid);
    auto const found = std::find_if(m_routes.begin(), m_routes.end(),
                                    [&route](std::shared_ptr<Route> const& listed) { return listed->uid == route->uid; });
    if (found != m_routes.end()) {
        // The older entry is removed and the new route is added at the end, so its place in the
        // list changes.
        m_routes.erase(found);
        emit routeDeleted(uid);
    }
    m_routes.push_back(std::move(route));
    emit routeAdded(uid);
    return true;
}

bool Routes::importRoute(QString const& path, bool zipped, QString const& newName, QString* refusal, QString* key)
{
    std::shared_ptr<IRoutesDatabaseManager> manager;
    std::shared_ptr<IRoutesDatabase> const database = lockDatabase(&manager);
    if (!database)
        return false;
    // The key is chosen before the import, and the module stores the file under it.
    std::wstring uid = newRouteKey().toStdWString();
    if (!manager->importRoute(path, uid, zipped, newName.toStdWString()))
        return false;
    auto route = std::make_shared<Route>();
    if (!database->loadRoute(uid, *route))
        return false;
    // The routes module stores what the file holds; what the file may not bring is refused or
    // mended here, before the route is listed.
    ImportedRoute imported;
    if (!imported.check(*route)) {
        ECS_LOG_ERROR(logger::WARNING) << "route file " << path << " refused: " << imported.refusal();
        // A refused route is removed from the database so that it is never loaded again.
        if (!database->deleteRoute(uid))
            ECS_LOG_ERROR(logger::ERROR) << "failed to delete route";
        if (refusal)
            *refusal = imported.refusal();
        return false;
    }
    for (QString const& line : imported.mended())
        ECS_LOG_ERROR(logger::WARNING) << "route file " << path << ": " << line;
    // The route is written again only when the check changed it; if that write fails, the imported
    // record is deleted and nothing is listed.
    if (imported.changed() && !database->writeRoute(*route)) {
        database->deleteRoute(uid);
        return false;
    }
    // The key is read back from the loaded route, not from the key chosen above.
    QString const added = keyText(route->uid);
    m_routes.push_back(std::move(route));
    if (key)
        *key = added;
    emit routeAdded(added);
    return true;
}

bool Routes::resetAllRoutesCheckStatus()
{
    std::shared_ptr<IRoutesDatabase> const database = lockDatabase();
    if (!database || !database->resetCheckStatus())
        return false;
    // The listed routes lose their status only after the database reset has succeeded.
    for (std::shared_ptr<Route> const& route : m_routes)
        route->checkStatus = RouteNotChecked;
    emit allRoutesCheckStatusReseted();
    return true;
}

QString Routes::newRouteKey() const
{
    // When the database cannot be reached, only the listed routes count as taken.
    std::vector<std::wstring> stored;
    if (std::shared_ptr<IRoutesDatabaseManager> const manager =
            m_access.databaseManager ? m_access.databaseManager() : nullptr) {
        if (std::shared_ptr<IRoutesDatabase> const database = manager->database().lock())
            database->getRouteIds(stored);
    }
    auto const taken = [&](std::wstring const& key) {
        std::shared_ptr<Route> listed;
        return getRoute(keyText(key), listed) || std::find(stored.begin(), stored.end(), key) != stored.end();
    };
    // Example: with the clock at 1000 and keys 1000 and 1001 taken, the key is 1002.
    qint64 seconds = m_access.secondsSinceEpoch ? m_access.secondsSinceEpoch() : QDateTime::currentSecsSinceEpoch();
    while (taken(std::to_wstring(seconds)))
        ++seconds;
    return QString::number(seconds);
}

} // namespace velmora::ecs
