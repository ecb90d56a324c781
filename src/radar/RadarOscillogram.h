#pragma once
// The radar oscillogram: video lines of samples 0 to 255 drawn on black, left to right across the
// width, 0 at the bottom. One line in yellow, or the four lines of the RPU interface unit placed
// one after another in the samples, in green, yellow, red and white.
//
// Threads: GUI thread.

#include <QQuickPaintedItem>
#include <QVariant>
#include <QVector>

class QPainter;

namespace velmora::ecs::gui {

class RadarOscillogram : public QQuickPaintedItem {
    Q_OBJECT
    Q_PROPERTY(QVariant samples READ samples WRITE setSamples NOTIFY samplesChanged)
    Q_PROPERTY(int lineCount READ lineCount WRITE setLineCount NOTIFY lineCountChanged)
public:
    explicit RadarOscillogram(QQuickItem* parent = nullptr);

    // The lines of `samples` (a sequence of numbers 0 to 255) split into `lineCount` equal lines;
    // none, with a log line, when the samples are no sequence of numbers or do not split evenly.
    static QVector<QVector<int>> linesOf(QVariant const& samples, int lineCount);
    // Draws `lines` into a picture of that size.
    static void draw(QPainter& painter, QSizeF const& size, QVector<QVector<int>> const& lines);

    QVariant samples() const { return m_samples; }
    void setSamples(QVariant const& samples);
    int lineCount() const { return m_lineCount; }
    void setLineCount(int count);

    void paint(QPainter* painter) override;

signals:
    void samplesChanged();
    void lineCountChanged();

private:
    QVariant m_samples;
    int m_lineCount = 1;
    QVector<QVector<int>> m_lines;
};

} // namespace velmora::ecs::gui
