/*
 * Keeps NAVTEX messages and per-frequency filters in an SQLite file through Qt SQL, with one named
 * connection for each calling thread, each opened lazily by connection(). The constructor checks
 * the file on disk and creates the tables through the first connection, before any other thread's
 * connection opens it. Every public operation takes m_mutex, gets the thread's connection and runs
 * one prepared statement; receive reads the frequency's filter first, then inserts under its own
 * lock. findNavtexPositions scans free text for latitude/longitude pairs in degrees and minutes,
 * and SimNavtex owns the shared store.
 */
#include "SimNavtex.h"

#include "SimStoreFile.h"

#include <velmora/InterfaceIds.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>

namespace sim {

namespace {

// Transmitter letters A to X; acceptAll copies them without the terminating NUL.
char const kStations[] = "ABCDEFGHIJKLMNOPQRSTUVWX";
// Subject letters A to L, copied the same way.
char const kSubjects[] = "ABCDEFGHIJKL";

void report(QString const& what, QSqlError const& error)
{
    qWarning("NAVTEX store: %s: %s", qUtf8Printable(what), qUtf8Printable(error.text()));
}

// Logs a failed statement under the given label and returns false, so callers can chain it with &&
// and read results only after success.
bool run(QSqlQuery& query, QString const& what)
{
    if (query.exec())
        return true;
    report(what, query.lastError());
    return false;
}

QByteArray toBytes(std::list<char> const& letters)
{
    // The size is passed explicitly, so {'A', 'K'} becomes the two bytes "AK".
    return QByteArray(std::string(letters.begin(), letters.end()).c_str(), int(letters.size()));
}

std::list<char> toLetters(QByteArray const& bytes)
{
    return std::list<char>(bytes.begin(), bytes.end());
}

// Column order must match the SELECT lists of getHeaders and getMessage; getMessage adds the body
// as column 6.
velmora::NavtexMessageHeader readHeader(QSqlQuery const& query)
{
    velmora::NavtexMessageHeader header;
    header.index = query.value(0).toUInt();
    header.code = query.value(1).toString().toStdString();
    header.frequency = query.value(2).toInt();
    header.dateTime = query.value(3).toLongLong();
    header.valid = query.value(4).toBool();
    header.unread = query.value(5).toBool();
    return header;
}

} // namespace

SimNavtexStore::SimNavtexStore(QString databaseFile)
    : m_file(std::move(databaseFile)),
      m_connectionPrefix(QStringLiteral("sim-navtex-%1-").arg(quintptr(this)))
{
    // The store found on the disk is looked at, and kept aside when refused, before any thread's
    // connection opens it; this thread's connection is the first.
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    QString const name = connectionName();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    m_connections.insert(name);
    StoreOpening const opening = openStore(db, m_file, [this](QSqlDatabase& opened) { return createTables(opened); });
    m_keptAside = opening.keptAside;
    if (!opening.open)
        qWarning("NAVTEX store: %s", qUtf8Printable(opening.failure));
}

QString SimNavtexStore::connectionName() const
{
    // The name joins the prefix and the calling thread's id, so each thread finds its own
    // connection and never uses another's.
    return m_connectionPrefix + QString::number(quintptr(QThread::currentThreadId()));
}

SimNavtexStore::~SimNavtexStore()
{
    // Each connection this store added is unregistered by name, from every thread that used it.
    for (QString const& name : m_connections)
        QSqlDatabase::removeDatabase(name);
}

QSqlDatabase SimNavtexStore::connection()
{
    QString const name = connectionName();
    if (m_connections.count(name))
        return QSqlDatabase::database(name, false);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    m_connections.insert(name);
    // Put in the store's place since it was opened first: refused, and never opened.
    if (QString const refusal = storeRefusal(m_file); !refusal.isEmpty()) {
        qWarning("NAVTEX store: %s, not opened", qUtf8Printable(refusal));
        // The connection is returned unopened, so every statement on it fails and its operation
        // returns false.
        return db;
    }
    db.setDatabaseName(m_file);
    if (!db.open()) {
        report("cannot open " + m_file, db.lastError());
        return db;
    }
    if (!createTables(db))
        db.close();
    return db;
}

bool SimNavtexStore::createTables(QSqlDatabase& db)
{
    QSqlQuery messages(db);
    messages.prepare(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS messages (id INTEGER PRIMARY KEY AUTOINCREMENT, code TEXT NOT NULL, "
        "frequency INTEGER NOT NULL, date_time INTEGER NOT NULL, valid INTEGER NOT NULL, "
        "unread INTEGER NOT NULL, body TEXT NOT NULL, UNIQUE (code, frequency, date_time))"));
    QSqlQuery filters(db);
    filters.prepare(QStringLiteral("CREATE TABLE IF NOT EXISTS filters (frequency INTEGER PRIMARY KEY, "
                                   "transmitters BLOB NOT NULL, subjects BLOB NOT NULL)"));
    return run(messages, "create messages") && run(filters, "create filters");
}

bool SimNavtexStore::getHeaders(std::vector<velmora::NavtexMessageHeader>& headers)
{
    std::lock_guard lock(m_mutex);
    QSqlQuery query(connection());
    query.prepare(QStringLiteral(
        "SELECT id, code, frequency, date_time, valid, unread FROM messages ORDER BY id"));
    if (!run(query, "read headers"))
        return false;
    // Rows are appended to what the vector already holds, in ascending id order.
    while (query.next())
        headers.push_back(readHeader(query));
    return true;
}

bool SimNavtexStore::getMessage(std::uint32_t index, velmora::NavtexMessage& message)
{
    std::lock_guard lock(m_mutex);
    QSqlQuery query(connection());
    query.prepare(QStringLiteral(
        "SELECT id, code, frequency, date_time, valid, unread, body FROM messages WHERE id = ?"));
    query.addBindValue(qint64(index));
    // An unknown id gives no row, so the method returns false and leaves message unchanged.
    if (!run(query, "read message") || !query.next())
        return false;
    // Assigns only the header part of message; the body is filled from column 6 next.
    static_cast<velmora::NavtexMessageHeader&>(message) = readHeader(query);
    message.body = query.value(6).toString().toStdString();
    return true;
}

bool SimNavtexStore::markAsRead(std::uint32_t index)
{
    std::lock_guard lock(m_mutex);
    QSqlQuery query(connection());
    query.prepare(QStringLiteral("UPDATE messages SET unread = 0 WHERE id = ?"));
    query.addBindValue(qint64(index));
    // Exactly one row must match, so an unknown id returns false.
    return run(query, "mark as read") && query.numRowsAffected() == 1;
}

bool SimNavtexStore::deleteMessage(std::uint32_t index)
{
    std::lock_guard lock(m_mutex);
    QSqlQuery query(connection());
    query.prepare(QStringLiteral("DELETE FROM messages WHERE id = ?"));
    query.addBindValue(qint64(index));
    return run(query, "delete message") && query.numRowsAffected() == 1;
}

bool SimNavtexStore::getFilter(int frequency, velmora::NavtexFilter& filter)
{
    std::lock_guard lock(m_mutex);
    QSqlQuery query(connection());
    query.prepare(QStringLiteral("SELECT transmitters, subjects FROM filters WHERE frequency = ?"));
    query.addBindValue(frequency);
    if (!run(query, "read filter"))
        return false;
    // A frequency with no stored row reads as the accept-all filter and still succeeds.
    if (!query.next()) {
        filter = acceptAll();
        return true;
    }
    filter.transmitters = toLetters(query.value(0).toByteArray());
    filter.subjects = toLetters(query.value(1).toByteArray());
    return true;
}

bool SimNavtexStore::setFilter(int frequency, velmora::NavtexFilter const& filter)
{
    std::lock_guard lock(m_mutex);
    QSqlQuery query(connection());
    query.prepare(QStringLiteral(
        "INSERT OR REPLACE INTO filters (frequency, transmitters, subjects) VALUES (?, ?, ?)"));
    query.addBindValue(frequency);
    query.addBindValue(toBytes(filter.transmitters));
    query.addBindValue(toBytes(filter.subjects));
    return run(query, "store filter");
}

bool SimNavtexStore::parseCoordinates(std::string const& text, std::vector<QGeoCoordinate>& coordinates)
{
    std::vector<QGeoCoordinate> const found = findNavtexPositions(QString::fromStdString(text));
    // Appends to the caller's vector and returns true even when nothing is found.
    coordinates.insert(coordinates.end(), found.begin(), found.end());
    return true;
}

velmora::NavtexFilter SimNavtexStore::acceptAll()
{
    velmora::NavtexFilter filter;
    filter.transmitters.assign(std::begin(kStations), std::end(kStations) - 1);
    filter.subjects.assign(std::begin(kSubjects), std::end(kSubjects) - 1);
    return filter;
}

bool SimNavtexStore::accepts(velmora::NavtexFilter const& filter, std::string const& code)
{
    auto const holds = [](std::list<char> const& letters, char letter) {
        return std::find(letters.begin(), letters.end(), letter) != letters.end();
    };
    // The code's first letter is the transmitter and the second the subject: "KA01" passes when K
    // is among the transmitters and A among the subjects. Codes shorter than two characters are
    // refused.
    return code.size() >= 2 && holds(filter.transmitters, code[0]) && holds(filter.subjects, code[1]);
}

bool SimNavtexStore::receive(velmora::NavtexMessage const& message)
{
    velmora::NavtexFilter filter;
    // getFilter takes m_mutex itself and releases it, so the filter is read before this method
    // takes the lock; taking the non-recursive mutex twice on one thread would deadlock.
    if (!getFilter(message.frequency, filter) || !accepts(filter, message.code))
        return false;
    std::lock_guard lock(m_mutex);
    QSqlQuery query(connection());
    query.prepare(QStringLiteral("INSERT OR IGNORE INTO messages (code, frequency, date_time, valid, "
                                 "unread, body) VALUES (?, ?, ?, ?, 1, ?)"));
    query.addBindValue(QString::fromStdString(message.code));
    query.addBindValue(message.frequency);
    query.addBindValue(qint64(message.dateTime));
    query.addBindValue(message.valid);
    query.addBindValue(QString::fromStdString(message.body));
    // False both on an SQL error and on a duplicate, which INSERT OR IGNORE skips with 0 rows
    // affected.
    return run(query, "store message") && query.numRowsAffected() == 1;
}

std::vector<QGeoCoordinate> findNavtexPositions(QString const& text)
{
    // Degrees, an optional separator, minutes with optional decimals, the hemisphere letter.
    static QRegularExpression const position(QStringLiteral(
        "(?<![\\d.])(\\d{1,2})(?:[- °]\\s?)?(\\d{2}(?:[.,]\\d+)?)\\s?['′]?\\s?([NS])(?![A-Za-z])"
        "\\s*[,/-]?\\s*"
        "(?<![\\d.])(\\d{1,3})(?:[- °]\\s?)?(\\d{2}(?:[.,]\\d+)?)\\s?['′]?\\s?([EW])(?![A-Za-z])"));
    auto const angle = [](QString const& degrees, QString minutesText, double limit) {
        // A decimal comma is accepted: "12,3" reads as 12.3.
        double const minutes = minutesText.replace(',', '.').toDouble();
        double const value = degrees.toInt() + minutes / 60.0;
        // Minutes of 60 or more, or a total past the limit, give NaN. For example, "59-12.3" gives
        // 59 + 12.3/60 = 59.205, but "90-30.0" gives 90.5, which is over 90 and skipped.
        return minutes < 60.0 && value <= limit ? value : qQNaN();
    };
    std::vector<QGeoCoordinate> found;
    auto matches = position.globalMatch(text);
    while (matches.hasNext()) {
        QRegularExpressionMatch const match = matches.next();
        double latitude = angle(match.captured(1), match.captured(2), 90.0);
        double longitude = angle(match.captured(4), match.captured(5), 180.0);
        if (qIsNaN(latitude) || qIsNaN(longitude))
            continue;
        // The hemisphere letters set the sign: "18-45.6W" gives -18.76.
        if (match.captured(3) == QLatin1String("S"))
            latitude = -latitude;
        if (match.captured(6) == QLatin1String("W"))
            longitude = -longitude;
        found.emplace_back(latitude, longitude);
    }
    return found;
}

// The store is held by a shared pointer so that getNavtex's weak pointer and store() refer to the
// same store.
SimNavtex::SimNavtex(QString databaseFile) : m_store(std::make_shared<SimNavtexStore>(std::move(databaseFile))) {}

InterfaceInfo const& SimNavtex::interfaceInfo() const
{
    // Built once on first call and returned by reference afterwards.
    static InterfaceInfo const info{"0", velmora::interface_ids::kNavtex, "INavtexPlugin", "v1.0.0",
                                    "simulated INavtexPlugin", {}};
    return info;
}

} // namespace sim
