#include "ConfigurationFiles.h"

#include "core/CheckedSave.h"
#include "core/DamagedFiles.h"
#include "core/JsonFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <cstdio>

namespace velmora::ecs::settings::configfiles {

namespace {

// Far more than any of the configuration's files holds.
constexpr qint64 kMaxConfigurationFileBytes = 16 << 20;

// Hidden names beside a folder, while it is being replaced.
QString const kSaving = QStringLiteral(".saving");
QString const kOld = QStringLiteral(".old");
QString const kDeleting = QStringLiteral(".deleting");
QString const kIncoming = QStringLiteral(".incoming");
QString const kJournal = QStringLiteral(".journal");

QString withoutSeparator(QString path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

// The hidden entry beside `path` named after it with the suffix.
QString beside(QString const& path, QString const& suffix)
{
    QFileInfo const info(path);
    return info.path() + "/." + info.fileName() + suffix;
}

bool exists(QString const& path)
{
    QFileInfo const info(path);
    return info.exists() || info.isSymLink();
}

// Removes a file, a link or a folder with its content, never what a link points to.
bool removeEntry(QString const& path)
{
    QFileInfo const info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isSymLink() || !info.isDir())
        return QFile::remove(path);
    return QDir(path).removeRecursively();
}

// One rename, replacing a file of that name.
bool renameOver(QString const& from, QString const& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Copies one file so that the target is either the old or the complete new file.
bool copyAtomically(QString const& source, QString const& target)
{
    QByteArray bytes;
    return readRootFile(source, kMaxConfigurationFileBytes, bytes) == ReadFailure::None
           && saveFileChecked(target, bytes);
}

Outcome copyFiles(QString const& source, QString const& target, QStringList* names = nullptr)
{
    for (QFileInfo const& file : plainFiles(source)) {
        if (!copyAtomically(file.absoluteFilePath(), target + "/" + file.fileName()))
            return {Outcome::Copy, file.absoluteFilePath()};
        if (names)
            names->append(file.fileName());
    }
    return {};
}

bool writeJournal(QString const& journal, QStringList const& names)
{
    return saveFileChecked(journal, QJsonDocument(QJsonArray::fromStringList(names)).toJson());
}

// The names of a written journal; false when it is not a list of names.
bool readJournal(QString const& journal, QStringList& names)
{
    QByteArray bytes;
    if (readRootFile(journal, kMaxConfigurationFileBytes, bytes) != ReadFailure::None)
        return false;
    QJsonDocument const document = QJsonDocument::fromJson(bytes);
    if (!document.isArray())
        return false;
    for (QJsonValue const& name : document.array()) {
        QString const text = name.toString();
        if (text.isEmpty() || text.contains('/') || text == "." || text == "..")
            return false;
        names.append(text);
    }
    return true;
}

// Moves the staged files in and removes the current files that the journal does not name; may be
// repeated until it succeeds.
bool applyJournal(QString const& current, QString const& incoming, QString const& journal,
                  QStringList const& names)
{
    for (QString const& name : names) {
        QString const staged = incoming + "/" + name;
        if (exists(staged) && !renameOver(staged, current + "/" + name))
            return false;
    }
    for (QFileInfo const& file : plainFiles(current)) {
        if (!names.contains(file.fileName()) && !QFile::remove(file.absoluteFilePath()))
            return false;
    }
    QFile::remove(journal);
    removeEntry(incoming);
    return true;
}

} // namespace

QFileInfoList plainFiles(QString const& folder)
{
    QFileInfoList files;
    for (QFileInfo const& file : QDir(folder).entryInfoList(
             QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
        if (!isDamagedName(file.fileName()))
            files.append(file);
    }
    return files;
}

bool isLink(QString const& path)
{
    return QFileInfo(withoutSeparator(path)).isSymLink();
}

QString firstLink(QString const& folder)
{
    for (QFileInfo const& entry :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.isSymLink())
            return entry.absoluteFilePath();
    }
    return {};
}

Outcome saveConfiguration(QString const& current, QString const& target)
{
    QString const folder = withoutSeparator(target);
    QString const staging = beside(folder, kSaving);
    QString const old = beside(folder, kOld);
    removeEntry(staging);
    if (!QDir().mkdir(staging))
        return {Outcome::Create, {}};
    Outcome const copied = copyFiles(current, staging);
    if (!copied || !removeEntry(old)) {
        removeEntry(staging);
        return copied ? Outcome{Outcome::Remove, {}} : copied;
    }
    // The old folder goes aside only once the new one is complete: recovery finishes the swap.
    bool const hadOld = exists(folder);
    if (hadOld && !renameOver(folder, old)) {
        removeEntry(staging);
        return {Outcome::Remove, {}};
    }
    if (!renameOver(staging, folder)) {
        if (hadOld)
            renameOver(old, folder);
        removeEntry(staging);
        return {Outcome::Create, {}};
    }
    removeEntry(old);
    return {};
}

bool removeConfiguration(QString const& target)
{
    QString const folder = withoutSeparator(target);
    QString const aside = beside(folder, kDeleting);
    removeEntry(aside);
    return renameOver(folder, aside) && removeEntry(aside);
}

Outcome replaceCurrentFiles(QString const& current, QString const& source)
{
    QString const folder = withoutSeparator(current);
    QString const incoming = beside(folder, kIncoming);
    QString const journal = beside(folder, kJournal);
    recoverCurrentFiles(folder);
    if (exists(journal)) // an earlier replacement that cannot be finished
        return {Outcome::Remove, {}};
    removeEntry(incoming);
    if (!QDir().mkdir(incoming))
        return {Outcome::Create, {}};
    QStringList names;
    if (!source.isEmpty()) {
        Outcome const copied = copyFiles(source, incoming, &names);
        if (!copied) {
            removeEntry(incoming);
            return copied;
        }
    }
    // The commit point: from here on the replacement is finished, if need be at the next start.
    if (!writeJournal(journal, names)) {
        removeEntry(incoming);
        return {Outcome::Create, {}};
    }
    return applyJournal(folder, incoming, journal, names) ? Outcome{} : Outcome{Outcome::Remove, {}};
}

void recoverConfigurations(QString const& configs)
{
    QSet<QString> interrupted;
    for (QString const& entry : QDir(configs).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                        | QDir::NoDotAndDotDot)) {
        for (QString const& suffix : {kSaving, kOld, kDeleting}) {
            if (entry.startsWith('.') && entry.endsWith(suffix) && entry.size() > suffix.size() + 1)
                interrupted.insert(entry.mid(1, entry.size() - 1 - suffix.size()));
        }
    }
    for (QString const& name : interrupted) {
        QString const folder = withoutSeparator(configs) + "/" + name;
        QString const staging = beside(folder, kSaving);
        QString const old = beside(folder, kOld);
        // Killed between the two renames: the staged folder was complete.
        if (!exists(folder) && exists(old))
            renameOver(exists(staging) ? staging : old, folder);
        removeEntry(staging);
        removeEntry(old);
        removeEntry(beside(folder, kDeleting));
    }
}

void recoverCurrentFiles(QString const& current)
{
    QString const folder = withoutSeparator(current);
    QString const incoming = beside(folder, kIncoming);
    QString const journal = beside(folder, kJournal);
    QStringList names;
    if (exists(journal) && readJournal(journal, names)) {
        applyJournal(folder, incoming, journal, names);
        return;
    }
    QFile::remove(journal);
    removeEntry(incoming);
}

} // namespace velmora::ecs::settings::configfiles
