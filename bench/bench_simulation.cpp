// One scroll-bar step of the program, as the user drags: the read-outs, RecalcAndShow and the
// paints it causes on all four charts at the window's sizes, off-screen.
#include "ShownForm.h"

#include <QComboBox>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

static void BM_SimulationStep(benchmark::State& state) {
    const auto form = ShownForm();
    form->CBoxSignalForm->setCurrentIndex(int(state.range(0)));
    int p = 10;
    for (auto _ : state) {
        p = p == 10 ? 11 : 10; // every step changes the period, as dragging does
        form->SBarSampleFreq->setValue(p);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_SimulationStep)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// A fixed number of steps (second argument) of one window, in a single iteration: for counting
// instructions per step, (cost of 60 steps - cost of 20 steps) / 40, which leaves out the
// window's set-up and first steps. See tools/stepcost.sh.
static void BM_SimulationSteps(benchmark::State& state) {
    const auto form = ShownForm();
    form->CBoxSignalForm->setCurrentIndex(int(state.range(0)));
    for (auto _ : state) {
        int p = 10;
        for (int i = 0; i < state.range(1); ++i) {
            p = p == 10 ? 11 : 10;
            form->SBarSampleFreq->setValue(p);
        }
    }
}
BENCHMARK(BM_SimulationSteps)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {20, 60}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
