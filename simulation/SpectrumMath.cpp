/*
 * Derives read-outs from an FFT spectrum. PowerLines pairs each line with its frequency and its
 * power, and StrongestLine picks the dominant line from that list. The other helpers fold
 * frequencies, convert power to decibels, size the dB axis and place the Nyquist marker. Negated
 * comparisons send NaN and non-positive inputs to fixed fallbacks.
 */
#include "simulation/SpectrumMath.h"

#include "fourier/FastFourier.h"

#include <algorithm>
#include <cmath>
#include <memory>

std::vector<TPowerLine> PowerLines(const TFastFourier& fft) {
    const int n = fft.SpectrumSize();
    // An odd size drops the remainder, so N=1001 gives 500 lines; a negative size gives none.
    const int count = std::max(n / 2, 0);
    // The powers of all lines in one pass, then each line with its frequency.
    const std::unique_ptr<double[]> powers(new double[std::size_t(count)]);
    fft.PowersOfLines(1, count, powers.get());
    std::vector<TPowerLine> lines;
    lines.reserve(std::size_t(count));
    for (int l = 1; l <= count; ++l)
        lines.push_back({fft.FreqOfLine(l, 1000.0 / n) * 1000, powers[std::size_t(l - 1)]});
    return lines;
}

std::optional<TPowerLine> StrongestLine(const std::vector<TPowerLine>& lines) {
    const TPowerLine* best = nullptr;
    for (const TPowerLine& l : lines) {
        if (!(l.Power >= kNoLinePower)) continue; // also skips NaN
        // Ties go to the lower frequency, so the result does not depend on the order of the lines.
        if (!best || l.Power > best->Power || (l.Power == best->Power && l.MHz < best->MHz))
            best = &l;
    }
    if (!best) return std::nullopt;
    return *best;
}

double FoldedFrequency(double f, double fs) {
    if (!(fs > 0)) return f;
    // Distance to the nearest multiple of fs.
    return std::fabs(f - fs * std::nearbyint(f / fs));
}

double PowerToDb(double power, double floorDb) {
    if (!(power > 0)) return floorDb;
    return std::max(10 * std::log10(power), floorDb);
}

TDbRange DbAxisRange(double maxPower, double floorDb) {
    const double top = PowerToDb(maxPower, floorDb);
    // The minimum span of 10/1.05 leaves at least 10 dB after the headroom. For maxPower 1e-9, -90
    // dB is raised to the -80 floor, the span becomes 9.52, and High is -70.
    const double span = std::max(top - floorDb, 10.0 / 1.05);
    return {floorDb, floorDb + span * 1.05};
}

double NyquistFrequencyMHz(double p) {
    // A 125 ns period gives 4 MHz, which is half of the 8 MHz sampling rate.
    return p > 0 ? 500 / p : 0;
}

bool MarkerOnAxis(double f, double low, double high) {
    return f >= std::min(low, high) && f <= std::max(low, high);
}
