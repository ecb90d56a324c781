#include "Backup.h"

namespace velmora::ecs {

std::string const Backup::kDataBackupsDirName = "Backups";
QString const Backup::kCurrentBackupVersion = QStringLiteral("1");

Backup::Backup(QObject* parent) : QObject(parent) {}

void Backup::setApplicationPaths(velmora::application_settings::ApplicationPaths const& paths)
{
    m_paths = paths;
    m_hasPaths = true;
}

} // namespace velmora::ecs
