/*
 * Draws three measuring layers into the shared scene: each setter journals its call, then rewrites
 * its own layer drawing, picked by the layer id, through the scene's changeLayerDrawing. The
 * EBL/VRM layer keeps origin, heading and end point under its mutex and redraws the line, range
 * ring and label after each change to origin or end point. The zoom box and loupe contour layers
 * keep no state of their own: they store a closed corner polyline in the scene and read it back,
 * dropping the closing point.
 */
#include "SimMeasureLayers.h"

#include <GeographicLib/Geodesic.hpp>

#include <cmath>

namespace sim {

namespace {

// Geodesic distances come in metres and are shown in nautical miles; 3704 m gives 2 NM.
constexpr double kMetresPerMile = 1852.0;
// The ring has 72 segments of 5 degrees each, so it takes 73 points, the last equal to the first.
constexpr int kRingSteps = 72;

// Repeats the first corner at the end so the polyline closes: {a, b, c, d} becomes {a, b, c, d,
// a}. An empty list stays empty.
QList<QGeoCoordinate> closedRing(QList<QGeoCoordinate> corners)
{
    if (!corners.isEmpty())
        corners << corners.first();
    return corners;
}

} // namespace

bool SimErblLayer::setVisible(bool visible)
{
    m_journal.record("setVisible", visible);
    m_scene.changeLayerDrawing(m_id, [visible](LayerDrawing& drawing) { drawing.visible = visible; });
    return true;
}

void SimErblLayer::setEndPoint(QGeoCoordinate const& end)
{
    // The new end point is stored under the lock, but draw runs after the lock is released because
    // it reads back through origin() and endPoint(), which take the same mutex.
    m_journal.record("setEndPoint", QVariant::fromValue(end));
    {
        std::lock_guard lock(m_mutex);
        m_end = end;
    }
    draw();
}

void SimErblLayer::setOrigin(QGeoCoordinate const& origin, double heading)
{
    m_journal.record("setOrigin", QVariant::fromValue(origin), heading);
    {
        std::lock_guard lock(m_mutex);
        m_origin = origin;
        m_heading = heading;
    }
    draw();
}

QGeoCoordinate SimErblLayer::origin() const
{
    std::lock_guard lock(m_mutex);
    return m_origin;
}

double SimErblLayer::heading() const
{
    std::lock_guard lock(m_mutex);
    return m_heading;
}

QGeoCoordinate SimErblLayer::endPoint() const
{
    std::lock_guard lock(m_mutex);
    return m_end;
}

bool SimErblLayer::measure(double& bearing, double& distance) const
{
    QGeoCoordinate const from = origin();
    QGeoCoordinate const to = endPoint();
    if (!from.isValid() || !to.isValid())
        return false;
    double metres = 0;
    double backAzimuth = 0;
    // Inverse gives the forward azimuth in -180 to 180 degrees at the origin; the back azimuth is
    // not used.
    GeographicLib::Geodesic::WGS84().Inverse(from.latitude(), from.longitude(), to.latitude(), to.longitude(), metres,
                                             bearing, backAzimuth);
    // Maps the azimuth to 0 to 360: -90 becomes 270, and 45 stays 45.
    bearing = std::fmod(bearing + 360.0, 360.0);
    distance = metres / kMetresPerMile;
    return true;
}

void SimErblLayer::draw()
{
    double bearing = 0;
    double distance = 0;
    // When either point is missing, the line, ring and label stay empty, so the redraw clears any
    // earlier measurement.
    bool const measured = measure(bearing, distance);
    QGeoCoordinate const from = origin();
    QGeoCoordinate const to = endPoint();
    QList<QGeoCoordinate> line;
    QList<QGeoCoordinate> ring;
    QString label;
    if (measured) {
        line << from << to;
        auto const& geodesic = GeographicLib::Geodesic::WGS84();
        for (int step = 0; step <= kRingSteps; ++step) {
            double lat = 0;
            double lon = 0;
            // Walks from the origin at the measured distance, turning by 360/72 = 5 degrees at
            // each step; steps 0 and 72 give the same point, closing the ring.
            geodesic.Direct(from.latitude(), from.longitude(), step * 360.0 / kRingSteps, distance * kMetresPerMile,
                            lat, lon);
            ring << QGeoCoordinate(lat, lon);
        }
        // A bearing of 123.45 and 2.5 NM read "123.5° 2.50 NM" (one and two decimals).
        label = QStringLiteral("%1° %2 NM").arg(bearing, 0, 'f', 1).arg(distance, 0, 'f', 2);
    }
    m_scene.changeLayerDrawing(m_id, [&](LayerDrawing& drawing) {
        drawing.polyline = line;
        drawing.lines = {ring};
        drawing.label = label;
        drawing.labelAt = to;
    });
}

bool SimZoomToolLayer::setVisible(bool visible)
{
    m_journal.record("setVisible", visible);
    m_scene.changeLayerDrawing(m_id, [visible](LayerDrawing& drawing) { drawing.visible = visible; });
    return true;
}

void SimZoomToolLayer::setBox(QGeoCoordinate const& a, QGeoCoordinate const& b, QGeoCoordinate const& c,
                              QGeoCoordinate const& d)
{
    // Only corners a and c are journalled.
    m_journal.record("setBox", QVariant::fromValue(a), QVariant::fromValue(c));
    m_scene.changeLayerDrawing(m_id, [&](LayerDrawing& drawing) { drawing.polyline = closedRing({a, b, c, d}); });
}

void SimZoomToolLayer::clear()
{
    m_journal.record("clear");
    m_scene.changeLayerDrawing(m_id, [](LayerDrawing& drawing) { drawing.polyline.clear(); });
}

QList<QGeoCoordinate> SimZoomToolLayer::box() const
{
    // box() returns the four corners given to setBox, or an empty list after clear().
    QList<QGeoCoordinate> ring = m_scene.layerDrawings()[m_id].polyline;
    if (!ring.isEmpty())
        ring.removeLast();
    return ring;
}

bool SimLoupeContourLayer::setVisible(bool visible)
{
    m_journal.record("setVisible", visible);
    m_scene.changeLayerDrawing(m_id, [visible](LayerDrawing& drawing) { drawing.visible = visible; });
    return true;
}

void SimLoupeContourLayer::setContour(QGeoCoordinate const& topLeft, QGeoCoordinate const& topRight,
                                      QGeoCoordinate const& bottomRight, QGeoCoordinate const& bottomLeft)
{
    m_journal.record("setContour", QVariant::fromValue(topLeft), QVariant::fromValue(bottomRight));
    m_scene.changeLayerDrawing(m_id, [&](LayerDrawing& drawing) {
        drawing.polyline = closedRing({topLeft, topRight, bottomRight, bottomLeft});
    });
}

QList<QGeoCoordinate> SimLoupeContourLayer::contour() const
{
    QList<QGeoCoordinate> ring = m_scene.layerDrawings()[m_id].polyline;
    if (!ring.isEmpty())
        ring.removeLast();
    return ring;
}

bool SimLoupeContourLayer::isVisible() const
{
    return m_scene.layerDrawings()[m_id].visible;
}

} // namespace sim
