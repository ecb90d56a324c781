#include "CheckedSave.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace velmora::ecs {

namespace {

// The temporary file goes with the QSaveFile; the old file was never touched.
bool fail(bool opened, QString const& reason, SaveError* error)
{
    if (error)
        *error = SaveError{opened, reason};
    return false;
}

// The system's word for a failed write ("No space left on device"), which QSaveFile does not always
// pass on.
QString systemReason(QSaveFile const& file)
{
    return errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : file.errorString();
}

// Blocks still held by the kernel may fail to reach a full disk: ask for them now, while the old
// file can still stay. File systems without sync support answer EINVAL or EROFS and are trusted.
bool syncedToDisk(QSaveFile& file, QString& reason)
{
    if (::fsync(file.handle()) == 0 || errno == EINVAL || errno == EROFS)
        return true;
    reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

} // namespace

bool saveFileChecked(QString const& path, QByteArray const& bytes, SaveError* error,
                     QFileDevice::Permissions permissions)
{
    // QSaveFile writes to the file a link points to, wherever that lies: a link in the file's
    // place is refused, never followed nor replaced.
    if (QFileInfo(path).isSymLink())
        return fail(false, QStringLiteral("%1 is a link; nothing is saved through it").arg(path), error);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(false, file.errorString(), error);
    if (permissions != QFileDevice::Permissions() && !file.setPermissions(permissions))
        return fail(true, file.errorString(), error);
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush())
        return fail(true, systemReason(file), error);
    QString reason;
    if (!syncedToDisk(file, reason))
        return fail(true, reason, error);
    if (!file.commit())
        return fail(true, file.errorString(), error);
    return true;
}

} // namespace velmora::ecs
