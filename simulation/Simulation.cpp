#include "simulation/Simulation.h"

#include "fourier/FastFourier.h"
#include "simulation/Formula.h"
#include "simulation/Quantiser.h"
#include "simulation/SignalModel.h"

#include <cmath>
#include <cstddef>

namespace {

// Whether two settings give the same original signal on the same grid.
bool SameSignal(const TSimSettings& a, const TSimSettings& b) {
    return a.Signal == b.Signal && a.Points == b.Points && a.Frequency == b.Frequency &&
           a.Amplitude == b.Amplitude && (a.Signal != sfFormula || a.Formula == b.Formula);
}

// A formula's value as the run uses it: 0 V where it has no usable one.
double Usable(double v) {
    return std::isfinite(v) && std::fabs(v) <= TFormula::kMaxVolts ? v : 0.0;
}

} // namespace

TSimulation::TSimulation(TFastFourier* fft) : fFft(fft) {
    if (!fFft) {
        fOwnFft = std::make_unique<TFastFourier>();
        fFft = fOwnFft.get();
    }
}

TSimulation::~TSimulation() = default;

void TSimulation::Transform(const std::vector<double>& values, const TSimSettings& settings,
                            std::vector<TPowerLine>& lines, double& maxPower,
                            std::optional<TPowerLine>& strongest) {
    const int n = int(values.size());
    // Under a window the signal's mean would leak from the zero-frequency line, which the
    // spectra leave out, into the lowest lines they show (a sawtooth's 1 V would outgrow its
    // 4 MHz line under the flat-top window); it is taken off first. The rectangle window keeps
    // the mean on line 0 alone and takes the values as they are.
    double mean = 0;
    if (settings.Window != fwRectangle && n > 0) {
        long double sum = 0;
        for (const double v : values) sum += v;
        mean = double(sum / n);
    }
    for (int i = 1; i <= n; ++i) {
        fFft->SetImagPart(i, 0);
        fFft->SetRealPart(i, values[std::size_t(i - 1)] - mean);
    }
    fFft->SetWeightingWindow(settings.Window);
    fFft->SetKaiserBeta(settings.KaiserBeta);
    fFft->Transform();
    lines = PowerLines(*fFft);
    // The transform's MaxPower over lines 1..N/2-1, taken from the lines already computed:
    // each line's power is its sum divided and rounded as MaxPower does it, and rounding keeps
    // the order, so the largest rounded power is the rounded largest sum, bit for bit.
    maxPower = 0;
    for (std::size_t l = 0; l + 1 < lines.size(); ++l)
        if (lines[l].Power > maxPower) maxPower = lines[l].Power;
    // A window lowers every line by its coherent gain squared: brought back, a sine's line has
    // the same height under every window.
    if (settings.Window != fwRectangle) {
        const double gain = fGain.Factor(settings.Window, n, settings.KaiserBeta);
        for (TPowerLine& l : lines) l.Power *= gain;
        maxPower *= gain;
    }
    strongest = StrongestLine(lines);
}

const TSimResult& TSimulation::Run(const TSimSettings& settings) {
    TSimResult& r = fResult;
    const int n = settings.Points;
    // The transform takes the point count first: a count it refuses leaves the result as it was.
    if (fFft->SpectrumSize() != n) fFft->SetSpectrumSize(n);

    const bool signalKept = fSignalValid && SameSignal(r.Settings, settings);
    const bool spectrumKept = fSpectrumValid && signalKept &&
                              r.Settings.Window == settings.Window &&
                              r.Settings.KaiserBeta == settings.KaiserBeta;
    const bool filterKept = fFilterValid && signalKept && r.Settings.Filter == settings.Filter;
    r.Settings = settings;

    // The grid times depend on the point count alone.
    if (int(r.Times.size()) != n) {
        r.Times.resize(std::size_t(n));
        for (int i = 1; i <= n; ++i) r.Times[std::size_t(i - 1)] = GridTime(i, n);
    }
    // The formula is compiled when it changes; an invalid one leaves fFormula invalid.
    TFormula* formula = nullptr;
    if (settings.Signal == sfFormula) {
        if (!fFormula) fFormula = std::make_unique<TFormula>();
        if (!fFormula->Valid() || fFormula->Text() != settings.Formula)
            fFormula->Compile(settings.Formula);
        formula = fFormula.get();
    }
    const TBuiltInSignal builtIn(settings.Signal, settings.Frequency, settings.Amplitude);
    const auto valueAt = [&](double t) {
        if (formula) return formula->Valid() ? Usable(formula->Value(t)) : 0.0;
        return builtIn.Designed() ? SignalValue(settings.Signal, t) : builtIn(t);
    };
    if (!signalKept) {
        fSignalValid = fSpectrumValid = false;
        r.Signal.resize(std::size_t(n));
        if (formula && formula->Valid()) {
            formula->Evaluate(r.Times.data(), r.Signal.data(), std::size_t(n));
            for (double& v : r.Signal) v = Usable(v);
        } else if (!formula && !builtIn.Designed()) {
            builtIn.Fill(r.Times.data(), n, r.Signal.data());
        } else {
            for (int i = 0; i < n; ++i) r.Signal[std::size_t(i)] = valueAt(r.Times[std::size_t(i)]);
        }
        fSignalValid = true;
    }
    if (!spectrumKept) {
        fSpectrumValid = false;
        Transform(r.Signal, settings, r.Spectrum, r.MaxPower, r.Strongest);
        ++r.SpectrumRevision;
        ++fSignalTransforms;
        fSpectrumValid = true;
    }

    // The anti-aliasing filter sees the signal from t = 0 on; its output is kept while only the
    // period or the quantiser change.
    if (!filterKept) {
        fFilterValid = false;
        r.Chain.Filtered.clear();
        if (settings.Filter.Active()) FilterOnGrid(settings.Filter, valueAt(0), r.Signal, r.Chain);
        fFilterValid = true;
    }
    const bool filtered = settings.Filter.Active();
    const bool quantised = settings.Bits > 0;

    // Sample and hold: consecutive grid points share their held instant, and each instant is
    // evaluated once, in the order the held signal shows them.
    const int p = settings.Period;
    r.Held.resize(std::size_t(n));
    r.Samples.Period = p;
    r.Samples.Values.clear();
    r.Chain.Unquantised.clear();
    double heldAt = -1, held = 0;
    THeldInstants instants(p);
    for (int k = 0; k < n; ++k) {
        const double ts = instants.At(r.Times[std::size_t(k)]);
        if (ts != heldAt) {
            heldAt = ts;
            held = filtered ? FilteredAt(r.Chain, ts) : valueAt(ts);
            if (quantised) {
                if (p >= 1) r.Chain.Unquantised.push_back(held);
                held = Quantise(held, settings.Bits);
            }
            if (p >= 1) r.Samples.Values.push_back(held);
        }
        r.Held[std::size_t(k)] = held;
    }
    Transform(r.Held, settings, r.SampledSpectrum, r.SampledMaxPower, r.SampledStrongest);
    ++r.SampledSpectrumRevision;
    return r;
}
