/*
 * Keeps ENC cells installed under a storage folder, one subfolder per dataset, and a JSON index in
 * the geodatabase folder naming each dataset's base cell files. load reads the index, or rebuilds
 * it from a folder scan and writes it back, then parses every listed cell into m_datasets. The add
 * and remove calls change the files first, then the index, then the held cell content, all under
 * m_mutex. Update files .001, .002 and so on must arrive in sequence. After each one, the base
 * cell is reread to check that the update took effect.
 */
#include "SimEncStore.h"

#include "SimInstallation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace sim {

namespace {
// Far more than the index of the installed cells takes.
constexpr qint64 kMaxIndexBytes = 16 << 20;
} // namespace

SimEncStore::SimEncStore(QString const& root, Log log)
    : m_storage(QDir::cleanPath(root + kStorageFolder)),
      m_geodatabase(QDir::cleanPath(root + kGeodatabaseFolder)),
      m_log(std::move(log))
{
}

QString SimEncStore::indexPath() const
{
    return m_geodatabase + "/" + kIndexFile;
}

bool SimEncStore::exists() const
{
    return QFileInfo(m_storage).isDir();
}

// Accepts only a single, non-hidden path component. "", ".", "..", "../x", "a/b", "a\\b" and names
// holding NUL are all rejected, so dataset and cell names cannot leave their folder.
bool SimEncStore::isFolderName(QString const& name)
{
    return !name.isEmpty() && !name.startsWith('.') && !name.contains('/') && !name.contains('\\')
        && !name.contains(QChar(0));
}

void SimEncStore::load()
{
    std::lock_guard lock(m_mutex);
    Index index;
    // A missing index is rebuilt silently; only an index file that exists but cannot be read is
    // logged. The rebuilt index is written only when the storage folder exists.
    if (!readIndex(index)) {
        if (QFileInfo::exists(indexPath()))
            m_log(indexPath() + ": unreadable store index, rebuilt from the cell files");
        index = indexFromFiles();
        if (exists() && !writeIndex(index))
            m_log(indexPath() + ": the store index could not be written");
    }
    // The index is kept in memory even if writing it failed.
    m_index = index;
    readCells(index);
}

std::vector<SimEncStore::Dataset> SimEncStore::datasets() const
{
    std::lock_guard lock(m_mutex);
    return m_datasets;
}

// A single bad dataset or cell name rejects the whole index, so index may be left partly filled.
// load then replaces it with the folder scan. A non-string cell reads as "", which fails
// isFolderName.
bool SimEncStore::readIndex(Index& index) const
{
    QJsonParseError error;
    QJsonDocument const document = QJsonDocument::fromJson(readBridgeFile(indexPath(), kMaxIndexBytes), &error);
    // An empty "datasets" array is valid and yields an empty index.
    if (!document.isObject() || !document.object().value("datasets").isArray())
        return false;
    for (QJsonValue const& value : document.object().value("datasets").toArray()) {
        QJsonObject const dataset = value.toObject();
        QString const name = dataset.value("name").toString();
        if (!isFolderName(name) || !dataset.value("cells").isArray())
            return false;
        QStringList files;
        for (QJsonValue const& cell : dataset.value("cells").toArray()) {
            if (!isFolderName(cell.toString()))
                return false;
            files << cell.toString();
        }
        index.emplace_back(name, files);
    }
    return true;
}

SimEncStore::Index SimEncStore::indexFromFiles() const
{
    Index index;
    QDir const storage(m_storage);
    // Lists dataset subfolders by name, and in each only the *.000 base files, so update files
    // never enter the index. A folder with no cells is still listed, with an empty list.
    for (QString const& dataset : storage.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QStringList const files = QDir(storage.filePath(dataset)).entryList({"*.000"}, QDir::Files, QDir::Name);
        index.emplace_back(dataset, files);
    }
    return index;
}

bool SimEncStore::writeIndex(Index const& index) const
{
    QJsonArray datasets;
    for (auto const& [name, files] : index)
        datasets.append(QJsonObject{{"name", name}, {"cells", QJsonArray::fromStringList(files)}});
    // The geodatabase folder is created first. A failure there or in saving makes the call return
    // false.
    if (!QDir().mkpath(m_geodatabase))
        return false;
    return saveBridgeFile(indexPath(), QJsonDocument(QJsonObject{{"datasets", datasets}}).toJson());
}

void SimEncStore::readCells(Index const& index)
{
    m_datasets.clear();
    for (auto const& [name, files] : index) {
        Dataset dataset{name, {}};
        for (QString const& file : files) {
            QString error;
            QString const path = m_storage + "/" + name + "/" + file;
            // A cell that is missing or unreadable is logged and skipped. Its dataset is still
            // kept, even if it ends up with no cells.
            auto content = readS57Cell(path, name, error);
            if (content)
                dataset.cells.push_back(std::move(*content));
            else
                m_log("skipped cell file " + path + ": " + error);
        }
        m_datasets.push_back(std::move(dataset));
    }
}

namespace {

// Removes whatever is at `path`, a link itself rather than what it leads to (a link to a path that
// does not exist yet included): the copy then takes the name anew. True when nothing is left there.
bool removeEntry(QString const& path)
{
    QFileInfo const entry(path);
    // QFileInfo::exists follows links, so a dangling link reports false. The isSymLink test
    // catches that case and removes the link. QFile::copy does not overwrite an existing target,
    // which is why the target is removed first.
    return (!entry.exists() && !entry.isSymLink()) || QFile::remove(path);
}

} // namespace

bool SimEncStore::addCellFile(QString const& dataset, QString const& file, QString& error)
{
    if (!isFolderName(dataset)) {
        error = "not a dataset name: " + dataset;
        return false;
    }
    // The base alone: update files beside the source are not installed with it.
    auto content = readS57Cell(file, dataset, error, false);
    if (!content)
        return false;
    std::lock_guard lock(m_mutex);
    QString const folder = m_storage + "/" + dataset;
    QString const target = folder + "/" + QFileInfo(file).fileName();
    if (!QDir().mkpath(folder) || !removeEntry(target)
        || !QFile::copy(file, target)) {
        error = "cannot be written into dataset " + dataset;
        return false;
    }
    // The held content now names the installed copy. keepCell matches on this path, and removeCell
    // deletes this file.
    content->cell.filePath = target;
    QString const fileName = QFileInfo(file).fileName();
    // Update files already stored for this cell are deleted, since they followed the base that was
    // just replaced.
    removeUpdateFiles(dataset, QFileInfo(file).completeBaseName());
    auto found = std::find_if(m_index.begin(), m_index.end(), [&](auto const& entry) { return entry.first == dataset; });
    if (found == m_index.end())
        found = m_index.insert(m_index.end(), {dataset, {}});
    // Reinstalling the same file does not list it twice in the index.
    if (!found->second.contains(fileName))
        found->second << fileName;
    if (!writeIndex(m_index)) {
        error = "the store's index cannot be written";
        return false;
    }
    keepCell(dataset, std::move(*content));
    return true;
}

void SimEncStore::keepCell(QString const& dataset, S57CellContent content)
{
    // Only the new cell is read: the store's other cells stay as they were loaded.
    auto held = std::find_if(m_datasets.begin(), m_datasets.end(), [&](Dataset const& d) { return d.name == dataset; });
    if (held == m_datasets.end())
        held = m_datasets.insert(m_datasets.end(), Dataset{dataset, {}});
    // Content with the same installed path is replaced, so a reinstall or an applied update never
    // leaves two copies of a cell in memory.
    auto const same = std::find_if(held->cells.begin(), held->cells.end(), [&](S57CellContent const& c) {
        return c.cell.filePath == content.cell.filePath;
    });
    if (same != held->cells.end())
        *same = std::move(content);
    else
        held->cells.push_back(std::move(content));
}

int SimEncStore::updateNumberOf(QString const& fileName)
{
    QString const suffix = QFileInfo(fileName).suffix();
    bool number = false;
    int const update = suffix.toInt(&number);
    // Needs a three-digit suffix and a non-empty base. "ABC.007" gives 7, "ABC.000" gives 0,
    // "ABC.1" gives -1 and ".001" gives -1.
    return suffix.size() == 3 && number && update >= 0 && !QFileInfo(fileName).completeBaseName().isEmpty() ? update : -1;
}

QStringList SimEncStore::updateFilesOf(QString const& dataset, QString const& cell) const
{
    // As GDAL applies them: from 1 on, up to the first number missing.
    QStringList files;
    // Counting starts at .001 and stops at the first missing number. With .001, .002 and .004
    // present, only the first two are returned. Callers hold m_mutex and pass checked names.
    for (int update = 1; update < 1000; ++update) {
        QString const path = m_storage + "/" + dataset + "/" + cell + "." + QString::number(update).rightJustified(3, '0');
        if (!QFileInfo(path).isFile())
            break;
        files << path;
    }
    return files;
}

QStringList SimEncStore::updateFiles(QString const& dataset, QString const& cell) const
{
    if (!isFolderName(dataset) || !isFolderName(cell))
        return {};
    std::lock_guard lock(m_mutex);
    return updateFilesOf(dataset, cell);
}

void SimEncStore::removeUpdateFiles(QString const& dataset, QString const& cell) const
{
    QDir const folder(m_storage + "/" + dataset);
    for (QString const& name : folder.entryList({cell + ".*"}, QDir::Files)) {
        // The pattern "ABC.*" also matches "ABC.X.001", whose base "ABC.X" differs from the cell,
        // so the base is compared as well. Number 0, the base file itself, is kept.
        if (updateNumberOf(name) > 0 && QFileInfo(name).completeBaseName() == cell)
            QFile::remove(folder.filePath(name));
    }
}

bool SimEncStore::addUpdateFile(QString const& dataset, QString const& file, QString& error)
{
    QString const fileName = QFileInfo(file).fileName();
    QString const cell = QFileInfo(file).completeBaseName();
    int const update = updateNumberOf(fileName);
    // Number 0 is rejected here, since a base file is not an update.
    if (!isFolderName(dataset) || !isFolderName(fileName) || update < 1) {
        error = "not an update file of a dataset: " + dataset;
        return false;
    }
    std::lock_guard lock(m_mutex);
    QString const folder = m_storage + "/" + dataset;
    QString const base = folder + "/" + cell + ".000";
    auto const held = std::find_if(m_datasets.begin(), m_datasets.end(), [&](Dataset const& d) { return d.name == dataset; });
    if (held == m_datasets.end() || !QFileInfo(base).isFile()) {
        error = "the cell " + cell + " is not installed in " + dataset;
        return false;
    }
    // Only the next number is accepted. With .001 and .002 installed, 2 equals update − 1 only for
    // .003.
    if (updateFilesOf(dataset, cell).size() != update - 1) {
        error = "does not follow the installed updates of " + cell;
        return false;
    }
    QString const target = folder + "/" + fileName;
    if (!removeEntry(target) || !QFile::copy(file, target)) {
        error = "cannot be written into dataset " + dataset;
        return false;
    }
    // The base is reread so the installed updates are applied to it. A cell number that differs
    // from this file's number means this file did not take effect, and the copy is removed.
    auto content = readS57Cell(base, dataset, error);
    if (!content || content->cell.updateNumber != update) {
        if (content)
            error = "GDAL did not apply the update";
        else
            error = "the cell " + cell + " cannot be read with it: " + error;
        QFile::remove(target);
        return false;
    }
    keepCell(dataset, std::move(*content));
    return true;
}

bool SimEncStore::removeCell(QString const& dataset, QString const& cell)
{
    std::lock_guard lock(m_mutex);
    // The cell is looked up by name in the held content, not in the index. A cell that is listed
    // but failed to load cannot be removed here.
    auto found = std::find_if(m_index.begin(), m_index.end(), [&](auto const& entry) { return entry.first == dataset; });
    if (found == m_index.end())
        return false;
    auto const held = std::find_if(m_datasets.begin(), m_datasets.end(), [&](Dataset const& d) { return d.name == dataset; });
    if (held == m_datasets.end())
        return false;
    auto const content = std::find_if(held->cells.begin(), held->cells.end(),
                                      [&](S57CellContent const& c) { return c.cell.name == cell; });
    if (content == held->cells.end())
        return false;
    QString const fileName = QFileInfo(content->cell.filePath).fileName();
    // If the base file cannot be deleted, nothing else changes and the call returns false.
    if (!QFile::remove(content->cell.filePath))
        return false;
    removeUpdateFiles(dataset, QFileInfo(fileName).completeBaseName());
    found->second.removeAll(fileName);
    // The result of writing the index is not checked. The cell leaves memory either way.
    writeIndex(m_index);
    held->cells.erase(content);
    return true;
}

bool SimEncStore::removeDataset(QString const& dataset)
{
    std::lock_guard lock(m_mutex);
    auto found = std::find_if(m_index.begin(), m_index.end(), [&](auto const& entry) { return entry.first == dataset; });
    // A dataset must be in the index. A folder that is already gone still counts as removed.
    if (found == m_index.end() || !isFolderName(dataset))
        return false;
    QDir folder(m_storage + "/" + dataset);
    if (folder.exists() && !folder.removeRecursively())
        return false;
    m_index.erase(found);
    writeIndex(m_index);
    m_datasets.erase(std::remove_if(m_datasets.begin(), m_datasets.end(), [&](Dataset const& d) { return d.name == dataset; }),
                     m_datasets.end());
    return true;
}

QString generatedEncFolder()
{
    // The folder the build defines as SIM_GENERATED_ENC.
    return QStringLiteral(SIM_GENERATED_ENC);
}

void seedEncStore(SimEncStore& store, QStringList const& preinstalledNames)
{
    // Seeding runs only before the storage folder exists. The first successful addCellFile creates
    // it, so later runs do nothing.
    if (store.exists())
        return;
    QDir const generated(generatedEncFolder());
    QString error;
    auto const add = [&](QString const& dataset, QString const& file) {
        if (!store.addCellFile(dataset, file, error))
            qWarning("seeding the chart store: %s: %s", qPrintable(file), qPrintable(error));
    };
    // Each ENC_ROOT/<cell>/<cell>.000 goes into kGeneratedDataset. A failure is warned about, and
    // seeding goes on with the next file.
    for (QString const& cell : QDir(generated.filePath("ENC_ROOT")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        add(kGeneratedDataset, generated.filePath("ENC_ROOT/" + cell + "/" + cell + ".000"));
    QStringList const small = QDir(generated.filePath("PREINSTALLED")).entryList({"*.000"}, QDir::Files, QDir::Name);
    // Every PREINSTALLED base file is installed into each of the given dataset names.
    for (QString const& name : preinstalledNames) {
        for (QString const& file : small)
            add(name, generated.filePath("PREINSTALLED/" + file));
    }
}

} // namespace sim
