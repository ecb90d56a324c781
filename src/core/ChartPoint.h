#pragma once
// One point of a diagram series.

#include <QColor>

class ChartPoint {
public:
    ChartPoint() = default;
    // y NaN marks a gap; `connected` joins the point to its predecessor and puts it into the filled area.
    ChartPoint(double x, double y, bool connected, QColor pointColor, QColor lineColor);

    double x() const { return m_x; }
    double y() const { return m_y; }
    bool connected() const { return m_connected; }
    QColor pointColor() const { return m_pointColor; }
    QColor lineColor() const { return m_lineColor; }

private:
    double m_x = 0;
    double m_y = 0;
    bool m_connected = false;
    QColor m_pointColor;
    QColor m_lineColor;
};
