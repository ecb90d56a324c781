#include "TestSupport.h"
#include "core/DataFolderLock.h"
#include "core/Launcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using velmora::ecs::DataFolderHold;
using velmora::ecs::holdDataFolder;
using velmora::ecs::Launcher;

namespace {

QByteArray contentOf(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The data folder's lock: held by another running process, it is refused with words that name the
// folder and its holder, and the lock file stays as it was; left by a process that has ended, it is
// taken over and this process named in it; taken again by this process (the module started again
// in it), it is still its own. A data folder not made yet is made.
TEST(DataFolderLockTest, OneProcessHoldsTheDataFolder)
{
    QByteArray const ownPid = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
    testsupport::TempDir dir;
    QString const data = dir.filePath(QStringLiteral("data"));
    QString const lockFile = data + QStringLiteral("/application-ecs.lock");
    ASSERT_TRUE(QDir().mkpath(data));
    {
        QFile written(lockFile);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write("4194304\n");
    }
    // Another bridge: a process of its own that holds the lock file as the module does.
    Launcher other;
    Launcher::Command command{QStringLiteral("flock"),
                              {QStringLiteral("--nonblock"), lockFile, QStringLiteral("sh"), QStringLiteral("-c"),
                               QStringLiteral("echo held; exec sleep 30")}};
    command.output.kind = Launcher::Stream::Capture;
    ASSERT_TRUE(other.start(command));
    ASSERT_TRUE(testsupport::waitFor([&] { return other.standardOutput() == "held\n"; }, "the other's lock"));

    // This process has the lock file open too, without its lock: still the other's.
    QFile reading(lockFile);
    ASSERT_TRUE(reading.open(QIODevice::ReadOnly));
    DataFolderHold hold = holdDataFolder(data);
    EXPECT_EQ(hold.outcome, DataFolderHold::HeldByOther);
    EXPECT_EQ(hold.why, QStringLiteral("the data folder %1 is in use by another bridge (process 4194304): this bridge "
                                       "does not start and changes nothing there")
                            .arg(data));
    EXPECT_EQ(contentOf(lockFile), "4194304\n");

    // Its end, and that of every process of it that holds the lock file open.
    QMap<qint64, QString> const processes = testsupport::runningDescendants(other.processId());
    QSignalSpy ended(&other, &Launcher::finished);
    other.kill();
    ASSERT_TRUE(ended.wait(10000));
    for (qint64 const pid : processes.keys())
        ASSERT_TRUE(testsupport::waitFor([pid] { return testsupport::processEnded(pid); }, "the other's end", 10000));
    hold = holdDataFolder(data);
    EXPECT_EQ(hold.outcome, DataFolderHold::Held) << hold.why.toStdString();
    EXPECT_EQ(contentOf(lockFile), ownPid);
    EXPECT_EQ(holdDataFolder(data).outcome, DataFolderHold::Held);

    QString const newFolder = dir.filePath(QStringLiteral("new/data"));
    EXPECT_EQ(holdDataFolder(newFolder).outcome, DataFolderHold::Held);
    EXPECT_EQ(contentOf(newFolder + QStringLiteral("/application-ecs.lock")), ownPid);

    // Taken by another part of this process through an open of its own (the host, before it
    // installed the bridge's files): the module's start finds it this process's.
    QString const hostsFolder = dir.filePath(QStringLiteral("host/data"));
    ASSERT_TRUE(QDir().mkpath(hostsFolder));
    int const hostsLock = ::open(QFile::encodeName(hostsFolder + QStringLiteral("/application-ecs.lock")).constData(),
                                 O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(hostsLock, 0);
    ASSERT_EQ(::flock(hostsLock, LOCK_EX | LOCK_NB), 0);
    hold = holdDataFolder(hostsFolder);
    EXPECT_EQ(hold.outcome, DataFolderHold::Held) << hold.why.toStdString();
    ::close(hostsLock);
}

} // namespace
