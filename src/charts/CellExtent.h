#pragma once
// A chart cell's extent as the engine gives it (attributes 41 to 44: south latitude, west
// longitude, north latitude, east longitude, in degrees), and the middle of the rhumb line
// between its corners.

class IChartCell;
class ISdkManager;
class QGeoCoordinate;

namespace velmora::ecs::gui {

struct CellExtent {
    double south = 0;
    double west = 0;
    double north = 0;
    double east = 0;
};

// False when the cell does not answer one of the four, or answers no number.
bool readCellExtent(IChartCell const& cell, CellExtent& extent);
// The middle of the rhumb line from the south-west to the north-east corner.
bool rhumbMiddle(ISdkManager const& sdk, CellExtent const& extent, QGeoCoordinate& middle);

} // namespace velmora::ecs::gui
