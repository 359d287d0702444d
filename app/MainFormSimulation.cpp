// The sampling simulation: one run recomputes the signal, its sampled version and both power
// spectra, and hands all four to the charts.
#include "CsvExport.h"
#include "MainForm.h"
#include "Signals.h"
#include "TeachingOptions.h"
#include "fourier/FastFourier.h"
#include "rchart/RChart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The grid times of n points: they depend on n alone, so they are computed once.
const std::vector<double>& GridTimes(int n) {
    static std::vector<double> times;
    if (int(times.size()) != n) {
        times.resize(std::size_t(std::max(n, 0)));
        for (int i = 1; i <= n; ++i) times[std::size_t(i - 1)] = GridTime(i, n);
    }
    return times;
}

} // namespace

void TForm1::RecalcAndShow() {
    const int n = FFT1->SpectrumSize();
    const std::vector<double>& times = GridTimes(n);

    // 1-4: the original signal, with a red tick at every sampling instant
    RCSig->ClearItems();
    RCSig->SetDataColor(clBlack);
    RCSig->MoveTo(0, 0);
    const int form = CBoxSignalForm->currentIndex();
    // The signal on the grid depends only on the signal and the point count, not on the
    // sampling period, so dragging the scroll bar reuses the values of the previous run.
    if (form != fCachedForm || n != int(fSignalValues.size())) {
        fSignalValues.resize(n);
        for (int i = 1; i <= n; ++i) fSignalValues[i - 1] = SignalValue(form, times[i - 1]);
        fCachedForm = form;
    }
    for (int i = 1; i <= n; ++i) RCSig->DrawTo(times[i - 1], fSignalValues[i - 1]);
    // The original spectrum depends on the signal, the point count, the weighting window and
    // the power axis mode, not on the sampling period: while these stay, a run shows the lines
    // of the previous one again instead of transforming the same values anew.
    const TSignalSpectrumKey key{form, n, FFT1->WeightingWindow(), Options->PowerInDb()};
    const bool spectrumKept = fSignalSpectrum && fSignalSpectrum->Key == key;
    if (!spectrumKept) {
        for (int i = 1; i <= n; ++i) {
            FFT1->SetImagPart(i, 0);
            FFT1->SetRealPart(i, fSignalValues[i - 1]);
        }
    }
    if (CBoxShowSamples->isChecked()) {
        RCSig->SetDataColor(clRed);
        // The period is read again after every marker, as the scroll bar could have moved.
        for (int s = 0; s < RCSig->Scale1X()->RangeHigh(); s += SBarSampleFreq->value())
            RCSig->Line(s, -1, s, 1);
    }
    RCSig->ShowItems();

    // 5-7: its power spectrum
    if (spectrumKept) {
        ShowSpectrumOf(RCSpecSig, fSignalSpectrum->MaxPower);
    } else {
        fSignalSpectrum.reset(); // until the chart holds the new lines
        FFT1->Transform();
        FillSpectrum(RCSpecSig);
        fSignalSpectrum = TSignalSpectrum{key, FFT1->MaxPower()};
    }

    // 8-11: the sample-and-hold signal, drawn at the grid times, and its spectrum
    RCSample->ClearItems();
    RCSample->MoveTo(0, 0);
    const int p = SBarSampleFreq->value();
    // Consecutive grid points share their held instant: each instant is evaluated once.
    double heldAt = -1, held = 0;
    THeldInstants instants(p);
    for (int k = 1; k <= n; ++k) {
        FFT1->SetImagPart(k, 0);
        const double t = times[k - 1];
        const double ts = instants.At(t);
        if (ts != heldAt) {
            heldAt = ts;
            held = SignalValue(form, ts);
        }
        RCSample->DrawTo(t, held);
        FFT1->SetRealPart(k, held);
    }
    SampledShown(form, p);
    RCSample->ShowItems();
    FFT1->Transform();
    FillSpectrum(RCSpecSample);
    ++fRunCount;
}

void TForm1::FillSpectrum(TRChart* chart) {
    if (FillSpectrumInDb(chart)) return;
    const int n = FFT1->SpectrumSize();
    chart->ClearItems();
    // Line l lies at l MHz: the resolution is the reciprocal of the 1000 ns window.
    for (int l = 1; l <= n / 2; ++l) {
        const double f = FFT1->FreqOfLine(l, 1000.0 / n) * 1000;
        chart->Line(f, 0, f, FFT1->PowerOfLine(l));
    }
    ShowSpectrumOf(chart, FFT1->MaxPower());
}

void TForm1::ShowSpectrumOf(TRChart* chart, double maxPower) {
    if (Options->PowerInDb()) {
        const TDbRange range = DbAxisRange(maxPower);
        ShowSpectrum(chart, range.Low, range.High);
    } else {
        // 5 % headroom above the strongest line
        ShowSpectrum(chart, std::nullopt, maxPower * 1.05);
    }
}

void TForm1::ShowSpectrum(TRChart* chart, std::optional<double> low, double high) {
    TScalePropsVert* y = chart->Scale1Y();
    // A new axis range repaints the whole chart at once, the items included, and showing the
    // items afterwards would render them a second time. While the range changes the chart is
    // held, and its one paint comes when the list is complete.
    std::optional<TPaintLockGuard> hold;
    if ((low && y->RangeLow() != *low) || y->RangeHigh() != high) hold.emplace(*chart);
    // Low first: the new top may lie below the current bottom.
    if (low) y->SetRangeLow(*low);
    y->SetRangeHigh(high);
    SpectrumFilled(chart);
    chart->ShowItems();
}

TRunData TForm1::DrawnData() const {
    TRunData d;
    auto curve = [](const TRChart* c, std::vector<TCurvePoint>& out) {
        for (int i = 0; i < c->ItemCount(); ++i) {
            const TChartItem& it = c->Item(i);
            if (it.ItemKind == ikDrawTo) out.push_back({it.X1, it.Y1});
        }
    };
    auto spectrum = [](const TRChart* c, std::vector<TSpectrumLine>& out) {
        int line = 0;
        for (int i = 0; i < c->ItemCount(); ++i) {
            const TChartItem& it = c->Item(i);
            if (it.ItemKind == ikLine) out.push_back({++line, it.X1, it.Y2});
        }
    };
    curve(RCSig, d.Signal);
    curve(RCSample, d.Sampled);
    spectrum(RCSpecSig, d.Spectrum);
    spectrum(RCSpecSample, d.SampledSpectrum);
    TeachingDrawnData(d);
    return d;
}
