/*
 * Owns the eight settings stores, all rooted at one current-config folder, and manages each user's
 * named configuration sets. The layout is <paths[4]>/application-ecs/ holding current_config/ and
 * users/<user>/configs/<name>/. The constructor creates those folders and recovers interrupted
 * file operations before it builds any store, so the stores read the recovered files. Save copies
 * the current folder into a named set. Load and reset replace the current files through the
 * configfiles helpers and then reload every store. Paths that are links are refused before any
 * removal or replacement.
 */
#include "Settings.h"

#include "ConfigurationFiles.h"
#include "SettingsRecording.h"

#include "core/App.h"
#include "core/Log.h"
#include "core/SystemPaths.h"
#include "core/GuiShell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace velmora::logger;

namespace velmora::ecs::settings {

// An absolute path resolved through systemPath before use.
QString const Settings::kGraphicFilePath = QStringLiteral("/opt/velmora/orvane/var/graphic.json");

QString Settings::graphicFilePath()
{
    return systemPath(kGraphicFilePath);
}

namespace {

QString const kAppFolder = QStringLiteral("application-ecs");
QString const kCurrentConfigFolder = QStringLiteral("current_config");
QString const kUsersFolder = QStringLiteral("users");
QString const kConfigsFolder = QStringLiteral("configs");
QString const kDefaultUser = QStringLiteral("Default");
QString const kSharedConfigsFolder = QStringLiteral("configs");
QString const kDefaultConfigFile = QStringLiteral("default.config");

// The platform separator. The folder strings built here all end with it.
QString const sep = QDir::separator();

// The configuration functions write their full signature before the message.
#define ECS_LOG_SIGNATURE(severity) ::velmora::logger::LOG(severity) << Q_FUNC_INFO

bool isAbsoluteFolder(std::string const& folder)
{
    return !folder.empty() && QDir::isAbsolutePath(QString::fromStdString(folder));
}

// The message of a failed replacement of configuration files.
QString failureText(configfiles::Outcome const& outcome)
{
    // Only a copy failure names the file; every other failure kind falls to the default text.
    switch (outcome.failure) {
    case configfiles::Outcome::Copy:
        return " failed to copy config file " + outcome.file;
    case configfiles::Outcome::Remove:
        return QStringLiteral(" failed to remove current configs");
    default:
        return QStringLiteral(" failed to create current configs");
    }
}

} // namespace

Settings::Settings(application_settings::ApplicationPaths const& paths, QObject* parent)
    : QObject(parent), m_paths(paths)
{
    fillDirectories();
    // Without a folder, the stores are still created, just with an empty folder.
    if (m_directories.appDirectory.isEmpty()) {
        ECS_LOG_ERROR(ERROR) << "no configuration folder (" << QString::fromStdString(m_paths[4])
                             << "): settings are kept in memory only, nothing is saved";
    } else {
        QDir const root;
        if (!QDir(m_directories.appDirectory).exists() && !root.mkdir(m_directories.appDirectory))
            ECS_LOG_ERROR(ERROR) << "failed to create app config dir";
        // Failures of these mkdir calls are not checked. Folders that already exist are left as
        // they are.
        root.mkdir(m_directories.usersDirectory);
        root.mkdir(m_directories.usersDirectory + kDefaultUser + sep);
        root.mkdir(m_directories.currentConfigDirectory);
        recoverInterruptedChanges();
    }

    QString const folder = m_directories.currentConfigDirectory;
    m_ecs = new EcsSettings(folder, this);
    m_chart = new ChartSettings(folder, QString::fromStdString(paths[5]), this);
    m_vessel = new VesselSettings(folder, this);
    m_groundingCheck = new GroundingCheckSettings(folder, this);
    m_targets = new TargetsSettings(folder, this);
    m_echo = new EchoSettings(folder, this);
    m_commonData = new CommonData(folder, this);
    m_sensors = new SensorSettings(folder, this);
}

// The current files are recovered first, then the configs folder of each user, skipping any
// configs folder that is a link.
void Settings::recoverInterruptedChanges() const
{
    configfiles::recoverCurrentFiles(m_directories.currentConfigDirectory);
    QDir const users(m_directories.usersDirectory);
    for (QString const& user : users.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        QString const configs = users.filePath(user) + sep + kConfigsFolder;
        if (!configfiles::isLink(configs))
            configfiles::recoverConfigurations(configs);
    }
}

void Settings::fillDirectories()
{
    // Only an absolute folder: an empty or relative one would place the settings in the file
    // system's root or the process's working folder.
    if (!isAbsoluteFolder(m_paths[4])) {
        m_directories = {};
        return;
    }
    // With paths[4] "/data", the app folder is "/data/application-ecs/" and the current folder is
    // "/data/application-ecs/current_config/".
    m_directories.appDirectory = QString::fromStdString(m_paths[4]) + sep + kAppFolder + sep;
    m_directories.currentConfigDirectory = m_directories.appDirectory + kCurrentConfigFolder + sep;
    m_directories.usersDirectory = m_directories.appDirectory + kUsersFolder + sep;
}

bool Settings::loadSettings()
{
    // Stops at the first store that fails, leaving the later ones unloaded. The chart store is not
    // part of this chain.
    return m_ecs->loadSettings() && m_commonData->loadCommonData() && m_vessel->loadSettings()
        && m_groundingCheck->loadSettings() && m_echo->loadSettings() && m_targets->loadSettings()
        && m_sensors->loadSettings();
}

void Settings::showRestoredSettings() const
{
    QString const message = restoredSettingsMessage();
    if (message.isEmpty())
        return;
    if (auto* gui = App::GetInstance()->GetGui())
        gui->addMessage(message, 60);
}

QString Settings::restoredSettingsMessage() const
{
    struct Heading {
        SettingsStore const* store;
        char const* text;
    };
    // The common-data store has no heading and never appears in the message. If only the vessel
    // and sensors restored defaults, the result is "Load settings error: " + "\n Vessel\n
    // Sensors".
    Heading const headings[] = {
        {m_ecs, QT_TR_NOOP("\n System")},
        {m_chart, QT_TR_NOOP("\n Chart")},
        {m_vessel, QT_TR_NOOP("\n Vessel")},
        {m_groundingCheck, QT_TR_NOOP("\n Grounding check")},
        {m_echo, QT_TR_NOOP("\n Echosounder")},
        {m_targets, QT_TR_NOOP("\n Targets")},
        {m_sensors, QT_TR_NOOP("\n Sensors")},
    };
    QString stores;
    for (auto const& heading : headings) {
        if (!heading.store->getRestoredSettings().isEmpty())
            stores += tr(heading.text);
    }
    return stores.isEmpty() ? QString() : tr("Load settings error: ") + stores;
}

// Accepts 1 to 15 characters drawn from digits, Latin letters, the Cyrillic block, "_" and "-".
// "Night_2" passes; "my set" (space) and a 16-character name fail. The static is compiled once.
bool Settings::isValidConfigName(QString const& name)
{
    static QRegularExpression const allowed(
        QStringLiteral("^[0-9A-Za-z\\x{0400}-\\x{04FF}_-]{1,15}$"));
    return allowed.match(name).hasMatch();
}

QString Settings::getCurrentUserDir() const
{
    QString const user = m_commonData->getCommonData(CommonData::CURRENT_USER).toString();
    if (user.isEmpty() || m_directories.usersDirectory.isEmpty())
        return {};
    if (!QDir(m_directories.usersDirectory).exists()) {
        ECS_LOG_ERROR(ERROR) << "no current config";
        return {};
    }
    // The user name comes from a file: it must name a folder directly below the users folder.
    if (user == "." || user == ".." || user.contains('/') || user.contains('\\')) {
        ECS_LOG_ERROR(ERROR) << "no current user directory";
        return {};
    }
    QString const dir = m_directories.usersDirectory + user + sep;
    if (!QDir(dir).exists()) {
        ECS_LOG_ERROR(ERROR) << "no current user directory";
        return {};
    }
    return dir;
}

QString Settings::userConfigsDir() const
{
    QString const userDir = getCurrentUserDir();
    return userDir.isEmpty() ? QString() : userDir + kConfigsFolder + sep;
}

QStringList Settings::getCurrentUserConfigsList() const
{
    QString const configs = userConfigsDir();
    if (configs.isEmpty()) {
        ECS_LOG_SIGNATURE(ERROR) << " no current user configs directory";
        return {};
    }
    // Made by the first save: until then there is no set, which is no error.
    if (!QDir(configs).exists())
        return {};
    // Links are left out, and the names come back in file-system order.
    return QDir(configs).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::NoSort);
}

bool Settings::isConfigExists(QString const& name) const
{
    return getCurrentUserConfigsList().contains(name);
}

// Order matters: validate the name, ensure the configs folder exists, refuse a link target, flush
// common data, then copy the current folder into the set.
bool Settings::saveSettings(QString const& name)
{
    if (!isValidConfigName(name)) {
        ECS_LOG_SIGNATURE(ERROR) << " invalid config name: " << name;
        return false;
    }
    QString const configs = userConfigsDir();
    if (configs.isEmpty()) {
        ECS_LOG_SIGNATURE(ERROR) << " no current user configs directory";
        return false;
    }
    QDir().mkpath(configs);
    if (!refuseLink(configs + name, Q_FUNC_INFO))
        return false;
    // The newest in-memory run-time data belongs into the saved configuration.
    m_commonData->saveIfChanged();

    configfiles::Outcome const saved =
        configfiles::saveConfiguration(m_directories.currentConfigDirectory, configs + name);
    if (!saved)
        ECS_LOG_SIGNATURE(ERROR) << failureText(saved);
    return bool(saved);
}

// Returns the set's folder only after every check passes. The link check comes before the
// existence check, so a link is refused even when its target exists. Any failure returns an empty
// string, which callers treat as a refusal.
QString Settings::existingConfigDir(QString const& name, char const* function) const
{
    if (!isValidConfigName(name)) {
        LOG(ERROR) << function << " invalid config name: " << name;
        return {};
    }
    if (m_directories.currentConfigDirectory.isEmpty()
        || !QDir(m_directories.currentConfigDirectory).exists()) {
        LOG(ERROR) << function << " no current config";
        return {};
    }
    QString const configs = userConfigsDir();
    if (configs.isEmpty() || !QDir(configs).exists()) {
        LOG(ERROR) << function << " no current user configs directory";
        return {};
    }
    QString const dir = configs + name + sep;
    if (!refuseLink(dir, function))
        return {};
    if (!QDir(dir).exists()) {
        LOG(ERROR) << function << " no selected config directory";
        return {};
    }
    return dir;
}

bool Settings::replaceCurrentFiles(QString const& source, char const* function)
{
    configfiles::Outcome const replaced =
        configfiles::replaceCurrentFiles(m_directories.currentConfigDirectory, source);
    if (!replaced)
        LOG(ERROR) << function << failureText(replaced);
    return bool(replaced);
}

// Returns true when the path is not a link, so callers continue only on true.
bool Settings::refuseLink(QString const& path, char const* function) const
{
    // Removing or replacing through a link would empty the folder it points to.
    if (!configfiles::isLink(path))
        return true;
    LOG(ERROR) << function << " configuration is a link, refused: " << path;
    return false;
}

bool Settings::reloadAll()
{
    if (!loadSettings())
        return false;
    // The chart store reloads only if it was loaded before. An unloaded chart store does not make
    // the reload fail.
    return !m_chart->isLoaded() || m_chart->loadSettings();
}

bool Settings::loadSettings(QString const& name)
{
    QString const dir = existingConfigDir(name, Q_FUNC_INFO);
    if (dir.isEmpty())
        return false;
    // The whole set is refused if any entry inside it is a link.
    QString const link = configfiles::firstLink(dir);
    if (!link.isEmpty()) {
        ECS_LOG_SIGNATURE(ERROR) << " configuration holds a link, refused: " << link;
        return false;
    }
    if (!replaceCurrentFiles(dir, Q_FUNC_INFO))
        return false;
    return reloadAll();
}

bool Settings::deleteSettings(QString const& name)
{
    QString const dir = existingConfigDir(name, Q_FUNC_INFO);
    return !dir.isEmpty() && configfiles::removeConfiguration(dir);
}

bool Settings::resetToDefaults()
{
    if (m_directories.currentConfigDirectory.isEmpty()
        || !QDir(m_directories.currentConfigDirectory).exists()) {
        ECS_LOG_ERROR(ERROR) << "no current config";
        return false;
    }
    if (!replaceCurrentFiles(QString(), Q_FUNC_INFO)) {
        ECS_LOG_ERROR(ERROR) << "failed to remove current config";
        return false;
    }
    return reloadAll();
}

bool Settings::deleteDefaultAppConfig()
{
    // Removes "<paths[5]>/configs/default.config". A relative or empty paths[5], or a file that
    // does not exist, gives false.
    if (!isAbsoluteFolder(m_paths[5]))
        return false;
    QString const path = QString::fromStdString(m_paths[5]) + sep + kSharedConfigsFolder + sep
        + kDefaultConfigFile;
    bool const removed = QFile::remove(path);
    if (removed)
        ECS_LOG(INFO) << "Deleted default app config file";
    return removed;
}

void Settings::onSettingsChanged()
{
    // m_records is null unless set elsewhere, and with null these calls do nothing.
    if (m_records)
        m_records->onSettingsChanged();
}

void Settings::onPlannedSettingsLogging()
{
    if (m_records)
        m_records->onPlannedSettingsLogging();
}

bool Settings::deleteGraphicConfig()
{
    bool const removed = QFile::remove(graphicFilePath());
    if (removed)
        ECS_LOG(INFO) << "Deleted graphic config file";
    return removed;
}

void Settings::holdSaves(bool held)
{
    // Stores that were not created are skipped.
    for (SettingsStore* store : std::initializer_list<SettingsStore*>{m_ecs, m_chart, m_vessel, m_groundingCheck,
                                                                      m_targets, m_echo, m_commonData, m_sensors}) {
        if (store)
            store->holdSaves(held);
    }
    ECS_LOG(INFO) << (held ? "settings saves held" : "settings saves released");
}

} // namespace velmora::ecs::settings
