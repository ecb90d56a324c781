#pragma once
// A scene's picture, painted on the CPU with antialiasing: the chart itself (its features and
// hidden areas) is kept from frame to frame and painted again only when the view or the chart
// changed; what moves over it (own ship, targets, the layers' lines and the radar picture) is
// painted over a copy of it for every frame. A fix of own ship then costs the few symbols it
// moves, not the whole chart; a target symbol is placed from where the last frame put it while it
// has not moved. Used on one thread (the scene's render thread).

#include "SimChartView.h"
#include "SimRadarPicture.h"

#include <QFont>
#include <QImage>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace sim {

class ChartPicture {
public:
    // The picture of the scene at view.size pixels; valid until the next call.
    QImage const& paint(ChartView const& view, std::shared_ptr<SimChartData const> const& chart,
                        std::map<int, LayerDrawing> const& layers, SceneOverlay const& overlay,
                        RadarPicture const* radar = nullptr);
    // How often the chart itself was painted.
    int chartPaints() const { return m_chartPaints; }
    // How many target symbols were placed anew (projected) rather than from their kept places.
    int targetProjections() const { return m_targetPlaces.projections; }

private:
    // What the kept chart was painted from.
    struct ChartKey {
        ChartView view;
        std::shared_ptr<SimChartData const> chart;
        std::vector<QPolygonF> hiddenChart;
        std::shared_ptr<SimChartData const> installedChart;
        bool chartShown = true;

        bool operator==(ChartKey const& o) const
        {
            return view == o.view && chart == o.chart && hiddenChart == o.hiddenChart
                && installedChart == o.installedChart && chartShown == o.chartShown;
        }
    };

    std::optional<ChartKey> m_chartKey;
    QImage m_chart;
    QFont m_chartEndFont; // the painter's font after the chart: what is drawn over it starts with it
    QImage m_frame;
    int m_chartPaints = 0;
    TargetPlaces m_targetPlaces;
};

} // namespace sim
