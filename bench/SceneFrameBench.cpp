// Frame time of the main chart scene drawing the sample chart into a 1280 x 800 framebuffer
// (needs OpenGL: run under xvfb-run), at a harbour scale and at an overview scale: the whole chart
// painted with OpenGL and four samples a pixel (BM_MainSceneFrame), and a scene item's frame after
// a fix of own ship, the chart kept and own ship painted over it on the CPU, then copied into the
// framebuffer (BM_MainSceneFixFrame).

#include "SimChartData.h"
#include "SimChartPicture.h"
#include "SimChartView.h"

#include <benchmark/benchmark.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLPaintDevice>
#include <QPainter>

#include <functional>
#include <memory>

namespace {

// Runs `frames` with a 1280 x 800 framebuffer of that many samples bound, under an offscreen
// OpenGL context.
void withFramebuffer(benchmark::State& state, int samples, std::function<void(QSize, QOpenGLContext&)> const& frames)
{
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface)) {
        state.SkipWithError("no OpenGL context (is there a display?)");
        return;
    }
    {
        QSize const size(1280, 800);
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        format.setSamples(samples);
        QOpenGLFramebufferObject target(size, format);
        target.bind();
        frames(size, context);
        target.release();
    }
    context.doneCurrent();
}

sim::ChartView harbourView(benchmark::State const& state, QSize size)
{
    sim::ChartView view;
    view.centre = QGeoCoordinate(60.10, 4.85);
    view.scale = static_cast<double>(state.range(0));
    view.size = size;
    return view;
}

void BM_MainSceneFrame(benchmark::State& state)
{
    withFramebuffer(state, 4, [&](QSize size, QOpenGLContext& context) {
        auto const chart = sim::SimChartData::sample();
        sim::ChartView const view = harbourView(state, size);
        std::map<int, sim::LayerDrawing> const layers;
        for (auto _ : state) {
            QOpenGLPaintDevice device(size);
            device.setPaintFlipped(true);
            QPainter painter(&device);
            sim::paintChart(painter, view, *chart, layers);
            painter.end();
            context.functions()->glFinish();
        }
    });
}

void BM_MainSceneFixFrame(benchmark::State& state)
{
    withFramebuffer(state, 0, [&](QSize size, QOpenGLContext& context) {
        auto const chart = sim::SimChartData::sample();
        sim::ChartView const view = harbourView(state, size);
        std::map<int, sim::LayerDrawing> const layers;
        sim::SceneOverlay overlay;
        overlay.ownShip = sim::OwnShipDrawing{};
        overlay.ownShip->heading = 45;
        sim::ChartPicture picture;
        double latitude = 60.10;
        for (auto _ : state) {
            latitude += 1e-5;
            overlay.ownShip->position = QGeoCoordinate(latitude, 4.85);
            QOpenGLPaintDevice device(size);
            device.setPaintFlipped(true);
            QPainter painter(&device);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, 0, picture.paint(view, chart, layers, overlay));
            painter.end();
            context.functions()->glFinish();
        }
        state.counters["chart_paints"] = picture.chartPaints();
    });
}

} // namespace

BENCHMARK(BM_MainSceneFrame)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MainSceneFixFrame)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime();
