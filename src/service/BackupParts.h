#pragma once
// The four parts of a backup archive and how each is copied into a staging folder and put back
// from an extracted archive. Used by Backup only; every function runs on the calling (worker)
// thread and touches nothing but the folders and the database it is given.

#include "Backup.h"
#include "core/Archiver.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>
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
// one part's entry was swapped in; the database step comes; the database step ended and the journal
// says so; the restore is committed and the replaced entries go.
enum class RestoreStep { Extracting, Copying, Swapping, PartSwapped, Database, DatabaseRestored, Committing };

// The name the run's own folder starts with, in the system's temporary folder.
constexpr char kPrivateFolderPrefix[] = "ecs-backup-";

// The run's own folder (mode 0700) in the system's temporary folder: the staging copy of a backup,
// the extracted archive of a restore, the database password file while a tool runs. A marker file
// inside holds a random token. A record of the run names the folder by the random part of its name
// with that token, and a start after a cut removes only a folder whose marker matches: a damaged or
// old record never leads to another run's folder.
struct RunFolder {
    QString path;
    QString name;   // the random part of its name
    QString marker; // the token in its marker file
};
// A new folder with its marker; nullopt (logged) when it cannot be made. The caller removes it.
std::optional<RunFolder> makeRunFolder();

struct Context {
    Locations locations;
    Backup::DatabaseConnection database;
    RunFolder run;
    std::function<void(RestoreStep)> reached; // optional, on the restoring thread
    // Set when the run's owner goes (the host's orderly end): a database tool that runs is ended
    // as at its time limit, SIGTERM then SIGKILL after the grace, and its step fails. Optional.
    std::atomic_bool const* stop = nullptr;
};

// Copies the listed parts into `staging` in list order (numbers outside the four are skipped);
// false when any part failed, each failure logged.
bool backupAll(Context const& context, std::vector<Backup::BackupData> const& parts, QString const& staging);

// A backup run's record beside the data (the data folder's "backup_in_progress.json"), written
// when its folder is made and removed when the run ends, lets the next start after a cut remove
// the staging copy and the password file that the run left. False (logged) when it cannot be
// written.
bool recordBackupRun(Locations const& locations, RunFolder const& run);
void endBackupRun(Locations const& locations);

// Why a restore was refused before anything changed, for the officer: the archive file is no
// regular file, it holds an entry no backup holds, or it lacks one of the four parts.
struct Refusal {
    enum Kind { None, ArchiveIsLink, ArchiveNotRegular, Entry, MissingPart };
    Kind kind = None;
    Archiver::Refusal entry = Archiver::Refusal::None; // for Entry
    QString path; // the entry's path in the archive, for Entry and MissingPart (what is missing)
};

// Extracts `archive` into the run's folder and puts back all four parts of it or none: the archive
// is opened without following a link and read only when it is a regular file; each part is checked
// before anything changes, the files and folders are staged and swapped in with the replaced ones
// kept, the routes database is restored last in one transaction, and a failure anywhere puts every
// part back. False (logged) when the archive was refused (why in `refusal`, when given) or a step
// failed; nothing was changed then. A journal beside the data (the data folder's
// "restore_in_progress.json"), written before anything is extracted, names the run's folder and,
// before the first swap, every entry the restore replaces with a fingerprint of what it places
// there; it lets recoverCutRestore put right a restore that a power cut or a killed process ended
// half-way. While one is there no restore starts.
bool restoreArchive(Context const& context, QString const& archive, Refusal* refusal = nullptr);

// What a start found of a cut restore and did: nothing to tell (also when the cut came before
// anything live was changed: the run's folder is removed and logged); every original put back; the
// restore completed (only the commit's clean-up was missing); some entries could not be settled and
// must be checked by hand (the journal stays, the originals stay beside them as "*.replaced").
// A live entry is removed only when it is, by the journal's fingerprint, what the restore placed.
// A journal that cannot be read or names no entry puts back every original found beside an entry
// a restore replaces, keeping the entry there beside it as "*.restored". Logged.
// A cut after the routes database's own transaction had ended and before the commit leaves the
// backup's routes in the database: the files are put back all the same, and the report says so.
enum class Recovery { Nothing, PutBack, Completed, CheckByHand };
struct RecoveryReport {
    Recovery outcome = Recovery::Nothing;
    bool journalDamaged = false;
    bool routesFromBackup = false; // the database holds the backup's routes
    QStringList putBack;   // the names of the entries whose originals are back
    QStringList keptAside; // the names the restore's entries are kept under (a damaged journal only)
    QStringList unsettled; // the names of the entries to check by hand
};
RecoveryReport recoverCutRestore(Locations const& locations);

// At a start: removes what a cut backup left in the temporary folder, by its record. Logged.
void removeCutBackup(Locations const& locations);

} // namespace velmora::ecs::backupparts
