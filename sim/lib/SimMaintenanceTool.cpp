#include "SimMaintenanceTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sim {

namespace {

constexpr char kToolPath[] = "/opt/velmora/orvane/bin/vlm-maintenance";
constexpr char kCallsFile[] = "vlm-maintenance.calls";

// A text as one single-quoted shell word.
QByteArray shellWord(QString const& text)
{
    return "'" + QFile::encodeName(text).replace("'", "'\\''") + "'";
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
        "# Stand-in for the maintenance tool: records the run, changes nothing on this machine.\n"
        "{ printf '%s' \"$0\"; for argument in \"$@\"; do printf '\\t%s' \"$argument\"; done; printf '\\n'; } >> " +
        shellWord(QDir(rootFolder).filePath(kCallsFile)) +
        "\n"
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

QList<QStringList> maintenanceToolCalls(QString const& rootFolder)
{
    QFile file(QDir(rootFolder).filePath(kCallsFile));
    QList<QStringList> calls;
    if (!file.open(QIODevice::ReadOnly))
        return calls;
    for (QByteArray const& line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            calls << QString::fromLocal8Bit(line).split(QLatin1Char('\t'));
    }
    return calls;
}

} // namespace sim
