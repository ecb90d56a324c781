/*
 * Each setter stores the new value and emits its notify signal only when the value actually
 * differs. A QML binding that writes back the value it just read therefore raises no second
 * notification. The getters are inline in the header, and the setters keep no other state. None of
 * them repaints anything itself; a drawer holding the axis has to react to the signals or paint
 * again.
 */
#include "ChartAxis.h"

ChartAxis::ChartAxis(QObject* parent)
    : QObject(parent)
{
}

void ChartAxis::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    emit visibleChanged();
}

void ChartAxis::setName(QString const& name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit nameChanged();
}

void ChartAxis::setColor(QColor const& color)
{
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
}

void ChartAxis::setWidth(int width)
{
    if (m_width == width)
        return;
    m_width = width;
    emit widthChanged();
}

void ChartAxis::setPosition(Position position)
{
    if (m_position == position)
        return;
    m_position = position;
    emit positionChanged();
}

void ChartAxis::setLabelsGradation(int labelsGradation)
{
    if (m_labelsGradation == labelsGradation)
        return;
    m_labelsGradation = labelsGradation;
    emit labelsGradationChanged();
}

void ChartAxis::setLabelsPosition(LabelPosition labelsPosition)
{
    if (m_labelsPosition == labelsPosition)
        return;
    m_labelsPosition = labelsPosition;
    emit labelsPositionChanged();
}

void ChartAxis::setLabelsColor(QColor const& labelsColor)
{
    if (m_labelsColor == labelsColor)
        return;
    m_labelsColor = labelsColor;
    emit labelsColorChanged();
}

void ChartAxis::setLabelOffset(int labelOffset)
{
    if (m_labelOffset == labelOffset)
        return;
    m_labelOffset = labelOffset;
    emit labelOffsetChanged();
}
