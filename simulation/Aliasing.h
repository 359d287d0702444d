#pragma once
// Why a sampled line shows up where it does: the alias of a frequency, the images k * fs +- f
// that sampling and holding put into the spectrum, and the alias sine that passes through the
// same samples as the signal. Plain code.
//
// Frequencies in MHz, times in ns, values in volts.

#include "simulation/Reconstruction.h"

#include <vector>

// The frequency f folded into 0..fs/2: |f - fs * round(f / fs)| (the distance to the nearest
// multiple of fs). fs of 0 or below gives f.
double AliasFrequencyMHz(double f, double fsMHz);

// One line that sampling at fs makes of a line at f: K * fs + Sign * f (K >= 1, Sign +1 or -1).
struct TImageLine {
    double MHz;
    int K;
    int Sign;
};
// The images of a line at f >= 0 that lie within low..high MHz, in rising order of K, the one
// below K * fs first; at most maxCount of them. None for fs of 0 or below.
std::vector<TImageLine> ImageLines(double f, double fsMHz, double lowMHz, double highMHz,
                                   int maxCount = 400);

// A sine of a given frequency, Sin * sin(2 pi f t) + Cos * cos(2 pi f t) + Offset.
struct TSineFit {
    double MHz = 0;
    double Sin = 0, Cos = 0, Offset = 0;

    double At(double tNs) const;
    double Amplitude() const;
    // The values at the grid times t_i = i * 1000 / n (i = 1..n) into out, from a rotating
    // phasor instead of a sine and a cosine per point.
    void OnGrid(int n, std::vector<double>& out) const;
};

// The sine of frequency mhz (with a constant) closest to the samples in the least-squares sense:
// for a sine whose alias is mhz it passes through every sample. Where the samples cannot tell a
// term apart (the sine at fs/2, which is zero at every sampling instant, or the cosine at 0 MHz,
// which is the constant), that term is 0. No samples give the zero sine.
TSineFit FitSine(const TSampleSet& samples, double mhz);
