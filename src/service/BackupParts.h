#pragma once
// The four parts of a backup archive and how each is copied into a staging folder and put back
// from an extracted archive. Used by Backup only; every function runs on the calling (worker)
// thread and touches nothing but the folders and the database it is given.

#include "Backup.h"

#include <QString>

#include <vector>

namespace velmora::ecs::backupparts {

// Where the parts live on this workstation.
struct Locations {
    QString configFolder; // "application-ecs" and "sensor_manager/sensors.json" below it
    QString dataFolder;   // "Users" below it
    QString engineFolder; // the chart engine's data folders
};

struct Context {
    Locations locations;
    Backup::DatabaseConnection database;
    QString privateFolder; // the run's own folder (mode 0700), for the database password file
};

// Copies the listed parts into `staging` in list order (numbers outside the four are skipped);
// false when any part failed, each failure logged.
bool backupAll(Context const& context, std::vector<Backup::BackupData> const& parts, QString const& staging);

// Puts back all four parts of `extracted` or none: each is checked before anything changes, the
// files and folders are staged and swapped in with the replaced ones kept, the routes database is
// restored last in one transaction, and a failure anywhere puts every part back. False (logged)
// when the archive was refused or a step failed; nothing was changed then.
bool restoreAll(Context const& context, QString const& extracted);

} // namespace velmora::ecs::backupparts
