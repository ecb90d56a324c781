/*
 * Draws the model's hazard list as vertical bars along the bottom of a Qt Quick item. paint takes
 * the span and a copy of the list from the model, and drawHazards maps each interval's degrees to
 * pixel columns around the centre. Warnings are drawn in one pass and alarms in a second, so
 * alarms cover them.
 */
#include "GroundCheckWidgetPainter.h"

#include "GroundCheckWidgetModel.h"
#include "core/App.h"
#include "core/Log.h"
#include "core/GuiShell.h"

#include <QPainter>

namespace velmora::ecs::gui {

using logger::ERROR;

GroundCheckWidgetPainter::GroundCheckWidgetPainter(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setFlag(ItemHasContents);
    setRenderTarget(FramebufferObject);
    // Without a GUI shell the model stays null, and paint draws nothing until setModel supplies
    // one.
    if (GuiShell* gui = App::GetInstance()->GetGui()) {
        m_model = gui->groundCheckWidgetModel;
        if (!m_model)
            ECS_LOG_ERROR(ERROR) << "grounding check widget model is nullptr";
    }
}

// Each setter stores and signals only on a real change, so a QML binding that writes the same
// value causes no notification.
void GroundCheckWidgetPainter::setWarningColor(QColor const& color)
{
    if (m_warningColor == color)
        return;
    m_warningColor = color;
    emit warningColorChanged();
}

void GroundCheckWidgetPainter::setAlarmColor(QColor const& color)
{
    if (m_alarmColor == color)
        return;
    m_alarmColor = color;
    emit alarmColorChanged();
}

void GroundCheckWidgetPainter::setPointHazardWidth(int width)
{
    if (m_pointHazardWidth == width)
        return;
    m_pointHazardWidth = width;
    emit pointHazardWidthChanged();
}

void GroundCheckWidgetPainter::paint(QPainter* painter)
{
    if (!m_model)
        return;
    // Each bar is whole pixel columns: antialiasing would smear a column over two.
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPen const warningPen(QBrush(m_warningColor), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    QPen const alarmPen(QBrush(m_alarmColor), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    std::vector<GroundCheckWidgetModel::Hazard> const hazards = m_model->hazards();
    drawHazards(*painter, hazards, m_model->widgetScanAngle(), size(), warningPen, alarmPen, m_pointHazardWidth);
}

void GroundCheckWidgetPainter::drawHazards(QPainter& painter, std::vector<GroundCheckWidgetModel::Hazard> const& hazards,
                                           double span, QSizeF const& size, QPen const& warningPen,
                                           QPen const& alarmPen, int pointHazardWidth)
{
    if (hazards.empty())
        return;
    int const w = static_cast<int>(size.width());
    int const h = static_cast<int>(size.height());
    int const cx = w / 2;
    auto draw = [&](GroundCheckWidgetModel::Hazard const& hazard) {
        // Degrees map linearly onto the width with 0 at the centre: with w 300 and span 150, a
        // hazard starting at -10 with width 6 gives x0 130 and 12 columns.
        double const x0 = hazard.start * w / span + cx;
        bool const point = hazard.width == 0.0;
        int const n = point ? pointHazardWidth : static_cast<int>(hazard.width * w / span);
        // A point hazard is centred on x0: with pointHazardWidth 4 it starts at x0 - 2 and gets 4
        // columns, whatever its degrees would give.
        int const x = point ? static_cast<int>(x0 - pointHazardWidth / 2) : static_cast<int>(x0);
        // The loop covers n columns starting one left of x; columns off either edge are skipped,
        // so a bar partly outside the span is clipped.
        for (int c = x - 1; c <= x + n - 2; ++c) {
            if (c < 0 || c >= w)
                continue;
            painter.drawLine(c, h, c, h - h / 3);
            if (point)
                painter.drawLine(c, h, c, h / 2);
        }
    };
    for (bool alarms : {false, true}) {
        painter.setPen(alarms ? alarmPen : warningPen);
        for (auto const& hazard : hazards) {
            if (hazard.alarm == alarms)
                draw(hazard);
        }
    }
}

} // namespace velmora::ecs::gui
