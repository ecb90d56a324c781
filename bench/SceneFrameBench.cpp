// Frame time of the main chart scene drawing the sample chart into a 1280 x 800 framebuffer
// (needs OpenGL: run under xvfb-run), at a harbour scale and at an overview scale: the whole chart
// painted with OpenGL and four samples a pixel (BM_MainSceneFrame), and a scene item's frame after
// a fix of own ship, the chart kept and own ship painted over it on the CPU, then copied into the
// framebuffer (BM_MainSceneFixFrame); and a frame of the picture with a thousand (and ten
// thousand) AIS targets over the kept chart (BM_MainSceneTargetsFrame).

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

// A frame of the main scene's picture (on the CPU, the chart kept) with range(0) AIS targets spread
// over and round the view, each with its vector; range(1) in a hundred of them moved since the last
// frame (dead reckoning moves all of them; a frame for own ship's fix alone moves none).
void BM_MainSceneTargetsFrame(benchmark::State& state)
{
    QSize const size(1920, 1080);
    auto const chart = sim::SimChartData::sample();
    sim::ChartView view;
    view.centre = QGeoCoordinate(60.10, 4.85);
    view.scale = 100000;
    view.size = size;
    std::map<int, sim::LayerDrawing> const layers;
    sim::SceneOverlay overlay;
    overlay.ownShip = sim::OwnShipDrawing{};
    overlay.ownShip->position = view.centre;
    overlay.ownShip->heading = 45;
    int const count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        sim::TargetSymbol target;
        target.id = 257000000u + static_cast<std::uint64_t>(i);
        target.position = QGeoCoordinate(59.95 + 0.3 * (i % 40) / 40.0, 4.45 + 0.8 * (i / 40) / (count / 40.0 + 1));
        target.cog = i % 360;
        target.heading = i % 360;
        target.sog = 5 + i % 15;
        overlay.targets.push_back(target);
    }
    sim::ChartPicture picture;
    picture.paint(view, chart, layers, overlay);
    int const movedPerHundred = static_cast<int>(state.range(1));
    double step = 0;
    for (auto _ : state) {
        step += 1e-6;
        for (int i = 0; i < count; ++i) {
            if (i % 100 < movedPerHundred)
                overlay.targets[static_cast<std::size_t>(i)].position.setLatitude(
                    overlay.targets[static_cast<std::size_t>(i)].position.latitude() + step);
        }
        benchmark::DoNotOptimize(picture.paint(view, chart, layers, overlay).constBits());
    }
}

} // namespace

BENCHMARK(BM_MainSceneTargetsFrame)->Args({1000, 0})->Args({1000, 100})->Args({10000, 0})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MainSceneFrame)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MainSceneFixFrame)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime();
