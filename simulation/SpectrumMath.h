#pragma once
// Numbers the teaching extras read off a spectrum and the sampling period: the strongest line
// (the alias read-out), the power in decibels with a fixed floor, and the Nyquist frequency with
// the place of its marker. Plain code, callable without a window.
//
// Frequencies are in MHz, periods in ns, powers as the FFT component gives them (volts squared).

#include <optional>
#include <vector>

class TFastFourier;

// One line of a power spectrum.
struct TPowerLine {
    double MHz;
    double Power;
};

// The lines 1 .. N/2 of a transformed FFT component as the spectrum charts draw them: line l at
// FreqOfLine(l, 1000 / N) * 1000 MHz (l MHz for the 1000 ns window), with its power.
std::vector<TPowerLine> PowerLines(const TFastFourier& fft);

// A strongest line weaker than this (a signal of a few hundredths of a microvolt) means the
// spectrum is empty: the samples all lie on zero crossings, for example "Sine" sampled every
// 125 ns.
constexpr double kNoLinePower = 1e-12;

// The strongest line of a spectrum; among equally strong lines the lowest frequency wins. No
// value for an empty spectrum or when every line is below kNoLinePower. NaN powers are skipped.
std::optional<TPowerLine> StrongestLine(const std::vector<TPowerLine>& lines);

// The frequency f folded into 0..fs/2 by sampling at fs: what an ideal reconstruction shows
// of a sine of frequency f. fs of 0 or below gives f unchanged.
double FoldedFrequency(double f, double fs);

// The floor of the decibel power axis.
constexpr double kDbFloor = -80;

// 10 * log10(power), never below floorDb; zero, negative and NaN powers give the floor.
double PowerToDb(double power, double floorDb = kDbFloor);

// The decibel power axis for a spectrum whose strongest line has maxPower: from floorDb up to
// the strongest line plus 5 % of the span (the headroom of the linear axis); at least 10 dB.
struct TDbRange {
    double Low, High;
};
TDbRange DbAxisRange(double maxPower, double floorDb = kDbFloor);

// The Nyquist frequency 500 / p MHz of a period p ns (half the sampling frequency); 0 for a
// period of 0 or below.
double NyquistFrequencyMHz(double p);

// Whether a marker at frequency f lies on an axis from low to high (bounds included, either
// direction).
bool MarkerOnAxis(double f, double low, double high);
