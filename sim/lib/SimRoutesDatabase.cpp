/*
 * Keeps routes in PostgreSQL through QtSql, with the one connection confined to a private worker
 * thread. Each public call wraps its work in onStoreThread, which runs the work directly when
 * already on that thread and otherwise queues it to m_context with a blocking call, so the caller
 * waits for the boolean result. connection() rebuilds the Connection whenever none is open, so a
 * server that was down is tried again on the next call. A route spans four tables keyed by uid; a
 * write replaces all of a route's child rows inside one Transaction, and a load reads them inside
 * one as well.
 */
#include "SimRoutesDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <QVariant>

#include <cmath>
#include <limits>

namespace sim {

namespace {

// open() runs these statements in order. The three child tables reference routes(uid) with ON
// DELETE CASCADE, so they must come after routes, and removing a routes row removes its filters,
// waypoints and event marks. seq orders getRouteIds by first insertion. The upsert's update branch
// never sets seq, so a rewritten route keeps its place in the list.
char const* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS routes ("
    " seq BIGSERIAL, uid TEXT PRIMARY KEY, name TEXT NOT NULL, author TEXT NOT NULL,"
    " created_time BIGINT NOT NULL, changed_time BIGINT NOT NULL, etd BIGINT NOT NULL,"
    " version INTEGER NOT NULL, check_status INTEGER NOT NULL, catzoc INTEGER NOT NULL,"
    " min_distance INTEGER NOT NULL, skp DOUBLE PRECISION NOT NULL, buoy_check BOOLEAN NOT NULL)",
    "CREATE TABLE IF NOT EXISTS route_filters ("
    " uid TEXT NOT NULL REFERENCES routes(uid) ON DELETE CASCADE, code INTEGER NOT NULL,"
    " checked BOOLEAN NOT NULL, PRIMARY KEY (uid, code))",
    "CREATE TABLE IF NOT EXISTS waypoints ("
    " uid TEXT NOT NULL REFERENCES routes(uid) ON DELETE CASCADE, idx INTEGER NOT NULL,"
    " latitude DOUBLE PRECISION, longitude DOUBLE PRECISION, id INTEGER NOT NULL, name TEXT NOT NULL,"
    " turn_radius DOUBLE PRECISION NOT NULL, planned_speed DOUBLE PRECISION NOT NULL,"
    " leg_value1 DOUBLE PRECISION NOT NULL, leg_value2 DOUBLE PRECISION NOT NULL,"
    " xtd_port DOUBLE PRECISION NOT NULL, xtd_starboard DOUBLE PRECISION NOT NULL,"
    " leg_value3 DOUBLE PRECISION NOT NULL, stream_up BOOLEAN NOT NULL,"
    " leg_geometry INTEGER NOT NULL, stay_time INTEGER NOT NULL, PRIMARY KEY (uid, idx))",
    "CREATE TABLE IF NOT EXISTS event_marks ("
    " uid TEXT NOT NULL REFERENCES routes(uid) ON DELETE CASCADE, waypoint INTEGER NOT NULL,"
    " idx INTEGER NOT NULL, latitude DOUBLE PRECISION, longitude DOUBLE PRECISION,"
    " description TEXT NOT NULL, warning_distance DOUBLE PRECISION NOT NULL,"
    " warning_time INTEGER NOT NULL, mark_id BIGINT NOT NULL, PRIMARY KEY (uid, waypoint, idx))",
};

QString text(std::wstring const& value)
{
    return QString::fromStdWString(value);
}

// An invalid position is stored as NULLs.
QVariant latitudeOf(QGeoCoordinate const& position)
{
    // A null QVariant of type Double binds as SQL NULL, which the nullable latitude and longitude
    // columns accept. positionOf turns it back into an invalid QGeoCoordinate.
    return position.isValid() ? QVariant(position.latitude()) : QVariant(QVariant::Double);
}
QVariant longitudeOf(QGeoCoordinate const& position)
{
    return position.isValid() ? QVariant(position.longitude()) : QVariant(QVariant::Double);
}
QGeoCoordinate positionOf(QVariant const& latitude, QVariant const& longitude)
{
    // If either column is NULL, the result is an invalid coordinate, matching how latitudeOf and
    // longitudeOf store one.
    if (latitude.isNull() || longitude.isNull())
        return {};
    return QGeoCoordinate(latitude.toDouble(), longitude.toDouble());
}

// Executes an already prepared query with its bound values. On failure it logs the step name with
// the driver's error text and returns false.
bool run(QSqlQuery& query, char const* what)
{
    if (query.exec())
        return true;
    qWarning("routes database: %s: %s", what, qPrintable(query.lastError().text()));
    return false;
}

// Rolls back unless committed.
class Transaction {
public:
    // m_open records whether BEGIN succeeded. If it did not, the destructor does not try to roll
    // back.
    explicit Transaction(QSqlDatabase& db) : m_db(db), m_open(db.transaction()) {}
    ~Transaction()
    {
        if (m_open)
            m_db.rollback();
    }
    bool isOpen() const { return m_open; }
    // m_open is cleared before committing, so even a failed commit is not followed by a rollback
    // from the destructor.
    bool commit()
    {
        m_open = false;
        return m_db.commit();
    }

private:
    QSqlDatabase& m_db;
    bool m_open;
};

} // namespace

// Each variable overrides its default only when it is set. The port is taken only when it parses
// as an integer in 1..65535, so "0" or "abc" keep the default.
RoutesDatabaseSettings RoutesDatabaseSettings::fromEnvironment()
{
    RoutesDatabaseSettings settings;
    if (qEnvironmentVariableIsSet("ECS_ROUTES_DB_HOST"))
        settings.host = qEnvironmentVariable("ECS_ROUTES_DB_HOST");
    bool ok = false;
    int const port = qEnvironmentVariableIntValue("ECS_ROUTES_DB_PORT", &ok);
    if (ok && port > 0 && port < 65536)
        settings.port = port;
    if (qEnvironmentVariableIsSet("ECS_ROUTES_DB_USER"))
        settings.user = qEnvironmentVariable("ECS_ROUTES_DB_USER");
    if (qEnvironmentVariableIsSet("ECS_ROUTES_DB_NAME"))
        settings.database = qEnvironmentVariable("ECS_ROUTES_DB_NAME");
    return settings;
}

// The store thread's connection.
class SimRoutesDatabase::Connection {
public:
    // Registers a QtSql connection under m_name on the constructing thread, which must be the
    // store thread, and tries to open it with a five-second connect timeout. A failed open is only
    // logged: database() then returns null, and connection() builds a new Connection on its next
    // call.
    Connection(QString name, RoutesDatabaseSettings const& settings) : m_name(std::move(name))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", m_name);
        db.setHostName(settings.host);
        db.setPort(settings.port);
        db.setUserName(settings.user);
        db.setDatabaseName(settings.database);
        db.setConnectOptions("connect_timeout=5");
        if (db.open())
            QSqlQuery(db).exec("SET client_min_messages TO WARNING"); // no notices of the schema's IF NOT EXISTS
        else
            qInfo("routes database: cannot connect to %s:%d/%s: %s", qPrintable(settings.host),
                     settings.port, qPrintable(settings.database), qPrintable(db.lastError().text()));
        m_db = db;
    }
    // m_db is emptied before removeDatabase because QtSql treats a name as still in use while any
    // QSqlDatabase copy refers to it.
    ~Connection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase* database() { return m_db.isOpen() ? &m_db : nullptr; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

// The random UUID gives each instance its own connection name, so two stores in one process never
// share a QtSql connection. The thread starts at once, and m_context, moved onto it, receives the
// work that onStoreThread queues.
SimRoutesDatabase::SimRoutesDatabase(RoutesDatabaseSettings settings)
    : m_settings(std::move(settings)),
      m_connectionName("routes-" + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_thread(new QThread),
      m_context(new QObject)
{
    m_thread->setObjectName("routes db");
    m_context->moveToThread(m_thread);
    m_thread->start();
}

SimRoutesDatabase::~SimRoutesDatabase()
{
    // The connection is destroyed on the store thread, where it was created, before that thread is
    // stopped. m_context is deleted only after wait(), when its thread no longer runs events.
    onStoreThread([this] {
        m_connection.reset();
        return true;
    });
    m_thread->quit();
    m_thread->wait();
    delete m_context;
    delete m_thread;
}

bool SimRoutesDatabase::onStoreThread(std::function<bool()> const& work)
{
    // Work already on the store thread runs inline, since a blocking queued call to one's own
    // thread would never return.
    if (QThread::currentThread() == m_thread)
        return work();
    bool result = false;
    // BlockingQueuedConnection returns only after the lambda has run, so capturing result and work
    // by reference holds. The calling thread is blocked for the whole sequence of statements.
    QMetaObject::invokeMethod(m_context, [&] { result = work(); }, Qt::BlockingQueuedConnection);
    return result;
}

QSqlDatabase* SimRoutesDatabase::connection()
{
    // A connection whose open failed, or which has since closed, is dropped and rebuilt, so every
    // call retries the server.
    if (!m_connection || !m_connection->database()) {
        m_connection.reset(); // the old connection goes before its name is reused
        m_connection = std::make_unique<Connection>(m_connectionName, m_settings);
    }
    return m_connection->database();
}

bool SimRoutesDatabase::open()
{
    return onStoreThread([&]() -> bool {
        QSqlDatabase* const db = connection();
        if (!db)
            return false;
        // Every statement uses IF NOT EXISTS, so open() can run on each start. The first failing
        // statement stops the rest and makes open() return false.
        for (char const* statement : kSchema) {
            QSqlQuery query(*db);
            if (!query.exec(statement)) { // constant text: DDL takes no bound values
                qWarning("routes database: schema: %s", qPrintable(query.lastError().text()));
                return false;
            }
        }
        return true;
    });
}

// ids is cleared only after the query succeeds, so a failure leaves the caller's vector as it was.
bool SimRoutesDatabase::getRouteIds(std::vector<std::wstring>& ids)
{
    return onStoreThread([&]() -> bool {
        QSqlDatabase* const db = connection();
        if (!db)
            return false;
        QSqlQuery query(*db);
        query.prepare("SELECT uid FROM routes ORDER BY seq");
        if (!run(query, "list"))
            return false;
        ids.clear();
        while (query.next())
            ids.push_back(query.value(0).toString().toStdWString());
        return true;
    });
}

bool SimRoutesDatabase::writeRoute(Route const& route)
{
    return onStoreThread([&] { return writeRouteNow(route); });
}

// Runs on the store thread. It upserts the route row, deletes the route's filters, waypoints and
// event marks, then inserts them afresh. All steps share one Transaction, so any early return
// rolls everything back through the Transaction destructor.
bool SimRoutesDatabase::writeRouteNow(Route const& route)
{
    QSqlDatabase* const db = connection();
    if (!db)
        return false;
    Transaction transaction(*db);
    if (!transaction.isOpen())
        return false;
    QSqlQuery upsert(*db);
    upsert.prepare("INSERT INTO routes (uid, name, author, created_time, changed_time, etd, version,"
                   " check_status, catzoc, min_distance, skp, buoy_check)"
                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                   " ON CONFLICT (uid) DO UPDATE SET name = EXCLUDED.name, author = EXCLUDED.author,"
                   " created_time = EXCLUDED.created_time, changed_time = EXCLUDED.changed_time,"
                   " etd = EXCLUDED.etd, version = EXCLUDED.version, check_status = EXCLUDED.check_status,"
                   " catzoc = EXCLUDED.catzoc, min_distance = EXCLUDED.min_distance, skp = EXCLUDED.skp,"
                   " buoy_check = EXCLUDED.buoy_check");
    // The bind order must match the twelve columns of the INSERT list. Times are widened to qint64
    // for the BIGINT columns.
    for (QVariant const& value :
         {QVariant(text(route.uid)), QVariant(text(route.name)), QVariant(text(route.author)),
          QVariant(qint64(route.createdTime)), QVariant(qint64(route.changedTime)), QVariant(qint64(route.etd)),
          QVariant(route.version), QVariant(route.checkStatus), QVariant(route.checkSettings.catzoc),
          QVariant(route.checkSettings.minDistance), QVariant(route.checkSettings.skp),
          QVariant(route.checkSettings.isNeedBouyCheck)})
        upsert.addBindValue(value);
    if (!run(upsert, "write route"))
        return false;
    // Child rows are deleted explicitly because the upsert updates the routes row instead of
    // deleting it, so ON DELETE CASCADE never fires here.
    for (char const* statement : {"DELETE FROM route_filters WHERE uid = ?", "DELETE FROM waypoints WHERE uid = ?",
                                  "DELETE FROM event_marks WHERE uid = ?"}) {
        QSqlQuery clear(*db);
        clear.prepare(statement);
        clear.addBindValue(text(route.uid));
        if (!run(clear, "clear route"))
            return false;
    }
    // One prepared insert serves every filter, because exec starts the positional binds over and
    // each pass binds three fresh values. (uid, code) is the primary key, so each filter code
    // appears once per route.
    QSqlQuery filters(*db);
    filters.prepare("INSERT INTO route_filters (uid, code, checked) VALUES (?, ?, ?)");
    for (auto const& [code, checked] : route.checkSettings.filters) {
        filters.addBindValue(text(route.uid));
        filters.addBindValue(int(code));
        filters.addBindValue(checked);
        if (!run(filters, "write filter"))
            return false;
    }
    if (!writeWaypoints(*db, route))
        return false;
    // A pending failNextWrite is consumed only here, after every statement has run, so the hook
    // exercises a full rollback of a complete write.
    if (m_failWrite.exchange(false))
        return false; // the transaction rolls back: the stored route stays as it was
    return transaction.commit();
}

// Each waypoint is stored with its vector index as idx, and each event mark with (waypoint index,
// mark index); loadWaypoints uses these to restore both orders. For example, the second mark of
// the third waypoint is stored as waypoint 2, idx 1. The two prepared inserts are reused on every
// pass, just as the filter insert is.
bool SimRoutesDatabase::writeWaypoints(QSqlDatabase& db, Route const& route)
{
    QSqlQuery waypoint(db);
    waypoint.prepare("INSERT INTO waypoints (uid, idx, latitude, longitude, id, name, turn_radius,"
                     " planned_speed, leg_value1, leg_value2, xtd_port, xtd_starboard, leg_value3,"
                     " stream_up, leg_geometry, stay_time)"
                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    QSqlQuery mark(db);
    mark.prepare("INSERT INTO event_marks (uid, waypoint, idx, latitude, longitude, description,"
                 " warning_distance, warning_time, mark_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    QString const uid = text(route.uid);
    for (std::size_t i = 0; i < route.waypoints.size(); ++i) {
        Waypoint const& w = route.waypoints[i];
        for (QVariant const& value :
             {QVariant(uid), QVariant(int(i)), latitudeOf(w.position), longitudeOf(w.position), QVariant(w.id),
              QVariant(text(w.name)), QVariant(w.turnRadius), QVariant(w.plannedSpeed), QVariant(w.legValue1),
              QVariant(w.legValue2), QVariant(w.xtdPort), QVariant(w.xtdStarboard), QVariant(w.legValue3),
              QVariant(w.isStreamUp), QVariant(w.legGeometry), QVariant(w.stayTime)})
            waypoint.addBindValue(value);
        if (!run(waypoint, "write waypoint"))
            return false;
        for (std::size_t m = 0; m < w.eventMarks.size(); ++m) {
            RouteEventMark const& e = w.eventMarks[m];
            for (QVariant const& value :
                 {QVariant(uid), QVariant(int(i)), QVariant(int(m)), latitudeOf(e.position), longitudeOf(e.position),
                  QVariant(text(e.description)), QVariant(e.warningDistance), QVariant(e.warningTime),
                  QVariant(qint64(e.id))})
                mark.addBindValue(value);
            if (!run(mark, "write event mark"))
                return false;
        }
    }
    return true;
}

bool SimRoutesDatabase::loadRoute(std::wstring const& uid, Route& route)
{
    return onStoreThread([&] { return loadRouteNow(uid, route); });
}

// The connection is checked first and only then is failNextLoad consumed, so a load attempted
// while the server is down leaves the hook armed.
bool SimRoutesDatabase::loadRouteNow(std::wstring const& uid, Route& route)
{
    QSqlDatabase* const db = connection();
    if (!db || m_failLoad.exchange(false))
        return false;
    // One snapshot for the route and its parts, so a write in between cannot mix two versions.
    Transaction transaction(*db);
    QSqlQuery head(*db);
    head.prepare("SELECT name, author, created_time, changed_time, etd, version, check_status, catzoc,"
                 " min_distance, skp, buoy_check FROM routes WHERE uid = ?");
    head.addBindValue(text(uid));
    // An unknown uid yields no row, so the function returns false without touching route, and the
    // transaction rolls back.
    if (!transaction.isOpen() || !run(head, "load route") || !head.next())
        return false;
    // The route is built in a local and moved into route only at the end, so any failure leaves
    // the caller's route unchanged.
    Route loaded;
    loaded.uid = uid;
    loaded.name = head.value(0).toString().toStdWString();
    loaded.author = head.value(1).toString().toStdWString();
    loaded.createdTime = head.value(2).toLongLong();
    loaded.changedTime = head.value(3).toLongLong();
    loaded.etd = head.value(4).toLongLong();
    loaded.version = head.value(5).toInt();
    loaded.checkStatus = head.value(6).toInt();
    loaded.checkSettings.catzoc = head.value(7).toInt();
    loaded.checkSettings.minDistance = head.value(8).toInt();
    loaded.checkSettings.skp = head.value(9).toDouble();
    loaded.checkSettings.isNeedBouyCheck = head.value(10).toBool();

    QSqlQuery filters(*db);
    filters.prepare("SELECT code, checked FROM route_filters WHERE uid = ?");
    filters.addBindValue(text(uid));
    if (!run(filters, "load filters"))
        return false;
    // Filter codes stored as int by writeRouteNow are cast back to GroundCheckFilters. Each code
    // arrives once, because (uid, code) is the primary key.
    while (filters.next())
        loaded.checkSettings.filters[static_cast<GroundCheckFilters>(filters.value(0).toInt())] =
            filters.value(1).toBool();
    if (!loadWaypoints(*db, uid, loaded))
        return false;
    transaction.commit();
    route = std::move(loaded);
    return true;
}

// Appends waypoints in idx order, then hangs each event mark on the waypoint at its stored index.
bool SimRoutesDatabase::loadWaypoints(QSqlDatabase& db, std::wstring const& uid, Route& route)
{
    QSqlQuery waypoints(db);
    // Each result set is walked once, front to back, so the query is forward-only and the driver
    // need not keep earlier rows.
    waypoints.setForwardOnly(true);
    waypoints.prepare("SELECT latitude, longitude, id, name, turn_radius, planned_speed, leg_value1,"
                      " leg_value2, xtd_port, xtd_starboard, leg_value3, stream_up, leg_geometry, stay_time"
                      " FROM waypoints WHERE uid = ? ORDER BY idx");
    waypoints.addBindValue(text(uid));
    if (!run(waypoints, "load waypoints"))
        return false;
    while (waypoints.next()) {
        Waypoint w;
        w.position = positionOf(waypoints.value(0), waypoints.value(1));
        w.id = waypoints.value(2).toInt();
        w.name = waypoints.value(3).toString().toStdWString();
        w.turnRadius = waypoints.value(4).toDouble();
        w.plannedSpeed = waypoints.value(5).toDouble();
        w.legValue1 = waypoints.value(6).toDouble();
        w.legValue2 = waypoints.value(7).toDouble();
        w.xtdPort = waypoints.value(8).toDouble();
        w.xtdStarboard = waypoints.value(9).toDouble();
        w.legValue3 = waypoints.value(10).toDouble();
        w.isStreamUp = waypoints.value(11).toBool();
        w.legGeometry = waypoints.value(12).toInt();
        w.stayTime = waypoints.value(13).toInt();
        route.waypoints.push_back(std::move(w));
    }
    QSqlQuery marks(db);
    marks.setForwardOnly(true);
    marks.prepare("SELECT waypoint, latitude, longitude, description, warning_distance, warning_time, mark_id"
                  " FROM event_marks WHERE uid = ? ORDER BY waypoint, idx");
    marks.addBindValue(text(uid));
    if (!run(marks, "load event marks"))
        return false;
    while (marks.next()) {
        int const index = marks.value(0).toInt();
        // Because waypoints are appended in idx order, a stored waypoint index maps to its vector
        // position when indices run 0..n-1, as writeWaypoints stores them. A mark whose index
        // falls outside the list fails the whole load.
        if (index < 0 || std::size_t(index) >= route.waypoints.size())
            return false;
        RouteEventMark mark(positionOf(marks.value(1), marks.value(2)));
        mark.description = marks.value(3).toString().toStdWString();
        mark.warningDistance = marks.value(4).toDouble();
        mark.warningTime = marks.value(5).toInt();
        // Mark ids are stored as signed BIGINT through qint64 and read back as unsigned, so the
        // 64-bit pattern returns unchanged.
        mark.id = marks.value(6).toULongLong();
        route.waypoints[std::size_t(index)].eventMarks.push_back(std::move(mark));
    }
    return true;
}

// One delete of the routes row; the child rows go with it through ON DELETE CASCADE. An unknown
// uid affects no rows and still returns true. A pending failNextDelete is consumed only when a
// connection exists.
bool SimRoutesDatabase::deleteRoute(std::wstring const& uid)
{
    return onStoreThread([&]() -> bool {
        QSqlDatabase* const db = connection();
        if (!db || m_failDelete.exchange(false))
            return false;
        QSqlQuery query(*db);
        query.prepare("DELETE FROM routes WHERE uid = ?");
        query.addBindValue(text(uid));
        return run(query, "delete route");
    });
}

bool SimRoutesDatabase::writeCheckStatus(std::wstring const& uid, std::int32_t status)
{
    return onStoreThread([&]() -> bool {
        QSqlDatabase* const db = connection();
        if (!db)
            return false;
        QSqlQuery query(*db);
        query.prepare("UPDATE routes SET check_status = ? WHERE uid = ?");
        query.addBindValue(status);
        query.addBindValue(text(uid));
        // Unlike deleteRoute, an unknown uid counts as a failure here: exactly one row must
        // change.
        return run(query, "write check status") && query.numRowsAffected() == 1;
    });
}

// Sets the check status of every stored route to 0. It returns true even when no routes are
// stored.
bool SimRoutesDatabase::resetCheckStatus()
{
    return onStoreThread([&]() -> bool {
        QSqlDatabase* const db = connection();
        if (!db)
            return false;
        QSqlQuery query(*db);
        query.prepare("UPDATE routes SET check_status = 0");
        return run(query, "reset check status");
    });
}

} // namespace sim
