#include "SimApplicationSettings.h"

#include <velmora/InterfaceIds.h>

#include "SimInstallation.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace sim {

char const* const SimApplicationSettings::kFolderNames[8] = {
    "install", "cache", "temp", "users", "config", "presets", "data", "logs"};

SimLoggerSettings::SimLoggerSettings(QString filePath) : m_filePath(std::move(filePath)) {}

void SimLoggerSettings::save()
{
    QJsonObject const record{{"loggerType", QString::fromStdString(loggerType)}, {"severity", severity}};
    saveBridgeFile(m_filePath, QJsonDocument(record).toJson());
    if (onSaved)
        onSaved();
}

namespace {
// Far more than the logger's two settings take.
constexpr qint64 kMaxRecordBytes = 64 << 10;
} // namespace

void SimLoggerSettings::load()
{
    // Read as the module reads its files: a record refused (a pipe, a device in its place) is told
    // and leaves the defaults, as a damaged one does.
    QJsonObject const record = QJsonDocument::fromJson(readBridgeFile(m_filePath, kMaxRecordBytes)).object();
    QString const type = record.value("loggerType").toString();
    if (type == "syslog" || type == "console")
        loggerType = type.toStdString();
    int const level = record.value("severity").toInt(-1);
    if (level >= 0 && level <= 6)
        severity = level;
}

namespace {
// The chart display presets installed with the system, copied once into the share folder.
void installStandardPresets(QString const& folder)
{
    QDir const source(QStringLiteral(ECS_SIM_SHARE_DIR "/presets"));
    QDir().mkpath(folder);
    for (QString const& name : source.entryList({"*.json"}, QDir::Files))
        copyBridgeFile(source.filePath(name), folder + "/" + name);
}
} // namespace

SimApplicationSettings::SimApplicationSettings(QString const& rootFolder)
{
    QDir const root(rootFolder);
    for (std::size_t i = 0; i < m_paths.size(); ++i) {
        QString const folder = root.absoluteFilePath(kFolderNames[i]);
        QDir().mkpath(folder);
        m_paths[i] = folder.toStdString();
    }
    installStandardPresets(QString::fromStdString(m_paths[5]) + "/presets");
    m_loggerSettings = std::make_shared<SimLoggerSettings>(root.absoluteFilePath("logger.json"));
    m_loggerSettings->load();
}

InterfaceInfo const& SimApplicationSettings::interfaceInfo() const
{
    static InterfaceInfo const info{"0", velmora::interface_ids::kApplicationSettings,
                                    "IApplicationSettings", "v1.0.0",
                                    "simulated application settings", {}};
    return info;
}

velmora::application_settings::ApplicationPaths const&
SimApplicationSettings::getApplicationPaths() const
{
    return m_paths;
}

std::weak_ptr<velmora::application_settings::LoggerSettings>
SimApplicationSettings::getLoggerSettings()
{
    return m_loggerSettings;
}

} // namespace sim
