/*
 * Each record field becomes a Column with three conversions: get turns the field into a QVariant
 * for binding, set fills it back from a QVariant, and read takes it straight from a stepped SQLite
 * statement. column() chooses all three, and the SQL type name, from the member's C++ type at
 * compile time through overloads and SqlType. Lists of strings and of position lines are stored as
 * compact JSON text, and both read paths decode that text with the same QVariant functions.
 * withBase puts the type, time and time_zone columns ahead of a kind's own.
 */
#pragma once
// How each logbook record kind maps to the columns of its SQL table: one row of this table per
// field, each knowing its SQL type and how to move the value in and out of a QVariant. An absent
// optional value is SQL NULL; a NaN double (which SQLite stores as NULL) reads back as NaN.

#include <velmora/logbook/LogRecords.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace sim::logbook_columns {

inline QVariant toVariant(std::string const& value) { return QString::fromStdString(value); }
inline QVariant toVariant(double value) { return value; }
// bool and char take these exact overloads instead of the integral template and bind as int, so
// true goes in as 1.
inline QVariant toVariant(bool value) { return int(value); }
inline QVariant toVariant(char value) { return int(value); }
// Example: the largest uint64 binds as -1, and the integral fromVariant's static_cast turns -1
// back into the same bits.
template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
QVariant toVariant(T value)
{
    return static_cast<qlonglong>(value); // uint64 keeps its bits in SQLite's signed integer
}
// A list of strings is kept as one compact JSON array in a TEXT column; an empty list is stored as
// "[]".
inline QVariant toVariant(std::vector<std::string> const& values)
{
    QJsonArray array;
    for (std::string const& value : values)
        array.append(QString::fromStdString(value));
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}
inline QJsonValue jsonNumber(double value)
{
    return std::isnan(value) ? QJsonValue() : QJsonValue(value);
}
inline QVariant toVariant(std::vector<PositionLine> const& lines)
{
    QJsonArray array;
    for (PositionLine const& line : lines) {
        // time goes in as a decimal string rather than a JSON number, because JSON numbers are
        // held as doubles and would round times above 2^53.
        array.append(QJsonObject{{"sensorName", QString::fromStdString(line.sensorName)},
                                 {"time", QString::number(line.time)},
                                 {"lopType", line.lopType},
                                 {"bearing", jsonNumber(line.bearing)},
                                 {"distance", jsonNumber(line.distance)},
                                 {"enc", QString::fromStdString(line.enc)},
                                 {"mark", QString::fromStdString(line.mark)},
                                 {"markLatitude", jsonNumber(line.markLatitude)},
                                 {"markLongitude", jsonNumber(line.markLongitude)}});
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}
// An absent optional binds a null QVariant; a present one uses the overload of the type it wraps.
template <typename T>
QVariant toVariant(std::optional<T> const& value)
{
    return value ? toVariant(*value) : QVariant();
}

inline void fromVariant(QVariant const& v, std::string& out) { out = v.toString().toStdString(); }
inline void fromVariant(QVariant const& v, double& out)
{
    out = v.isNull() ? std::numeric_limits<double>::quiet_NaN() : v.toDouble();
}
// Any non-zero integer reads as true.
inline void fromVariant(QVariant const& v, bool& out) { out = v.toLongLong() != 0; }
inline void fromVariant(QVariant const& v, char& out) { out = static_cast<char>(v.toLongLong()); }
template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
void fromVariant(QVariant const& v, T& out)
{
    out = static_cast<T>(v.toLongLong());
}
// Text that is not valid JSON, or is not an array, gives an empty array, so a NULL or malformed
// cell reads as an empty list.
inline QJsonArray jsonArray(QVariant const& v)
{
    return QJsonDocument::fromJson(v.toString().toUtf8()).array();
}
inline void fromVariant(QVariant const& v, std::vector<std::string>& out)
{
    out.clear();
    for (QJsonValue const& value : jsonArray(v))
        out.push_back(value.toString().toStdString());
}
inline void fromVariant(QVariant const& v, std::vector<PositionLine>& out)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    out.clear();
    for (QJsonValue const& value : jsonArray(v)) {
        QJsonObject const o = value.toObject();
        PositionLine line;
        line.sensorName = o.value("sensorName").toString().toStdString();
        // A time string that does not parse as a number reads as 0.
        line.time = o.value("time").toString().toLongLong();
        line.lopType = o.value("lopType").toInt();
        line.bearing = o.value("bearing").toDouble(nan);
        line.distance = o.value("distance").toDouble(nan);
        line.enc = o.value("enc").toString().toStdString();
        line.mark = o.value("mark").toString().toStdString();
        line.markLatitude = o.value("markLatitude").toDouble(nan);
        line.markLongitude = o.value("markLongitude").toDouble(nan);
        out.push_back(line);
    }
}
// A null value empties the optional. Any other value is decoded into a default-made T, so the
// optional is set even when the inner decode only yields a default.
template <typename T>
void fromVariant(QVariant const& v, std::optional<T>& out)
{
    if (v.isNull()) {
        out.reset();
        return;
    }
    T value{};
    fromVariant(v, value);
    out = value;
}

// The same conversions straight from a stepped SQLite statement, for the selects of many rows
// (a QVariant per cell costs more than the reading itself).
inline void fromSqlite(sqlite3_stmt* s, int i, std::string& out)
{
    // column_text is called before column_bytes so the byte count is that of the UTF-8 text; a
    // NULL cell becomes an empty string.
    auto const* text = reinterpret_cast<char const*>(sqlite3_column_text(s, i));
    out.assign(text ? text : "", std::size_t(sqlite3_column_bytes(s, i)));
}
inline void fromSqlite(sqlite3_stmt* s, int i, double& out)
{
    // The type is checked first because sqlite3_column_double gives 0.0 for NULL, which would look
    // the same as a stored zero.
    out = sqlite3_column_type(s, i) == SQLITE_NULL ? std::numeric_limits<double>::quiet_NaN()
                                                    : sqlite3_column_double(s, i);
}
inline void fromSqlite(sqlite3_stmt* s, int i, bool& out) { out = sqlite3_column_int64(s, i) != 0; }
inline void fromSqlite(sqlite3_stmt* s, int i, char& out)
{
    out = static_cast<char>(sqlite3_column_int64(s, i));
}
template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
void fromSqlite(sqlite3_stmt* s, int i, T& out)
{
    out = static_cast<T>(sqlite3_column_int64(s, i));
}
// The JSON-coded lists take the QVariant way.
template <typename T>
void fromSqlite(sqlite3_stmt* s, int i, std::vector<T>& out)
{
    // A NULL cell gives empty text, which jsonArray turns into an empty list.
    std::string text;
    fromSqlite(s, i, text);
    fromVariant(QVariant(QString::fromStdString(text)), out);
}
template <typename T>
void fromSqlite(sqlite3_stmt* s, int i, std::optional<T>& out)
{
    // SQL NULL empties the optional; any other cell is read as the wrapped type.
    if (sqlite3_column_type(s, i) == SQLITE_NULL) {
        out.reset();
        return;
    }
    T value{};
    fromSqlite(s, i, value);
    out = std::move(value);
}

// Every type without its own specialisation, including bool, char and all integers, is INTEGER. An
// optional takes the name of the type it wraps, so optional<double> is REAL.
template <typename T> struct SqlType { static constexpr char const* name = "INTEGER"; };
template <> struct SqlType<double> { static constexpr char const* name = "REAL"; };
template <> struct SqlType<std::string> { static constexpr char const* name = "TEXT"; };
template <> struct SqlType<std::vector<std::string>> { static constexpr char const* name = "TEXT"; };
template <> struct SqlType<std::vector<PositionLine>> { static constexpr char const* name = "TEXT"; };
template <typename T> struct SqlType<std::optional<T>> : SqlType<T> {};

// One field of record class R.
template <typename R>
struct Column {
    // get supplies the value bound on insert, set fills a record from a QVariant, and read fills
    // it from column i of a stepped statement.
    QString name;
    char const* sqlType;
    std::function<QVariant(R const&)> get;
    std::function<void(R&, QVariant const&)> set;
    std::function<void(R&, sqlite3_stmt*, int)> read;
};

// Holder may be a base of R, so base members such as LogRecordBase::time make columns for any
// derived record kind.
template <typename R, typename Holder, typename T>
Column<R> column(char const* name, T Holder::*member)
{
    return {QString::fromLatin1(name), SqlType<T>::name,
            [member](R const& record) { return toVariant(record.*member); },
            [member](R& record, QVariant const& value) { fromVariant(value, record.*member); },
            [member](R& record, sqlite3_stmt* s, int i) { fromSqlite(s, i, record.*member); }};
}

// The columns of every table, before the kind's own.
template <typename R>
std::vector<Column<R>> baseColumns()
{
    // Because these three lead in this order, the first three columns of every kind are type, time
    // and time_zone.
    return {column<R>("type", &LogRecordBase::recordType), column<R>("time", &LogRecordBase::time),
            column<R>("time_zone", &LogRecordBase::timeZoneOffset)};
}

template <typename R>
std::vector<Column<R>> withBase(std::vector<Column<R>> own)
{
    std::vector<Column<R>> all = baseColumns<R>();
    all.insert(all.end(), own.begin(), own.end());
    return all;
}

// The columns of each kind; the specialisations live in the store's source.
template <typename R>
std::vector<Column<R>> const& columns();

} // namespace sim::logbook_columns
