#include "SimChartPicture.h"

#include <cstring>

namespace sim {

QImage const& ChartPicture::paint(ChartView const& view, std::shared_ptr<SimChartData const> const& chart,
                                  std::map<int, LayerDrawing> const& layers, SceneOverlay const& overlay,
                                  RadarPicture const* radar)
{
    ChartKey key{view, chart, overlay.hiddenChart, overlay.installedChart, overlay.chartShown};
    if (!m_chartKey || !(*m_chartKey == key)) {
        m_chart = QImage(view.size.toSize(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&m_chart);
        paintChartBase(painter, view, *chart, overlay);
        m_chartEndFont = painter.font();
        m_chartKey = std::move(key);
        ++m_chartPaints;
        // The targets' places belong to the view they were worked out on.
        m_targetPlaces.places.clear();
    }
    // The frame starts as the chart. The image drawn last is drawn over again once the window's
    // texture has let go of it (a fresh 8 MB image each frame costs its page faults as well); a
    // new one while the texture still holds it.
    if (m_frame.isDetached() && m_frame.size() == m_chart.size() && m_frame.format() == m_chart.format()
        && m_frame.bytesPerLine() == m_chart.bytesPerLine())
        std::memcpy(m_frame.bits(), m_chart.constBits(), std::size_t(m_chart.sizeInBytes()));
    else
        m_frame = m_chart.copy();
    QPainter painter(&m_frame);
    // The radar picture lies on the chart, under the symbols, lines and labels drawn over both.
    if (radar)
        paintRadarPicture(painter, view, *chart, *radar);
    painter.setFont(m_chartEndFont);
    paintChartOverlays(painter, view, layers, overlay, &m_targetPlaces, radar);
    return m_frame;
}

} // namespace sim
