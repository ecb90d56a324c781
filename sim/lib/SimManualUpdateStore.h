#pragma once
// One SQLite file of the stand-in chart engine's manual-update objects: the manual updates
// ("manual_updates") or the user-chart objects ("razazaz_objects"), each object stored as one row
// with its cell, its dataset and the record itself. SQLite keeps every change atomic; statements
// take bound parameters only. The store's file is opened as the bridge's other stores are (SimStoreFile):
// a link, pipe, folder or device in its place, or a file that is no database of this schema, is
// kept aside under the damaged-file name (with a log line) and the store starts empty.
//
// Threads: guarded by its mutex; any thread (the module calls from pool threads and the GUI
// thread at once).

#include <velmora/sdk/ManualUpdateRecords.h>

#include <QString>

#include <functional>
#include <mutex>
#include <vector>

struct sqlite3;

namespace sim {

class SimManualUpdateStore {
public:
    using Log = std::function<void(QString const&)>;
    // An object as stored: the record without its cell, and the cell's name and dataset.
    struct Stored {
        MU::MasterObject object;
        QString cell;
        QString dataset;
    };

    // ":memory:" keeps the store in memory.
    SimManualUpdateStore(QString const& path, Log log);
    ~SimManualUpdateStore();
    SimManualUpdateStore(SimManualUpdateStore const&) = delete;
    SimManualUpdateStore& operator=(SimManualUpdateStore const&) = delete;

    // Whether the store was created empty by this start (no file, or one set aside).
    bool isNew() const { return m_isNew; }

    // Stores a new object and sets its id; an object with an id keeps it (false when taken).
    bool insert(MU::MasterObject& object, QString const& cell, QString const& dataset);
    // Replaces the stored object of the same id; false for an id the store does not hold.
    bool update(MU::MasterObject const& object, QString const& cell, QString const& dataset);
    bool remove(std::int32_t id);
    bool setVisible(std::int32_t id, bool visible);
    std::vector<Stored> objects() const;

    // Writes the store into a new file; false when the file exists or cannot be written.
    bool exportTo(QString const& path);
    // Adds the objects of another store file, as new objects; false, adding nothing, for a
    // file that is no store of this schema.
    bool importFrom(QString const& path);

    // The record without its cell as a text, and back: values follow the attribute types.
    static QByteArray toText(MU::MasterObject const& object);
    // False also for an object no chart can hold: a position off the earth's coordinates or a
    // radius (nautical miles) beyond half the earth's circumference.
    static bool fromText(QByteArray const& text, MU::MasterObject& object);
    static bool isPossibleGeometry(MU::GeometryObject const& geometry);
    static constexpr double kLargestRadiusNm = 10800;

private:
    // Opens the store at `path`, made with its schema when new: why it cannot be used, or empty.
    QString open(QString const& path);
    bool hasSchema(char const* database) const;
    bool createSchema();
    bool execute(char const* sql, std::vector<QVariant> const& parameters = {}, std::int64_t* changes = nullptr);
    void close();

    Log const m_log;
    mutable std::mutex m_mutex;
    sqlite3* m_db = nullptr;
    bool m_isNew = false;
};

} // namespace sim
