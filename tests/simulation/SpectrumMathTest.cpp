// The alias read-out (strongest line of the sampled spectrum), the decibel mapping and the
// Nyquist frequency.
#include "simulation/SpectrumMath.h"
#include "fourier/FastFourier.h"
#include "simulation/Signals.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The spectrum of the sampled signal as the simulation computes it: the held signal on the
// 4096-point grid, transformed with the rectangle window.
std::vector<TPowerLine> SampledSpectrum(int form, int p) {
    TFastFourier fft;
    fft.SetSpectrumSize(4096);
    for (int k = 1; k <= 4096; ++k) {
        fft.SetImagPart(k, 0);
        fft.SetRealPart(k, SignalValue(form, HeldInstant(GridTime(k, 4096), p)));
    }
    fft.Transform();
    return PowerLines(fft);
}

} // namespace

TEST(SpectrumMath, PowerLinesStandAtWholeMegahertz) {
    const std::vector<TPowerLine> lines = SampledSpectrum(sfSine, 1);
    ASSERT_EQ(lines.size(), 2048u);
    EXPECT_DOUBLE_EQ(lines[0].MHz, 1.0);
    EXPECT_DOUBLE_EQ(lines[3].MHz, 4.0);
    EXPECT_DOUBLE_EQ(lines.back().MHz, 2048.0);
}

TEST(SpectrumMath, AliasReadoutOverPeriods) {
    // Expected lines: numpy (np.fft.fft of the held signal, power (|X_j|^2 + |X_N-j|^2) / N,
    // argmax over lines 1..2048). For "Sine" it is 4 MHz while fs = 1000 / P > 8 MHz; below,
    // the line nearest to the folded frequency fs - 4, except where the window holds so few
    // samples (P = 126..139) that the folded line and the 4 MHz image share one lobe.
    // Rows where two lines come within 5 % of each other are left out: there the choice
    // depends on the last bits.
    struct Case {
        int form, p;
        double mhz; // 0: no line (every sample on a zero crossing)
    };
    const Case cases[] = {
        {sfSine, 1, 4},
        {sfSine, 10, 4},
        {sfSine, 50, 4},
        {sfSine, 100, 4},
        {sfSine, 124, 4},
        {sfSine, 125, 0}, // fs = 8 MHz: every sample at a zero crossing
        {sfSine, 126, 4}, // folded 3.94 MHz
        {sfSine, 135, 4}, // folded 3.41 MHz, inside the 4 MHz lobe
        {sfSine, 140, 3}, // folded 3.14 MHz
        {sfSine, 150, 3}, // folded 2.67 MHz
        {sfSine, 160, 2}, // folded 2.25 MHz
        {sfSine, 175, 2}, // folded 1.71 MHz
        {sfSine, 199, 1}, // folded 1.03 MHz
        {sfSine, 200, 1}, // folded 1 MHz
        {sfThreeTermSine, 10, 8},
        {sfThreeTermSine, 50, 8},
        {sfThreeTermSine, 100, 2},
        {sfThreeTermSine, 200, 2},
        {sfSawtooth, 1, 4},
        {sfSawtooth, 100, 4},
        {sfSawtooth, 200, 1},
        {sfSinc, 50, 5},
        {sfSinc, 200, 1},
        {sfChirp, 30, 7},
        {sfChirp, 100, 4},
        {sfChirp, 200, 1},
    };
    for (const Case& c : cases) {
        const std::optional<TPowerLine> top = StrongestLine(SampledSpectrum(c.form, c.p));
        if (c.mhz == 0) {
            EXPECT_FALSE(top.has_value()) << c.form << " P=" << c.p;
        } else {
            ASSERT_TRUE(top.has_value()) << c.form << " P=" << c.p;
            EXPECT_EQ(top->MHz, c.mhz) << c.form << " P=" << c.p;
        }
    }
}

TEST(SpectrumMath, StrongestLineRules) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(StrongestLine({}).has_value());
    EXPECT_FALSE(StrongestLine({{1, 0}, {2, 1e-13}, {3, nan}}).has_value());
    // Equal powers: the lowest frequency; NaN never wins.
    const auto tie = StrongestLine({{5, 2}, {3, 2}, {4, 1}, {6, nan}});
    ASSERT_TRUE(tie.has_value());
    EXPECT_EQ(tie->MHz, 3);
    const auto top = StrongestLine({{1, nan}, {2, 7}, {3, 9}, {4, 8.5}});
    ASSERT_TRUE(top.has_value());
    EXPECT_EQ(top->MHz, 3);
    EXPECT_EQ(top->Power, 9);
}

TEST(SpectrumMath, FoldedFrequency) {
    struct Case {
        double f, fs, folded;
    };
    const Case cases[] = {
        {4, 100, 4}, {4, 8, 4},   {4, 5, 1},   {4, 6.25, 2.25}, {32, 50, 18},
        {8, 50, 8},  {10, 10, 0}, {15, 10, 5}, {4, 0, 4},       {4, -1, 4},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(FoldedFrequency(c.f, c.fs), c.folded) << c.f << " " << c.fs;
}

TEST(SpectrumMath, PowerInDecibels) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double power, floor, db;
    };
    const Case cases[] = {
        {1, -80, 0},
        {100, -80, 20},
        {32768, -80, 45.154499349597181}, // the "Sine" line: 10 log10(4^2 * 4096 / 2)
        {1e-8, -80, -80},
        {1e-9, -80, -80},
        {1e-9, -100, -90},
        {0, -80, -80},
        {-3, -80, -80},
        {nan, -80, -80},
        {std::numeric_limits<double>::infinity(), -80, std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(PowerToDb(c.power, c.floor), c.db) << c.power;
    EXPECT_EQ(PowerToDb(1e-20), kDbFloor);
}

TEST(SpectrumMath, DecibelAxisRange) {
    // 5 % headroom over the span from the floor, as the linear axis has over zero.
    const TDbRange sine = DbAxisRange(32768);
    EXPECT_EQ(sine.Low, -80);
    EXPECT_NEAR(sine.High, -80 + 125.15449934959718 * 1.05, 1e-9);
    // An empty spectrum still gets an axis of 10 dB.
    const TDbRange empty = DbAxisRange(0);
    EXPECT_EQ(empty.Low, -80);
    EXPECT_NEAR(empty.High, -70, 1e-12);
    EXPECT_GT(DbAxisRange(1e-12, -100).High, DbAxisRange(1e-12, -100).Low);
}

TEST(SpectrumMath, NyquistFrequencyAndItsAxis) {
    struct Case {
        double p, nyquist;
        bool onAxis; // 0 to 100 MHz
    };
    const Case cases[] = {
        {1, 500, false}, {4, 125, false},  {5, 100, true},
        {10, 50, true},  {200, 2.5, true}, {0, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(NyquistFrequencyMHz(c.p), c.nyquist) << c.p;
        EXPECT_EQ(MarkerOnAxis(NyquistFrequencyMHz(c.p), 0, 100), c.onAxis) << c.p;
    }
    EXPECT_TRUE(MarkerOnAxis(50, 100, 0)); // an axis running backwards
    EXPECT_FALSE(MarkerOnAxis(50, 60, 100));
    EXPECT_FALSE(MarkerOnAxis(std::numeric_limits<double>::quiet_NaN(), 0, 100));
}
