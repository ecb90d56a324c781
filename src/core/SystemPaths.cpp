#include "SystemPaths.h"

#include <QDir>

namespace velmora::ecs {

QString systemPath(QString const& absolutePath)
{
    QString const root = qEnvironmentVariable(kSystemRootVariable);
    if (root.isEmpty())
        return absolutePath;
    return QDir::cleanPath(root + QLatin1Char('/') + absolutePath);
}

} // namespace velmora::ecs
