#include "SimUpdateHistory.h"

#include "SimIso8211.h"

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGeoCoordinate>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <mutex>

namespace sim {

namespace {

struct HistoryDatasetCloser {
    void operator()(GDALDataset* dataset) const { GDALClose(dataset); }
};
using HistoryDataset = std::unique_ptr<GDALDataset, HistoryDatasetCloser>;

// One feature as an update can change it.
struct FeatureState {
    QString name;         // class acronym and OBJNAM
    QString attributes;   // every attribute but the record's own bookkeeping
    QString geometry;     // as WKT
    std::vector<QGeoCoordinate> points;
};
using FeatureStates = std::map<QString, FeatureState>;   // by feature object identifier

// Fields of the reader's own or of the record, not the object's attributes.
bool isBookkeeping(char const* field)
{
    static QStringList const names{"RCID", "RVER", "PRIM", "GRUP", "OBJL", "AGEN", "FIDN", "FIDS", "LNAM", "LNAM_REFS",
                                   "FFPT_RIND"};
    return names.contains(QString::fromLatin1(field));
}

void collectPoints(OGRGeometryH geometry, std::vector<QGeoCoordinate>& points)
{
    if (!geometry)
        return;
    int const parts = OGR_G_GetGeometryCount(geometry);
    for (int i = 0; i < parts; ++i)
        collectPoints(OGR_G_GetGeometryRef(geometry, i), points);
    if (parts > 0)
        return;
    for (int i = 0; i < OGR_G_GetPointCount(geometry); ++i)
        points.emplace_back(OGR_G_GetY(geometry, i), OGR_G_GetX(geometry, i));
}

FeatureState featureState(OGRLayer& layer, OGRFeature& feature)
{
    FeatureState state;
    state.name = QString::fromUtf8(layer.GetName());
    int const objnam = feature.GetFieldIndex("OBJNAM");
    if (objnam >= 0 && feature.IsFieldSetAndNotNull(objnam))
        state.name += QLatin1Char(' ') + QString::fromUtf8(feature.GetFieldAsString(objnam));
    for (int i = 0; i < feature.GetFieldCount(); ++i) {
        char const* field = feature.GetFieldDefnRef(i)->GetNameRef();
        if (!isBookkeeping(field) && feature.IsFieldSetAndNotNull(i))
            state.attributes += QString::fromUtf8(field) + '=' + QString::fromUtf8(feature.GetFieldAsString(i)) + ';';
    }
    if (OGRGeometry* geometry = feature.GetGeometryRef()) {
        char* wkt = nullptr;
        geometry->exportToWkt(&wkt);
        state.geometry = QString::fromUtf8(wkt);
        CPLFree(wkt);
        collectPoints(OGRGeometry::ToHandle(geometry), state.points);
    }
    return state;
}

// The features of the base cell with the given update files applied; copies in a folder of its
// own, so that GDAL applies exactly these.
bool readStates(QString const& baseCellFile, QStringList const& updateFiles, FeatureStates& states, QString& error)
{
    static std::once_flag registered;
    std::call_once(registered, [] { GDALAllRegister(); });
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
    CPLPushErrorHandler(CPLQuietErrorHandler);
    char const* const drivers[] = {"S57", nullptr};
    char const* const options[] = {"UPDATES=APPLY", "SPLIT_MULTIPOINT=ON", nullptr};
    HistoryDataset const dataset(GDALDataset::FromHandle(
        GDALOpenEx(QFile::encodeName(base).constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, options, nullptr)));
    CPLPopErrorHandler();
    if (!dataset) {
        error = baseCellFile + ": cannot be read with its updates";
        return false;
    }
    states.clear();
    for (OGRLayer* layer : dataset->GetLayers()) {
        layer->ResetReading();
        while (OGRFeature* raw = layer->GetNextFeature()) {
            std::unique_ptr<OGRFeature, decltype(&OGRFeature::DestroyFeature)> feature(raw, &OGRFeature::DestroyFeature);
            int const agency = feature->GetFieldIndex("AGEN");
            if (agency < 0)
                continue;
            QString const id = QStringLiteral("%1:%2:%3")
                                   .arg(feature->GetFieldAsInteger(agency))
                                   .arg(feature->GetFieldAsInteger(feature->GetFieldIndex("FIDN")))
                                   .arg(feature->GetFieldAsInteger(feature->GetFieldIndex("FIDS")));
            states[id] = featureState(*layer, *feature);
        }
    }
    return true;
}

UpdateRecordInfo changeRecord(char const* operation, std::uint32_t update, std::int64_t date, FeatureState const& state)
{
    UpdateRecordInfo record;
    record.operation = operation;
    record.updateNumber = update;
    record.issueDate = date;
    record.objectName = state.name.toStdWString();
    record.points = state.points;
    return record;
}

std::vector<UpdateRecordInfo> changes(FeatureStates const& before, FeatureStates const& after, std::uint32_t update,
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
    std::optional<std::vector<iso8211::Record>> const records = iso8211::readFile(input.readAll(), error);
    if (!records)
        return false;
    for (iso8211::Record const& record : *records) {
        for (iso8211::Field const& field : record) {
            // DSID: RCNM RCID EXPP INTU DSNM EDTN UPDN UADT ISDT STED PRSP PSDN PRED PROF AGEN COMT
            if (field.tag != "DSID" || field.values.size() < 9)
                continue;
            update.editionNumber = field.values[5].trimmed().toUInt();
            update.updateNumber = field.values[6].trimmed().toUInt();
            QDate const date = QDate::fromString(QString::fromLatin1(field.values[7]).trimmed(), QStringLiteral("yyyyMMdd"));
            update.updateDate = date.isValid() ? QDateTime(date, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch() : 0;
            update.information =
                field.values.size() > 15 ? QString::fromUtf8(field.values[15]).trimmed().toStdWString() : std::wstring();
            // The engine's own fields: the file it came in and its size.
            update.engineText1 = QFileInfo(file).fileName().toStdWString();
            update.engineValue = QFileInfo(file).size();
            update.engineText2 = L"S-57";
            return true;
        }
    }
    error = file + ": no DSID record";
    return false;
}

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
    FeatureStates before;
    if (!readStates(baseCellFile, {}, before, error))
        return false;
    for (int n = 0; n < all.size(); ++n) {
        DatasetUpdateInfo update;
        if (!readUpdateIdentification(all[n], update, error))
            return false;
        update.rejected = n >= active.size();
        FeatureStates after;
        if (!readStates(baseCellFile, all.mid(0, n + 1), after, error))
            return false;
        update.records = changes(before, after, update.updateNumber, update.updateDate);
        before = std::move(after);
        read.push_back(std::move(update));
    }
    updates = std::move(read);
    return true;
}

bool rejectUpdates(QString const& baseCellFile, std::uint32_t number, QString& error)
{
    QStringList const active = activeUpdateFiles(baseCellFile);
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
        QFile::remove(target);
        if (!QFile::rename(active[i], target)) {
            error = active[i] + ": cannot be moved";
            return false;
        }
    }
    return true;
}

} // namespace sim
