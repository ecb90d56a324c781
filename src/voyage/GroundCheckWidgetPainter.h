#pragma once
// The hazard bars of the grounding-check strip (QML type "GroundCheckWidgetPainter" 1.0): along
// the bottom edge, one column of pixels per part of a degree of the widget's span; warnings first,
// alarms over them; point hazards stand half the strip's height, areas a third.
//
// Threads: paint runs while the GUI thread waits for the scene graph's sync, so reading the
// model's hazard list is safe there.

#include "GroundCheckWidgetModel.h"

#include <QColor>
#include <QPointer>
#include <QQuickPaintedItem>

#include <vector>

namespace velmora::ecs::gui {

class GroundCheckWidgetPainter : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QColor warningColor READ warningColor WRITE setWarningColor NOTIFY warningColorChanged)
    Q_PROPERTY(QColor alarmColor READ alarmColor WRITE setAlarmColor NOTIFY alarmColorChanged)
    Q_PROPERTY(int pointHazardWidth READ pointHazardWidth WRITE setPointHazardWidth NOTIFY pointHazardWidthChanged)
public:
    // Takes the model of the application's GUI shell.
    explicit GroundCheckWidgetPainter(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
    void setModel(GroundCheckWidgetModel* model) { m_model = model; }
    // The bars of the hazards on a strip of that size showing span degrees.
    static void drawHazards(QPainter& painter, std::vector<GroundCheckWidgetModel::Hazard> const& hazards,
                            double span, QSizeF const& size, QPen const& warningPen, QPen const& alarmPen,
                            int pointHazardWidth);

    QColor warningColor() const { return m_warningColor; }
    QColor alarmColor() const { return m_alarmColor; }
    int pointHazardWidth() const { return m_pointHazardWidth; }
    void setWarningColor(QColor const& color);
    void setAlarmColor(QColor const& color);
    void setPointHazardWidth(int width);

signals:
    void warningColorChanged();
    void alarmColorChanged();
    void pointHazardWidthChanged();

private:
    QPointer<GroundCheckWidgetModel> m_model;
    QColor m_warningColor = Qt::red;
    QColor m_alarmColor = Qt::red;
    int m_pointHazardWidth = 4;
};

} // namespace velmora::ecs::gui
