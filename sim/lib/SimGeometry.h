#pragma once

// Constants and a test of plane-chart geometry that several stand-ins use.

#include <QGeoCoordinate>
#include <QPointF>
#include <QRectF>

namespace sim {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kMetresPerNm = 1852.0;

// Whether a valid position lies in a box of longitude (x) and latitude (y) degrees.
inline bool inBox(QRectF const& box, QGeoCoordinate const& position)
{
    return position.isValid() && box.contains(QPointF(position.longitude(), position.latitude()));
}

} // namespace sim
