/*
 * Creates, restores, exports, lists and deletes tar backups of the configuration, data and routes
 * database, doing the heavy work in the private m_jobs thread pool. makeBackup and restoreBackup
 * first win the m_busy flag through claimRun, so only one run proceeds at a time. Each then copies
 * paths and database settings into a Run snapshot before handing it to a worker. Each run works in
 * a private folder removed by RunFolderGuard and reports through status signals emitted from the
 * worker thread. m_stopping and m_searching are atomics read by the workers, so the destructor and
 * stopSearchBackup can end them. recoverCutRestore is meant for start-up, before any run, to
 * settle a restore that was cut off.
 */
#include "Backup.h"

#include "BackupParts.h"
#include "core/Archiver.h"
#include "core/GuardedPaths.h"
#include "core/JsonFile.h"
#include "core/Log.h"
#include "core/SystemPaths.h"
#include "core/ecsUtils.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonObject>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <optional>
#include <utility>

using namespace velmora::logger;

namespace velmora::ecs {

// Subfolder of the data folder that holds the archives made here.
std::string const Backup::kDataBackupsDirName = "Backups";
// The version written into new archive names; checkVersion refuses archives whose version number
// is greater.
QString const Backup::kCurrentBackupVersion = QStringLiteral("1");
// Looked up in the shared data folder; its values override the built-in connection settings key by
// key.
QString const Backup::kInstallationFileName = QStringLiteral("routes_database.json");

namespace {

// Built-in resource that supplies every key the installation file lacks or gives with the wrong
// type.
QString const kBuiltInConnection = QStringLiteral(":/common/defaults_settings/routes_database.json");
// Fifteen characters: six of time, a dash at index 6, and eight of date from index 7.
// parseArchiveName depends on this layout.
QString const kTimeFormat = QStringLiteral("hhmmss-ddMMyyyy");

QJsonValue valueOf(QJsonObject const& installation, QJsonObject const& builtIn, QString const& key)
{
    QJsonValue const value = installation.value(key);
    // A value of the wrong JSON type falls back to the built-in one. For example, a port written
    // as the string "5432" where the built-in holds a number gives the built-in port, and so does
    // a missing key.
    return value.type() == builtIn.value(key).type() ? value : builtIn.value(key);
}

// A run's private folder, removed with everything in it when the run ends.
class RunFolderGuard {
public:
    explicit RunFolderGuard(backupparts::RunFolder folder) : m_folder(std::move(folder)) {}
    ~RunFolderGuard() { QDir(m_folder.path).removeRecursively(); }
    // Not copyable, so the folder is removed exactly once, when the single owner goes out of
    // scope.
    RunFolderGuard(RunFolderGuard const&) = delete;
    RunFolderGuard& operator=(RunFolderGuard const&) = delete;
    backupparts::RunFolder const& folder() const { return m_folder; }

private:
    backupparts::RunFolder m_folder;
};

// A name from an archive as the officer reads it: control, bidirectional and other invisible
// characters shown as their codes.
QString shownAsText(QString const& name)
{
    QString shown;
    for (QChar const c : name) {
        QChar::Category const category = c.category();
        // For example, a right-to-left override (U+202E) in a name is shown as "<U+202E>", so it
        // cannot reorder the text around it.
        if (category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Other_Surrogate ||
            category == QChar::Other_NotAssigned || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            shown += QStringLiteral("<U+%1>").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        else
            shown += c;
    }
    return shown;
}

// What the officer reads of a refused restore.
QString refusalText(backupparts::Refusal const& refusal)
{
    QString const name = shownAsText(refusal.path);
    // The kind is checked first; only an Entry refusal falls through to the archiver's reason for
    // a single entry.
    switch (refusal.kind) {
    case backupparts::Refusal::None:
        return {};
    case backupparts::Refusal::ArchiveIsLink:
        return Backup::tr("The backup file is a link: %1; nothing was changed").arg(name);
    case backupparts::Refusal::ArchiveNotRegular:
        return Backup::tr("The backup file is not a regular file: %1; nothing was changed").arg(name);
    case backupparts::Refusal::MissingPart:
        return Backup::tr("The backup lacks a part: %1; nothing was changed").arg(name);
    case backupparts::Refusal::Entry:
        break;
    }
    switch (refusal.entry) {
    case Archiver::Refusal::Link:
    case Archiver::Refusal::LinkWithoutTarget:
    case Archiver::Refusal::LinkOutside:
        return Backup::tr("The backup holds a link: %1; nothing was changed").arg(name);
    case Archiver::Refusal::DotDot:
        return Backup::tr("The backup holds an entry with \"..\" in its path: %1; nothing was changed").arg(name);
    case Archiver::Refusal::AbsolutePath:
        return Backup::tr("The backup holds an entry with an absolute path: %1; nothing was changed").arg(name);
    case Archiver::Refusal::HardLink:
        return Backup::tr("The backup holds a hard link: %1; nothing was changed").arg(name);
    case Archiver::Refusal::Special:
        return Backup::tr("The backup holds a pipe or special file: %1; nothing was changed").arg(name);
    case Archiver::Refusal::NoPath:
        return Backup::tr("The backup holds an entry without a usable name; nothing was changed");
    case Archiver::Refusal::None:
        break;
    }
    return {};
}

// The restore's version rule: exactly one "_", and a version that is a number not above ours.
enum class VersionCheck { Accepted, Malformed, Newer };

VersionCheck checkVersion(QString const& fileName)
{
    QStringList const pieces = fileName.split(QLatin1Char('_'));
    // Malformed means no underscore or more than one. For example, a name with two underscores is
    // refused before its version is read.
    if (pieces.size() != 2)
        return VersionCheck::Malformed;
    bool ok = false;
    // Every ".tar" is removed, and the rest must be a base-10 unsigned number. "..._1.tar" gives 1
    // and is accepted, while "..._2.tar" is above the current version and counts as Newer.
    uint const version = QString(pieces[1]).remove(QStringLiteral(".tar")).toUInt(&ok, 10);
    if (!ok || version > Backup::kCurrentBackupVersion.toUInt())
        return VersionCheck::Newer;
    return VersionCheck::Accepted;
}

} // namespace

// Copied into each job, so a later setApplicationPaths cannot change a run already under way.
struct Backup::Run {
    backupparts::Locations locations;
    DatabaseConnection database;
};

Backup::DatabaseConnection Backup::installationConnection(QString const& sharedDataFolder)
{
    QJsonObject const builtIn = readJsonObjectFile(kBuiltInConnection);
    QJsonObject const installation =
        sharedDataFolder.isEmpty() ? QJsonObject() : readJsonObjectFile(sharedDataFolder + "/" + kInstallationFileName);
    auto value = [&](char const* key) { return valueOf(installation, builtIn, QLatin1String(key)); };
    return {value("host").toString(), value("port").toInt(), value("user").toString(), value("database").toString(),
            value("password").toString()};
}

Backup::ArchiveName Backup::parseArchiveName(QString const& fileName)
{
    // For example, "hhmmss-ddMMyyyy_1.tar" loses ".tar" and splits into a 15-character time part
    // and "1". Any other shape returns an empty ArchiveName.
    QStringList const pieces = QString(fileName).remove(QStringLiteral(".tar")).split(QLatin1Char('_'));
    if (pieces.size() != 2)
        return {};
    QString const& time = pieces[0];
    if (time.size() != kTimeFormat.size() || time[6] != QLatin1Char('-'))
        return {};
    bool ok = false;
    int const version = pieces[1].toInt(&ok, 10);
    if (!ok)
        return {};
    // The name holds UTC; it is read as written, without a zone conversion.
    QDate const date = QDate::fromString(time.mid(7), QStringLiteral("ddMMyyyy"));
    QTime const clock = QTime::fromString(time.left(6), QStringLiteral("hhmmss"));
    if (!date.isValid() || !clock.isValid())
        return {};
    return {QDateTime(date, clock, Qt::UTC), version};
}

Backup::Backup(QObject* parent) : QObject(parent)
{
    // Registered so that status values and file infos can travel in queued signals from the worker
    // threads.
    qRegisterMetaType<Backup::BackupStatus>();
    qRegisterMetaType<QFileInfo>();
    // One run, one export or search at a time each; exports may queue behind each other.
    m_jobs.setMaxThreadCount(4);
}

Backup::~Backup()
{
    // A run's database tool ends now with its grace, not at its own time limit.
    m_stopping = true;
    // Ends a running search loop at its next entry.
    m_searching = false;
    // Blocks until every job is done, so no worker touches members after they are destroyed.
    m_jobs.waitForDone();
}

void Backup::setApplicationPaths(velmora::application_settings::ApplicationPaths const& paths)
{
    m_paths = paths;
    // Slot 5 of the paths is the shared data folder holding the installation's connection file.
    m_database = installationConnection(QString::fromStdString(paths[5]));
    if (m_database.password == installationConnection({}).password)
        ECS_LOG(INFO) << "Backup: the built-in default password of the routes database is in use for "
                      << m_database.user << " at " << m_database.host;
    // Set last: claimRun refuses every run until the paths and connection above are in place.
    m_hasPaths = true;
}

namespace {

backupparts::Locations locationsOf(velmora::application_settings::ApplicationPaths const& paths)
{
    backupparts::Locations locations;
    // Slots 4 and 6 are the configuration and data folders.
    locations.configFolder = QString::fromStdString(paths[4]);
    locations.dataFolder = QString::fromStdString(paths[6]);
    locations.engineFolder = systemPath(QStringLiteral("/usr/share/rivizi-sdk"));
    return locations;
}

} // namespace

Backup::Run Backup::snapshot() const
{
    return {locationsOf(m_paths), m_database};
}

QString Backup::recoverCutRestore(velmora::application_settings::ApplicationPaths const& paths)
{
    // Without a data folder there is nothing to recover.
    if (paths[6].empty())
        return {};
    // A backup that was cut off is cleared away before the restore journal is examined.
    backupparts::removeCutBackup(locationsOf(paths));
    backupparts::RecoveryReport const report = backupparts::recoverCutRestore(locationsOf(paths));
    QString const putBack = report.putBack.join(QStringLiteral(", "));
    switch (report.outcome) {
    case backupparts::Recovery::Nothing:
        return {};
    case backupparts::Recovery::Completed:
        return tr("A restore from backup was interrupted at its end. The restore was completed.");
    case backupparts::Recovery::PutBack:
        // The message is chosen by outcome, then by whether the routes came from the backup,
        // whether the journal could be read, and what was put back or kept aside.
        if (report.routesFromBackup)
            return tr("A restore from backup was interrupted after the routes were restored. Put back as before the "
                      "restore: %1. The routes are the backup's.")
                .arg(putBack);
        if (!report.journalDamaged)
            return tr("A restore from backup was interrupted. The data from before the restore was put back.");
        if (report.putBack.isEmpty())
            return tr("A restore from backup was interrupted and its journal could not be read. No data from before "
                      "the restore was found beside the live data, so nothing was put back.");
        if (report.keptAside.isEmpty())
            return tr("A restore from backup was interrupted and its journal could not be read. Put back as before "
                      "the restore: %1.")
                .arg(putBack);
        return tr("A restore from backup was interrupted and its journal could not be read. Put back as before the "
                  "restore: %1. What the restore had placed is kept as: %2.")
            .arg(putBack, report.keptAside.join(QStringLiteral(", ")));
    case backupparts::Recovery::CheckByHand:
        break;
    }
    // Reached only for CheckByHand: the unsettled places are listed, and what was put back and the
    // routes' origin are appended when they apply.
    QString const unsettled = tr("A restore from backup was interrupted and could not be undone for: %1. Nothing "
                                 "there was removed; the restore must be checked by hand.")
                                  .arg(report.unsettled.join(QStringLiteral(", ")));
    QString const told =
        report.putBack.isEmpty() ? unsettled : unsettled + QLatin1Char(' ') + tr("Put back: %1.").arg(putBack);
    return report.routesFromBackup ? told + QLatin1Char(' ') + tr("The routes are the backup's.") : told;
}

QString Backup::backupsFolder() const
{
    return QString::fromStdString(m_paths[6]) + "/" + QString::fromStdString(kDataBackupsDirName);
}

bool Backup::claimRun()
{
    // exchange returns the previous value: the first caller sees false and claims the run, while a
    // second tap while busy sees true and is refused.
    return m_hasPaths && !m_busy.exchange(true);
}

bool Backup::makeBackup(std::vector<BackupData> const& parts)
{
    if (!claimRun())
        return false;
    // The snapshot is taken on the calling thread before the job is queued.
    QtConcurrent::run(&m_jobs, [this, run = snapshot(), parts] { asyncMakeBackup(run, parts); });
    return true;
}

void Backup::asyncMakeBackup(Run const& run, std::vector<BackupData> const& parts)
{
    QThread::currentThread()->setObjectName(QStringLiteral("Backup make"));
    emit backupStatusChanged(Started);
    // The UTC time plus the current version, for example "hhmmss-ddMMyyyy_1.tar", which
    // parseArchiveName reads back.
    QString const name =
        QDateTime::currentDateTimeUtc().toString(kTimeFormat) + QLatin1Char('_') + kCurrentBackupVersion + ".tar";
    QString const archive = backupsFolder() + "/" + name;
    // The run's folder is gone before the run reports; its record, which lets the next start
    // remove it after a cut, goes with it.
    bool const ok = [&] {
        std::optional<backupparts::RunFolder> made = backupparts::makeRunFolder();
        if (!made)
            return false;
        RunFolderGuard const folder(std::move(*made));
        QString const staging = folder.folder().path + QLatin1Char('/') + name;
        backupparts::Context const context{run.locations, run.database, folder.folder(), {}, &m_stopping};
        // Order matters: the run is recorded first, then the staging folder is made inside the run
        // folder, then every part is copied into it. The first failure stops the rest.
        if (!backupparts::recordBackupRun(run.locations, folder.folder()) || !QDir().mkdir(staging) ||
            !backupparts::backupAll(context, parts, staging))
            return false;
        if (!QDir().mkpath(backupsFolder())) {
            ECS_LOG_ERROR(ERROR) << "Failed to create backup dir:" << backupsFolder();
            return false;
        }
        // Written under a hidden name and renamed when complete: a search never meets half an
        // archive, and an archive of the same name is never replaced.
        QString const partial = backupsFolder() + "/." + name + ".partial";
        Archiver archiver;
        if (archiver.archiveDirectory(staging.toStdWString(), partial.toStdWString(), true, nullptr) != 0 ||
            !QFile::rename(partial, archive)) {
            ECS_LOG_ERROR(ERROR) << "Failed to write backup archive:" << archiver.lastResult().message;
            // The hidden partial file is removed on any failure, so only complete archives carry a
            // visible name.
            QFile::remove(partial);
            return false;
        }
        return true;
    }();
    // Called whether or not the run succeeded, after the guard has already removed the run folder.
    backupparts::endBackupRun(run.locations);
    // The archive is reported before the run's end: whoever hears the end already knows it.
    // Free before the last report: whoever hears it may start the next run at once.
    if (ok)
        emit backupFound(QFileInfo(archive));
    m_busy = false;
    emit backupStatusChanged(ok ? Succeeded : Failed);
}

bool Backup::restoreBackup(QString const& archivePath)
{
    if (!claimRun())
        return false;
    QtConcurrent::run(&m_jobs, [this, run = snapshot(), archivePath] { asyncRestoreBackup(run, archivePath); });
    return true;
}

void Backup::asyncRestoreBackup(Run const& run, QString const& archivePath)
{
    QThread::currentThread()->setObjectName(QStringLiteral("Backup restore"));
    backupparts::Refusal refusal;
    BackupStatus const status = [&] {
        QFileInfo const file(archivePath);
        // A link or a pipe in the archive's place is there: the restore refuses it and says why.
        if (!file.exists() && !file.isSymLink()) {
            // Returns before Started, so a missing file reports only Failed.
            ECS_LOG_ERROR(ERROR) << "Backup file not exist";
            return Failed;
        }
        emit restoreStatusChanged(Started);
        switch (checkVersion(file.fileName())) {
        case VersionCheck::Malformed:
            return Failed;
        case VersionCheck::Newer:
            ECS_LOG_ERROR(ERROR) << "Restore failed backup version newer that system";
            return Failed;
        case VersionCheck::Accepted:
            break;
        }
        std::optional<backupparts::RunFolder> made = backupparts::makeRunFolder();
        if (!made)
            return Failed;
        RunFolderGuard const folder(std::move(*made));
        backupparts::Context const context{run.locations, run.database, folder.folder(), {}, &m_stopping};
        // The archive is passed by absolute path; a refusal is written into refusal and reported
        // after the run is freed.
        return backupparts::restoreArchive(context, file.absoluteFilePath(), &refusal) ? Succeeded : Failed;
    }();
    m_busy = false;
    // The refusal text is emitted before the final status, so the page has it when the run ends.
    if (refusal.kind != backupparts::Refusal::None)
        emit restoreRefused(refusalText(refusal));
    emit restoreStatusChanged(status);
}

bool Backup::isKnownArchive(QString const& path) const
{
    // Links are resolved first, so a link placed in the backups folder that points elsewhere is
    // judged by its target's location.
    QString const resolved = resolvedPath(QFileInfo(path).absoluteFilePath());
    QFileInfo const file(resolved);
    // It must be a regular file with a parseable archive name, inside the backups folder or under
    // the media root.
    return file.isFile() && parseArchiveName(file.fileName()).isValid() &&
           (liesInside(resolved, backupsFolder()) || liesInside(resolved, systemPath(ecsUtils::kMediaRoot)));
}

bool Backup::deleteBackup(QString const& archivePath)
{
    if (!m_hasPaths || !isKnownArchive(archivePath))
        return false;
    // The resolved path is removed, meaning the file the name leads to rather than a link to it.
    return QFile::remove(resolvedPath(QFileInfo(archivePath).absoluteFilePath()));
}

bool Backup::exportBackup(QString const& archivePath, QString const& mediumFolder)
{
    if (!m_hasPaths || !isKnownArchive(archivePath))
        return false;
    QString const medium = ecsUtils::listedMedium(mediumFolder);
    QString const source = resolvedPath(QFileInfo(archivePath).absoluteFilePath());
    // A medium that was listed and has since vanished gets a full Started and Failed cycle here,
    // synchronously. Any other unlisted folder returns false with no signals.
    if (medium.isEmpty() && ecsUtils::isVanishedMedium(mediumFolder)) {
        // Taken out after the dialog listed it: told as an export that failed for that reason.
        ECS_LOG_ERROR(ERROR) << "backup export failed: the medium " << mediumFolder << " is no longer there";
        emit exportStatusChanged(Started);
        emit exportFailed(MediumWriter::notThere(tr("An error occurred while exporting a backup."),
                                                 {QFileInfo(source).fileName()}));
        emit exportStatusChanged(Failed);
        return true;
    }
    if (medium.isEmpty())
        return false;
    QtConcurrent::run(&m_jobs, [this, source, medium] {
        emit exportStatusChanged(Started);
        // Copied into a fresh folder of the medium, then given a free name there.
        QString const name = QFileInfo(source).fileName();
        MediumWriter writer(medium);
        // Read as every file of a medium is: a device or a pipe in the archive's place is not copied.
        ReadFailure refused = ReadFailure::None;
        // The archive is first copied to a staging path on the medium. place() then gives it a
        // free name and returns the written path, or an empty string on failure.
        QString const written =
            writer.isReady() && copyFileAsRead(source, FileOrigin::Medium, writer.stagingPath(name), &refused)
                ? writer.place(name)
                : QString();
        if (written.isEmpty()) {
            QString const why = refused == ReadFailure::None ? QString() : " is " + readFailureText(refused);
            ECS_LOG_ERROR(ERROR) << "backup export failed: " << (writer.isReady() ? name : writer.failure()) << why;
            // The page has its own words for a failure; a full, read-only or removed medium the
            // officer can mend himself.
            if (writer.hasReason())
                emit exportFailed(writer.explained(tr("An error occurred while exporting a backup."), {name}));
        } else {
            emit backupExported(QFileInfo(written).fileName());
        }
        emit exportStatusChanged(written.isEmpty() ? Failed : Succeeded);
    });
    return true;
}

bool Backup::startSearchBackup()
{
    // A second start while a search runs is refused.
    if (m_searching.exchange(true))
        return false;
    QStringList const folders{backupsFolder(), systemPath(ecsUtils::kMediaRoot)};
    QtConcurrent::run(&m_jobs, [this, folders] { searchBackups(folders); });
    return true;
}

bool Backup::stopSearchBackup()
{
    // Returns whether a search was running; the worker stops at its next entry.
    return m_searching.exchange(false);
}

void Backup::searchBackups(QStringList const& folders)
{
    emit searchStatusChanged(Started);
    for (QString const& folder : folders) {
        // Hidden entries are left out, links to folders are not followed.
        QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                             QDirIterator::Subdirectories);
        // m_searching is checked before every entry, so a stop or the destructor ends even a deep
        // walk quickly.
        while (m_searching && entries.hasNext()) {
            entries.next();
            QFileInfo const entry = entries.fileInfo();
            // A link is no backup, a dangling one least of all.
            if (entry.isSymLink() || !entry.isFile() || entry.filePath().contains(QStringLiteral("/media/mmcblk")))
                continue;
            // Matched case-insensitively anywhere in the name, so this is looser than
            // isKnownArchive: a found entry may still be refused for deletion or export.
            if (entry.fileName().contains(QStringLiteral(".tar"), Qt::CaseInsensitive))
                emit backupFound(entry);
        }
    }
    m_searching = false;
    // A stopped search also reports Succeeded.
    emit searchStatusChanged(Succeeded);
}

} // namespace velmora::ecs
