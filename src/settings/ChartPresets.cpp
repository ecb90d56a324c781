/*
 * Keeps a map from preset name to file path, filled by readList from a standard folder, which must
 * exist, and a user folder, which is created when missing. Standard files are listed unchecked.
 * User files are listed only when their version is current; outdated ones are deleted, and
 * unreadable ones stay on disk unlisted. User files are inserted after the standard ones, so a
 * user file with a standard name takes that entry. read and remove look names up in that map, so
 * they see only what the last readList found. write refuses standard names, unsafe names, links
 * and paths outside the user folder, and stamps the version.
 */
#include "ChartPresets.h"

#include "core/CheckedSave.h"
#include "core/GuardedPaths.h"
#include "core/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

#include <cmath>
#include <limits>

using namespace velmora::logger;

namespace velmora::ecs::settings {

namespace {

// Stamped into every saved preset. presetVersion accepts any whole number from 1 up as current, so
// a file stamped 2 is also listed.
constexpr int kPresetVersion = 1;
constexpr int kMaxNameLength = 64;
QString const kSuffix = QStringLiteral(".json");

// Far more than a preset holds.
constexpr qint64 kMaxPresetBytes = 1 << 20;

// The preset file's text up to its first NUL byte, read as every file is; false (logged) when it
// cannot be read.
bool readText(QString const& path, QByteArray& text)
{
    ReadFailure const failure = readWholeFile(path, FileOrigin::Root, kMaxPresetBytes, text);
    if (failure != ReadFailure::None) {
        ECS_LOG_ERROR(ERROR) << "Failed to open preset file " << path << ": " << readFailureText(failure);
        return false;
    }
    int const nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);
    return true;
}

QStringList presetFiles(QString const& folder)
{
    QStringList files;
    if (folder.isEmpty()) // no folder, not the working folder
        return files;
    for (QFileInfo const& info : QDir(folder).entryInfoList({"*" + kSuffix}, QDir::Files, QDir::Name))
        files << info.absoluteFilePath();
    return files;
}

QString presetName(QString const& path)
{
    QString const fileName = QFileInfo(path).fileName();
    // Example: "/p/Night.json" gives "Night". Paths come from the *.json filter, so the suffix is
    // always there to cut.
    return fileName.left(fileName.size() - kSuffix.size());
}

} // namespace

ChartPresets::ChartPresets(QString userFolder, QString standardFolder)
    : m_userFolder(std::move(userFolder)), m_standardFolder(std::move(standardFolder))
{
}

QStringList const& ChartPresets::standardNames()
{
    // These names are reserved: write refuses them without logging.
    static QStringList const names{"Base", "Standard", "Full"};
    return names;
}

bool ChartPresets::isValidName(QString const& name)
{
    // The name is joined straight into a path in write, so "../x", ".hidden", "a/b" or a
    // 65-character name are refused.
    if (name.isEmpty() || name.size() > kMaxNameLength || name.startsWith('.') ||
        name.contains("..") || name.contains('/') || name.contains('\\'))
        return false;
    for (QChar const c : name) {
        // Control and format characters, such as a newline or a zero-width joiner, are refused
        // too.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return false;
    }
    return true;
}

ChartPresets::Version ChartPresets::presetVersion(QFile& file)
{
    QByteArray text;
    if (!readText(file.fileName(), text))
        return Version::Unreadable;
    QJsonDocument const doc = QJsonDocument::fromJson(text);
    if (doc.isNull()) {
        ECS_LOG_ERROR(ERROR) << "invalid json document";
        return Version::Unreadable;
    }
    // A document whose top level is not an object yields an empty object here, so it has no
    // version and counts as Outdated.
    QJsonValue const version = doc.object().value("version");
    // Presets from before versions were counted carry none; they are of an older layout.
    if (version.isUndefined())
        return Version::Outdated;
    // Examples: 1 gives Current, while 1.5, 0 and the string "1" give Unreadable, the last because
    // isDouble is false.
    double const number = version.toDouble(0.0);
    bool const whole = version.isDouble() && number == std::floor(number);
    if (whole && number >= 1.0 && number <= std::numeric_limits<int>::max())
        return Version::Current;
    // A damaged version says nothing about the preset's age: kept for a person to look at.
    return Version::Unreadable;
}

bool ChartPresets::isPresetVersionLast(QFile& file)
{
    return presetVersion(file) == Version::Current;
}

bool ChartPresets::readList()
{
    // Cleared first, so a missing standard folder leaves the list empty.
    m_presets.clear();
    if (!QDir(m_standardFolder).exists()) {
        ECS_LOG_ERROR(ERROR) << "Standart presets dir is not exist";
        return false;
    }
    if (!QDir(m_userFolder).exists())
        QDir().mkdir(m_userFolder);
    for (QString const& path : presetFiles(m_standardFolder))
        m_presets.insert(presetName(path), path);
    for (QString const& path : presetFiles(m_userFolder)) {
        QFile file(path);
        switch (presetVersion(file)) {
        case Version::Current:
            m_presets.insert(presetName(path), path);
            break;
        case Version::Outdated:
            ECS_LOG(INFO) << "removing preset of an old version: " << path;
            // An outdated user preset is deleted from disk, not just left out of the list.
            file.remove();
            break;
        case Version::Unreadable:
            // Kept for the operator or the service engineer to look at.
            ECS_LOG(WARNING) << "preset skipped, its version or text is unreadable: " << path;
            break;
        }
    }
    return true;
}

bool ChartPresets::read(QString const& name, QJsonDocument& doc) const
{
    // An unknown name gives an empty path, which fails the exists check and is logged.
    QFile file(m_presets.value(name));
    if (!file.exists()) {
        ECS_LOG_ERROR(ERROR) << "Preset file not exist";
        return false;
    }
    QByteArray text;
    if (!readText(file.fileName(), text))
        return false;
    doc = QJsonDocument::fromJson(text);
    if (doc.isNull()) {
        ECS_LOG_ERROR(ERROR) << "invalid json document";
        return false;
    }
    return true;
}

bool ChartPresets::isInsideUserFolder(QString const& path) const
{
    // The canonical path is empty when the folder does not exist, and then no path counts as
    // inside it.
    QString const folder = QDir(m_userFolder).canonicalPath();
    // Only files directly in the folder pass. A subfolder, or a parent that resolves elsewhere
    // through a link, fails.
    return !folder.isEmpty() && QFileInfo(path).absoluteDir().canonicalPath() == folder;
}

bool ChartPresets::write(QString const& name, QJsonDocument const& doc) const
{
    if (standardNames().contains(name))
        return false;
    if (!isValidName(name)) {
        ECS_LOG(ERROR) << "invalid preset name: " << name;
        return false;
    }
    if (!QDir(m_userFolder).exists())
        QDir().mkdir(m_userFolder);
    // The folder string is joined with no separator added, so m_userFolder is expected to end with
    // one.
    QString const path = m_userFolder + name + kSuffix;
    // QSaveFile would replace the file a link points to, wherever that lies.
    if (QFileInfo(path).isSymLink()) {
        ECS_LOG(ERROR) << "preset is a link, not replaced: " << path;
        return false;
    }
    if (!isInsideUserFolder(path)) {
        ECS_LOG(ERROR) << "preset outside its folder: " << path;
        return false;
    }
    QJsonObject content = doc.object();
    // Replaces any version the caller's document carried.
    content.insert("version", kPresetVersion);
    SaveError error;
    // saveFileChecked fills `error`, whose `opened` tells a failed write from a failed open.
    if (saveFileChecked(path, QJsonDocument(content).toJson(QJsonDocument::Indented), &error))
        return true;
    if (error.opened)
        ECS_LOG(ERROR) << "failed to write preset: " << path << ": " << error.reason;
    else
        ECS_LOG_ERROR(ERROR) << "Failed to open file to save chart Settings";
    return false;
}

bool ChartPresets::remove(QString const& name) const
{
    auto const found = m_presets.find(name);
    if (found == m_presets.end())
        return false;
    // Standard presets lie in the other folder, so they fail this check and stay on disk.
    if (!isInsideUserFolder(found.value())) {
        ECS_LOG(ERROR) << "standard preset cannot be removed: " << name;
        return false;
    }
    return QFile::remove(found.value());
}

} // namespace velmora::ecs::settings
