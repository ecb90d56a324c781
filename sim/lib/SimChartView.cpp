#include "SimChartView.h"

#include "SimGeometry.h"
#include "SimRadarPicture.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/TransverseMercator.hpp>

#include <QFontMetrics>
#include <QLineF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <QtMath>

namespace sim {

namespace {

// Where a target's label starts, from its symbol's place.
QPointF const kTargetLabelOffset(12, 14);

struct Colours {
    QColor deep, medium, shallow, veryShallow, land, coast, contour, sounding, danger, text,
        magenta, lightFlare;
};

Colours const& coloursFor(Palette palette)
{
    static Colours const day{{212, 234, 238}, {186, 213, 225}, {152, 197, 242}, {115, 182, 239},
                             {201, 185, 122}, {82, 90, 92},    {101, 130, 140}, {82, 90, 92},
                             {20, 20, 20},    {20, 20, 20},    {197, 69, 195},  {228, 60, 60}};
    static Colours const dusk{{76, 91, 96},   {60, 78, 90},    {46, 70, 96},    {36, 58, 90},
                              {96, 88, 58},   {150, 160, 160}, {120, 140, 150}, {170, 180, 180},
                              {200, 200, 200}, {200, 200, 200}, {160, 60, 160}, {200, 60, 60}};
    static Colours const night{{8, 12, 14},  {7, 11, 16},    {6, 10, 18},   {5, 9, 20},
                               {28, 24, 14}, {60, 64, 64},   {50, 60, 64},  {70, 74, 74},
                               {80, 80, 80}, {80, 80, 80},   {70, 24, 70},  {90, 24, 24}};
    switch (palette) {
    case Palette::Dusk: return dusk;
    case Palette::Night: return night;
    default: return day;
    }
}

QColor trackColour(Palette palette)
{
    switch (palette) {
    case Palette::Dusk: return {180, 100, 30};
    case Palette::Night: return {90, 50, 12};
    default: return {230, 120, 20};
    }
}

QColor depthColour(Colours const& colours, double minDepth)
{
    if (minDepth >= 20)
        return colours.deep;
    if (minDepth >= 10)
        return colours.medium;
    if (minDepth >= 5)
        return colours.shallow;
    return colours.veryShallow;
}

QPolygonF project(ChartView const& view, QPolygonF const& lonLat)
{
    QPolygonF pixels;
    pixels.reserve(lonLat.size());
    for (QPointF const& point : lonLat)
        pixels << view.toPixel(point);
    return pixels;
}

void drawAid(QPainter& painter, Colours const& colours, PointFeature const& aid, QPointF centre, bool withName)
{
    painter.setPen(QPen(colours.coast, 1.2));
    if (aid.type == "portLateral") {
        painter.setBrush(QColor(220, 40, 40));
        painter.drawRect(QRectF(centre.x() - 3, centre.y() - 8, 6, 8));
    } else if (aid.type == "starboardLateral") {
        painter.setBrush(QColor(40, 160, 60));
        painter.drawPolygon(QPolygonF({centre + QPointF(-4, 0), centre + QPointF(4, 0),
                                       centre + QPointF(0, -9)}));
    } else if (aid.type == "northCardinal") {
        painter.setBrush(QColor(240, 200, 20));
        painter.drawRect(QRectF(centre.x() - 3, centre.y() - 9, 6, 9));
        painter.setBrush(Qt::black);
        painter.drawPolygon(QPolygonF({centre + QPointF(-4, -11), centre + QPointF(4, -11),
                                       centre + QPointF(0, -17)}));
    } else {
        painter.setBrush(colours.lightFlare);
        QPolygonF flare({centre, centre + QPointF(14, -6), centre + QPointF(12, -10)});
        painter.drawPolygon(flare);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, 2.5, 2.5);
    }
    if (withName) {
        painter.setPen(colours.text);
        painter.drawText(centre + QPointF(8, 10), aid.name);
    }
}

void drawDanger(QPainter& painter, Colours const& colours, PointFeature const& danger,
                QPointF centre, bool withDepth)
{
    painter.setPen(QPen(colours.danger, 1.2, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, 9, 9);
    painter.setPen(QPen(colours.danger, 1.4));
    if (danger.type == "wreck") {
        painter.drawLine(centre + QPointF(-7, 0), centre + QPointF(7, 0));
        painter.drawLine(centre + QPointF(-3, -4), centre + QPointF(-3, 4));
        painter.drawLine(centre + QPointF(3, -4), centre + QPointF(3, 4));
    } else if (withDepth) {
        painter.drawText(QRectF(centre.x() - 9, centre.y() - 9, 18, 18), Qt::AlignCenter,
                         QString::number(danger.depth, 'f', 1));
    }
}

} // namespace

QPointF ChartView::toPixel(QGeoCoordinate const& position) const
{
    return toPixel(QPointF(position.longitude(), position.latitude()));
}

QPointF ChartView::toPixel(QPointF const& lonLat) const
{
    return planeToPixel(toPlane(lonLat));
}

QPointF ChartView::toPlane(QPointF const& lonLat) const
{
    double x = 0, y = 0;
    GeographicLib::TransverseMercator::UTM().Forward(centre.longitude(), lonLat.y(), lonLat.x(), x, y);
    return {x, y};
}

QPointF ChartView::planeToPixel(QPointF const& plane) const
{
    QPointF const origin = toPlane(QPointF(centre.longitude(), centre.latitude()));
    double const mpp = metresPerPixel();
    double const dx = (plane.x() - origin.x()) / mpp;
    double const dy = (plane.y() - origin.y()) / mpp;
    double const angle = qDegreesToRadians(rotation);
    double const rx = dx * std::cos(angle) - dy * std::sin(angle);
    double const ry = dx * std::sin(angle) + dy * std::cos(angle);
    return {size.width() / 2 + rx, size.height() / 2 - ry};
}

QGeoCoordinate ChartView::toGeo(QPointF const& pixel) const
{
    auto const& projection = GeographicLib::TransverseMercator::UTM();
    double x0 = 0, y0 = 0;
    projection.Forward(centre.longitude(), centre.latitude(), centre.longitude(), x0, y0);
    double const rx = pixel.x() - size.width() / 2;
    double const ry = size.height() / 2 - pixel.y();
    double const angle = qDegreesToRadians(rotation);
    double const dx = rx * std::cos(angle) + ry * std::sin(angle);
    double const dy = -rx * std::sin(angle) + ry * std::cos(angle);
    double const mpp = metresPerPixel();
    // A point beyond a pole lies off the projected world: no position.
    double poleX = 0, poleY = 0;
    projection.Forward(centre.longitude(), 90.0, centre.longitude(), poleX, poleY);
    double const northing = y0 + dy * mpp;
    if (std::abs(northing) > poleY)
        return {};
    double lat = 0, lon = 0;
    projection.Reverse(centre.longitude(), x0 + dx * mpp, northing, lat, lon);
    return {lat, lon};
}

double TargetSymbol::orientation() const
{
    return std::isfinite(heading) ? heading : cog;
}

double ChartView::pixelsPerNauticalMile() const
{
    double lat = 0, lon = 0;
    GeographicLib::Geodesic::WGS84().Direct(centre.latitude(), centre.longitude(), 0.0, 1852.0,
                                            lat, lon);
    QPointF const from = toPixel(centre);
    QPointF const to = toPixel(QGeoCoordinate(lat, lon));
    return std::hypot(to.x() - from.x(), to.y() - from.y());
}

namespace {

// The point `forward` metres ahead and `starboard` metres to starboard of a position, for a
// ship heading `heading` degrees.
QGeoCoordinate offsetPoint(QGeoCoordinate const& from, double heading, double forward, double starboard)
{
    double const distance = std::hypot(forward, starboard);
    double const bearing = heading + qRadiansToDegrees(std::atan2(starboard, forward));
    double lat = 0, lon = 0;
    GeographicLib::Geodesic::WGS84().Direct(from.latitude(), from.longitude(), bearing, distance, lat, lon);
    return QGeoCoordinate(lat, lon);
}

void drawAnchorCircle(QPainter& painter, ChartView const& view, Colours const& colours, AnchorCircle const& circle)
{
    QPolygonF ring;
    for (int step = 0; step <= 72; ++step) {
        double lat = 0, lon = 0;
        GeographicLib::Geodesic::WGS84().Direct(circle.centre.latitude(), circle.centre.longitude(),
                                                step * 5.0, circle.radius, lat, lon);
        ring << view.toPixel(QGeoCoordinate(lat, lon));
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colours.danger, 1.5, Qt::DashLine));
    painter.drawPolyline(ring);
    QPointF const centre = view.toPixel(circle.centre);
    painter.setPen(QPen(colours.danger, 1.5));
    painter.drawLine(centre + QPointF(-5, 0), centre + QPointF(5, 0));
    painter.drawLine(centre + QPointF(0, -5), centre + QPointF(0, 5));
}

// A ring with a cross where another position sensor puts the ship.
void drawDiscrepancyMark(QPainter& painter, ChartView const& view, Colours const& colours, QGeoCoordinate const& position)
{
    QPointF const centre = view.toPixel(position);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colours.magenta, 2.0));
    painter.drawEllipse(centre, 9.0, 9.0);
    painter.drawLine(centre + QPointF(-14, 0), centre + QPointF(14, 0));
    painter.drawLine(centre + QPointF(0, -14), centre + QPointF(0, 14));
}

void drawOwnShip(QPainter& painter, ChartView const& view, Colours const& colours, OwnShipDrawing const& ship)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colours.text, 1.5, Qt::DotLine));
    for (std::vector<QGeoCoordinate> const& segment : ship.pastTrack) {
        if (segment.size() < 2)
            continue;
        QPolygonF trail;
        for (QGeoCoordinate const& point : segment)
            trail << view.toPixel(point);
        painter.drawPolyline(trail);
    }
    if (!ship.position.isValid())
        return;
    QPointF const at = view.toPixel(ship.position);
    painter.setPen(QPen(colours.text, 2.0));
    if (std::isfinite(ship.cog) && std::isfinite(ship.sog) && ship.sog > 0 && ship.vectorSeconds > 0) {
        double const metres = ship.sog * 1852.0 * ship.vectorSeconds / 3600.0;
        painter.drawLine(at, view.toPixel(offsetPoint(ship.position, ship.cog, metres, 0)));
    }
    painter.drawEllipse(at, 6, 6);
    painter.drawEllipse(at, 10, 10);
    if (!std::isfinite(ship.heading) || ship.heading > 360)
        return;
    double const bow = std::isfinite(ship.toBow) ? ship.toBow : 0.0;
    painter.drawLine(at, view.toPixel(offsetPoint(ship.position, ship.heading, bow + 60 * view.metresPerPixel(), 0)));
    double const dimensions[] = {ship.toBow, ship.toStern, ship.toPort, ship.toStarboard};
    if (!std::all_of(std::begin(dimensions), std::end(dimensions), [](double d) { return std::isfinite(d); }))
        return;
    // Drawn only once the hull is larger than the symbol.
    if ((ship.toBow + ship.toStern) / view.metresPerPixel() < 20)
        return;
    double const shoulder = ship.toBow - (ship.toBow + ship.toStern) * 0.2;
    QPolygonF hull;
    for (auto const& [forward, starboard] : {std::pair{ship.toBow, 0.0}, {shoulder, ship.toStarboard},
                                             {-ship.toStern, ship.toStarboard}, {-ship.toStern, -ship.toPort},
                                             {shoulder, -ship.toPort}, {ship.toBow, 0.0}})
        hull << view.toPixel(offsetPoint(ship.position, ship.heading, forward, starboard));
    painter.drawPolyline(hull);
}

// A radio-station target: a circle (red with "SOS" when in distress), its velocity vector over
// the layer's vector time when its course and speed are known, a square round the selected one.
void drawTargets(QPainter& painter, ChartView const& view, Colours const& colours, LayerDrawing const& layer)
{
    constexpr double kRadius = 7.0;
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    for (TargetMark const& target : layer.targets) {
        if (!target.position.isValid())
            continue;
        QPointF const at = view.toPixel(target.position);
        QColor const colour = target.distress ? colours.lightFlare : colours.text;
        painter.setPen(QPen(colour, 2.0));
        painter.setBrush(Qt::NoBrush);
        if (std::isfinite(target.cog) && std::isfinite(target.sog) && target.sog > 0) {
            double const metres = target.sog * kMetresPerNm * layer.vectors.length / 60.0;
            painter.drawLine(at, view.toPixel(offsetPoint(target.position, target.cog, metres, 0)));
        }
        painter.drawEllipse(at, kRadius, kRadius);
        if (target.distress)
            painter.drawText(at + QPointF(kRadius + 3, -kRadius), QStringLiteral("SOS"));
        if (target.mmsi == layer.selectedTarget) {
            painter.setPen(QPen(colours.magenta, 1.5, Qt::DashLine));
            painter.drawRect(QRectF(at - QPointF(2 * kRadius, 2 * kRadius), QSizeF(4 * kRadius, 4 * kRadius)));
        }
    }
}

// A polygon of (forward, starboard) offsets in pixels, turned to `degrees` on the view.
QPolygonF turned(QPointF at, double degrees, std::initializer_list<QPointF> offsets)
{
    double const angle = qDegreesToRadians(degrees);
    QPolygonF polygon;
    for (QPointF const& offset : offsets) {
        double const forward = offset.x();
        double const starboard = offset.y();
        polygon << at + QPointF(forward * std::sin(angle) + starboard * std::cos(angle),
                                -forward * std::cos(angle) + starboard * std::sin(angle));
    }
    return polygon;
}

// The view's projection with what it shares between points worked out once (the centre's place on
// the plane, the scale, the rotation): the same pixels as ChartView::toPixel.
class ViewProjector {
public:
    explicit ViewProjector(ChartView const& view)
        : m_view(view),
          m_origin(view.toPlane(QPointF(view.centre.longitude(), view.centre.latitude()))),
          m_metresPerPixel(view.metresPerPixel()),
          m_cos(std::cos(qDegreesToRadians(view.rotation))),
          m_sin(std::sin(qDegreesToRadians(view.rotation)))
    {
    }

    QPointF toPixel(QGeoCoordinate const& position) const
    {
        QPointF const plane = m_view.toPlane(QPointF(position.longitude(), position.latitude()));
        double const dx = (plane.x() - m_origin.x()) / m_metresPerPixel;
        double const dy = (plane.y() - m_origin.y()) / m_metresPerPixel;
        double const rx = dx * m_cos - dy * m_sin;
        double const ry = dx * m_sin + dy * m_cos;
        return {m_view.size.width() / 2 + rx, m_view.size.height() / 2 - ry};
    }

private:
    ChartView const& m_view;
    QPointF const m_origin;
    double const m_metresPerPixel;
    double const m_cos;
    double const m_sin;
};

// A target symbol's place for this frame: the kept one while the target has not moved or changed
// its vector, else worked out anew.
TargetPlace& placeOf(TargetSymbol const& target, ViewProjector const& projector, TargetPlaces* kept,
                     std::map<std::uint64_t, TargetPlace>& placed, TargetPlace& scratch)
{
    auto const same = [&target](TargetPlace const& place) {
        return place.position == target.position && sameValue(place.cog, target.cog)
            && sameValue(place.sog, target.sog) && sameValue(place.vectorSeconds, target.vectorSeconds);
    };
    TargetPlace* place = &scratch;
    if (kept) {
        place = &placed[target.id];
        auto const found = kept->places.find(target.id);
        if (found != kept->places.end() && same(found->second)) {
            *place = found->second;
            return *place;
        }
        ++kept->projections;
    }
    *place = TargetPlace{target.position, target.cog, target.sog, target.vectorSeconds, projector.toPixel(target.position), {}};
    return *place;
}

void drawTargetSymbol(QPainter& painter, ViewProjector const& projector, ChartView const& view, Colours const& colours,
                      TargetSymbol const& target, TargetPlace& place, QPointF const& labelAt)
{
    QPointF const at = place.at;
    QColor const colour = target.dangerous ? colours.lightFlare : colours.text;
    double const width = target.dangerous ? 2.5 : 1.6;
    // Directions on the view: the chart turns under the symbols.
    double const pointing = target.orientation();
    double const shown = std::isfinite(pointing) ? pointing - view.rotation : 0.0;
    QPen pen(colour, width);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    bool const moving = std::isfinite(target.cog) && std::isfinite(target.sog) && target.sog > 0;
    switch (target.kind) {
    case TargetSymbol::Kind::Vessel:
        if (target.sleeping) {
            painter.drawPolygon(turned(at, shown, {{9, 0}, {-5, -4}, {-5, 4}}));
        } else {
            painter.drawPolygon(turned(at, shown, {{14, 0}, {-7, -6}, {-7, 6}}));
            // The heading line, where the heading is known.
            if (std::isfinite(target.heading))
                painter.drawPolyline(turned(at, shown, {{14, 0}, {28, 0}}));
        }
        break;
    case TargetSymbol::Kind::Arpa:
        painter.drawEllipse(at, 7, 7);
        break;
    case TargetSymbol::Kind::BaseStation:
        painter.drawRect(QRectF(at - QPointF(6, 6), QSizeF(12, 12)));
        painter.drawLine(at + QPointF(-6, -6), at + QPointF(6, 6));
        painter.drawLine(at + QPointF(-6, 6), at + QPointF(6, -6));
        break;
    case TargetSymbol::Kind::SarAircraft:
        painter.drawPolyline(turned(at, shown, {{10, 0}, {-8, 0}}));
        painter.drawPolyline(turned(at, shown, {{2, -9}, {2, 9}}));
        painter.drawPolyline(turned(at, shown, {{-7, -4}, {-7, 4}}));
        break;
    case TargetSymbol::Kind::Sart:
        painter.setPen(QPen(colours.lightFlare, 2.0));
        painter.drawEllipse(at, 8, 8);
        painter.drawLine(at + QPointF(-6, -6), at + QPointF(6, 6));
        painter.drawLine(at + QPointF(-6, 6), at + QPointF(6, -6));
        break;
    case TargetSymbol::Kind::Aton:
    case TargetSymbol::Kind::VirtualAton:
        if (target.kind == TargetSymbol::Kind::VirtualAton)
            pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        painter.drawPolygon(QPolygonF({at + QPointF(0, -8), at + QPointF(8, 0), at + QPointF(0, 8), at + QPointF(-8, 0)}));
        painter.drawLine(at + QPointF(-4, 0), at + QPointF(4, 0));
        painter.drawLine(at + QPointF(0, -4), at + QPointF(0, 4));
        break;
    }
    painter.setPen(QPen(colour, width));
    if (target.lost) {
        // A lost target: its last place crossed out, without a vector.
        painter.drawLine(at + QPointF(-10, -10), at + QPointF(10, 10));
        painter.drawLine(at + QPointF(-10, 10), at + QPointF(10, -10));
    } else if (moving && !target.sleeping && target.vectorSeconds > 0) {
        if (!place.vectorEnd) {
            double const metres = target.sog * kMetresPerNm * target.vectorSeconds / 3600.0;
            place.vectorEnd = projector.toPixel(offsetPoint(target.position, target.cog, metres, 0));
        }
        painter.setPen(QPen(colour, width, Qt::DashLine));
        painter.drawLine(at, *place.vectorEnd);
    }
    if (!target.label.isEmpty()) {
        painter.setPen(colours.text);
        painter.drawText(labelAt, target.label);
    }
    if (target.selected) {
        painter.setPen(QPen(colours.magenta, 1.8));
        painter.setBrush(Qt::NoBrush);
        // Four corners of a square round the symbol.
        for (QPointF const corner : {QPointF(-1, -1), QPointF(1, -1), QPointF(1, 1), QPointF(-1, 1)}) {
            QPointF const tip = at + corner * 16;
            painter.drawLine(tip, tip - QPointF(corner.x() * 6, 0));
            painter.drawLine(tip, tip - QPointF(0, corner.y() * 6));
        }
    }
}

// The chart's features are drawn everywhere but in the hidden areas.
void clipHiddenChart(QPainter& painter, ChartView const& view, std::vector<QPolygonF> const& hidden)
{
    if (hidden.empty())
        return;
    QPainterPath shown;
    shown.addRect(QRectF(QPointF(0, 0), view.size));
    for (QPolygonF const& area : hidden) {
        QPainterPath cut;
        cut.addPolygon(project(view, area));
        shown = shown.subtracted(cut);
    }
    painter.setClipPath(shown);
}

// The cells' scale boundaries (dashed outlines), their accuracy marks (a small triangle at the
// first corner) and, where the view is more than twice the largest cell's compilation scale, the
// overscale hatching.
void paintCellMarks(QPainter& painter, ChartView const& view, Colours const& colours, SimChartData const& chart)
{
    double largest = 0.0;
    painter.setBrush(Qt::NoBrush);
    for (auto const& cell : chart.cells()) {
        ChartCellData const& data = cell->data();
        if (largest == 0.0 || (data.compilationScale > 0 && data.compilationScale < largest))
            largest = data.compilationScale;
        QPolygonF const outline = project(view, data.coverage);
        if (outline.isEmpty())
            continue;
        if (view.scaleBoundaries) {
            painter.setPen(QPen(colours.contour, 1.0, Qt::DashLine));
            painter.drawPolygon(outline);
        }
        if (view.accuracy) {
            painter.setPen(QPen(colours.text, 1.0));
            QPointF const at = outline.first() + QPointF(6, -6);
            painter.drawPolygon(QPolygonF({at + QPointF(-4, 3), at + QPointF(4, 3), at + QPointF(0, -4)}));
        }
    }
    if (view.overscale && largest > 0 && view.scale * 2 < largest) {
        painter.setPen(QPen(colours.contour, 0.6));
        for (double x = 0; x < view.size.width(); x += 40)
            painter.drawLine(QPointF(x, 0), QPointF(x, view.size.height()));
    }
}

// Recommended tracks, dashed, outside the base display; each leg's true bearing (from its first
// point, whole degrees) written at its middle while the leg bearings are shown.
void paintRecommendedTracks(QPainter& painter, ChartView const& view, Colours const& colours, SimChartData const& chart)
{
    if (view.displayMode == 0)
        return;
    for (RecommendedTrack const& track : chart.recommendedTracks()) {
        QPolygonF line;
        for (QGeoCoordinate const& point : track.points)
            line << view.toPixel(point);
        painter.setPen(QPen(colours.text, 1.0, Qt::DashLine));
        painter.drawPolyline(line);
        if (!view.legBearings)
            continue;
        painter.setPen(colours.text);
        for (std::size_t leg = 1; leg < track.points.size(); ++leg) {
            int const bearing = qRound(track.points[leg - 1].azimuthTo(track.points[leg])) % 360;
            QPointF const middle = (line[int(leg) - 1] + line[int(leg)]) / 2;
            painter.drawText(middle + QPointF(4, -4), QStringLiteral("%1\u00b0").arg(bearing, 3, 10, QLatin1Char('0')));
        }
    }
}

// The chart's features: depth areas, contours, land, soundings, dangers, aids and tracks.
void paintFeatures(QPainter& painter, ChartView const& view, Colours const& colours, SimChartData const& chart)
{
    painter.setPen(Qt::NoPen);
    for (DepthArea const& area : chart.depthAreas()) {
        painter.setBrush(depthColour(colours, area.minDepth));
        painter.drawPolygon(project(view, area.polygon));
    }
    painter.setBrush(Qt::NoBrush);
    for (DepthContour const& contour : chart.contours()) {
        QPolygonF const line = project(view, contour.line);
        painter.setPen(QPen(colours.contour, contour.depth >= 10 ? 0.8 : 1.2));
        if (view.depthContours)
            painter.drawPolyline(line);
        if (view.contourLabels && !line.isEmpty())
            painter.drawText(line[line.size() / 2], QString::number(contour.depth, 'f', 0));
    }
    painter.setPen(QPen(colours.coast, 1.5));
    painter.setBrush(colours.land);
    for (QPolygonF const& land : chart.land())
        painter.drawPolygon(project(view, land));
    paintRecommendedTracks(painter, view, colours, chart);

    // Soundings only where they can be read apart.
    QRectF const visible(QPointF(-20, -20), view.size + QSizeF(40, 40));
    if (view.soundings && view.scale <= 150000) {
        QFont font = painter.font();
        font.setPixelSize(11);
        font.setItalic(true);
        painter.setFont(font);
        painter.setPen(colours.sounding);
        for (Sounding const& sounding : chart.soundings()) {
            QPointF const at = view.toPixel(sounding.position);
            if (visible.contains(at))
                painter.drawText(at, QString::number(sounding.depth, 'f', sounding.depth < 10 ? 1 : 0));
        }
        font.setItalic(false);
        painter.setFont(font);
    }
    for (PointFeature const& danger : chart.dangers()) {
        QPointF const at = view.toPixel(danger.position);
        if (visible.contains(at))
            drawDanger(painter, colours, danger, at, view.importantText);
    }
    for (PointFeature const& aid : chart.aids()) {
        QPointF const at = view.toPixel(aid.position);
        if (!visible.contains(at))
            continue;
        drawAid(painter, colours, aid, at, view.names);
        // Objects with further information carry a small "i".
        if (view.information && !(aid.textFile.isEmpty() && aid.nationalTextFile.isEmpty() && aid.picture.isEmpty())) {
            painter.setPen(colours.magenta);
            painter.drawText(at + QPointF(-12, -8), QStringLiteral("i"));
        }
    }
    paintCellMarks(painter, view, colours, chart);
}

} // namespace

void paintChart(QPainter& painter, ChartView const& view, SimChartData const& chart,
                std::map<int, LayerDrawing> const& layers, SceneOverlay const& overlay)
{
    paintChartBase(painter, view, chart, overlay);
    paintChartOverlays(painter, view, layers, overlay);
}

namespace {

// What the scene shows beneath everything: the sea.
QColor background(Palette palette)
{
    return coloursFor(palette).deep.darker(110);
}

// The radar picture's circle in item pixels; a radius of 0 where no picture is drawn.
struct PixelCircle {
    QPointF centre;
    double radius = 0.0;
};

// How far a label's plate keeps from the radar picture's edge, where the bearing scale's ticks start.
constexpr double kEdgeClearance = 2.0;
// How far, at most, a label moves into the picture to clear its curved edge: steps of a few pixels.
constexpr double kInwardStep = 6.0;
constexpr int kInwardSteps = 12;

bool insideCircle(QPointF const& point, PixelCircle const& circle)
{
    return QLineF(circle.centre, point).length() < circle.radius - kEdgeClearance;
}

// Whether the plate lies wholly on one side of the circle's edge: inside (every corner) or outside
// (its nearest point).
bool plateInside(QRectF const& plate, PixelCircle const& circle)
{
    return insideCircle(plate.topLeft(), circle) && insideCircle(plate.topRight(), circle)
        && insideCircle(plate.bottomLeft(), circle) && insideCircle(plate.bottomRight(), circle);
}

bool plateOutside(QRectF const& plate, PixelCircle const& circle)
{
    QPointF const nearest(std::clamp(circle.centre.x(), plate.left(), plate.right()),
                          std::clamp(circle.centre.y(), plate.top(), plate.bottom()));
    return QLineF(circle.centre, nearest).length() > circle.radius + kEdgeClearance;
}

// Where the line from start (inside the circle) to end (on or beyond its edge) is still inside.
QPointF lastPointInside(QPointF const& start, QPointF const& end, PixelCircle const& circle)
{
    QPointF const direction = end - start;
    QPointF const fromCentre = start - circle.centre;
    double const radius = circle.radius - kEdgeClearance;
    double const a = QPointF::dotProduct(direction, direction);
    double const b = QPointF::dotProduct(fromCentre, direction);
    double const c = QPointF::dotProduct(fromCentre, fromCentre) - radius * radius;
    if (a <= 0.0)
        return start;
    double const t = (-b + std::sqrt(std::max(0.0, b * b - a * c))) / a;
    return start + std::clamp(t, 0.0, 1.0) * direction;
}

bool lineMeetsRect(QLineF const& line, QRectF const& rect)
{
    if (rect.contains(line.p1()) || rect.contains(line.p2()))
        return true;
    QLineF const edges[] = {{rect.topLeft(), rect.topRight()}, {rect.topRight(), rect.bottomRight()},
                            {rect.bottomRight(), rect.bottomLeft()}, {rect.bottomLeft(), rect.topLeft()}};
    return std::any_of(std::begin(edges), std::end(edges),
                       [&line](QLineF const& edge) { return line.intersects(edge, nullptr) == QLineF::BoundedIntersection; });
}

// How far beyond the picture's edge the bearing scale reaches: ticks of up to 20 pixels and the
// figures centred 40 beyond the edge, both times the screen factor (up to 1.5), the figures some
// 40 by 20 pixels.
constexpr double kScaleReach = 82.0;

// Where a target's label starts. Below right of the symbol where it always stood; over a radar
// picture it keeps, as the layers' labels do, to its target's side of the bearing scale: wholly
// inside the picture for a target inside, wholly beyond the scale's figures for one outside. It
// takes the first corner round the symbol that does, else moves a few steps along the radius
// (inwards or outwards) until one does.
QPointF targetLabelAt(QFontMetrics const& metrics, QString const& label, QPointF const& at, PixelCircle const& radar)
{
    QPointF const usual = at + kTargetLabelOffset;
    if (radar.radius <= 0.0 || label.isEmpty())
        return usual;
    QRectF const bounds(metrics.boundingRect(label));
    double const right = kTargetLabelOffset.x();
    double const left = -kTargetLabelOffset.x() - bounds.right();
    double const below = kTargetLabelOffset.y();
    double const above = -kTargetLabelOffset.y() - bounds.top() - bounds.bottom(); // as far above as below
    QPointF const offsets[] = {{right, below}, {right, above}, {left, below}, {left, above}};
    bool const inside = insideCircle(at, radar);
    PixelCircle const beyondScale{radar.centre, radar.radius + kScaleReach};
    auto const onItsSide = [&](QRectF const& plate) {
        return inside ? plateInside(plate, radar) : plateOutside(plate, beyondScale);
    };
    QLineF const radius(radar.centre, at);
    QPointF const step = radius.length() > 0.0 ? (at - radar.centre) * (kInwardStep / radius.length()) : QPointF();
    for (int i = 0; i <= kInwardSteps; ++i) {
        if (inside && i * kInwardStep >= radius.length())
            break;
        QPointF const anchor = inside ? at - step * i : at + step * i;
        for (QPointF const& offset : offsets)
            if (onItsSide(bounds.translated(anchor + offset)))
                return anchor + offset;
    }
    return usual;
}

// A layer's label (the ERBL's bearing and range, a fix's time) on a plate of the sea's colour, so
// that it reads over land, lines and the radar picture alike; the magenta of the lines is too dull
// for text at dusk and night, so the text takes a magenta of its own per palette. The plate takes the
// first corner round its point that leaves the texts already written (`taken`) in sight, and is
// added to them. Over a radar picture the plate keeps to its point's side of the picture's edge,
// which the bearing scale rings: a point on the scale or beyond it whose layer has a line from
// inside the picture (the ERBL from its origin) is labelled where that line leaves the picture, and
// a label inside that the curved edge would cut moves a few steps further in, along that line or
// towards the centre.
void drawLayerLabel(QPainter& painter, ChartView const& view, LayerDrawing const& layer, PixelCircle const& radar,
                    std::vector<QRectF>& taken)
{
    QColor text;
    switch (view.palette) {
    case Palette::Dusk: text = QColor(240, 150, 240); break;
    case Palette::Night: text = QColor(150, 70, 150); break;
    default: text = QColor(150, 30, 150); break;
    }
    QPointF point = view.toPixel(layer.labelAt);
    bool const overRadar = radar.radius > 0.0;
    bool pointInside = overRadar && insideCircle(point, radar);
    QPointF inwards = radar.centre;
    if (overRadar && layer.polyline.size() >= 2 && insideCircle(view.toPixel(layer.polyline.first()), radar)) {
        inwards = view.toPixel(layer.polyline.first());
        if (!pointInside) {
            point = lastPointInside(inwards, point, radar);
            pointInside = true;
        }
    }
    std::vector<QPointF> anchors{point};
    double const towardsStart = QLineF(point, inwards).length();
    for (int step = 1; pointInside && step <= kInwardSteps && step * kInwardStep < towardsStart; ++step)
        anchors.push_back(point + (inwards - point) * (step * kInwardStep / towardsStart));

    QRectF const bounds(painter.fontMetrics().boundingRect(layer.label));
    auto const plateAt = [&bounds](QPointF const& at) { return bounds.translated(at).adjusted(-3, -2, 3, 2); };
    // Moved along its line, the label would stand on it: it keeps its own line in sight as well.
    std::vector<QLineF> ownLine;
    for (int i = 1; pointInside && i < layer.polyline.size(); ++i)
        ownLine.emplace_back(view.toPixel(layer.polyline[i - 1]), view.toPixel(layer.polyline[i]));
    auto const clear = [&taken, &ownLine](QRectF const& plate) {
        return std::none_of(taken.begin(), taken.end(), [&plate](QRectF const& other) { return other.intersects(plate); })
            && std::none_of(ownLine.begin(), ownLine.end(), [&plate](QLineF const& line) { return lineMeetsRect(line, plate); });
    };
    auto const onItsSide = [&](QRectF const& plate) {
        return !overRadar || (pointInside ? plateInside(plate, radar) : plateOutside(plate, radar));
    };
    // Above right (where the label always stood), below right, above left, below left; then the
    // same corners further out, clear of a symbol standing on the point itself (own ship, where a
    // fix of her position is taken). Off the picture's edge and clear of the texts and symbols,
    // else off the edge, else clear of them.
    std::vector<QPointF> offsets;
    for (double const gap : {8.0, 15.0}) {
        double const below = gap - bounds.top();
        double const left = -gap - bounds.right();
        offsets.insert(offsets.end(), {QPointF(gap, -gap), QPointF(gap, below), QPointF(left, -gap), QPointF(left, below)});
    }
    auto const firstPlace = [&](auto const& wish, std::vector<QPointF> const& from) -> std::optional<QPointF> {
        for (QPointF const& anchor : from)
            for (QPointF const& offset : offsets)
                if (wish(plateAt(anchor + offset)))
                    return anchor + offset;
        return std::nullopt;
    };
    std::optional<QPointF> place = firstPlace([&](QRectF const& plate) { return onItsSide(plate) && clear(plate); }, anchors);
    if (!place)
        place = firstPlace(onItsSide, anchors);
    if (!place)
        place = firstPlace(clear, {point});
    QPointF const at = place.value_or(point + offsets.front());
    QRectF const plate = plateAt(at);
    taken.push_back(plate);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(background(view.palette));
    painter.drawRect(plate);
    painter.setPen(text);
    painter.drawText(at, layer.label);
    painter.restore();
}

} // namespace

void paintChartBase(QPainter& painter, ChartView const& view, SimChartData const& chart, SceneOverlay const& overlay)
{
    Colours const& colours = coloursFor(view.palette);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), view.size), background(view.palette));
    if (!overlay.chartShown)
        return;
    clipHiddenChart(painter, view, overlay.hiddenChart);
    paintFeatures(painter, view, colours, chart);
    if (overlay.installedChart)
        paintFeatures(painter, view, colours, *overlay.installedChart);
    painter.setClipping(false);
}

void paintChartOverlays(QPainter& painter, ChartView const& view, std::map<int, LayerDrawing> const& layers,
                        SceneOverlay const& overlay, TargetPlaces* places, RadarPicture const* radarPicture)
{
    Colours const& colours = coloursFor(view.palette);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    for (auto const& [id, layer] : layers) {
        if (!layer.visible)
            continue;
        if (layer.stroke == LayerDrawing::Stroke::ActiveRoute)
            painter.setPen(QPen(colours.lightFlare, 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        else if (layer.stroke == LayerDrawing::Stroke::Track)
            painter.setPen(QPen(trackColour(view.palette), 2.0, Qt::DashLine));
        else
            painter.setPen(QPen(colours.magenta, 2.0));
        std::vector<QList<QGeoCoordinate>> lines = layer.lines;
        lines.push_back(layer.polyline);
        for (QList<QGeoCoordinate> const& points : lines) {
            if (points.size() < 2)
                continue;
            QPolygonF line;
            for (QGeoCoordinate const& point : points)
                line << view.toPixel(point);
            painter.drawPolyline(line);
        }
    }
    for (auto const& [id, layer] : layers) {
        if (layer.visible && !layer.targets.empty())
            drawTargets(painter, view, colours, layer);
    }
    QRectF const visible(QPointF(-20, -20), view.size + QSizeF(40, 40));
    QFont const layerFont = painter.font();
    QFont targetFont = painter.font();
    targetFont.setPixelSize(11);
    targetFont.setBold(false);
    painter.setFont(targetFont);
    ViewProjector const projector(view);
    PixelCircle radar;
    if (radarPicture && radarPicture->rangeNm > 0.0)
        radar = {view.toPixel(radarPicture->centre), radarPicture->rangeNm * view.pixelsPerNauticalMile()};
    std::vector<QRectF> taken; // the texts written so far
    std::map<std::uint64_t, TargetPlace> placed; // this frame's places: those of the targets gone drop out
    TargetPlace scratch;
    for (TargetSymbol const& target : overlay.targets) {
        TargetPlace& place = placeOf(target, projector, places, placed, scratch);
        if (visible.contains(place.at)) {
            QPointF const labelAt = targetLabelAt(painter.fontMetrics(), target.label, place.at, radar);
            drawTargetSymbol(painter, projector, view, colours, target, place, labelAt);
            taken.push_back(QRectF(place.at - QPointF(12, 12), QSizeF(24, 24)));
            if (!target.label.isEmpty())
                taken.push_back(QRectF(painter.fontMetrics().boundingRect(target.label)).translated(labelAt));
        }
    }
    // The layers' labels go where the targets' labels and own ship's symbol leave room (a fix's time
    // beside an AIS name or on own ship's place).
    if (overlay.ownShip && overlay.ownShip->position.isValid())
        taken.push_back(QRectF(view.toPixel(overlay.ownShip->position) - QPointF(12, 12), QSizeF(24, 24)));
    painter.setFont(layerFont);
    for (auto const& [id, layer] : layers) {
        if (layer.visible && !layer.label.isEmpty() && layer.labelAt.isValid())
            drawLayerLabel(painter, view, layer, radar, taken);
    }
    painter.setFont(targetFont);
    if (places)
        places->places = std::move(placed);
    if (overlay.anchorCircle)
        drawAnchorCircle(painter, view, colours, *overlay.anchorCircle);
    if (overlay.discrepancyMark)
        drawDiscrepancyMark(painter, view, colours, *overlay.discrepancyMark);
    if (overlay.ownShip)
        drawOwnShip(painter, view, colours, *overlay.ownShip);
}

} // namespace sim
