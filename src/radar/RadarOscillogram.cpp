/*
 * Turns a QVariant of samples into equal video lines and paints them. setSamples and setLineCount
 * both re-split the stored samples through linesOf into m_lines and schedule a repaint, while
 * paint only draws those cached lines. Samples arrive as a byte array, each byte read unsigned, or
 * as any non-string sequence whose every element converts to an int. Anything else, or a sample
 * count that does not divide by the line count, yields no lines and so a plain black picture.
 */
#include "RadarOscillogram.h"

#include "core/Log.h"

#include <QPainter>
#include <QPainterPath>
#include <QSequentialIterable>

using namespace velmora::logger;

namespace velmora::ecs::gui {

namespace {

// A sample's height is its share of 256: 128 on a 200-pixel item lands at y = 200 - 128*200/256 =
// 100.
int const kSampleRange = 256;

// One line is yellow; any other count gets the four-colour set, and draw stops after its fourth
// colour.
QVector<QColor> const& colours(int lineCount)
{
    static QVector<QColor> const single{Qt::yellow};
    static QVector<QColor> const rpu{Qt::green, Qt::yellow, Qt::red, Qt::white};
    return lineCount == 1 ? single : rpu;
}

// The samples as numbers; false when `value` holds anything else.
bool numbersOf(QVariant const& value, QVector<int>& numbers)
{
    if (value.userType() == QMetaType::QByteArray) {
        // The quint8 cast keeps bytes above 127 positive instead of turning them into negative
        // chars.
        for (char const sample : value.toByteArray())
            numbers << int(quint8(sample));
        return true;
    }
    // A string is ruled out explicitly, so text is never split into samples.
    if (!value.canConvert<QVariantList>() || value.userType() == QMetaType::QString)
        return false;
    for (QVariant const& sample : value.value<QSequentialIterable>()) {
        bool isNumber = false;
        int const number = sample.toInt(&isNumber);
        // One element that is not an int fails the whole sequence, and the caller then drops any
        // numbers already gathered.
        if (!isNumber)
            return false;
        numbers << number;
    }
    return true;
}

} // namespace

RadarOscillogram::RadarOscillogram(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setFillColor(Qt::black);
}

QVector<QVector<int>> RadarOscillogram::linesOf(QVariant const& samples, int lineCount)
{
    if (!samples.isValid() || lineCount < 1)
        return {};
    QVector<int> numbers;
    // Eight numbers for four lines give four lines of two; nine numbers for four lines are
    // refused.
    if (!numbersOf(samples, numbers) || numbers.size() % lineCount != 0) {
        ECS_LOG_ERROR(WARNING) << "bad oscillogram of type " << samples.typeName() << " for " << lineCount << " lines";
        return {};
    }
    int const length = numbers.size() / lineCount;
    QVector<QVector<int>> lines;
    // The length test makes an empty sequence give no lines rather than lineCount empty ones.
    for (int line = 0; line < lineCount && length > 0; ++line)
        lines << numbers.mid(line * length, length);
    return lines;
}

void RadarOscillogram::draw(QPainter& painter, QSizeF const& size, QVector<QVector<int>> const& lines)
{
    painter.fillRect(QRectF(QPointF(), size), Qt::black);
    QVector<QColor> const& lineColours = colours(lines.size());
    for (int line = 0; line < lines.size() && line < lineColours.size(); ++line) {
        QVector<int> const& samples = lines.at(line);
        QPainterPath path;
        for (int i = 0; i < samples.size(); ++i) {
            // Sample i of n starts at i/n of the width, so the last one stops one step short of
            // the right edge.
            QPointF const point(i * size.width() / samples.size(),
                                size.height() - samples.at(i) * size.height() / kSampleRange);
            if (i == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
        painter.setPen(QPen(lineColours.at(line), 1));
        painter.drawPath(path);
    }
}

void RadarOscillogram::setSamples(QVariant const& samples)
{
    m_samples = samples;
    m_lines = linesOf(m_samples, m_lineCount);
    emit samplesChanged();
    update();
}

void RadarOscillogram::setLineCount(int count)
{
    // Only 1 and 4 are accepted; other counts and repeats are ignored without a signal.
    if (count == m_lineCount || (count != 1 && count != 4))
        return;
    m_lineCount = count;
    m_lines = linesOf(m_samples, m_lineCount);
    emit lineCountChanged();
    update();
}

void RadarOscillogram::paint(QPainter* painter)
{
    draw(*painter, size(), m_lines);
}

} // namespace velmora::ecs::gui
