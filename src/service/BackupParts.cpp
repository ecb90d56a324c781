#include "BackupParts.h"

#include "core/Launcher.h"
#include "core/Log.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

using namespace velmora::logger;

namespace velmora::ecs::backupparts {

namespace {

namespace fs = std::filesystem;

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

// Copies a file or a whole tree (links as links); never writes over an existing file.
bool copyTree(fs::path const& from, fs::path const& to, std::string& error)
{
    std::error_code code;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, code);
    if (code)
        error = describe(code, from);
    return !code;
}

// One live file or folder and its archived replacement.
struct Replacement {
    fs::path archived;
    fs::path live;
};

// Beside each live entry: its complete replacement while it is being put in place, and the
// entry it replaced until every entry of the part is in place.
fs::path stagedOf(fs::path const& live)
{
    return withSuffix(live, ".restoring");
}

fs::path replacedOf(fs::path const& live)
{
    return withSuffix(live, ".replaced");
}

// What an interrupted earlier restore left: a replaced entry whose live one is missing comes
// back; a replaced entry beside a live one was already superseded.
void recoverInterrupted(fs::path const& live)
{
    std::error_code ignored;
    if (present(replacedOf(live))) {
        if (!present(live))
            fs::rename(replacedOf(live), live, ignored);
        else
            fs::remove_all(replacedOf(live), ignored);
    }
    fs::remove_all(stagedOf(live), ignored);
}

void removeStaged(std::vector<Replacement> const& items)
{
    std::error_code ignored;
    for (Replacement const& item : items)
        fs::remove_all(stagedOf(item.live), ignored);
}

// Copies every archived entry completely beside its live one; none is left on a failure.
bool stageAll(std::vector<Replacement> const& items, std::string& error)
{
    for (Replacement const& item : items)
        recoverInterrupted(item.live);
    std::error_code code;
    for (Replacement const& item : items) {
        fs::create_directories(item.live.parent_path(), code);
        if (code)
            error = describe(code, item.live.parent_path());
        if (code || !copyTree(item.archived, stagedOf(item.live), error)) {
            removeStaged(items);
            return false;
        }
    }
    return true;
}

// A live entry swapped for its staged replacement; the replaced one is kept until the end.
struct Swapped {
    fs::path live;
    bool hadLive = false;
};

// Puts back what the swapped entries replaced, the last first.
void rollBack(std::vector<Swapped> const& swapped)
{
    for (auto it = swapped.rbegin(); it != swapped.rend(); ++it) {
        std::error_code code;
        fs::remove_all(it->live, code);
        if (!code && it->hadLive)
            fs::rename(replacedOf(it->live), it->live, code);
        if (code)
            ECS_LOG_ERROR(ERROR) << "restore rollback incomplete: " << describe(code, it->live);
    }
}

// Swaps every staged entry in by renaming, keeping the replaced ones; on a failure the entries
// already swapped get their old contents back.
bool swapAll(std::vector<Replacement> const& items, std::vector<Swapped>& swapped, std::string& error)
{
    for (Replacement const& item : items) {
        std::error_code code;
        Swapped entry{item.live, present(item.live)};
        if (entry.hadLive)
            fs::rename(item.live, replacedOf(item.live), code);
        if (!code) {
            fs::rename(stagedOf(item.live), item.live, code);
            if (code && entry.hadLive) {
                std::error_code ignored;
                fs::rename(replacedOf(item.live), item.live, ignored);
            }
        }
        if (code) {
            error = describe(code, item.live);
            rollBack(swapped);
            swapped.clear();
            removeStaged(items);
            return false;
        }
        swapped.push_back(entry);
    }
    return true;
}

// Everything is in place: the replaced entries go.
void commit(std::vector<Swapped> const& swapped)
{
    std::error_code ignored;
    for (Swapped const& entry : swapped) {
        if (entry.hadLive)
            fs::remove_all(replacedOf(entry.live), ignored);
    }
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
    QString const passFile = context.privateFolder + QStringLiteral("/pgpass");
    if (!writePassFile(passFile, database)) {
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
    // A restore in one transaction that is stopped at the limit leaves the database as it was.
    command.timeLimitMs = Backup::kToolTimeLimitMs;
    Launcher::Result const result = Launcher::run(command);
    if (!result.started) {
        error = program.toStdString() + " did not start: " + result.error.toStdString();
        return false;
    }
    if (result.timedOut) {
        error = program.toStdString() + " did not end in time";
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

bool allFolders(std::vector<Replacement> const& items, std::string& error)
{
    for (Replacement const& item : items) {
        if (!isFolder(item.archived)) {
            error = "the archive holds no " + item.archived.filename().string();
            return false;
        }
    }
    return true;
}

class ChartTask : public IBackupTask {
    static std::vector<Replacement> parts(Context const& context, fs::path const& charts)
    {
        fs::path const engine = pathOf(context.locations.engineFolder);
        return {{charts / "geodatabase", engine / "geodatabase"},
                {charts / "enc_storage", engine / "enc_storage"},
                {charts / "Users", pathOf(context.locations.dataFolder) / "Users"}};
    }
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
        if (!allFolders(items, error))
            return false;
        plan.files.insert(plan.files.end(), items.begin(), items.end());
        return true;
    }
    char const* name() const override { return "charts"; }
};

class ConfigTask : public IBackupTask {
    static Replacement settings(Context const& context, fs::path const& configs)
    {
        return {configs / "application-ecs", pathOf(context.locations.configFolder) / "application-ecs"};
    }
    static Replacement sensors(Context const& context, fs::path const& configs)
    {
        return {configs / "sensors.json", pathOf(context.locations.configFolder) / "sensor_manager" / "sensors.json"};
    }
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
        if (!allFolders(items, error))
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
    bool planFrom(Context const&, fs::path const& extracted, RestorePlan& plan, std::string& error) override
    {
        fs::path const dump = extracted / "Routes" / "Routes";
        std::error_code code;
        if (!fs::is_regular_file(fs::symlink_status(dump, code))) {
            error = "the archive holds no routes dump";
            return false;
        }
        // The dump's table of contents: read without the database, it shows the file is a dump.
        Launcher::Command list{QStringLiteral("pg_restore"), {QStringLiteral("--list"), QFile::decodeName(dump.c_str())}};
        list.error.kind = Launcher::Stream::Capture;
        list.timeLimitMs = Backup::kToolTimeLimitMs;
        Launcher::Result const result = Launcher::run(list);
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
    static std::vector<Replacement> parts(Context const& context, fs::path const& userCharts)
    {
        fs::path const engine = pathOf(context.locations.engineFolder);
        return {{userCharts / "razazaz_objects", engine / "razazaz_objects"},
                {userCharts / "manual_updates", engine / "manual_updates"}};
    }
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

bool restoreAll(Context const& context, QString const& extracted)
{
    RestorePlan plan;
    for (int part : {Backup::Charts, Backup::Configs, Backup::Routes, Backup::UserCharts}) {
        if (!taskFor(part)->plan(context, pathOf(extracted), plan)) {
            ECS_LOG_ERROR(ERROR) << "restore refused before anything was changed";
            return false;
        }
    }
    std::string error;
    if (!stageAll(plan.files, error)) {
        ECS_LOG_ERROR(ERROR) << "failed to restore: the copies could not be made: " << error;
        return false;
    }
    std::vector<Swapped> swapped;
    if (!swapAll(plan.files, swapped, error)) {
        ECS_LOG_ERROR(ERROR) << "failed to restore: " << error << "; every part is as it was";
        return false;
    }
    if (plan.dump && !restoreDatabase(context, *plan.dump, error)) {
        ECS_LOG_ERROR(ERROR) << "failed to restore routes with:" << error;
        rollBack(swapped);
        ECS_LOG_ERROR(ERROR) << "every restored part was put back";
        return false;
    }
    commit(swapped);
    return true;
}

} // namespace velmora::ecs::backupparts
