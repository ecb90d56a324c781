#include "SimManualUpdateStore.h"

#include "GuardedPaths.h"
#include "SimStoreFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace sim {

namespace {

// SQLite's name of a store kept in memory.
constexpr char kMemory[] = ":memory:";
// Marks a file as a store of this schema ("ECMU") and its version.
constexpr int kApplicationId = 0x45434d55;
// Far more than the store of a ship's officers ever holds; a larger file is refused unread.
constexpr qint64 kLargestUserChart = qint64(256) << 20;
constexpr int kSchemaVersion = 1;

// The statement of a query, finalised when it goes.
class Statement {
public:
    Statement(sqlite3* db, char const* sql) { m_ok = sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) == SQLITE_OK; }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(Statement const&) = delete;
    Statement& operator=(Statement const&) = delete;

    bool bind(std::vector<QVariant> const& parameters)
    {
        for (int i = 0; m_ok && i < int(parameters.size()); ++i) {
            QVariant const& value = parameters[i];
            int rc = SQLITE_OK;
            switch (value.userType()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(m_statement, i + 1, value.toLongLong());
                break;
            case QMetaType::QByteArray: {
                QByteArray const bytes = value.toByteArray();
                rc = sqlite3_bind_text(m_statement, i + 1, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
                break;
            }
            default: {
                QByteArray const text = value.toString().toUtf8();
                rc = sqlite3_bind_text(m_statement, i + 1, text.constData(), text.size(), SQLITE_TRANSIENT);
            }
            }
            m_ok = rc == SQLITE_OK;
        }
        return m_ok;
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int step() { return m_ok ? sqlite3_step(m_statement) : SQLITE_ERROR; }
    std::int64_t integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    QByteArray text(int column) const
    {
        auto const* data = reinterpret_cast<char const*>(sqlite3_column_text(m_statement, column));
        return QByteArray(data, sqlite3_column_bytes(m_statement, column));
    }

private:
    sqlite3_stmt* m_statement = nullptr;
    bool m_ok = false;
};

QJsonValue valueToJson(QVariant const& value)
{
    return value.isValid() ? QJsonValue::fromVariant(value) : QJsonValue();
}

QVariant elementFromJson(QJsonValue const& json, std::int32_t type)
{
    if (json.isNull() || json.isUndefined())
        return {};
    switch (type) {
    case MU::ListedValue:
    case MU::IntegerValue:
        return json.toInt();
    case MU::NumberValue:
        return json.toDouble();
    case MU::TextValue:
    case MU::DateValue:
    case MU::PeriodicDateValue:
        return json.toString();
    default:
        return json.toVariant();
    }
}

QJsonArray attributesToJson(std::vector<MU::AttributeObject> const& attributes)
{
    QJsonArray result;
    for (MU::AttributeObject const& attribute : attributes)
        result.append(QJsonObject{{"code", attribute.code},
                                  {"name", QString::fromStdWString(attribute.name)},
                                  {"type", attribute.type},
                                  {"isList", attribute.isList},
                                  {"value", valueToJson(attribute.value)}});
    return result;
}

std::vector<MU::AttributeObject> attributesFromJson(QJsonArray const& array)
{
    std::vector<MU::AttributeObject> result;
    for (QJsonValue const& item : array) {
        QJsonObject const json = item.toObject();
        MU::AttributeObject attribute;
        attribute.code = json.value("code").toInt();
        attribute.name = json.value("name").toString().toStdWString();
        attribute.type = json.value("type").toInt();
        attribute.isList = json.value("isList").toBool();
        QJsonValue const value = json.value("value");
        if (attribute.isList && value.isArray()) {
            QVariantList list;
            for (QJsonValue const& element : value.toArray())
                list.append(elementFromJson(element, attribute.type));
            attribute.value = list;
        } else {
            attribute.value = elementFromJson(value, attribute.type);
        }
        result.push_back(std::move(attribute));
    }
    return result;
}

QJsonObject featureToJson(MU::FeatureBase const& feature)
{
    return {{"code", qint64(feature.code)},
            {"name", QString::fromStdWString(feature.name)},
            {"attributes", attributesToJson(feature.attributes)},
            {"state", feature.state},
            {"aux1", feature.aux1},
            {"aux2", QString::number(feature.aux2)},
            {"aux3", QString::number(feature.aux3)}};
}

void featureFromJson(QJsonObject const& json, MU::FeatureBase& feature)
{
    feature.code = std::uint32_t(json.value("code").toVariant().toLongLong());
    feature.name = json.value("name").toString().toStdWString();
    feature.attributes = attributesFromJson(json.value("attributes").toArray());
    feature.state = json.value("state").toInt(5);
    feature.aux1 = json.value("aux1").toInt(-1);
    feature.aux2 = json.value("aux2").toString().toULongLong();
    feature.aux3 = json.value("aux3").toString().toULongLong();
}

} // namespace

QByteArray SimManualUpdateStore::toText(MU::MasterObject const& object)
{
    QJsonObject json = featureToJson(object);
    json.insert("themeName", QString::fromStdWString(object.themeName));
    json.insert("editTime", QString::number(object.editTime));
    QJsonArray points;
    for (QGeoCoordinate const& point : object.geometry.points) {
        QJsonArray coordinate{point.latitude(), point.longitude()};
        if (!std::isnan(point.altitude()))
            coordinate.append(point.altitude());
        points.append(coordinate);
    }
    json.insert("geometry", QJsonObject{{"type", object.geometry.type},
                                        {"points", points},
                                        {"radius", object.geometry.radius},
                                        {"aux", object.geometry.aux},
                                        {"depthPointIndex", object.geometry.depthPointIndex}});
    QJsonArray slaves;
    for (MU::SlaveObject const& slave : object.slaves) {
        QJsonObject slaveJson = featureToJson(slave);
        slaveJson.insert("id", slave.id);
        slaves.append(slaveJson);
    }
    json.insert("slaves", slaves);
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

bool SimManualUpdateStore::isPossibleGeometry(MU::GeometryObject const& geometry)
{
    bool const onEarth = std::all_of(geometry.points.begin(), geometry.points.end(), [](QGeoCoordinate const& point) {
        return std::isfinite(point.latitude()) && std::isfinite(point.longitude()) && std::abs(point.latitude()) <= 90
            && std::abs(point.longitude()) <= 180;
    });
    return onEarth && std::isfinite(geometry.radius) && geometry.radius >= 0 && geometry.radius <= kLargestRadiusNm;
}

bool SimManualUpdateStore::fromText(QByteArray const& text, MU::MasterObject& object)
{
    QJsonParseError error;
    QJsonDocument const document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    QJsonObject const json = document.object();
    featureFromJson(json, object);
    object.themeName = json.value("themeName").toString().toStdWString();
    object.editTime = json.value("editTime").toString().toLongLong();
    QJsonObject const geometry = json.value("geometry").toObject();
    object.geometry.type = geometry.value("type").toInt();
    object.geometry.points.clear();
    for (QJsonValue const& point : geometry.value("points").toArray()) {
        QJsonArray const coordinate = point.toArray();
        object.geometry.points.push_back(coordinate.size() > 2 ? QGeoCoordinate(coordinate[0].toDouble(), coordinate[1].toDouble(),
                                                                                 coordinate[2].toDouble())
                                                               : QGeoCoordinate(coordinate[0].toDouble(), coordinate[1].toDouble()));
    }
    object.geometry.radius = geometry.value("radius").toDouble();
    if (!isPossibleGeometry(object.geometry))
        return false;
    object.geometry.aux = geometry.value("aux").toDouble();
    object.geometry.depthPointIndex = geometry.value("depthPointIndex").toInt();
    object.slaves.clear();
    for (QJsonValue const& item : json.value("slaves").toArray()) {
        MU::SlaveObject slave;
        featureFromJson(item.toObject(), slave);
        slave.id = item.toObject().value("id").toInt();
        object.slaves.push_back(std::move(slave));
    }
    return true;
}

SimManualUpdateStore::SimManualUpdateStore(QString const& path, Log log) : m_log(std::move(log))
{
    std::lock_guard lock(m_mutex);
    if (path == QLatin1String(kMemory)) {
        open(path);
        return;
    }
    // As the bridge's other stores: a link, pipe, folder or device in the store's place, or a file
    // that is no store of this engine, is kept aside and the store started anew.
    StoreOpening const opening = openStore(path, [this, &path](QString& error) {
        error = open(path);
        if (error.isEmpty())
            return true;
        close();
        return false;
    });
    if (!opening.keptAside.isEmpty())
        m_log(QStringLiteral("manual-update store: %1; the store is started anew").arg(opening.keptAside));
    if (opening.open)
        return;
    m_log(QStringLiteral("manual-update store: %1; starting empty in memory").arg(opening.failure));
    open(QLatin1String(kMemory));
}

SimManualUpdateStore::~SimManualUpdateStore()
{
    close();
}

void SimManualUpdateStore::close()
{
    sqlite3_close(m_db);
    m_db = nullptr;
}

QString SimManualUpdateStore::open(QString const& path)
{
    bool const memory = path == QLatin1String(kMemory);
    bool const fresh = memory || !QFileInfo::exists(path) || QFileInfo(path).size() == 0;
    // Never through a link in the file's place, should one come after the store was looked at.
    int const flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX | (memory ? 0 : SQLITE_OPEN_NOFOLLOW);
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_busy_timeout(m_db, 2000);
    m_isNew = fresh;
    if (fresh)
        return createSchema() ? QString() : QString::fromUtf8(sqlite3_errmsg(m_db));
    return hasSchema("main") ? QString() : QStringLiteral("it is no store of this engine");
}

bool SimManualUpdateStore::hasSchema(char const* database) const
{
    auto pragma = [&](char const* name) -> std::int64_t {
        Statement statement(m_db, QStringLiteral("PRAGMA %1.%2").arg(database, name).toUtf8().constData());
        return statement.step() == SQLITE_ROW ? statement.integer(0) : -1;
    };
    if (pragma("application_id") != kApplicationId || pragma("user_version") != kSchemaVersion)
        return false;
    Statement table(m_db, QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type = 'table' AND name = 'objects'")
                              .arg(database).toUtf8().constData());
    return table.step() == SQLITE_ROW && table.integer(0) == 1;
}

bool SimManualUpdateStore::createSchema()
{
    return execute("BEGIN")
        && execute("CREATE TABLE objects (id INTEGER PRIMARY KEY AUTOINCREMENT, cell TEXT NOT NULL, "
                   "dataset TEXT NOT NULL, visible INTEGER NOT NULL, record TEXT NOT NULL)")
        && execute(QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId).toUtf8().constData())
        && execute(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion).toUtf8().constData())
        && execute("COMMIT");
}

bool SimManualUpdateStore::execute(char const* sql, std::vector<QVariant> const& parameters, std::int64_t* changes)
{
    Statement statement(m_db, sql);
    if (!statement.bind(parameters) || statement.step() != SQLITE_DONE) {
        m_log(QStringLiteral("manual-update store: %1").arg(QString::fromUtf8(sqlite3_errmsg(m_db))));
        return false;
    }
    if (changes)
        *changes = sqlite3_changes(m_db);
    return true;
}

bool SimManualUpdateStore::insert(MU::MasterObject& object, QString const& cell, QString const& dataset)
{
    std::lock_guard lock(m_mutex);
    QByteArray const record = toText(object);
    std::vector<QVariant> parameters{cell, dataset, object.visible, record};
    if (object.id != 0) {
        parameters.insert(parameters.begin(), object.id);
        return execute("INSERT INTO objects (id, cell, dataset, visible, record) VALUES (?, ?, ?, ?, ?)", parameters);
    }
    if (!execute("INSERT INTO objects (cell, dataset, visible, record) VALUES (?, ?, ?, ?)", parameters))
        return false;
    object.id = std::int32_t(sqlite3_last_insert_rowid(m_db));
    return true;
}

bool SimManualUpdateStore::update(MU::MasterObject const& object, QString const& cell, QString const& dataset)
{
    std::lock_guard lock(m_mutex);
    std::int64_t changes = 0;
    return execute("UPDATE objects SET cell = ?, dataset = ?, visible = ?, record = ? WHERE id = ?",
                   {cell, dataset, object.visible, toText(object), object.id}, &changes)
        && changes == 1;
}

bool SimManualUpdateStore::remove(std::int32_t id)
{
    std::lock_guard lock(m_mutex);
    std::int64_t changes = 0;
    return execute("DELETE FROM objects WHERE id = ?", {id}, &changes) && changes == 1;
}

bool SimManualUpdateStore::setVisible(std::int32_t id, bool visible)
{
    std::lock_guard lock(m_mutex);
    std::int64_t changes = 0;
    return execute("UPDATE objects SET visible = ? WHERE id = ?", {visible, id}, &changes) && changes == 1;
}

std::vector<SimManualUpdateStore::Stored> SimManualUpdateStore::objects() const
{
    std::lock_guard lock(m_mutex);
    std::vector<Stored> result;
    Statement statement(m_db, "SELECT id, cell, dataset, visible, record FROM objects ORDER BY id");
    while (statement.step() == SQLITE_ROW) {
        Stored stored;
        if (!fromText(statement.text(4), stored.object)) {
            m_log(QStringLiteral("manual-update store: object %1 cannot be read, skipped").arg(statement.integer(0)));
            continue;
        }
        stored.object.id = std::int32_t(statement.integer(0));
        stored.cell = QString::fromUtf8(statement.text(1));
        stored.dataset = QString::fromUtf8(statement.text(2));
        stored.object.visible = statement.integer(3) != 0;
        result.push_back(std::move(stored));
    }
    return result;
}

bool SimManualUpdateStore::exportTo(QString const& path)
{
    std::lock_guard lock(m_mutex);
    // Never over an entry, nor through a link of that name (a dangling one included): written into
    // a fresh folder beside it and moved to the name only when it is free.
    QFileInfo const target(path);
    if (target.exists() || target.isSymLink()) {
        m_log(QStringLiteral("manual-update store: %1 is there already; nothing exported").arg(path));
        return false;
    }
    velmora::ecs::MediumWriter writer(target.absolutePath());
    QString const staged = writer.stagingPath(target.fileName());
    if (!writer.isReady() || !execute("VACUUM INTO ?", {staged}))
        return false;
    // The file says which version of this schema it holds, for the engine that imports it.
    sqlite3* file = nullptr;
    bool const versioned = sqlite3_open_v2(staged.toUtf8().constData(), &file, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        && sqlite3_exec(file, QStringLiteral("CREATE TABLE version (version INTEGER NOT NULL); "
                                             "INSERT INTO version (version) VALUES (%1)")
                                  .arg(kSchemaVersion).toUtf8().constData(),
                        nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(file);
    if (!versioned) {
        m_log(QStringLiteral("manual-update store: %1 cannot be marked with its version").arg(path));
        return false;
    }
    QString const placed = writer.place(target.fileName());
    if (placed != target.absoluteFilePath()) {
        m_log(QStringLiteral("manual-update store: %1 was taken meanwhile").arg(path));
        QFile::remove(placed);
        return false;
    }
    return true;
}

namespace {

// Why the open file, by its header and size, is no user chart of this engine; empty when it may be
// one. Read before anything is copied: a file on a medium may be any size.
QString headerRefusal(QFile& file)
{
    qint64 const size = file.size();
    if (size > kLargestUserChart)
        return QStringLiteral("is larger than any user chart (%1 bytes)").arg(size);
    // The SQLite header: its magic string, the page size and count, the user version and the
    // application id (big-endian).
    QByteArray const header = file.read(100);
    auto const number = [&header](int at, int width) {
        quint32 value = 0;
        for (int i = 0; i < width; ++i)
            value = (value << 8) | quint8(header[at + i]);
        return value;
    };
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return QStringLiteral("is no database");
    if (number(68, 4) != quint32(kApplicationId))
        return QStringLiteral("is no user chart of this engine");
    // The page count is valid when its change counter matches (SQLite 3.7 and later write it so).
    quint32 const pageSize = number(16, 2) == 1 ? 65536 : number(16, 2);
    bool const countValid = number(28, 4) != 0 && number(24, 4) == number(92, 4);
    if (countValid && qint64(pageSize) * number(28, 4) != size)
        return QStringLiteral("is damaged (its size is not the one its header gives)");
    return {};
}

// The open file copied whole to `copy`, from its start, no further than the cap.
bool copyWhole(QFile& file, QString const& copy)
{
    QFile written(copy);
    if (!file.seek(0) || !written.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    qint64 copied = 0;
    while (copied <= kLargestUserChart) {
        QByteArray const block = file.read(1 << 20);
        if (block.isEmpty())
            return file.atEnd() && written.flush();
        if (written.write(block) != block.size())
            return false;
        copied += block.size();
    }
    return false;
}

// The objects of a user-chart file, read from a private read-only copy; nothing for a file that
// is not one of this schema and version, or holds a record that cannot be read.
std::optional<std::vector<SimManualUpdateStore::Stored>> readUserChartFile(QString const& path, QString& why)
{
    QFile file;
    if (velmora::ecs::ReadFailure const failure = velmora::ecs::openForReading(
            path, file, velmora::ecs::FileOrigin::Medium, velmora::ecs::kNoSizeCap);
        failure != velmora::ecs::ReadFailure::None) {
        why = (failure == velmora::ecs::ReadFailure::Unreadable ? QString() : QStringLiteral("is "))
            + velmora::ecs::readFailureText(failure);
        return std::nullopt;
    }
    why = headerRefusal(file);
    if (!why.isEmpty())
        return std::nullopt;
    QTemporaryDir folder;
    QString const copy = folder.filePath(QStringLiteral("import.db3"));
    if (!folder.isValid() || !copyWhole(file, copy)) {
        why = QStringLiteral("cannot be copied");
        return std::nullopt;
    }
    sqlite3* db = nullptr;
    std::optional<std::vector<SimManualUpdateStore::Stored>> result;
    if (sqlite3_open_v2(copy.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        why = QStringLiteral("is no database");
    } else {
        auto single = [db](char const* sql) -> std::int64_t {
            Statement statement(db, sql);
            return statement.step() == SQLITE_ROW ? statement.integer(0) : -1;
        };
        if (single("PRAGMA application_id") != kApplicationId
            || single("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('objects', 'version')") != 2) {
            why = QStringLiteral("is no user chart of this engine");
        } else if (single("SELECT count(*) FROM version") != 1 || single("SELECT version FROM version") != kSchemaVersion
                   || single("PRAGMA user_version") != kSchemaVersion) {
            why = QStringLiteral("has a version this engine does not read");
        } else {
            std::vector<SimManualUpdateStore::Stored> objects;
            Statement rows(db, "SELECT cell, dataset, visible, record FROM objects ORDER BY id");
            int step = SQLITE_ERROR;
            bool readable = true;
            while (readable && (step = rows.step()) == SQLITE_ROW) {
                SimManualUpdateStore::Stored stored;
                readable = SimManualUpdateStore::fromText(rows.text(3), stored.object);
                if (!readable && !SimManualUpdateStore::isPossibleGeometry(stored.object.geometry))
                    why = QStringLiteral("holds an object at an impossible position or radius");
                stored.cell = QString::fromUtf8(rows.text(0));
                stored.dataset = QString::fromUtf8(rows.text(1));
                stored.object.visible = rows.integer(2) != 0;
                objects.push_back(std::move(stored));
            }
            if (readable && step == SQLITE_DONE)
                result = std::move(objects);
            else if (why.isEmpty())
                why = QStringLiteral("holds an object that cannot be read");
        }
    }
    sqlite3_close(db);
    return result;
}

} // namespace

bool SimManualUpdateStore::importFrom(QString const& path)
{
    QString why;
    std::optional<std::vector<Stored>> const objects = readUserChartFile(path, why);
    std::lock_guard lock(m_mutex);
    if (!objects) {
        m_log(QStringLiteral("manual-update store: %1 %2; nothing imported").arg(path, why));
        return false;
    }
    bool imported = execute("BEGIN");
    for (auto object = objects->begin(); imported && object != objects->end(); ++object) {
        imported = execute("INSERT INTO objects (cell, dataset, visible, record) VALUES (?, ?, ?, ?)",
                           {object->cell, object->dataset, object->object.visible, toText(object->object)});
    }
    if (imported && execute("COMMIT"))
        return true;
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

} // namespace sim
