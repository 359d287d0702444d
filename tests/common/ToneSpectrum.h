#pragma once
// The tones in a stretch of sound: a Blackman-Harris weighted FFT of 32768 samples at 48 kHz
// (1.46 Hz per line), with the strongest tone and the level of any tone in decibels.

#include "fourier/FastFourier.h"

#include <cmath>
#include <cstddef>
#include <span>

class TToneSpectrum {
public:
    static constexpr int kSize = 32768;
    static constexpr double kRate = 48000;

    // The first kSize values of samples (missing ones count as silence).
    template <typename T> explicit TToneSpectrum(std::span<const T> samples) {
        fFft.SetSpectrumSize(kSize);
        for (int i = 0; i < kSize; ++i)
            fFft.SetRealPart(i + 1, std::size_t(i) < samples.size() ? double(samples[i]) : 0.0);
        fFft.SetWeightingWindow(fwBlkmHarris);
        fFft.Transform();
    }

    static double HzOfLine(int line) { return line * kRate / kSize; }
    static int LineOf(double hz) { return int(std::lround(hz * kSize / kRate)); }

    // The frequency of the strongest line from 20 Hz up.
    double StrongestHz() const {
        int best = LineOf(20);
        for (int l = best; l <= kSize / 2; ++l)
            if (fFft.PowerOfLine(l) > fFft.PowerOfLine(best)) best = l;
        return HzOfLine(best);
    }
    // Power of a tone: the lines within 5 of its frequency (the window's main lobe), summed.
    double Power(double hz) const {
        const int c = LineOf(hz);
        double p = 0;
        for (int l = c - 5; l <= c + 5; ++l) p += fFft.PowerOfLine(l);
        return p;
    }
    // A tone's level against another's, in dB (negative: weaker).
    double RelativeDb(double hz, double referenceHz) const {
        return 10 * std::log10((Power(hz) + 1e-30) / (Power(referenceHz) + 1e-30));
    }
    // The power of all lines from fromHz up.
    double PowerFrom(double fromHz) const {
        double p = 0;
        for (int l = LineOf(fromHz); l <= kSize / 2; ++l) p += fFft.PowerOfLine(l);
        return p;
    }

private:
    mutable TFastFourier fFft;
};
