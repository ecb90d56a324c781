#pragma once
// Turns the selected water-level post's readings into the data of the water-level widget's
// diagram item, and answers the widget for the level under its ruler and the current level.
// Lives on the GUI thread.

#include <velmora/waterposts/WaterpostsRecords.h>

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class ChartDrawer;

namespace velmora::ecs::gui {

class WaterpostsModel;

class WaterpostController : public QObject {
    Q_OBJECT
public:
    // The object under which the diagram item is searched; the default is the first root object
    // of the module's QML engine.
    using RootLookup = std::function<QObject*()>;
    static QString const kChartName;

    WaterpostController(WaterpostsModel* model, QObject* parent);

    void setRootLookup(RootLookup lookup) { m_root = std::move(lookup); }
    // The diagram item "waterpostChart", searched until found and then kept.
    ChartDrawer* getView();

public slots:
    void prepareChartData();
    // The level of the mark nearest the time under the ruler at x item pixels from the left.
    QString rulerMoved(double value);
    // The newest level.
    QString dataUpdate();

private:
    WaterpostsModel* m_model;
    RootLookup m_root;
    QPointer<ChartDrawer> m_view;
    std::vector<WaterMark> m_marks;
    qint64 m_minTime = 0;
    qint64 m_maxTime = 0;
    double m_currentValue;
};

} // namespace velmora::ecs::gui
