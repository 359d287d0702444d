// Rendering speed of a chart's data area with the simulation's items: a signal of 4097 DrawTo
// items (a sine over 0..1000 on -5..5), and a spectrum of 2048 vertical Line items on a 0..100
// axis of which about 100 are in view. The chart is 850 x 224 pixels with rims 50/20/20/40.
#include "rchart/ItemRenderer.h"
#include "rchart/WindowPainter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

TChartItem Item(std::uint8_t kind, double x1, double y1, double x2 = 0, double y2 = 0,
                TColor color = clBlack) {
    TChartItem it;
    it.ItemKind = kind;
    it.X1 = x1;
    it.Y1 = y1;
    it.X2 = x2;
    it.Y2 = y2;
    it.Color = color;
    return it;
}

struct ChartSetup {
    TRenderContext ctx;
    std::vector<TChartItem> items;
    TBitmap data;

    explicit ChartSetup(bool spectrum) {
        ctx.Geometry = TChartGeometry{850, 224, 50, 20, 20, 40, 0};
        const TChartGeometry& g = ctx.Geometry;
        data.SetSize(g.PlotW() + 1, g.PlotH() + 1);
        if (!spectrum) {
            for (TLayerScaling& s : ctx.Layers)
                CalcLayerScaling(s, g, 0, 1000, false, -5, 5, false);
            items.push_back(Item(ikMoveTo, 0, 0));
            for (int i = 0; i <= 4096; ++i) {
                const double t = i * 1000.0 / 4096;
                items.push_back(Item(ikDrawTo, t, 4 * std::sin(t * 0.05)));
            }
        } else {
            for (TLayerScaling& s : ctx.Layers)
                CalcLayerScaling(s, g, 0, 100, false, 0, 10000, false);
            items.push_back(Item(ikMoveTo, 0, 0));
            for (int i = 1; i <= 2048; ++i)
                items.push_back(Item(ikLine, i, 0, i, 9000.0 / i, clRed));
        }
    }
};

void BM_ChartRender(benchmark::State& state) {
    ChartSetup setup(state.range(0) == 1);
    for (auto _ : state) {
        RenderItems(setup.data.Canvas(), setup.items.data(), int(setup.items.size()), setup.ctx);
        setup.data.Canvas().Flush();
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(0) == 1 ? "2048 Line, ~100 in view" : "4097 DrawTo");
    state.SetItemsProcessed(state.iterations() * int64_t(setup.items.size()));
}
BENCHMARK(BM_ChartRender)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole data-area refresh of ShowItems: background, then the items.
void BM_ChartRenderWithBackground(benchmark::State& state) {
    ChartSetup setup(state.range(0) == 1);
    TBakGndImg img;
    TBitmap imageBuffer(10, 10);
    const TChartGeometry& g = setup.ctx.Geometry;
    for (auto _ : state) {
        PaintChartBackground(setup.data, g.PlotW(), g.PlotH(), clWhite, clBlack, img, imageBuffer);
        RenderItems(setup.data.Canvas(), setup.items.data(), int(setup.items.size()), setup.ctx);
        setup.data.Canvas().Flush();
        benchmark::ClobberMemory();
    }
    state.SetLabel(state.range(0) == 1 ? "2048 Line, ~100 in view" : "4097 DrawTo");
}
BENCHMARK(BM_ChartRenderWithBackground)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
