#pragma once
// The sample chart of the simulated chart engine: cells, land, depth areas, contours, soundings,
// aids to navigation, dangers, sea areas and distance marks, read from a plain JSON file
// (sim/data/sample_chart.json). Immutable once loaded, so any thread may read it.

#include <velmora/sdk/ISdk.h>

#include <QDateTime>
#include <QGeoCoordinate>
#include <QPolygonF>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace sim {

// Geographic polygons and lines hold (longitude, latitude) points.
struct ChartCellData {
    QString name;
    QString title;
    int kind = 1;
    double compilationScale = 0.0;
    int edition = 0;
    int updateNumber = 0;
    QDateTime issueDate;
    QDateTime updateDate;
    bool official = false;
    bool outdated = false;
    QPolygonF coverage;
    QString dataSetName;
    QString information;   // attribute 53; none when empty
    // From these dates on the cell is outdated (a newer update is issued but not applied) or
    // withdrawn; invalid when there is none.
    QDateTime supersededDate;
    QDateTime withdrawnDate;
    // A cancelled cell is withdrawn; a newer edition or update offered but not installed makes
    // it outdated (0: none offered).
    bool cancelled = false;
    int offeredEdition = 0;
    int offeredUpdate = 0;
    int agency = 0;        // the producing agency's code; 0 unknown
    QString filePath;      // the cell file it was read from; empty for the bundled sample
};

// Which cells the engine does not draw, by dataset and cell name; shared by the SENC manager,
// which switches them, and the cells, which report it. Any thread.
class CellVisibility {
public:
    bool isDrawn(QString const& dataSet, QString const& cell) const;
    void setDrawn(QString const& dataSet, QString const& cell, bool drawn);
    // Forgets the cells of a dataset (all of them for an empty cell name).
    void forget(QString const& dataSet, QString const& cell);

private:
    mutable std::mutex m_mutex;
    std::set<std::pair<QString, QString>> m_hidden;
};

struct DepthArea {
    double minDepth = 0.0;
    double maxDepth = 0.0;
    QPolygonF polygon;
};

struct DepthContour {
    double depth = 0.0;
    QPolygonF line;
};

struct Sounding {
    QGeoCoordinate position;
    double depth = 0.0;
};

// The light an aid carries; the object inspector shows it as the aid's slave feature.
struct AidLight {
    QString character;
    double height = 0.0;   // metres
    double period = 0.0;   // seconds
};

struct PointFeature {
    QString type;      // aids: light, portLateral, starboardLateral, northCardinal
    QString name;
    QGeoCoordinate position;
    double depth = 0.0;
    std::optional<AidLight> light;
    // Absolute paths of the feature's text description (in the chart's code page, Windows-1251),
    // of its text in the national language (UTF-8) and of its picture; empty when it has none.
    QString textFile;
    QString nationalTextFile;
    QString picture;
};

// A tidal-stream panel: 29 comma-separated fields (station identifier, station name, reference
// label, then direction and rate for the hours -6 to +6).
struct TidalStreamPanel {
    QString name;
    QGeoCoordinate position;
    QString values;
};

// A recommended track through the charted waters: its legs join the points in order.
struct RecommendedTrack {
    QString name;
    std::vector<QGeoCoordinate> points;
};

struct SeaArea {
    QString name;
    QPolygonF polygon;
};

// A further chart object by its S-57 class: cables and bridges with their clearance, restricted
// and quality areas. A line's points do not close on themselves; an area's ring does.
struct ChartObjectData {
    int classCode = 0;
    std::map<int, double> attributes;
    std::vector<QGeoCoordinate> points;
};

// An object added or changed by a manual update of a cell.
struct ManualUpdateData {
    QString cell;
    std::uint64_t id = 0;
    int classCode = 0;
    QGeoCoordinate position;
    // When the update was entered: so many days before the store was first made, at that local
    // time of day. Without a time it counts as entered when the store was made.
    int addedDaysBefore = 0;
    QTime addedAt;
};

struct DistanceMark {
    DistanceMarkInfo info;
    QGeoCoordinate position;
};

class SimChartCell : public IChartCell {
public:
    explicit SimChartCell(ChartCellData data, std::shared_ptr<CellVisibility const> visibility = {})
        : m_data(std::move(data)), m_visibility(std::move(visibility))
    {
    }
    bool getName(QString& name) const override;
    bool getTitle(QString& title) const override;
    bool getAttributeValue(int attributeCode, QVariant& value) const override;
    bool isOutdated(bool& outdated) const override;
    int kind() const override { return m_data.kind; }
    // The same cell: the same name in the same dataset.
    bool isEqual(IChartCell const& other) const override;
    bool getDataSetName(QString& name) const override;
    // 0 before the issue date, 3 from the withdrawal or when cancelled, 2 from the superseding
    // update or while a newer edition or update is offered, else 1.
    bool getStatus(qint64 msecsSinceEpoch, int& status) const override;
    // Drawn unless the SENC manager hid it; a cell without a manager is always drawn.
    bool isDrawn(bool& drawn) const override;
    // The stand-in keeps base cells only: an empty history.
    bool getUpdateHistory(qint64 startMsecs, qint64 endMsecs, std::vector<DatasetUpdateInfo>& updates) const override;
    ChartCellData const& data() const { return m_data; }
    // 1 overview to 6 berthing, by compilation scale.
    int usageBand() const;

private:
    ChartCellData m_data;
    std::shared_ptr<CellVisibility const> m_visibility;
};

class SimChartData {
public:
    // The bundled sample chart; an empty chart (logged on stderr) when it cannot be read.
    static std::shared_ptr<SimChartData const> sample();
    // False with the reason in error when the file is missing or malformed.
    static std::shared_ptr<SimChartData const> load(QString const& fileName, QString& error);
    // A chart of the given cells and features (the installed cells of the SENC store).
    struct Parts {
        std::vector<std::shared_ptr<SimChartCell>> cells;
        std::vector<QPolygonF> land;
        std::vector<DepthArea> depthAreas;
        std::vector<DepthContour> contours;
        std::vector<Sounding> soundings;
        std::vector<PointFeature> aids;
        std::vector<PointFeature> dangers;
    };
    static std::shared_ptr<SimChartData const> compose(Parts parts);
    // A new chart: this one with the parts added (the sample with the store's cells).
    std::shared_ptr<SimChartData const> with(Parts parts) const;

    // Cells covering the position, the largest scale (smallest denominator) first.
    ChartCells cellsAt(QGeoCoordinate const& position) const;
    bool isCovered(QGeoCoordinate const& position) const;
    // The charted depth at a position: the least depth of the innermost depth area there; NaN
    // outside every depth area.
    double chartedDepth(QGeoCoordinate const& position) const;
    // The depth an echo sounder finds at a position: the chart's soundings weighed by the inverse
    // square of their distance (the four nearest), kept within the innermost depth area's range;
    // NaN outside every depth area.
    double soundedDepth(QGeoCoordinate const& position) const;
    // The smallest sea area containing the position (the list is ordered smallest first).
    QString seaAreaAt(QGeoCoordinate const& position) const;
    // The nearest distance mark within 5 nautical miles.
    bool distanceMarkNear(QGeoCoordinate const& position, DistanceMarkInfo& mark) const;

    std::vector<std::shared_ptr<SimChartCell>> const& cells() const { return m_cells; }
    std::vector<DepthArea> const& depthAreas() const { return m_depthAreas; }
    std::vector<QPolygonF> const& land() const { return m_land; }
    std::vector<DepthContour> const& contours() const { return m_contours; }
    std::vector<Sounding> const& soundings() const { return m_soundings; }
    std::vector<PointFeature> const& aids() const { return m_aids; }
    std::vector<PointFeature> const& dangers() const { return m_dangers; }
    std::vector<ChartObjectData> const& objects() const { return m_objects; }
    std::vector<ManualUpdateData> const& manualUpdates() const { return m_manualUpdates; }
    std::vector<TidalStreamPanel> const& tidalStreamPanels() const { return m_panels; }
    std::vector<RecommendedTrack> const& recommendedTracks() const { return m_tracks; }

private:
    std::vector<std::shared_ptr<SimChartCell>> m_cells;
    std::vector<SeaArea> m_seaAreas;
    // The innermost depth area containing the position, or null.
    DepthArea const* innermostDepthArea(QGeoCoordinate const& position) const;

    std::vector<DepthArea> m_depthAreas;
    std::vector<QPolygonF> m_land;
    std::vector<DepthContour> m_contours;
    std::vector<Sounding> m_soundings;
    std::vector<PointFeature> m_aids;
    std::vector<PointFeature> m_dangers;   // wrecks and obstructions
    std::vector<ChartObjectData> m_objects;
    std::vector<TidalStreamPanel> m_panels;
    std::vector<DistanceMark> m_distanceMarks;
    std::vector<RecommendedTrack> m_tracks;
    std::vector<ManualUpdateData> m_manualUpdates;
};

// Geodesic distance in metres on the WGS84 ellipsoid.
double geodesicDistance(QGeoCoordinate const& from, QGeoCoordinate const& to);

} // namespace sim
