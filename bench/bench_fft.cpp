// Cost of one TFastFourier::Transform: the weighting window and the in-place transform.
//
// The block is refilled before every transform with the timer paused, because an
// unnormalised transform repeated on its own output grows without bound: only the Transform
// call itself is timed. On a busy machine the wall-clock column includes time the thread
// waited for a core; the CPU column does not.

#include "fourier/FastFourier.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

void Refill(TFastFourier& fft, const std::vector<double>& signal) {
    const int n = fft.SpectrumSize();
    for (int i = 1; i <= n; ++i) {
        fft.SetImagPart(i, 0);
        fft.SetRealPart(i, signal[i - 1]);
    }
}

void TimeTransform(benchmark::State& state, TFastFourierWgtWin window) {
    const int n = static_cast<int>(state.range(0));
    TFastFourier fft;
    fft.SetSpectrumSize(n);
    fft.SetWeightingWindow(window);
    // The three-term test signal of the simulation over a 1000 ns block.
    std::vector<double> signal(n);
    for (int i = 1; i <= n; ++i) {
        const double t = i * 1000.0 / n, pi = 3.14159265358979323846;
        signal[i - 1] = std::sin(pi * t * 4 / 1000) + 2 * std::sin(pi * t * 16 / 1000) +
                        2 * std::cos(pi * t * 64 / 1000);
    }
    for (auto _ : state) {
        state.PauseTiming();
        Refill(fft, signal);
        state.ResumeTiming();
        fft.Transform();
    }
    benchmark::DoNotOptimize(fft.PowerOfLine(1));
}

void BM_FFT_Transform(benchmark::State& state) {
    TimeTransform(state, fwRectangle);
}
BENCHMARK(BM_FFT_Transform)->RangeMultiplier(4)->Range(256, 65536)->Unit(benchmark::kMicrosecond);

// The same with a three-cosine window, whose weights are evaluated on every transform.
void BM_FFT_TransformBlkmHarris(benchmark::State& state) {
    TimeTransform(state, fwBlkmHarris);
}
BENCHMARK(BM_FFT_TransformBlkmHarris)->Arg(4096)->Unit(benchmark::kMicrosecond);

} // namespace
