// The S-57 reader library: the stand-in chart engine's reading of cells with GDAL's OGR S-57
// driver, loaded on first use (sim/lib/S57ReaderLibrary.h), so that GDAL's libraries are mapped only
// in a process that reads a cell, on the thread that reads it.

#include "SimS57Reader.h"

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>

namespace sim {

namespace {

// Closes with GDALClose, so a DatasetHandle releases its dataset on every return path of the
// readers below.
struct DatasetCloser {
    void operator()(GDALDataset* dataset) const { GDALClose(dataset); }
};
using DatasetHandle = std::unique_ptr<GDALDataset, DatasetCloser>;
using FeatureHandle = std::unique_ptr<OGRFeature, decltype(&OGRFeature::DestroyFeature)>;

// GDAL reports to stderr by default; the reader says what went wrong itself.
class QuietErrors {
public:
    // Installs the quiet handler for the scope of one object and removes it in the destructor.
    // CPLGetLastErrorMsg can still read the last message afterwards. Copying is deleted so the
    // handler is never popped twice.
    QuietErrors() { CPLPushErrorHandler(CPLQuietErrorHandler); }
    ~QuietErrors() { CPLPopErrorHandler(); }
    QuietErrors(QuietErrors const&) = delete;
    QuietErrors& operator=(QuietErrors const&) = delete;
};

// The base cell at path, read with the S-57 driver and these open options (null-terminated).
DatasetHandle openS57(QString const& path, char const* const* options)
{
    // The drivers are registered once per process, by whichever reader comes first.
    static std::once_flag registered;
    // Threads that arrive together wait until registration has finished instead of registering
    // twice.
    std::call_once(registered, [] { GDALAllRegister(); });
    // Only the S57 driver is allowed, so a file in any other format fails to open rather than
    // being read by another driver.
    char const* const drivers[] = {"S57", nullptr};
    return DatasetHandle(GDALDataset::FromHandle(
        GDALOpenEx(QFile::encodeName(path).constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, options, nullptr)));
}

QString textField(OGRFeature const& feature, char const* name)
{
    int const index = feature.GetFieldIndex(name);
    // A missing field (index -1) and a field that is unset or null both give an empty string, so
    // callers cannot tell the two apart.
    return index >= 0 && feature.IsFieldSetAndNotNull(index) ? QString::fromUtf8(feature.GetFieldAsString(index))
                                                             : QString();
}

double realField(OGRFeature const& feature, char const* name, double fallback = 0.0)
{
    int const index = feature.GetFieldIndex(name);
    // As with textField, a missing, unset or null field all give the fallback.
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
        // Only exterior rings are taken; holes are left out.
        rings.push_back(ringPoints(geometry->toPolygon()->getExteriorRing()));
        break;
    case wkbMultiPolygon:
        for (OGRPolygon const* polygon : *geometry->toMultiPolygon())
            rings.push_back(ringPoints(polygon->getExteriorRing()));
        break;
    default:
        break;
    }
    // Rings with fewer than three points bound no area and are removed, including the empty ones
    // that come from a null ring.
    rings.erase(std::remove_if(rings.begin(), rings.end(), [](QPolygonF const& ring) { return ring.size() < 3; }),
                rings.end());
    return rings;
}

QPolygonF linePoints(OGRGeometry const* geometry)
{
    QPolygonF points;
    // Only a plain line string gives points; any other type yields an empty polygon, which
    // readFeatures then rejects.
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
    // Geometry types other than point and multipoint are ignored without notice.
    if (wkbFlatten(geometry->getGeometryType()) == wkbPoint)
        visit(*geometry->toPoint());
    else if (wkbFlatten(geometry->getGeometryType()) == wkbMultiPoint) {
        for (OGRPoint const* point : *geometry->toMultiPoint())
            visit(*point);
    }
}

bool readIdentification(GDALDataset& dataset, QString const& path, ChartCellData& cell, QString& error)
{
    OGRLayer* layer = dataset.GetLayerByName("DSID");
    // Only the first DSID feature is read. A missing layer or an empty one both end in the error
    // below.
    FeatureHandle const dsid(layer ? layer->GetNextFeature() : nullptr, &OGRFeature::DestroyFeature);
    if (!dsid) {
        error = "no data set identification (DSID)";
        return false;
    }
    QString const fileName = textField(*dsid, "DSID_DSNM");
    // The name comes from DSID_DSNM, or from the path when that field is empty. completeBaseName
    // strips the last extension, so "CELL.000" becomes "CELL".
    cell.name = QFileInfo(fileName.isEmpty() ? path : fileName).completeBaseName();
    cell.edition = textField(*dsid, "DSID_EDTN").toInt();
    cell.updateNumber = textField(*dsid, "DSID_UPDN").toInt();
    cell.updateDate = s57Date(textField(*dsid, "DSID_UADT"));
    cell.issueDate = s57Date(textField(*dsid, "DSID_ISDT"));
    cell.information = textField(*dsid, "DSID_COMT");
    cell.agency = static_cast<int>(realField(*dsid, "DSID_AGEN"));
    cell.compilationScale = realField(*dsid, "DSPM_CSCL");
    // Edition 0 is the cancellation of a cell.
    cell.cancelled = !textField(*dsid, "DSID_EDTN").isEmpty() && cell.edition == 0;
    // The name and the issue date must be valid; the update date is not checked.
    if (cell.name.isEmpty() || !cell.issueDate.isValid()) {
        error = "incomplete data set identification";
        return false;
    }
    return true;
}

void readFeatures(GDALDataset& dataset, S57CellContent& content)
{
    OGREnvelope extent;
    bool hasExtent = false;
    // A single pass over all layers gathers both the extent and the content.
    for (OGRLayer* layer : dataset.GetLayers()) {
        QString const className = QString::fromLatin1(layer->GetName());
        // Starts each layer from its first feature, whatever reads came before.
        layer->ResetReading();
        // reset destroys the previous feature before holding the next one, and the loop ends when
        // GetNextFeature returns null.
        for (FeatureHandle feature(layer->GetNextFeature(), &OGRFeature::DestroyFeature); feature;
             feature.reset(layer->GetNextFeature())) {
            OGRGeometry const* geometry = feature->GetGeometryRef();
            // Every class except DSID adds its geometry to the extent, including classes whose
            // features are not kept.
            if (geometry && !geometry->IsEmpty() && className != "DSID") {
                OGREnvelope envelope;
                geometry->getEnvelope(&envelope);
                if (hasExtent)
                    extent.Merge(envelope);
                else
                    extent = envelope;
                hasExtent = true;
            }
            // A missing CATCOV falls back to 1 and so counts as coverage; any other value is
            // skipped. Successive rings are merged into one polygon with united.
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
                // Contours with fewer than two points are dropped.
                if (line.size() >= 2)
                    content.contours.push_back({realField(*feature, "VALDCO"), line});
            } else if (className == "SOUNDG") {
                // The latitude is taken from Y and the longitude from X. The third coordinate is
                // the depth that ADD_SOUNDG_DEPTH adds.
                forEachPoint(geometry, [&](OGRPoint const& point) {
                    content.soundings.push_back({QGeoCoordinate(point.getY(), point.getX()), point.getZ()});
                });
            } else if (className == "LIGHTS" || className == "WRECKS") {
                // Each point of a multipoint gets its own copy of the feature's attributes.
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
    // Without usable M_COVR coverage, the bounding rectangle of all geometry read becomes the
    // coverage.
    if (content.cell.coverage.isEmpty() && hasExtent) {
        content.cell.coverage = QPolygonF(QRectF(QPointF(extent.MinX, extent.MinY), QPointF(extent.MaxX, extent.MaxY)));
        content.cell.coverage << content.cell.coverage.first();
    }
}

// Fields of the reader's own or of the record, not the object's attributes.
bool isBookkeeping(char const* field)
{
    // These fields are left out of the attribute text built in featureState.
    static QStringList const names{"RCID", "RVER", "PRIM", "GRUP", "OBJL", "AGEN", "FIDN", "FIDS", "LNAM", "LNAM_REFS",
                                   "FFPT_RIND"};
    return names.contains(QString::fromLatin1(field));
}

void collectPoints(OGRGeometryH geometry, std::vector<QGeoCoordinate>& points)
{
    if (!geometry)
        return;
    // Collections and polygons recurse into their parts, so only leaf geometries add points. A
    // polygon adds the points of each of its rings.
    int const parts = OGR_G_GetGeometryCount(geometry);
    for (int i = 0; i < parts; ++i)
        collectPoints(OGR_G_GetGeometryRef(geometry, i), points);
    // A geometry that has parts adds no points of its own.
    if (parts > 0)
        return;
    for (int i = 0; i < OGR_G_GetPointCount(geometry); ++i)
        points.emplace_back(OGR_G_GetY(geometry, i), OGR_G_GetX(geometry, i));
}

S57FeatureState featureState(OGRLayer& layer, OGRFeature& feature)
{
    S57FeatureState state;
    state.name = QString::fromUtf8(layer.GetName());
    int const objnam = feature.GetFieldIndex("OBJNAM");
    if (objnam >= 0 && feature.IsFieldSetAndNotNull(objnam))
        state.name += QLatin1Char(' ') + QString::fromUtf8(feature.GetFieldAsString(objnam));
    for (int i = 0; i < feature.GetFieldCount(); ++i) {
        char const* field = feature.GetFieldDefnRef(i)->GetNameRef();
        // Builds the attribute text as name=value; in field order, skipping bookkeeping fields and
        // unset fields. For example: "CATLAM=1;COLOUR=3;".
        if (!isBookkeeping(field) && feature.IsFieldSetAndNotNull(i))
            state.attributes += QString::fromUtf8(field) + '=' + QString::fromUtf8(feature.GetFieldAsString(i)) + ';';
    }
    if (OGRGeometry* geometry = feature.GetGeometryRef()) {
        char* wkt = nullptr;
        // The WKT string is allocated by GDAL and freed with CPLFree once it has been copied.
        geometry->exportToWkt(&wkt);
        state.geometry = QString::fromUtf8(wkt);
        CPLFree(wkt);
        collectPoints(OGRGeometry::ToHandle(geometry), state.points);
    }
    return state;
}

} // namespace

} // namespace sim

using sim::S57CellContent;
using sim::S57FeatureStates;

extern "C" __attribute__((visibility("default"))) bool ecs_sim_s57_read_cell(QString const* path, bool applyUpdates,
                                                                           S57CellContent* content, QString* error)
{
    using namespace sim;
    // Compilation fails if this exported signature stops matching S57ReadCell.
    static_assert(std::is_same_v<decltype(&ecs_sim_s57_read_cell), S57ReadCell>);
    QuietErrors const quiet;
    // Soundings come one point each with their depth; the identification comes as layer DSID.
    char const* const options[] = {"RETURN_DSID=ON", "SPLIT_MULTIPOINT=ON", "ADD_SOUNDG_DEPTH=ON",
                                   applyUpdates ? "UPDATES=APPLY" : "UPDATES=IGNORE", nullptr};
    DatasetHandle const dataset = openS57(*path, options);
    if (!dataset) {
        // GDAL names the file by the path it was given; the caller names it as its lines do.
        QString const reason = QString::fromUtf8(CPLGetLastErrorMsg()).replace(*path, QFileInfo(*path).fileName());
        *error = "not an S-57 cell" + (reason.isEmpty() ? QString() : " (" + reason + ")");
        return false;
    }
    // Reading goes into a local value, and *content is assigned only on full success, so a failure
    // leaves the caller's content untouched.
    S57CellContent read;
    if (!readIdentification(*dataset, *path, read.cell, *error))
        return false;
    readFeatures(*dataset, read);
    // With no M_COVR and no geometry at all, the coverage stays empty and the read fails.
    if (read.cell.coverage.size() < 3) {
        *error = "the cell covers no area";
        return false;
    }
    *content = std::move(read);
    return true;
}

extern "C" __attribute__((visibility("default"))) bool ecs_sim_s57_read_feature_states(QString const* path,
                                                                                     S57FeatureStates* states)
{
    using namespace sim;
    static_assert(std::is_same_v<decltype(&ecs_sim_s57_read_feature_states), S57ReadFeatureStates>);
    // Updates are always applied here, and neither the DSID layer nor sounding depths are
    // requested.
    char const* const options[] = {"UPDATES=APPLY", "SPLIT_MULTIPOINT=ON", nullptr};
    DatasetHandle dataset;
    {
        // The quiet handler covers only the opening of the file; errors while reading features go
        // to the default handler.
        QuietErrors const quiet;
        dataset = openS57(*path, options);
    }
    if (!dataset)
        return false;
    // states is cleared only after a successful open, so a failed open leaves the caller's earlier
    // states in place.
    states->clear();
    for (OGRLayer* layer : dataset->GetLayers()) {
        layer->ResetReading();
        for (FeatureHandle feature(layer->GetNextFeature(), &OGRFeature::DestroyFeature); feature;
             feature.reset(layer->GetNextFeature())) {
            // Features without an AGEN field have no identity key and are skipped.
            int const agency = feature->GetFieldIndex("AGEN");
            if (agency < 0)
                continue;
            // The key is agency:FIDN:FIDS, for example "550:12345:1". A later feature with the
            // same key replaces the earlier one.
            QString const id = QStringLiteral("%1:%2:%3")
                                   .arg(feature->GetFieldAsInteger(agency))
                                   .arg(feature->GetFieldAsInteger(feature->GetFieldIndex("FIDN")))
                                   .arg(feature->GetFieldAsInteger(feature->GetFieldIndex("FIDS")));
            (*states)[id] = featureState(*layer, *feature);
        }
    }
    return true;
}
