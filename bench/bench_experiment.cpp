// The Experiment window's costs: a typed formula evaluated at the 4096 instants of a run, and
// one step of a sweep (one control change: the recomputation and the paints of all four charts,
// off-screen), of the signal's frequency or of the sampling period.
#include "simulation/Formula.h"
#include "simulation/Signals.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

const char* const kFormulas[] = {
    "3*sin(2*pi*0.006*t)+0.5",
    "square(2*pi*0.004*t) + 0.5*tri(2*pi*0.012*t) - 0.25*saw(2*pi*0.02*t)",
    "t < 500 ? exp(-t/200)*cos(2*pi*0.01*t) : sqrt(abs(sin(t/50)))*min(1, t/700, 2)",
};

} // namespace

// Argument: the formula, from a plain sine to one with a choice and seven functions.
static void BM_FormulaEvaluate(benchmark::State& state) {
    TFormula formula;
    if (formula.Compile(QString::fromLatin1(kFormulas[state.range(0)]))) {
        state.SkipWithError("formula does not compile");
        return;
    }
    constexpr int kN = 4096;
    std::vector<double> times(kN), values(kN);
    for (int i = 1; i <= kN; ++i) times[std::size_t(i - 1)] = GridTime(i, kN);
    for (auto _ : state) {
        formula.Evaluate(times.data(), values.data(), times.size());
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["per_instant"] = benchmark::Counter(
        double(kN), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FormulaEvaluate)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

#include "ShownForm.h"
#include "app/ExperimentWindow.h"

#include <QComboBox>
#include <QDoubleSpinBox>

// One sweep step of the signal's frequency (argument: the built-in signal, Sine to Triangle),
// 0.1 MHz up and down again in turn between 6.0 and 6.1 MHz, as the sweep's timer makes it.
// (At its designed frequency a signal is computed in extended precision instead, as when it
// is chosen from the main window's list.)
static void BM_ExperimentFrequencyStep(benchmark::State& state) {
    const auto form = ShownForm();
    TExperimentWindow* w = form->Experiment();
    w->SignalList->setCurrentIndex(int(state.range(0)));
    w->FrequencySpin->setValue(6);
    w->SweepTargetList->setCurrentIndex(swFrequency);
    bool up = true;
    for (auto _ : state) {
        w->SweepDirectionList->setCurrentIndex(up ? 0 : 1);
        w->SweepStep();
        up = !up;
    }
}
BENCHMARK(BM_ExperimentFrequencyStep)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

// A fixed number of those steps (second argument) in one iteration, for counting instructions
// per step with tools/stepcost.sh --frequency: (cost of 60 steps - cost of 20 steps) / 40,
// counted over TExperimentWindow::SweepStep.
static void BM_ExperimentFrequencySteps(benchmark::State& state) {
    const auto form = ShownForm();
    TExperimentWindow* w = form->Experiment();
    w->SignalList->setCurrentIndex(int(state.range(0)));
    w->FrequencySpin->setValue(6);
    w->SweepTargetList->setCurrentIndex(swFrequency);
    for (auto _ : state) {
        for (int i = 0; i < state.range(1); ++i) {
            w->SweepDirectionList->setCurrentIndex(i % 2);
            w->SweepStep();
        }
    }
}
BENCHMARK(BM_ExperimentFrequencySteps)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {20, 60}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// One sweep step of the sampling period, 1 ns up and down again in turn; argument 7 is the
// example formula, whose held samples are evaluated anew at every step.
static void BM_ExperimentPeriodStep(benchmark::State& state) {
    const auto form = ShownForm();
    TExperimentWindow* w = form->Experiment();
    w->SignalList->setCurrentIndex(int(state.range(0)));
    w->SweepTargetList->setCurrentIndex(swPeriod);
    bool up = true;
    for (auto _ : state) {
        w->SweepDirectionList->setCurrentIndex(up ? 0 : 1);
        w->SweepStep();
        up = !up;
    }
}
BENCHMARK(BM_ExperimentPeriodStep)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);
