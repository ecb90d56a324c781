/*
 * Setters for the grid's properties. Each one compares the new value with the stored one and
 * returns early when they are equal, so listeners get a change signal only when a value really
 * changes.
 */
#include "ChartGrid.h"

ChartGrid::ChartGrid(QObject* parent)
    : QObject(parent)
{
}

void ChartGrid::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    emit visibleChanged();
}

void ChartGrid::setColor(QColor const& color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
}

void ChartGrid::setWidth(int width)
{
    // No range check is made: zero or negative widths are stored as given.
    if (m_width == width)
        return;
    m_width = width;
    emit widthChanged();
}

void ChartGrid::setGradationHor(int gradationHor)
{
    // Any int is stored here, including zero or negative; the setter checks nothing, so readers of
    // the gradation must cope with such values.
    if (m_gradationHor == gradationHor)
        return;
    m_gradationHor = gradationHor;
    emit gradationHorChanged();
}

void ChartGrid::setGradationVer(int gradationVer)
{
    if (m_gradationVer == gradationVer)
        return;
    m_gradationVer = gradationVer;
    emit gradationVerChanged();
}

void ChartGrid::setGridType(GridType gridType)
{
    if (m_gridType == gridType)
        return;
    m_gridType = gridType;
    emit gridTypeChanged();
}

void ChartGrid::setLineType(LineType lineType)
{
    if (m_lineType == lineType)
        return;
    m_lineType = lineType;
    emit lineTypeChanged();
}
