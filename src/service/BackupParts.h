#pragma once
// The four parts of a backup archive and how each is copied into a staging folder and put back
// from an extracted archive. Used by Backup only; every function runs on the calling (worker)
// thread and touches nothing but the folders and the database it is given.

#include "Backup.h"

#include <QString>

#include <functional>
#include <vector>

namespace velmora::ecs::backupparts {

// Where the parts live on this workstation.
struct Locations {
    QString configFolder; // "application-ecs" and "sensor_manager/sensors.json" below it
    QString dataFolder;   // "Users" below it
    QString engineFolder; // the chart engine's data folders
};

// The steps of a restore, as each is reached: an entry of the archive is being extracted; one
// part's entry was copied beside its live one; the journal is written and the first swap comes;
// one part's entry was swapped in; the database step comes; the restore is committed and the
// replaced entries go.
enum class RestoreStep { Extracting, Copying, Swapping, PartSwapped, Database, Committing };

// The name the run's own folder starts with, in the system's temporary folder.
constexpr char kPrivateFolderPrefix[] = "ecs-backup-";

struct Context {
    Locations locations;
    Backup::DatabaseConnection database;
    QString privateFolder; // the run's own folder (mode 0700): the extracted archive, the database password file
    std::function<void(RestoreStep)> reached; // optional, on the restoring thread
};

// Copies the listed parts into `staging` in list order (numbers outside the four are skipped);
// false when any part failed, each failure logged.
bool backupAll(Context const& context, std::vector<Backup::BackupData> const& parts, QString const& staging);

// Extracts `archive` into the run's private folder and puts back all four parts of it or none:
// each is checked before anything changes, the files and folders are staged and swapped in with
// the replaced ones kept, the routes database is restored last in one transaction, and a failure
// anywhere puts every part back. False (logged) when the archive was refused or a step failed;
// nothing was changed then. A journal beside the data (the data folder's
// "restore_in_progress.json"), written before anything is extracted, lets recoverCutRestore put
// right a restore that a power cut or a killed process ended half-way and remove the run's folder;
// while one is there no restore starts.
bool restoreArchive(Context const& context, QString const& archive);

// What a start found of a cut restore and did: nothing to tell (also when the cut came before
// anything live was changed: the run's folder is removed and logged); every original put back; the restore
// completed (only the commit's clean-up was missing); nothing could be put right (the journal
// stays for the next start). Logged; the run's private folder goes in any case.
enum class Recovery { Nothing, PutBack, Completed, Failed };
Recovery recoverCutRestore(Locations const& locations);

} // namespace velmora::ecs::backupparts
