#include "DataFolderLock.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velmora::ecs {

namespace {

constexpr char kLockFileName[] = "application-ecs.lock";

// The lock this process holds: its folder and the open file that carries it, which stays open to
// the process's end (close-on-exec: no command started inherits it).
struct HeldLock {
    QString folder;
    int fd = -1;
};

HeldLock& heldLock()
{
    static HeldLock held;
    return held;
}

QString errorText(int error)
{
    char buffer[256];
    return QString::fromLocal8Bit(strerror_r(error, buffer, sizeof buffer));
}

// The process id the holder wrote into the lock file; empty when there is none to read.
QString holderOf(int fd)
{
    char buffer[24];
    ssize_t const count = ::pread(fd, buffer, sizeof buffer, 0);
    if (count <= 0)
        return {};
    bool number = false;
    qint64 const pid = QByteArray(buffer, static_cast<int>(count)).trimmed().toLongLong(&number);
    return number && pid > 0 ? QString::number(pid) : QString();
}

// Whether another open of the lock file in this process holds its lock: the host that loads the
// module may have taken the data folder before it wrote anything there. An flock belongs to an open
// of the file, not to a process, so the module's own open finds it taken; the kernel lists the
// locks each open holds in its fdinfo. The pid written in the file would not tell: two bridges in
// containers of their own may both be process 7.
bool heldByThisProcess(int fd)
{
    struct stat own = {};
    if (::fstat(fd, &own) != 0)
        return false;
    QDirIterator descriptors(QStringLiteral("/proc/self/fd"), QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    while (descriptors.hasNext()) {
        bool number = false;
        int const other = descriptors.next().section(QLatin1Char('/'), -1).toInt(&number);
        struct stat status = {};
        if (!number || other == fd || ::fstat(other, &status) != 0 || status.st_dev != own.st_dev ||
            status.st_ino != own.st_ino)
            continue;
        QFile info(QStringLiteral("/proc/self/fdinfo/%1").arg(other));
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (QByteArray const& line : info.readAll().split('\n')) {
            if (line.startsWith("lock:") && line.contains("FLOCK") && line.contains("WRITE"))
                return true;
        }
    }
    return false;
}

void writeHolder(int fd)
{
    QByteArray const pid = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
    if (::ftruncate(fd, 0) != 0)
        return;
    [[maybe_unused]] ssize_t const written = ::pwrite(fd, pid.constData(), static_cast<size_t>(pid.size()), 0);
}

} // namespace

DataFolderHold holdDataFolder(QString const& dataFolder)
{
    QString const folder = QDir::cleanPath(QDir(dataFolder).absolutePath());
    HeldLock& held = heldLock();
    if (held.fd >= 0 && held.folder == folder)
        return {DataFolderHold::Held, {}};
    QString const path = folder + QLatin1Char('/') + QLatin1String(kLockFileName);
    if (!QDir().mkpath(folder))
        return {DataFolderHold::NoLock,
                QStringLiteral("the data folder %1 cannot be made: nothing keeps a second bridge off it").arg(folder)};
    // Not through a link, and without waiting on whatever else may stand there.
    int const fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                          0644);
    if (fd < 0)
        return {DataFolderHold::NoLock, QStringLiteral("the lock file %1 cannot be opened (%2): nothing keeps a second "
                                                       "bridge off the data folder")
                                            .arg(path, errorText(errno))};
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {DataFolderHold::NoLock,
                QStringLiteral("the lock file %1 is not a regular file: nothing keeps a second bridge off the data "
                               "folder")
                    .arg(path)};
    }
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        int const error = errno;
        QString const holder = holderOf(fd);
        bool const ownLock = error == EWOULDBLOCK && heldByThisProcess(fd);
        ::close(fd);
        if (ownLock)
            return {DataFolderHold::Held, {}};
        if (error != EWOULDBLOCK)
            return {DataFolderHold::NoLock, QStringLiteral("the lock file %1 cannot be locked (%2): nothing keeps a "
                                                           "second bridge off the data folder")
                                                .arg(path, errorText(error))};
        QString const other = holder.isEmpty() ? QStringLiteral("another bridge")
                                               : QStringLiteral("another bridge (process %1)").arg(holder);
        return {DataFolderHold::HeldByOther,
                QStringLiteral("the data folder %1 is in use by %2: this bridge does not start and changes nothing "
                               "there")
                    .arg(folder, other)};
    }
    writeHolder(fd);
    if (held.fd >= 0)
        ::close(held.fd);
    held = {folder, fd};
    return {DataFolderHold::Held, {}};
}

} // namespace velmora::ecs
