// The alias of a line, its images k * fs +- f, and the alias sine fitted through the samples.
#include "simulation/Aliasing.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// Samples of a sine of f MHz (amplitude a, phase ph, offset c), taken every p ns over 1000 ns.
TSampleSet Sampled(double f, double a, double ph, double c, int p) {
    TSampleSet s;
    s.Period = p;
    for (int t = 0; t <= 1000; t += p)
        s.Values.push_back(a * std::sin(2 * std::numbers::pi * f * t / 1000 + ph) + c);
    return s;
}

} // namespace

TEST(Aliasing, FoldedFrequency) {
    struct Case {
        double f, fs, alias;
    };
    const Case cases[] = {
        {4, 1000.0 / 126, 3.9365079365079}, // "Sine" at 126 ns: 3.94, not 4
        {4, 10, 4},                         // below fs/2: itself
        {4, 1000.0 / 150, 2.6666666666667}, // 150 ns
        {4, 5, 1},                          // 200 ns
        {4, 8, 4},                          // exactly fs/2
        {8, 10, 2},                         // the sawtooth's 8 MHz harmonic at 100 ns
        {32, 50, 18},                       // the 32 MHz term at 20 ns
        {0, 10, 0},
        {13, 1000.0 / 3, 13}, // no aliasing at 3 ns
        {4, 0, 4},            // no sampling frequency
    };
    for (const Case& c : cases) EXPECT_NEAR(AliasFrequencyMHz(c.f, c.fs), c.alias, 1e-9) << c.f;
}

TEST(Aliasing, ImagesOfALine) {
    const auto images = ImageLines(4, 10, 0, 30);
    const double expected[] = {6, 14, 16, 24, 26};
    ASSERT_EQ(images.size(), 5u);
    for (std::size_t i = 0; i < images.size(); ++i) EXPECT_EQ(images[i].MHz, expected[i]);
    EXPECT_EQ(images[0].K, 1);
    EXPECT_EQ(images[0].Sign, -1);
    EXPECT_EQ(images[3].K, 2);
    EXPECT_EQ(images[3].Sign, 1);
    // The first image of an undersampled line lies below the line: 5 - 4 = 1 MHz.
    EXPECT_EQ(ImageLines(4, 5, 0, 10).front().MHz, 1);
    // Capped, and nothing without a sampling frequency or with an endless range.
    EXPECT_EQ(ImageLines(4, 0.01, 0, 1e6, 50).size(), 50u);
    EXPECT_TRUE(ImageLines(4, 0, 0, 100).empty());
    EXPECT_TRUE(ImageLines(4, 10, 0, INFINITY).empty());
}

TEST(Aliasing, AliasSinePassesThroughTheSamples) {
    struct Case {
        double f, a, ph, c;
        int p;
        double alias;
    };
    const Case cases[] = {
        {4, 4, 0, 0, 200, 1},     // "Sine" at 200 ns: the 1 MHz alias, inverted
        {7, 2, 0.7, 1.5, 100, 3}, // any phase and an offset
        {4, 4, 0, 0, 126, 1000.0 / 126 - 4},
        {3, 1, 0.3, 0, 10, 3}, // no aliasing: the sine itself
    };
    for (const Case& c : cases) {
        const TSampleSet s = Sampled(c.f, c.a, c.ph, c.c, c.p);
        const double alias = AliasFrequencyMHz(c.f, 1000.0 / c.p);
        EXPECT_NEAR(alias, c.alias, 1e-9);
        const TSineFit fit = FitSine(s, alias);
        EXPECT_NEAR(fit.Amplitude(), c.a, 1e-9) << c.f << " at " << c.p;
        EXPECT_NEAR(fit.Offset, c.c, 1e-9);
        for (std::size_t k = 0; k < s.Values.size(); ++k)
            ASSERT_NEAR(fit.At(double(k) * c.p), s.Values[k], 1e-9) << k;
    }
    // Between the samples the two sines differ: the alias is another sine.
    const TSineFit slow = FitSine(Sampled(4, 4, 0, 0, 200), 1);
    EXPECT_NEAR(slow.At(100), -4 * std::sin(2 * std::numbers::pi * 0.1), 1e-9);
    EXPECT_NEAR(slow.Sin, -4, 1e-9);
}

TEST(Aliasing, FitWhereTheSamplesCannotTellTermsApart) {
    // fs/2: a sine sampled at its zero crossings leaves nothing to fit.
    const TSineFit half = FitSine(Sampled(4, 4, 0, 0, 125), 4);
    EXPECT_NEAR(half.Amplitude(), 0, 1e-9);
    // 0 MHz: cosine and constant are the same column; the fit is the samples' level.
    const TSineFit flat = FitSine(Sampled(4, 2, 0.5, 0.25, 250), 0);
    EXPECT_NEAR(flat.At(123), 0.25 + 2 * std::sin(0.5), 1e-9);
    EXPECT_TRUE(std::isfinite(flat.Sin) && std::isfinite(flat.Cos) && std::isfinite(flat.Offset));
    // No samples, or a frequency that is not a number: the zero sine.
    EXPECT_EQ(FitSine(TSampleSet{}, 3).Amplitude(), 0);
    EXPECT_EQ(FitSine(Sampled(4, 4, 0, 0, 10), NAN).At(5), 0);
}

TEST(Aliasing, FitOnTheGridMatchesTheDirectValues) {
    TSineFit fit;
    fit.MHz = 3.9365079365079367;
    fit.Sin = -2.5;
    fit.Cos = 1.25;
    fit.Offset = 0.5;
    std::vector<double> grid;
    fit.OnGrid(4096, grid);
    ASSERT_EQ(grid.size(), 4096u);
    for (int i = 1; i <= 4096; i += 37)
        ASSERT_NEAR(grid[std::size_t(i - 1)], fit.At(i * 1000.0 / 4096), 1e-12) << i;
    EXPECT_NEAR(grid.back(), fit.At(1000), 1e-12);
    fit.OnGrid(0, grid);
    EXPECT_TRUE(grid.empty());
}
