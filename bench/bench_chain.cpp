// One scroll-bar step of the window with the signal chain around the sampler on, as the user
// drags: the anti-aliasing filter, the quantiser and the Kaiser window, with the chain's display
// options (filtered signal, quantisation error, alias sine, images and folding, samples as
// stems). Arg 0 is the designed window (all off) for comparison, arg 1 the chain with its
// display options, arg 2 that and every teaching extra of before (reconstruction, Nyquist
// marker, alias read-out, decibels). The second argument is the period the steps move about.
#include "ShownForm.h"
#include "app/TeachingOptions.h"

#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The window with the options of the given level (see above).
std::unique_ptr<TForm1> ChainForm(int level) {
    auto form = ShownForm();
    if (level >= 1) {
        TChainSettings chain;
        chain.Filter.Kind = fkButterworth;
        chain.Filter.Order = 8;
        chain.Filter.CutoffMHz = 30;
        chain.Bits = 8;
        chain.Window = fwKaiser;
        form->SetChain(chain);
        TTeachingOptions& o = *form->Options;
        o.SetFilteredCurve(true);
        o.SetQuantisationError(true);
        o.SetAliasCurve(true);
        o.SetImages(true);
        o.SetSampleStyle(smStems);
    }
    if (level >= 2) {
        form->Options->SetReconstruction(rkSinc);
        form->Options->SetNyquistMarker(true);
        form->Options->SetAliasReadout(true);
        form->Options->SetPowerInDb(true);
    }
    return form;
}

} // namespace

static void BM_ChainScrollStep(benchmark::State& state) {
    const auto form = ChainForm(int(state.range(0)));
    int p = int(state.range(1));
    for (auto _ : state) {
        p = p == int(state.range(1)) ? p + 1 : p - 1; // every step changes the period
        form->SBarSampleFreq->setValue(p);
    }
}
BENCHMARK(BM_ChainScrollStep)->ArgsProduct({{0, 1, 2}, {1, 10}})->Unit(benchmark::kMicrosecond);

// A fixed number of steps (second argument) about 10 ns with the options of the first, in a
// single iteration: for counting instructions per step as tools/stepcost.sh does,
// (cost of 60 steps - cost of 20 steps) / 40.
static void BM_ChainSteps(benchmark::State& state) {
    const auto form = ChainForm(int(state.range(0)));
    for (auto _ : state) {
        int p = 10;
        for (int i = 0; i < state.range(1); ++i) {
            p = p == 10 ? 11 : 10;
            form->SBarSampleFreq->setValue(p);
        }
    }
}
BENCHMARK(BM_ChainSteps)
    ->ArgsProduct({{0, 1, 2}, {20, 60}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
