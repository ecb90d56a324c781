/*
 * Picks a QML cache folder for each module library from a hash of the library's absolute path, and
 * hands that folder to the QML engine through the environment.
 */
#include "QmlDiskCache.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace sim {

QString qmlDiskCacheFolder(QString const& cacheFolder, QString const& modulePath)
{
    // The first 16 hex digits of the SHA-1 stay the same for the same absolute path, so each run
    // of a library reuses its own folder.
    QByteArray const key = QCryptographicHash::hash(QFileInfo(modulePath).absoluteFilePath().toUtf8(),
                                                    QCryptographicHash::Sha1)
                               .toHex()
                               .left(16);
    return cacheFolder + QStringLiteral("/qmlcache-") + QString::fromLatin1(key);
}

void useQmlDiskCacheOf(QString const& modulePath)
{
    if (qEnvironmentVariableIsSet("QML_DISK_CACHE_PATH"))
        return;
    QString const cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    qputenv("QML_DISK_CACHE_PATH", QFile::encodeName(qmlDiskCacheFolder(cache, modulePath)));
}

} // namespace sim
