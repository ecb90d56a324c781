#pragma once
// The update history of a stored S-57 cell, read from its update files: for update n the cell is
// read with GDAL (in the S-57 reader library, S57ReaderLibrary.h) twice, with updates 1 to n-1 and
// with 1 to n applied (copies in a private temporary folder), and the features are compared by
// their feature object identifier (agency, number, subdivision): a new one is "INSERT", a removed
// one "DELETE", changed attributes "MODIFY", a changed geometry "MOVE". Number, edition,
// application date (UADT) and comment come from the update file's DSID record.
//
// Rejected updates are kept in the hidden folder ".rejected" beside the cell's files (the store
// skips folders whose names begin with a dot): they are no longer applied and are listed as
// rejected after the active ones.
//
// Threads: plain functions, any thread.

#include <velmora/sdk/ISdk.h>

#include <QString>
#include <QStringList>

#include <vector>

namespace sim {

// The folder of the rejected update files of the cells of one dataset folder.
QString rejectedUpdatesFolder(QString const& baseCellFile);
// The update files "<CELL>.001" … beside a base cell file, in sequence without a gap.
QStringList activeUpdateFiles(QString const& baseCellFile);
QStringList rejectedUpdateFiles(QString const& baseCellFile);

// The cell's updates, active ones first, then the rejected ones; false, with the reason in
// error, when a file cannot be read.
bool readUpdateHistory(QString const& baseCellFile, std::vector<DatasetUpdateInfo>& updates, QString& error);

// Moves the update `number` and every later active update of the cell into the rejected folder;
// false, moving nothing, when the cell has no such active update.
bool rejectUpdates(QString const& baseCellFile, std::uint32_t number, QString& error);

} // namespace sim
