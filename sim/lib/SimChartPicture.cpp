#include "SimChartPicture.h"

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
    // A new image each frame: the one drawn last may still be in the window's texture cache.
    m_frame = m_chart.copy();
    QPainter painter(&m_frame);
    painter.setFont(m_chartEndFont);
    paintChartOverlays(painter, view, layers, overlay, &m_targetPlaces);
    if (radar)
        paintRadarPicture(painter, view, *chart, *radar);
    return m_frame;
}

} // namespace sim
