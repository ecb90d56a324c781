// ecs-host keeps the compiled views of each module library in a cache folder of its own: hosts of
// different builds started by one user no longer replace each other's cache at every start.
//
// The rule is checked here in this process, where the host applies it before its first view;
// running two whole hosts for it doubled this program's host starts.

#include "QmlDiskCache.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

TEST(HostQmlCache, EachModuleLibraryHasACacheFolderOfItsOwn)
{
    QString const cache = QStringLiteral("/home/officer/.cache/ecs-host");
    QString const one = sim::qmlDiskCacheFolder(cache, "/opt/build-one/libapplication-ecs.so");
    QString const two = sim::qmlDiskCacheFolder(cache, "/opt/build-two/libapplication-ecs.so");
    EXPECT_NE(one, two);
    EXPECT_TRUE(one.startsWith(cache + "/qmlcache-")) << one.toStdString();
    EXPECT_EQ(QFileInfo(one).path(), cache);
    EXPECT_EQ(one, sim::qmlDiskCacheFolder(cache, "/opt/build-one/libapplication-ecs.so")) << "a second start";
    // A module named relative to the working folder is the same library as by its whole path.
    EXPECT_EQ(sim::qmlDiskCacheFolder(cache, "libapplication-ecs.so"),
              sim::qmlDiskCacheFolder(cache, QDir::current().absoluteFilePath("libapplication-ecs.so")));
}

TEST(HostQmlCache, TheEngineGetsTheModulesFolderUnlessTheUserChoseOne)
{
    bool const wasSet = qEnvironmentVariableIsSet("QML_DISK_CACHE_PATH");
    QByteArray const saved = qgetenv("QML_DISK_CACHE_PATH");
    QString const module = QStringLiteral(ECS_MODULE_PATH);

    qunsetenv("QML_DISK_CACHE_PATH");
    sim::useQmlDiskCacheOf(module);
    EXPECT_EQ(qEnvironmentVariable("QML_DISK_CACHE_PATH"),
              sim::qmlDiskCacheFolder(QStandardPaths::writableLocation(QStandardPaths::CacheLocation), module));

    qputenv("QML_DISK_CACHE_PATH", "/tmp/chosen-by-the-user");
    sim::useQmlDiskCacheOf(module);
    EXPECT_EQ(qEnvironmentVariable("QML_DISK_CACHE_PATH"), QStringLiteral("/tmp/chosen-by-the-user"));

    if (wasSet)
        qputenv("QML_DISK_CACHE_PATH", saved);
    else
        qunsetenv("QML_DISK_CACHE_PATH");
}

} // namespace
