#include "SettingsStore.h"

#include "core/Log.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using namespace velmora::logger;

namespace velmora::ecs::settings {

SettingsStore::SettingsStore(QString const& folder, QString const& fileName,
                             QString const& defaultResource, QObject* parent)
    : QObject(parent), m_filePath(folder + fileName), m_defaultResource(defaultResource)
{
}

bool SettingsStore::loadSettings()
{
    if (!QFile::exists(m_filePath)) {
        ECS_LOG(INFO) << "settings file not found, creating from defaults: " << m_filePath;
        if (!QFile::copy(m_defaultResource, m_filePath)) {
            ECS_LOG_ERROR(ERROR) << "failed to create settings file " << m_filePath;
            return false;
        }
        QFile::setPermissions(m_filePath, QFile::ReadOwner | QFile::WriteOwner |
                                              QFile::ReadGroup | QFile::ReadOther);
    }
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        ECS_LOG_ERROR(ERROR) << "failed to open settings file " << m_filePath;
        return false;
    }
    m_values = QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
    return true;
}

} // namespace velmora::ecs::settings
