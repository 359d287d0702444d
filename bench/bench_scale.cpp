// Axis drawing cost: the chart repaints up to 32 axis engines per paint, so a draw pass and the
// tick choice behind it must stay cheap.
#include "platform/Canvas.h"
#include "scale/Scale.h"
#include "scale/ScaleDraw.h"
#include "scale/TickEngine.h"
#include "scale/TickInterval.h"

#include <benchmark/benchmark.h>

namespace {

struct NullSink final : TTickSink {
    double sum = 0;
    void Tick(const TTick& t) override { sum += t.Value + t.Label.size(); }
};

void BM_TickInterval(benchmark::State& state) {
    double high = 100;
    for (auto _ : state) {
        benchmark::DoNotOptimize(TickInterval(3, 0, high));
        high = high < 1e6 ? high * 1.37 : 100;
    }
}
BENCHMARK(BM_TickInterval);

void BM_TickSequence(benchmark::State& state) {
    TScaleSettings s;
    s.Logarithmic = state.range(0) != 0;
    s.RangeLow = s.Logarithmic ? 0.01 : -3.7;
    s.RangeHigh = s.Logarithmic ? 1000 : 1234.5;
    s.MinTicks = 5;
    for (auto _ : state) {
        NullSink sink;
        NumericTicks(s, sink);
        benchmark::DoNotOptimize(sink.sum);
    }
}
BENCHMARK(BM_TickSequence)->Arg(0)->Arg(1);

// A transparent embedded engine drawing on an external canvas, as the chart uses it.
void BM_EmbeddedPaint(benchmark::State& state) {
    TBitmap target(400, 300);
    TScale scale;
    scale.SetTransparent(true);
    scale.SetEmbedded(true);
    scale.SetSuspended(true);
    scale.SetBounds(0, 0, 400, 300);
    scale.SetScaleType(state.range(0) ? sctYR : sctXT);
    scale.SetRangeHigh(1.05);
    scale.SetExternalCanvas(&target.Canvas(), 0, 0);
    for (auto _ : state) scale.PaintNow();
    benchmark::DoNotOptimize(target.Image().constBits());
}
BENCHMARK(BM_EmbeddedPaint)->Arg(0)->Arg(1);

// A standalone opaque scale: background, ticks, labels and frame through its own bitmap.
void BM_StandalonePaint(benchmark::State& state) {
    TScale scale;
    for (auto _ : state) scale.Paint();
    benchmark::DoNotOptimize(scale.ScreenImage().constBits());
}
BENCHMARK(BM_StandalonePaint);

} // namespace
