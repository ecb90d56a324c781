/*
 * Implements three editing layers of a scene. Each keeps its edit state under its own mutex and
 * journals the calls it receives. After each accepted change it rebuilds its drawing: an outline
 * polyline plus small closed marks, all in degrees. It then hands that drawing to the scene
 * through changeLayerDrawing. The two helpers below build closed rings whose longitudes are
 * widened by 1/cos(latitude), so shapes keep their proportions on the flat chart. Picking reaches
 * the geometry and markers layers through appendObjects, which reads the same guarded state.
 */
#include "SimEditLayers.h"
#include "SimGeometry.h"

#include <cmath>

namespace sim {

namespace {

// The base mark size. Vertex handles use it once, the selector and markers twice, and the
// highlight three times.
constexpr double kHandleDegrees = 0.0006;   // half side of a handle, latitude degrees

// A closed square about a position, of half side `half` latitude degrees.
QList<QGeoCoordinate> square(QGeoCoordinate const& centre, double half)
{
    // Widens the longitude half side so the square looks square on the chart. At latitude 60°, cos
    // is 0.5, so a half of 0.0006 becomes 0.0012 in longitude. The 0.1 floor keeps the value
    // finite near the poles.
    double const lonHalf = half / std::max(0.1, std::cos(centre.latitude() * kPi / 180));
    QList<QGeoCoordinate> ring;
    // Five corners, the last repeating the first, so the ring closes when drawn as a line.
    for (auto [dy, dx] : {std::pair{-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}})
        ring << QGeoCoordinate(centre.latitude() + dy * half, centre.longitude() + dx * lonHalf);
    return ring;
}

// A closed ring about a centre through a rim point, on the flat chart.
QList<QGeoCoordinate> circle(QGeoCoordinate const& centre, QGeoCoordinate const& rim)
{
    // The longitude offset is scaled into latitude degrees, so the radius is measured in latitude
    // degrees. Longitudes are divided by the same stretch when the ring is built.
    double const stretch = std::max(0.1, std::cos(centre.latitude() * kPi / 180));
    double const dx = (rim.longitude() - centre.longitude()) * stretch;
    double const dy = rim.latitude() - centre.latitude();
    double const radius = std::hypot(dx, dy);
    QList<QGeoCoordinate> ring;
    // Steps 0 to 48 give 49 points. The last point, at 2π, lands on the first, which closes the
    // ring.
    for (int step = 0; step <= 48; ++step) {
        double const angle = step * 2 * kPi / 48;
        ring << QGeoCoordinate(centre.latitude() + radius * std::sin(angle),
                               centre.longitude() + radius * std::cos(angle) / stretch);
    }
    return ring;
}

} // namespace

// Only the scene's drawing flag changes. Visibility is neither journalled nor stored, and the call
// always reports success.
bool SimGeometryEditLayer::setVisible(bool visible)
{
    m_scene.changeLayerDrawing(m_id, [visible](LayerDrawing& drawing) { drawing.visible = visible; });
    return true;
}

int SimGeometryEditLayer::geometryType() const
{
    std::lock_guard lock(m_mutex);
    return m_type;
}

void SimGeometryEditLayer::points(std::vector<QGeoCoordinate>& out) const
{
    std::lock_guard lock(m_mutex);
    out = m_vertices;
}

// Journalled before the index check, so rejected calls still appear in the journal. An index equal
// to the size appends: with 3 vertices, index 3 appends and index 4 is ignored without a redraw.
void SimGeometryEditLayer::insertPoint(unsigned index, QGeoCoordinate const& point)
{
    m_journal.record("insertPoint", index, QVariant::fromValue(point));
    {
        std::lock_guard lock(m_mutex);
        if (index > m_vertices.size())
            return;
        m_vertices.insert(m_vertices.begin() + index, point);
    }
    draw();
}

void SimGeometryEditLayer::movePoint(unsigned index, QGeoCoordinate const& point)
{
    // Only an existing index (below the size) is replaced. Any other index returns after
    // journalling, without a redraw.
    m_journal.record("movePoint", index, QVariant::fromValue(point));
    {
        std::lock_guard lock(m_mutex);
        if (index >= m_vertices.size())
            return;
        m_vertices[index] = point;
    }
    draw();
}

void SimGeometryEditLayer::removePoint(unsigned index)
{
    m_journal.record("removePoint", index);
    {
        std::lock_guard lock(m_mutex);
        if (index >= m_vertices.size())
            return;
        m_vertices.erase(m_vertices.begin() + index);
    }
    draw();
}

bool SimGeometryEditLayer::clear()
{
    // Journalled even when refused. A refusal returns false and leaves both the vertices and the
    // selector as they were.
    m_journal.record("clear");
    if (m_clearRefused)
        return false;
    {
        std::lock_guard lock(m_mutex);
        m_vertices.clear();
        m_selector = QGeoCoordinate();
    }
    draw();
    return true;
}

void SimGeometryEditLayer::showSelector(QGeoCoordinate const& point)
{
    m_journal.record("showSelector", QVariant::fromValue(point));
    {
        std::lock_guard lock(m_mutex);
        m_selector = point;
    }
    draw();
}

// Not journalled. With no selector shown, it returns without redrawing.
void SimGeometryEditLayer::hideSelector()
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_selector.isValid())
            return;
        m_selector = QGeoCoordinate();
    }
    draw();
}

std::vector<QGeoCoordinate> const& SimGeometryEditLayer::boundary() const
{
    return m_boundary;
}

void SimGeometryEditLayer::setGeometryType(int type)
{
    m_journal.record("setGeometryType", type);
    {
        std::lock_guard lock(m_mutex);
        m_type = type;
    }
    draw();
}

// Neither journalled nor drawn; it only replaces what boundary() returns.
void SimGeometryEditLayer::setBoundary(std::vector<QGeoCoordinate> boundary)
{
    std::lock_guard lock(m_mutex);
    m_boundary = std::move(boundary);
}

std::vector<QGeoCoordinate> SimGeometryEditLayer::vertices() const
{
    std::lock_guard lock(m_mutex);
    return m_vertices;
}

QGeoCoordinate SimGeometryEditLayer::selector() const
{
    std::lock_guard lock(m_mutex);
    return m_selector;
}

// Each handle carries its vertex index as a one-element list under kIndexAttribute, so a picked
// handle maps back to the index that movePoint and removePoint take.
void SimGeometryEditLayer::appendObjects(QRectF const& box, std::list<std::shared_ptr<IChartObject>>& objects) const
{
    std::lock_guard lock(m_mutex);
    for (std::size_t i = 0; i < m_vertices.size(); ++i) {
        if (inBox(box, m_vertices[i]))
            objects.push_back(std::make_shared<SimChartObject>(
                kHandleKind, kHandleClass, m_vertices[i],
                std::map<int, QVariant>{{kIndexAttribute, QVariantList{static_cast<unsigned>(i)}}}));
    }
}

// State is copied under the lock and handed to the scene after the lock is released.
void SimGeometryEditLayer::draw()
{
    QList<QGeoCoordinate> outline;
    std::vector<QList<QGeoCoordinate>> marks;
    {
        std::lock_guard lock(m_mutex);
        // Type 4 with at least two vertices is a circle about vertex 0 through vertex 1. With
        // fewer vertices it falls through to the plain vertex outline. Type 0 draws no outline.
        if (m_type == 4 && m_vertices.size() >= 2)
            outline = circle(m_vertices[0], m_vertices[1]);
        else if (m_type != 0)
            outline = QList<QGeoCoordinate>(m_vertices.begin(), m_vertices.end());
        // Types 2 and 3 close their outline once it has three or more points. For example, a
        // triangle A, B, C becomes A, B, C, A.
        if ((m_type == 2 || m_type == 3) && outline.size() > 2)
            outline << outline.first();
        for (QGeoCoordinate const& vertex : m_vertices)
            marks.push_back(square(vertex, kHandleDegrees));
        if (m_selector.isValid())
            marks.push_back(square(m_selector, 2 * kHandleDegrees));
    }
    // Only the polyline and the marks are replaced. The visible flag keeps what setVisible last
    // set.
    m_scene.changeLayerDrawing(m_id, [&](LayerDrawing& drawing) {
        drawing.polyline = outline;
        drawing.lines = std::move(marks);
    });
}

bool SimMarkersLayer::setVisible(bool visible)
{
    m_scene.changeLayerDrawing(m_id, [visible](LayerDrawing& drawing) { drawing.visible = visible; });
    return true;
}

void SimMarkersLayer::setHighlight(QGeoCoordinate const& position)
{
    // An invalid position leaves no highlight, because draw checks isValid.
    m_journal.record("setHighlight", QVariant::fromValue(position));
    {
        std::lock_guard lock(m_mutex);
        m_highlight = position;
    }
    draw();
}

void SimMarkersLayer::moveMarker(QGeoCoordinate const& position, int id)
{
    m_journal.record("moveMarker", QVariant::fromValue(position), id);
    {
        std::lock_guard lock(m_mutex);
        // A move is keyed by marker number and overrides the listed position until the next
        // setMarkers. A number that matches no listed marker changes nothing that is drawn or
        // picked.
        m_moved[id] = position;
    }
    draw();
}

void SimMarkersLayer::setMarkers(QGeoCoordinate const& ownShip, std::vector<Marker> const& markers)
{
    // Own ship's position is only journalled, never stored.
    m_journal.record("setMarkers", QVariant::fromValue(ownShip), static_cast<int>(markers.size()));
    {
        std::lock_guard lock(m_mutex);
        m_markers = markers;
        m_moved.clear();
    }
    draw();
}

// Returns a copy with the moves applied. draw and appendObjects work on this copy, so they hold
// the lock only while it is made.
std::vector<Marker> SimMarkersLayer::markers() const
{
    std::lock_guard lock(m_mutex);
    std::vector<Marker> markers = m_markers;
    for (Marker& marker : markers) {
        auto const found = m_moved.find(marker.number);
        if (found != m_moved.end())
            marker.position = found->second;
    }
    return markers;
}

QGeoCoordinate SimMarkersLayer::highlight() const
{
    std::lock_guard lock(m_mutex);
    return m_highlight;
}

void SimMarkersLayer::appendObjects(QRectF const& box, std::list<std::shared_ptr<IChartObject>>& objects) const
{
    for (Marker const& marker : markers()) {
        if (inBox(box, marker.position))
            objects.push_back(std::make_shared<SimChartObject>(kMarkerKind, kMarkerClass, marker.position,
                                                               std::map<int, QVariant>{{kNumberAttribute, marker.number}}));
    }
}

void SimMarkersLayer::draw()
{
    std::vector<QList<QGeoCoordinate>> marks;
    for (Marker const& marker : markers()) {
        if (!marker.position.isValid())
            continue;
        // A diamond with a cross: the user marker symbol.
        QGeoCoordinate const& p = marker.position;
        // The diamond's half height d is in latitude degrees. Its half width e is widened by
        // 1/cos(latitude), as in square.
        double const d = 2 * kHandleDegrees;
        double const e = d / std::max(0.1, std::cos(p.latitude() * kPi / 180));
        marks.push_back({QGeoCoordinate(p.latitude() + d, p.longitude()), QGeoCoordinate(p.latitude(), p.longitude() + e),
                         QGeoCoordinate(p.latitude() - d, p.longitude()), QGeoCoordinate(p.latitude(), p.longitude() - e),
                         QGeoCoordinate(p.latitude() + d, p.longitude())});
        // The second mark is a single north–south stroke between the diamond's top and bottom
        // corners.
        marks.push_back({QGeoCoordinate(p.latitude() + d, p.longitude()), QGeoCoordinate(p.latitude() - d, p.longitude())});
    }
    // Read through highlight(), under a separate lock from the markers() copy above.
    QGeoCoordinate const lit = highlight();
    if (lit.isValid())
        marks.push_back(square(lit, 3 * kHandleDegrees));
    m_scene.changeLayerDrawing(m_id, [&](LayerDrawing& drawing) {
        // The markers layer draws no outline, only its marks.
        drawing.polyline.clear();
        drawing.lines = std::move(marks);
    });
}

bool SimSARLayer::setVisible(bool visible)
{
    m_scene.changeLayerDrawing(m_id, [visible](LayerDrawing& drawing) { drawing.visible = visible; });
    return true;
}

void SimSARLayer::setCommencePoint(QGeoCoordinate const& point)
{
    // An invalid point removes the commence mark at the next draw.
    m_journal.record("setCommencePoint", QVariant::fromValue(point));
    {
        std::lock_guard lock(m_mutex);
        m_commencePoint = point;
    }
    draw();
}

void SimSARLayer::setSearchArea(std::vector<QGeoCoordinate> const& area)
{
    // Only the number of points is journalled, not the points themselves.
    m_journal.record("setSearchArea", static_cast<int>(area.size()));
    {
        std::lock_guard lock(m_mutex);
        m_searchArea = area;
    }
    draw();
}

void SimSARLayer::clear()
{
    m_journal.record("clear");
    {
        std::lock_guard lock(m_mutex);
        m_commencePoint = QGeoCoordinate();
        m_searchArea.clear();
    }
    draw();
}

QGeoCoordinate SimSARLayer::commencePoint() const
{
    std::lock_guard lock(m_mutex);
    return m_commencePoint;
}

std::vector<QGeoCoordinate> SimSARLayer::searchArea() const
{
    std::lock_guard lock(m_mutex);
    return m_searchArea;
}

void SimSARLayer::draw()
{
    QList<QGeoCoordinate> outline;
    std::vector<QList<QGeoCoordinate>> marks;
    {
        std::lock_guard lock(m_mutex);
        // The area is closed only with three or more points. Two points draw as one segment.
        outline = QList<QGeoCoordinate>(m_searchArea.begin(), m_searchArea.end());
        if (outline.size() > 2)
            outline << outline.first();
        if (m_commencePoint.isValid()) {
            // The circle's rim lies due north of the point at 3 × kHandleDegrees, so the radius is
            // 0.0018 latitude degrees. A handle-sized square marks the centre.
            marks.push_back(circle(m_commencePoint, QGeoCoordinate(m_commencePoint.latitude() + 3 * kHandleDegrees,
                                                                   m_commencePoint.longitude())));
            marks.push_back(square(m_commencePoint, kHandleDegrees));
        }
    }
    m_scene.changeLayerDrawing(m_id, [&](LayerDrawing& drawing) {
        drawing.polyline = outline;
        drawing.lines = std::move(marks);
    });
}

} // namespace sim
