/*
 * Rebuilds a cell's update history by reading the base cell alone, then once per update with
 * updates 1 to n copied beside it in a temporary folder, and diffing each feature-state map
 * against the one before. The active updates are the numbered files beside the cell, counted from
 * .001 up to the first gap, and the rejected ones continue that numbering inside the .rejected
 * folder. Each update's number, edition, date and comment come from its DSID field. Rejecting
 * renames the chosen update and every later active one into that folder, so the next history read
 * lists them after the active ones. No state is kept between calls; every list is taken afresh
 * from the file system.
 */
#include "SimUpdateHistory.h"

#include "SimIso8211.h"
#include "S57ReaderLibrary.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace sim {

namespace {

// The features of the base cell with the given update files applied; copies in a folder of its
// own, so that GDAL applies exactly these.
bool readStates(QString const& baseCellFile, QStringList const& updateFiles, S57FeatureStates& states, QString& error)
{
    // When the reader library failed to load, its own load error is what the caller gets.
    S57ReaderLibrary const& reader = S57ReaderLibrary::instance();
    if (!reader.loaded()) {
        error = reader.loadError();
        return false;
    }
    // The folder and every copy in it are deleted when it goes out of scope, on success and on
    // each early return.
    QTemporaryDir folder;
    QString const base = folder.filePath(QFileInfo(baseCellFile).fileName());
    if (!folder.isValid() || !QFile::copy(baseCellFile, base)) {
        error = baseCellFile + ": cannot be copied";
        return false;
    }
    for (QString const& update : updateFiles) {
        if (!QFile::copy(update, folder.filePath(QFileInfo(update).fileName()))) {
            error = update + ": cannot be copied";
            return false;
        }
    }
    // Only the copied base is named here; the reader takes the update files from beside it.
    if (!reader.readFeatureStates(base, states)) {
        error = baseCellFile + ": cannot be read with its updates";
        return false;
    }
    return true;
}

UpdateRecordInfo changeRecord(char const* operation, std::uint32_t update, std::int64_t date, S57FeatureState const& state)
{
    UpdateRecordInfo record;
    record.operation = operation;
    record.updateNumber = update;
    record.issueDate = date;
    record.objectName = state.name.toStdWString();
    record.points = state.points;
    return record;
}

// Records for features in after come first, then DELETE records for those only in before. A
// geometry change wins over an attribute change, so a feature with both gives only MOVE. With
// before {A, B} and after {A moved, C}, the result is MOVE A, INSERT C, DELETE B.
std::vector<UpdateRecordInfo> changes(S57FeatureStates const& before, S57FeatureStates const& after, std::uint32_t update,
                                      std::int64_t date)
{
    std::vector<UpdateRecordInfo> records;
    for (auto const& [id, state] : after) {
        auto const old = before.find(id);
        if (old == before.end())
            records.push_back(changeRecord("INSERT", update, date, state));
        else if (old->second.geometry != state.geometry)
            records.push_back(changeRecord("MOVE", update, date, state));
        else if (old->second.attributes != state.attributes)
            records.push_back(changeRecord("MODIFY", update, date, state));
    }
    for (auto const& [id, state] : before) {
        if (after.find(id) == after.end())
            records.push_back(changeRecord("DELETE", update, date, state));
    }
    return records;
}

// The update's identification from its DSID record: edition, number, application date, comment.
bool readUpdateIdentification(QString const& file, DatasetUpdateInfo& update, QString& error)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        error = file + ": cannot be read";
        return false;
    }
    // A failed parse returns false with whatever readFile wrote into error.
    std::optional<std::vector<iso8211::Record>> const records = iso8211::readFile(input.readAll(), error);
    if (!records)
        return false;
    for (iso8211::Record const& record : *records) {
        for (iso8211::Field const& field : record) {
            // DSID: RCNM RCID EXPP INTU DSNM EDTN UPDN UADT ISDT STED PRSP PSDN PRED PROF AGEN COMT
            if (field.tag != "DSID" || field.values.size() < 9)
                continue;
            // Indexes follow the DSID subfield list above: 5 is EDTN, 6 UPDN, 7 UADT and 15 COMT,
            // which is read only when present.
            update.editionNumber = field.values[5].trimmed().toUInt();
            update.updateNumber = field.values[6].trimmed().toUInt();
            QDateTime const date = s57Date(QString::fromLatin1(field.values[7]));
            // A date that does not parse is stored as 0.
            update.updateDate = date.isValid() ? date.toMSecsSinceEpoch() : 0;
            update.information =
                field.values.size() > 15 ? QString::fromUtf8(field.values[15]).trimmed().toStdWString() : std::wstring();
            // The engine's own fields: the file it came in and its size.
            update.engineText1 = QFileInfo(file).fileName().toStdWString();
            update.engineValue = QFileInfo(file).size();
            update.engineText2 = L"S-57";
            // The first DSID field found is the one used; any later ones are ignored.
            return true;
        }
    }
    error = file + ": no DSID record";
    return false;
}

// With .001, .002 and .004 present, only the first two are returned, because the probe stops at
// the first missing number or after .999.
QStringList numberedFiles(QDir const& folder, QString const& cell)
{
    QStringList files;
    for (int number = 1; number <= 999; ++number) {
        QString const file = folder.filePath(QStringLiteral("%1.%2").arg(cell).arg(number, 3, 10, QLatin1Char('0')));
        if (!QFileInfo::exists(file))
            break;
        files << file;
    }
    return files;
}

} // namespace

QString rejectedUpdatesFolder(QString const& baseCellFile)
{
    // The folder is shared by every cell in the base cell's directory.
    return QFileInfo(baseCellFile).dir().filePath(QStringLiteral(".rejected"));
}

QStringList activeUpdateFiles(QString const& baseCellFile)
{
    QFileInfo const base(baseCellFile);
    return numberedFiles(base.dir(), base.completeBaseName());
}

QStringList rejectedUpdateFiles(QString const& baseCellFile)
{
    QFileInfo const base(baseCellFile);
    QStringList files;
    QDir const folder(rejectedUpdatesFolder(baseCellFile));
    // Rejected numbers continue after the active ones: with three active updates the search starts
    // at .004, and a rejected file with a lower number is not listed.
    int const active = activeUpdateFiles(baseCellFile).size();
    for (int number = active + 1; number <= 999; ++number) {
        QString const file =
            folder.filePath(QStringLiteral("%1.%2").arg(base.completeBaseName()).arg(number, 3, 10, QLatin1Char('0')));
        if (!QFileInfo::exists(file))
            break;
        files << file;
    }
    return files;
}

bool readUpdateHistory(QString const& baseCellFile, std::vector<DatasetUpdateInfo>& updates, QString& error)
{
    QStringList const active = activeUpdateFiles(baseCellFile);
    QStringList const all = active + rejectedUpdateFiles(baseCellFile);
    std::vector<DatasetUpdateInfo> read;
    S57FeatureStates before;
    // The base cell with no updates applied is the state the first update is compared against.
    if (!readStates(baseCellFile, {}, before, error))
        return false;
    for (int n = 0; n < all.size(); ++n) {
        DatasetUpdateInfo update;
        if (!readUpdateIdentification(all[n], update, error))
            return false;
        update.rejected = n >= active.size();
        S57FeatureStates after;
        // The reads are cumulative, so a rejected update's diff is taken on top of all active
        // updates and all earlier rejected ones.
        if (!readStates(baseCellFile, all.mid(0, n + 1), after, error))
            return false;
        update.records = changes(before, after, update.updateNumber, update.updateDate);
        before = std::move(after);
        read.push_back(std::move(update));
    }
    // The caller's vector changes only when every file was read.
    updates = std::move(read);
    return true;
}

bool rejectUpdates(QString const& baseCellFile, std::uint32_t number, QString& error)
{
    QStringList const active = activeUpdateFiles(baseCellFile);
    // Numbers are 1-based: with two active updates, 0 and 3 are refused.
    if (number == 0 || number > std::uint32_t(active.size())) {
        error = baseCellFile + QStringLiteral(": no active update %1").arg(number);
        return false;
    }
    QDir const rejected(rejectedUpdatesFolder(baseCellFile));
    if (!QDir().mkpath(rejected.path())) {
        error = rejected.path() + ": cannot be made";
        return false;
    }
    // Last first, so that a failure leaves the active updates in sequence.
    for (int i = active.size() - 1; i >= int(number) - 1; --i) {
        QString const target = rejected.filePath(QFileInfo(active[i]).fileName());
        // A file of the same name left from an earlier rejection is removed first, because the
        // rename does not overwrite it. With five active updates and number 3, .005, .004 and .003
        // are moved in that order.
        QFile::remove(target);
        if (!QFile::rename(active[i], target)) {
            error = active[i] + ": cannot be moved";
            return false;
        }
    }
    return true;
}

} // namespace sim
