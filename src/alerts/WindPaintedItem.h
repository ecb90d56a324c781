/*
 * Declares the QML wind rose item and a plain holder of wind view look values. Each look
 * property's setter repaints through setLook, and only on a real change. The geometry caches
 * m_side, m_margin, m_rect, m_paintRect and m_north are refreshed by geometryChanged and read by
 * the three paint helpers. registerQml must run before QML can create the item. WindViewSettings
 * has no drawing logic; its QML properties write straight to its public fields.
 */
#pragma once
// The wind rose: a ring with own ship's hull bow up in its centre and the north mark with the four
// cardinal lines turned with the chart's north. The wind arrow is drawn by the wind widget.
// A north angle of 361 means no heading: then neither the lines nor the north mark are drawn.

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QRectF>

namespace velmora::ecs::gui {

class WindPaintedItem : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(double windAngle READ windAngle WRITE setWindAngle NOTIFY windAngleChanged)
    Q_PROPERTY(double nordAngle READ nordAngle WRITE setNordAngle NOTIFY nordAngleChanged)
    Q_PROPERTY(double windSpeed READ windSpeed WRITE setWindSpeed NOTIFY windSpeedChanged)
    Q_PROPERTY(QRectF rect READ rect CONSTANT)
    Q_PROPERTY(QRectF paintRect READ paintRect CONSTANT)
    Q_PROPERTY(bool windAvailable READ windAvailable WRITE setWindAvailable NOTIFY windAvailableChanged)
    Q_PROPERTY(QColor circleBorderColor READ circleBorderColor WRITE setCircleBorderColor NOTIFY circleBorderColorChanged)
    Q_PROPERTY(QColor circleInnerColor READ circleInnerColor WRITE setCircleInnerColor NOTIFY circleInnerColorChanged)
    Q_PROPERTY(double circleWholeWidth READ circleWholeWidth WRITE setCircleWholeWidth NOTIFY circleWholeWidthChanged)
    Q_PROPERTY(double circleBorderWidth READ circleBorderWidth WRITE setCircleBorderWidth NOTIFY circleBorderWidthChanged)
    Q_PROPERTY(double vesselSize READ vesselSize WRITE setVesselSize NOTIFY vesselSizeChanged)
    Q_PROPERTY(double vesselWidth READ vesselWidth WRITE setVesselWidth NOTIFY vesselWidthChanged)
    Q_PROPERTY(QColor vesselBorderColor READ vesselBorderColor WRITE setVesselBorderColor NOTIFY vesselBorderColorChanged)
    Q_PROPERTY(QColor vesselBackgroundColor READ vesselBackgroundColor WRITE setVesselBackgroundColor NOTIFY
                   vesselBackgroundColorChanged)
    Q_PROPERTY(QColor windSectorColor READ windSectorColor WRITE setWindSectorColor NOTIFY windSectorColorChanged)
    Q_PROPERTY(double vesselBorderWidth READ vesselBorderWidth WRITE setVesselBorderWidth NOTIFY vesselBorderWidthChanged)
    Q_PROPERTY(double sectorArc READ sectorArc WRITE setSectorArc NOTIFY sectorArcChanged)
public:
    // Lies outside 0 to 360 and also starts m_windAngle and m_nordAngle, so the north mark stays
    // hidden until a real north angle arrives.
    static constexpr double kNoAngle = 361.0;

    // The parent is optional because QML creates the item itself.
    explicit WindPaintedItem(QQuickItem* parent = nullptr);
    // Registers the type for QML as WindPaintedItem 1.0, in a module of the same name.
    static void registerQml();

    double windAngle() const { return m_windAngle; }
    void setWindAngle(double angle);
    double nordAngle() const { return m_nordAngle; }
    // Degrees the north mark is turned clockwise from up; kNoAngle hides it.
    void setNordAngle(double angle);
    double windSpeed() const { return m_windSpeed; }
    void setWindSpeed(double speed);
    QRectF rect() const { return m_rect; }
    QRectF paintRect() const { return m_paintRect; }
    bool windAvailable() const { return m_windAvailable; }
    void setWindAvailable(bool available) { m_windAvailable = available; }
    QColor circleBorderColor() const { return m_circleBorderColor; }
    void setCircleBorderColor(QColor const& color);
    QColor circleInnerColor() const { return m_circleInnerColor; }
    void setCircleInnerColor(QColor const& color);
    double circleWholeWidth() const { return m_circleWholeWidth; }
    // Width of the ring's inner-colour band; paintHull also subtracts it when sizing the hull box.
    void setCircleWholeWidth(double width);
    double circleBorderWidth() const { return m_circleBorderWidth; }
    // Stroke width of the ring's edges and of the cardinal lines.
    void setCircleBorderWidth(double width);
    double vesselSize() const { return m_vesselSize; }
    // Fraction of paintRect's width, less the band, that insets the hull box on each side.
    void setVesselSize(double size);
    double vesselWidth() const { return m_vesselWidth; }
    // Share of the hull box's width kept as hull; 0.5 gives zero breadth.
    void setVesselWidth(double width);
    QColor vesselBorderColor() const { return m_vesselBorderColor; }
    void setVesselBorderColor(QColor const& color);
    QColor vesselBackgroundColor() const { return m_vesselBackgroundColor; }
    void setVesselBackgroundColor(QColor const& color);
    QColor windSectorColor() const { return m_windSectorColor; }
    void setWindSectorColor(QColor const& color);
    double vesselBorderWidth() const { return m_vesselBorderWidth; }
    void setVesselBorderWidth(double width);
    double sectorArc() const { return m_sectorArc; }
    void setSectorArc(double arc);

    // Scales the north image to the margin again and repaints.
    Q_INVOKABLE void updateData();
    // Called by the scene graph; draws only from cached geometry and look values.
    void paint(QPainter* painter) override;

signals:
    void windAngleChanged();
    void nordAngleChanged();
    void windSpeedChanged();
    void windAvailableChanged();
    void circleBorderColorChanged();
    void circleInnerColorChanged();
    void circleWholeWidthChanged();
    void circleBorderWidthChanged();
    void vesselSizeChanged();
    void vesselWidthChanged();
    void vesselBorderColorChanged();
    void vesselBackgroundColorChanged();
    void windSectorColorChanged();
    void vesselBorderWidthChanged();
    void sectorArcChanged();
    void viewSettingsChanged();

protected:
    // Recomputes the square, the margin and paintRect, then rescales the north image.
    void geometryChanged(QRectF const& newGeometry, QRectF const& oldGeometry) override;

private:
    // Stores a look value and repaints on a real change.
    template <typename T>
    void setLook(T& member, T const& value, void (WindPaintedItem::*changed)());
    // paint calls these in this order: ring, hull, north mark; paintHull returns the centre
    // through its second argument for paintNorth.
    void paintRing(QPainter* painter) const;
    void paintHull(QPainter* painter, QPointF& centre) const;
    void paintNorth(QPainter* painter, QPointF const& centre) const;

    double m_windAngle = kNoAngle;
    double m_nordAngle = kNoAngle;
    double m_windSpeed = 9999.0;
    QRectF m_rect;
    QRectF m_paintRect;
    bool m_windAvailable = false;
    // Default look: light grey edges around a white band, and a dark grey hull outline on white.
    QColor m_circleBorderColor = Qt::lightGray;
    QColor m_circleInnerColor = Qt::white;
    double m_circleWholeWidth = 8.0;
    double m_circleBorderWidth = 1.5;
    double m_vesselSize = 0.8;
    double m_vesselWidth = 0.34;
    QColor m_vesselBorderColor = Qt::darkGray;
    QColor m_vesselBackgroundColor = Qt::white;
    QColor m_windSectorColor = Qt::blue;
    double m_vesselBorderWidth = 1.5;
    double m_sectorArc = 11.25;
    // The shorter side of the item and 20% of it as margin, both set only in geometryChanged.
    double m_side = 0.0;
    double m_margin = 0.0;
    // The north image scaled to 0.6 of the margin; null when loading fails or the margin is too
    // small.
    QImage m_north;
};

// A full set of look values for a wind view; its setters only store.
class WindViewSettings : public QObject {
    Q_OBJECT
    Q_PROPERTY(double margin MEMBER margin)
    Q_PROPERTY(QColor backgroundColor MEMBER backgroundColor)
    Q_PROPERTY(QColor circleBorderColor MEMBER circleBorderColor)
    Q_PROPERTY(QColor circleInnerColor MEMBER circleInnerColor)
    Q_PROPERTY(double circleWholeWidth MEMBER circleWholeWidth)
    Q_PROPERTY(double circleBorderWidth MEMBER circleBorderWidth)
    Q_PROPERTY(double vesselSize MEMBER vesselSize)
    Q_PROPERTY(double vesselWidth MEMBER vesselWidth)
    Q_PROPERTY(QColor vesselBorderColor MEMBER vesselBorderColor)
    Q_PROPERTY(QColor vesselBackgroundColor MEMBER vesselBackgroundColor)
    Q_PROPERTY(QColor windSectorColor MEMBER windSectorColor)
    Q_PROPERTY(double vesselBorderWidth MEMBER vesselBorderWidth)
    Q_PROPERTY(double sectorArc MEMBER sectorArc)
    Q_PROPERTY(QColor labelFontColor MEMBER labelFontColor)
    Q_PROPERTY(QColor staticBlackFontColor MEMBER staticBlackFontColor)
    Q_PROPERTY(QColor staticGrayFontColor MEMBER staticGrayFontColor)
    Q_PROPERTY(int fontSmallSize MEMBER fontSmallSize)
    Q_PROPERTY(int fontSize MEMBER fontSize)
    Q_PROPERTY(int fontBigSize MEMBER fontBigSize)
public:
    using QObject::QObject;
    // Each MEMBER property reads and writes its field directly, with no change signal.
    double margin = 0.0;
    QColor backgroundColor;
    QColor circleBorderColor;
    QColor circleInnerColor;
    double circleWholeWidth = 0.0;
    double circleBorderWidth = 0.0;
    double vesselSize = 0.0;
    double vesselWidth = 0.0;
    QColor vesselBorderColor;
    QColor vesselBackgroundColor;
    QColor windSectorColor;
    double vesselBorderWidth = 0.0;
    double sectorArc = 0.0;
    QColor labelFontColor;
    QColor staticBlackFontColor;
    QColor staticGrayFontColor;
    int fontSmallSize = 0;
    int fontSize = 0;
    int fontBigSize = 0;
};

} // namespace velmora::ecs::gui
