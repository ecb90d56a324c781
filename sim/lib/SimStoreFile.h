#pragma once
// Where a stand-in keeps an SQLite store below the root (the logbook, the NAVTEX messages, the chart
// engine's manual updates and user-chart objects), opened
// by the rules the module reads and saves its own files by: SQLite is given only a regular file
// (and regular files beside it for its journal, write-ahead log and shared memory), never a link,
// whose target outside the root or a device it would write, nor a pipe, whose reads would wait for
// ever. The entries are looked at before SQLite opens anything, so nothing waits. A store that is
// refused, or that SQLite cannot open as a database, is kept aside as the module keeps a damaged
// file ("<file>.damaged-<UTC time>", SQLite's files beside it likewise) and started anew.

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace sim {

struct StoreOpening {
    bool open = false;
    // Why the store found was kept aside and where, when it was started anew ("<path> is a link,
    // kept as <aside>"); empty when it opened as it was.
    QString keptAside;
    // Why no store could be opened, when none was.
    QString failure;
};

// Opens the store at `path` with `open`, which opens it and prepares its tables, and on a failure
// closes what it opened and says why in `error` (SQLite's words, or empty); a store refused or not
// opened is kept aside and opened anew once.
using StoreOpener = std::function<bool(QString& error)>;
StoreOpening openStore(QString const& path, StoreOpener const& open);
// As above, with `db` (an SQLite connection not yet open) and `prepare` (the store's tables).
StoreOpening openStore(QSqlDatabase& db, QString const& path, std::function<bool(QSqlDatabase&)> const& prepare);

// Why the store at `path` (or one of SQLite's files beside it) is not given to SQLite: empty when
// it may be (missing, or regular files).
QString storeRefusal(QString const& path);

} // namespace sim
