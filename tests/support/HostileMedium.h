#pragma once
// A removable medium prepared against an export: under the names the export is about to write it
// holds links, either to an ordinary file outside the medium or dangling into a folder outside it.
// After the export, nothing outside may have been created or changed, every link must still be
// the link it was, and the export's files must lie under names of their own.
// Also special files where a reader expects a regular one: a named pipe nobody writes to (its
// open waits for a writer) and a character device that reads zeroes without end (its size reads 0).

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <map>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace testsupport {

enum class PlantedLink { ToOutsideFile, Dangling };

// The names an export stamped with the UTC time in `format` writes in the coming seconds (and the
// last one): each pattern with %1 for the stamp.
inline QStringList namesOfTheComingSeconds(QStringList const& patterns, QString const& format, int seconds = 20)
{
    QStringList names;
    QDateTime const now = QDateTime::currentDateTimeUtc();
    for (int second = -1; second <= seconds; ++second) {
        for (QString const& pattern : patterns)
            names << pattern.arg(now.addSecs(second).toString(format));
    }
    return names;
}

inline char const* nameOf(PlantedLink kind)
{
    return kind == PlantedLink::ToOutsideFile ? "LinkToOutsideFile" : "DanglingLink";
}

enum class SpecialFile { NamedPipe, Device };

inline char const* nameOf(SpecialFile kind)
{
    return kind == SpecialFile::NamedPipe ? "NamedPipe" : "Device";
}

// Why a special file of that kind cannot be made here; empty when it can.
inline QString specialFileUnavailable(SpecialFile kind)
{
    return kind == SpecialFile::Device && ::geteuid() != 0 ? QStringLiteral("only root makes a device node") : QString();
}

// The special file at `path`, in place of what was there; false when it could not be made.
inline bool makeSpecialFile(QString const& path, SpecialFile kind)
{
    QFile::remove(path);
    QByteArray const name = QFile::encodeName(path);
    // Device 1:5 is the one that reads zeroes.
    return kind == SpecialFile::NamedPipe ? ::mkfifo(name.constData(), 0644) == 0
                                          : ::mknod(name.constData(), S_IFCHR | 0644, makedev(1, 5)) == 0;
}

class HostileMedium {
public:
    // `outside` is a folder off the medium; it gets one ordinary file, the links' target.
    HostileMedium(QString medium, QString outside) : m_medium(std::move(medium)), m_outside(std::move(outside))
    {
        QDir().mkpath(m_medium);
        QDir().mkpath(m_outside);
        QFile victim(victimPath());
        if (victim.open(QIODevice::WriteOnly))
            victim.write(kVictimContent);
    }

    // A link of that kind under each name (relative to the medium; missing folders are made).
    void plant(QStringList const& names, PlantedLink kind)
    {
        for (QString const& name : names) {
            QString const path = m_medium + "/" + name;
            QDir().mkpath(QFileInfo(path).path());
            QString const target = kind == PlantedLink::ToOutsideFile
                                       ? victimPath()
                                       : m_outside + "/created-" + QString::number(m_links.size());
            if (QFile::link(target, path))
                m_links[path] = target;
        }
    }

    // Empty when nothing outside was created or changed and every link is as planted; else what.
    QString damage() const
    {
        QStringList const outside = QDir(m_outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (outside != QStringList{QFileInfo(victimPath()).fileName()})
            return "outside the medium: " + outside.join(", ");
        QFile victim(victimPath());
        if (!victim.open(QIODevice::ReadOnly) || victim.readAll() != kVictimContent)
            return "the file outside was changed";
        for (auto const& [path, target] : m_links) {
            if (QFileInfo(path).symLinkTarget() != QFileInfo(target).absoluteFilePath())
                return "the link " + path + " was replaced";
        }
        return {};
    }

    // The ordinary files on the medium (no links, no hidden leftovers counted out), relative.
    QStringList files() const
    {
        QStringList found;
        QDirIterator it(m_medium, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            if (!it.fileInfo().isSymLink())
                found << QDir(m_medium).relativeFilePath(it.filePath());
        }
        found.sort();
        return found;
    }

    QString const& medium() const { return m_medium; }

private:
    static constexpr char kVictimContent[] = "a file outside the medium";
    QString victimPath() const { return m_outside + "/victim.txt"; }

    QString m_medium;
    QString m_outside;
    std::map<QString, QString> m_links;
};

// What is put in the place of one of the bridge's own files below its root: a named pipe, a
// folder, a link to an empty file outside the root (a writer following it would fill the file), or
// a link to a device outside the root (a writer replacing it would replace the node: made there
// by root, else the machine's /dev/null, which an ordinary user cannot replace).
// A link to a path outside that does not exist (yet): an open that creates its file follows it.
enum class HostileEntry { NamedPipe, Folder, LinkToOutsideFile, LinkToDevice, DanglingLink };

inline char const* nameOf(HostileEntry kind)
{
    switch (kind) {
    case HostileEntry::NamedPipe:
        return "NamedPipe";
    case HostileEntry::Folder:
        return "Folder";
    case HostileEntry::LinkToOutsideFile:
        return "LinkToOutsideFile";
    case HostileEntry::DanglingLink:
        return "DanglingLink";
    case HostileEntry::LinkToDevice:
        break;
    }
    return "LinkToDevice";
}

// Plants that entry at `path` (its folders made), the links' targets in `outside`, one for each path.
inline bool plantHostileEntry(QString const& path, HostileEntry kind, QString const& outside)
{
    if (!QDir().mkpath(QFileInfo(path).path()) || !QDir().mkpath(outside))
        return false;
    QString const target = outside + "/" + QString(path).replace('/', '_');
    switch (kind) {
    case HostileEntry::NamedPipe:
        return makeSpecialFile(path, SpecialFile::NamedPipe);
    case HostileEntry::Folder:
        return QDir().mkpath(path);
    case HostileEntry::LinkToOutsideFile: {
        QFile file(target);
        return file.open(QIODevice::WriteOnly) && QFile::link(target, path);
    }
    case HostileEntry::DanglingLink:
        return QFile::link(target, path);
    case HostileEntry::LinkToDevice:
        if (!specialFileUnavailable(SpecialFile::Device).isEmpty())
            return QFile::link(QStringLiteral("/dev/null"), path);
        return makeSpecialFile(target, SpecialFile::Device) && QFile::link(target, path);
    }
    return false;
}

// Each entry below `folder` (hidden ones too) by its relative path, with its kind, its link's
// target and a regular file's content: what must stay as it was.
inline std::map<QString, QString> entriesBelow(QString const& folder)
{
    std::map<QString, QString> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        QFileInfo const info = it.fileInfo();
        struct stat status {};
        ::lstat(QFile::encodeName(info.filePath()).constData(), &status);
        QString described = QStringLiteral("mode %1").arg(status.st_mode, 0, 8);
        if (info.isSymLink()) {
            described += " link to " + info.symLinkTarget();
        } else if (S_ISREG(status.st_mode)) {
            QFile file(info.filePath());
            described += " content " + (file.open(QIODevice::ReadOnly) ? file.readAll().toHex() : QByteArray("?"));
        } else if (S_ISCHR(status.st_mode)) {
            described += QStringLiteral(" device %1:%2").arg(major(status.st_rdev)).arg(minor(status.st_rdev));
        }
        entries[QDir(folder).relativeFilePath(info.filePath())] = described;
    }
    return entries;
}

} // namespace testsupport
