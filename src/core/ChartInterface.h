#pragma once
// The data of a diagram: intervals, tick gradations, where the axes cross, the point series and the
// tick labels. Filled by a model or directly through the setters.

#include "ChartPoint.h"

#include <QStringList>
#include <QVector>

class ChartInterface {
public:
    using Series = QVector<QVector<ChartPoint>>;

    struct Interval {
        double min = 0;
        double max = 0;
    };
    struct Gradation {
        double step = 0;
        double origin = 0;
        bool align = true;
    };

    virtual ~ChartInterface() = default;
    virtual void redraw() {}

    void setIntervalX(double min, double max);
    void setIntervalY(double min, double max);
    void setGradationX(double step, double origin, bool align);
    void setGradationY(double step, double origin, bool align);
    // The Y value where the X axis lies and the X value where the Y axis lies.
    void setAxesPosition(double yOfXAxis, double xOfYAxis);
    void setLabelsX(QStringList const& labels);
    void setLabelsY(QStringList const& labels);
    // Stores the series and redraws.
    void setPointList(Series const& series);

protected:
    Interval m_intervalX;
    Interval m_intervalY;
    Gradation m_gradationX;
    Gradation m_gradationY;
    double m_yOfXAxis = 0;
    double m_xOfYAxis = 0;
    Series m_series;
    QStringList m_labelsX;
    QStringList m_labelsY;
};
