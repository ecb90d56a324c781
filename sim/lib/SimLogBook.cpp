/*
 * Keeps a logbook in SQLite on a thread of its own and exports it. Each record class maps to a
 * Table: a name plus Column descriptors that name, bind and read its fields, so table creation,
 * inserts, selects and both export formats all come from the same lists. The constructor starts
 * serve, which owns the connection; run queues a packaged task for it and waits for the result.
 * queue and enqueue instead gather track, alarm and sentence records into one open batch job that
 * BatchWriter commits in a single transaction. Selects go through the SQLite C interface behind
 * the Qt connection, and exports stage their files through a medium writer before placing them.
 */
#include "SimLogBook.h"

#include "SimLogbookColumns.h"
#include "SimStoreFile.h"

#include "GuardedPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSet>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QTextStream>
#include <QThread>
#include <QUuid>

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <limits>

namespace sim {

using namespace logbook_columns;

namespace {

// The SQL table of one record class R. The order of its columns fixes the placeholder order of
// prepareInsert and the result indexes readRow reads from 1 on, since column 0 is id.
template <typename R>
struct Table {
    QString name; // also the base name of its export files
    std::vector<Column<R>> columns;
};

// Declared only. Each record class the store keeps has its own specialization below, each holding
// one static table built on its first call.
template <typename R> Table<R> const& table();

template <> Table<LogRecordTrack> const& table()
{
    using R = LogRecordTrack;
    // A function-local static, so it is built once and its initialisation is thread-safe.
    static Table<R> const t{"track", withBase<R>({
        column<R>("lat", &R::latitude), column<R>("lon", &R::longitude),
        column<R>("gnss_mode", &R::gnssMode), column<R>("hdop", &R::hdop),
        column<R>("cog", &R::cog), column<R>("sog", &R::sog), column<R>("stw", &R::stw),
        column<R>("hdg", &R::hdg), column<R>("blade_rotation", &R::bladeRotation),
        column<R>("blade_reversal", &R::bladeReversal), column<R>("rot", &R::rot),
        column<R>("depth", &R::depth), column<R>("rms", &R::rms)})};
    return t;
}

template <> Table<LogRecordAlarm> const& table()
{
    using R = LogRecordAlarm;
    static Table<R> const t{"alarms", withBase<R>({
        column<R>("lat", &R::latitude), column<R>("lon", &R::longitude),
        column<R>("alert_id", &R::alertId), column<R>("category", &R::category),
        column<R>("priority", &R::priority), column<R>("state", &R::state),
        column<R>("text", &R::text)})};
    return t;
}

template <> Table<LogRecordOperationalMark> const& table()
{
    using R = LogRecordOperationalMark;
    static Table<R> const t{"events", withBase<R>({
        column<R>("lat", &R::latitude), column<R>("lon", &R::longitude),
        column<R>("gnss_mode", &R::gnssMode), column<R>("hdop", &R::hdop),
        column<R>("cog", &R::cog), column<R>("sog", &R::sog), column<R>("hdg", &R::hdg),
        column<R>("rotation", &R::rotation), column<R>("wing_rot", &R::wingRot),
        column<R>("circulation", &R::circulation), column<R>("depth", &R::depth),
        column<R>("number", &R::number), column<R>("name", &R::name),
        column<R>("description", &R::description),
        column<R>("screenshot_path", &R::screenshotPath)})};
    return t;
}

// One table serves both settings record types: withTableOf and the settings getters read it into
// LogRecordSettingsAll.
template <> Table<LogRecordSettings> const& table()
{
    using R = LogRecordSettings;
    static Table<R> const t{"settings", withBase<R>({
        column<R>("current_draught", &R::currentDraught),
        column<R>("draught_by_cwl", &R::draughtByCwl),
        column<R>("under_keel_allowance", &R::underKeelAllowance),
        column<R>("water_level_correction", &R::waterLevelCorrection),
        column<R>("safety_contour", &R::safetyContour), column<R>("safety_depth", &R::safetyDepth),
        column<R>("prohibited_area_distance", &R::permissibleDistanceToProhibitedAreas),
        column<R>("hazard_detection_distance", &R::hazardDetectionDistance),
        column<R>("hazard_detection_time", &R::hazardDetectionTime),
        column<R>("target_activation_distance", &R::targetActivationDistance),
        column<R>("excluded_display_groups", &R::groupsExcludedFromStandard),
        column<R>("added_display_groups", &R::groupsAddedToStandard),
        column<R>("scale", &R::scale), column<R>("orientation", &R::orientation),
        column<R>("motion_mode", &R::trueMotion), column<R>("activated_route", &R::activatedRoute),
        column<R>("palette", &R::palette), column<R>("sound", &R::sound),
        column<R>("radar_image", &R::radarImage), column<R>("ais", &R::ais),
        column<R>("conditional_time", &R::conditionalTime),
        column<R>("water_area", &R::waterArea), column<R>("scamin", &R::scamin),
        column<R>("ccrp_to_bow", &R::ccrpToBow), column<R>("ccrp_to_stern", &R::ccrpToStern),
        column<R>("ccrp_to_port", &R::ccrpToPort),
        column<R>("ccrp_to_starboard", &R::ccrpToStarboard),
        column<R>("gps1_along", &R::gps1Along), column<R>("gps1_across", &R::gps1Across),
        column<R>("gps2_along", &R::gps2Along), column<R>("gps2_across", &R::gps2Across),
        column<R>("radar1_along", &R::radar1Along), column<R>("radar1_across", &R::radar1Across),
        column<R>("radar2_along", &R::radar2Along), column<R>("radar2_across", &R::radar2Across),
        column<R>("transducer_along", &R::transducerAlong),
        column<R>("transducer_across", &R::transducerAcross),
        column<R>("transducer_offset_cwl", &R::transducerOffsetCwl),
        column<R>("vertical_dimension_cwl", &R::verticalDimensionCwl),
        column<R>("rms_input_mode", &R::rmsInputMode),
        column<R>("catzoc_input_mode", &R::catzocInputMode), column<R>("catzoc", &R::catzocValue)})};
    return t;
}

template <> Table<LogRecordEnc> const& table()
{
    using R = LogRecordEnc;
    static Table<R> const t{"enc", withBase<R>({
        column<R>("lat", &R::latitude), column<R>("lon", &R::longitude),
        column<R>("name", &R::cellName), column<R>("issue_date", &R::issueDate),
        column<R>("update_number", &R::updateNumber), column<R>("update_date", &R::updateDate),
        column<R>("edition", &R::edition)})};
    return t;
}

template <> Table<LogRecordEncInstall> const& table()
{
    using R = LogRecordEncInstall;
    static Table<R> const t{"enc_install", withBase<R>({column<R>("action", &R::action), column<R>("text", &R::text)})};
    return t;
}

template <> Table<LogRecordManualObservation> const& table()
{
    using R = LogRecordManualObservation;
    static Table<R> const t{"observations", withBase<R>({
        column<R>("lat", &R::latitude), column<R>("lon", &R::longitude),
        column<R>("gnss_mode", &R::gnssMode), column<R>("hdop", &R::hdop),
        column<R>("cog", &R::cog), column<R>("sog", &R::sog), column<R>("hdg", &R::hdg),
        column<R>("stw", &R::stw), column<R>("enc", &R::enc), column<R>("lops", &R::lops),
        column<R>("observed_lat", &R::observedLatitude),
        column<R>("observed_lon", &R::observedLongitude),
        column<R>("discrepancy_distance", &R::discrepancyDistance),
        column<R>("discrepancy_bearing", &R::discrepancyBearing),
        column<R>("applied", &R::applied)})};
    return t;
}

template <> Table<LogRecordRawSensorData> const& table()
{
    using R = LogRecordRawSensorData;
    static Table<R> const t{"sentences", withBase<R>({
        column<R>("sensor_id", &R::sensorId), column<R>("sensor_name", &R::sensorName),
        column<R>("priority", &R::priority), column<R>("active", &R::active),
        column<R>("data_type", &R::dataType), column<R>("content", &R::content)})};
    return t;
}

// Calls f(table<R>(), tag) for the record class that holds records of `type`; false for a type
// the store does not keep.
template <typename F>
bool withTableOf(std::int32_t type, F&& f)
{
    // The second argument is a default value of the class to read into. Callers take its type with
    // decltype(recordTag) and never use the value itself.
    switch (static_cast<LogRecordType>(type)) {
    case LogRecordType::Track: f(table<LogRecordTrack>(), LogRecordTrack{}); return true;
    case LogRecordType::Alarm: f(table<LogRecordAlarm>(), LogRecordAlarm{}); return true;
    case LogRecordType::OperationalMark:
        f(table<LogRecordOperationalMark>(), LogRecordOperationalMark{});
        return true;
    case LogRecordType::SettingsActual:
    case LogRecordType::SettingsChanged:
        f(table<LogRecordSettings>(), LogRecordSettingsAll{});
        return true;
    case LogRecordType::Enc: f(table<LogRecordEnc>(), LogRecordEnc{}); return true;
    case LogRecordType::EncInstall: f(table<LogRecordEncInstall>(), LogRecordEncInstall{}); return true;
    case LogRecordType::ManualObservation:
        f(table<LogRecordManualObservation>(), LogRecordManualObservation{});
        return true;
    case LogRecordType::RawSensorData:
        f(table<LogRecordRawSensorData>(), LogRecordRawSensorData{});
        return true;
    }
    // Reached for any number outside the named enumerators. f is then not called, so callers keep
    // their defaults.
    return false;
}

qlonglong boundTime(std::uint64_t ms)
{
    // Clamps to qint64's maximum, so an open upper bound such as the largest uint64_t becomes the
    // largest time SQLite can compare, not a negative one.
    return static_cast<qlonglong>(std::min<std::uint64_t>(ms, std::numeric_limits<qint64>::max()));
}

template <typename R>
QString columnList(Table<R> const& t)
{
    QStringList names;
    for (auto const& c : t.columns)
        names << c.name;
    return names.join(',');
}

template <typename R>
bool createTable(QSqlDatabase const& db, Table<R> const& t)
{
    // id is the column readRow reads as recordId and the one select's range scan walks.
    QStringList definitions{"id INTEGER PRIMARY KEY AUTOINCREMENT"};
    for (auto const& c : t.columns)
        definitions << c.name + ' ' + c.sqlType;
    QSqlQuery query(db);
    if (!query.exec("CREATE TABLE IF NOT EXISTS " + t.name + " (" + definitions.join(',') + ")"))
        return false;
    // A database written by an older version lacks the columns added since: add them (empty in
    // the rows it holds), so that its records stay and new ones can be written.
    QSet<QString> present;
    // Column 1 of each table_info row is a column's name.
    if (!query.exec("PRAGMA table_info(" + t.name + ")"))
        return false;
    while (query.next())
        present.insert(query.value(1).toString());
    for (auto const& c : t.columns) {
        if (present.contains(c.name))
            continue;
        // ALTER TABLE adds one column at a time. The first failure stops the table and, through
        // createTables, the store's opening.
        if (!query.exec("ALTER TABLE " + t.name + " ADD COLUMN " + c.name + ' ' + c.sqlType)) {
            qWarning("logbook store: cannot add the column %s to %s: %s", qPrintable(c.name),
                     qPrintable(t.name), qPrintable(query.lastError().text()));
            return false;
        }
        qInfo("logbook store: column %s added to %s", qPrintable(c.name), qPrintable(t.name));
    }
    // The time index serves the range conditions of every select and the counts of an export.
    return query.exec("CREATE INDEX IF NOT EXISTS " + t.name + "_time ON " + t.name + " (time)");
}

void logError(char const* what, QSqlQuery const& query)
{
    qWarning("logbook store: %s: %s", what, qPrintable(query.lastError().text()));
}

// Prepares one insert; bind and run it per record with insertPrepared.
template <typename R>
bool prepareInsert(QSqlQuery& query, Table<R> const& t)
{
    // One placeholder per column, in column order, so insertPrepared can bind value i to column i.
    QStringList marks;
    for (std::size_t i = 0; i < t.columns.size(); ++i)
        marks << QStringLiteral("?");
    return query.prepare("INSERT INTO " + t.name + " (" + columnList(t) + ") VALUES (" +
                         marks.join(',') + ")");
}

template <typename R, typename Record>
bool insertPrepared(QSqlQuery& query, Table<R> const& t, Record const& record)
{
    // Positional binds replace those of the previous exec, so one prepared query serves record
    // after record.
    for (int i = 0; i < int(t.columns.size()); ++i)
        query.bindValue(i, t.columns[std::size_t(i)].get(record));
    if (query.exec())
        return true;
    logError("insert", query);
    return false;
}

// The SQLite handle behind a QSQLITE connection, or null.
sqlite3* sqliteHandle(QSqlDatabase const& db)
{
    // Qt's SQLite driver hands its connection as a QVariant holding a sqlite3 pointer. The type
    // name check keeps another driver's handle from being cast.
    QVariant const handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

bool bindSqlite(sqlite3_stmt* statement, int index, QVariant const& value)
{
    // Doubles and strings keep their type. Every other variant, booleans and integers included, is
    // bound as a 64-bit integer.
    switch (value.userType()) {
    case QMetaType::Double:
        return sqlite3_bind_double(statement, index, value.toDouble()) == SQLITE_OK;
    case QMetaType::QString: {
        QByteArray const text = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since `text` ends with this block.
        return sqlite3_bind_text(statement, index, text.constData(), text.size(), SQLITE_TRANSIENT)
            == SQLITE_OK;
    }
    default:
        return sqlite3_bind_int64(statement, index, value.toLongLong()) == SQLITE_OK;
    }
}

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// A prepared statement with `numbers` bound first and `extraValues` after them; null (and a log
// line) when SQLite refuses either.
Statement prepared(sqlite3* handle, QString const& sql, std::initializer_list<std::int64_t> numbers,
                   QVariantList const& extraValues)
{
    sqlite3_stmt* raw = nullptr;
    QByteArray const text = sql.toUtf8();
    // Owns any prepared statement, so it is finalised on every path, including when a bind fails.
    Statement statement(nullptr, &sqlite3_finalize);
    if (sqlite3_prepare_v2(handle, text.constData(), text.size(), &raw, nullptr) == SQLITE_OK) {
        statement.reset(raw);
        int index = 0;
        bool bound = true;
        // Bound positions start at 1. The numbers take the first positions and the extra values
        // follow them, matching the placeholder order in sql, where the time bounds come before
        // extraCondition's.
        for (std::int64_t number : numbers)
            bound = bound && sqlite3_bind_int64(raw, ++index, number) == SQLITE_OK;
        for (QVariant const& value : extraValues)
            bound = bound && bindSqlite(raw, ++index, value);
        if (bound)
            return statement;
    }
    // Logged both when preparing and when binding fails. The statement prepared, if any, is
    // finalised as `statement` goes out of scope.
    qWarning("logbook store: select: %s", sqlite3_errmsg(handle));
    return Statement(nullptr, &sqlite3_finalize);
}

// Reserves room for `more` records and asks for that room in huge pages. A day's select fills a
// few hundred megabytes at once; in 4 KiB pages every page is a fault of its own, and where faults
// are dear (a virtual machine) they took most of the select's time.
template <typename Out>
void reserveLarge(std::vector<Out>& records, std::size_t more)
{
    // Only the room beyond the records already held is advised: the caller's earlier rows stay
    // where they are.
    std::size_t const first = records.size();
    records.reserve(first + more);
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    auto const begin = reinterpret_cast<std::uintptr_t>(records.data() + first);
    auto const end = reinterpret_cast<std::uintptr_t>(records.data() + records.capacity());
    // Only whole 2 MiB pages inside the room are advised: begin is rounded up and end down. Room
    // from 0x1234000 to 0x1a00000 advises 0x1400000 to 0x1a00000.
    std::uintptr_t const alignedBegin = (begin + kHugePage - 1) & ~(kHugePage - 1);
    std::uintptr_t const alignedEnd = end & ~(kHugePage - 1);
    if (alignedEnd > alignedBegin) // only a hint: refused, the pages stay small
        madvise(reinterpret_cast<void*>(alignedBegin), alignedEnd - alignedBegin, MADV_HUGEPAGE);
}

template <typename Out, typename R>
void readRow(Table<R> const& t, sqlite3_stmt* statement, Out& record)
{
    // Result column 0 is id. The table's columns follow from index 1, as both selects list them.
    record.recordId = static_cast<std::uint64_t>(sqlite3_column_int64(statement, 0));
    for (int i = 0; i < int(t.columns.size()); ++i)
        t.columns[std::size_t(i)].read(record, statement, i + 1);
}

bool stepped(sqlite3* handle, int step, QString const& table)
{
    // Any other result, SQLITE_ROW included, is logged and counts as failure. Callers step until
    // the result is no longer a row.
    if (step == SQLITE_DONE)
        return true;
    qWarning("logbook store: select from %s: %s", qPrintable(table), sqlite3_errmsg(handle));
    return false;
}

// Records of the table in [from, to], newest first (by time, then by id); at most one per interval
// above 0, the newest of each interval counted from `from`.
//
// A day of a busy table holds a million rows: reading them through the time index would seek the
// table once a row. So every row is read by one sequential scan of the id range the time range
// covers (found in the index), sorted only when the writers' clocks stepped back; and an interval
// first picks its rows from the index alone, then reads just those.
template <typename Out, typename R>
bool select(QSqlDatabase const& db, Table<R> const& t, std::uint64_t from, std::uint64_t to,
            std::int64_t interval, std::vector<Out>& records, QString const& extraCondition = {},
            QVariantList const& extraValues = {})
{
    sqlite3* const handle = sqliteHandle(db);
    if (!handle) {
        qWarning("logbook store: select from %s: not an SQLite connection", qPrintable(t.name));
        return false;
    }
    std::int64_t const start = boundTime(from);
    std::int64_t const end = boundTime(to);
    // extraCondition must begin with " AND ". Its placeholders come after the two time bounds,
    // which is how prepared binds extraValues.
    QString const range = " WHERE time >= ? AND time <= ?" + extraCondition;
    QString const columns = "SELECT id," + columnList(t) + " FROM " + t.name;

    // Rows come newest first, so the first row of a new group is that group's newest. Groups count
    // from `from`: with from 1000 and interval 60000, a row at 61500 falls in group 1.
    if (interval > 0) {
        Statement const times = prepared(handle, "SELECT id, time FROM " + t.name + range
                                             + " ORDER BY time DESC, id DESC", {start, end}, extraValues);
        if (!times)
            return false;
        std::vector<std::int64_t> ids;
        // Groups are never negative because every row is at or after start, so the first row
        // always opens one.
        std::int64_t lastGroup = -1;
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(times.get())) == SQLITE_ROW) {
            std::int64_t const group = (sqlite3_column_int64(times.get(), 1) - start) / interval;
            if (group != lastGroup)
                ids.push_back(sqlite3_column_int64(times.get(), 0));
            lastGroup = group;
        }
        if (!stepped(handle, step, t.name))
            return false;
        // Each picked id is read by its primary key in the order picked, so the output is already
        // newest first and needs no sort.
        Statement const row = prepared(handle, columns + " WHERE id = ?", {}, {});
        if (!row)
            return false;
        reserveLarge(records, ids.size());
        for (std::int64_t id : ids) {
            sqlite3_reset(row.get());
            sqlite3_bind_int64(row.get(), 1, id);
            if (sqlite3_step(row.get()) == SQLITE_ROW)
                readRow(t, row.get(), records.emplace_back());
        }
        return true;
    }

    // One pass over the time index gives the span of ids and the row count. The count sizes the
    // reservation and the span bounds the scan.
    Statement const span = prepared(handle, "SELECT MIN(id), MAX(id), COUNT(*) FROM " + t.name + range,
                                    {start, end}, extraValues);
    if (!span || sqlite3_step(span.get()) != SQLITE_ROW)
        return span && stepped(handle, SQLITE_ERROR, t.name);
    std::int64_t const count = sqlite3_column_int64(span.get(), 2);
    // With no rows, MIN and MAX are NULL and there is nothing to scan.
    if (count == 0)
        return true;
    // NOT INDEXED keeps SQLite off the time index, so the id bounds drive a sequential rowid scan.
    // The repeated time condition drops rows of the span that lie outside the range, and mid(7)
    // cuts " WHERE " off it.
    Statement const rows = prepared(handle, columns + " NOT INDEXED WHERE id >= ? AND id <= ? AND "
                                        + range.mid(7) + " ORDER BY id DESC",
                                    {sqlite3_column_int64(span.get(), 0),
                                     sqlite3_column_int64(span.get(), 1), start, end},
                                    extraValues);
    if (!rows)
        return false;
    // `records` may already hold rows from the caller. Only the part appended here is checked and
    // sorted.
    std::size_t const first = records.size();
    reserveLarge(records, std::size_t(count));
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(rows.get())) == SQLITE_ROW)
        readRow(t, rows.get(), records.emplace_back());
    if (!stepped(handle, step, t.name))
        return false;
    // Rows came by falling id. Their order differs from newest first only where a later id carries
    // an earlier time, and only then is the sort paid.
    auto const newerFirst = [](Out const& a, Out const& b) {
        return a.time != b.time ? a.time > b.time : a.recordId > b.recordId;
    };
    if (!std::is_sorted(records.begin() + std::ptrdiff_t(first), records.end(), newerFirst))
        std::sort(records.begin() + std::ptrdiff_t(first), records.end(), newerFirst);
    return true;
}

// A text cell of an export: quoted when it holds the separator, a quote or a line break.
QString textCell(QVariant const& value)
{
    // Doubles get 17 significant digits, enough to read the same value back.
    QString text = value.isNull() ? QString() : value.toString();
    if (value.type() == QVariant::Double)
        text = QString::number(value.toDouble(), 'g', 17);
    // Inner quotes are doubled inside the outer ones, as in CSV: a"b becomes "a""b".
    if (text.contains(';') || text.contains('"') || text.contains('\n') || text.contains('\r'))
        text = '"' + text.replace('"', QStringLiteral("\"\"")) + '"';
    return text;
}

// The track and the event marks keep speeds in metres a second, converted from knots with this
// factor by their writers; the manual observations keep the knots own ship gave.
constexpr double kKnotsPerMetreSecond = 1.944;

double storedSpeedInKnots(QString const& table, double speed)
{
    // The observations table stores knots; every other table with speeds stores metres a second.
    return table == QLatin1String("observations") ? speed : speed * kKnotsPerMetreSecond;
}

// The text export is for the officer: local times, degrees and minutes, knots and words. The
// database export keeps the stored values.
QString quoted(QString text)
{
    if (text.contains(';') || text.contains('"') || text.contains('\n') || text.contains('\r'))
        text = '"' + text.replace('"', QStringLiteral("\"\"")) + '"';
    return text;
}

QString degreesAndMinutes(double degrees, bool latitude)
{
    // kNoPosition marks an unknown position, and non-finite values are treated the same way.
    if (degrees == LogRecordAlarm::kNoPosition || !std::isfinite(degrees))
        return QStringLiteral("N/D");
    QChar const hemisphere = latitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E');
    double const magnitude = std::abs(degrees);
    int whole = int(magnitude);
    double minutes = (magnitude - whole) * 60.0;
    // Minutes that would print as 60.000 carry into the degree: 12.999995° gives 13°00.000'.
    if (minutes >= 59.9995) {
        ++whole;
        minutes = 0.0;
    }
    // Latitude degrees take two digits and longitude three; minutes take three decimals.
    return QStringLiteral("%1°%2' %3")
        .arg(whole, latitude ? 2 : 3, 10, QLatin1Char('0'))
        .arg(minutes, 6, 'f', 3, QLatin1Char('0'))
        .arg(hemisphere);
}

QString letterWord(QVariant const& value, std::initializer_list<std::pair<char, char const*>> words)
{
    // The stored number is a character code. A code with no word shows as the letter itself.
    char const letter = char(value.toInt());
    for (auto const& [known, word] : words) {
        if (letter == known)
            return QString::fromLatin1(word);
    }
    // Printable letters only: space, control codes and codes above 126 (negative as char) give an
    // empty cell.
    return letter > ' ' && letter < 127 ? QString(QLatin1Char(letter)) : QString();
}

// A word out of a list by the recorded number; the number itself beyond the list.
QString numberWord(QVariant const& value, std::initializer_list<char const*> words)
{
    int const number = value.toInt();
    return number >= 0 && std::size_t(number) < words.size() ? QString::fromLatin1(words.begin()[number])
                                                             : value.toString();
}

// The sensor data types as the sensor manager names them (SensorDatatype).
QString dataTypeWords(QVariant const& value)
{
    static std::map<int, char const*> const names{
        {0, "GNSS position"}, {1, "GNSS date and time"}, {2, "GNSS datum"}, {3, "GNSS COG and SOG"},
        {4, "GNSS HDOP"}, {5, "GNSS deviation"}, {6, "GNSS magnetic variation"}, {7, "Compass heading"},
        {8, "AIS own ship data"}, {9, "AIS target data"}, {10, "Echo sounder depth"}, {12, "Water temperature"},
        {13, "Radar parameters"}, {14, "Radar target message"}, {15, "Radar target data"},
        {16, "Radar target information"}, {17, "Radar target position"}, {18, "Alert heartbeat"},
        {19, "Alert acknowledgement"}, {20, "Speed through water"}, {21, "Rate of turn"}, {22, "Route exchange"},
        {23, "Distress information"}, {24, "Distress additional information"}, {25, "Radio station target"},
        {26, "BNWAS event"}, {27, "AIS text message"}, {28, "AIS text message acknowledgement"},
        {29, "NAVTEX message"}, {30, "Anemometer"}, {31, "Navigation status"}};
    auto const found = names.find(value.toInt());
    // Any number without a name shows its value in the Unknown text.
    return found != names.end() ? QString::fromLatin1(found->second) : QStringLiteral("Unknown (%1)").arg(value.toInt());
}

// The settings columns kept in metres; the distances kept in kilometres that the bridge's pages
// give in nautical miles.
bool isMetres(QString const& column)
{
    static QSet<QString> const metres{"current_draught", "draught_by_cwl", "under_keel_allowance",
                                      "water_level_correction", "safety_contour", "safety_depth",
                                      "prohibited_area_distance", "ccrp_to_bow", "ccrp_to_stern", "ccrp_to_port",
                                      "ccrp_to_starboard", "gps1_along", "gps1_across", "gps2_along",
                                      "gps2_across", "radar1_along", "radar1_across", "radar2_along",
                                      "radar2_across", "transducer_along", "transducer_across",
                                      "transducer_offset_cwl", "vertical_dimension_cwl", "catzoc"};
    return metres.contains(column);
}

// A settings value as the logbook's settings page shows it: words, minutes, nautical miles, metres.
QString readableSetting(QString const& column, QVariant const& value)
{
    constexpr double kKmPerNauticalMile = 1.852;
    static std::map<QString, std::pair<char const*, char const*>> const switches{
        {"motion_mode", {"Relative", "True"}}, {"sound", {"Off", "On"}},       {"radar_image", {"Off", "On"}},
        {"ais", {"Off", "On"}},                 {"scamin", {"Off", "On"}},      {"conditional_time", {"System", "Conditional"}}};
    // Switches store 0 for the first word; any other number gives the second.
    if (auto const found = switches.find(column); found != switches.end())
        return QString::fromLatin1(value.toInt() ? found->second.second : found->second.first);
    // Stored in seconds: 90 reads "1.5 min".
    if (column == QLatin1String("hazard_detection_time"))
        return QString::number(value.toDouble() / 60.0, 'g', 6) + QStringLiteral(" min");
    // Stored in kilometres: 3.704 reads "2.00 NM".
    if (column == QLatin1String("hazard_detection_distance") || column == QLatin1String("target_activation_distance"))
        return QString::number(value.toDouble() / kKmPerNauticalMile, 'f', 2) + QStringLiteral(" NM");
    if (isMetres(column))
        return QString::number(value.toDouble(), 'f', 2) + QStringLiteral(" m");
    if (column == QLatin1String("orientation"))
        return numberWord(value, {"North", "CRSstb", "Course", "Route"});
    if (column == QLatin1String("palette"))
        return numberWord(value, {"Day", "Dusk", "Night"});
    if (column == QLatin1String("water_area"))
        return value.toInt() == 0 ? QStringLiteral("River") : QStringLiteral("Sea");
    if (column == QLatin1String("rms_input_mode") || column == QLatin1String("catzoc_input_mode"))
        return letterWord(value, {{'m', "Manual"}, {'a', "Auto"}});
    if (column.endsWith(QLatin1String("_display_groups"))) {
        // Kept as a list of the groups' keys ("viewing_group.31012"): read as their words.
        QStringList groups;
        // Text that is not a JSON array yields no groups and reads "none".
        for (QJsonValue const& key : QJsonDocument::fromJson(value.toString().toUtf8()).array())
            groups << key.toString().replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('.'), QLatin1Char(' '));
        return groups.isEmpty() ? QStringLiteral("none") : quoted(groups.join(QStringLiteral(", ")));
    }
    // Empty tells readableCell to fall through to its general rules.
    return {};
}

// A cell of a table's text export: local times and dates, words for codes, units as the bridge
// shows them.
QString readableCell(QString const& table, QString const& column, QVariant const& value)
{
    // A null value gives an empty cell in every column.
    if (value.isNull())
        return {};
    if (table == QLatin1String("settings")) {
        QString const setting = readableSetting(column, value);
        if (!setting.isEmpty())
            return setting;
    }
    if (table == QLatin1String("enc") && column.endsWith(QLatin1String("_date"))) {
        if (value.toLongLong() == 0)
            return QStringLiteral("none");
        // ENC dates are seconds since the epoch; "time" below is in milliseconds.
        return QDateTime::fromSecsSinceEpoch(value.toLongLong()).toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
    }
    if (table == QLatin1String("sentences")) {
        if (column == QLatin1String("data_type"))
            return dataTypeWords(value);
        if (column == QLatin1String("active"))
            return value.toInt() ? QStringLiteral("Primary") : QStringLiteral("Secondary");
        // Sensor priority is a plain number. The letter codes for priority below apply to the
        // other tables.
        if (column == QLatin1String("priority"))
            return value.toString();
    }
    if (column == QLatin1String("time"))
        return QDateTime::fromMSecsSinceEpoch(value.toLongLong()).toLocalTime().toString(
            QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (column == QLatin1String("time_zone")) {
        int const minutes = value.toInt();
        // The offset is in minutes: -330 reads "UTC-05:30".
        return QStringLiteral("UTC%1%2:%3")
            .arg(minutes < 0 ? '-' : '+')
            .arg(std::abs(minutes) / 60, 2, 10, QLatin1Char('0'))
            .arg(std::abs(minutes) % 60, 2, 10, QLatin1Char('0'));
    }
    if (column == QLatin1String("lat") || column == QLatin1String("lon"))
        return degreesAndMinutes(value.toDouble(), column == QLatin1String("lat"));
    // Stored speeds are converted to knots by table and shown with one decimal.
    if (column == QLatin1String("sog") || column == QLatin1String("stw"))
        return QString::number(storedSpeedInKnots(table, value.toDouble()), 'f', 1) + QStringLiteral(" kn");
    if (column == QLatin1String("priority"))
        return letterWord(value, {{'A', "Alarm"}, {'W', "Warning"}, {'C', "Caution"}, {'E', "Emergency alarm"}});
    if (column == QLatin1String("state"))
        return letterWord(value, {{'V', "Raised"}, {'A', "Acknowledged"}, {'S', "Silenced"}, {'U', "Rectified"},
                                  {'O', "Responsibility transferred"}, {'N', "Ended"}});
    if (column == QLatin1String("action")) {
        static std::map<int, char const*> const actions{{0, "Installation"}, {1, "Deletion"}, {7, "Update rejection"}};
        auto const found = actions.find(value.toInt());
        return found != actions.end() ? QString::fromLatin1(found->second) : value.toString();
    }
    // These codes have no words; only their letter is shown.
    if (column == QLatin1String("category") || column == QLatin1String("gnss_mode"))
        return letterWord(value, {});
    // Any other double gets two decimals. Remaining values are quoted text.
    if (value.type() == QVariant::Double)
        return QString::number(value.toDouble(), 'f', 2);
    return quoted(value.toString());
}

// A column's title in the text export: its stored name in words.
QString readableTitle(QString const& column)
{
    static std::map<QString, QString> const titles{
        {QStringLiteral("time"), QStringLiteral("Local time")}, {QStringLiteral("time_zone"), QStringLiteral("Zone")},
        {QStringLiteral("lat"), QStringLiteral("Latitude")},   {QStringLiteral("lon"), QStringLiteral("Longitude")},
        {QStringLiteral("sog"), QStringLiteral("SOG")},        {QStringLiteral("stw"), QStringLiteral("STW")},
        {QStringLiteral("cog"), QStringLiteral("COG (°)")},    {QStringLiteral("hdg"), QStringLiteral("HDG (°)")},
        {QStringLiteral("gnss_mode"), QStringLiteral("GNSS mode")}, {QStringLiteral("hdop"), QStringLiteral("HDOP")},
        {QStringLiteral("rot"), QStringLiteral("ROT (°/min)")}, {QStringLiteral("depth"), QStringLiteral("Depth (m)")},
        {QStringLiteral("rms"), QStringLiteral("RMS (m)")},    {QStringLiteral("alert_id"), QStringLiteral("Alert ID")}};
    auto const found = titles.find(column);
    if (found != titles.end())
        return found->second;
    QString words = column;
    words.replace('_', ' ');
    // Other names lose their underscores and gain a capital: safety_depth becomes "Safety depth".
    return words.isEmpty() ? words : words.left(1).toUpper() + words.mid(1);
}

// The chart installation journal keeps a record's result lines as {"results":[...]}: the officer
// reads them one a line. A text of another form stays one line as it is.
QStringList installResultLines(QVariant const& text)
{
    QJsonDocument const document = QJsonDocument::fromJson(text.toString().toUtf8());
    QJsonValue const results = document.object().value(QStringLiteral("results"));
    // Neither a JSON object nor one with a results array: the text stays as one line.
    if (!results.isArray())
        return {text.toString()};
    QStringList lines;
    // Entries that are not strings give empty lines.
    for (QJsonValue const& line : results.toArray())
        lines << line.toString();
    return lines;
}

QStringList readableHeaderLines(ExportHeader const& h)
{
    auto const textOrUnset = [](std::string const& text) {
        return text.empty() ? QStringLiteral("not set") : quoted(QString::fromStdString(text));
    };
    auto const numberOrUnset = [](std::uint64_t number) {
        // 0 stands for a number never set.
        return number == 0 ? QStringLiteral("not set") : QString::number(number);
    };
    QStringList lines{"Ship name;" + textOrUnset(h.shipName), "Call sign;" + textOrUnset(h.callSign),
                      "MMSI;" + numberOrUnset(h.mmsi), "IMO;" + numberOrUnset(h.imo),
                      "Application;" + quoted(QString::fromStdString(h.applicationName + ' ' + h.applicationVersion)),
                      "Serial number;" + textOrUnset(h.serialNumber)};
    if (!h.extraText.empty())
        lines << "Note;" + quoted(QString::fromStdString(h.extraText));
    return lines;
}

QStringList headerLines(ExportHeader const& h)
{
    auto s = [](std::string const& text) { return QString::fromStdString(text); };
    // fillDatabase splits each line at its first ';' into key and value. The value keeps
    // textCell's quoting.
    return {"ship_name;" + textCell(s(h.shipName)), "extra_text;" + textCell(s(h.extraText)),
            "extra_number;" + QString::number(h.extraNumber), "imo;" + QString::number(h.imo),
            "mmsi;" + QString::number(h.mmsi), "call_sign;" + textCell(s(h.callSign)),
            "application_name;" + textCell(s(h.applicationName)),
            "serial_number;" + textCell(s(h.serialNumber)),
            "application_version;" + textCell(s(h.applicationVersion))};
}

} // namespace

namespace batching {

// The queued records of one batch, each by the prepared insert of its table, in one transaction.
// A record that SQLite refuses is logged and the others are written. The writer lives as long as
// the connection: its inserts are prepared once, at the first record of their table, and serve
// every later batch.
class BatchWriter {
public:
    // Copies the connection. Its three queries are bound to it and stay unprepared until their
    // first record.
    explicit BatchWriter(QSqlDatabase const& db)
        : m_db(db), m_track(db), m_alarm(db), m_sentence(db)
    {
    }

    bool write(std::vector<std::variant<LogRecordTrack, LogRecordAlarm, LogRecordRawSensorData>> const& records)
    {
        // When the transaction cannot begin, nothing of the batch is written; the batch job has
        // already taken the records and drops them.
        if (!m_db.transaction()) {
            qWarning("logbook store: %zu queued records not written: %s", records.size(),
                     qPrintable(m_db.lastError().text()));
            return false;
        }
        bool all = true;
        // `&& all` comes after the call, so each record is still tried after one failed.
        for (auto const& record : records)
            all = std::visit([this](auto const& r) { return insert(r); }, record) && all;
        // The commit decides the outcome. A failed commit rolls back every insert, successful ones
        // too, and the batch reports false.
        if (m_db.commit())
            return all;
        qWarning("logbook store: %zu queued records not written: %s", records.size(),
                 qPrintable(m_db.lastError().text()));
        m_db.rollback();
        return false;
    }

private:
    template <typename R>
    bool insert(R const& record, QSqlQuery& query, bool& prepared, char const* what)
    {
        // A failed prepare leaves the flag false and is tried again at the next record of that
        // table.
        if (!prepared)
            prepared = prepareInsert(query, table<R>());
        bool const written = prepared && insertPrepared(query, table<R>(), record);
        if (!written)
            qWarning("logbook store: %s not written", what);
        return written;
    }
    bool insert(LogRecordTrack const& r) { return insert(r, m_track, m_trackPrepared, "track record"); }
    bool insert(LogRecordAlarm const& r) { return insert(r, m_alarm, m_alarmPrepared, "alarm record"); }
    bool insert(LogRecordRawSensorData const& r)
    {
        return insert(r, m_sentence, m_sentencePrepared, "sentence record");
    }

    QSqlDatabase m_db;
    QSqlQuery m_track;
    QSqlQuery m_alarm;
    QSqlQuery m_sentence;
    // Set once a prepare succeeds; from then on the query keeps its statement for the writer's
    // whole life.
    bool m_trackPrepared = false;
    bool m_alarmPrepared = false;
    bool m_sentencePrepared = false;
};

} // namespace batching

// Lives on the worker thread's stack inside serve. m_connection points at it only while jobs can
// run.
struct SimLogBook::Connection {
    QSqlDatabase db;
    // Made once the database is open; its queries go before the connection closes.
    std::optional<batching::BatchWriter> batches{};
};

SimLogBook::SimLogBook(QString databasePath)
{
    std::promise<void> ready;
    std::future<void> started = ready.get_future();
    m_thread = std::thread(&SimLogBook::serve, this, std::move(databasePath), std::move(ready));
    // Blocks until serve has opened the store, or failed to, and set m_connection. After that, the
    // first call sees the outcome.
    started.wait();
}

SimLogBook::~SimLogBook()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex, so the worker cannot test the flag and then miss the notify.
        m_stopping = true;
    }
    m_wake.notify_all();
    // serve stops only on an empty queue, so every job queued before the stop, an open batch
    // included, is run before the join returns.
    m_thread.join();
}

void SimLogBook::serve(QString databasePath, std::promise<void> ready)
{
    // A unique connection name, because Qt keys connections by name and several stores may be open
    // at once.
    QString const name = "simlogbook-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        if (!databasePath.isEmpty())
            QDir().mkpath(QFileInfo(databasePath).absolutePath());
        Connection connection{QSqlDatabase::addDatabase("QSQLITE", name), std::nullopt};
        auto const createTables = [onFile = !databasePath.isEmpty()](QSqlDatabase& db) {
            QSqlQuery query(db);
            if (onFile)
                query.exec("PRAGMA journal_mode=WAL");
            // Creates or updates the tables in turn and stops at the first that fails.
            return createTable(db, table<LogRecordTrack>()) && createTable(db, table<LogRecordAlarm>())
                && createTable(db, table<LogRecordOperationalMark>()) && createTable(db, table<LogRecordSettings>())
                && createTable(db, table<LogRecordEnc>()) && createTable(db, table<LogRecordEncInstall>())
                && createTable(db, table<LogRecordManualObservation>())
                && createTable(db, table<LogRecordRawSensorData>());
        };
        bool usable = false;
        if (databasePath.isEmpty()) {
            connection.db.setDatabaseName(QStringLiteral(":memory:"));
            usable = connection.db.open() && createTables(connection.db);
            if (!usable)
                qWarning("logbook store: cannot open the store in memory: %s",
                         qPrintable(connection.db.lastError().text()));
        } else {
            StoreOpening const opening = openStore(connection.db, databasePath, createTables);
            usable = opening.open;
            m_keptAside = opening.keptAside;
            if (!usable)
                qWarning("logbook store: %s", qPrintable(opening.failure));
        }
        // Without a usable database no batch writer exists, so batch jobs return false. m_open
        // false makes the getters refuse at once.
        if (usable)
            connection.batches.emplace(connection.db);
        else
            m_open = false;
        m_connection = &connection;
        // Signalled only after m_connection is set, because jobs dereference it.
        ready.set_value();
        for (;;) {
            std::packaged_task<bool()> job;
            {
                std::unique_lock lock(m_mutex);
                // Wakes for a job or for the end. Only an empty queue ends the loop, so stopping
                // still runs every queued job.
                m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
                if (m_jobs.empty())
                    break;
                // The open batch waits alone for its period to end, gathering what comes
                // meanwhile, so that the sentences of a busy bridge cost one commit (with its
                // synchronous write to the disk) a period instead of one a few records. A call
                // queued behind it, or the end of the store, writes it at once. A crash loses the
                // records of the batch still open, at most a period of them: every batch written
                // is committed in full.
                m_wake.wait_until(lock, m_batchDue, [this] {
                    // The wait ends early when the store stops, when no batch is open any more, or
                    // when another job is queued behind the batch.
                    return m_stopping || !m_openBatch || m_jobs.size() > 1;
                });
                // The front job is taken whether the wait timed out or was cut short. The queue is
                // first-in-first-out, so a batch goes before the calls queued after it.
                job = std::move(m_jobs.front());
                m_jobs.pop();
            }
            // Runs outside the lock, so callers can queue meanwhile. The packaged task fills the
            // future run waits on.
            job();
        }
        m_connection = nullptr;
        // The writer's queries go before the database closes, and the database object goes at the
        // block's end, before removeDatabase, as Qt needs to remove a connection cleanly.
        connection.batches.reset();
        connection.db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

bool SimLogBook::run(std::function<bool(Connection&)> job)
{
    // The job runs on the worker with serve's connection. Its captures by reference stay valid
    // because the caller waits for the result.
    std::packaged_task<bool()> task([this, job = std::move(job)] { return job(*m_connection); });
    std::future<bool> result = task.get_future();
    {
        std::lock_guard lock(m_mutex);
        // After the destructor began, no new job is accepted.
        if (m_stopping)
            return false;
        closeBatch();
        // As a second job in the queue it also ends the worker's wait on an open batch, so that
        // batch is written before this job runs.
        m_jobs.push(std::move(task));
    }
    m_wake.notify_one();
    // Blocks the caller until the worker has run the job.
    return result.get();
}

namespace {

template <typename R, typename Record>
bool insertOne(QSqlDatabase const& db, Record const& record)
{
    // Prepared afresh on every call, unlike the batch writer's queries.
    QSqlQuery query(db);
    return prepareInsert(query, table<R>()) && insertPrepared<R>(query, table<R>(), record);
}

} // namespace

void SimLogBook::enqueue(Queued record)
{
    if (!canInsert())
        return;
    bool startedBatch = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        // The first record of a period opens a batch and queues its job at once. Later records
        // only join the batch that job will take.
        if (!m_openBatch) {
            auto batch = std::make_shared<Batch>();
            m_openBatch = batch;
            m_jobs.push(std::packaged_task<bool()>([this, batch] {
                Batch records;
                {
                    std::lock_guard taking(m_mutex);
                    // The swap runs under the same mutex enqueue pushes with, so every record that
                    // joined before it is written by this job, and only once.
                    records.swap(*batch);
                    // Only this job's own batch is closed here; a newer open batch is left alone.
                    if (m_openBatch == batch)
                        closeBatch();
                }
                // There is no writer when the store failed to open.
                if (!m_connection->batches)
                    return false;
                bool const written = m_connection->batches->write(records);
                ++m_batchesWritten;
                return written;
            }));
            // The deadline the worker waits for before taking this job.
            m_batchDue = std::chrono::steady_clock::now() + m_batchPeriod;
            startedBatch = true;
        }
        m_openBatch->push_back(std::move(record));
    }
    // Only a new job needs to wake the worker; later records just join the batch.
    if (startedBatch)
        m_wake.notify_one();
}

void SimLogBook::queue(LogRecordTrack record)
{
    enqueue(std::move(record));
}

void SimLogBook::queue(LogRecordAlarm record)
{
    enqueue(std::move(record));
}

void SimLogBook::queue(LogRecordRawSensorData record)
{
    enqueue(std::move(record));
}

bool SimLogBook::isOpen() const
{
    return m_open;
}

bool SimLogBook::insertOperationalMark(LogRecordOperationalMark const& record)
{
    if (!canInsert())
        return false;
    // The mark is copied into the job so that it can receive its number.
    return run([mark = record](Connection& c) mutable {
        QSqlQuery next(c.db);
        // The next number is one above the highest stored, and 1 in an empty table. Reading it and
        // inserting run in one job on the single worker, so no other call of this store can take
        // the same number between them.
        if (!next.exec("SELECT COALESCE(MAX(number), 0) + 1 FROM events") || !next.next())
            return false;
        mark.number = next.value(0).toInt();
        return insertOne<LogRecordOperationalMark>(c.db, mark);
    });
}

bool SimLogBook::insertSettingsActual(LogRecordSettingsActual const& record)
{
    // Captures record by reference; run waits, so record outlives the job.
    return canInsert() && run([&](Connection& c) { return insertOne<LogRecordSettings>(c.db, record); });
}

bool SimLogBook::insertSettingsChanged(LogRecordSettingsChanged const& record)
{
    return canInsert() && run([&](Connection& c) { return insertOne<LogRecordSettings>(c.db, record); });
}

bool SimLogBook::insertEnc(LogRecordEnc const& record)
{
    return canInsert() && run([&](Connection& c) { return insertOne<LogRecordEnc>(c.db, record); });
}

bool SimLogBook::insertEncInstall(LogRecordEncInstall const& record)
{
    return canInsert()
        && run([&](Connection& c) { return insertOne<LogRecordEncInstall>(c.db, record); });
}

bool SimLogBook::insertManualObservation(LogRecordManualObservation const& record)
{
    return canInsert()
        && run([&](Connection& c) { return insertOne<LogRecordManualObservation>(c.db, record); });
}

bool SimLogBook::insertAlarm(LogRecordAlarm const& record)
{
    return canInsert() && run([&](Connection& c) { return insertOne<LogRecordAlarm>(c.db, record); });
}

bool SimLogBook::insertRawSensorData(LogRecordRawSensorData const& record)
{
    return canInsert()
        && run([&](Connection& c) { return insertOne<LogRecordRawSensorData>(c.db, record); });
}

bool SimLogBook::insertTrack(std::vector<LogRecordTrack> const& records)
{
    if (!canInsert())
        return false;
    return run([&](Connection& c) {
        Table<LogRecordTrack> const& t = table<LogRecordTrack>();
        QSqlQuery query(c.db);
        // All or none: the first refused record rolls back the whole vector.
        if (!c.db.transaction() || !prepareInsert(query, t))
            return false;
        for (LogRecordTrack const& record : records) {
            if (!insertPrepared(query, t, record)) {
                c.db.rollback();
                return false;
            }
        }
        return c.db.commit();
    });
}

namespace {

template <typename Out, typename R>
bool selectInto(QSqlDatabase const& db, std::uint64_t from, std::uint64_t to, std::int64_t interval,
                std::vector<Out>& records, std::uint64_t& count)
{
    // count is the number of rows appended, not the size of records, which may already hold rows.
    std::size_t const before = records.size();
    bool const ok = select(db, table<R>(), from, to, interval, records);
    count = records.size() - before;
    return ok;
}

} // namespace

bool SimLogBook::getTrack(std::uint64_t from, std::uint64_t to, std::int64_t interval, int,
                          std::vector<LogRecordTrack>& records, std::uint64_t& count)
{
    return m_open && run([&](Connection& c) {
        return selectInto<LogRecordTrack, LogRecordTrack>(c.db, from, to, interval, records, count);
    });
}

bool SimLogBook::getAlarms(std::uint64_t from, std::uint64_t to, std::int64_t interval, int,
                           std::vector<LogRecordAlarm>& records, std::uint64_t& count)
{
    return m_open && run([&](Connection& c) {
        return selectInto<LogRecordAlarm, LogRecordAlarm>(c.db, from, to, interval, records, count);
    });
}

bool SimLogBook::getSettings(std::uint64_t from, std::uint64_t to, std::int64_t interval, int,
                             std::vector<LogRecordSettingsAll>& records, std::uint64_t& count)
{
    return m_open && run([&](Connection& c) {
        return selectInto<LogRecordSettingsAll, LogRecordSettings>(c.db, from, to, interval, records,
                                                                   count);
    });
}

bool SimLogBook::getEnc(std::uint64_t from, std::uint64_t to, std::int64_t interval, int,
                        std::vector<LogRecordEnc>& records, std::uint64_t& count)
{
    return m_open && run([&](Connection& c) {
        return selectInto<LogRecordEnc, LogRecordEnc>(c.db, from, to, interval, records, count);
    });
}

bool SimLogBook::getEncInstall(std::uint64_t from, std::uint64_t to, std::int64_t interval, int,
                               std::vector<LogRecordEncInstall>& records, std::uint64_t& count)
{
    return m_open && run([&](Connection& c) {
        return selectInto<LogRecordEncInstall, LogRecordEncInstall>(c.db, from, to, interval,
                                                                    records, count);
    });
}

bool SimLogBook::getManualObservations(std::uint64_t from, std::uint64_t to, std::int64_t interval,
                                       int, std::vector<LogRecordManualObservation>& records,
                                       std::uint64_t& count)
{
    return m_open && run([&](Connection& c) {
        return selectInto<LogRecordManualObservation, LogRecordManualObservation>(
            c.db, from, to, interval, records, count);
    });
}

bool SimLogBook::getRawSensorData(std::uint64_t from, std::uint64_t to, std::int64_t interval, int,
                                  std::vector<LogRecordRawSensorData>& records, std::uint64_t& count)
{
    return m_open && run([&](Connection& c) {
        return selectInto<LogRecordRawSensorData, LogRecordRawSensorData>(c.db, from, to, interval,
                                                                          records, count);
    });
}

bool SimLogBook::getOperationalMarks(std::uint64_t from, std::uint64_t to,
                                     std::vector<LogRecordOperationalMark>& records,
                                     std::uint64_t& count)
{
    return m_open && run([&](Connection& c) {
        // Interval 0 returns every mark in the range, newest first.
        return selectInto<LogRecordOperationalMark, LogRecordOperationalMark>(c.db, from, to, 0,
                                                                              records, count);
    });
}

bool SimLogBook::updateOperationalMark(std::int64_t time, std::int32_t timeZoneOffset,
                                       std::int32_t number, std::optional<std::string> const& name,
                                       std::optional<std::string> const& description,
                                       std::uint64_t& recordId)
{
    return m_open && run([&](Connection& c) {
        QSqlQuery query(c.db);
        query.prepare("UPDATE events SET name = ?, description = ?, time = ?, time_zone = ? "
                      "WHERE number = ?");
        query.addBindValue(toVariant(name));
        query.addBindValue(toVariant(description));
        query.addBindValue(qlonglong(time));
        query.addBindValue(timeZoneOffset);
        query.addBindValue(number);
        // An update that matches no row counts as failure.
        if (!query.exec() || query.numRowsAffected() < 1)
            return false;
        QSqlQuery id(c.db);
        // UPDATE returns no id, so the row is looked up again by its number.
        id.prepare("SELECT id FROM events WHERE number = ?");
        id.addBindValue(number);
        if (!id.exec() || !id.next())
            return false;
        recordId = static_cast<std::uint64_t>(id.value(0).toLongLong());
        return true;
    });
}

bool SimLogBook::getOperationalMarkByNumber(std::int32_t number, LogRecordOperationalMark& record)
{
    return m_open && run([&](Connection& c) {
        std::vector<LogRecordOperationalMark> found;
        // Searches the whole time range with the number as extra condition. Rows come newest
        // first, so the newest mark of that number is taken.
        if (!select(c.db, table<LogRecordOperationalMark>(), 0,
                    std::numeric_limits<std::uint64_t>::max(), 0, found, " AND number = ?",
                    {number})
            || found.empty())
            return false;
        record = found.front();
        return true;
    });
}

namespace {

// One export: the checks, then every criterion in every format; the status names the first
// failure, and only a complete export reads 0.
class Exporter {
public:
    Exporter(QSqlDatabase const& db, ExportHeader const& header, QString const& folder)
        : m_db(db), m_header(header), m_folder(folder),
          m_stamp(QDateTime::currentDateTimeUtc().toString("yyyyMMdd_hhmmss"))
    {
    }

    std::int32_t prepareFolder(std::vector<ExportCriteria> const& criteria, std::size_t formats)
    {
        // The parent folder must exist already: only the last folder level is made.
        QFileInfo const parent(QFileInfo(m_folder).absolutePath());
        if (m_folder.isEmpty() || !parent.isDir())
            return ILogBook::ExportFolderUnusable;
        if (!QFileInfo(m_folder).exists() && (!parent.isWritable() || !QDir().mkpath(m_folder)))
            return ILogBook::ExportNoPermission;
        QFileInfo const folder(m_folder);
        if (!folder.isDir())
            return ILogBook::ExportFolderUnusable;
        if (!folder.isWritable())
            return ILogBook::ExportNoPermission;
        // Counts the rows of all criteria for the space check.
        qint64 rows = 0;
        for (ExportCriteria const& criterion : criteria) {
            qint64 const count = countRows(criterion);
            if (count < 0)
                return ILogBook::ExportQueryError;
            rows += count;
        }
        constexpr qint64 kBytesPerRow = 512;
        constexpr qint64 kReserve = 64 * 1024;
        QStorageInfo const storage(m_folder);
        // A rough estimate of 512 bytes a row for each format plus 64 KiB. For example, 10000 rows
        // in two formats need 10,305,536 bytes free.
        if (storage.bytesAvailable() < rows * kBytesPerRow * qint64(formats) + kReserve)
            return ILogBook::ExportNoSpace;
        // Written into a fresh folder first: no file of the folder, nor a link put there, is
        // written through or replaced.
        m_writer = std::make_unique<velmora::ecs::MediumWriter>(m_folder);
        return m_writer->isReady() ? ILogBook::ExportOk : ILogBook::ExportNoPermission;
    }

    // Every file written gets a free name in the folder; nothing is placed after a failure.
    std::int32_t place()
    {
        // With no file staged, for example with no valid criteria, the export succeeds and nothing
        // is placed.
        bool const none = QDir(m_writer->stagingFolder()).isEmpty(QDir::Files | QDir::Hidden);
        return none || m_writer->placeAll() ? ILogBook::ExportOk : ILogBook::ExportFileError;
    }

    std::int32_t writeText(ExportCriteria const& criterion)
    {
        std::int32_t status = ILogBook::ExportOk;
        // An unknown type leaves status at ExportOk and writes no file.
        withTableOf(criterion.type, [&](auto const& t, auto recordTag) {
            std::vector<decltype(recordTag)> records;
            // Interval 0: every row in the range, newest first.
            if (!select(m_db, t, criterion.from, criterion.to, 0, records)) {
                status = ILogBook::ExportQueryError;
                return;
            }
            // Each table's file is named after the table and the export's stamp.
            QFile file(m_writer->stagingPath(t.name + '_' + m_stamp + ".txt"));
            if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
                status = ILogBook::ExportFileError;
                return;
            }
            QTextStream out(&file);
            out.setCodec("UTF-8");
            for (QString const& line : readableHeaderLines(m_header))
                out << line << '\n';
            // The record type is the same on every line of a table: left out. An installation
            // record gives one line per result, its results being the journal's text (last column).
            bool const installJournal = t.name == QLatin1String("enc_install");
            auto const isResults = [installJournal](QString const& column) {
                return installJournal && column == QLatin1String("text");
            };
            // The first column is the record id.
            out << '\n' << "No.";
            for (auto const& c : t.columns) {
                if (c.name != QLatin1String("type"))
                    out << ';' << (isResults(c.name) ? QStringLiteral("Result") : readableTitle(c.name));
            }
            out << '\n';
            for (auto const& record : records) {
                QString line = QString::number(record.recordId);
                QStringList results;
                for (auto const& c : t.columns) {
                    if (isResults(c.name))
                        results = installResultLines(c.get(record));
                    else if (c.name != QLatin1String("type"))
                        line += ';' + readableCell(t.name, c.name, c.get(record));
                }
                if (!installJournal) {
                    out << line << '\n';
                    continue;
                }
                // A journal record without results writes no line.
                for (QString const& result : results)
                    out << line << ';' << quoted(result) << '\n';
            }
            out.flush();
            // Both the stream's status and the file's flush must succeed for the text file to
            // count as written.
            if (out.status() != QTextStream::Ok || !file.flush())
                status = ILogBook::ExportFileError;
        });
        return status;
    }

    // The database file: the same tables as the store's, and the header as key and value rows.
    std::int32_t writeDatabase(std::vector<ExportCriteria> const& criteria)
    {
        QString const path = m_writer->stagingPath("logbook_" + m_stamp + ".sqlite");
        QString const name = "simlogbook-export-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        std::int32_t status = ILogBook::ExportOk;
        {
            QSqlDatabase target = QSqlDatabase::addDatabase("QSQLITE", name);
            target.setDatabaseName(path); // the path goes to the driver, never into SQL
            if (!target.open())
                status = ILogBook::ExportFileError;
            else
                status = fillDatabase(target, criteria);
            // Closed inside the block, so `target` is gone before removeDatabase.
            target.close();
        }
        QSqlDatabase::removeDatabase(name);
        // A failed database file is removed from staging, so that it is never placed.
        if (status != ILogBook::ExportOk)
            QFile::remove(path);
        return status;
    }

private:
    qint64 countRows(ExportCriteria const& criterion)
    {
        qint64 count = 0;
        // An unknown type counts 0 rows; a failed query returns -1.
        withTableOf(criterion.type, [&](auto const& t, auto) {
            QSqlQuery query(m_db);
            query.prepare("SELECT COUNT(*) FROM " + t.name + " WHERE time >= ? AND time <= ?");
            query.addBindValue(boundTime(criterion.from));
            query.addBindValue(boundTime(criterion.to));
            count = query.exec() && query.next() ? query.value(0).toLongLong() : -1;
        });
        return count;
    }

    std::int32_t fillDatabase(QSqlDatabase& target, std::vector<ExportCriteria> const& criteria)
    {
        QSqlQuery header(target);
        // The header table is created outside the transaction; the header rows and all tables go
        // inside it.
        if (!header.exec("CREATE TABLE IF NOT EXISTS header (key TEXT, value TEXT)"))
            return ILogBook::ExportFileError;
        if (!target.transaction())
            return ILogBook::ExportFileError;
        header.prepare("INSERT INTO header (key, value) VALUES (?, ?)");
        for (QString const& line : headerLines(m_header)) {
            header.addBindValue(line.section(';', 0, 0));
            header.addBindValue(line.section(';', 1));
            if (!header.exec())
                return ILogBook::ExportFileError;
        }
        for (ExportCriteria const& criterion : criteria) {
            std::int32_t status = ILogBook::ExportOk;
            withTableOf(criterion.type, [&](auto const& t, auto recordTag) {
                std::vector<decltype(recordTag)> records;
                // Read from the store's connection, m_db, and written to target.
                if (!select(m_db, t, criterion.from, criterion.to, 0, records)) {
                    status = ILogBook::ExportQueryError;
                    return;
                }
                QSqlQuery insert(target);
                // createTable gives the export the same columns and time index as the store.
                if (!createTable(target, t) || !prepareInsert(insert, t)) {
                    status = ILogBook::ExportFileError;
                    return;
                }
                for (auto const& record : records) {
                    if (!insertPrepared(insert, t, record)) {
                        status = ILogBook::ExportFileError;
                        return;
                    }
                }
            });
            if (status != ILogBook::ExportOk)
                return status;
        }
        return target.commit() ? ILogBook::ExportOk : ILogBook::ExportFileError;
    }

    QSqlDatabase const& m_db;
    ExportHeader const& m_header;
    QString const m_folder;
    QString const m_stamp;
    std::unique_ptr<velmora::ecs::MediumWriter> m_writer;
};

} // namespace

bool SimLogBook::exportLogbook(ExportHeader const& header, std::vector<ExportCriteria> const& criteria,
                               std::vector<ExportFormat> const& formats, std::string const& folder,
                               std::int32_t* status)
{
    std::int32_t result = ILogBook::ExportOk;
    // A status set by failNextExport is used once, because exchange puts -1 back. A negative value
    // means none is set.
    std::int32_t const injected = m_failNextExport.exchange(-1);
    if (injected >= 0) {
        result = injected;
    } else if (!m_open) {
        result = ILogBook::ExportQueryError;
    } else {
        run([&](Connection& c) {
            std::vector<ExportCriteria> valid;
            std::copy_if(criteria.begin(), criteria.end(), std::back_inserter(valid),
                         [](ExportCriteria const& criterion) { return criterion.isValid(); });
            Exporter exporter(c.db, header, QString::fromStdString(folder));
            result = exporter.prepareFolder(valid, formats.size());
            // Formats run in the given order. The first failure ends the loop and skips placing.
            for (ExportFormat format : formats) {
                if (result != ILogBook::ExportOk)
                    break;
                if (format == ExportFormat::Database) {
                    result = exporter.writeDatabase(valid);
                    continue;
                }
                for (ExportCriteria const& criterion : valid) {
                    result = exporter.writeText(criterion);
                    if (result != ILogBook::ExportOk)
                        break;
                }
            }
            if (result == ILogBook::ExportOk)
                result = exporter.place();
            // The job always reports true; the export's outcome travels in result.
            return true;
        });
    }
    if (status)
        *status = result;
    return result == ILogBook::ExportOk;
}

void SimLogBook::setOpen(bool open)
{
    m_open = open;
}

void SimLogBook::setBatchPeriod(std::chrono::milliseconds period)
{
    std::lock_guard lock(m_mutex);
    m_batchPeriod = period;
}

void SimLogBook::setFailInserts(bool fail)
{
    m_failInserts = fail;
}

void SimLogBook::failNextExport(std::int32_t status)
{
    m_failNextExport = status;
}

std::vector<LogRecordEnc> SimLogBook::encRecords()
{
    std::vector<LogRecordEnc> records;
    std::uint64_t count = 0;
    run([&](Connection& c) {
        return selectInto<LogRecordEnc, LogRecordEnc>(c.db, 0, std::numeric_limits<std::uint64_t>::max(),
                                                      0, records, count);
    });
    // select gives newest first; the reversed list is oldest first.
    std::reverse(records.begin(), records.end());
    return records;
}

std::vector<LogRecordSettings> SimLogBook::settingsRecords()
{
    std::vector<LogRecordSettingsAll> all;
    std::uint64_t count = 0;
    run([&](Connection& c) {
        return selectInto<LogRecordSettingsAll, LogRecordSettings>(
            c.db, 0, std::numeric_limits<std::uint64_t>::max(), 0, all, count);
    });
    // A reversed copy, oldest first, with each record converted to LogRecordSettings.
    std::vector<LogRecordSettings> records(all.rbegin(), all.rend());
    return records;
}

} // namespace sim
