#pragma once
// The SENC store of the simulated chart engine: the installed cell files as they came, one
// folder per dataset below the storage folder ("/usr/share/rivizi-sdk/enc_storage" below the
// bridge's root), and a small index of the datasets and their cell files in the geodatabase
// folder ("/usr/share/rivizi-sdk/geodatabase"), written atomically. The cells are read with
// GDAL's S-57 driver when the store loads.
//
// Files of a cell: the base cell and its installed update files side by side in the dataset's
// folder, under the base cell's file name with the update number as a three-digit extension:
//   <storage folder>/<dataset>/<CELL>.000           the base cell (the edition)
//   <storage folder>/<dataset>/<CELL>.001, .002, …  its updates 1..n, in sequence without a gap
// GDAL's S-57 driver opens the base with UPDATES=APPLY and so applies the updates in turn: the
// store's cells, and the chart snapshot made of them, are read with their updates applied. A new
// base cell (another edition) removes the update files of the one it replaces; deleting a cell
// deletes its update files with it. updateFiles() lists a cell's update files 1..n for a reader
// that wants them one by one; the index names the base cells only.
//
// A file that cannot be read as an S-57 cell is skipped with a log line naming it; an index that
// cannot be read is rebuilt from the files, and nothing is deleted for it.
//
// Threads: guarded by its mutex; any thread.

#include "SimS57Cell.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <vector>

namespace sim {

class SimEncStore {
public:
    struct Dataset {
        QString name;
        std::vector<S57CellContent> cells;   // in the index's order
    };
    using Log = std::function<void(QString const&)>;

    static constexpr char kStorageFolder[] = "/usr/share/rivizi-sdk/enc_storage";
    static constexpr char kGeodatabaseFolder[] = "/usr/share/rivizi-sdk/geodatabase";
    static constexpr char kIndexFile[] = "enc_index.json";

    // The store below root, which stands for "/" (the engine's absolute folders).
    SimEncStore(QString const& root, Log log);

    // Reads the index, or rebuilds it from the files, and every cell it names.
    void load();
    std::vector<Dataset> datasets() const;
    // Whether the storage folder exists (a store that was never seeded does not).
    bool exists() const;

    // Copies an S-57 cell file into the dataset, replacing a cell file of the same name; false,
    // with the reason in error, for a name that is no folder name or a file that is no cell. The
    // reasons of both name no file: the caller names it as its lines do.
    bool addCellFile(QString const& dataset, QString const& file, QString& error);
    // Copies an update file "<CELL>.NNN" beside its base cell in the dataset and reads the cell
    // again with it; false, with the reason in error, when the base is not installed there, the
    // update does not follow the cell's last one or the cell cannot be read with it (the file is
    // then removed again).
    bool addUpdateFile(QString const& dataset, QString const& file, QString& error);
    // The update files of an installed cell, updates 1..n in order; empty for none.
    QStringList updateFiles(QString const& dataset, QString const& cell) const;
    // The update number a file name stands for ("VM5GENB1.002": 2); 0 for a base cell, -1 for
    // a name that is neither.
    static int updateNumberOf(QString const& fileName);

    // Removes the cell's files, or the dataset's folder; false when the store does not hold it.
    bool removeCell(QString const& dataset, QString const& cell);
    bool removeDataset(QString const& dataset);

    QString storageFolder() const { return m_storage; }
    QString indexPath() const;

private:
    // Dataset name to its cell file names, in order.
    using Index = std::vector<std::pair<QString, QStringList>>;
    bool readIndex(Index& index) const;
    Index indexFromFiles() const;
    bool writeIndex(Index const& index) const;
    void readCells(Index const& index);
    // Puts a cell just added into the held datasets, replacing the one of the same file.
    void keepCell(QString const& dataset, S57CellContent content);
    static bool isFolderName(QString const& name);
    // The cell's update files 1..n below the dataset's folder (without the lock).
    QStringList updateFilesOf(QString const& dataset, QString const& cell) const;
    void removeUpdateFiles(QString const& dataset, QString const& cell) const;

    QString const m_storage;
    QString const m_geodatabase;
    Log const m_log;
    mutable std::mutex m_mutex;
    Index m_index;
    std::vector<Dataset> m_datasets;
};

// The fictitious S-57 test set the build generates (ENC_ROOT with three cells, PREINSTALLED with
// one small cell).
QString generatedEncFolder();
// The dataset the generated cells are installed into.
inline constexpr char kGeneratedDataset[] = "VM_TESTSET_2026";

// Fills a store that does not exist yet: the generated cells into kGeneratedDataset and the small
// cell under each of the preinstalled names. A store that exists is left as it is.
void seedEncStore(SimEncStore& store, QStringList const& preinstalledNames);

} // namespace sim
