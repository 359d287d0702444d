// One scroll-bar step of the window with the teaching extras on, as the user drags: the
// read-outs, RecalcAndShow with the reconstruction, the spectra in decibels, the Nyquist marker
// and the alias read-out, and the paints on all four charts. Arg 0 is the designed window (all
// options off) for comparison, arg 1 the sinc reconstruction alone, arg 2 every option.
#include "ShownForm.h"
#include "app/TeachingOptions.h"

#include <QComboBox>
#include <QScrollBar>
#include <benchmark/benchmark.h>

static void BM_TeachingScrollStep(benchmark::State& state) {
    const auto form = ShownForm();
    if (state.range(0) >= 1) form->Options->SetReconstruction(rkSinc);
    if (state.range(0) >= 2) {
        form->Options->SetNyquistMarker(true);
        form->Options->SetAliasReadout(true);
        form->Options->SetPowerInDb(true);
    }
    // Period 1 gives the most samples for the sinc sum (1001 over the window).
    int p = int(state.range(1));
    for (auto _ : state) {
        p = p == int(state.range(1)) ? p + 1 : p - 1; // every step changes the period
        form->SBarSampleFreq->setValue(p);
    }
}
BENCHMARK(BM_TeachingScrollStep)->ArgsProduct({{0, 1, 2}, {1, 10}})->Unit(benchmark::kMicrosecond);
