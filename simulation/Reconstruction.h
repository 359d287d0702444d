#pragma once
// What a receiver would rebuild from the samples of the simulation: the ideal band-limited
// (sinc) reconstruction over all samples of the 1000 ns window, or straight lines between
// neighbouring samples. Plain code, callable without a window.
//
// Times are in nanoseconds, values in volts, as in Signals.h.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

enum TReconstructionKind : std::uint8_t { rkNone = 0, rkSinc, rkLinear };

// The name used on the command line and in the settings ("none", "sinc", "linear").
QString ReconstructionKindName(TReconstructionKind kind);
// The kind of a name (case-insensitive); no value for anything else.
std::optional<TReconstructionKind> ReconstructionKindFromName(const QString& name);

// Samples taken every Period ns from t = 0: sample n lies at n * Period (TSimResult::Samples
// holds those of a run).
struct TSampleSet {
    double Period = 1;
    std::vector<double> Values;
};

// One point of a reconstructed curve.
struct TReconstructedPoint {
    double T;
    double Volts;
};

// The sinc reconstruction at time t: sum over n of x[n] * sinc((t - n T) / T) with
// sinc(u) = sin(pi u) / (pi u). At a sampling instant it is that sample exactly.
double SincValueAt(const TSampleSet& samples, double t);
// Straight lines between neighbouring samples; before the first sample and after the last one
// the nearest sample is held. An empty set gives 0.
double LinearValueAt(const TSampleSet& samples, double t);

// The reconstruction of the given kind at count points evenly spread over t0..t1 (both ends
// included; one point at t0 for count 1), written to out (its storage is reused). rkNone and a
// count below 1 give an empty curve.
//
// The sinc sum costs one subtraction, one division and one addition per sample and point:
// sin(pi (t - nT) / T) = (-1)^n sin(pi t / T) leaves a single sine per point, so drawing it at
// the chart's pixel columns keeps up with the scroll bar.
void Reconstruct(TReconstructionKind kind, const TSampleSet& samples, double t0, double t1,
                 int count, std::vector<TReconstructedPoint>& out);
