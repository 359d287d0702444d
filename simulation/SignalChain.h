#pragma once
// The signal chain around the sampler, as the simulation runs it: the anti-aliasing filter in
// front (Filter.h), the quantiser behind (Quantiser.h), and the weighting window of both
// spectra. Names of the choices for the command line, the exports and the charts.

#include "fourier/WeightingWindows.h"
#include "simulation/Filter.h"

#include <QString>
#include <optional>
#include <vector>

// The chain as the user chooses it (all off: the designed program).
struct TChainSettings {
    TFilterSettings Filter;
    int Bits = 0; // 0: no quantiser, else 1..16
    TFastFourierWgtWin Window = fwRectangle;
    double KaiserBeta = kDefaultKaiserBeta;

    bool operator==(const TChainSettings&) const = default;
};

// What the chain adds to a run.
struct TChainResult {
    // The filtered signal at the grid times (empty without a filter), and at t = 0.
    std::vector<double> Filtered;
    double FilteredAtZero = 0;
    // Each sample before the quantiser (empty without a quantiser), in the order of the samples.
    std::vector<double> Unquantised;
};

// Window names of the command line and the exports, in the order of the enumeration:
// rectangle, triangle, hann, gauss, hamming, blackman, blackman-harris, blackman-nuttall,
// kaiser, flat-top.
QString WindowName(TFastFourierWgtWin window);
// "kaiser:BETA" for Kaiser, else WindowName.
QString WindowChoiceName(TFastFourierWgtWin window, double kaiserBeta);
// The window and beta of a name, "kaiser" alone taking kDefaultKaiserBeta (any case). No value
// for anything else, with a one-line reason in error when given.
struct TWindowChoice {
    TFastFourierWgtWin Window = fwRectangle;
    double KaiserBeta = kDefaultKaiserBeta;
};
std::optional<TWindowChoice> WindowChoiceFromName(const QString& text, QString* error = nullptr);
// The window as the charts and the panel name it, a translation key ("BF_Hann").
QString WindowTitleKey(TFastFourierWgtWin window);

// Filters the signal of the grid t_i = i * 1000 / N (values, N of them) that starts at rest at
// t = 0 with the value atZero there. The filter runs at the grid's rate, N MHz.
void FilterOnGrid(const TFilterSettings& filter, double atZero, const std::vector<double>& values,
                  TChainResult& out);

// The filtered signal at time t (0..1000 ns) between the grid points: the cubic through the
// four nearest points of 0, t_1, ..., t_N (exact at a grid point). Needs FilterOnGrid first.
double FilteredAt(const TChainResult& chain, double t);

// The factor that brings the powers of a window's spectrum back to the rectangle's heights,
// 1 / (coherent gain)^2; remembered for the last window, size and beta.
class TWindowPowerGain {
public:
    double Factor(TFastFourierWgtWin window, int n, double kaiserBeta);

private:
    TFastFourierWgtWin fWindow = fwRectangle;
    int fN = 0;
    double fBeta = -1;
    double fFactor = 1;
};
