// One scroll-bar step of the program, as the user drags: the read-outs, RecalcAndShow and the
// paints it causes on all four charts at the window's sizes, off-screen.
#ifdef ZOL_APP_HAS_WINDOW
#include "app/MainForm.h"

#include <QComboBox>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

static void BM_SimulationStep(benchmark::State& state) {
    // A measuring run neither takes the single-instance lock nor waits for the about box.
    TFormStart start;
    start.MultiStart = true;
    TForm1 form(start);
    form.ShowAboutModal = nullptr;
    form.FormShow(&form);
    form.CBoxSignalForm->setCurrentIndex(int(state.range(0)));
    int p = 10;
    for (auto _ : state) {
        p = p == 10 ? 11 : 10; // every step changes the period, as dragging does
        form.SBarSampleFreq->setValue(p);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_SimulationStep)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
#endif
