/*
 * Takes the colours by value and moves them into the members.
 */
#include "ChartPoint.h"

#include <utility>

ChartPoint::ChartPoint(double x, double y, bool connected, QColor pointColor, QColor lineColor)
    : m_x(x)
    , m_y(y)
    , m_connected(connected)
    , m_pointColor(std::move(pointColor))
    , m_lineColor(std::move(lineColor))
{
}
