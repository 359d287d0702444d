// The sampling simulation in the window: one run of the simulation core, drawn onto the four
// charts in the order the charts have always been written.
#include "ChartToolsOverlay.h"
#include "MainForm.h"
#include "SpectrumPresenter.h"
#include "TeachingOptions.h"
#include "fourier/FastFourier.h"
#include "rchart/RChart.h"
#include "simulation/RunCsv.h"
#include "simulation/Simulation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>

#include <cstddef>

TSimSettings TForm1::CurrentSettings() const {
    TSimSettings s;
    s.Signal = fExtraSignal >= 0 ? fExtraSignal : CBoxSignalForm->currentIndex();
    s.Frequency = fFrequency;
    s.Amplitude = fAmplitude;
    if (s.Signal == sfFormula) s.Formula = fFormula;
    s.Period = SBarSampleFreq->value();
    s.Points = FFT1->SpectrumSize();
    s.Window = FFT1->WeightingWindow();
    s.KaiserBeta = FFT1->KaiserBeta();
    s.Filter = fFilter;
    s.Bits = fBits;
    return s;
}

const TSimResult& TForm1::LastRun() const {
    return fSimulation->Result();
}

void TForm1::RecalcAndShow() {
    const TSimResult& r = fSimulation->Run(CurrentSettings());
    const std::size_t n = r.Times.size();
    const int p = r.Settings.Period;
    // The texts that name the chain and the extra curves, before any chart is shown.
    NameChainInCharts(r);

    // 1-4: the original signal, with a red tick at every sampling instant
    RCSig->ClearItems();
    RCSig->SetDataColor(clBlack);
    RCSig->MoveTo(0, 0);
    RCSig->AddItems(ikDrawTo, int(n), [&r](int i, TChartItem& item) {
        item.X1 = r.Times[std::size_t(i)];
        item.Y1 = r.Signal[std::size_t(i)];
    });
    DrawSignalExtras(r); // with their options: the filtered signal and the alias sine
    if (CBoxShowSamples->isChecked() && p >= 1) {
        if (Options->SampleStyle() == smTicks) {
            RCSig->SetDataColor(clRed);
            for (int s = 0; s < RCSig->Scale1X()->RangeHigh(); s += p) RCSig->Line(s, -1, s, 1);
        } else {
            DrawSampleMarks(r);
        }
    }
    RCSig->ShowItems();

    // 5-7: its power spectrum
    fPresentSpecSig->Show(r.Spectrum, r.MaxPower, r.SpectrumRevision, p, r.Strongest);

    // 8-11: the sample-and-hold signal, drawn at the grid times, and its spectrum
    RCSample->ClearItems();
    RCSample->MoveTo(0, 0);
    RCSample->AddItems(ikDrawTo, int(n), [&r](int k, TChartItem& item) {
        item.X1 = r.Times[std::size_t(k)];
        item.Y1 = r.Held[std::size_t(k)];
    });
    DrawSampledExtras(r); // with their options: the quantisation error and the alias sine
    // The reconstruction overlay draws from the samples the held signal shows.
    if (Options->Reconstruction() != rkNone)
        OverlaySample->SetReconstruction(Options->Reconstruction(), r.Samples);
    else if (OverlaySample->Reconstruction() != rkNone)
        OverlaySample->SetReconstruction(rkNone, {});
    RCSample->ShowItems();
    // The alias read-out and the images follow the original signal's strongest line.
    fPresentSpecSample->Show(r.SampledSpectrum, r.SampledMaxPower, r.SampledSpectrumRevision, p,
                             r.Strongest);
    ++fRunCount;
}

TRunData TForm1::DrawnData() const {
    // Before the first run the charts are empty, and so are the tables.
    if (fRunCount == 0) return {};
    return RunDataOf(LastRun());
}
