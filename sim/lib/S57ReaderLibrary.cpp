/*
 * Finds the S-57 reader shared library, loads it once per process and passes cell and
 * feature-state reads to the two functions it exports. instance() builds the single object from
 * the file readerLibraryFile picks. The constructor either resolves both entry points or records
 * why it could not, and the read methods check loaded() before they call through the pointers.
 */
#include "S57ReaderLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace sim {

namespace {

// The folder of the running program: /proc/self/exe works in every program that links the
// stand-ins, with or without an application object.
QString programFolder()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}

QString readerLibraryFile()
{
    // A copy of the library beside the program is preferred over the build's path.
    QString const beside = QDir(programFolder()).filePath(QLatin1String(S57ReaderLibrary::kFileName));
    if (QFileInfo::exists(beside))
        return beside;
#ifdef ECS_SIM_S57_LIBRARY
    if (QFileInfo::exists(QStringLiteral(ECS_SIM_S57_LIBRARY)))
        return QStringLiteral(ECS_SIM_S57_LIBRARY);
#endif
    // When neither file exists, the path beside the program is kept, so the dlopen failure names
    // that path.
    return beside;
}

} // namespace

S57ReaderLibrary const& S57ReaderLibrary::instance()
{
    // A function-local static is initialised once and concurrent first callers wait for it. A
    // failed load is kept and never retried.
    static S57ReaderLibrary const library(readerLibraryFile());
    return library;
}

S57ReaderLibrary::S57ReaderLibrary(QString const& file)
{
    QString const failure = QStringLiteral("the S-57 reader library could not be loaded: ");
    // Never closed (no dlclose): GDAL's drivers and caches stay registered until the process ends.
    void* const handle = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        m_error = failure + QString::fromLocal8Bit(dlerror());
        return;
    }
    auto const readCell = reinterpret_cast<S57ReadCell>(dlsym(handle, kS57ReadCellEntry));
    auto const readFeatureStates = reinterpret_cast<S57ReadFeatureStates>(dlsym(handle, kS57ReadFeatureStatesEntry));
    if (!readCell || !readFeatureStates) {
        // Names the first missing entry point it finds, which is the cell reader when both are
        // missing.
        m_error = failure + file + QStringLiteral(": no entry point %1")
                                       .arg(QLatin1String(readCell ? kS57ReadFeatureStatesEntry : kS57ReadCellEntry));
        return;
    }
    m_readCell = readCell;
    m_readFeatureStates = readFeatureStates;
}

bool S57ReaderLibrary::readCell(QString const& path, bool applyUpdates, S57CellContent& content, QString& error) const
{
    if (!loaded()) {
        error = m_error;
        return false;
    }
    return m_readCell(&path, applyUpdates, &content, &error);
}

bool S57ReaderLibrary::readFeatureStates(QString const& path, S57FeatureStates& states) const
{
    // Sets no error text: a caller that needs the reason reads loadError().
    return loaded() && m_readFeatureStates(&path, &states);
}

} // namespace sim
