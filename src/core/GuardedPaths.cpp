#include "GuardedPaths.h"

#include "SystemPaths.h"
#include "ecsUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace velmora::ecs {

namespace {

// What a copy reads and writes at a time.
constexpr qint64 kCopyChunkBytes = 1 << 20;

// Enough numbered names for any medium; a folder that has them all gets no more exports.
constexpr int kMaxNumberedNames = 10000;

// The files written into a folder (links and folders left out), in name order.
QStringList filesIn(QString const& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
}

bool isNoRoom(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

// Whether the file system holding `path` has no block or no file entry left that this process may
// take. File systems without a count of file entries (FAT, the media's usual one) report none.
bool hasNoRoomLeft(QString const& path)
{
    struct statvfs room {};
    if (::statvfs(QFile::encodeName(path).constData(), &room) != 0)
        return false;
    return (room.f_blocks > 0 && room.f_bavail == 0) || (room.f_files > 0 && room.f_favail == 0);
}

bool isPlainPart(QString const& part)
{
    return part != QLatin1String(".") && part != QLatin1String("..");
}

bool isTaken(QString const& path)
{
    QFileInfo const info(path);
    return info.exists() || info.isSymLink();
}

QString joined(QString const& base, QStringList const& parts)
{
    if (parts.isEmpty())
        return base;
    return (base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/')) + parts.join(QLatin1Char('/'));
}

QString withSlash(QString const& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

QString resolvedPath(QString const& path)
{
    if (!QDir::isAbsolutePath(path))
        return {};
    QStringList const parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!std::all_of(parts.begin(), parts.end(), isPlainPart))
        return {};
    // The longest part of the path that names an entry; links are resolved only there, and the
    // rest names nothing that could lead elsewhere.
    int existing = parts.size();
    while (existing > 0 && !isTaken(joined(QStringLiteral("/"), parts.mid(0, existing))))
        --existing;
    QString const base = QFileInfo(joined(QStringLiteral("/"), parts.mid(0, existing))).canonicalFilePath();
    if (base.isEmpty())
        return {}; // a broken link
    return joined(base, parts.mid(existing));
}

bool liesInside(QString const& path, QString const& folder)
{
    QString const file = resolvedPath(path);
    QString const inside = resolvedPath(folder);
    return !file.isEmpty() && !inside.isEmpty() && file.startsWith(withSlash(inside));
}

bool isLinkFreeBelow(QString const& root, QString const& path)
{
    if (!QDir::isAbsolutePath(root))
        return false;
    QString const top = withSlash(QDir::cleanPath(root));
    if (!path.startsWith(top))
        return false;
    QStringList const parts = path.mid(top.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || !std::all_of(parts.begin(), parts.end(), isPlainPart))
        return false;
    for (int count = 1; count <= parts.size(); ++count) {
        if (QFileInfo(joined(top, parts.mid(0, count))).isSymLink())
            return false;
    }
    return true;
}

namespace {

ReadFailure failureOfLookOrOpen(int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return ReadFailure::Missing;
    return error == ELOOP ? ReadFailure::Link : ReadFailure::Unreadable;
}

ReadFailure refusalOf(struct stat const& status, qint64 maxSize)
{
    if (S_ISLNK(status.st_mode))
        return ReadFailure::Link;
    if (!S_ISREG(status.st_mode))
        return ReadFailure::NotRegularFile;
    if (maxSize >= 0 && status.st_size > maxSize)
        return ReadFailure::TooLarge;
    return ReadFailure::None;
}

bool makeReadsWait(int descriptor)
{
    int const flags = ::fcntl(descriptor, F_GETFL);
    return flags >= 0 && ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

} // namespace

ReadFailure openForReading(QString const& path, QFile& file, FileOrigin origin, qint64 maxSize)
{
    QByteArray const name = QFile::encodeName(path);
    bool const medium = origin == FileOrigin::Medium;
    // The entry first: a device node or a pipe is never opened, whatever its open would do.
    struct stat entry {};
    if ((medium ? ::lstat(name.constData(), &entry) : ::stat(name.constData(), &entry)) != 0)
        return failureOfLookOrOpen(errno);
    if (ReadFailure const refused = refusalOf(entry, maxSize); refused != ReadFailure::None)
        return refused;
    int const descriptor =
        ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (medium ? O_NOFOLLOW : 0));
    if (descriptor < 0)
        return failureOfLookOrOpen(errno);
    // Swapped for something else between the look and the open: what was opened is not read.
    struct stat status {};
    ReadFailure failure = ReadFailure::None;
    if (::fstat(descriptor, &status) != 0)
        failure = ReadFailure::Unreadable;
    else if (status.st_dev != entry.st_dev || status.st_ino != entry.st_ino)
        failure = S_ISREG(status.st_mode) ? ReadFailure::Unreadable : ReadFailure::NotRegularFile;
    else
        failure = refusalOf(status, maxSize);
    // A regular file never waits to be opened; its reads wait for a slow medium as reads should.
    if (failure == ReadFailure::None && !makeReadsWait(descriptor))
        failure = ReadFailure::Unreadable;
    if (failure == ReadFailure::None && !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        failure = ReadFailure::Unreadable;
    if (failure != ReadFailure::None)
        ::close(descriptor);
    return failure;
}

ReadFailure readWholeFile(QString const& path, FileOrigin origin, qint64 maxSize, QByteArray& bytes)
{
    bytes.clear();
    QFile file;
    ReadFailure failure = openForReading(path, file, origin, maxSize);
    if (failure == ReadFailure::None) {
        // Read to one byte past the cap: a file that grew since its size was taken is refused too.
        bytes = file.read(maxSize >= 0 ? maxSize + 1 : file.size());
        if (file.error() != QFileDevice::NoError)
            failure = ReadFailure::Unreadable;
        else if (maxSize >= 0 && bytes.size() > maxSize)
            failure = ReadFailure::TooLarge;
    }
    if (failure != ReadFailure::None)
        bytes.clear();
    return failure;
}

bool copyFileAsRead(QString const& source, FileOrigin origin, QString const& target, ReadFailure* refused)
{
    QFile from;
    ReadFailure const failure = openForReading(source, from, origin, kNoSizeCap);
    if (refused)
        *refused = failure;
    if (failure != ReadFailure::None)
        return false;
    // The copy has the source's permissions from its first byte, as QFile::copy gives them.
    struct stat status {};
    QFile to(target);
    if (::fstat(from.handle(), &status) != 0 || !to.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    bool copied = ::fchmod(to.handle(), status.st_mode & 0777) == 0;
    for (QByteArray chunk; copied && !(chunk = from.read(kCopyChunkBytes)).isEmpty();)
        copied = to.write(chunk) == chunk.size();
    copied = copied && from.error() == QFileDevice::NoError && to.flush();
    to.close();
    if (copied && to.error() == QFileDevice::NoError)
        return true;
    int const error = errno;
    to.remove();
    errno = error; // for the caller to tell a full medium
    return false;
}

QString shownMediaPath(QString const& path)
{
    QString const root = QDir::cleanPath(systemPath(QLatin1String(ecsUtils::kMediaRoot))) + QLatin1Char('/');
    QString const cleaned = QDir::cleanPath(path);
    return cleaned.startsWith(root) ? cleaned.mid(root.size()) : QFileInfo(cleaned).fileName();
}

QString readFailureText(ReadFailure failure)
{
    switch (failure) {
    case ReadFailure::None:
        return {};
    case ReadFailure::Missing:
        return QStringLiteral("missing");
    case ReadFailure::Link:
        return QStringLiteral("a link, not read");
    case ReadFailure::NotRegularFile:
        return QStringLiteral("not a regular file, not read");
    case ReadFailure::TooLarge:
        return QStringLiteral("larger than such a file may be, not read");
    case ReadFailure::Unreadable:
        break;
    }
    return QStringLiteral("cannot be read");
}

QString freeFilePath(QString const& folder, QString const& fileName)
{
    QString const first = QDir(folder).filePath(fileName);
    if (!isTaken(first))
        return first;
    QString suffix;
    if (fileName.endsWith(QLatin1String(".tar.gz"), Qt::CaseInsensitive))
        suffix = fileName.right(7);
    else if (int const dot = fileName.lastIndexOf(QLatin1Char('.')); dot > 0)
        suffix = fileName.mid(dot);
    QString const stem = fileName.left(fileName.size() - suffix.size());
    for (int n = 2; n <= kMaxNumberedNames; ++n) {
        QString const numbered = QDir(folder).filePath(stem + QLatin1Char('_') + QString::number(n) + suffix);
        if (!isTaken(numbered))
            return numbered;
    }
    return {};
}

QString moveToFreeName(QString const& source, QString const& folder, QString const& fileName)
{
    // A name taken between the look and the move is never replaced: the rename refuses it and the
    // next free name is tried. (QFile::rename is no help here: when a rename fails it copies,
    // and the copy opens the target, following a link put there.)
    QByteArray const from = QFile::encodeName(source);
    for (int attempt = 0; attempt < kMaxNumberedNames; ++attempt) {
        QString const target = freeFilePath(folder, fileName);
        if (target.isEmpty())
            return {};
        QByteArray const to = QFile::encodeName(target);
        int result = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
        if (result != 0 && errno == EINVAL) {
            // A file system without the exclusive rename: a hard link, where it has them, is
            // exclusive too; else a plain rename just after the look.
            result = ::link(from.constData(), to.constData());
            if (result == 0)
                ::unlink(from.constData());
            else if (errno != EEXIST && !isTaken(target))
                result = ::rename(from.constData(), to.constData());
        }
        if (result == 0)
            return target;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

MediumWriter::MediumWriter(QString const& medium, QString const& folder)
    : m_medium(QDir::cleanPath(medium)), m_folder(QDir::cleanPath(folder))
{
    QString const& top = m_medium;
    if (!QFileInfo(top).isDir()) {
        m_failure = QStringLiteral("the medium is not there");
        return;
    }
    if (m_folder != top) {
        if (!isLinkFreeBelow(top, m_folder)) {
            m_failure = QStringLiteral("a link on the way to ") + m_folder;
            return;
        }
        // One level at a time: a link in the way makes mkdir fail rather than follow it.
        QStringList const parts = m_folder.mid(top.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (int count = 1; count <= parts.size(); ++count) {
            QString const level = top + QLatin1Char('/') + parts.mid(0, count).join(QLatin1Char('/'));
            if (::mkdir(QFile::encodeName(level).constData(), 0755) != 0 && errno != EEXIST) {
                m_error = errno;
                m_failure = QStringLiteral("cannot make ") + level + QStringLiteral(": ") + qt_error_string(m_error);
                return;
            }
        }
        if (!isLinkFreeBelow(top, m_folder) || !QFileInfo(m_folder).isDir()) {
            m_failure = QStringLiteral("a link on the way to ") + m_folder;
            return;
        }
    }
    // Made by mkdtemp: a new folder of this writer alone, never one a link put there names.
    auto staging = std::make_unique<QTemporaryDir>(m_folder + QStringLiteral("/.ecs-writing-XXXXXX"));
    if (!staging->isValid()) {
        m_error = errno;
        m_failure = QStringLiteral("cannot write onto ") + m_folder + QStringLiteral(": ") + staging->errorString();
        return;
    }
    m_staging = std::move(staging);
}

MediumWriter::~MediumWriter() = default;

QString MediumWriter::stagingFolder() const
{
    return m_staging ? m_staging->path() : QString();
}

QString MediumWriter::stagingPath(QString const& fileName) const
{
    return m_staging ? m_staging->filePath(fileName) : QString();
}

QString MediumWriter::place(QString const& fileName)
{
    if (!m_staging || fileName.contains(QLatin1Char('/')) || !isPlainPart(fileName))
        return {};
    QFileInfo const written(stagingPath(fileName));
    if (!written.isFile() || written.isSymLink())
        return {};
    QString const placed = moveToFreeName(written.filePath(), m_folder, fileName);
    if (placed.isEmpty())
        m_error = errno; // a folder that had to grow for the name, on a full medium
    else
        m_placed << QFileInfo(placed).fileName();
    return placed;
}

bool MediumWriter::placeAll()
{
    if (!m_staging)
        return false;
    QStringList const names = filesIn(stagingFolder());
    bool placed = !names.isEmpty();
    for (QString const& name : names)
        placed = !place(name).isEmpty() && placed;
    return placed;
}

bool MediumWriter::isFull() const
{
    if (m_error != 0)
        return isNoRoom(m_error);
    // The writes in the staging folder were not the writer's own: what the medium has left tells,
    // while the files they left still take their room.
    return m_staging && hasNoRoomLeft(m_staging->path());
}

bool MediumWriter::isReadOnly() const
{
    if (m_error != 0)
        return m_error == EROFS;
    struct statvfs mounted {};
    return ::statvfs(QFile::encodeName(m_medium).constData(), &mounted) == 0 && (mounted.f_flag & ST_RDONLY) != 0;
}

bool MediumWriter::isGone() const
{
    return !QFileInfo(m_medium).isDir();
}

bool MediumWriter::hasReason() const
{
    return isFull() || isReadOnly() || isGone();
}

namespace {

char const kWriterContext[] = "velmora::ecs::MediumWriter";

// `failure` followed by the reason, with the names not written or "nothing written".
QString withReason(QString const& failure, char const* namesNotWritten, char const* nothingWritten,
                   QStringList const& names)
{
    QString const reason = names.isEmpty() ? QCoreApplication::translate(kWriterContext, nothingWritten)
                                           : QCoreApplication::translate(kWriterContext, namesNotWritten)
                                                 .arg(names.join(QStringLiteral(", ")));
    return failure + QLatin1Char(' ') + reason;
}

} // namespace

QString MediumWriter::explained(QString const& failure, QStringList const& notWritten) const
{
    QStringList names = notWritten;
    if (names.isEmpty() && m_staging)
        names = filesIn(m_staging->path());
    if (isFull())
        return withReason(failure, QT_TRANSLATE_NOOP("velmora::ecs::MediumWriter", "The medium is full: %1 not written"),
                          QT_TRANSLATE_NOOP("velmora::ecs::MediumWriter", "The medium is full: nothing written"), names);
    if (isGone())
        return notThere(failure, names);
    if (isReadOnly())
        return withReason(failure,
                          QT_TRANSLATE_NOOP("velmora::ecs::MediumWriter", "The medium is read-only: %1 not written"),
                          QT_TRANSLATE_NOOP("velmora::ecs::MediumWriter", "The medium is read-only: nothing written"),
                          names);
    return failure;
}

QString MediumWriter::notThere(QString const& failure, QStringList const& notWritten)
{
    return withReason(failure,
                      QT_TRANSLATE_NOOP("velmora::ecs::MediumWriter", "The medium is no longer there: %1 not written"),
                      QT_TRANSLATE_NOOP("velmora::ecs::MediumWriter", "The medium is no longer there: nothing written"),
                      notWritten);
}

} // namespace velmora::ecs
