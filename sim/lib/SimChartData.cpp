/*
 * Turns the chart JSON file into an immutable SimChartData and answers position queries on it:
 * which cells cover a point, the depth there, the sea area and the nearest distance mark. load
 * builds every list from the file and sorts the cells by compilation scale, so cellsAt returns
 * them most detailed first; compose and with build new charts from an existing one plus extra
 * parts and keep that order. SimChartCell wraps one cell's data for the engine interface, and
 * CellVisibility is the shared, mutex-guarded set of hidden cells that a cell consults when asked
 * whether it is drawn. Polygons hold (longitude, latitude) points, while point features keep
 * QGeoCoordinate.
 */
#include "SimChartData.h"
#include "SimUpdateHistory.h"

#include <GeographicLib/Geodesic.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdio>
#include <limits>

namespace sim {

namespace {

// Turns a coordinate into the (x longitude, y latitude) point the polygons hold, so containsPoint
// can test a QGeoCoordinate against them.
QPointF lonLat(QGeoCoordinate const& position)
{
    return {position.longitude(), position.latitude()};
}

// [latitude, longitude] pairs in the file; (longitude, latitude) points in memory.
QPolygonF readPoints(QJsonValue const& value)
{
    QPolygonF points;
    // A value that is not an array gives an empty polygon, because toArray returns an empty array
    // for it.
    for (QJsonValue const& pair : value.toArray()) {
        QJsonArray const latLon = pair.toArray();
        // A pair with fewer than two numbers is skipped, so a malformed pair shortens the polygon
        // instead of adding a point at (0, 0).
        if (latLon.size() >= 2)
            points << QPointF(latLon.at(1).toDouble(), latLon.at(0).toDouble());
    }
    return points;
}

QGeoCoordinate readPosition(QJsonValue const& value)
{
    QJsonArray const latLon = value.toArray();
    // Fewer than two numbers give a default QGeoCoordinate, which is invalid, so callers that test
    // isValid pass over it; [54.5, 10.2] becomes latitude 54.5, longitude 10.2.
    if (latLon.size() < 2)
        return {};
    return {latLon.at(0).toDouble(), latLon.at(1).toDouble()};
}

QDateTime readDate(QJsonValue const& value)
{
    // Dates are whole days at midnight UTC; a missing or unparsable string gives an invalid QDate
    // and so an invalid QDateTime, which getStatus and the date checks treat as no date.
    return QDateTime(QDate::fromString(value.toString(), Qt::ISODate), QTime(0, 0), Qt::UTC);
}

// Paths in the file are relative to its folder.
std::vector<PointFeature> readPointFeatures(QJsonArray const& array, QString const& type, QDir const& folder)
{
    // Only string values become paths, resolved against the chart file's folder; an absent or
    // non-string value leaves the path empty, which means the feature has no such file.
    auto const path = [&folder](QJsonValue const& value) {
        return value.isString() ? folder.absoluteFilePath(value.toString()) : QString();
    };
    std::vector<PointFeature> features;
    for (QJsonValue const& value : array) {
        QJsonObject const object = value.toObject();
        PointFeature feature;
        // The list's own type (light, wreck or obstruction) is the default, so an entry needs a
        // "type" only where it differs from its list.
        feature.type = object.value("type").toString(type);
        feature.name = object.value("name").toString();
        feature.position = readPosition(object.value("position"));
        feature.depth = object.value("depth").toDouble();
        // The light is set only when "light" is an object; otherwise the optional stays empty and
        // no slave light object is built for the aid later.
        if (object.value("light").isObject()) {
            QJsonObject const light = object.value("light").toObject();
            feature.light = AidLight{light.value("character").toString(), light.value("height").toDouble(),
                                     light.value("period").toDouble()};
        }
        feature.textFile = path(object.value("textFile"));
        feature.nationalTextFile = path(object.value("nationalTextFile"));
        feature.picture = path(object.value("picture"));
        features.push_back(std::move(feature));
    }
    return features;
}

} // namespace

bool SimChartCell::getName(QString& name) const
{
    // An empty name counts as absent: the call fails and leaves the caller's string as it was;
    // title and dataset name follow the same rule.
    if (m_data.name.isEmpty())
        return false;
    name = m_data.name;
    return true;
}

bool SimChartCell::getTitle(QString& title) const
{
    if (m_data.title.isEmpty())
        return false;
    title = m_data.title;
    return true;
}

bool SimChartCell::getAttributeValue(int attributeCode, QVariant& value) const
{
    QRectF const extent = m_data.coverage.boundingRect();
    // Codes the cell does not know fail with false and leave value unchanged; code 53 fails too
    // while the information text is empty.
    switch (attributeCode) {
    case 6: value = m_data.edition; return true;
    case 7: value = m_data.updateNumber; return true;
    case 8: value = static_cast<qulonglong>(m_data.updateDate.toMSecsSinceEpoch()); return true;
    case 9: value = static_cast<qulonglong>(m_data.issueDate.toMSecsSinceEpoch()); return true;
    case 33: value = m_data.compilationScale; return true;
    // Opposite corners of the extent: south-west, then north-east.
    case 41: value = extent.top(); return true;
    case 42: value = extent.left(); return true;
    case 43: value = extent.bottom(); return true;
    case 44: value = extent.right(); return true;
    case 53:
        if (m_data.information.isEmpty())
            return false;
        value = m_data.information;
        return true;
    case 55: value = m_data.official; return true;
    default: return false;
    }
}

bool SimChartCell::isOutdated(bool& outdated) const
{
    // Reports the outdated flag from the file as it stands; the dates and offered editions that
    // getStatus weighs play no part here, and the call always succeeds.
    outdated = m_data.outdated;
    return true;
}

bool SimChartCell::isEqual(IChartCell const& other) const
{
    // Equality is by cell name and dataset name only, so two SimChartCell objects made for one
    // cell compare equal; a cell of any other IChartCell class never does.
    auto const* cell = dynamic_cast<SimChartCell const*>(&other);
    return cell && cell->m_data.name == m_data.name && cell->m_data.dataSetName == m_data.dataSetName;
}

bool SimChartCell::getDataSetName(QString& name) const
{
    if (m_data.dataSetName.isEmpty())
        return false;
    name = m_data.dataSetName;
    return true;
}

bool SimChartCell::getStatus(qint64 msecsSinceEpoch, int& status) const
{
    auto const reached = [msecsSinceEpoch](QDateTime const& date) {
        return date.isValid() && msecsSinceEpoch >= date.toMSecsSinceEpoch();
    };
    // Without an issue date no status can be given: the call fails and status is not written.
    if (!m_data.issueDate.isValid())
        return false;
    // A higher offered edition, or the same edition with a higher update, counts as newer:
    // installed edition 3 update 2 with 3 and 4 offered is newer, with 2 and 9 offered is not; 0
    // offered is never newer.
    bool const newerOffered = m_data.offeredEdition > m_data.edition
        || (m_data.offeredEdition == m_data.edition && m_data.offeredUpdate > m_data.updateNumber);
    // The checks run in this order, so a cell not yet issued reports 0 whatever else holds, and
    // one both withdrawn and offered newer reports 3; a date counts as reached when the time given
    // is at or after it.
    if (!reached(m_data.issueDate))
        status = 0;
    else if (m_data.cancelled || reached(m_data.withdrawnDate))
        status = 3;
    else if (newerOffered || reached(m_data.supersededDate))
        status = 2;
    else
        status = 1;
    return true;
}

bool SimChartCell::isDrawn(bool& drawn) const
{
    // Without a visibility set every cell reports drawn; with one, only a cell whose dataset and
    // name pair is in the hidden set reports not drawn.
    drawn = !m_visibility || m_visibility->isDrawn(m_data.dataSetName, m_data.name);
    return true;
}

bool SimChartCell::getUpdateHistory(qint64 startMsecs, qint64 endMsecs, std::vector<DatasetUpdateInfo>& updates) const
{
    // The output is cleared first, so a failed read or an empty range always leaves it empty.
    updates.clear();
    if (m_data.filePath.isEmpty())
        return true;   // the bundled sample keeps no update files
    std::vector<DatasetUpdateInfo> all;
    QString error;
    // The whole history is read from the cell's file; a read failure fails the call, and the
    // reason put in error is not passed on.
    if (!readUpdateHistory(m_data.filePath, all, error))
        return false;
    for (DatasetUpdateInfo& update : all) {
        // Only updates dated within the range, both ends included, are kept; they are moved out of
        // the local list in the order the file gave them.
        if (update.updateDate >= startMsecs && update.updateDate <= endMsecs)
            updates.push_back(std::move(update));
    }
    return true;
}

bool CellVisibility::isDrawn(QString const& dataSet, QString const& cell) const
{
    // Every call takes the mutex, so the manager may switch cells from one thread while cells
    // report from another.
    std::lock_guard lock(m_mutex);
    return m_hidden.count({dataSet, cell}) == 0;
}

void CellVisibility::setDrawn(QString const& dataSet, QString const& cell, bool drawn)
{
    std::lock_guard lock(m_mutex);
    // Showing erases the pair and hiding inserts it; repeating either changes nothing, because the
    // set holds each pair at most once.
    if (drawn)
        m_hidden.erase({dataSet, cell});
    else
        m_hidden.insert({dataSet, cell});
}

void CellVisibility::forget(QString const& dataSet, QString const& cell)
{
    std::lock_guard lock(m_mutex);
    // erase returns the iterator after the removed entry, which lets the loop keep walking while
    // it removes.
    for (auto it = m_hidden.begin(); it != m_hidden.end();) {
        // An empty cell name matches every cell of the dataset.
        if (it->first == dataSet && (cell.isEmpty() || it->second == cell))
            it = m_hidden.erase(it);
        else
            ++it;
    }
}

int SimChartCell::usageBand() const
{
    // Bands fall as the denominator grows, each bound exclusive: 50000 gives 4, exactly 90000 also
    // gives 4 because only values above 90000 reach band 3, and a zero scale gives 6.
    double const scale = m_data.compilationScale;
    if (scale > 1500000)
        return 1;
    if (scale > 350000)
        return 2;
    if (scale > 90000)
        return 3;
    if (scale > 22000)
        return 4;
    if (scale > 4000)
        return 5;
    return 6;
}

std::shared_ptr<SimChartData const> SimChartData::sample()
{
    // A function-local static is built once, on the first call and thread-safely by the language's
    // rules, so the file is read and any failure printed only once; every later call shares the
    // same chart object.
    static std::shared_ptr<SimChartData const> const chart = [] {
        QString error;
        auto loaded = load(QStringLiteral(SIM_SAMPLE_CHART), error);
        if (!loaded) {
            std::fprintf(stderr, "sample chart: %s\n", qPrintable(error));
            loaded = std::make_shared<SimChartData>();
        }
        return loaded;
    }();
    return chart;
}

std::shared_ptr<SimChartData const> SimChartData::load(QString const& fileName, QString& error)
{
    // Open and parse failures put the file name and Qt's reason into error and return null; no
    // partly read chart is ever returned.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = fileName + ": " + file.errorString();
        return nullptr;
    }
    QJsonParseError parseError;
    QJsonDocument const document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A document that parses but whose root is not an object fails here as well.
    if (!document.isObject()) {
        error = fileName + ": " + parseError.errorString();
        return nullptr;
    }
    QJsonObject const root = document.object();
    auto chart = std::make_shared<SimChartData>();
    // Missing fields fall back to Qt's defaults: empty strings, 0, false and invalid dates.
    for (QJsonValue const& value : root.value("cells").toArray()) {
        QJsonObject const object = value.toObject();
        ChartCellData cell;
        cell.name = object.value("name").toString();
        cell.title = object.value("title").toString();
        // "kind" defaults to 1 when absent, the same value the struct starts with.
        cell.kind = object.value("kind").toInt(1);
        cell.compilationScale = object.value("compilationScale").toDouble();
        cell.edition = object.value("edition").toInt();
        cell.updateNumber = object.value("updateNumber").toInt();
        cell.issueDate = readDate(object.value("issueDate"));
        cell.updateDate = readDate(object.value("updateDate"));
        cell.official = object.value("official").toBool();
        cell.outdated = object.value("outdated").toBool();
        cell.coverage = readPoints(object.value("coverage"));
        cell.dataSetName = object.value("dataSet").toString();
        cell.information = object.value("information").toString();
        cell.supersededDate = readDate(object.value("supersededDate"));
        cell.withdrawnDate = readDate(object.value("withdrawnDate"));
        chart->m_cells.push_back(std::make_shared<SimChartCell>(std::move(cell)));
    }
    // Sorting by ascending denominator puts the most detailed cells first, which cellsAt,
    // cellsInUseAt and bestScale rely on; the stable sort keeps file order among cells of one
    // scale.
    std::stable_sort(chart->m_cells.begin(), chart->m_cells.end(), [](auto const& a, auto const& b) {
        return a->data().compilationScale < b->data().compilationScale;
    });
    for (QJsonValue const& value : root.value("seaAreas").toArray()) {
        QJsonObject const object = value.toObject();
        chart->m_seaAreas.push_back({object.value("name").toString(),
                                     readPoints(object.value("polygon"))});
    }
    for (QJsonValue const& value : root.value("depthAreas").toArray()) {
        QJsonObject const object = value.toObject();
        chart->m_depthAreas.push_back({object.value("minDepth").toDouble(),
                                       object.value("maxDepth").toDouble(),
                                       readPoints(object.value("polygon"))});
    }
    for (QJsonValue const& value : root.value("land").toArray())
        chart->m_land.push_back(readPoints(value.toObject().value("polygon")));
    for (QJsonValue const& value : root.value("depthContours").toArray()) {
        QJsonObject const object = value.toObject();
        chart->m_contours.push_back({object.value("depth").toDouble(),
                                     readPoints(object.value("line"))});
    }
    for (QJsonValue const& value : root.value("soundings").toArray()) {
        // Each sounding is [latitude, longitude, depth]; a shorter array yields depth 0 from the
        // undefined third value and, with fewer than two values, an invalid position.
        QJsonArray const triple = value.toArray();
        chart->m_soundings.push_back({readPosition(triple), triple.at(2).toDouble()});
    }
    // Feature paths resolve against the folder of the chart file itself, not against the working
    // directory.
    QDir const folder = QFileInfo(fileName).absoluteDir();
    chart->m_aids = readPointFeatures(root.value("aids").toArray(), "light", folder);
    // Wrecks and obstructions share the dangers list, wrecks first and obstructions appended after
    // them.
    chart->m_dangers = readPointFeatures(root.value("wrecks").toArray(), "wreck", folder);
    auto obstructions = readPointFeatures(root.value("obstructions").toArray(), "obstruction", folder);
    chart->m_dangers.insert(chart->m_dangers.end(), obstructions.begin(), obstructions.end());
    // Ids are read as int and widened; the time of entry is read as "hh:mm", and an absent or
    // malformed one gives an invalid QTime.
    for (QJsonValue const& value : root.value("manualUpdates").toArray()) {
        QJsonObject const object = value.toObject();
        QJsonObject const added = object.value("added").toObject();
        chart->m_manualUpdates.push_back({object.value("cell").toString(),
                                          static_cast<std::uint64_t>(object.value("id").toInt()),
                                          object.value("class").toInt(), readPosition(object.value("position")),
                                          added.value("daysBefore").toInt(),
                                          QTime::fromString(added.value("at").toString(), QStringLiteral("hh:mm"))});
    }
    for (QJsonValue const& value : root.value("objects").toArray()) {
        QJsonObject const object = value.toObject();
        ChartObjectData data;
        data.classCode = object.value("class").toInt();
        QJsonObject const attributes = object.value("attributes").toObject();
        // JSON keys are strings, so each is turned into a number; a key that is not a number
        // becomes 0, and a later key of the same number overwrites an earlier one.
        for (auto it = attributes.begin(); it != attributes.end(); ++it)
            data.attributes[it.key().toInt()] = it.value().toDouble();
        for (QJsonValue const& point : object.value("points").toArray())
            data.points.push_back(readPosition(point));
        chart->m_objects.push_back(std::move(data));
    }
    for (QJsonValue const& value : root.value("tidalStreamPanels").toArray()) {
        QJsonObject const object = value.toObject();
        chart->m_panels.push_back({object.value("name").toString(), readPosition(object.value("position")),
                                   object.value("values").toString()});
    }
    for (QJsonValue const& value : root.value("recommendedTracks").toArray()) {
        QJsonObject const object = value.toObject();
        RecommendedTrack track{object.value("name").toString(), {}};
        for (QJsonValue const& point : object.value("points").toArray())
            track.points.push_back(readPosition(point));
        chart->m_tracks.push_back(std::move(track));
    }
    for (QJsonValue const& value : root.value("distanceMarks").toArray()) {
        QJsonObject const object = value.toObject();
        DistanceMarkInfo info;
        info.inMetres = object.value("inMetres").toBool();
        info.distance = object.value("distance").toDouble();
        info.name = object.value("name").toString();
        chart->m_distanceMarks.push_back({info, readPosition(object.value("position"))});
    }
    return chart;
}

std::shared_ptr<SimChartData const> SimChartData::compose(Parts parts)
{
    // Starts from an empty chart, so sea areas, distance marks, objects, panels, tracks and manual
    // updates, which Parts does not carry, stay empty.
    return SimChartData().with(std::move(parts));
}

std::shared_ptr<SimChartData const> SimChartData::with(Parts parts) const
{
    // The copy shares the cell objects with this chart through their shared pointers; the lists
    // that Parts lacks are kept as this chart has them.
    auto chart = std::make_shared<SimChartData>(*this);
    auto const append = [](auto& to, auto& from) {
        to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    };
    append(chart->m_cells, parts.cells);
    // The merged cells are sorted again so that cells from both sources interleave by scale, the
    // order cellsAt returns.
    std::stable_sort(chart->m_cells.begin(), chart->m_cells.end(), [](auto const& a, auto const& b) {
        return a->data().compilationScale < b->data().compilationScale;
    });
    append(chart->m_land, parts.land);
    append(chart->m_depthAreas, parts.depthAreas);
    append(chart->m_contours, parts.contours);
    append(chart->m_soundings, parts.soundings);
    append(chart->m_aids, parts.aids);
    append(chart->m_dangers, parts.dangers);
    return chart;
}

ChartCells SimChartData::cellsAt(QGeoCoordinate const& position) const
{
    ChartCells found;
    // An invalid position matches no cell.
    if (!position.isValid())
        return found;
    // The result keeps the chart's order, most detailed first, because m_cells is always kept
    // sorted.
    for (auto const& cell : m_cells) {
        if (cell->data().coverage.containsPoint(lonLat(position), Qt::OddEvenFill))
            found.push_back(cell);
    }
    return found;
}

bool SimChartData::isCovered(QGeoCoordinate const& position) const
{
    return !cellsAt(position).empty();
}

DepthArea const* SimChartData::innermostDepthArea(QGeoCoordinate const& position) const
{
    QPointF const point(position.longitude(), position.latitude());
    // The innermost area is taken to be the one with the smallest bounding box among those
    // containing the point; on equal sizes the earlier area in the list stays.
    DepthArea const* innermost = nullptr;
    double innermostSize = 0.0;
    for (DepthArea const& area : m_depthAreas) {
        if (!area.polygon.containsPoint(point, Qt::OddEvenFill))
            continue;
        QRectF const bounds = area.polygon.boundingRect();
        double const size = bounds.width() * bounds.height();
        if (!innermost || size < innermostSize) {
            innermost = &area;
            innermostSize = size;
        }
    }
    return innermost;
}

double SimChartData::chartedDepth(QGeoCoordinate const& position) const
{
    DepthArea const* area = innermostDepthArea(position);
    // The least depth of the area stands for the charted depth; NaN marks a position outside every
    // depth area.
    return area ? area->minDepth : std::nan("");
}

double SimChartData::soundedDepth(QGeoCoordinate const& position) const
{
    constexpr std::size_t kNearest = 4;
    constexpr double kOnTheSounding = 1.0; // metres
    DepthArea const* area = innermostDepthArea(position);
    if (!area)
        return std::nan("");
    std::vector<std::pair<double, double>> byDistance; // metres away, depth
    // Every sounding of the chart is ranked, not only those inside the area; the pairs compare by
    // distance first.
    for (Sounding const& sounding : m_soundings)
        byDistance.emplace_back(position.distanceTo(sounding.position), sounding.depth);
    // With fewer than four soundings all of them are used.
    std::size_t const used = std::min(kNearest, byDistance.size());
    std::partial_sort(byDistance.begin(), byDistance.begin() + std::ptrdiff_t(used), byDistance.end());
    double weights = 0.0;
    double weighted = 0.0;
    for (std::size_t i = 0; i < used; ++i) {
        auto const [distance, depth] = byDistance[i];
        // Within a metre of a sounding its depth is taken as it is, still clamped, which also
        // avoids dividing by a distance near zero.
        if (distance < kOnTheSounding)
            return std::clamp(depth, area->minDepth, area->maxDepth);
        // Example: soundings of 10 m at 100 m away and 20 m at 200 m weigh 1/10000 and 1/40000,
        // giving (10/10000 + 20/40000) / (5/40000) = 12 m before clamping.
        weights += 1.0 / (distance * distance);
        weighted += depth / (distance * distance);
    }
    // A chart without soundings gives the area's least depth.
    return used ? std::clamp(weighted / weights, area->minDepth, area->maxDepth) : area->minDepth;
}

QString SimChartData::seaAreaAt(QGeoCoordinate const& position) const
{
    // The first area in list order that contains the point wins; outside every area the name is
    // empty.
    for (SeaArea const& area : m_seaAreas) {
        if (area.polygon.containsPoint(lonLat(position), Qt::OddEvenFill))
            return area.name;
    }
    return {};
}

bool SimChartData::distanceMarkNear(QGeoCoordinate const& position, DistanceMarkInfo& mark) const
{
    // The search starts at five nautical miles in metres, so only marks at or within that distance
    // count.
    double nearest = 5 * 1852.0;
    bool found = false;
    for (DistanceMark const& candidate : m_distanceMarks) {
        double const distance = geodesicDistance(position, candidate.position);
        // With less-or-equal, of two marks at the same distance the later one in the list is kept.
        if (distance <= nearest) {
            nearest = distance;
            mark = candidate.info;
            found = true;
        }
    }
    return found;
}

double geodesicDistance(QGeoCoordinate const& from, QGeoCoordinate const& to)
{
    double distance = 0.0;
    // Inverse writes the ellipsoidal distance in metres into its fifth argument; no azimuths are
    // asked for.
    GeographicLib::Geodesic::WGS84().Inverse(from.latitude(), from.longitude(), to.latitude(),
                                             to.longitude(), distance);
    return distance;
}

} // namespace sim
