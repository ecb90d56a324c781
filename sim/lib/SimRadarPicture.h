#pragma once
// The plain radar picture the stand-in engine overlays on a scene while its radar overlay
// property is on: the chart's land and the echoes of the vessels and marks the radar sees, within
// the radar's range around own ship, in the station's overlay colour.

#include "SimChartData.h"
#include "SimChartView.h"

#include <QColor>
#include <QGeoCoordinate>
#include <QPainter>

#include <functional>
#include <mutex>
#include <vector>

namespace sim {

// What the engine knows of the radar picture: the colour scheme the station set (the radar
// overlay manager's key 1028: 0 green, 1 yellow, 2 red) and the current radar's range, asked of
// the radar module. Called from any thread.
class SimRadarPictureState {
public:
    void setColourScheme(int scheme);
    QColor colour() const;
    // Nautical miles; 0 while no radar is current.
    void setRange(std::function<double()> rangeNm);
    double rangeNm() const;
    // The positions of what gives an echo besides the land (the traffic).
    void setEchoes(std::function<std::vector<QGeoCoordinate>()> echoes);
    std::vector<QGeoCoordinate> echoes() const;

private:
    mutable std::mutex m_mutex;
    int m_scheme = 0;
    std::function<double()> m_range;
    std::function<std::vector<QGeoCoordinate>()> m_echoes;
};

struct RadarPicture {
    QGeoCoordinate centre; // own ship
    double rangeNm = 0;
    QColor colour;
    std::vector<QGeoCoordinate> echoes; // of the traffic, wherever they are

    bool operator==(RadarPicture const& o) const
    {
        return centre == o.centre && rangeNm == o.rangeNm && colour == o.colour && echoes == o.echoes;
    }
};

void paintRadarPicture(QPainter& painter, ChartView const& view, SimChartData const& chart,
                       RadarPicture const& picture);

} // namespace sim
