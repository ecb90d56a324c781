#pragma once
// How a scene looks at the chart: centre, scale, rotation, palette and size, and the projection
// between geographic positions and item pixels (transverse Mercator about the centre meridian).

#include "SimChartData.h"

#include <QColor>
#include <QGeoCoordinate>
#include <QPainter>
#include <QSizeF>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace sim {

enum class Palette { Day = 0, Dusk = 1, Night = 2 };

struct ChartView {
    QGeoCoordinate centre{60.10, 4.85};
    double scale = 50000.0;      // denominator
    double rotation = 0.0;       // degrees, the bearing shown up (chart north turned anticlockwise)
    Palette palette = Palette::Day;
    QSizeF size{1, 1};           // item pixels
    // The display groups "Soundings" (viewing group 33010) and "Names" (texts 23) shown.
    bool soundings = true;
    bool names = true;

    // Ground metres per item pixel (0.28 mm pixels).
    double metresPerPixel() const { return scale * 0.00028; }
    QPointF toPixel(QGeoCoordinate const& position) const;
    QPointF toPixel(QPointF const& lonLat) const;
    // The projected plane: transverse Mercator about the centre meridian, metres east and north.
    QPointF toPlane(QPointF const& lonLat) const;
    QPointF planeToPixel(QPointF const& plane) const;
    // Invalid for a point beyond a pole.
    QGeoCoordinate toGeo(QPointF const& pixel) const;
    double pixelsPerNauticalMile() const;
};

// What a custom layer was given to draw.
// A target of a targets layer.
struct TargetMark {
    std::uint64_t mmsi = 0;
    QGeoCoordinate position;
    bool distress = false;
    double cog = std::numeric_limits<double>::quiet_NaN(); // degrees
    double sog = std::numeric_limits<double>::quiet_NaN(); // knots
};

// How a targets layer draws its velocity vectors.
struct VectorSettings {
    bool overGround = true;
    int length = 6;       // minutes
    int timeMarkStep = 1; // minutes
};

struct LayerDrawing {
    bool visible = true;
    QList<QGeoCoordinate> polyline;
    std::vector<QList<QGeoCoordinate>> lines; // further lines drawn with it
    std::vector<TargetMark> targets;
    std::uint64_t selectedTarget = 0; // 0 none
    VectorSettings vectors;
    QString label;            // a text written beside labelAt
    QGeoCoordinate labelAt;
};

// The anchor-watch circle of a scene.
struct AnchorCircle {
    QGeoCoordinate centre;
    double radius = 0.0; // metres
};

// What the main scene draws of own ship: symbol, heading line, true-scale outline from the CCRP
// distances (metres, NaN while unknown) and the past track as a trail.
struct OwnShipDrawing {
    QGeoCoordinate position;
    double heading = std::numeric_limits<double>::quiet_NaN();
    double toBow = std::numeric_limits<double>::quiet_NaN();
    double toStern = std::numeric_limits<double>::quiet_NaN();
    double toPort = std::numeric_limits<double>::quiet_NaN();
    double toStarboard = std::numeric_limits<double>::quiet_NaN();
    std::vector<QGeoCoordinate> pastTrack;
};

// What a scene draws over the chart besides its layers.
struct SceneOverlay {
    std::optional<OwnShipDrawing> ownShip;
    std::optional<AnchorCircle> anchorCircle;
    // Where the chart is not drawn: the areas of the hidden cells that no drawn cell covers,
    // (longitude, latitude).
    std::vector<QPolygonF> hiddenChart;
    // The features of the drawn cells installed in the SENC store, drawn over the sample chart.
    std::shared_ptr<SimChartData const> installedChart;
};

// Draws the chart and the visible custom layers with a painter covering view.size.
void paintChart(QPainter& painter, ChartView const& view, SimChartData const& chart,
                std::map<int, LayerDrawing> const& layers, SceneOverlay const& overlay = {});

} // namespace sim
