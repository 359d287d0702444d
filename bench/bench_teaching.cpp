// The teaching extras at the cost of one scroll-bar step: the reconstruction at the pixel columns
// of "Sampled Signal" (356 at the window's size), the repaint of that chart with the curve drawn
// over it, and the alias read-out from a transformed spectrum.
#include "app/ChartToolsOverlay.h"
#include "fourier/FastFourier.h"
#include "rchart/RChart.h"
#include "simulation/Reconstruction.h"
#include "simulation/Signals.h"
#include "simulation/Simulation.h"
#include "simulation/SpectrumMath.h"
#include "tests/common/SimulationRuns.h"

#include <benchmark/benchmark.h>

namespace {

// Pixel columns of the plot area of "Sampled Signal" (425 - 50 - 20 = 355 pixels wide).
constexpr int kColumns = 356;

} // namespace

// The sinc sum alone, for the periods with the most (P = 1: 1001), a typical (P = 10: 101) and
// the fewest samples (P = 200: 6).
static void BM_SincReconstruction(benchmark::State& state) {
    const TSampleSet s = HeldSamples(sfSine, int(state.range(0)));
    std::vector<TReconstructedPoint> curve;
    for (auto _ : state) {
        Reconstruct(rkSinc, s, 0, 1000, kColumns, curve);
        benchmark::DoNotOptimize(curve.data());
    }
    state.counters["samples"] = double(s.Values.size());
}
BENCHMARK(BM_SincReconstruction)->Arg(1)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

// What a new period costs: the held samples taken from the grid, then the sinc curve.
static void BM_ReconstructionStep(benchmark::State& state) {
    std::vector<TReconstructedPoint> curve;
    for (auto _ : state) {
        const TSampleSet s = HeldSamples(sfChirp, int(state.range(0)));
        Reconstruct(rkSinc, s, 0, 1000, kColumns, curve);
        benchmark::DoNotOptimize(curve.data());
    }
}
BENCHMARK(BM_ReconstructionStep)->Arg(1)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

static void BM_LinearReconstruction(benchmark::State& state) {
    const TSampleSet s = HeldSamples(sfSine, int(state.range(0)));
    std::vector<TReconstructedPoint> curve;
    for (auto _ : state) {
        Reconstruct(rkLinear, s, 0, 1000, kColumns, curve);
        benchmark::DoNotOptimize(curve.data());
    }
}
BENCHMARK(BM_LinearReconstruction)->Arg(1)->Unit(benchmark::kMicrosecond);

// The repaint of "Sampled Signal" (4097 items) at the window's size, without (0) and with (1)
// the sinc curve for P = 1 drawn over it.
static void BM_SampledChartPaint(benchmark::State& state) {
    TRChart chart;
    chart.SetBounds(0, 0, 425, 222);
    chart.SetLRim(50);
    chart.SetRRim(20);
    chart.SetTRim(20);
    chart.SetBRim(40);
    chart.Scale1X()->SetRangeHigh(1000);
    chart.Scale1Y()->SetRangeLow(-5);
    chart.Scale1Y()->SetRangeHigh(5);
    chart.MoveTo(0, 0);
    for (int k = 1; k <= 4096; ++k) {
        const double t = GridTime(k, 4096);
        chart.DrawTo(t, SignalValue(sfSine, HeldInstant(t, 1)));
    }
    TChartOverlay overlay(&chart);
    if (state.range(0)) overlay.SetReconstruction(rkSinc, HeldSamples(sfSine, 1));
    for (auto _ : state) chart.ShowItems();
}
BENCHMARK(BM_SampledChartPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The alias read-out: the 2048 lines of a transformed spectrum and the strongest among them.
static void BM_AliasReadout(benchmark::State& state) {
    TFastFourier fft;
    fft.SetSpectrumSize(4096);
    for (int k = 1; k <= 4096; ++k)
        fft.SetRealPart(k, SignalValue(sfSine, HeldInstant(GridTime(k, 4096), 150)));
    fft.Transform();
    for (auto _ : state) {
        const auto top = StrongestLine(PowerLines(fft));
        benchmark::DoNotOptimize(top);
    }
}
BENCHMARK(BM_AliasReadout)->Unit(benchmark::kMicrosecond);
