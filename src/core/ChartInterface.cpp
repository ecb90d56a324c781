/*
 * Stores the chart data given through the setters. Only setPointList calls redraw, so changes made
 * by the other setters show on the next redraw.
 */
#include "ChartInterface.h"

void ChartInterface::setIntervalX(double min, double max)
{
    m_intervalX = {min, max};
}

void ChartInterface::setIntervalY(double min, double max)
{
    m_intervalY = {min, max};
}

void ChartInterface::setGradationX(double step, double origin, bool align)
{
    m_gradationX = {step, origin, align};
}

void ChartInterface::setGradationY(double step, double origin, bool align)
{
    m_gradationY = {step, origin, align};
}

// Both positions are stored together, with no check against the intervals.
void ChartInterface::setAxesPosition(double yOfXAxis, double xOfYAxis)
{
    m_yOfXAxis = yOfXAxis;
    m_xOfYAxis = xOfYAxis;
}

void ChartInterface::setLabelsX(QStringList const& labels)
{
    m_labelsX = labels;
}

void ChartInterface::setLabelsY(QStringList const& labels)
{
    m_labelsY = labels;
}

void ChartInterface::setPointList(Series const& series)
{
    m_series = series;
    // redraw is virtual and does nothing in the base, so a derived class decides how to repaint.
    redraw();
}
