#pragma once
// Data source of a diagram item. Signals ask the item to read again; `redraw` asks it to repaint.

#include "ChartPoint.h"

#include <QObject>
#include <QStringList>
#include <QVector>

class IChartModel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~IChartModel() override = default;

    virtual QVector<QVector<ChartPoint>> getPointsLists() const = 0;
    virtual QStringList getLabelsX() const = 0;
    virtual QStringList getLabelsY() const = 0;
    virtual void getIntervalX(double& min, double& max) = 0;
    virtual void getIntervalY(double& min, double& max) = 0;
    virtual void getGradationX(double& step, double& origin, bool& align) = 0;
    virtual void getGradationY(double& step, double& origin, bool& align) = 0;
    // The Y value of the X axis, then the X value of the Y axis.
    virtual void getAxesPosition(double& yOfXAxis, double& xOfYAxis) = 0;

signals:
    void dataChanged(bool redraw);
    void intervalsChanged(bool redraw);
    void paramsChanged(bool redraw);
    void axesChanged(bool redraw);
};
