#include "CellExtent.h"

#include <velmora/sdk/ISdk.h>

namespace velmora::ecs::gui {

bool readCellExtent(IChartCell const& cell, CellExtent& extent)
{
    // The extent changes only when all four were read.
    CellExtent read;
    double* const targets[] = {&read.south, &read.west, &read.north, &read.east};
    for (int i = 0; i < 4; ++i) {
        QVariant value;
        bool ok = false;
        if (!cell.getAttributeValue(41 + i, value))
            return false;
        *targets[i] = value.toDouble(&ok);
        if (!ok)
            return false;
    }
    extent = read;
    return true;
}

bool rhumbMiddle(ISdkManager const& sdk, CellExtent const& extent, QGeoCoordinate& middle)
{
    QGeoCoordinate const southWest(extent.south, extent.west);
    QGeoCoordinate const northEast(extent.north, extent.east);
    double distance = 0;
    double course = 0;
    double courseAtEnd = 0;
    return sdk.inverseRhumb(southWest, northEast, distance, course, courseAtEnd)
        && sdk.directRhumb(southWest, course, distance / 2, middle);
}

} // namespace velmora::ecs::gui
