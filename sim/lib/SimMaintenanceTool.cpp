#include "SimMaintenanceTool.h"

#include "CheckedSave.h"
#include "GuardedPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sim {

namespace {

constexpr char kToolPath[] = "/opt/velmora/orvane/bin/vlm-maintenance";
constexpr char kCallsFile[] = "vlm-maintenance.calls";
constexpr char kVolumePath[] = "/usr/local/sbin/paudio-volume";
constexpr char kVolumeCallsFile[] = "paudio-volume.calls";
constexpr char kVolumeLevelFile[] = "paudio-volume.level";
// Far more than a level takes.
constexpr qint64 kMaxLevelBytes = 64;

// A text as one single-quoted shell word.
QByteArray shellWord(QString const& text)
{
    return "'" + QFile::encodeName(text).replace("'", "'\\''") + "'";
}

// Script lines that append the script's path and its arguments, tab-separated, to a file.
// The run's line goes to the file in one write: runs started together (detached clock commands)
// would otherwise interleave their pieces into one line. Only a regular file is appended to: a
// pipe would hold the run until the launcher's time limit, and a link would take the line
// wherever it leads.
QByteArray recordRunIn(QString const& callsFile)
{
    QByteArray const calls = shellWord(callsFile);
    return "run=$(printf '%s' \"$0\"; for argument in \"$@\"; do printf '\\t%s' \"$argument\"; done)\n"
           "if [ -L " + calls + " ] || { [ -e " + calls + " ] && [ ! -f " + calls + " ]; }; then\n"
           "  printf '%s: %s is not a regular file: the run is not recorded\\n' \"$0\" " + calls + " >&2\n"
           "else\n"
           "  printf '%s\\n' \"$run\" >> " + calls + "\n"
           "fi\n";
}

// Saves a file of the host's below the root the checked way, its folders made first; false and
// why when it could not.
bool saveBelowRoot(QString const& rootFolder, QString const& path, QByteArray const& content,
                   QFileDevice::Permissions permissions, QString& why)
{
    // A link among the folders on the way would take the file, and the folders made for it, out of
    // the root.
    if (!velmora::ecs::liesInside(path, rootFolder)) {
        why = path + " leads out of the root folder through a link: not written";
        return false;
    }
    // A file that already holds the content is left as it is: a checked save syncs the disk, which
    // would cost every start.
    QByteArray held;
    if (velmora::ecs::readWholeFile(path, velmora::ecs::FileOrigin::Root, content.size(), held) ==
            velmora::ecs::ReadFailure::None &&
        held == content && (QFileInfo(path).permissions() & permissions) == permissions)
        return true;
    QString const folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        why = "the folder " + folder + " cannot be made";
        return false;
    }
    velmora::ecs::SaveError error;
    if (velmora::ecs::saveFileChecked(path, content, &error, permissions))
        return true;
    why = error.reason.contains(path) ? error.reason : path + ": " + error.reason;
    return false;
}

bool writeScript(QString const& rootFolder, QString const& path, QByteArray const& body, QString& why)
{
    return saveBelowRoot(rootFolder, path, "#!/bin/sh\n" + body,
                         QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner, why);
}

void tell(QString* why, QString const& text)
{
    if (why)
        *why = text;
}

} // namespace

QString installMaintenanceTool(QString const& rootFolder, QString* why)
{
    QByteArray const tool =
        "# Stand-in for the maintenance tool: records the run, changes nothing on this machine.\n" +
        recordRunIn(QDir(rootFolder).filePath(kCallsFile)) +
        "if [ -n \"$" + QByteArray(kMaintenanceExitCodeVariable) + "\" ]; then exit \"$" +
        QByteArray(kMaintenanceExitCodeVariable) +
        "\"; fi\n"
        "[ \"$1\" = check_updates ] && exit 1\n"
        "exit 0\n";
    QByteArray const sudo = "# Stand-in for sudo: runs the command as the ordinary user.\n"
                            "[ \"$1\" = -n ] && shift\n"
                            "exec \"$@\"\n";
    QString const bin = QDir(rootFolder).filePath(QStringLiteral("sim-bin"));
    QString failure;
    if (!writeScript(rootFolder, QDir::cleanPath(rootFolder + QLatin1String(kToolPath)), tool, failure) ||
        !writeScript(rootFolder, QDir(bin).filePath(QStringLiteral("sudo")), sudo, failure)) {
        tell(why, failure);
        return {};
    }
    return bin;
}

namespace {

// The runs recorded in a calls file, one argument list a line, tab-separated.
QList<QStringList> recordedCalls(QString const& path)
{
    QByteArray recorded;
    velmora::ecs::readWholeFile(path, velmora::ecs::FileOrigin::Root, velmora::ecs::kNoSizeCap, recorded);
    QList<QStringList> calls;
    for (QByteArray const& line : recorded.split('\n')) {
        if (!line.isEmpty())
            calls << QString::fromLocal8Bit(line).split(QLatin1Char('\t'));
    }
    return calls;
}

} // namespace

QList<QStringList> maintenanceToolCalls(QString const& rootFolder)
{
    return recordedCalls(QDir(rootFolder).filePath(kCallsFile));
}

bool installVolumeCommand(QString const& rootFolder, std::optional<int> level, QString* why)
{
    QString const levelPath = QDir(rootFolder).filePath(kVolumeLevelFile);
    QByteArray const levelFile = shellWord(levelPath);
    // A new level goes to a fresh file beside the stored one, which then takes its place: a link
    // there is replaced, never written through.
    QByteArray const command =
        "# Stand-in for the volume command: records the run and keeps the level in a file.\n" +
        recordRunIn(QDir(rootFolder).filePath(kVolumeCallsFile)) +
        "if [ $# -gt 0 ]; then\n"
        "  new=$(mktemp " + shellWord(levelPath + ".XXXXXX") + ") || exit 1\n"
        "  printf '%s' \"$1\" > \"$new\" && mv -fT \"$new\" " + levelFile + " && exit 0\n"
        "  rm -f \"$new\"; exit 1\n"
        "fi\n"
        "if [ ! -f " + levelFile + " ]; then\n"
        "  printf '%s: %s is not a regular file, not read\\n' \"$0\" " + levelFile + " >&2; exit 1\n"
        "fi\n"
        "cat " + levelFile + "; echo\n";
    QString failure;
    if (!writeScript(rootFolder, QDir::cleanPath(rootFolder + QLatin1String(kVolumePath)), command, failure)) {
        tell(why, failure);
        return false;
    }
    if (!level) {
        // Read as the module reads the bridge's files: a pipe or a device in its place is never opened.
        QByteArray stored;
        velmora::ecs::ReadFailure const read =
            velmora::ecs::readWholeFile(levelPath, velmora::ecs::FileOrigin::Root, kMaxLevelBytes, stored);
        if (read == velmora::ecs::ReadFailure::None)
            return true;
        if (read != velmora::ecs::ReadFailure::Missing) {
            tell(why, levelPath + " is " + velmora::ecs::readFailureText(read));
            return false;
        }
    }
    if (!saveBelowRoot(rootFolder, levelPath, QByteArray::number(level.value_or(kInstalledVolumeLevel)),
                       QFile::ReadOwner | QFile::WriteOwner, failure)) {
        tell(why, failure);
        return false;
    }
    return true;
}

QList<QStringList> volumeCommandCalls(QString const& rootFolder)
{
    QList<QStringList> calls = recordedCalls(QDir(rootFolder).filePath(kVolumeCallsFile));
    for (QStringList& call : calls)
        call.removeFirst();
    return calls;
}

} // namespace sim
