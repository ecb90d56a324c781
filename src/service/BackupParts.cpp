#include "BackupParts.h"

#include "core/Archiver.h"
#include "core/CheckedSave.h"
#include "core/GuardedPaths.h"
#include "core/JsonFile.h"
#include "core/Launcher.h"
#include "core/Log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

using namespace velmora::logger;

namespace velmora::ecs::backupparts {

namespace {

namespace fs = std::filesystem;

// What a database tool may leave of its error stream: the log shows its first thousand characters.
constexpr int kToolErrorLimit = 64 * 1024;

fs::path pathOf(QString const& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

fs::path withSuffix(fs::path path, char const* suffix)
{
    path += suffix;
    return path;
}

bool present(fs::path const& path)
{
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

bool isFolder(fs::path const& path)
{
    std::error_code ignored;
    return fs::is_directory(fs::symlink_status(path, ignored));
}

std::string describe(std::error_code const& error, fs::path const& path)
{
    return error.message() + " (" + path.string() + ")";
}

bool isLink(fs::path const& path)
{
    std::error_code ignored;
    return fs::is_symlink(fs::symlink_status(path, ignored));
}

// What an entry holds as its names, kinds, sizes and files' modification times show it, the
// entry's own name left out: the same after it was renamed into place, different once anything in
// it was written, added or removed. Empty when the entry is not there or cannot be read whole.
QString fingerprintOf(fs::path const& entry)
{
    if (!present(entry))
        return {};
    std::vector<fs::path> paths{entry};
    std::error_code code;
    if (isFolder(entry)) {
        for (fs::recursive_directory_iterator it(entry, code), end; !code && it != end; it.increment(code))
            paths.push_back(it->path());
    }
    if (code)
        return {};
    std::sort(paths.begin() + 1, paths.end());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (fs::path const& path : paths) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            return {};
        std::string line = path.lexically_relative(entry).string() + '\t' + std::to_string(info.st_mode & S_IFMT);
        if (S_ISREG(info.st_mode))
            line += '\t' + std::to_string(info.st_size) + '\t' + std::to_string(info.st_mtim.tv_sec) + '.' +
                    std::to_string(info.st_mtim.tv_nsec);
        line += '\n';
        hash.addData(line.data(), int(line.size()));
    }
    return QString::fromLatin1(hash.result().toHex());
}

// Copies a file or a whole tree, files and folders only: a link is left out (logged), so that a
// backup never carries one to the place it is restored to. Never writes over an existing file.
bool copyTree(fs::path const& from, fs::path const& to, std::string& error)
{
    std::error_code code;
    auto copyEntry = [&](fs::path const& source, fs::path const& target) {
        fs::file_status const status = fs::symlink_status(source, code);
        if (code)
            return false;
        if (fs::is_directory(status))
            fs::create_directory(target, code);
        else if (fs::is_regular_file(status))
            fs::copy_file(source, target, fs::copy_options::none, code);
        else
            ECS_LOG(WARNING) << "backup leaves out " << (fs::is_symlink(status) ? "the link " : "the special file ")
                             << source.string();
        return !code;
    };
    bool ok = copyEntry(from, to);
    if (ok && isFolder(from) && !isLink(from)) {
        // Links to folders are not followed (the iterator's default): their trees stay out too.
        for (fs::recursive_directory_iterator it(from, code), end; ok && !code && it != end; it.increment(code))
            ok = copyEntry(it->path(), to / it->path().lexically_relative(from));
    }
    if (code || !ok)
        error = describe(code, from);
    return !code && ok;
}

// One live file or folder and its archived replacement.
struct Replacement {
    fs::path archived;
    fs::path live;
};

// Beside each live entry: its complete replacement while it is being put in place, and the
// entry it replaced until the restore is committed.
fs::path stagedOf(fs::path const& live)
{
    return withSuffix(live, ".restoring");
}

fs::path replacedOf(fs::path const& live)
{
    return withSuffix(live, ".replaced");
}

void removeStaged(std::vector<Replacement> const& items)
{
    std::error_code ignored;
    for (Replacement const& item : items)
        fs::remove_all(stagedOf(item.live), ignored);
}

// Copies every archived entry completely beside its live one; none is left on a failure. A
// replaced entry still lying there is data from before an earlier restore: it is never deleted
// here, and the restore does not start. Each copy made calls `reached`.
bool stageAll(Context const& context, std::vector<Replacement> const& items, std::string& error)
{
    for (Replacement const& item : items) {
        if (present(replacedOf(item.live))) {
            error = "the data from before an earlier restore is still kept at " + replacedOf(item.live).string();
            return false;
        }
    }
    removeStaged(items);
    std::error_code code;
    for (Replacement const& item : items) {
        fs::create_directories(item.live.parent_path(), code);
        if (code)
            error = describe(code, item.live.parent_path());
        if (code || !copyTree(item.archived, stagedOf(item.live), error)) {
            removeStaged(items);
            return false;
        }
        if (context.reached)
            context.reached(RestoreStep::Copying);
    }
    return true;
}

// One live entry of a restore, whether there was one before it, and the fingerprint of what the
// restore placed there (empty when not known).
struct Swapped {
    fs::path live;
    bool hadLive = false;
    QString placed;
};

// The restore's journal beside the data: written before anything is extracted, it names the run's
// folder, and says "preparing" while nothing live has changed; before the first live entry
// changes it says "replacing" and names every entry the restore replaces with what it places
// there; it records the end of the routes database's own transaction, which no roll-back of the
// files undoes; it says "committed" once the routes database is in, and goes when the replaced
// entries have gone. Found at a start, it tells what a cut restore left and how to put it right.
struct Journal {
    enum State { Preparing, Replacing, Committed };
    State state = Preparing;
    QString folderName;
    QString folderMarker;
    std::vector<Swapped> entries;
    bool databaseRestored = false;
    // Not readable, an unknown state, or no entry where entries belong: nothing it says is followed.
    bool damaged = false;
};

char const* const kJournalStates[] = {"preparing", "replacing", "committed"};
// The restore's journal and the backup's record: far more than either holds.
constexpr qint64 kMaxRecordBytes = 1 << 20;

QString journalPath(Locations const& locations)
{
    return locations.dataFolder + QStringLiteral("/restore_in_progress.json");
}

QJsonObject folderRecord(QString const& name, QString const& marker)
{
    return {{QStringLiteral("temporaryFolder"), name}, {QStringLiteral("folderMarker"), marker}};
}

bool writeJournal(Locations const& locations, Journal const& journal, std::string& error)
{
    QJsonArray entries;
    for (Swapped const& entry : journal.entries)
        entries.append(QJsonObject{{QStringLiteral("live"), QFile::decodeName(entry.live.c_str())},
                                   {QStringLiteral("originalKept"), entry.hadLive},
                                   {QStringLiteral("originalAt"), QFile::decodeName(replacedOf(entry.live).c_str())},
                                   {QStringLiteral("placed"), entry.placed}});
    QJsonObject content = folderRecord(journal.folderName, journal.folderMarker);
    content.insert(QStringLiteral("state"), kJournalStates[journal.state]);
    content.insert(QStringLiteral("entries"), entries);
    content.insert(QStringLiteral("databaseRestored"), journal.databaseRestored);
    SaveError saveError;
    if (saveFileChecked(journalPath(locations), QJsonDocument(content).toJson(), &saveError))
        return true;
    error = "the restore journal cannot be written: " + saveError.reason.toStdString();
    return false;
}

void removeJournal(Locations const& locations)
{
    QFile::remove(journalPath(locations));
}

QString nameOf(fs::path const& live)
{
    return QFile::decodeName(live.filename().c_str());
}

// What a roll-back did: the entries it put back as they were, and those it left for a check by hand.
struct RollBack {
    QStringList putBack;
    QStringList unsettled;
};

// Puts back what the entries replaced, the last first, wherever the swaps had got to: an entry
// whose original is kept gets it back, an entry that had none before goes. A live entry goes only
// when it is, by its fingerprint, what the restore placed there: anything else there is kept with
// the original beside it, named in `unsettled` (logged), as is what could not be put back.
RollBack rollBack(std::vector<Swapped> const& entries)
{
    RollBack done;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        std::error_code code;
        fs::remove_all(stagedOf(it->live), code);
        bool const original = present(replacedOf(it->live));
        bool const live = present(it->live);
        if (!code && live && (original || !it->hadLive)) {
            if (it->placed.isEmpty() || fingerprintOf(it->live) != it->placed) {
                ECS_LOG_ERROR(ERROR) << "restore rollback keeps " << it->live.string()
                                     << ": it is not known to be what the restore placed there";
                done.unsettled << nameOf(it->live);
                continue;
            }
            fs::remove_all(it->live, code);
        }
        if (!code && original)
            fs::rename(replacedOf(it->live), it->live, code);
        if (code) {
            ECS_LOG_ERROR(ERROR) << "restore rollback incomplete: " << describe(code, it->live);
            done.unsettled << nameOf(it->live);
        } else if (original || (live && !it->hadLive)) {
            done.putBack << nameOf(it->live);
        }
    }
    return done;
}

// Swaps every staged entry in by renaming, keeping the replaced ones. Each step calls `reached`.
bool swapAll(Context const& context, std::vector<Replacement> const& items, std::string& error)
{
    for (Replacement const& item : items) {
        std::error_code code;
        if (present(item.live))
            fs::rename(item.live, replacedOf(item.live), code);
        if (!code)
            fs::rename(stagedOf(item.live), item.live, code);
        if (code) {
            error = describe(code, item.live);
            return false;
        }
        if (context.reached)
            context.reached(RestoreStep::PartSwapped);
    }
    return true;
}

// Everything is in place and the journal says so: the replaced entries go, then the journal.
void finishCommitted(Locations const& locations, std::vector<Swapped> const& entries)
{
    std::error_code ignored;
    for (Swapped const& entry : entries) {
        fs::remove_all(replacedOf(entry.live), ignored);
        fs::remove_all(stagedOf(entry.live), ignored);
    }
    removeJournal(locations);
}

// The database's tools get the connection through their environment and the password through a
// password file in the run's private folder: nothing of it appears on a command line.
bool isPlainName(QString const& text)
{
    static QRegularExpression const plain(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*$"));
    return plain.match(text).hasMatch();
}

QString passFileField(QString text)
{
    return text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char(':'), QStringLiteral("\\:"));
}

bool writePassFile(QString const& path, Backup::DatabaseConnection const& database)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return false;
    QStringList const fields{passFileField(database.host), QString::number(database.port),
                             passFileField(database.database), passFileField(database.user),
                             passFileField(database.password)};
    return file.write((fields.join(QLatin1Char(':')) + "\n").toUtf8()) > 0 && file.flush();
}

bool runDatabaseTool(Context const& context, QString const& program, QStringList const& arguments,
                     std::string& error)
{
    Backup::DatabaseConnection const& database = context.database;
    if (!isPlainName(database.host) || !isPlainName(database.user) || !isPlainName(database.database) ||
        database.port <= 0 || database.port > 65535) {
        error = "the routes database connection settings are not valid";
        return false;
    }
    // Only while the tool runs: the file goes however the tool ends, and a cut run's folder goes at
    // the next start.
    QString const passFile = context.run.path + QStringLiteral("/pgpass");
    if (!writePassFile(passFile, database)) {
        QFile::remove(passFile);
        error = "cannot write the database password file";
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (char const* name : {"PGPASSWORD", "PGSERVICE", "PGSERVICEFILE", "PGOPTIONS"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("PGHOST"), database.host);
    environment.insert(QStringLiteral("PGPORT"), QString::number(database.port));
    environment.insert(QStringLiteral("PGUSER"), database.user);
    environment.insert(QStringLiteral("PGDATABASE"), database.database);
    environment.insert(QStringLiteral("PGPASSFILE"), passFile);
    environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));

    Launcher::Command command{program, arguments, environment};
    command.error.kind = Launcher::Stream::Capture;
    command.captureLimit = kToolErrorLimit;
    // A restore in one transaction that is stopped at the limit leaves the database as it was.
    command.timeLimitMs = Backup::kToolTimeLimitMs;
    Launcher::Result const result = Launcher::run(command, context.stop);
    QFile::remove(passFile);
    if (!result.started) {
        error = program.toStdString() + " did not start: " + result.error.toStdString();
        return false;
    }
    if (result.timedOut) {
        error = program.toStdString() + (context.stop && *context.stop ? " was ended as the host ends"
                                                                         : " did not end in time");
        return false;
    }
    if (result.captureLimitExceeded != 0) {
        error = program.toStdString() + " wrote more than " + std::to_string(result.captureLimitExceeded) +
                " bytes of error output";
        return false;
    }
    if (!result.succeeded()) {
        error = program.toStdString() + " failed: " +
                QString::fromLocal8Bit(result.standardError).trimmed().left(1000).toStdString();
        return false;
    }
    return true;
}

enum TaskStatus { NotRun = 0, Running = 1, TaskFailed = 2, Done = 3 };

// What a restore puts in place: the files and folders of every part, and the routes dump.
struct RestorePlan {
    std::vector<Replacement> files;
    std::optional<fs::path> dump;
    std::optional<fs::path> missing; // what a part lacks in the extracted archive
};

// One part of an archive; an object serves one run.
class IBackupTask {
public:
    virtual ~IBackupTask() = default;
    // Copies the part into the staging folder.
    void backup(Context const& context, fs::path const& staging) { run(&IBackupTask::saveTo, context, staging); }
    // Checks the part in the extracted archive and adds what its restore replaces; changes
    // nothing. False (logged) when the part cannot be restored.
    bool plan(Context const& context, fs::path const& extracted, RestorePlan& plan)
    {
        std::string error;
        if (planFrom(context, extracted, plan, error))
            return true;
        ECS_LOG_ERROR(ERROR) << "failed to restore " << name() << " with:" << error;
        return false;
    }
    int get() const { return m_status; }
    virtual char const* name() const = 0;

protected:
    virtual bool saveTo(Context const& context, fs::path const& staging, std::string& error) = 0;
    virtual bool planFrom(Context const& context, fs::path const& extracted, RestorePlan& plan, std::string& error) = 0;

private:
    using Step = bool (IBackupTask::*)(Context const&, fs::path const&, std::string&);
    void run(Step step, Context const& context, fs::path const& folder)
    {
        m_status = Running;
        std::string error;
        bool const ok = (this->*step)(context, folder, error);
        if (!ok)
            ECS_LOG_ERROR(ERROR) << "failed to backup " << name() << " with:" << error;
        m_status = ok ? Done : TaskFailed;
    }

    std::atomic<int> m_status{NotRun};
};

// A top folder of the archive made by this part alone: a part listed twice meets it and fails.
bool createTopFolder(fs::path const& folder, std::string& error)
{
    std::error_code code;
    if (!fs::create_directory(folder, code)) {
        error = code ? describe(code, folder) : "already in the backup (" + folder.string() + ")";
        return false;
    }
    return true;
}

bool allFolders(std::vector<Replacement> const& items, RestorePlan& plan, std::string& error)
{
    for (Replacement const& item : items) {
        if (!isFolder(item.archived)) {
            error = "the archive holds no " + item.archived.filename().string();
            plan.missing = item.archived;
            return false;
        }
    }
    return true;
}

class ChartTask : public IBackupTask {
public:
    static std::vector<Replacement> parts(Context const& context, fs::path const& charts)
    {
        fs::path const engine = pathOf(context.locations.engineFolder);
        return {{charts / "geodatabase", engine / "geodatabase"},
                {charts / "enc_storage", engine / "enc_storage"},
                {charts / "Users", pathOf(context.locations.dataFolder) / "Users"}};
    }

private:
    bool saveTo(Context const& context, fs::path const& staging, std::string& error) override
    {
        if (!createTopFolder(staging / "Charts", error))
            return false;
        for (Replacement const& part : parts(context, staging / "Charts")) {
            // A store the engine has not made yet is an empty one.
            std::error_code code;
            if (!present(part.live) && !fs::create_directory(part.archived, code)) {
                error = describe(code, part.archived);
                return false;
            }
            if (present(part.live) && !copyTree(part.live, part.archived, error))
                return false;
        }
        return true;
    }
    bool planFrom(Context const& context, fs::path const& extracted, RestorePlan& plan, std::string& error) override
    {
        std::vector<Replacement> const items = parts(context, extracted / "Charts");
        if (!allFolders(items, plan, error))
            return false;
        plan.files.insert(plan.files.end(), items.begin(), items.end());
        return true;
    }
    char const* name() const override { return "charts"; }
};

class ConfigTask : public IBackupTask {
public:
    static Replacement settings(Context const& context, fs::path const& configs)
    {
        return {configs / "application-ecs", pathOf(context.locations.configFolder) / "application-ecs"};
    }
    static Replacement sensors(Context const& context, fs::path const& configs)
    {
        return {configs / "sensors.json", pathOf(context.locations.configFolder) / "sensor_manager" / "sensors.json"};
    }

private:
    bool saveTo(Context const& context, fs::path const& staging, std::string& error) override
    {
        fs::path const configs = staging / "Configs";
        Replacement const sensorList = sensors(context, configs);
        return createTopFolder(configs, error) && copyTree(settings(context, configs).live,
                                                          settings(context, configs).archived, error) &&
               (!present(sensorList.live) || copyTree(sensorList.live, sensorList.archived, error));
    }
    bool planFrom(Context const& context, fs::path const& extracted, RestorePlan& plan, std::string& error) override
    {
        fs::path const configs = extracted / "Configs";
        std::vector<Replacement> const items{settings(context, configs)};
        if (!allFolders(items, plan, error))
            return false;
        plan.files.push_back(items.front());
        std::error_code code;
        if (fs::is_regular_file(fs::symlink_status(sensors(context, configs).archived, code)))
            plan.files.push_back(sensors(context, configs));
        return true;
    }
    char const* name() const override { return "config"; }
};

class RoutesTask : public IBackupTask {
    bool saveTo(Context const& context, fs::path const& staging, std::string& error) override
    {
        std::error_code code;
        fs::create_directories(staging / "Routes", code);
        if (code) {
            error = describe(code, staging / "Routes");
            return false;
        }
        QString const dump = QFile::decodeName((staging / "Routes" / "Routes").c_str());
        return runDatabaseTool(context, QStringLiteral("pg_dump"),
                               {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                                QStringLiteral("--file"), dump},
                               error);
    }
    bool planFrom(Context const& context, fs::path const& extracted, RestorePlan& plan, std::string& error) override
    {
        fs::path const dump = extracted / "Routes" / "Routes";
        std::error_code code;
        if (!fs::is_regular_file(fs::symlink_status(dump, code))) {
            error = "the archive holds no routes dump";
            plan.missing = dump;
            return false;
        }
        // The dump's table of contents: read without the database, it shows the file is a dump.
        Launcher::Command list{QStringLiteral("pg_restore"), {QStringLiteral("--list"), QFile::decodeName(dump.c_str())}};
        list.error.kind = Launcher::Stream::Capture;
        list.captureLimit = kToolErrorLimit;
        list.timeLimitMs = Backup::kToolTimeLimitMs;
        Launcher::Result const result = Launcher::run(list, context.stop);
        if (!result.succeeded()) {
            error = "the routes dump is not readable: " +
                    (result.started ? QString::fromLocal8Bit(result.standardError).trimmed().left(1000) : result.error)
                        .toStdString();
            return false;
        }
        plan.dump = dump;
        return true;
    }
    char const* name() const override { return "routes"; }
};

class UserChartTask : public IBackupTask {
public:
    static std::vector<Replacement> parts(Context const& context, fs::path const& userCharts)
    {
        fs::path const engine = pathOf(context.locations.engineFolder);
        return {{userCharts / "razazaz_objects", engine / "razazaz_objects"},
                {userCharts / "manual_updates", engine / "manual_updates"}};
    }

private:
    bool saveTo(Context const& context, fs::path const& staging, std::string& error) override
    {
        std::error_code code;
        fs::create_directories(staging / "UserCharts", code);
        if (code) {
            error = describe(code, staging / "UserCharts");
            return false;
        }
        // Only a folder the engine has not made yet is no error.
        for (Replacement const& part : parts(context, staging / "UserCharts")) {
            if (present(part.live) && !copyTree(part.live, part.archived, error))
                return false;
        }
        return true;
    }
    bool planFrom(Context const& context, fs::path const& extracted, RestorePlan& plan, std::string& error) override
    {
        if (!isFolder(extracted / "UserCharts")) {
            error = "the archive holds no user charts";
            plan.missing = extracted / "UserCharts";
            return false;
        }
        for (Replacement const& part : parts(context, extracted / "UserCharts")) {
            if (isFolder(part.archived))
                plan.files.push_back(part);
        }
        return true;
    }
    char const* name() const override { return "user charts"; }
};

std::unique_ptr<IBackupTask> taskFor(int part)
{
    switch (part) {
    case Backup::Charts:
        return std::make_unique<ChartTask>();
    case Backup::Configs:
        return std::make_unique<ConfigTask>();
    case Backup::Routes:
        return std::make_unique<RoutesTask>();
    case Backup::UserCharts:
        return std::make_unique<UserChartTask>();
    default:
        return nullptr;
    }
}

} // namespace

bool backupAll(Context const& context, std::vector<Backup::BackupData> const& parts, QString const& staging)
{
    bool ok = true;
    for (Backup::BackupData const part : parts) {
        if (std::unique_ptr<IBackupTask> const task = taskFor(part)) {
            task->backup(context, pathOf(staging));
            ok = task->get() == Done && ok;
        }
    }
    return ok;
}

namespace {

// One transaction: the routes database is restored in a single transaction of its own, after
// every file is in place, so that its failure can still put every file back.
bool restoreDatabase(Context const& context, fs::path const& dump, std::string& error)
{
    return runDatabaseTool(context, QStringLiteral("pg_restore"),
                           {QStringLiteral("--clean"), QStringLiteral("--if-exists"),
                            QStringLiteral("--single-transaction"), QStringLiteral("--exit-on-error"),
                            QStringLiteral("--no-password"), QStringLiteral("--dbname"), context.database.database,
                            QFile::decodeName(dump.c_str())},
                           error);
}

} // namespace

namespace {

// The restore from an extracted archive, its journal saying "preparing": a failure before the
// first swap removes the journal, one after it leaves the journal only when something could not be
// put back. A part the archive lacks is named in `refusal`.
bool restoreExtracted(Context const& context, QString const& extracted, Refusal* refusal)
{
    Locations const& locations = context.locations;
    RestorePlan plan;
    for (int part : {Backup::Charts, Backup::Configs, Backup::Routes, Backup::UserCharts}) {
        if (!taskFor(part)->plan(context, pathOf(extracted), plan)) {
            ECS_LOG_ERROR(ERROR) << "restore refused before anything was changed";
            if (refusal && plan.missing)
                *refusal = {Refusal::MissingPart, Archiver::Refusal::None,
                            QFile::decodeName(plan.missing->lexically_relative(pathOf(extracted)).c_str())};
            removeJournal(locations);
            return false;
        }
    }
    std::string error;
    if (!stageAll(context, plan.files, error)) {
        ECS_LOG_ERROR(ERROR) << "failed to restore: the copies could not be made: " << error;
        removeJournal(locations);
        return false;
    }
    Journal journal{Journal::Replacing, context.run.name, context.run.marker, {}, false};
    for (Replacement const& item : plan.files)
        journal.entries.push_back({item.live, present(item.live), fingerprintOf(stagedOf(item.live))});
    if (!writeJournal(locations, journal, error)) {
        ECS_LOG_ERROR(ERROR) << "failed to restore: " << error;
        removeStaged(plan.files);
        removeJournal(locations);
        return false;
    }
    if (context.reached)
        context.reached(RestoreStep::Swapping);
    auto putBack = [&] {
        if (rollBack(journal.entries).unsettled.isEmpty())
            removeJournal(locations);
    };
    if (!swapAll(context, plan.files, error)) {
        ECS_LOG_ERROR(ERROR) << "failed to restore: " << error << "; every part is as it was";
        putBack();
        return false;
    }
    if (context.reached)
        context.reached(RestoreStep::Database);
    if (plan.dump && !restoreDatabase(context, *plan.dump, error)) {
        ECS_LOG_ERROR(ERROR) << "failed to restore routes with:" << error;
        putBack();
        ECS_LOG_ERROR(ERROR) << "every restored part was put back";
        return false;
    }
    // The database's transaction has ended and no roll-back of the files undoes it: recorded before
    // anything else, so that a cut from here on is not told as a whole return to the old state.
    if (plan.dump) {
        journal.databaseRestored = true;
        if (!writeJournal(locations, journal, error))
            ECS_LOG_ERROR(ERROR) << "the end of the routes database's restore is not recorded: " << error;
        if (context.reached)
            context.reached(RestoreStep::DatabaseRestored);
    }
    // The commit: from here on a cut restore is finished, not undone.
    journal.state = Journal::Committed;
    if (!writeJournal(locations, journal, error)) {
        ECS_LOG_ERROR(ERROR) << "failed to restore: " << error;
        if (plan.dump)
            ECS_LOG_ERROR(ERROR) << "the routes database was restored, the files are put back";
        putBack();
        return false;
    }
    if (context.reached)
        context.reached(RestoreStep::Committing);
    finishCommitted(locations, journal.entries);
    return true;
}

} // namespace

namespace {

// The archive file itself, opened as every file of a medium is (openForReading): false and why in
// `refusal` (logged) when it is a link or no regular file.
bool openArchive(QString const& archive, QFile& file, Refusal& refusal)
{
    ReadFailure const failure = openForReading(archive, file, FileOrigin::Medium, kNoSizeCap);
    if (failure == ReadFailure::None)
        return true;
    if (failure == ReadFailure::Link || failure == ReadFailure::NotRegularFile) {
        refusal = {failure == ReadFailure::Link ? Refusal::ArchiveIsLink : Refusal::ArchiveNotRegular,
                   Archiver::Refusal::None, QFileInfo(archive).fileName()};
        ECS_LOG_ERROR(ERROR) << "restore refused before anything was changed: the backup " << archive
                             << (failure == ReadFailure::Link ? " is a link" : " is no regular file");
    } else {
        ECS_LOG_ERROR(ERROR) << "Failed to open backup archive: " << readFailureText(failure) << " ("
                             << archive << ")";
    }
    return false;
}

} // namespace

bool restoreArchive(Context const& context, QString const& archive, Refusal* refusal)
{
    Locations const& locations = context.locations;
    if (QFileInfo::exists(journalPath(locations))) {
        ECS_LOG_ERROR(ERROR) << "restore refused before anything was changed: a cut restore is still to be put right ("
                             << journalPath(locations) << ")";
        return false;
    }
    Refusal refused;
    QFile archiveFile;
    if (!openArchive(archive, archiveFile, refused)) {
        if (refusal)
            *refusal = refused;
        return false;
    }
    // Named before anything is extracted: the extracted archive may hold a password file, and a
    // cut run's folder is found and removed by the next start.
    std::string error;
    if (!writeJournal(locations, {Journal::Preparing, context.run.name, context.run.marker, {}, false}, error)) {
        ECS_LOG_ERROR(ERROR) << "failed to restore: " << error;
        return false;
    }
    // A fresh folder of this run only: the extraction never meets what it did not write.
    QString const extracted = context.run.path + QStringLiteral("/archive");
    Archiver archiver;
    ArchiveProgress const progress = [&context](std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t,
                                                std::string const&) {
        if (context.reached)
            context.reached(RestoreStep::Extracting);
    };
    // A backup holds files and folders only: an archive with any link is refused whole.
    int const extraction =
        archiver.extractArchive(archiveFile.handle(), extracted.toStdWString(), progress, Archiver::Links::Refused);
    archiveFile.close();
    if (extraction != 0 || !QFileInfo(extracted).isDir()) {
        ECS_LOG_ERROR(ERROR) << "Failed to extract backup archive: " << archiver.lastResult().message;
        if (refusal && archiver.lastResult().refusal != Archiver::Refusal::None)
            *refusal = {Refusal::Entry, archiver.lastResult().refusal,
                        QString::fromStdString(archiver.lastResult().refusedEntry)};
        removeJournal(locations);
        return false;
    }
    return restoreExtracted(context, extracted, refusal);
}

namespace {

// The live entries a restore may replace: a journal naming any other is not followed.
std::vector<fs::path> restorableEntries(Locations const& locations)
{
    Context const context{locations, {}, {}, {}};
    std::vector<Replacement> items = ChartTask::parts(context, {});
    items.push_back(ConfigTask::settings(context, {}));
    items.push_back(ConfigTask::sensors(context, {}));
    for (Replacement const& part : UserChartTask::parts(context, {}))
        items.push_back(part);
    std::vector<fs::path> live;
    for (Replacement const& item : items)
        live.push_back(item.live);
    return live;
}

std::optional<Journal> readJournal(Locations const& locations)
{
    // A journal that is there but refused (no regular file, too large to be one) reads as no JSON:
    // a damaged one.
    QByteArray bytes;
    if (readRootFile(journalPath(locations), kMaxRecordBytes, bytes) == ReadFailure::Missing)
        return std::nullopt;
    QJsonParseError parsed{};
    QJsonObject const content = QJsonDocument::fromJson(bytes, &parsed).object();
    Journal journal;
    QString const state = content.value(QStringLiteral("state")).toString();
    auto const known = std::find_if(std::begin(kJournalStates), std::end(kJournalStates),
                                    [&](char const* name) { return state == QLatin1String(name); });
    if (known != std::end(kJournalStates))
        journal.state = Journal::State(known - std::begin(kJournalStates));
    journal.folderName = content.value(QStringLiteral("temporaryFolder")).toString();
    journal.folderMarker = content.value(QStringLiteral("folderMarker")).toString();
    journal.databaseRestored = content.value(QStringLiteral("databaseRestored")).toBool();
    std::vector<fs::path> const restorable = restorableEntries(locations);
    for (QJsonValue const& value : content.value(QStringLiteral("entries")).toArray()) {
        QJsonObject const entry = value.toObject();
        fs::path const live = pathOf(entry.value(QStringLiteral("live")).toString());
        if (std::find(restorable.begin(), restorable.end(), live) == restorable.end()) {
            ECS_LOG_ERROR(ERROR) << "restore journal names an entry no restore replaces: " << live.string();
            continue;
        }
        journal.entries.push_back({live, entry.value(QStringLiteral("originalKept")).toBool(),
                                   entry.value(QStringLiteral("placed")).toString()});
    }
    journal.damaged = parsed.error != QJsonParseError::NoError || known == std::end(kJournalStates) ||
                      (journal.state != Journal::Preparing && journal.entries.empty());
    return journal;
}

char const kMarkerName[] = ".run-marker";
constexpr qint64 kMaxMarkerBytes = 256;

QString runFolderPath(QString const& name)
{
    return QDir::tempPath() + QLatin1Char('/') + QLatin1String(kPrivateFolderPrefix) + name;
}

// A run's folder named by a record: removed only when it is a folder of the temporary folder by that
// name whose marker holds the record's token. False when there is none such, or it stays.
bool removeRunFolder(QString const& name, QString const& marker)
{
    static QRegularExpression const randomPart(QStringLiteral("^[A-Za-z0-9]+$"));
    if (marker.isEmpty() || !randomPart.match(name).hasMatch())
        return false;
    QString const folder = runFolderPath(name);
    QFileInfo const info(folder);
    QFileInfo const markerInfo(folder + QLatin1Char('/') + QLatin1String(kMarkerName));
    if (info.isSymLink() || !info.isDir() || markerInfo.isSymLink() || !markerInfo.isFile())
        return false;
    QByteArray written;
    if (readWholeFile(markerInfo.filePath(), FileOrigin::Root, kMaxMarkerBytes, written) != ReadFailure::None
        || QString::fromLatin1(written) != marker)
        return false;
    return QDir(folder).removeRecursively();
}

// The folder a cut restore's journal names, when it is that run's: logged either way.
void removeRunFolderOf(Journal const& journal)
{
    if (removeRunFolder(journal.folderName, journal.folderMarker))
        ECS_LOG(WARNING) << "the temporary folder of a cut restore is removed: " << runFolderPath(journal.folderName);
    else if (!journal.folderName.isEmpty())
        ECS_LOG(WARNING) << "the temporary folder the restore journal names is left in place: it is not that "
                            "restore's own ("
                         << journal.folderName << ")";
}

// A journal that tells nothing to go by: every original kept beside an entry a restore replaces is
// put back, and what lies in its place is kept beside it as "*.restored" (nothing is removed but the
// restore's own copies, "*.restoring").
RecoveryReport recoverWithoutJournal(Locations const& locations)
{
    RecoveryReport report;
    report.journalDamaged = true;
    for (fs::path const& live : restorableEntries(locations)) {
        std::error_code code;
        fs::remove_all(stagedOf(live), code);
        if (code || !present(replacedOf(live))) {
            if (code)
                report.unsettled << nameOf(live);
            continue;
        }
        fs::path const aside = withSuffix(live, ".restored");
        bool const moved = present(live);
        if (moved && present(aside))
            code = std::make_error_code(std::errc::file_exists);
        else if (moved)
            fs::rename(live, aside, code);
        if (!code)
            fs::rename(replacedOf(live), live, code);
        if (code) {
            ECS_LOG_ERROR(ERROR) << "a cut restore's original cannot be put back: " << describe(code, live);
            report.unsettled << nameOf(live);
            continue;
        }
        report.putBack << nameOf(live);
        if (moved)
            report.keptAside << nameOf(aside);
    }
    return report;
}

} // namespace

RecoveryReport recoverCutRestore(Locations const& locations)
{
    std::optional<Journal> const journal = readJournal(locations);
    if (!journal)
        return {};
    RecoveryReport report;
    if (journal->damaged) {
        ECS_LOG_ERROR(ERROR) << "the journal of a cut restore cannot be read or names no entry: "
                             << journalPath(locations);
        report = recoverWithoutJournal(locations);
    } else if (journal->state == Journal::Preparing) {
        // Cut while the archive was extracted or checked or its copies were made: nothing live had
        // changed, so the officer has nothing to hear; what the run extracted and copied goes.
        std::error_code ignored;
        for (fs::path const& live : restorableEntries(locations))
            fs::remove_all(stagedOf(live), ignored);
        removeJournal(locations);
        ECS_LOG(WARNING) << "a restore from backup was cut before it changed anything";
        removeRunFolderOf(*journal);
        return report;
    } else if (journal->state == Journal::Committed) {
        finishCommitted(locations, journal->entries);
        ECS_LOG_ERROR(ERROR) << "a restore from backup was cut after its commit: it was completed";
        removeRunFolderOf(*journal);
        report.outcome = Recovery::Completed;
        return report;
    } else {
        RollBack const done = rollBack(journal->entries);
        report.putBack = done.putBack;
        report.unsettled = done.unsettled;
        report.routesFromBackup = journal->databaseRestored;
    }
    report.outcome = report.unsettled.isEmpty() ? Recovery::PutBack : Recovery::CheckByHand;
    if (report.outcome == Recovery::CheckByHand) {
        ECS_LOG_ERROR(ERROR) << "a restore from backup was cut and could not be undone for "
                             << report.unsettled.join(QStringLiteral(", ")) << ": the journal "
                             << journalPath(locations) << " stays; the restore must be checked by hand";
    } else {
        removeJournal(locations);
        if (report.routesFromBackup)
            ECS_LOG_ERROR(ERROR) << "a restore from backup was cut after the routes database was restored: the files "
                                    "were put back as they were before ("
                                 << report.putBack.join(QStringLiteral(", ")) << "); the routes are the backup's";
        else if (journal->damaged && report.putBack.isEmpty())
            ECS_LOG_ERROR(ERROR) << "a restore from backup was cut: nothing from before it was found, nothing was "
                                    "put back";
        else
            ECS_LOG_ERROR(ERROR) << "a restore from backup was cut: every part was put back as it was before ("
                                 << report.putBack.join(QStringLiteral(", ")) << ")";
    }
    // A damaged journal's folder name is not followed: what it names may be anything.
    if (!journal->damaged)
        removeRunFolderOf(*journal);
    return report;
}

std::optional<RunFolder> makeRunFolder()
{
    QTemporaryDir folder(runFolderPath(QStringLiteral("XXXXXX")));
    if (!folder.isValid()) {
        ECS_LOG_ERROR(ERROR) << "Failed to create temp backup dir:" << folder.errorString().toStdString();
        return std::nullopt;
    }
    QString const marker = QString::number(QRandomGenerator::system()->generate64(), 16) +
                           QString::number(QRandomGenerator::system()->generate64(), 16);
    QFile markerFile(folder.filePath(QLatin1String(kMarkerName)));
    if (!markerFile.open(QIODevice::WriteOnly | QIODevice::NewOnly) || markerFile.write(marker.toLatin1()) < 0 ||
        !markerFile.flush()) {
        ECS_LOG_ERROR(ERROR) << "Failed to create temp backup dir:" << markerFile.errorString().toStdString();
        return std::nullopt;
    }
    folder.setAutoRemove(false);
    return RunFolder{folder.path(), QFileInfo(folder.path()).fileName().mid(int(std::strlen(kPrivateFolderPrefix))),
                     marker};
}

namespace {

QString backupRecordPath(Locations const& locations)
{
    return locations.dataFolder + QStringLiteral("/backup_in_progress.json");
}

} // namespace

bool recordBackupRun(Locations const& locations, RunFolder const& run)
{
    SaveError error;
    // A data folder not made yet (a new installation) is no reason to refuse a backup.
    QDir().mkpath(locations.dataFolder);
    if (saveFileChecked(backupRecordPath(locations), QJsonDocument(folderRecord(run.name, run.marker)).toJson(),
                        &error))
        return true;
    ECS_LOG_ERROR(ERROR) << "Failed to create temp backup dir: the backup's record cannot be written: "
                         << error.reason;
    return false;
}

void endBackupRun(Locations const& locations)
{
    QFile::remove(backupRecordPath(locations));
}

void removeCutBackup(Locations const& locations)
{
    // A record that is there but refused names no folder: it goes like a damaged one.
    QByteArray bytes;
    if (readRootFile(backupRecordPath(locations), kMaxRecordBytes, bytes) == ReadFailure::Missing)
        return;
    QJsonObject const content = QJsonDocument::fromJson(bytes).object();
    QString const name = content.value(QStringLiteral("temporaryFolder")).toString();
    if (removeRunFolder(name, content.value(QStringLiteral("folderMarker")).toString()))
        ECS_LOG(WARNING) << "a backup was cut before it ended: its temporary folder " << runFolderPath(name)
                         << " is removed";
    else
        ECS_LOG(WARNING) << "a backup was cut before it ended; the temporary folder its record names is not its own "
                            "and is left in place ("
                         << name << ")";
    endBackupRun(locations);
}

} // namespace velmora::ecs::backupparts
