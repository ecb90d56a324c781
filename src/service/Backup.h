#pragma once
// Backup and restore of charts, user charts, configuration and routes.
//
// An archive is one gzip-compressed GNU tar file "<hhmmss-ddMMyyyy>_<version>.tar" (UTC time) in
// the data folder's "Backups", with one top folder per part: "Charts", "Configs", "Routes",
// "UserCharts". Making, restoring, exporting and searching run on the component's own thread
// pool and report by signals from there; the component waits for them before it goes, ending the
// outside commands they run (pg_dump, pg_restore) as at their time limit.
//
// A restore is all or nothing: an archive that is no regular file, or holds a link, device, pipe,
// hard link or ".." entry, is refused before anything changes, and the officer is told the entry; every part is checked in the extracted archive first (the routes dump
// read with pg_restore --list), all are copied beside their live folders and swapped in by
// renaming with the replaced folders kept, the routes database is then restored in one
// transaction, and any failure puts every part back; a failed restore has changed nothing. A
// journal written before the archive is extracted lets the next start put right a restore that
// was cut and remove the folder it extracted into; a backup's record does the same for its
// staging copy. Every run works in a private temporary folder of its own that is always removed.
// A backup copies files and folders, never links.

#include <QDateTime>
#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <string>
#include <vector>

#include <velmora/application_settings/IApplicationSettings.h>

namespace velmora::ecs {

class Backup : public QObject {
    Q_OBJECT
public:
    // The parts of an archive.
    enum BackupData : int { Charts = 0, Configs = 1, Routes = 2, UserCharts = 3 };
    enum BackupStatus { Started = 0, Succeeded = 1, Failed = 2 };
    Q_ENUM(BackupStatus)

    // Where the routes database is and how the backup logs in: an installation setting file in
    // the shared data folder, each value else the built-in default.
    struct DatabaseConnection {
        QString host;
        int port = 0;
        QString user;
        QString database;
        QString password;
    };
    static QString const kInstallationFileName;
    static DatabaseConnection installationConnection(QString const& sharedDataFolder);

    // What an archive's file name says: valid when it is "<hhmmss-ddMMyyyy>_<version>" once every
    // ".tar" is taken out, with a readable time and a version above 0.
    struct ArchiveName {
        QDateTime created; // the time as written (UTC), without a zone conversion
        int version = 0;
        bool isValid() const { return created.isValid() && version > 0; }
    };
    static ArchiveName parseArchiveName(QString const& fileName);

    // The pg_dump and pg_restore time limit.
    static constexpr int kToolTimeLimitMs = 30000;

    // At a start, before any store is read: puts right a restore that a power cut or a killed
    // process ended half-way (every original back, or the restore finished when only its commit
    // was missing; what cannot be settled is named for a check by hand), and removes what a cut
    // restore or backup left in the temporary folder. What the officer is told; empty when there
    // was nothing to tell. Logged.
    static QString recoverCutRestore(velmora::application_settings::ApplicationPaths const& paths);

    explicit Backup(QObject* parent);
    ~Backup() override;
    void setApplicationPaths(velmora::application_settings::ApplicationPaths const& paths);

    // False before the paths are set or while a backup or restore runs; otherwise the run starts
    // and reports by backupStatusChanged (and backupFound for the new archive).
    bool makeBackup(std::vector<BackupData> const& parts);
    // Same refusals as makeBackup; otherwise the restore runs and reports by restoreStatusChanged.
    bool restoreBackup(QString const& archivePath);
    // Removes an archive-named file in the Backups folder or on a medium; false for anything else.
    bool deleteBackup(QString const& archivePath);
    // Copies an archive (as deleteBackup accepts) onto a mounted medium, never over a file there.
    bool exportBackup(QString const& archivePath, QString const& mediumFolder);
    bool startSearchBackup();
    bool stopSearchBackup();

    // Name of the folder that holds the backups, and the format version written into them.
    static std::string const kDataBackupsDirName;
    static QString const kCurrentBackupVersion;

signals:
    void backupStatusChanged(velmora::ecs::Backup::BackupStatus status);
    void restoreStatusChanged(velmora::ecs::Backup::BackupStatus status);
    void exportStatusChanged(velmora::ecs::Backup::BackupStatus status);
    void searchStatusChanged(velmora::ecs::Backup::BackupStatus status);
    void backupFound(QFileInfo file);
    // The name the archive got on the medium, just before the export's success.
    void backupExported(QString fileName);
    // What the officer reads of an export that failed for a full medium, just before its failure.
    void exportFailed(QString reason);
    // Why a restore was refused, for the officer, just before its failure.
    void restoreRefused(QString reason);

private:
    struct Run;
    Run snapshot() const;
    bool claimRun();
    void asyncMakeBackup(Run const& run, std::vector<BackupData> const& parts);
    void asyncRestoreBackup(Run const& run, QString const& archivePath);
    void searchBackups(QStringList const& folders);
    QString backupsFolder() const;
    bool isKnownArchive(QString const& path) const;

    // Written on the GUI thread before the first run; runs get copies.
    velmora::application_settings::ApplicationPaths m_paths{};
    DatabaseConnection m_database;
    bool m_hasPaths = false;
    // A backup or restore under way; an archive search under way (clearing it stops the search).
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_searching{false};
    // Set as the component goes: the runs' outside commands are ended.
    std::atomic_bool m_stopping{false};
    QThreadPool m_jobs;
};

} // namespace velmora::ecs

Q_DECLARE_METATYPE(velmora::ecs::Backup::BackupStatus)
