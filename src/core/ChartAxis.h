/*
 * Styling of one diagram axis, exposed to QML as properties, each with an inline getter, a setter
 * and a notify signal. ChartDrawer reads these values while it paints. The width sets the pen, and
 * also scales the tick length and the distance of the labels from the line.
 */
#pragma once
// One axis of a diagram item: line, ticks and labels.

#include <QColor>
#include <QObject>
#include <QString>

class ChartAxis : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(Position position READ position WRITE setPosition NOTIFY positionChanged)
    Q_PROPERTY(int labelsGradation READ labelsGradation WRITE setLabelsGradation NOTIFY labelsGradationChanged)
    Q_PROPERTY(LabelPosition labelsPosition READ labelsPosition WRITE setLabelsPosition NOTIFY labelsPositionChanged)
    Q_PROPERTY(QColor labelsColor READ labelsColor WRITE setLabelsColor NOTIFY labelsColorChanged)
    Q_PROPERTY(int labelOffset READ labelOffset WRITE setLabelOffset NOTIFY labelOffsetChanged)
public:
    // For the X axis, MINIMUM puts the line at the bottom and MAXIMUM at the top; for the Y axis
    // they mean left and right, and CUSTOM puts it at a coordinate taken from the model. Among
    // label positions, GREATER_SIDE means above the X axis or right of the Y axis, and the VERT_
    // values turn the text a quarter left.
    enum Position { MINIMUM = 0, CENTER = 1, MAXIMUM = 2, CUSTOM = 3 };
    Q_ENUM(Position)
    enum LabelPosition { HORIZ_GREATER_SIDE = 0, HORIZ_LOWER_SIDE = 1, VERT_GREATER_SIDE = 2, VERT_LOWER_SIDE = 3 };
    Q_ENUM(LabelPosition)

    explicit ChartAxis(QObject* parent = nullptr);

    bool visible() const { return m_visible; }
    QString name() const { return m_name; }
    QColor color() const { return m_color; }
    int width() const { return m_width; }
    Position position() const { return m_position; }
    int labelsGradation() const { return m_labelsGradation; }
    LabelPosition labelsPosition() const { return m_labelsPosition; }
    QColor labelsColor() const { return m_labelsColor; }
    int labelOffset() const { return m_labelOffset; }

    void setVisible(bool visible);
    void setName(QString const& name);
    void setColor(QColor const& color);
    void setWidth(int width);
    void setPosition(Position position);
    void setLabelsGradation(int labelsGradation);
    void setLabelsPosition(LabelPosition labelsPosition);
    void setLabelsColor(QColor const& labelsColor);
    void setLabelOffset(int labelOffset);

signals:
    void visibleChanged();
    void nameChanged();
    void colorChanged();
    void widthChanged();
    void positionChanged();
    void labelsGradationChanged();
    void labelsPositionChanged();
    void labelsColorChanged();
    void labelOffsetChanged();

private:
    // Defaults: a visible black line one pixel wide across the centre, with labels horizontal
    // below it.
    bool m_visible = true;
    QString m_name;
    QColor m_color = Qt::black;
    int m_width = 1;
    Position m_position = CENTER;
    int m_labelsGradation = 1;
    LabelPosition m_labelsPosition = HORIZ_LOWER_SIDE;
    QColor m_labelsColor = Qt::black;
    // In ChartDrawer, only Y axis labels use this offset, moving them along their tick.
    int m_labelOffset = 0;
};
