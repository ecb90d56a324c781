#include "SimExchangeSet.h"

#include "Archiver.h"
#include "GuardedPaths.h"
#include "SimEncStore.h"
#include "SimIso8211.h"
#include "SimS57Update.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <unordered_set>

namespace sim {

namespace {

constexpr char kCatalogue[] = "CATALOG.031";
// Some 80,000 entries: more than any exchange set lists, and read within a moment.
constexpr qint64 kLargestCatalogue = 8 << 20;
// An ENC data set file holds at most 5 MB by its product specification; the rest is room for a
// producer's overrun. A larger file is refused before it is read: a crafted one of some tens of
// megabytes would hold the installation for half a minute and half a gigabyte.
constexpr qint64 kLargestCellFile = 8 << 20;

// The folder holding the catalogue: the folder itself, else the first one below it.
QString catalogueFolder(QString const& folder)
{
    if (QFileInfo(folder + "/" + kCatalogue).isFile())
        return folder;
    QDirIterator it(folder, {kCatalogue}, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    return it.hasNext() ? QFileInfo(it.next()).absolutePath() : QString();
}

// The catalogue in the folder; `name` is how lines name it.
std::optional<std::vector<iso8211::CatalogueEntry>> catalogueOf(QString const& folder, QString const& name,
                                                                 QString& error)
{
    QFile file;
    if (velmora::ecs::ReadFailure const failure = velmora::ecs::openForReading(
            folder + "/" + kCatalogue, file, velmora::ecs::FileOrigin::Medium, velmora::ecs::kNoSizeCap);
        failure != velmora::ecs::ReadFailure::None) {
        error = name + ": " + velmora::ecs::readFailureText(failure);
        return std::nullopt;
    }
    QByteArray const bytes = file.size() > kLargestCatalogue ? QByteArray() : file.read(kLargestCatalogue + 1);
    if (file.size() > kLargestCatalogue || bytes.size() > kLargestCatalogue) {
        error = name + ": too large for a catalogue";
        return std::nullopt;
    }
    auto entries = iso8211::readCatalogue(bytes, error);
    if (!entries)
        error = name + ": " + error;
    return entries;
}

// A base cell or an update file.
bool isCellFile(iso8211::CatalogueEntry const& entry)
{
    return entry.implementation == "BIN" && SimEncStore::updateNumberOf(QString(entry.file).replace('\\', '/')) >= 0;
}

// The listed file below the catalogue's folder; empty for a path that leaves it.
QString listedFile(QString const& folder, QString const& listed)
{
    QString const relative = QDir::cleanPath(QString(listed).replace('\\', '/'));
    if (relative.isEmpty() || QDir::isAbsolutePath(relative) || relative == ".." || relative.startsWith("../"))
        return {};
    return folder + "/" + relative;
}

// Why a listed file may not be installed from the medium: a link (the file or a folder on its way
// from the catalogue's folder) or a path that resolves outside that folder would let the medium
// hand over any file of the system. Empty when it may.
QString linkRefusal(QString const& folder, QString const& file)
{
    QString const base = QFileInfo(folder).canonicalFilePath();
    for (QString path = file; path.size() > folder.size(); path = QFileInfo(path).path()) {
        if (QFileInfo(path).isSymLink())
            return path.mid(folder.size() + 1) + ": a link, not installed";
    }
    QString const resolved = QFileInfo(file).canonicalFilePath();
    if (!resolved.isEmpty() && (base.isEmpty() || !resolved.startsWith(base + "/")))
        return file.mid(folder.size() + 1) + ": lies outside the exchange set, not installed";
    return {};
}

} // namespace

bool SimExchangeSet::isExchangeSetFolder(QString const& folder)
{
    if (!QFileInfo(folder + "/" + kCatalogue).isFile())
        return false;
    QString error;
    auto const entries = catalogueOf(folder, kCatalogue, error);
    if (!entries)
        return false;
    // A file listed many times is looked at once.
    std::unordered_set<QString> looked;
    return std::any_of(entries->begin(), entries->end(), [&](iso8211::CatalogueEntry const& entry) {
        if (!isCellFile(entry))
            return false;
        QString const file = listedFile(folder, entry.file);
        return looked.insert(file).second && QFileInfo(file).isFile() && linkRefusal(folder, file).isEmpty();
    });
}

bool SimExchangeSet::open(QString const& path, QString& error)
{
    QFileInfo const info(path);
    if (info.isDir())
        return readCatalogue(info.absoluteFilePath(), catalogueFolder(info.absoluteFilePath()), error);
    // An archive is named as the scan's list names it.
    QString const shown = velmora::ecs::shownMediaPath(path);
    QFile archive;
    velmora::ecs::ReadFailure const failure =
        velmora::ecs::openForReading(path, archive, velmora::ecs::FileOrigin::Medium, velmora::ecs::kNoSizeCap);
    if (failure == velmora::ecs::ReadFailure::Missing) {
        error = shown + ": no such folder or archive";
        return false;
    }
    if (failure != velmora::ecs::ReadFailure::None) {
        error = shown + ": " + velmora::ecs::readFailureText(failure);
        return false;
    }
    m_extracted = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/enc-install-XXXXXX");
    if (!m_extracted->isValid()) {
        error = "no temporary folder for " + shown;
        return false;
    }
    Archiver archiver;
    if (archiver.extractArchive(archive.handle(), m_extracted->path().toStdWString(), {}) != 0) {
        error = shown + ": the archive cannot be extracted: "
            + QString::fromStdString(archiver.lastResult().message).trimmed();
        return false;
    }
    return readCatalogue(m_extracted->path(), catalogueFolder(m_extracted->path()), error);
}

bool SimExchangeSet::readCatalogue(QString const& root, QString const& folder, QString& error)
{
    if (folder.isEmpty()) {
        error = QString("no ") + kCatalogue + " in the exchange set";
        return false;
    }
    QString const catalogue = QDir(root).relativeFilePath(folder + "/" + kCatalogue);
    auto const entries = catalogueOf(folder, catalogue, error);
    if (!entries)
        return false;
    // How often each file is listed: a file is read once however often the catalogue lists it.
    std::map<QString, int> listings;
    for (iso8211::CatalogueEntry const& entry : *entries) {
        if (!isCellFile(entry))
            continue;
        Cell cell;
        cell.listed = QString(entry.file).replace('\\', '/');
        if (++listings[QDir::cleanPath(cell.listed)] > 1)
            continue;
        cell.name = QFileInfo(cell.listed).completeBaseName();
        cell.fileUpdate = SimEncStore::updateNumberOf(cell.listed);
        QString const source = listedFile(folder, entry.file);
        std::optional<QByteArray> const bytes = readListedFile(folder, source, cell);
        if (bytes && !entry.crc.isEmpty() && entry.crc.compare(iso8211::crcText(*bytes), Qt::CaseInsensitive) != 0) {
            cell.crcMatches = false;
            cell.error = cell.listed + ": CRC mismatch";
        } else if (bytes) {
            cell.file = privateCopy(folder, source, *bytes);
            if (cell.file.isEmpty())
                cell.error = cell.listed + ": cannot be copied for reading";
            else
                readCell(cell, *bytes);
        }
        m_cells.push_back(std::move(cell));
    }
    for (auto const& [listed, times] : listings) {
        if (times > 1)
            m_notes << listed + ": listed " + QString::number(times) + " times in the catalogue, read once";
    }
    std::stable_sort(m_cells.begin(), m_cells.end(), [](Cell const& a, Cell const& b) {
        return std::pair(a.name, a.fileUpdate) < std::pair(b.name, b.fileUpdate);
    });
    if (m_cells.empty()) {
        error = catalogue + ": lists no cells";
        return false;
    }
    return true;
}

std::optional<QByteArray> SimExchangeSet::readListedFile(QString const& folder, QString const& file, Cell& cell)
{
    if (file.isEmpty()) {
        cell.error = cell.listed + ": listed in the catalogue but missing";
        return std::nullopt;
    }
    if (QString const refusal = linkRefusal(folder, file); !refusal.isEmpty()) {
        cell.error = refusal;
        return std::nullopt;
    }
    QFile opened;
    velmora::ecs::ReadFailure const failure =
        velmora::ecs::openForReading(file, opened, velmora::ecs::FileOrigin::Medium, velmora::ecs::kNoSizeCap);
    if (failure == velmora::ecs::ReadFailure::Missing) {
        cell.error = cell.listed + ": listed in the catalogue but missing";
        return std::nullopt;
    }
    if (failure != velmora::ecs::ReadFailure::None) {
        cell.error = cell.listed + ": " + velmora::ecs::readFailureText(failure);
        return std::nullopt;
    }
    QByteArray bytes = opened.size() > kLargestCellFile ? QByteArray() : opened.read(kLargestCellFile + 1);
    if (opened.size() > kLargestCellFile || bytes.size() > kLargestCellFile) {
        cell.error = cell.listed + ": " + QString::number(std::max<qint64>(opened.size(), bytes.size()))
            + " bytes, more than a cell or update file may hold (" + QString::number(kLargestCellFile >> 20)
            + " MB); not read";
        return std::nullopt;
    }
    return bytes;
}

QString SimExchangeSet::privateCopy(QString const& folder, QString const& file, QByteArray const& bytes)
{
    // An archive's files are the set's own already: its extraction is private.
    if (m_extracted)
        return file;
    if (!m_copies)
        m_copies = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/enc-install-XXXXXX");
    QString const copy = m_copies->filePath(file.mid(folder.size() + 1));
    QFile written(copy);
    if (!m_copies->isValid() || !QDir().mkpath(QFileInfo(copy).absolutePath())
        || !written.open(QIODevice::WriteOnly | QIODevice::NewOnly) || written.write(bytes) != bytes.size()
        || !written.flush())
        return {};
    return copy;
}

// The cell's identity is the name its DSID record gives; a file named after another cell would be
// installed as that other one (or as a second cell of one name).
bool SimExchangeSet::sameCell(Cell& cell, QString const& dsidName)
{
    if (dsidName.compare(cell.name, Qt::CaseInsensitive) == 0)
        return true;
    cell.error = cell.listed + ": holds cell " + (dsidName.isEmpty() ? "without a name" : dsidName)
        + ", not " + cell.name + "; not installed";
    return false;
}

void SimExchangeSet::readCell(Cell& cell, QByteArray const& bytes)
{
    if (cell.fileUpdate == 0) {
        QString error;
        cell.content = readS57Cell(cell.file, {}, error, false);
        if (!cell.content)
            cell.error = cell.listed + ": " + error;
        if (cell.content && !sameCell(cell, cell.content->cell.name)) {
            cell.content.reset();
            return;
        }
        if (cell.content) {
            cell.edition = cell.content->cell.edition;
            cell.updateNumber = cell.content->cell.updateNumber;
        }
        return;
    }
    QString error;
    auto const identity = readS57FileIdentity(bytes, error);
    if (!identity)
        cell.error = cell.listed + ": not an S-57 update file (" + error + ")";
    else if (!sameCell(cell, QFileInfo(identity->name).completeBaseName()))
        return;
    else if (identity->update != cell.fileUpdate)
        cell.error = cell.listed + ": holds update " + QString::number(identity->update);
    else {
        cell.edition = identity->edition;
        cell.updateNumber = identity->update;
    }
}

} // namespace sim
