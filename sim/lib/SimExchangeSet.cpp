#include "SimExchangeSet.h"

#include "Archiver.h"
#include "SimIso8211.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace sim {

namespace {

constexpr char kCatalogue[] = "CATALOG.031";

// The folder holding the catalogue: the folder itself, else the first one below it.
QString catalogueFolder(QString const& folder)
{
    if (QFileInfo(folder + "/" + kCatalogue).isFile())
        return folder;
    QDirIterator it(folder, {kCatalogue}, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    return it.hasNext() ? QFileInfo(it.next()).absolutePath() : QString();
}

std::optional<std::vector<iso8211::CatalogueEntry>> catalogueOf(QString const& folder, QString& error)
{
    QFile file(folder + "/" + kCatalogue);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.fileName() + ": cannot be read";
        return std::nullopt;
    }
    auto entries = iso8211::readCatalogue(file.readAll(), error);
    if (!entries)
        error = file.fileName() + ": " + error;
    return entries;
}

bool isBaseCell(iso8211::CatalogueEntry const& entry)
{
    return entry.implementation == "BIN" && entry.file.endsWith(".000", Qt::CaseInsensitive);
}

// The listed file below the catalogue's folder; empty for a path that leaves it.
QString listedFile(QString const& folder, QString const& listed)
{
    QString const relative = QDir::cleanPath(QString(listed).replace('\\', '/'));
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative == ".." || relative.startsWith("../"))
        return {};
    return folder + "/" + relative;
}

} // namespace

bool SimExchangeSet::isExchangeSetFolder(QString const& folder)
{
    if (!QFileInfo(folder + "/" + kCatalogue).isFile())
        return false;
    QString error;
    auto const entries = catalogueOf(folder, error);
    if (!entries)
        return false;
    return std::any_of(entries->begin(), entries->end(), [&](iso8211::CatalogueEntry const& entry) {
        return isBaseCell(entry) && QFileInfo(listedFile(folder, entry.file)).isFile();
    });
}

bool SimExchangeSet::open(QString const& path, QString& error)
{
    QFileInfo const info(path);
    if (info.isDir())
        return readCatalogue(catalogueFolder(info.absoluteFilePath()), error);
    if (!info.isFile()) {
        error = path + ": no such folder or archive";
        return false;
    }
    m_extracted = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/enc-install-XXXXXX");
    if (!m_extracted->isValid()) {
        error = "no temporary folder for " + path;
        return false;
    }
    Archiver archiver;
    if (archiver.extractArchive(path.toStdWString(), m_extracted->path().toStdWString(), {}) != 0) {
        error = path + ": the archive cannot be extracted: "
            + QString::fromStdString(archiver.lastResult().message).trimmed();
        return false;
    }
    return readCatalogue(catalogueFolder(m_extracted->path()), error);
}

bool SimExchangeSet::readCatalogue(QString const& folder, QString& error)
{
    if (folder.isEmpty()) {
        error = QString("no ") + kCatalogue + " in the exchange set";
        return false;
    }
    auto const entries = catalogueOf(folder, error);
    if (!entries)
        return false;
    for (iso8211::CatalogueEntry const& entry : *entries) {
        if (!isBaseCell(entry))
            continue;
        Cell cell;
        cell.file = listedFile(folder, entry.file);
        cell.name = QFileInfo(QString(entry.file).replace('\\', '/')).completeBaseName();
        QFile file(cell.file);
        if (cell.file.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            cell.error = entry.file + ": listed in the catalogue but missing";
        } else if (!entry.crc.isEmpty() && entry.crc.compare(iso8211::crcText(file.readAll()), Qt::CaseInsensitive) != 0) {
            cell.crcMatches = false;
            cell.error = entry.file + ": CRC mismatch";
        } else {
            file.close();
            cell.content = readS57Cell(cell.file, {}, cell.error);
        }
        m_cells.push_back(std::move(cell));
    }
    if (m_cells.empty()) {
        error = folder + "/" + kCatalogue + ": lists no cells";
        return false;
    }
    return true;
}

} // namespace sim
