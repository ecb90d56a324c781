// Radar mode's azimuth scale over the chart engine's frame, laid one over the other as the main
// window lays them (the scale's item over the scene): the ERBL's bearing and range, which the engine
// writes by its end point, and the scale's ticks and figures, which the module paints around own
// ship at the radar range, never share a pixel, wherever the officer puts the end point near the
// scale; and the label stays by its line. The targets' labels keep off the scale in the same way.

#include "CapturingLogger.h"
#include "SimChartEngine.h"
#include "SimChartPicture.h"
#include "SimMeasureLayers.h"
#include "gui/DynamicPainter.h"

#include <QImage>
#include <QLineF>
#include <QPainter>

#include <algorithm>

#include <gtest/gtest.h>

using velmora::ecs::gui::AzimuthPicture;

namespace {

QGeoCoordinate const kOwnShip(60.07, 4.88);
double const kRangeNm = 3.0;
QSize const kSceneSize(800, 600);

class AzimuthScaleOverErblTest : public CapturedLogTest {
protected:
    void SetUp() override
    {
        CapturedLogTest::SetUp();
        m_scene.createCustomLayer(2);
        m_view = m_scene.view();
        m_view.centre = kOwnShip;
        m_view.size = kSceneSize;
        m_view.palette = sim::Palette::Dusk; // radar mode's
        // The range fills most of the scene's height, as radar mode's scales make it.
        m_view.scale *= m_view.pixelsPerNauticalMile() * kRangeNm / 240.0;
        m_overlay.chartShown = false;
        m_radar.centre = kOwnShip;
        m_radar.rangeNm = kRangeNm;
        m_radar.colour = QColor(0, 200, 0);
    }

    // The ERBL from own ship to the point at a bearing and a share of the range.
    sim::LayerDrawing erblTo(double bearing, double shareOfRange)
    {
        auto& erbl = dynamic_cast<sim::SimErblLayer&>(*m_scene.getLayer(2));
        erbl.setOrigin(kOwnShip, 0.0);
        erbl.setEndPoint(kOwnShip.atDistanceAndAzimuth(shareOfRange * kRangeNm * 1852.0, bearing));
        return m_scene.layerDrawings().at(2);
    }

    // The engine's frame of the scene with that ERBL drawn.
    QImage frame(sim::LayerDrawing const& erbl) const
    {
        sim::ChartPicture picture;
        return picture.paint(m_view, m_scene.chart(), {{2, erbl}}, m_overlay, &m_radar).copy();
    }

    // The engine's frame of the scene with one target, its label written or not.
    QImage frameWithTarget(double bearing, double shareOfRange, QString const& label)
    {
        sim::TargetSymbol target;
        target.id = 1;
        target.kind = sim::TargetSymbol::Kind::Arpa;
        target.position = kOwnShip.atDistanceAndAzimuth(shareOfRange * kRangeNm * 1852.0, bearing);
        target.label = label;
        m_overlay.targets = {target};
        sim::ChartPicture picture;
        return picture.paint(m_view, m_scene.chart(), {}, m_overlay, &m_radar).copy();
    }

    // What the azimuth scale's item paints, alone on a transparent image of the scene's size.
    QImage scale(double scaleFactor) const
    {
        AzimuthPicture azimuth;
        azimuth.ownShip = m_view.toPixel(kOwnShip);
        azimuth.pixelsPerNm = m_view.pixelsPerNauticalMile();
        azimuth.range = kRangeNm;
        azimuth.scaleFactor = scaleFactor;
        QImage image(kSceneSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        azimuth.paint(painter);
        return image;
    }

    sim::SimSdkScene m_scene;
    sim::ChartView m_view;
    sim::SceneOverlay m_overlay;
    sim::RadarPicture m_radar;
};

// How far a rectangle is from a point, and from the segment a-b (0 when they meet).
double distance(QRectF const& rect, QPointF const& point)
{
    QPointF const nearest(std::clamp(point.x(), rect.left(), rect.right()), std::clamp(point.y(), rect.top(), rect.bottom()));
    return QLineF(point, nearest).length();
}

double distance(QRectF const& rect, QPointF const& a, QPointF const& b)
{
    double nearest = distance(rect, a);
    for (int step = 1; step <= 200; ++step)
        nearest = std::min(nearest, distance(rect, a + (b - a) * (step / 200.0)));
    return nearest;
}

TEST_F(AzimuthScaleOverErblTest, TheErblsLabelAndTheScaleNeverMeet)
{
    struct Case {
        char const* where;
        double bearing;
        double shareOfRange;
    };
    Case const cases[] = {
        {"just inside the ticks, north-east, its label running out over them", 45.0, 0.98},
        {"just inside, north, under the 0", 5.0, 0.975},
        {"just inside, south", 180.0, 0.99},
        {"just inside, west", 265.0, 0.985},
        {"on the ticks", 47.0, 1.04},
        {"beyond the figures", 91.0, 1.45},
    };
    for (double const scaleFactor : {1.0, 1.5}) {
        QImage const ticks = scale(scaleFactor);
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << c.where << ", scale factor " << scaleFactor);
            sim::LayerDrawing erbl = erblTo(c.bearing, c.shareOfRange);
            ASSERT_FALSE(erbl.label.isEmpty());
            QImage const withLabel = frame(erbl);
            erbl.label.clear();
            QImage const withoutLabel = frame(erbl);
            // The label's pixels: where its plate and text changed the frame.
            QRect label;
            int shared = 0;
            for (int y = 0; y < kSceneSize.height(); ++y)
                for (int x = 0; x < kSceneSize.width(); ++x) {
                    if (withLabel.pixel(x, y) == withoutLabel.pixel(x, y))
                        continue;
                    label |= QRect(x, y, 1, 1);
                    shared += qAlpha(ticks.pixel(x, y)) > 0;
                }
            ASSERT_FALSE(label.isEmpty());
            EXPECT_EQ(shared, 0) << "label at " << label.x() << "," << label.y() << " " << label.width() << "x"
                                 << label.height();
            QPointF const end = m_view.toPixel(erbl.labelAt);
            EXPECT_LT(distance(label, m_view.toPixel(kOwnShip), end), 12.0) << "beside its line";
            if (c.shareOfRange < 1.0) {
                EXPECT_LT(distance(label, end), 80.0) << "by its end point";
            }
        }
    }
}

// The targets' labels keep off the scale as the ERBL's does: a target inside the picture near its
// edge is labelled inside, one beyond it beyond the figures, and each label stays near its symbol.
TEST_F(AzimuthScaleOverErblTest, TargetLabelsAndTheScaleNeverMeet)
{
    struct Case {
        char const* where;
        double bearing;
        double shareOfRange;
    };
    Case const cases[] = {
        {"just inside, east, its label running out over the ticks and figures", 85.0, 0.97},
        {"just inside, south-east, under the figures", 150.0, 0.98},
        {"just inside, north-west", 315.0, 0.97},
        {"beyond the figures, south-west, its label towards them", 225.0, 1.3},
        {"on the ticks, east", 95.0, 1.02},
    };
    QString const label = QStringLiteral("NORDIC STAR");
    for (double const scaleFactor : {1.0, 1.5}) {
        QImage const ticks = scale(scaleFactor);
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << c.where << ", scale factor " << scaleFactor);
            QImage const withLabel = frameWithTarget(c.bearing, c.shareOfRange, label);
            QImage const withoutLabel = frameWithTarget(c.bearing, c.shareOfRange, QString());
            QRect drawn;
            int shared = 0;
            for (int y = 0; y < kSceneSize.height(); ++y)
                for (int x = 0; x < kSceneSize.width(); ++x) {
                    if (withLabel.pixel(x, y) == withoutLabel.pixel(x, y))
                        continue;
                    drawn |= QRect(x, y, 1, 1);
                    shared += qAlpha(ticks.pixel(x, y)) > 0;
                }
            ASSERT_FALSE(drawn.isEmpty());
            EXPECT_EQ(shared, 0) << "label at " << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x"
                                 << drawn.height();
            QPointF const target = m_view.toPixel(m_overlay.targets.front().position);
            EXPECT_LT(distance(drawn, target), 100.0) << "by its symbol";
        }
    }
}

} // namespace
