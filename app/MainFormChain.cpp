// The chain around the sampler in the window: its settings, the panel that sets them, and what a
// run draws of it (the filtered signal, the samples as dots or stems, the alias sine, the
// quantisation error, and the texts that name them). With the chain off and every option off
// nothing here adds an item, a text or a caption.
#include "ChainPanel.h"
#include "ChartTools.h"
#include "ChartToolsOverlay.h"
#include "MainForm.h"
#include "TeachingOptions.h"
#include "fourier/FastFourier.h"
#include "rchart/RChart.h"
#include "simulation/Quantiser.h"
#include "simulation/Simulation.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr TColor kFilteredColor = clBlue;
constexpr TColor kAliasColor = clFuchsia;
constexpr TColor kErrorColor = clGreen;
// A filled square of five pixels: drawn with plain spans, where a round mark takes a painter
// and costs ten times as much at every sample.
constexpr int kSampleDot = 8;

// Sets a chart's data colour and puts the previous one back at the end of the scope: the held
// signal's chart keeps its designed colour from run to run.
class TDataColorScope {
public:
    TDataColorScope(TRChart* chart, TColor color) : fChart(chart), fPrevious(chart->DataColor()) {
        chart->SetDataColor(color);
    }
    ~TDataColorScope() { fChart->SetDataColor(fPrevious); }
    TDataColorScope(const TDataColorScope&) = delete;
    TDataColorScope& operator=(const TDataColorScope&) = delete;

private:
    TRChart* fChart;
    TColor fPrevious;
};

// A curve from (0, atZero) through every step-th point of values, taken at i * 1000 / n ns
// (i = 1..n, n the number of values), and through the last one. The extra curves need fewer
// points than the signal: a few per pixel column draw the same line at a fraction of the cost.
void DrawCurve(TRChart* chart, TColor color, double atZero, const std::vector<double>& values,
               std::size_t step = 1) {
    const TDataColorScope scope(chart, color);
    chart->MoveTo(0, atZero);
    const std::size_t n = values.size();
    for (std::size_t i = step; i <= n; i += step)
        chart->DrawTo(GridTime(int(i), int(n)), values[i - 1]);
    if (n > 0 && n % step != 0) chart->DrawTo(1000, values.back());
}

// Points of the alias sine over 1000 ns: 64 per period of its frequency, 256 at least, the
// grid's count at most.
int AliasCurvePoints(double mhz, int gridPoints) {
    const double wanted = std::max(256.0, 64 * std::ceil(std::fabs(mhz)));
    return int(std::min(wanted, double(gridPoints)));
}

// The frequency axis's caption base + "  (" + name + ")", base alone without a name; base is taken
// from the axis the first time a name is added. Below the axis there is room for it, where the
// chart's caption above meets the power axis's caption in decibels.
void NameInAxisCaption(TRChart* chart, QString& base, const QString& name) {
    TScalePropsHoriz* x = chart->Scale1X();
    if (base.isNull()) {
        if (name.isEmpty()) return;
        base = x->Caption();
    }
    const QString caption = name.isEmpty() ? base : base + QStringLiteral("  (") + name + ')';
    if (x->Caption() != caption) x->SetCaption(caption);
}

} // namespace

TChainSettings TForm1::Chain() const {
    TChainSettings c;
    c.Filter = fFilter;
    c.Bits = fBits;
    c.Window = FFT1->WeightingWindow();
    c.KaiserBeta = FFT1->KaiserBeta();
    return c;
}

void TForm1::SetChain(const TChainSettings& chain) {
    // Values outside their ranges are brought into them; a window or beta the transform refuses
    // is ignored there.
    TFilterSettings filter = chain.Filter;
    if (filter.Kind != fkButterworth && filter.Kind != fkBessel) filter = TFilterSettings{};
    filter.Order = std::clamp(filter.Order, kMinFilterOrder, kMaxFilterOrder);
    filter.CutoffMHz = std::isnan(filter.CutoffMHz)
                           ? TFilterSettings{}.CutoffMHz
                           : std::clamp(filter.CutoffMHz, kMinCutoffMHz, kMaxCutoffMHz);
    const int bits = chain.Bits >= kMinBits && chain.Bits <= kMaxBits ? chain.Bits : 0;
    const TChainSettings before = Chain();
    fFilter = filter;
    fBits = bits;
    FFT1->SetWeightingWindow(chain.Window);
    FFT1->SetKaiserBeta(chain.KaiserBeta);
    if (Chain() == before) return;
    emit ChainChanged();
    if (fRunCount > 0) RecalcAndShow();
}

TChainPanel* TForm1::CreateChainPanel(QWidget* parent) {
    auto* panel = new TChainPanel(Options, parent);
    panel->SetTextMapper([this](const QString& key) { return ToolsSig->Tr(key); });
    panel->SetChain(Chain());
    connect(panel, &TChainPanel::ChainChanged, this, [this, panel] { SetChain(panel->Chain()); });
    connect(this, &TForm1::ChainChanged, panel, [this, panel] { panel->SetChain(Chain()); });
    return panel;
}

void TForm1::DrawSampleMarks(const TSimResult& r) {
    // The samples as the sampler takes them: dots at their values, or stems from 0 V up to them.
    const TDataColorScope scope(RCSig, clRed);
    const bool stems = Options->SampleStyle() == smStems;
    const double p = r.Samples.Period;
    for (std::size_t k = 0; k < r.Samples.Values.size(); ++k) {
        const double t = double(k) * p, v = r.Samples.Values[k];
        if (stems) RCSig->Line(t, 0, t, v);
        RCSig->MarkAt(t, v, kSampleDot);
    }
}

void TForm1::DrawSignalExtras(const TSimResult& r) {
    fAliasFit.reset();
    const int p = r.Settings.Period;
    if (Options->AliasCurve() && r.Strongest && p >= 1 && !r.Samples.Values.empty()) {
        // The sine of the alias frequency through the samples the held signal shows.
        fAliasFit = FitSine(r.Samples, AliasFrequencyMHz(r.Strongest->MHz, 1000.0 / p));
        fAliasFit->OnGrid(AliasCurvePoints(fAliasFit->MHz, int(r.Times.size())), fAliasCurve);
    }
    // Every second grid point of the filtered signal: still five per pixel column.
    if (Options->FilteredCurve() && !r.Chain.Filtered.empty())
        DrawCurve(RCSig, kFilteredColor, r.Chain.FilteredAtZero, r.Chain.Filtered, 2);
    if (fAliasFit) DrawCurve(RCSig, kAliasColor, fAliasFit->At(0), fAliasCurve);
}

void TForm1::DrawSampledExtras(const TSimResult& r) {
    const std::vector<double>& exact = r.Chain.Unquantised;
    const std::vector<double>& quantised = r.Samples.Values;
    if (Options->QuantisationError() && !exact.empty() && exact.size() == quantised.size()) {
        // The error of each sample, held like the sample and magnified to be seen.
        const double gain = ErrorMagnification(r.Settings.Bits);
        const double p = r.Samples.Period;
        const TDataColorScope scope(RCSample, kErrorColor);
        RCSample->MoveTo(0, gain * (quantised[0] - exact[0]));
        for (std::size_t k = 0; k < exact.size(); ++k) {
            const double e = gain * (quantised[k] - exact[k]);
            const double t0 = double(k) * p, t1 = std::min(double(k + 1) * p, 1000.0);
            RCSample->DrawTo(t0, e);
            RCSample->DrawTo(std::max(t0, t1), e);
        }
    }
    if (fAliasFit) DrawCurve(RCSample, kAliasColor, fAliasFit->At(0), fAliasCurve);
}

void TForm1::NameChainInCharts(const TSimResult& r) {
    const auto tr = [this](const char* key) { return ToolsSig->Tr(QString::fromLatin1(key)); };
    const TSimSettings& s = r.Settings;
    QString filter;
    if (s.Filter.Active())
        filter = tr(s.Filter.Kind == fkBessel ? "BF_Bessel" : "BF_Butterworth") +
                 QStringLiteral(" n=%1, fc=%2 MHz").arg(s.Filter.Order).arg(s.Filter.CutoffMHz);
    QString alias;
    if (Options->AliasCurve() && r.Strongest && s.Period >= 1)
        alias = tr("BF_alias sine %1 MHz")
                    .arg(AliasFrequencyMHz(r.Strongest->MHz, 1000.0 / s.Period), 0, 'f', 2);

    std::vector<TOverlayNote> sig, sample;
    if (Options->FilteredCurve() && !filter.isEmpty()) sig.push_back({filter, kFilteredColor});
    if (!alias.isEmpty()) sig.push_back({alias, kAliasColor});
    if (!filter.isEmpty()) sample.push_back({filter, clBlack});
    if (s.Bits > 0) {
        sample.push_back({tr("BF_%1 bit: step %2, SQNR %3 dB")
                              .arg(s.Bits)
                              .arg(QuantiserStepText(s.Bits))
                              .arg(TheoreticalSqnrDb(s.Bits), 0, 'f', 1),
                          clBlack});
        const double gain = ErrorMagnification(s.Bits);
        if (Options->QuantisationError())
            sample.push_back(
                {gain == 1 ? tr("BF_quantisation error")
                           : tr("BF_quantisation error, magnified %1 times").arg(gain, 0, 'f', 0),
                 kErrorColor});
    }
    if (!alias.isEmpty()) sample.push_back({alias, kAliasColor});
    if (OverlaySig->Notes() != sig) OverlaySig->SetNotes(std::move(sig));
    if (OverlaySample->Notes() != sample) OverlaySample->SetNotes(std::move(sample));

    // The window both spectra are weighted with, under their frequency axes.
    QString window;
    if (s.Window != fwRectangle) {
        window = tr("BF_Window") + QStringLiteral(": ") + ToolsSig->Tr(WindowTitleKey(s.Window));
        if (s.Window == fwKaiser) window += QStringLiteral(", beta %1").arg(s.KaiserBeta);
    }
    NameInAxisCaption(RCSpecSig, fSpecSigCaption, window);
    NameInAxisCaption(RCSpecSample, fSpecSampleCaption, window);
}
