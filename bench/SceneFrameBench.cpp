// Frame time of the main chart scene drawing the sample chart into a 1280 x 800 framebuffer
// (needs OpenGL: run under xvfb-run), at a harbour scale and at an overview scale.

#include "SimChartData.h"
#include "SimChartView.h"

#include <benchmark/benchmark.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLPaintDevice>
#include <QPainter>

#include <memory>

namespace {

void BM_MainSceneFrame(benchmark::State& state)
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
        format.setSamples(4);
        QOpenGLFramebufferObject target(size, format);
        target.bind();
        auto const chart = sim::SimChartData::sample();
        sim::ChartView view;
        view.centre = QGeoCoordinate(60.10, 4.85);
        view.scale = static_cast<double>(state.range(0));
        view.size = size;
        std::map<int, sim::LayerDrawing> const layers;
        for (auto _ : state) {
            QOpenGLPaintDevice device(size);
            device.setPaintFlipped(true);
            QPainter painter(&device);
            sim::paintChart(painter, view, *chart, layers);
            painter.end();
            context.functions()->glFinish();
        }
        target.release();
    }
    context.doneCurrent();
}

} // namespace

BENCHMARK(BM_MainSceneFrame)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime();
