#include "SimInstallation.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace sim {

namespace {

// Copies every file below `source` to the same place below `target`.
void copyTree(QString const& source, QString const& target)
{
    QDir const from(source);
    QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QString const file = files.next();
        QString const copy = target + "/" + from.relativeFilePath(file);
        QDir().mkpath(QFileInfo(copy).absolutePath());
        if (!QFile::exists(copy))
            QFile::copy(file, copy);
    }
}

} // namespace

void installDocumentation(QString const& rootFolder, QString const& displayName)
{
    QString const share = rootFolder + "/opt/velmora/orvane/share";
    copyTree(QStringLiteral(ECS_SIM_SHARE_DIR "/help"), share + "/help");
    // Texts of the project's own, and those taken from the Debian packages by the build.
    copyTree(QStringLiteral(ECS_SIM_SHARE_DIR "/licenses"), share + "/licenses/" + displayName);
    copyTree(QStringLiteral(ECS_SIM_PACKAGE_LICENSES_DIR), share + "/licenses/" + displayName);
    // The installation's variable-data folder, in which the module makes its screenshots folder.
    QDir().mkpath(rootFolder + "/opt/velmora/orvane/var");
}

} // namespace sim
