/*
 * Holds a grid's appearance as a QObject whose properties QML can bind: visibility, colour, width,
 * dash style, grid type and one gradation per direction. Each setter emits only its own signal,
 * and only on a real change. Nothing here draws; a drawer such as ChartDrawer reads the values
 * through the getters.
 */
#pragma once
// Grid lines of a diagram item, at every n-th tick.

#include <QColor>
#include <QObject>

class ChartGrid : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(int width READ width WRITE setWidth NOTIFY widthChanged)
    Q_PROPERTY(int gradationHor READ gradationHor WRITE setGradationHor NOTIFY gradationHorChanged)
    Q_PROPERTY(int gradationVer READ gradationVer WRITE setGradationVer NOTIFY gradationVerChanged)
    Q_PROPERTY(GridType gridType READ gridType WRITE setGridType NOTIFY gridTypeChanged)
    Q_PROPERTY(LineType lineType READ lineType WRITE setLineType NOTIFY lineTypeChanged)
public:
    enum GridType { HORIZONTAL = 0, VERTICAL = 1, FULL_GRID = 2 };
    // Q_ENUM lets QML use these names as values of the gridType property.
    Q_ENUM(GridType)
    enum LineType { SOLID = 0, DASHED = 1 };
    // Q_ENUM lets QML use these names as values of the lineType property.
    Q_ENUM(LineType)

    explicit ChartGrid(QObject* parent = nullptr);

    bool visible() const { return m_visible; }
    QColor color() const { return m_color; }
    int width() const { return m_width; }
    int gradationHor() const { return m_gradationHor; }
    int gradationVer() const { return m_gradationVer; }
    GridType gridType() const { return m_gridType; }
    LineType lineType() const { return m_lineType; }

    void setVisible(bool visible);
    void setColor(QColor const& color);
    void setWidth(int width);
    void setGradationHor(int gradationHor);
    void setGradationVer(int gradationVer);
    void setGridType(GridType gridType);
    void setLineType(LineType lineType);

signals:
    void visibleChanged();
    void colorChanged();
    void widthChanged();
    void gradationHorChanged();
    void gradationVerChanged();
    void gridTypeChanged();
    void lineTypeChanged();

private:
    // Hidden by default, so a grid appears only after visible is set to true.
    bool m_visible = false;
    // The other defaults are solid black lines of width 1, type FULL_GRID and gradation 1 in both
    // directions.
    QColor m_color = Qt::black;
    int m_width = 1;
    int m_gradationHor = 1;
    int m_gradationVer = 1;
    GridType m_gridType = FULL_GRID;
    LineType m_lineType = SOLID;
};
