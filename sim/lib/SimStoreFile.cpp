#include "SimStoreFile.h"

#include "DamagedFiles.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <sys/stat.h>

namespace sim {

namespace {

// SQLite's own files beside a store.
char const* const kCompanions[] = {"-journal", "-wal", "-shm"};

// Why the entry is refused; empty for a regular file or none at all.
QString entryRefusal(QString const& path)
{
    struct stat entry {};
    if (::lstat(QFile::encodeName(path).constData(), &entry) != 0)
        return {};
    if (S_ISLNK(entry.st_mode))
        return path + QStringLiteral(" is a link");
    if (!S_ISREG(entry.st_mode))
        return path + QStringLiteral(" is not a regular file");
    return {};
}

bool isEntry(QString const& path)
{
    struct stat entry {};
    return ::lstat(QFile::encodeName(path).constData(), &entry) == 0;
}

// Moves the store and SQLite's files beside it aside, adding their new paths to `kept`; false when
// one of them stays.
bool keepAside(QString const& path, QStringList& kept)
{
    bool moved = true;
    QStringList files{path};
    for (char const* companion : kCompanions)
        files << path + QLatin1String(companion);
    for (QString const& file : files) {
        if (!isEntry(file))
            continue;
        QString const aside = velmora::ecs::moveDamagedAside(file);
        if (aside.isEmpty())
            moved = false;
        else
            kept << aside;
    }
    return moved;
}

// Opens the store, or says why not in `failure`.
bool openNamed(QString const& path, StoreOpener const& open, QString& failure)
{
    QString error;
    if (open(error))
        return true;
    error = error.trimmed();
    failure = path + QStringLiteral(" cannot be opened as a store") + (error.isEmpty() ? QString() : ": " + error);
    return false;
}

} // namespace

QString storeRefusal(QString const& path)
{
    if (QString const refusal = entryRefusal(path); !refusal.isEmpty())
        return refusal;
    for (char const* companion : kCompanions) {
        if (QString const refusal = entryRefusal(path + QLatin1String(companion)); !refusal.isEmpty())
            return refusal;
    }
    return {};
}

StoreOpening openStore(QString const& path, StoreOpener const& open)
{
    StoreOpening opening;
    QString why = storeRefusal(path);
    if (why.isEmpty() && openNamed(path, open, why)) {
        opening.open = true;
        return opening;
    }
    QStringList aside;
    if (!keepAside(path, aside)) {
        opening.failure = why + QStringLiteral("; it cannot be kept aside, nothing is stored");
        return opening;
    }
    QString const kept = aside.isEmpty() ? why : why + QStringLiteral(", kept as ") + aside.join(QStringLiteral(", "));
    QString failure;
    opening.open = openNamed(path, open, failure);
    if (opening.open)
        opening.keptAside = kept;
    else
        opening.failure = kept + "; " + failure;
    return opening;
}

StoreOpening openStore(QSqlDatabase& db, QString const& path, std::function<bool(QSqlDatabase&)> const& prepare)
{
    return openStore(path, [&db, &path, &prepare](QString& error) {
        db.setDatabaseName(path);
        if (db.open() && prepare(db))
            return true;
        error = db.lastError().text();
        if (error.trimmed().isEmpty() && db.isOpen()) {
            // The preparing query kept its error: SQLite says it again on its own catalogue.
            QSqlQuery probe(db);
            if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
                error = probe.lastError().text();
        }
        db.close();
        return false;
    });
}

} // namespace sim
