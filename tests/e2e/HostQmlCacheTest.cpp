// ecs-host keeps the compiled views of each module library in a cache folder of its own: hosts of
// different builds started by one user no longer replace each other's cache at every start.

#include "QmlDiskCache.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

// Runs the host with its cache below `cacheHome` until it quits, and returns its exit code.
int runHost(QString const& cacheHome, QString const& module)
{
    testsupport::TempDir root;
    QProcess host;
    host.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CACHE_HOME", cacheHome);
    environment.remove("QML_DISK_CACHE_PATH");
    environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    host.setProcessEnvironment(environment);
    host.start(ECS_HOST_PATH, {"--root", root.path(), "--module", module, "--quit-after", "1"});
    if (!host.waitForFinished(180000)) {
        host.kill();
        host.waitForFinished();
    }
    return host.exitCode();
}

QStringList cacheFolders(QString const& cacheHome)
{
    return QDir(cacheHome + "/ecs-host").entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

int cachedFiles(QString const& folder)
{
    return static_cast<int>(QDir(folder).entryList(QDir::Files).size());
}

TEST(HostQmlCache, EachModuleLibraryHasACacheFolderOfItsOwn)
{
    testsupport::TempDir cache;
    testsupport::TempDir copy;
    QString const otherBuild = copy.filePath("libapplication-ecs.so");
    ASSERT_TRUE(QFile::copy(ECS_MODULE_PATH, otherBuild));

    ASSERT_EQ(runHost(cache.path(), ECS_MODULE_PATH), 0);
    QString const first = sim::qmlDiskCacheFolder(cache.path() + "/ecs-host", ECS_MODULE_PATH);
    EXPECT_EQ(cacheFolders(cache.path()), QStringList{QFileInfo(first).fileName()});
    int const compiled = cachedFiles(first);
    EXPECT_GT(compiled, 0) << "no views cached";

    ASSERT_EQ(runHost(cache.path(), otherBuild), 0);
    QString const second = sim::qmlDiskCacheFolder(cache.path() + "/ecs-host", otherBuild);
    EXPECT_NE(second, first);
    EXPECT_EQ(cacheFolders(cache.path()).size(), 2);
    EXPECT_GT(cachedFiles(second), 0) << "no views cached for the second build";
    EXPECT_EQ(cachedFiles(first), compiled) << "the second build wrote into the first one's cache";
}

} // namespace
