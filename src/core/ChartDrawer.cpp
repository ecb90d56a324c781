/*
 * Paints a model's point series as a QML item. Filled areas and lines come first, then ticks, grid
 * lines and labels, then the axis lines on top. The model's signals copy its points, labels,
 * intervals, gradations and axis positions into members, so paint reads only those copies. px and
 * py map data to pixels from the intervals, and xTicks and yTicks compute tick rows or columns and
 * label boxes shared by paint and by the label-box queries for QML. Nothing is mapped while either
 * interval is empty.
 */
#include "ChartDrawer.h"

#include "IChartModel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QtQml>

#include <cmath>

namespace {

// More ticks than this are never drawn: a step tiny against its range would otherwise stall the GUI.
constexpr int kMaxTicks = 10000;

// A non-finite bound or a zero span gives no scale, so px and py would divide by zero. A range
// with min above max does not count as empty here.
bool isEmptyRange(double min, double max)
{
    return !std::isfinite(min) || !std::isfinite(max) || min == max;
}

} // namespace

ChartDrawer::ChartDrawer(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , m_axisX(new ChartAxis(this))
    , m_axisY(new ChartAxis(this))
    , m_grid(new ChartGrid(this))
{
    setRenderTarget(QQuickPaintedItem::FramebufferObject);
}

// Registers the three types under the QML module Charts 1.0; this must run before a document
// imports that module.
void ChartDrawer::registerQmlTypes()
{
    qmlRegisterType<ChartDrawer>("Charts", 1, 0, "ChartDrawer");
    qmlRegisterType<ChartAxis>("Charts", 1, 0, "ChartAxis");
    qmlRegisterType<ChartGrid>("Charts", 1, 0, "ChartGrid");
}

void ChartDrawer::redraw()
{
    update();
}

void ChartDrawer::setChartFillType(FillType type)
{
    if (m_chartFillType == type)
        return;
    m_chartFillType = type;
    emit chartFillTypeChanged();
}

void ChartDrawer::setChartFillColor(QColor const& color)
{
    if (m_chartFillColor == color)
        return;
    m_chartFillColor = color;
    emit chartFillColorChanged();
}

void ChartDrawer::setPointType(PointType type)
{
    if (m_pointType == type)
        return;
    m_pointType = type;
    emit pointTypeChanged();
}

void ChartDrawer::setPointSize(int size)
{
    if (m_pointSize == size)
        return;
    m_pointSize = size;
    emit pointSizeChanged();
}

void ChartDrawer::setLineWidth(int width)
{
    if (m_lineWidth == width)
        return;
    m_lineWidth = width;
    emit lineWidthChanged();
}

void ChartDrawer::setFont(QFont const& font)
{
    if (m_font == font)
        return;
    m_font = font;
    emit fontChanged();
}

void ChartDrawer::setViewport(QRectF const& viewport)
{
    if (m_viewport == viewport)
        return;
    m_viewport = viewport;
    emit viewportChanged();
    // The viewport decides which X labels are in sight, so a change repaints at once, unlike the
    // styling setters.
    update();
}

// Connections to an earlier model stay; every slot reads the current model.
void ChartDrawer::setModel(QObject* newModel)
{
    if (m_model == newModel)
        return;
    m_model = newModel;
    // Any other object is still stored and reported, but nothing gets connected to it. The slots
    // are not called here, so the members keep the old data until the new model signals.
    if (auto* model = qobject_cast<IChartModel*>(newModel)) {
        connect(model, &IChartModel::dataChanged, this, &ChartDrawer::onDataChanged);
        connect(model, &IChartModel::paramsChanged, this, &ChartDrawer::onParamsChanged);
        connect(model, &IChartModel::intervalsChanged, this, &ChartDrawer::onIntervalsChanged);
        connect(model, &IChartModel::axesChanged, this, &ChartDrawer::onAxesChanged);
    }
    emit modelChanged();
}

IChartModel* ChartDrawer::chartModel() const
{
    return qobject_cast<IChartModel*>(m_model.data());
}

void ChartDrawer::onDataChanged(bool repaint)
{
    IChartModel* model = chartModel();
    if (!model)
        return;
    // The copies let paint run without touching the model. A false repaint lets the model update
    // several parts and repaint once.
    m_series = model->getPointsLists();
    m_labelsX = model->getLabelsX();
    m_labelsY = model->getLabelsY();
    if (repaint)
        redraw();
}

void ChartDrawer::onIntervalsChanged(bool repaint)
{
    IChartModel* model = chartModel();
    if (!model)
        return;
    model->getIntervalX(m_intervalX.min, m_intervalX.max);
    model->getIntervalY(m_intervalY.min, m_intervalY.max);
    if (repaint)
        redraw();
}

void ChartDrawer::onParamsChanged(bool repaint)
{
    IChartModel* model = chartModel();
    if (!model)
        return;
    // Reset first, so a field the model's getter leaves untouched falls back to its default
    // instead of keeping an earlier value.
    m_gradationX = Gradation{};
    m_gradationY = Gradation{};
    model->getGradationX(m_gradationX.step, m_gradationX.origin, m_gradationX.align);
    model->getGradationY(m_gradationY.step, m_gradationY.origin, m_gradationY.align);
    if (repaint)
        redraw();
}

void ChartDrawer::onAxesChanged(bool repaint)
{
    IChartModel* model = chartModel();
    if (!model)
        return;
    m_yOfXAxis = 0;
    m_xOfYAxis = 0;
    model->getAxesPosition(m_yOfXAxis, m_xOfYAxis);
    if (repaint)
        redraw();
}

// Returns the distance from min to the first tick on the lattice origin + k*step, and adds to
// count the step index used as the grid's phase. Example with origin 0 and step 2: min 3 gives
// ceil(1.5)=2 steps, count += 2 and offset 4-3=1. Min -3 gives taken 1, count += 2 and offset
// -2+3=1. The callers pass a positive step.
double ChartDrawer::calculateGridStartNormal(double min, double origin, double step, int& count)
{
    if (min == origin)
        return 0;
    if (min > origin) {
        double const steps = std::ceil((min - origin) / step);
        count += static_cast<int>(steps);
        return origin + steps * step - min;
    }
    // The lowest lattice value strictly above min; the try that reaches min or below is counted too.
    double const taken = std::ceil((origin - min) / step) - 1;
    count += static_cast<int>(taken) + 1;
    return origin - taken * step - min;
}

// Example: interval 0..10 and width 500 map x 4 to 200.
double ChartDrawer::px(double x) const
{
    return width() * (x - m_intervalX.min) / (m_intervalX.max - m_intervalX.min);
}

// Flipped because pixel rows grow downwards, so min maps to height()-1 and max to -1. Example:
// interval 0..10 and height 101 map y 5 to 100-50.5=49.5.
double ChartDrawer::py(double y) const
{
    return (height() - 1) - height() * (y - m_intervalY.min) / (m_intervalY.max - m_intervalY.min);
}

// MINIMUM and MAXIMUM pull the line in by half its width so that a thick line lies inside the
// item. CUSTOM follows the model's Y coordinate, which may fall outside the item.
double ChartDrawer::xAxisLine() const
{
    int const halfWidth = m_axisX->width() / 2;
    switch (m_axisX->position()) {
    case ChartAxis::MINIMUM: return (height() - 1) - halfWidth;
    case ChartAxis::CENTER: return (height() - 1) * 0.5;
    case ChartAxis::MAXIMUM: return halfWidth;
    case ChartAxis::CUSTOM: return py(m_yOfXAxis);
    }
    return (height() - 1) * 0.5;
}

double ChartDrawer::yAxisLine() const
{
    int const halfWidth = m_axisY->width() / 2;
    switch (m_axisY->position()) {
    case ChartAxis::MINIMUM: return halfWidth;
    case ChartAxis::CENTER: return (width() - 1) * 0.5;
    case ChartAxis::MAXIMUM: return width() - halfWidth;
    case ChartAxis::CUSTOM: return px(m_xOfYAxis);
    }
    return (width() - 1) * 0.5;
}

QPen ChartDrawer::gridPen() const
{
    return QPen(QBrush(m_grid->color()), m_grid->width(),
                m_grid->lineType() == ChartGrid::DASHED ? Qt::DashLine : Qt::SolidLine);
}

QPen ChartDrawer::axisPen(ChartAxis const* axis)
{
    return QPen(QBrush(axis->color()), axis->width(), Qt::SolidLine, Qt::SquareCap);
}

QRectF ChartDrawer::textRect(QFontMetricsF const& metrics, QString const& text)
{
    QSizeF const size = metrics.tightBoundingRect(text).size();
    return QRectF(0, 0, size.width() + 3, size.height() + 3);
}

// Example: turning a 40 by 10 box anchored at (100, 50) gives (100, 10, 10, 40), the area
// paintLabel fills after its rotation.
QRectF ChartDrawer::placedLabel(QRectF const& box, QPointF anchor, bool vertical)
{
    // A vertical label is drawn turned a quarter left about its anchor.
    return vertical ? QRectF(anchor.x(), anchor.y() - box.width(), box.height(), box.width()) : box.translated(anchor);
}

// Must agree with placedLabel, which reports this same area to the layout checks. save and restore
// keep the translation, rotation and pen out of later drawing.
void ChartDrawer::paintLabel(QPainter* painter, QString const& text, QPointF anchor, bool vertical,
                             QColor const& backing, QColor const& textColor)
{
    QRectF const box = textRect(QFontMetricsF(painter->font()), text);
    painter->save();
    painter->translate(anchor);
    if (vertical)
        painter->rotate(-90);
    painter->fillRect(box, backing);
    painter->setPen(textColor);
    painter->drawText(box, Qt::AlignCenter, text);
    painter->restore();
}

// A point with NaN y is a gap. It takes the previous position's x and sits on the X axis line, so
// the area drops to the axis there. Only connected points join the polygon, each drawing a segment
// in its own line colour. The list must not be empty, because first() and last() are read.
void ChartDrawer::paintSeries(QPainter* painter, QVector<ChartPoint> const& points, double xAxis, double yAxis)
{
    QPolygonF polygon;
    QPointF previous(0, 0);
    for (int i = 0; i < points.size(); ++i) {
        ChartPoint const& point = points[i];
        QPointF const position = std::isnan(point.y()) ? QPointF(previous.x(), xAxis)
                                                       : QPointF(px(point.x()), py(point.y()));
        if (point.connected()) {
            // After a gap the area rises straight up from the axis at this x, instead of sloping
            // from the gap's position.
            if (i > 0 && std::isnan(points[i - 1].y()))
                polygon << QPointF(position.x(), xAxis);
            polygon << position;
            if (m_lineWidth > 0 && i > 0) {
                painter->setPen(QPen(QBrush(point.lineColor()), m_lineWidth, Qt::SolidLine, Qt::RoundCap));
                painter->drawLine(previous, position);
            }
        }
        previous = position;
    }
    // The ends of the area; a gap at an end lies on the X axis line.
    auto mapped = [&](ChartPoint const& point) {
        return QPointF(px(point.x()), std::isnan(point.y()) ? xAxis : py(point.y()));
    };
    QPointF const first = mapped(points.first());
    QPointF const last = mapped(points.last());
    // Closes the outline from the last point back to the first along the chosen edge. Example:
    // HORIZONTAL_AXIS with first at x 10 and last at x 90 adds (90, axis) and (10, axis).
    switch (m_chartFillType) {
    case NONE: break;
    case HORIZONTAL_AXIS: polygon << QPointF(last.x(), xAxis) << QPointF(first.x(), xAxis); break;
    case HORIZONTAL_DOWN: polygon << QPointF(last.x(), height()) << QPointF(first.x(), height()); break;
    case HORIZONTAL_UP: polygon << QPointF(last.x(), 0) << QPointF(first.x(), 0); break;
    case VERTICAL_AXIS: polygon << QPointF(yAxis, last.y()) << QPointF(yAxis, first.y()); break;
    case VERTICAL_DOWN: polygon << QPointF(width(), last.y()) << QPointF(width(), first.y()); break;
    case VERTICAL_UP: polygon << QPointF(0, last.y()) << QPointF(0, first.y()); break;
    }
    painter->setPen(QPen(m_chartFillColor, 1));
    painter->setBrush(QBrush(m_chartFillColor, Qt::SolidPattern));
    painter->drawPolygon(polygon, Qt::OddEvenFill);
    if (m_pointType == POINT)
        painter->drawPoint(first);
    else
        painter->drawLine(first, first + QPointF(0, 2.0 * m_pointSize));
}

// Labels go one per tick in order from the first tick. A label not wholly in sight is dropped but
// still used up. Unaligned ticks start at origin itself, which may lie left of the item. Example:
// interval 0..10, step 2, origin 0, aligned, width 500 give columns 0, 100, 200, 300 and 400.
QVector<ChartDrawer::Tick> ChartDrawer::xTicks(QFontMetricsF const& metrics, double xAxis) const
{
    double const step = m_gradationX.step;
    double const dx = m_intervalX.max - m_intervalX.min;
    int count = 0;
    double offset = m_gradationX.align
        ? calculateGridStartNormal(m_intervalX.min, m_gradationX.origin, step, count)
        : m_gradationX.origin - m_intervalX.min;
    int const aw = m_axisX->width();
    // A label cut at the edge of the item or of the view that scrolls it reads as another time.
    QRectF const item(0, 0, width(), height());
    QRectF const inSight = m_viewport.isEmpty() ? item : item & m_viewport;
    QVector<Tick> ticks;
    int label = 0;
    for (; offset < dx && ticks.size() < kMaxTicks; offset += step) {
        Tick tick{width() * offset / dx, QString(), QPointF(), QRectF(), false};
        if (label < m_labelsX.size()) {
            QString const& text = m_labelsX[label++];
            QRectF const box = textRect(metrics, text);
            int const boxW = static_cast<int>(box.width());
            int const boxH = static_cast<int>(box.height());
            double const t = tick.position;
            switch (m_axisX->labelsPosition()) {
            // Each label sits 2 axis widths off the line, centred on its tick by whole pixels. A
            // turned label is centred by its height, which lies along the axis.
            case ChartAxis::HORIZ_GREATER_SIDE: tick.anchor = QPointF(t - boxW / 2, xAxis - box.height() - 2 * aw); break;
            case ChartAxis::HORIZ_LOWER_SIDE: tick.anchor = QPointF(t - boxW / 2, xAxis + 2 * aw); break;
            case ChartAxis::VERT_GREATER_SIDE: tick.anchor = QPointF(t - boxH / 2, xAxis - 2 * aw); tick.vertical = true; break;
            case ChartAxis::VERT_LOWER_SIDE:
                tick.anchor = QPointF(t - boxH / 2, xAxis + box.width() + 2 * aw);
                tick.vertical = true;
                break;
            }
            QRectF const placed = placedLabel(box, tick.anchor, tick.vertical);
            // Half a pixel of slack, so a label touching the edge after rounding still counts as
            // in sight.
            if (inSight.adjusted(-0.5, -0.5, 0.5, 0.5).contains(placed)) {
                tick.label = text;
                tick.box = placed;
            }
        }
        ticks << tick;
    }
    return ticks;
}

// Aligned, count starts at the first tick's step index from origin, so grid lines keep to
// multiples of every. Example: every 2, step 2, min 3 give count 2, reduced to 0, so ticks 4 and 8
// get lines and 6 does not.
void ChartDrawer::paintXTicks(QPainter* painter, double xAxis)
{
    // A value below 1 becomes 1, a line at every tick, which also keeps the modulo from dividing
    // by zero.
    int const every = std::max(1, m_grid->gradationVer());
    int count = 0;
    if (m_gradationX.align)
        calculateGridStartNormal(m_intervalX.min, m_gradationX.origin, m_gradationX.step, count);
    count %= every;
    bool const gridLines = m_grid->visible()
        && (m_grid->gridType() == ChartGrid::VERTICAL || m_grid->gridType() == ChartGrid::FULL_GRID);
    int const aw = m_axisX->width();
    for (Tick const& tick : xTicks(QFontMetricsF(painter->font()), xAxis)) {
        double const t = tick.position;
        if (gridLines && count == 0) {
            painter->setPen(gridPen());
            painter->drawLine(QPointF(t, 0), QPointF(t, height() - 1));
        }
        count = (count + 1) % every;
        painter->setPen(axisPen(m_axisX));
        painter->drawLine(QPointF(t, xAxis - 1.5 * aw), QPointF(t, xAxis + 1.5 * aw));
        if (!tick.label.isEmpty())
            paintLabel(painter, tick.label, tick.anchor, tick.vertical, fillColor(), m_axisX->labelsColor());
    }
}

// Tick rows are computed as in xTicks but prepended, so the list runs from the top tick down.
// Example: interval 0..10, height 101, step 5, aligned at origin 0 give rows 49.5 and 100.
QVector<ChartDrawer::Tick> ChartDrawer::yTicks(QFontMetricsF const& metrics, double yAxis) const
{
    double const step = m_gradationY.step;
    double const dy = m_intervalY.max - m_intervalY.min;
    int count = 0;
    double offset = m_gradationY.align
        ? calculateGridStartNormal(m_intervalY.min, m_gradationY.origin, step, count)
        : m_gradationY.origin - m_intervalY.min;
    QVector<Tick> ticks;
    for (; offset < dy && ticks.size() < kMaxTicks; offset += step)
        ticks.prepend(Tick{(height() - 1) - height() * offset / dy, QString(), QPointF(), QRectF(), false});
    int const aw = m_axisY->width();
    int const ow = m_axisY->labelOffset();
    // From the top tick down; the top tick takes the last label. A label that would lie on the one
    // drawn above it, or stand above the diagram, is left out: in a low diagram every other label
    // is read rather than all of them piled up.
    int label = m_labelsY.size() - 1;
    QRectF drawn;
    for (Tick& tick : ticks) {
        if (label < 0)
            break;
        // The index falls even when the label is left out below, so labels stay bound to their
        // ticks. With five ticks and three labels, the top three take labels 2, 1 and 0.
        QString const& text = m_labelsY[label--];
        QRectF const box = textRect(metrics, text);
        double const t = tick.position;
        QPointF anchor;
        bool vertical = false;
        switch (m_axisY->labelsPosition()) {
        // GREATER_SIDE puts the label right of the line and LOWER_SIDE left of it. The label
        // offset moves it down on the greater side and up on the lower side.
        case ChartAxis::HORIZ_GREATER_SIDE: anchor = QPointF(yAxis + 2 * aw, t + ow - box.height()); break;
        case ChartAxis::HORIZ_LOWER_SIDE: anchor = QPointF(yAxis - box.width() - 2 * aw, t - box.height() - ow); break;
        case ChartAxis::VERT_GREATER_SIDE: anchor = QPointF(yAxis + 2 * aw, t + box.width() + ow); vertical = true; break;
        case ChartAxis::VERT_LOWER_SIDE: anchor = QPointF(yAxis - box.height() - 2 * aw, t + box.width() - ow); vertical = true; break;
        }
        QRectF const placed = placedLabel(box, anchor, vertical);
        // Compared only with the last label kept, since labels are placed in order down the
        // diagram.
        if (placed.top() < 0 || (!drawn.isNull() && placed.intersects(drawn)))
            continue;
        drawn = placed;
        tick.label = text;
        tick.anchor = anchor;
        tick.box = placed;
        tick.vertical = vertical;
    }
    return ticks;
}

QVariantList ChartDrawer::labelBoxes(QVector<Tick> const& ticks)
{
    QVariantList boxes;
    for (Tick const& tick : ticks) {
        if (!tick.label.isEmpty())
            boxes << QVariantMap{{QStringLiteral("text"), tick.label}, {QStringLiteral("box"), tick.box}};
    }
    return boxes;
}

// Uses the same checks paint makes and the same font it sets, so QML gets the boxes paint draws.
QVariantList ChartDrawer::yLabelBoxes() const
{
    if (!m_axisY->visible() || m_gradationY.step <= 0 || isEmptyRange(m_intervalX.min, m_intervalX.max)
        || isEmptyRange(m_intervalY.min, m_intervalY.max))
        return {};
    return labelBoxes(yTicks(QFontMetricsF(m_font), yAxisLine()));
}

QVariantList ChartDrawer::xLabelBoxes() const
{
    if (!m_axisX->visible() || m_gradationX.step <= 0 || isEmptyRange(m_intervalX.min, m_intervalX.max)
        || isEmptyRange(m_intervalY.min, m_intervalY.max))
        return {};
    return labelBoxes(xTicks(QFontMetricsF(m_font), xAxisLine()));
}

void ChartDrawer::paintYTicks(QPainter* painter, double yAxis)
{
    int const every = std::max(1, m_grid->gradationHor());
    int count = 0;
    if (m_gradationY.align)
        calculateGridStartNormal(m_intervalY.min, m_gradationY.origin, m_gradationY.step, count);
    count %= every;
    QVector<Tick> const ticks = yTicks(QFontMetricsF(painter->font()), yAxis);
    bool const gridLines = m_grid->visible()
        && (m_grid->gridType() == ChartGrid::HORIZONTAL || m_grid->gridType() == ChartGrid::FULL_GRID);
    int const aw = m_axisY->width();
    for (Tick const& tick : ticks) {
        if (gridLines && count == 0) {
            painter->setPen(gridPen());
            painter->drawLine(QPointF(0, tick.position), QPointF(width() - 1, tick.position));
        }
        count = (count + 1) % every;
        painter->setPen(axisPen(m_axisY));
        painter->drawLine(QPointF(yAxis - 1.5 * aw, tick.position), QPointF(yAxis + 1.5 * aw, tick.position));
        if (!tick.label.isEmpty())
            paintLabel(painter, tick.label, tick.anchor, tick.vertical, Qt::transparent, m_axisY->labelsColor());
    }
}

// Axis lines come after their ticks and over the series. dataChanged is emitted after every paint,
// including one that draws nothing.
void ChartDrawer::paint(QPainter* painter)
{
    painter->setFont(m_font);
    // An empty interval has no scale: nothing is mapped (instead of dividing by zero).
    if (!isEmptyRange(m_intervalX.min, m_intervalX.max) && !isEmptyRange(m_intervalY.min, m_intervalY.max)) {
        double const xAxis = xAxisLine();
        double const yAxis = yAxisLine();
        for (QVector<ChartPoint> const& points : qAsConst(m_series)) {
            // paintSeries reads the first and last points, so an empty series is skipped.
            if (!points.isEmpty())
                paintSeries(painter, points, xAxis, yAxis);
        }
        if (m_axisX->visible() && m_gradationX.step > 0)
            paintXTicks(painter, xAxis);
        if (m_axisY->visible()) {
            if (m_gradationY.step > 0)
                paintYTicks(painter, yAxis);
            painter->setPen(axisPen(m_axisY));
            painter->drawLine(QPointF(yAxis, 0), QPointF(yAxis, height() - 1));
        }
        if (m_axisX->visible()) {
            painter->setPen(axisPen(m_axisX));
            painter->drawLine(QPointF(0, xAxis), QPointF(width() - 1, xAxis));
        }
    }
    emit dataChanged();
}
