#pragma once
// Chart geometry cut with a polygon on the chart engine's integer grid (thousandths of an arc
// second, x longitude, y latitude). A coordinate list that closes on itself (three points or more,
// the first repeated at the end) is an area; any other list of two points or more is a line, cut
// as an open path. Any thread.

#include <polyclipping/clipper.hpp>

#include <QGeoCoordinate>

#include <vector>

namespace velmora::ecs::geoclip {

ClipperLib::IntPoint toGrid(QGeoCoordinate const& point);
QGeoCoordinate fromGrid(ClipperLib::IntPoint const& point);
template <typename Points>
ClipperLib::Path toGridPath(Points const& points)
{
    ClipperLib::Path path;
    for (QGeoCoordinate const& point : points)
        path.push_back(toGrid(point));
    return path;
}

// Inside or on the boundary of the polygon; a polygon of fewer than three points has no inside.
bool inside(QGeoCoordinate const& point, ClipperLib::Path const& polygon);
// The parts of an area or a line (two points or more) inside the polygon (even-odd rule).
ClipperLib::Paths intersection(std::vector<QGeoCoordinate> const& coordinates, ClipperLib::Path const& polygon);

} // namespace velmora::ecs::geoclip
