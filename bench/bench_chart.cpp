// Rendering speed of a chart's data area: a curve of DrawTo items across the whole area (a noisy
// sine over 0..1000 on -5..5) of 4096 points (the simulation's signal) up to a million (far
// denser than the pixel columns), and a spectrum of 2048 vertical Line items on a 0..100 axis of
// which about 100 are in view. The chart is 850 x 224 pixels with rims 50/20/20/40.
#include "rchart/ItemRenderer.h"
#include "rchart/WindowPainter.h"
#include "tests/common/ChartItems.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

struct ChartSetup {
    TRenderContext ctx;
    std::vector<TChartItem> items;
    TBitmap data;

    // points: the curve's DrawTo count; 0 gives the spectrum instead.
    explicit ChartSetup(int points) {
        const bool spectrum = points == 0;
        ctx.Geometry = TChartGeometry{850, 224, 50, 20, 20, 40, 0};
        const TChartGeometry& g = ctx.Geometry;
        data.SetSize(g.PlotW() + 1, g.PlotH() + 1);
        if (!spectrum) {
            for (TLayerScaling& s : ctx.Layers)
                CalcLayerScaling(s, g, 0, 1000, false, -5, 5, false);
            items.reserve(std::size_t(points) + 1);
            items.push_back(MakeItem(ikMoveTo, 0, 0));
            std::uint32_t noise = 12345;
            for (int i = 1; i <= points; ++i) {
                const double t = i * 1000.0 / points;
                noise = noise * 1664525u + 1013904223u;
                items.push_back(
                    MakeItem(ikDrawTo, t, 4 * std::sin(t * 0.05) + noise / 4294967296.0 - 0.5));
            }
        } else {
            for (TLayerScaling& s : ctx.Layers)
                CalcLayerScaling(s, g, 0, 100, false, 0, 10000, false);
            items.push_back(MakeItem(ikMoveTo, 0, 0));
            for (int i = 1; i <= 2048; ++i)
                items.push_back(MakeItem(ikLine, i, 0, i, 9000.0 / i, clRed));
        }
    }
};

void Render(benchmark::State& state, ChartSetup& setup) {
    for (auto _ : state) {
        RenderItems(setup.data.Canvas(), setup.items.data(), int(setup.items.size()), setup.ctx);
        setup.data.Canvas().Flush();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(setup.items.size()));
    // Time per item: constant while the cost grows linearly with the item count.
    state.counters["per_item"] = benchmark::Counter(double(setup.items.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

// A curve of state.range(0) DrawTo items.
void BM_ChartRender(benchmark::State& state) {
    ChartSetup setup(int(state.range(0)));
    Render(state, setup);
}
BENCHMARK(BM_ChartRender)->Arg(4096)->Arg(65536)->Arg(1048576)->Unit(benchmark::kMicrosecond);

void BM_ChartRenderSpectrum(benchmark::State& state) {
    ChartSetup setup(0);
    Render(state, setup);
    state.SetLabel("2048 Line, ~100 in view");
}
BENCHMARK(BM_ChartRenderSpectrum)->Unit(benchmark::kMicrosecond);

// The whole data-area refresh of ShowItems: background, then the items (the simulation's
// signal, argument 0, or spectrum, argument 1).
void BM_ChartRenderWithBackground(benchmark::State& state) {
    ChartSetup setup(state.range(0) == 1 ? 0 : 4096);
    TBakGndImg img;
    TBitmap imageBuffer(10, 10);
    const TChartGeometry& g = setup.ctx.Geometry;
    for (auto _ : state) {
        PaintChartBackground(setup.data, g.PlotW(), g.PlotH(), clWhite, clBlack, img, imageBuffer);
        RenderItems(setup.data.Canvas(), setup.items.data(), int(setup.items.size()), setup.ctx);
        setup.data.Canvas().Flush();
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(0) == 1 ? "2048 Line, ~100 in view" : "4096 DrawTo");
}
BENCHMARK(BM_ChartRenderWithBackground)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
