#pragma once
// One run of the sampling simulation as plain data: the settings go in, the result comes out.
// The result holds everything that shows or exports a run (the charts, the CSV files, the
// read-outs): the signal on the time grid, its sample-and-hold version with the samples it
// holds, and the power lines of both, with their strongest line. No window, no chart.
//
// Units: nanoseconds, volts, megahertz; powers as the FFT component gives them.

#include "fourier/WeightingWindows.h"
#include "simulation/Reconstruction.h"
#include "simulation/SignalChain.h"
#include "simulation/Signals.h"
#include "simulation/SpectrumMath.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TFastFourier;
class TFormula;

// What one run depends on. The defaults are the designed program's first run.
struct TSimSettings {
    int Signal = sfSine; // a TSignalForm (AllSignalNames()); an unknown index gives a zero signal
    // Frequency (MHz) and amplitude (V) of a built-in signal (SignalModel.h); 0 keeps the
    // designed one, whose values are the designed signal's, bit for bit.
    double Frequency = 0;
    double Amplitude = 0;
    // The formula of sfFormula: volts of t in ns (Formula.h). One that cannot be compiled
    // gives a zero signal, a value that is not finite (or beyond +-1e6 V) gives 0 V.
    QString Formula;
    int Period = 10;   // sampling period in ns; below 1 nothing is held (no samples)
    int Points = 4096; // points of the time grid and of the transform: a power of two
    TFastFourierWgtWin Window = fwRectangle; // weighting window of both transforms
    // The chain around the sampler (SignalChain.h); all off by default. Line heights of both
    // spectra are brought back to the rectangle window's for any other window.
    TFilterSettings Filter;                 // anti-aliasing filter in front of the sampler
    int Bits = 0;                           // quantiser behind it: 0 none, else 1..16 bits
    double KaiserBeta = kDefaultKaiserBeta; // shape of fwKaiser

    bool operator==(const TSimSettings&) const = default;
};

struct TSimResult {
    TSimSettings Settings;
    // The grid times t_i = i * 1000 / N (i = 1..N) and the signal there.
    std::vector<double> Times;
    std::vector<double> Signal;
    // The value held at each grid time: the signal at the last sampling instant not after it.
    std::vector<double> Held;
    // The distinct held instants 0, P, 2P, ... in order, with the signal's value at each (after
    // the filter and the quantiser when they are on).
    TSampleSet Samples;
    // The filtered signal and the samples before quantising, when the chain has them.
    TChainResult Chain;
    // Lines 1..N/2 of both power spectra (line l at l MHz for the 1000 ns window).
    std::vector<TPowerLine> Spectrum;
    std::vector<TPowerLine> SampledSpectrum;
    // The strongest power of lines 1..N/2-1: what the power axes are scaled to.
    double MaxPower = 0;
    double SampledMaxPower = 0;
    // The strongest line of each spectrum; none where every line is below kNoLinePower.
    std::optional<TPowerLine> Strongest;
    std::optional<TPowerLine> SampledStrongest;
    // Change counters of the two spectra: equal numbers in two results mean the same lines,
    // so a chart that shows them need not draw them again.
    unsigned SpectrumRevision = 0;
    unsigned SampledSpectrumRevision = 0;
};

class TSimulation {
public:
    // Transforms with fft when given (it must outlive the simulation; its storage is
    // overwritten by every run), else with a transform of its own.
    explicit TSimulation(TFastFourier* fft = nullptr);
    ~TSimulation();
    TSimulation(const TSimulation&) = delete;
    TSimulation& operator=(const TSimulation&) = delete;

    // Computes the run of settings and returns it; the reference stays valid until the next
    // run. The original signal's values and spectrum depend only on the signal, the point count
    // and the window: while these stay (a new sampling period), they are kept, not computed
    // again. Raises EZOLFourierError for a point count the transform refuses.
    const TSimResult& Run(const TSimSettings& settings);
    // The last run (empty before the first).
    const TSimResult& Result() const { return fResult; }
    // How many times the original signal was transformed so far.
    int SignalTransforms() const { return fSignalTransforms; }

private:
    void Transform(const std::vector<double>& values, const TSimSettings& settings,
                   std::vector<TPowerLine>& lines, double& maxPower,
                   std::optional<TPowerLine>& strongest);

    std::unique_ptr<TFastFourier> fOwnFft;
    TFastFourier* fFft;
    // The compiled formula of the last run that had one.
    std::unique_ptr<TFormula> fFormula;
    TSimResult fResult;
    bool fSignalValid = false;   // fResult.Signal belongs to fResult.Settings
    bool fSpectrumValid = false; // fResult.Spectrum belongs to fResult.Settings
    bool fFilterValid = false;   // fResult.Chain.Filtered belongs to fResult.Settings
    TWindowPowerGain fGain;
    int fSignalTransforms = 0;
};
