#include "SimS57Cell.h"

#include "SimS57Update.h"

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <algorithm>
#include <memory>
#include <mutex>

namespace sim {

namespace {

struct DatasetCloser {
    void operator()(GDALDataset* dataset) const { GDALClose(dataset); }
};
using DatasetHandle = std::unique_ptr<GDALDataset, DatasetCloser>;
using FeatureHandle = std::unique_ptr<OGRFeature, decltype(&OGRFeature::DestroyFeature)>;

// GDAL reports to stderr by default; the reader says what went wrong itself.
class QuietErrors {
public:
    QuietErrors() { CPLPushErrorHandler(CPLQuietErrorHandler); }
    ~QuietErrors() { CPLPopErrorHandler(); }
    QuietErrors(QuietErrors const&) = delete;
    QuietErrors& operator=(QuietErrors const&) = delete;
};

// "YYYYMMDD" at midnight UTC; invalid when empty or malformed.
QDateTime s57Date(char const* text)
{
    QDate const date = QDate::fromString(QString::fromLatin1(text), "yyyyMMdd");
    return date.isValid() ? QDateTime(date, QTime(0, 0), Qt::UTC) : QDateTime();
}

QString textField(OGRFeature const& feature, char const* name)
{
    int const index = feature.GetFieldIndex(name);
    return index >= 0 && feature.IsFieldSetAndNotNull(index) ? QString::fromUtf8(feature.GetFieldAsString(index))
                                                             : QString();
}

double realField(OGRFeature const& feature, char const* name, double fallback = 0.0)
{
    int const index = feature.GetFieldIndex(name);
    return index >= 0 && feature.IsFieldSetAndNotNull(index) ? feature.GetFieldAsDouble(index) : fallback;
}

QPolygonF ringPoints(OGRLinearRing const* ring)
{
    QPolygonF points;
    if (!ring)
        return points;
    for (int i = 0; i < ring->getNumPoints(); ++i)
        points << QPointF(ring->getX(i), ring->getY(i));
    return points;
}

// The outer rings of a polygon or multipolygon, as (longitude, latitude) points.
std::vector<QPolygonF> outerRings(OGRGeometry const* geometry)
{
    std::vector<QPolygonF> rings;
    if (!geometry)
        return rings;
    switch (wkbFlatten(geometry->getGeometryType())) {
    case wkbPolygon:
        rings.push_back(ringPoints(geometry->toPolygon()->getExteriorRing()));
        break;
    case wkbMultiPolygon:
        for (OGRPolygon const* polygon : *geometry->toMultiPolygon())
            rings.push_back(ringPoints(polygon->getExteriorRing()));
        break;
    default:
        break;
    }
    rings.erase(std::remove_if(rings.begin(), rings.end(), [](QPolygonF const& ring) { return ring.size() < 3; }),
                rings.end());
    return rings;
}

QPolygonF linePoints(OGRGeometry const* geometry)
{
    QPolygonF points;
    if (geometry && wkbFlatten(geometry->getGeometryType()) == wkbLineString) {
        OGRLineString const* line = geometry->toLineString();
        for (int i = 0; i < line->getNumPoints(); ++i)
            points << QPointF(line->getX(i), line->getY(i));
    }
    return points;
}

// Each point of a point or multipoint with its third coordinate (a sounding's depth).
void forEachPoint(OGRGeometry const* geometry, std::function<void(OGRPoint const&)> const& visit)
{
    if (!geometry)
        return;
    if (wkbFlatten(geometry->getGeometryType()) == wkbPoint)
        visit(*geometry->toPoint());
    else if (wkbFlatten(geometry->getGeometryType()) == wkbMultiPoint) {
        for (OGRPoint const* point : *geometry->toMultiPoint())
            visit(*point);
    }
}

// With updates applied, GDAL gives the latest update's issue date as the cell's and keeps the base
// file's update application date: the issue date stays the edition's (the base file's own) and
// the update date becomes the latest update's issue date, so the update never reads as older than
// the edition.
void dateUpdatedCell(QString const& path, ChartCellData& cell)
{
    QFile file(path);
    QString error;
    auto const base = file.open(QIODevice::ReadOnly) ? readS57FileIdentity(file.readAll(), error) : std::nullopt;
    QDateTime const editionIssued = base ? s57Date(base->issueDate.toLatin1().constData()) : QDateTime();
    if (!editionIssued.isValid())
        return;
    cell.updateDate = cell.issueDate;
    cell.issueDate = editionIssued;
}

bool readIdentification(GDALDataset& dataset, QString const& path, ChartCellData& cell, QString& error)
{
    OGRLayer* layer = dataset.GetLayerByName("DSID");
    FeatureHandle const dsid(layer ? layer->GetNextFeature() : nullptr, &OGRFeature::DestroyFeature);
    if (!dsid) {
        error = path + ": no data set identification (DSID)";
        return false;
    }
    QString const fileName = textField(*dsid, "DSID_DSNM");
    cell.name = QFileInfo(fileName.isEmpty() ? path : fileName).completeBaseName();
    cell.edition = textField(*dsid, "DSID_EDTN").toInt();
    cell.updateNumber = textField(*dsid, "DSID_UPDN").toInt();
    cell.updateDate = s57Date(dsid->GetFieldAsString(dsid->GetFieldIndex("DSID_UADT")));
    cell.issueDate = s57Date(dsid->GetFieldAsString(dsid->GetFieldIndex("DSID_ISDT")));
    cell.information = textField(*dsid, "DSID_COMT");
    cell.agency = static_cast<int>(realField(*dsid, "DSID_AGEN"));
    cell.official = isOfficialAgency(cell.agency);
    cell.compilationScale = realField(*dsid, "DSPM_CSCL");
    // Edition 0 is the cancellation of a cell.
    cell.cancelled = !textField(*dsid, "DSID_EDTN").isEmpty() && cell.edition == 0;
    if (cell.name.isEmpty() || !cell.issueDate.isValid()) {
        error = path + ": incomplete data set identification";
        return false;
    }
    if (cell.updateNumber > 0)
        dateUpdatedCell(path, cell);
    return true;
}

void readFeatures(GDALDataset& dataset, S57CellContent& content)
{
    OGREnvelope extent;
    bool hasExtent = false;
    for (OGRLayer* layer : dataset.GetLayers()) {
        QString const className = QString::fromLatin1(layer->GetName());
        layer->ResetReading();
        for (FeatureHandle feature(layer->GetNextFeature(), &OGRFeature::DestroyFeature); feature;
             feature.reset(layer->GetNextFeature())) {
            OGRGeometry const* geometry = feature->GetGeometryRef();
            if (geometry && !geometry->IsEmpty() && className != "DSID") {
                OGREnvelope envelope;
                geometry->getEnvelope(&envelope);
                if (hasExtent)
                    extent.Merge(envelope);
                else
                    extent = envelope;
                hasExtent = true;
            }
            if (className == "M_COVR" && realField(*feature, "CATCOV", 1) == 1) {
                for (QPolygonF const& ring : outerRings(geometry))
                    content.cell.coverage = content.cell.coverage.isEmpty() ? ring : content.cell.coverage.united(ring);
            } else if (className == "LNDARE") {
                for (QPolygonF const& ring : outerRings(geometry))
                    content.land.push_back(ring);
            } else if (className == "DEPARE") {
                for (QPolygonF const& ring : outerRings(geometry))
                    content.depthAreas.push_back({realField(*feature, "DRVAL1"), realField(*feature, "DRVAL2"), ring});
            } else if (className == "DEPCNT") {
                QPolygonF const line = linePoints(geometry);
                if (line.size() >= 2)
                    content.contours.push_back({realField(*feature, "VALDCO"), line});
            } else if (className == "SOUNDG") {
                forEachPoint(geometry, [&](OGRPoint const& point) {
                    content.soundings.push_back({QGeoCoordinate(point.getY(), point.getX()), point.getZ()});
                });
            } else if (className == "LIGHTS" || className == "WRECKS") {
                forEachPoint(geometry, [&](OGRPoint const& point) {
                    PointFeature aid;
                    aid.name = textField(*feature, "OBJNAM");
                    aid.position = QGeoCoordinate(point.getY(), point.getX());
                    if (className == "LIGHTS") {
                        aid.type = "light";
                        aid.light = AidLight{textField(*feature, "LITCHR"), realField(*feature, "HEIGHT"),
                                             realField(*feature, "SIGPER")};
                        content.aids.push_back(aid);
                    } else {
                        aid.type = "wreck";
                        aid.depth = realField(*feature, "VALSOU");
                        content.dangers.push_back(aid);
                    }
                });
            }
        }
    }
    if (content.cell.coverage.isEmpty() && hasExtent) {
        content.cell.coverage = QPolygonF(QRectF(QPointF(extent.MinX, extent.MinY), QPointF(extent.MaxX, extent.MaxY)));
        content.cell.coverage << content.cell.coverage.first();
    }
}

} // namespace

bool isOfficialAgency(int agency)
{
    return std::find(std::begin(kOfficialAgencies), std::end(kOfficialAgencies), agency) != std::end(kOfficialAgencies);
}

std::optional<S57CellContent> readS57Cell(QString const& path, QString const& dataSet, QString& error, bool applyUpdates)
{
    static std::once_flag registered;
    std::call_once(registered, [] { GDALAllRegister(); });
    QuietErrors const quiet;
    char const* const drivers[] = {"S57", nullptr};
    // Soundings come one point each with their depth; the identification comes as layer DSID.
    char const* const options[] = {"RETURN_DSID=ON", "SPLIT_MULTIPOINT=ON", "ADD_SOUNDG_DEPTH=ON",
                                   applyUpdates ? "UPDATES=APPLY" : "UPDATES=IGNORE", nullptr};
    DatasetHandle const dataset(GDALDataset::FromHandle(GDALOpenEx(
        QFile::encodeName(path).constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, options, nullptr)));
    if (!dataset) {
        QString const reason = QString::fromUtf8(CPLGetLastErrorMsg());
        error = path + ": not an S-57 cell" + (reason.isEmpty() ? QString() : " (" + reason + ")");
        return std::nullopt;
    }
    S57CellContent content;
    if (!readIdentification(*dataset, path, content.cell, error))
        return std::nullopt;
    content.cell.dataSetName = dataSet;
    content.cell.filePath = path;
    content.cell.kind = 1;
    readFeatures(*dataset, content);
    if (content.cell.coverage.size() < 3) {
        error = path + ": the cell covers no area";
        return std::nullopt;
    }
    return content;
}

} // namespace sim
