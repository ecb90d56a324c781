#pragma once
// How a scene looks at the chart: centre, scale, rotation, palette and size, and the projection
// between geographic positions and item pixels (transverse Mercator about the centre meridian).

#include "SimChartData.h"

#include <QColor>
#include <QGeoCoordinate>
#include <QPainter>
#include <QSizeF>

#include <map>
#include <vector>

namespace sim {

enum class Palette { Day = 0, Dusk = 1, Night = 2 };

struct ChartView {
    QGeoCoordinate centre{60.10, 4.85};
    double scale = 50000.0;      // denominator
    double rotation = 0.0;       // degrees, chart north turned clockwise
    Palette palette = Palette::Day;
    QSizeF size{1, 1};           // item pixels

    // Ground metres per item pixel (0.28 mm pixels).
    double metresPerPixel() const { return scale * 0.00028; }
    QPointF toPixel(QGeoCoordinate const& position) const;
    QPointF toPixel(QPointF const& lonLat) const;
    QGeoCoordinate toGeo(QPointF const& pixel) const;
    double pixelsPerNauticalMile() const;
};

// What a custom layer was given to draw.
struct LayerDrawing {
    bool visible = true;
    QList<QGeoCoordinate> polyline;
};

// Draws the chart and the visible custom layers with a painter covering view.size.
void paintChart(QPainter& painter, ChartView const& view, SimChartData const& chart,
                std::map<int, LayerDrawing> const& layers);

} // namespace sim
