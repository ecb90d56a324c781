#include "Backup.h"

namespace velmora::ecs {

Backup::Backup(QObject* parent) : QObject(parent) {}

void Backup::setApplicationPaths(velmora::application_settings::ApplicationPaths const& paths)
{
    m_paths = paths;
    m_hasPaths = true;
}

} // namespace velmora::ecs
