/*
 * Manages the routes module's single SimRoutesDatabase, opening it lazily under a mutex in
 * database(). On the first successful open it seeds an empty store from the *.rtz files in the
 * sample folder. Import, export, spool and version reading go through the rtz helpers. An import
 * picks a free key by checking the store's current ids before writing the route.
 */
#include "SimRoutesDatabaseManager.h"

#include "RtzFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace sim {

namespace {

// One plain path component: no folder part, not "." or "..".
bool isPlainName(QString const& name)
{
    // For example, "Leg 1" passes, while "a/b", ".." and "" fail.
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains(QChar(0));
}

} // namespace

SimRoutesDatabaseManager::SimRoutesDatabaseManager(RoutesDatabaseSettings settings, QString sampleFolder)
    : m_store(std::make_shared<SimRoutesDatabase>(std::move(settings))), m_sampleFolder(std::move(sampleFolder))
{
}

std::weak_ptr<IRoutesDatabase> SimRoutesDatabaseManager::database()
{
    std::lock_guard lock(m_mutex);
    // Opening is retried on every call until it succeeds. Samples are stored only by the call that
    // first opens the store, and the lock keeps two callers from both doing so.
    if (!m_open) {
        m_open = m_store->open();
        if (m_open && !m_sampleFolder.isEmpty())
            storeSamples();
    }
    if (!m_open)
        return {};
    return m_store;
}

void SimRoutesDatabaseManager::storeSamples()
{
    std::vector<std::wstring> stored;
    // Samples go only into an empty database, so they are never mixed with existing routes. A
    // failed listing stores nothing.
    if (!m_store->getRouteIds(stored) || !stored.empty())
        return;
    for (QFileInfo const& file : QDir(m_sampleFolder).entryInfoList({"*.rtz"}, QDir::Files, QDir::Name)) {
        // A sample keeps its file's stem as its key on every bridge, so that a voyage on it can
        // be named before the first start (the host's --voyage).
        std::wstring key = file.completeBaseName().toStdWString();
        // m_store is used directly because this runs with m_mutex held by database(). The stem is
        // only a proposal: importFile keeps it unless it is taken, and the log reports the key
        // actually used.
        if (importFile(*m_store, file.filePath(), key, false, {}))
            qInfo("routes module: sample route %s stored under %s", qPrintable(file.fileName()),
                  qPrintable(QString::fromStdWString(key)));
    }
}

// The format argument is not used. The file is named after rtz::fileStem of the route's name and
// is always written unzipped.
bool SimRoutesDatabaseManager::exportRoute(QString const& folder, Route const& route, int)
{
    return rtz::writeFile(QDir(folder).filePath(rtz::fileStem(route.name) + ".rtz"), route, false);
}

// The proposed key when no stored route holds it, else the seconds since the epoch or the next
// higher number that is free.
bool SimRoutesDatabaseManager::importRoute(QString const& path, std::wstring& newUid, bool zipped,
                                   std::wstring const& newName)
{
    // If the store is not available (the server is not answering), the import fails before the
    // file is read.
    std::shared_ptr<IRoutesDatabase> const db = database().lock();
    return db && importFile(*db, path, newUid, zipped, newName);
}

bool SimRoutesDatabaseManager::importFile(IRoutesDatabase& db, QString const& path, std::wstring& newUid, bool zipped,
                                  std::wstring const& newName)
{
    Route route;
    QString reason;
    if (!rtz::readFile(path, zipped, route, reason)) {
        qInfo("routes module: route file %s refused: %s", qPrintable(path), qPrintable(reason));
        return false;
    }
    std::vector<std::wstring> stored;
    if (!db.getRouteIds(stored))
        return false;
    auto const taken = [&](std::wstring const& key) {
        return std::find(stored.begin(), stored.end(), key) != stored.end();
    };
    // For example, if the proposed key is empty or already stored and the current seconds value S
    // is also taken, S+1 is tried next, and so on until a free number is found.
    std::wstring key = newUid;
    if (key.empty() || taken(key)) {
        qint64 seconds = QDateTime::currentSecsSinceEpoch();
        while (taken(std::to_wstring(seconds)))
            ++seconds;
        key = std::to_wstring(seconds);
    }
    route.uid = key;
    if (!newName.empty())
        route.name = newName;
    // newUid is updated only after a successful write, so on failure the caller keeps its proposed
    // key.
    if (!db.writeRoute(route))
        return false;
    newUid = key;
    return true;
}

bool SimRoutesDatabaseManager::spoolRoute(Route const& route, QString const& folder, bool zipped)
{
    QString const name = QString::fromStdWString(route.name);
    if (!isPlainName(name)) {
        qInfo("routes module: route name \"%s\" is not a plain file name", qPrintable(name));
        return false;
    }
    // zipped selects both the ".rtzp" extension and the writer's zipped mode. The route name is
    // used as given, not through rtz::fileStem as in exportRoute.
    return rtz::writeFile(QDir(folder).filePath(name + (zipped ? ".rtzp" : ".rtz")), route, zipped);
}

bool SimRoutesDatabaseManager::readRouteFile(QString const& path, bool zipped, std::int32_t& version,
                                     std::int64_t& changeTime)
{
    QString reason;
    // Reads only the version and change time from the file, without storing anything.
    if (!rtz::readVersion(path, zipped, version, changeTime, reason)) {
        qInfo("routes module: route file %s refused: %s", qPrintable(path), qPrintable(reason));
        return false;
    }
    return true;
}

} // namespace sim
