#include "SimMaintenanceTool.h"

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

// A text as one single-quoted shell word.
QByteArray shellWord(QString const& text)
{
    return "'" + QFile::encodeName(text).replace("'", "'\\''") + "'";
}

// Script lines that append the script's path and its arguments, tab-separated, to a file.
// The run's line goes to the file in one write: runs started together (detached clock commands)
// would otherwise interleave their pieces into one line.
QByteArray recordRunIn(QString const& callsFile)
{
    return "run=$(printf '%s' \"$0\"; for argument in \"$@\"; do printf '\\t%s' \"$argument\"; done)\n"
           "printf '%s\\n' \"$run\" >> " +
           shellWord(callsFile) + "\n";
}

bool writeScript(QString const& path, QByteArray const& body)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    bool const written = script.write("#!/bin/sh\n" + body) == body.size() + 10;
    script.close();
    return written && script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

QString installMaintenanceTool(QString const& rootFolder)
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
    if (!writeScript(QDir::cleanPath(rootFolder + QLatin1String(kToolPath)), tool) ||
        !writeScript(QDir(bin).filePath(QStringLiteral("sudo")), sudo))
        return {};
    return bin;
}

namespace {

// The runs recorded in a calls file, one argument list a line, tab-separated.
QList<QStringList> recordedCalls(QString const& path)
{
    QFile file(path);
    QList<QStringList> calls;
    if (!file.open(QIODevice::ReadOnly))
        return calls;
    for (QByteArray const& line : file.readAll().split('\n')) {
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

bool installVolumeCommand(QString const& rootFolder, int initialLevel)
{
    QByteArray const level = shellWord(QDir(rootFolder).filePath(kVolumeLevelFile));
    QByteArray const command =
        "# Stand-in for the volume command: records the run and keeps the level in a file.\n" +
        recordRunIn(QDir(rootFolder).filePath(kVolumeCallsFile)) +
        "if [ $# -gt 0 ]; then printf '%s' \"$1\" > " + level + "; exit 0; fi\n"
        "cat " + level + "; echo\n";
    QFile levelFile(QDir(rootFolder).filePath(kVolumeLevelFile));
    return writeScript(QDir::cleanPath(rootFolder + QLatin1String(kVolumePath)), command) &&
           levelFile.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           levelFile.write(QByteArray::number(initialLevel)) > 0;
}

QList<QStringList> volumeCommandCalls(QString const& rootFolder)
{
    QList<QStringList> calls = recordedCalls(QDir(rootFolder).filePath(kVolumeCallsFile));
    for (QStringList& call : calls)
        call.removeFirst();
    return calls;
}

} // namespace sim
