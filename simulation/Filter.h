#pragma once
// The anti-aliasing filter in front of the sampler: a Butterworth or Bessel low-pass of order 1
// to 8, designed from its analog prototype and run as a cascade of second-order sections in
// double precision (a single high-order transfer function loses its accuracy in rounding).
// Plain code, callable without a window.
//
// Frequencies in MHz; the filter runs at the time grid's rate (N points over 1000 ns is N MHz).

#include <QString>
#include <complex>
#include <cstdint>
#include <optional>
#include <vector>

enum TFilterKind : std::uint8_t { fkNone = 0, fkButterworth, fkBessel };

constexpr int kMinFilterOrder = 1;
constexpr int kMaxFilterOrder = 8;
constexpr double kMinCutoffMHz = 0.1;
constexpr double kMaxCutoffMHz = 500;

// Which filter: its kind, order and cut-off frequency, where the gain has fallen to 1/sqrt(2)
// (-3 dB) for both kinds.
struct TFilterSettings {
    TFilterKind Kind = fkNone;
    int Order = 4;
    double CutoffMHz = 10;

    bool Active() const { return Kind != fkNone; }
    bool operator==(const TFilterSettings&) const = default;
};

// The filter as the command line and the exports write it: "none", "butterworth:4:5",
// "bessel:2:12.5".
QString FilterName(const TFilterSettings& filter);
// The filter of such a text (kind in any case; "none" or "off" is no filter). No value for anything
// else, with a one-line reason in error when given (order outside 1..8, cut-off outside
// 0.1..500 MHz, an unknown kind).
std::optional<TFilterSettings> FilterFromName(const QString& text, QString* error = nullptr);

// The poles of the analog prototype with its -3 dB frequency at 1 rad/s, in the left half
// plane: order values, conjugate pairs next to each other (the one with the positive imaginary
// part first), a real pole last for an odd order. Empty for fkNone or an order outside 1..8.
std::vector<std::complex<double>> PrototypePoles(TFilterKind kind, int order);

// |H(f)| of the analog filter in closed form: 1 / sqrt(1 + (f/fc)^(2n)) for Butterworth, and
// theta_n(0) / |theta_n(j w f/fc)| for Bessel (theta_n the reverse Bessel polynomial, w its -3 dB
// frequency). 1 for no filter.
double AnalogMagnitude(const TFilterSettings& filter, double fMHz);
// The -3 dB frequency (rad/s) of the Bessel prototype with unit delay at zero frequency.
double BesselCutoffRadians(int order);

// One second-order section, (B0 + B1 z^-1 + B2 z^-2) / (1 + A1 z^-1 + A2 z^-2).
struct TBiquad {
    double B0 = 1, B1 = 0, B2 = 0, A1 = 0, A2 = 0;
};

// The digital filter at sampleRateMHz by the bilinear transform, its frequency axis pre-warped
// so that the cut-off stays exact: one section per pole pair (a first-order one for a real pole),
// unit gain at zero frequency. A cut-off at or above 0.45 * sampleRateMHz is lowered to that.
// Empty for no filter.
std::vector<TBiquad> DesignLowpass(const TFilterSettings& filter, double sampleRateMHz);
// |H| of the sections at frequency fMHz.
double DigitalMagnitude(const std::vector<TBiquad>& sections, double fMHz, double sampleRateMHz);

// Runs the sections over values in place, starting at rest before the first value.
void FilterInPlace(const std::vector<TBiquad>& sections, std::vector<double>& values);
