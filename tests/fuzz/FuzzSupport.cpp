/*
 * Gives the fuzz targets one Qt application per process, with resources registered and log output
 * discarded, and a scratch directory that lasts the whole run. initialize must come first;
 * freshFolder then empties the same input subfolder on each call, so files from one input never
 * reach the next.
 */
#include "FuzzSupport.h"

#include "core/Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>


namespace fuzzsupport {

namespace {

QTemporaryDir& scratch()
{
    // Created on first use, and removed with everything under it when statics are destroyed at
    // exit.
    static QTemporaryDir dir;
    return dir;
}

// Swallows every Qt message so malformed inputs do not flood the output.
void dropMessages(QtMsgType, QMessageLogContext const&, QString const&) {}

} // namespace

void initialize()
{
    // Never destroyed: the process ends with it, after Qt's own globals are gone.
    static QCoreApplication* application = nullptr;
    // Later calls return at once, so targets can call this for every input.
    if (application)
        return;
    // Static because QCoreApplication needs argc and argv to stay valid for as long as it lives.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    application = new QCoreApplication(argc, argv);
    qInstallMessageHandler(dropMessages);
    velmora::ecs::registerResources();
}

QString freshFolder()
{
    QString const path = scratch().filePath("input");
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

void writeFile(QString const& path, std::uint8_t const* data, std::size_t size)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // If the file cannot be opened, nothing is written and no error is reported.
    if (file.open(QIODevice::WriteOnly))
        file.write(reinterpret_cast<char const*>(data), static_cast<qint64>(size));
}

} // namespace fuzzsupport
