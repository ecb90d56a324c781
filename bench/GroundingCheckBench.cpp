// One grounding check from its snapshot to its outcome (check area, the engine's search, the
// filter, the alert zone and the hazard evaluation; the part that runs on the pool), over the
// sample chart and over a dense chart with thousands of dangers in the area.

#include "SimChartEngine.h"
#include "SimGroundCheck.h"
#include "voyage/GroundingCheck.h"

#include <benchmark/benchmark.h>

namespace {

using velmora::ecs::GroundingCheck;
using velmora::ecs::GroundingCheckSnapshot;

GroundingCheckSnapshot headingForTheShoal(std::shared_ptr<sim::SimSdkManager> const& sdk)
{
    GroundingCheckSnapshot s;
    s.sdk = sdk;
    s.gcManager = &sdk->groundCheck();
    s.position = QGeoCoordinate(60.0, 4.95);
    s.cog = s.hdg = 90;
    s.sog = 12;
    s.stw = std::numeric_limits<double>::quiet_NaN();
    s.a = 100;
    s.b = 20;
    s.c = s.d = 10;
    s.safetyDepth = s.safetyContour = 10;
    s.safetyHeight = 30;
    s.settings.sectorAngle = 30;
    s.settings.fixedDistance = false;
    s.settings.timeMinutes = 12;
    s.settings.drawSector = true;
    s.settings.drawAlertBeams = true;
    s.settings.vectorLengthSeconds = 360;
    s.zoneWidths[0] = 120;
    for (int code = 100; code <= 404; ++code)
        s.filters[static_cast<GroundCheckFilters>(code)] = true;
    return s;
}

void BM_GroundingCheck(benchmark::State& state)
{
    auto sdk = std::make_shared<sim::SimSdkManager>();
    if (state.range(0) > 0) {
        // Wrecks, obstructions and small depth areas scattered over the check area.
        for (int i = 0; i < state.range(0); ++i) {
            double const lat = 59.99 + 0.02 * ((i * 7919) % 1000) / 1000.0;
            double const lon = 4.95 + 0.08 * ((i * 104729) % 1000) / 1000.0;
            if (i % 3 == 2) {
                sdk->groundCheck().addObject(std::make_shared<sim::SimChartObject>(
                    42, std::map<int, QVariant>{{87, 2.0}},
                    std::vector<QGeoCoordinate>{{lat, lon}, {lat + 0.001, lon}, {lat + 0.001, lon + 0.002}, {lat, lon}}));
            } else {
                sdk->groundCheck().addObject(std::make_shared<sim::SimChartObject>(
                    i % 3 == 0 ? 159 : 86, std::map<int, QVariant>{{187, 1.0}, {42, 4}},
                    std::vector<QGeoCoordinate>{{lat, lon}}));
            }
        }
    }
    GroundingCheckSnapshot const snapshot = headingForTheShoal(sdk);
    std::size_t found = 0;
    for (auto _ : state) {
        auto const outcome = GroundingCheck::groundingCheckTask(snapshot);
        found = outcome.zoneObjects.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["zoneObjects"] = static_cast<double>(found);
}

BENCHMARK(BM_GroundingCheck)->Name("BM_GroundingCheck/sample")->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GroundingCheck)->Name("BM_GroundingCheck/dense")->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
