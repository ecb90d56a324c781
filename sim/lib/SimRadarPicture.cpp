/*
 * Keeps the radar picture inputs behind one mutex and paints one picture clipped to the radar's
 * range around own ship. The range and echo sources are callbacks. The state copies them under the
 * lock and calls them outside it, so a slow or re-entrant callback never holds the mutex. Painting
 * draws the land, then the echo blobs, inside the range circle, and then the circle's rim without
 * the clip.
 */
#include "SimRadarPicture.h"

#include <QPainterPath>

#include <algorithm>

namespace sim {

void SimRadarPictureState::setColourScheme(int scheme)
{
    std::lock_guard lock(m_mutex);
    m_scheme = scheme;
}

QColor SimRadarPictureState::colour() const
{
    static QColor const colours[] = {QColor(40, 230, 60), QColor(240, 220, 30), QColor(235, 50, 40)};
    std::lock_guard lock(m_mutex);
    // Any scheme outside 0 to 2 falls back to the first colour.
    return m_scheme >= 0 && m_scheme < 3 ? colours[m_scheme] : colours[0];
}

void SimRadarPictureState::setRange(std::function<double()> rangeNm)
{
    std::lock_guard lock(m_mutex);
    m_range = std::move(rangeNm);
}

double SimRadarPictureState::rangeNm() const
{
    std::function<double()> range;
    {
        std::lock_guard lock(m_mutex);
        range = m_range;
    }
    // With no callback set this gives 0, which paintRadarPicture takes as no picture.
    return range ? range() : 0.0;
}

void SimRadarPictureState::setEchoes(std::function<std::vector<QGeoCoordinate>()> echoes)
{
    std::lock_guard lock(m_mutex);
    m_echoes = std::move(echoes);
}

std::vector<QGeoCoordinate> SimRadarPictureState::echoes() const
{
    std::function<std::vector<QGeoCoordinate>()> echoes;
    {
        std::lock_guard lock(m_mutex);
        echoes = m_echoes;
    }
    return echoes ? echoes() : std::vector<QGeoCoordinate>{};
}

void paintRadarPicture(QPainter& painter, ChartView const& view, SimChartData const& chart,
                       RadarPicture const& picture)
{
    // For example, 3 NM at 40 px per NM gives a 120 px radius; a zero range or an invalid centre
    // paints nothing.
    double const radius = picture.rangeNm * view.pixelsPerNauticalMile();
    if (!picture.centre.isValid() || radius <= 0)
        return;
    QPointF const centre = view.toPixel(picture.centre);
    QPainterPath sweep;
    sweep.addEllipse(centre, radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(sweep);
    QColor echo = picture.colour;
    echo.setAlpha(190);
    painter.setPen(Qt::NoPen);
    painter.setBrush(echo);
    for (QPolygonF const& land : chart.land()) {
        QPolygonF pixels;
        for (QPointF const& point : land)
            pixels << view.toPixel(QGeoCoordinate(point.y(), point.x()));
        painter.drawPolygon(pixels);
    }
    // Each echo a blob of about 200 m (echoes smear along the sweep), never smaller than a few pixels.
    double const blob = std::max(4.0, 0.1 * view.pixelsPerNauticalMile());
    // At 100 px per NM each blob has radii of 10 and 7 px; below 40 px per NM the 4 px floor
    // applies. Echoes with invalid positions are skipped.
    for (QGeoCoordinate const& echo : picture.echoes) {
        if (echo.isValid())
            painter.drawEllipse(view.toPixel(echo), blob, blob * 0.7);
    }
    // The rim is drawn unclipped so that the clip edge does not shave off half its width.
    painter.setClipping(false);
    QColor edge = picture.colour;
    edge.setAlpha(120);
    painter.setPen(QPen(edge, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
    // Restores the clip, pen, brush and render hints that were saved above.
    painter.restore();
}

} // namespace sim
