#pragma once
// Where the QML engine of ecs-host keeps its compiled views. The engine checks a cached view
// against its source's time stamp only, and every build of the module holds the same resource
// paths: hosts of different builds sharing one folder would keep replacing each other's cache,
// so each module library gets a folder of its own.

#include <QString>

namespace sim {

// "<cacheFolder>/qmlcache-<key>", the key taken from the module library's absolute path.
QString qmlDiskCacheFolder(QString const& cacheFolder, QString const& modulePath);

// Points the QML engine at that folder below the application's cache location, unless
// QML_DISK_CACHE_PATH is set already. Call before the first view is loaded.
void useQmlDiskCacheOf(QString const& modulePath);

} // namespace sim
