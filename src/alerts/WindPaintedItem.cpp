/*
 * Draws the wind rose. Look setters store values and repaint. geometryChanged derives the square
 * drawing area and its margin. paint draws the ring, the hull and the north mark in that order.
 * paintHull hands the hull's centre to paintNorth, which turns the cardinal lines and the north
 * image about it. updateData rescales the north image to the current margin, so it must follow
 * every geometry change.
 */
#include "WindPaintedItem.h"

#include <QPainter>
#include <QPainterPath>
#include <QtQml>

#include <algorithm>

namespace velmora::ecs::gui {

namespace {

// Qt resource path of the north image; if the load fails the image stays null and only the lines
// are drawn.
char const* const kNorthImage = ":/common/icons/Weather/nord.png";

// Doubles compare with qFuzzyCompare, so tiny floating differences emit nothing; colours compare
// exactly.
bool differs(double a, double b) { return !qFuzzyCompare(a, b); }
bool differs(QColor const& a, QColor const& b) { return a != b; }

} // namespace

// Hover and all mouse buttons are accepted so that the item itself receives pointer events.
WindPaintedItem::WindPaintedItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::AllButtons);
    setAntialiasing(true);
}

void WindPaintedItem::registerQml()
{
    qmlRegisterType<WindPaintedItem>("WindPaintedItem", 1, 0, "WindPaintedItem");
}

void WindPaintedItem::setWindAngle(double angle)
{
    // Wind angle and speed only store and notify; they do not repaint, and paint reads neither of
    // them.
    if (!differs(m_windAngle, angle))
        return;
    m_windAngle = angle;
    emit windAngleChanged();
}

void WindPaintedItem::setWindSpeed(double speed)
{
    if (!differs(m_windSpeed, speed))
        return;
    m_windSpeed = speed;
    emit windSpeedChanged();
}

void WindPaintedItem::setNordAngle(double angle) { setLook(m_nordAngle, angle, &WindPaintedItem::nordAngleChanged); }

template <typename T>
void WindPaintedItem::setLook(T& member, T const& value, void (WindPaintedItem::*changed)())
{
    // Every look setter goes through here. An unchanged value is ignored; otherwise the member is
    // set, its own signal is emitted, and updateData reloads the image and schedules a repaint.
    if (!differs(member, value))
        return;
    member = value;
    emit(this->*changed)();
    updateData();
}

void WindPaintedItem::setCircleBorderColor(QColor const& color)
{
    setLook(m_circleBorderColor, color, &WindPaintedItem::circleBorderColorChanged);
}
void WindPaintedItem::setCircleInnerColor(QColor const& color)
{
    setLook(m_circleInnerColor, color, &WindPaintedItem::circleInnerColorChanged);
}
void WindPaintedItem::setCircleWholeWidth(double width)
{
    setLook(m_circleWholeWidth, width, &WindPaintedItem::circleWholeWidthChanged);
}
void WindPaintedItem::setCircleBorderWidth(double width)
{
    setLook(m_circleBorderWidth, width, &WindPaintedItem::circleBorderWidthChanged);
}
void WindPaintedItem::setVesselSize(double size) { setLook(m_vesselSize, size, &WindPaintedItem::vesselSizeChanged); }
void WindPaintedItem::setVesselWidth(double width) { setLook(m_vesselWidth, width, &WindPaintedItem::vesselWidthChanged); }
void WindPaintedItem::setVesselBorderColor(QColor const& color)
{
    setLook(m_vesselBorderColor, color, &WindPaintedItem::vesselBorderColorChanged);
}
void WindPaintedItem::setVesselBackgroundColor(QColor const& color)
{
    setLook(m_vesselBackgroundColor, color, &WindPaintedItem::vesselBackgroundColorChanged);
}
void WindPaintedItem::setWindSectorColor(QColor const& color)
{
    setLook(m_windSectorColor, color, &WindPaintedItem::windSectorColorChanged);
}
void WindPaintedItem::setVesselBorderWidth(double width)
{
    setLook(m_vesselBorderWidth, width, &WindPaintedItem::vesselBorderWidthChanged);
}
void WindPaintedItem::setSectorArc(double arc) { setLook(m_sectorArc, arc, &WindPaintedItem::sectorArcChanged); }

void WindPaintedItem::geometryChanged(QRectF const& newGeometry, QRectF const& oldGeometry)
{
    QQuickPaintedItem::geometryChanged(newGeometry, oldGeometry);
    // The drawing area is a square of the shorter side at the item's origin, with 20% margins: a
    // 200 × 150 item gives side 150, margin 30 and paintRect (30, 30, 90, 90).
    m_side = std::min(newGeometry.width(), newGeometry.height());
    m_rect = QRectF(0, 0, m_side, m_side);
    m_margin = 0.2 * m_side;
    m_paintRect = QRectF(m_margin, m_margin, m_side - 2 * m_margin, m_side - 2 * m_margin);
    // The north image's size depends on the margin, so it is rescaled here; in the example above
    // it becomes 18 px.
    updateData();
}

void WindPaintedItem::updateData()
{
    // The side is truncated to int, so a margin below about 1.67 px gives 0 and leaves the image
    // null.
    int const side = int(0.6 * m_margin);
    // The image is read from resources on each call and scaled with its aspect ratio kept.
    QImage const image(QString::fromLatin1(kNorthImage));
    m_north = image.isNull() || side <= 0 ? QImage() : image.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation);
    update();
}

void WindPaintedItem::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    paintRing(painter);
    QPointF centre;
    paintHull(painter, centre);
    // Exact comparison with the sentinel: any other value, even 360.5, draws the north mark.
    if (m_nordAngle != kNoAngle)
        paintNorth(painter, centre);
}

void WindPaintedItem::paintRing(QPainter* painter) const
{
    double const ring = m_circleWholeWidth;
    double const border = m_circleBorderWidth;
    // Shrinks paintRect by i on each side, shifted by half a pixel.
    auto inset = [this](double i) {
        return QRectF(m_paintRect.x() + i + 0.5, m_paintRect.y() + i + 0.5, m_paintRect.width() - 2 * i - 0.5,
                      m_paintRect.height() - 2 * i - 0.5);
    };
    painter->setBrush(Qt::NoBrush);
    // The pen is as wide as the band and is stroked at half that width inside, so it fills the
    // band in the inner colour. With the defaults (8 and 1.5) the band spans insets 0 to 8.
    painter->setPen(QPen(m_circleInnerColor, ring));
    painter->drawEllipse(inset(ring / 2));
    QPen const edge(m_circleBorderColor, border);
    painter->setPen(edge);
    painter->drawEllipse(inset(border / 2));
    painter->drawEllipse(inset(border / 2 + ring));
    // The edges lie at insets 0.75 and 8.75, and this thin middle line at 4.75.
    painter->setPen(QPen(m_circleBorderColor, 0.8));
    painter->drawEllipse(inset(ring / 2 + border / 2));
}

void WindPaintedItem::paintHull(QPainter* painter, QPointF& centre) const
{
    double const x = m_paintRect.x();
    double const y = m_paintRect.y();
    // Whatever c is, the keel x and centre y land at paintRect's centre plus 0.25. With paintRect
    // (30, 30, 90, 90) and the defaults, c = 65.6, width = −41.7, breadth ≈ 13.3 and the centre is
    // (75.25, 75.25).
    double const c = (m_paintRect.width() - m_circleWholeWidth) * m_vesselSize;
    double const width = m_paintRect.width() - 2 * c - 0.5;
    double const height = m_paintRect.height() - 2 * c - 0.5;
    // The side inset (1 − vesselWidth) × width narrows the hull to a breadth of (2 × vesselWidth −
    // 1) × width.
    double const left = x + c + 0.5 + (width - width * m_vesselWidth);
    double const breadth = width - 2 * (width - width * m_vesselWidth);
    double const top = y + c + 0.5;
    double const end = top + height;
    double const keel = left + breadth / 2;
    // With the default size the box is inverted, so the stem at `end` points up: bow up.
    QPainterPath hull(QPointF(left, end - height / 2.5));
    hull.lineTo(left, top);
    hull.lineTo(left + breadth, top);
    hull.lineTo(left + breadth, end - height / 2.5);
    // Two cubic curves from the shoulders, height/2.5 short of the end, meet at the stem on the
    // keel line; control points 5 px past the end round the stem.
    hull.cubicTo(QPointF(left + breadth, end - height / 2.7), QPointF(left + breadth, end + 5), QPointF(keel, end));
    hull.cubicTo(QPointF(left, end + 5), QPointF(left, end - height / 2.7), QPointF(left, end - height / 2.5));
    painter->setPen(QPen(m_vesselBorderColor, m_vesselBorderWidth));
    painter->setBrush(m_vesselBackgroundColor);
    painter->drawPath(hull);
    // A cross line at mid-length and a keel line from the stem; where they cross is the centre
    // handed to paintNorth.
    painter->drawLine(QPointF(left, end - height / 2), QPointF(left + breadth, end - height / 2));
    painter->drawLine(QPointF(keel, end), QPointF(keel, end - height / 2));
    centre = QPointF(keel, end - height / 2);
}

void WindPaintedItem::paintNorth(QPainter* painter, QPointF const& centre) const
{
    // The lines reach from the centre to the top edge of paintRect, out to the ring.
    double const radius = centre.y() - m_paintRect.top();
    painter->save();
    painter->translate(centre);
    // QPainter turns clockwise in degrees, so the whole cross and the image turn with the north
    // angle.
    painter->rotate(m_nordAngle);
    painter->setPen(QPen(m_circleBorderColor, m_circleBorderWidth));
    for (double const turn : {0.0, 180.0, 90.0, -90.0}) {
        painter->save();
        painter->rotate(turn);
        painter->drawLine(QPointF(0, 0), QPointF(0, -radius));
        painter->restore();
    }
    if (!m_north.isNull()) {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        // The image sits centred just beyond the end of the upward line, inside the margin, which
        // is why it is scaled to the margin.
        painter->drawImage(QPointF(-m_north.width() / 2.0, -radius - m_north.height()), m_north);
    }
    painter->restore();
}

} // namespace velmora::ecs::gui
