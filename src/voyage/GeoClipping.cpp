/*
 * Converts coordinates to and from the chart engine's integer grid and uses Clipper to test points
 * against a polygon or cut coordinate lists with it. A closed list is clipped as an area straight
 * into paths; an open list goes through a PolyTree, from which only the open clipped paths are
 * taken. Any Clipper exception yields an empty result rather than a partial one.
 */
#include "GeoClipping.h"

#include "core/ecsUtils.h"

namespace velmora::ecs::geoclip {

ClipperLib::IntPoint toGrid(QGeoCoordinate const& point)
{
    return {ecsUtils::degreesToGeoInt(point.longitude()), ecsUtils::degreesToGeoInt(point.latitude())};
}

QGeoCoordinate fromGrid(ClipperLib::IntPoint const& point)
{
    // QGeoCoordinate takes latitude first, so grid Y comes before X; each grid value is narrowed
    // to int before conversion.
    return QGeoCoordinate(ecsUtils::geoIntToDegrees(static_cast<int>(point.Y)),
                          ecsUtils::geoIntToDegrees(static_cast<int>(point.X)));
}

bool inside(QGeoCoordinate const& point, ClipperLib::Path const& polygon)
{
    // PointInPolygon gives 1 inside, -1 on the boundary and 0 outside, so a boundary point counts
    // as inside.
    return polygon.size() >= 3 && ClipperLib::PointInPolygon(toGrid(point), polygon) != 0;
}

ClipperLib::Paths intersection(std::vector<QGeoCoordinate> const& coordinates, ClipperLib::Path const& polygon)
{
    ClipperLib::Paths parts;
    if (coordinates.size() < 2)
        return parts;
    // Three points that return to the start, such as A, B, A, already count as closed; two points
    // are always a line.
    bool const closed = coordinates.size() > 2 && coordinates.front() == coordinates.back();
    try {
        ClipperLib::Clipper clipper;
        clipper.AddPath(toGridPath(coordinates), ClipperLib::ptSubject, closed);
        clipper.AddPath(polygon, ClipperLib::ptClip, true);
        if (closed) {
            clipper.Execute(ClipperLib::ctIntersection, parts, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
        } else {
            ClipperLib::PolyTree tree;
            clipper.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
            // Open subject paths come back only through a PolyTree, so this extraction is needed
            // for lines.
            ClipperLib::OpenPathsFromPolyTree(tree, parts);
        }
    } catch (ClipperLib::clipperException const&) {
        // A failed clip may have filled some parts already; they are dropped so callers see
        // nothing.
        parts.clear();
    }
    return parts;
}

} // namespace velmora::ecs::geoclip
