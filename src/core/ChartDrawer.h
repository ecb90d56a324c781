#pragma once
// Painted diagram item: point series as lines and filled areas, two axes with ticks and labels, and a
// grid, from an `IChartModel` or from the setters of `ChartInterface`. GUI thread only.

#include "ChartAxis.h"
#include "ChartGrid.h"
#include "ChartInterface.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVector>

class IChartModel;
class QFontMetricsF;
class QPainter;

class ChartDrawer : public QQuickPaintedItem, public ChartInterface {
    Q_OBJECT
    Q_PROPERTY(ChartAxis* axisX READ axisX CONSTANT)
    Q_PROPERTY(ChartAxis* axisY READ axisY CONSTANT)
    Q_PROPERTY(ChartGrid* grid READ grid CONSTANT)
    Q_PROPERTY(FillType chartFillType READ chartFillType WRITE setChartFillType NOTIFY chartFillTypeChanged)
    Q_PROPERTY(QColor chartFillColor READ chartFillColor WRITE setChartFillColor NOTIFY chartFillColorChanged)
    Q_PROPERTY(PointType pointType READ pointType WRITE setPointType NOTIFY pointTypeChanged)
    Q_PROPERTY(int pointSize READ pointSize WRITE setPointSize NOTIFY pointSizeChanged)
    Q_PROPERTY(int lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(QObject* model READ model WRITE setModel NOTIFY modelChanged)
    // The part of the item in sight where a view scrolls it (item coordinates; empty: the whole item).
    // A label of the horizontal axis that would not stand whole in it is left out rather than drawn
    // cut at the view's edge.
    Q_PROPERTY(QRectF viewport READ viewport WRITE setViewport NOTIFY viewportChanged)
public:
    enum FillType {
        NONE = 0, HORIZONTAL_AXIS = 1, HORIZONTAL_DOWN = 2, HORIZONTAL_UP = 3,
        VERTICAL_AXIS = 4, VERTICAL_DOWN = 5, VERTICAL_UP = 6
    };
    Q_ENUM(FillType)
    enum PointType { POINT = 0, DASH = 1 };
    Q_ENUM(PointType)

    explicit ChartDrawer(QQuickItem* parent = nullptr);

    // Registers ChartDrawer, ChartAxis and ChartGrid as creatable types of the QML module "Charts" 1.0.
    static void registerQmlTypes();

    void paint(QPainter* painter) override;
    void redraw() override;

    ChartAxis* axisX() const { return m_axisX; }
    ChartAxis* axisY() const { return m_axisY; }
    ChartGrid* grid() const { return m_grid; }
    FillType chartFillType() const { return m_chartFillType; }
    QColor chartFillColor() const { return m_chartFillColor; }
    PointType pointType() const { return m_pointType; }
    int pointSize() const { return m_pointSize; }
    int lineWidth() const { return m_lineWidth; }
    QFont font() const { return m_font; }
    QObject* model() const { return m_model; }
    QRectF viewport() const { return m_viewport; }

    void setChartFillType(FillType type);
    void setChartFillColor(QColor const& color);
    void setPointType(PointType type);
    void setPointSize(int size);
    void setLineWidth(int width);
    void setFont(QFont const& font);
    void setViewport(QRectF const& viewport);

    // The labels of the vertical axis as they are drawn: a list of maps with "text" and "box" (the
    // label's rectangle in the item). Labels that would lie on one another are not drawn.
    Q_INVOKABLE QVariantList yLabelBoxes() const;
    // The labels of the horizontal axis as they are drawn, in the same form: only those that stand
    // whole in the item and its viewport.
    Q_INVOKABLE QVariantList xLabelBoxes() const;

    // Offset from `min` to the first lattice value origin + k·step at or above it (strictly above
    // when the origin lies above `min`); adds the number of lattice steps taken to `count`.
    static double calculateGridStartNormal(double min, double origin, double step, int& count);

signals:
    void chartFillTypeChanged();
    void chartFillColorChanged();
    void pointTypeChanged();
    void pointSizeChanged();
    void lineWidthChanged();
    void fontChanged();
    void dataChanged();
    void modelChanged();
    void viewportChanged();

public slots:
    void setModel(QObject* newModel);
    void onDataChanged(bool repaint);
    void onIntervalsChanged(bool repaint);
    void onParamsChanged(bool repaint);
    void onAxesChanged(bool repaint);

private:
    // A tick of an axis (those of the vertical axis from the top down) and its label where one is
    // drawn there.
    struct Tick {
        double position;
        QString label; // empty: none drawn
        QPointF anchor;
        QRectF box;
        bool vertical;
    };
    QVector<Tick> xTicks(QFontMetricsF const& metrics, double xAxis) const;
    QVector<Tick> yTicks(QFontMetricsF const& metrics, double yAxis) const;
    static QVariantList labelBoxes(QVector<Tick> const& ticks);
    IChartModel* chartModel() const;
    double px(double x) const;
    double py(double y) const;
    double xAxisLine() const;
    double yAxisLine() const;
    void paintSeries(QPainter* painter, QVector<ChartPoint> const& points, double xAxis, double yAxis);
    void paintXTicks(QPainter* painter, double xAxis);
    void paintYTicks(QPainter* painter, double yAxis);
    QPen gridPen() const;
    static QPen axisPen(ChartAxis const* axis);
    // A label's box at the origin, in the metrics' font, with its margin.
    static QRectF textRect(QFontMetricsF const& metrics, QString const& text);
    // Where that box stands in the item, drawn at `anchor` (turned when vertical).
    static QRectF placedLabel(QRectF const& box, QPointF anchor, bool vertical);
    void paintLabel(QPainter* painter, QString const& text, QPointF anchor, bool vertical, QColor const& backing,
                    QColor const& textColor);

    ChartAxis* m_axisX;
    ChartAxis* m_axisY;
    ChartGrid* m_grid;
    FillType m_chartFillType = HORIZONTAL_AXIS;
    QColor m_chartFillColor;
    PointType m_pointType = POINT;
    int m_pointSize = 1;
    int m_lineWidth = 1;
    QFont m_font;
    QPointer<QObject> m_model;
    QRectF m_viewport;
};
